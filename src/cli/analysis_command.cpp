/*
 * Shared pieces of the commands that judge each deal from the fixed player's side.
 * AddDealSelection declares the raw --fixed, --seat and --ids strings, and CheckSelection turns
 * them into a CheckedSelection or reports a usage error. Once a file is open, FixedPlayerOf
 * settles whose side to judge from, and ForEachDeal loads each chosen deal into one caller-owned
 * record before calling back. The selection must be checked before it reaches the last two.
 */
#include "analysis_command.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "analysis/fixed_player.h"
#include "file_command.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"

namespace zarvo::cli {

void AddDealSelection(CLI::App& cli, DealSelection& selection) {
  CLI::Option* fixed = cli.add_option("--fixed", selection.fixed,
                                      "the fixed player's name (default: the file's fixed player)")
                           ->type_name("NAME");
  // CLI11 refuses --seat together with --fixed; if both still arrived, CheckSelection would keep
  // the seat's player, because it is assigned second.
  cli.add_option("--seat", selection.seat, "judge every deal from this seat")
      ->type_name("N|E|S|W")
      ->excludes(fixed);
  cli.add_option("--ids", selection.ids, "only the deals of a list of IDs separated by commas")
      ->type_name("LIST");
}

std::optional<CheckedSelection> CheckSelection(const std::string& name,
                                               const DealSelection& selection) {
  CheckedSelection checked;
  if (selection.fixed) {
    if (selection.fixed->empty()) {
      UsageError(name, "--fixed needs a name");
      return std::nullopt;
    }
    checked.fixedPlayer = *selection.fixed;
  }
  if (selection.seat) {
    const std::string& seat = *selection.seat;
    // Only a single letter is taken, in either case; toupper gets an unsigned char so bytes above
    // 127 stay defined. "w" becomes 'W', index 3; "NE" or "" gives npos.
    const std::string letters = "NESW";
    const size_t index =
        seat.size() == 1
            ? letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(seat[0]))))
            : std::string::npos;
    if (index == std::string::npos) {
      UsageError(name, "--seat takes N, E, S or W, not '" + seat + "'");
      return std::nullopt;
    }
    // The index follows the N, E, S, W order of `letters`, so 0 is North and 3 is West.
    checked.fixedPlayer = analysis::SeatAsFixedPlayer(static_cast<int>(index));
  }
  if (selection.ids) {
    std::optional<std::vector<std::string>> list = ParseIdList(*selection.ids);
    if (!list) {
      UsageError(name, "--ids takes IDs separated by commas");
      return std::nullopt;
    }
    checked.ids = *list;
  }
  return checked;
}

std::string FixedPlayerOf(files::TBridgeINI& session, const CheckedSelection& selection) {
  if (selection.fixedPlayer) return *selection.fixedPlayer;
  // The stored "?" and a missing row (default "") both give an empty name.
  const std::string stored = session.FetchData("0", "FixedPlayer", "");
  return stored == "?" ? std::string() : stored;
}

void ForEachDeal(files::TBridgeINI& session, const CheckedSelection& selection,
                 files::TFillRecord& record,
                 const std::function<void(const std::string& id, bool valid)>& visit) {
  // An empty list means every deal; listed IDs that are not in the file are skipped without a
  // message.
  const std::set<std::string> wanted(selection.ids.begin(), selection.ids.end());
  std::vector<std::string> ids;
  {
    // The IDs are gathered in their own block, so the statement ends before any deal is read from
    // the same database.
    files::Statement st = session.Db().Prepare("SELECT ID FROM Game WHERE ID > 0 ORDER BY ID ASC");
    while (st.Step()) {
      std::string id = st.Text(0);
      if (wanted.empty() || wanted.count(id)) ids.push_back(std::move(id));
    }
  }
  app::AppState& app = session.App();
  // The flag is cleared first so an earlier abort does not end this walk; events are polled before
  // each deal so that Ctrl+C is seen between deals.
  app.abort = false;
  for (const std::string& id : ids) {
    app.host.ProcessEvents();
    if (app.abort) break;
    // The one record is reused for every deal, and an invalid deal is still passed to `visit`.
    session.ReadDeal(id, record, false);
    if (!record.Valid) app.host.ShowMessage("Invalid game record on # " + id);
    visit(id, record.Valid);
  }
}

}  // namespace zarvo::cli
