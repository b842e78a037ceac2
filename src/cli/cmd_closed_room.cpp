// zarvo-cli closed-room: completes a team match of a deal database with the deals of the other
// table, from the match's team-results page.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "analysis/player_table.h"
#include "analysis/scoreboard.h"
#include "command.h"
#include "dd/solver_client.h"
#include "ddb_command.h"
#include "file_command.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "web/closed_room.h"
#include "web/http_client.h"
#include "web/web_import.h"

namespace zarvo::cli {
namespace {

// Help text. It explains the "Result:" values and when the Player table is rebuilt.
const char* const kAbout =
    "Fetches the team-results page of the match EVENT on DATE of FILE (the team link the\n"
    "hand list stored with its first deal) and adds a closed-room deal for each board of the\n"
    "page that the match has. Prints \"Result:\" (0 read or nothing to do, 2 the page could\n"
    "not be read, 4 it came back empty) and \"Closed-room deals:\". A match without a team\n"
    "link, or one that has closed-room deals already, gives 0 and is left as it is; a page\n"
    "that cannot be read leaves the file as it was. When deals were added and the file has a\n"
    "Player table, the table is built again for its fixed player (with the team IMPs) and\n"
    "\"Player table rows:\" is printed.";

// FILE, the match's Event and Date (all three required) and an optional server override.
struct Args {
  std::string file;
  std::string event;
  std::string date;
  std::string baseUrl;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("FILE", args.file, "a deal database (.sql)")->required();
  cli.add_option("--event", args.event, "the match's Event")->required();
  cli.add_option("--date", args.date, "the match's Date, yyyy.mm.dd")->required();
  cli.add_option("--base-url", args.baseUrl, "send every request to this server instead");
  AddQuietFlag(cli, args.flags, "print no messages on standard error");
}

// The Player table built again for the file's own fixed player, the new deals' DD tables and
// leads first; nothing (and a message) without the solver library.
std::optional<analysis::ScoreboardSummary> RebuildPlayerTable(app::AppState& app) {
  // Without the solver library nothing is rebuilt, and the caller then prints no row count.
  dd::SolverClient solver(app.host);
  if (!solver.Load()) return std::nullopt;
  files::TBridgeINI& session = *app.session;
  // Takes the bottom seat and the fixed player from the file's own settings, so the rebuild
  // matches the file.
  const analysis::ScoreboardSetup setup = analysis::SetupFromFile(session);
  return analysis::SetupScoreboard(session, solver, setup.bottomSeat, setup.fixedPlayer, {}, false);
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  std::error_code error;
  // A missing path or a folder gives "File not found" and exit 1 before any session is opened.
  if (!std::filesystem::is_regular_file(args.file, error)) {
    std::cerr << PlainLines("File not found:  " + args.file) << "\n";
    return 1;
  }
  // When --base-url is not given, this is empty.
  ctx.app.web.baseOverride = args.baseUrl;
  ctx.app.session.reset(new files::TBridgeINI(ctx.app, args.file, false));
  if (!ctx.app.session->IsOpen()) return 1;
  // The stored "?" means no fixed player, the same way FixedPlayerOf reads it.
  ctx.app.fixedPlayer = ctx.app.session->FetchData("0", "FixedPlayer", "");
  if (ctx.app.fixedPlayer == "?") ctx.app.fixedPlayer.clear();
  const auto client = web::MakeCurlHttpClient(web::HttpOptions{});
  std::optional<analysis::ScoreboardSummary> rebuilt;
  // Checked before GetClosedRoom, so only a file that already had a Player table can get a rebuilt
  // one.
  const bool hadTable = ctx.app.session->TableExists("Player");
  // The lambda is handed to GetClosedRoom. It sets `rebuilt` only when the file had a Player
  // table, and only if the solver library loads.
  const web::ClosedRoomRead read = web::GetClosedRoom(ctx.app, *client, args.event, args.date, [&] {
    if (hadTable) rebuilt = RebuildPlayerTable(ctx.app);
  });
  // Explains the two failure results on standard error before the printed counts.
  if (read.result == web::crUnreadable) ctx.host.ShowMessage("Web file not downloaded");
  if (read.result == web::crEmpty) ctx.host.ShowMessage(host::Tr(web::sb_urltimeout));
  for (const std::string& message : read.messages) ctx.host.ShowMessage(message);
  std::cout << "Result: " << read.result << "\n"
            << "Closed-room deals: " << read.deals << "\n";
  if (rebuilt) std::cout << "Player table rows: " << rebuilt->table.rows << "\n";
  // An aborted rebuild fails the run even when the page was read. Otherwise the exit status is 0
  // only for crDone.
  if (rebuilt && rebuilt->aborted) return 1;
  return read.result == web::crDone ? 0 : 1;
}

CommandRegistrar reg({"closed-room", host::TrNoop("add the other table's deals of a team match"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
