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
// Deals read before their positions go to the solver together: a full batch of the library,
// so that the worker threads stay busy and Escape is still seen between batches.
constexpr size_t kDealsPerBatch = ZARVO_MAX_BOARDS;

struct PendingLead {
  std::string id;
  dd::TLeadPositions positions;
};

// Solves the gathered leads and writes their verdicts.
void WriteVerdicts(files::TBDB& db, dd::SolverClient& solver, std::vector<PendingLead>& pending,
                   LeadSummary& summary) {
  std::vector<dd::TLeadPositions> leads;
  leads.reserve(pending.size());
  for (const PendingLead& lead : pending) leads.push_back(lead.positions);
  const std::vector<std::string> verdicts = dd::DDOpeningLeads(solver, leads);
  for (size_t k = 0; k < pending.size(); ++k) db.UpdateGame(pending[k].id, "Lead", verdicts[k]);
  summary.judged += static_cast<int>(pending.size());
  pending.clear();
}

}  // namespace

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
  std::vector<PendingLead> pending;
  int read = 0;
  for (const std::string& id : ids) {
    if (progress) app.host.SetProgress(read, maximum, host::Tr(kStatus));
    app.host.ProcessEvents();
    if (app.abort) {
      // The deals read but not yet solved keep no verdict: the next run judges them.
      summary.aborted = true;
      pending.clear();
      break;
    }
    ++read;
    db.ReadDeal(id, record, false);
    if (!record.Valid) {
      db.UpdateGame(id, "Lead", "-1");
      ++summary.judged;
      continue;
    }
    if (record.ScoreComputed) db.UpdateGame(id, "Score", record.Tag(files::gcScore));
    pending.push_back({id, dd::PrepareOpeningLead(record)});
    if (pending.size() >= kDealsPerBatch) WriteVerdicts(db, solver, pending, summary);
  }
  if (!pending.empty()) WriteVerdicts(db, solver, pending, summary);
  if (progress) app.host.SetProgress(maximum, maximum, host::Tr(kStatus));
  db.Commit();
  return summary;
}

}  // namespace zarvo::analysis
