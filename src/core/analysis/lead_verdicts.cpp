#include "analysis/lead_verdicts.h"

#include <string>
#include <vector>

#include "dd/dd_play.h"
#include "files/deal_record.h"
#include "files/game_columns.h"
#include "files/sqlite_db.h"
#include "host/tr.h"

namespace zarvo::analysis {

namespace {
constexpr const char* kStatus = host::TrNoop("Judging opening leads");
}

LeadSummary JudgeOpeningLeads(files::TBDB& db, dd::SolverClient& solver, bool progress) {
  LeadSummary summary;
  app::AppState& app = db.App();
  std::vector<std::string> ids;
  {
    files::Statement st = db.Db().Prepare(
        "SELECT ID FROM Game WHERE Lead < '0' OR Lead > '2' OR Lead IS NULL ORDER BY ID");
    while (st.Step()) ids.push_back(st.Text(0));
  }
  summary.needed = static_cast<int>(ids.size());
  if (ids.empty()) return summary;
  app.abort = false;
  files::TFillRecord record(app);
  const int maximum = summary.needed;
  for (const std::string& id : ids) {
    if (progress) app.host.SetProgress(summary.judged, maximum, host::Tr(kStatus));
    app.host.ProcessEvents();
    if (app.abort) {
      summary.aborted = true;
      break;
    }
    db.ReadDeal(id, record, false);
    std::string verdict = "-1";
    if (record.Valid) {
      if (record.ScoreComputed) db.UpdateGame(id, "Score", record.Tag(files::gcScore));
      verdict = dd::DDOpeningLead(solver, record);
    }
    db.UpdateGame(id, "Lead", verdict);
    ++summary.judged;
  }
  if (progress) app.host.SetProgress(maximum, maximum, host::Tr(kStatus));
  db.Commit();
  return summary;
}

}  // namespace zarvo::analysis
