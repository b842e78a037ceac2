// zarvo-cli player-table: the Player table of a file built from the fixed player's side.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "analysis/fixed_player.h"
#include "analysis/player_table.h"
#include "command.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Builds the Player table of FILE: every deal seen from the fixed player (--player), a\n"
    "fixed seat (--seat) or each deal's declarer (--declarer), as the program does when the\n"
    "bottom player is chosen. The DD tables, par and opening-lead verdicts that deals lack\n"
    "are computed and stored first; the fixed player is stored in the file.\n"
    "\n"
    "FILE is a PBN (\".pbn\") or LIN (\".lin\") file, converted first into the deal database\n"
    "of the same name beside it (\".sql\", rebuilt), or a deal database (\".sql\").";

const char* const kMore =
    "Prints Deals, Rows, Fixed-player deals, Leads judged, Invalid records, Byes and Time\n"
    "(seconds), one \"name: value\" a line. --rows adds the column titles and each row in\n"
    "ID order, separated by tabs. Ctrl+C stops after the deal in hand, like Escape: the rows\n"
    "written stay (\"Stopped before the end.\", exit code 1). Exit code 0 on success, 1 when\n"
    "FILE cannot be read, the solver library is missing or the run was stopped, 2 for usage\n"
    "errors.";

// player and seat are optionals so that "not given" differs from "given empty"; Choice rejects an
// empty --player as a usage error.
struct Args {
  std::string file;
  std::optional<std::string> player;
  std::optional<std::string> seat;
  bool declarer = false;
  bool rows = false;
  bool progress = false;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  CLI::Option* player = cli.add_option("--player", args.player, "the fixed player's name");
  CLI::Option* seat =
      cli.add_option("--seat", args.seat, "a fixed seat")->type_name("N|E|S|W");
  CLI::Option* declarer =
      cli.add_flag("--declarer", args.declarer, "each deal seen from its declarer");
  // The three ways of choosing are made mutually exclusive, so CLI11 rejects any two together;
  // Choice still requires exactly one of them.
  player->excludes(seat)->excludes(declarer);
  seat->excludes(declarer);
  cli.add_flag("--rows", args.rows, "print the rows of the table");
  cli.add_flag("--progress", args.progress, "progress on standard error");
}

// BottomSeat and FixedPlayer of the choice; nothing after a usage error.
std::optional<std::pair<int, std::string>> Choice(const Args& args) {
  // At most one of these branches can apply because of the excludes set in Declare; a named player
  // is passed on with kBottomNamedPlayer as its seat value.
  if (args.player) {
    if (args.player->empty()) {
      UsageError("player-table", "--player takes a name");
      return std::nullopt;
    }
    return std::make_pair(analysis::kBottomNamedPlayer, *args.player);
  }
  if (args.seat) {
    // The seat number is the letter's index in this string: "s" is uppercased to 'S' and gives 2.
    // Any text longer than one character, such as "South", gives npos and a usage error. The cast
    // to unsigned char keeps toupper defined for bytes above 127.
    const std::string letters = "NESW";
    const size_t index =
        args.seat->size() == 1
            ? letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>((*args.seat)[0]))))
            : std::string::npos;
    if (index == std::string::npos) {
      UsageError("player-table", "--seat takes N, E, S or W, not '" + *args.seat + "'");
      return std::nullopt;
    }
    const int seat = static_cast<int>(index);
    return std::make_pair(seat, analysis::SeatAsFixedPlayer(seat));
  }
  // From each deal's declarer the file's fixed player stays as it is (filled in later).
  if (args.declarer) return std::make_pair(analysis::kBottomDeclarer, std::string());
  // Reached only when no choice flag was given; the caller turns nullopt into exit code 2.
  UsageError("player-table", "one of --player, --seat and --declarer is needed");
  return std::nullopt;
}

// Prints a header line from PlayerColumnTitles, then every Player row in IDNo order. Each of the
// first kPlayerColumnCount columns is read as text and the values are joined by tabs.
void PrintRows(files::TBridgeINI& session) {
  const auto& titles = analysis::PlayerColumnTitles();
  for (int k = 0; k < analysis::kPlayerColumnCount; ++k) std::cout << (k ? "\t" : "") << titles[k];
  std::cout << '\n';
  files::Statement st = session.Db().Prepare("SELECT * FROM Player ORDER BY IDNo ASC");
  while (st.Step()) {
    for (int k = 0; k < analysis::kPlayerColumnCount; ++k) {
      std::cout << (k ? "\t" : "") << st.Text(k);
    }
    std::cout << '\n';
  }
}

// A bad choice returns 2 before the file is touched. start is taken before RunOnCompletedFile, so
// the printed Time also covers the DD, par and lead completion done first.
int Run(const Args& args, app::AppState& app) {
  const std::optional<std::pair<int, std::string>> choice = Choice(args);
  if (!choice) return 2;
  const int bottomSeat = choice->first;
  const std::string fixedPlayer = choice->second;
  TerminalHost& terminal = Terminal(app);
  terminal.showProgress = args.progress;
  const auto start = std::chrono::steady_clock::now();

  return RunOnCompletedFile(
      "player-table", args.file, 0, false, app,
      [&](files::TBridgeINI& session, dd::SolverClient& client, const CompletedRun& run) {
        // If the completion pass was stopped by the interrupt, nothing is built; the deals
        // completed before the stop stay in the file.
        if (run.summary.aborted && InterruptAsEscape::Signal() != 0) {
          std::cout << "Stopped before the end.\n";
          return 1;
        }
        std::string fixed = fixedPlayer;
        // In declarer mode the fixed player is the one already stored in record "0" of the file; a
        // stored "?" counts as no fixed player and is passed on empty.
        if (bottomSeat == analysis::kBottomDeclarer) {
          fixed = session.FetchData("0", "FixedPlayer", "");
          if (fixed == "?") fixed.clear();
        }
        const analysis::ScoreboardSummary summary =
            analysis::SetupScoreboard(session, client, bottomSeat, fixed, {}, args.progress);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The seconds are formatted to two decimals, for example 3.14159 prints as "3.14".
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", seconds);
        std::cout << "Deals: " << summary.table.deals << "\n"
                  << "Rows: " << summary.table.rows << "\n"
                  << "Fixed-player deals: " << summary.table.fixedPlayerDeals << "\n"
                  << "Leads judged: " << summary.leads.judged << "\n"
                  << "Invalid records: " << summary.table.invalid << "\n"
                  << "Byes: " << summary.table.byes << "\n"
                  << "Time: " << time << "\n";
        // Rows are printed even after a stop, so the rows written so far can be seen.
        if (args.rows) PrintRows(session);
        // Checked after printing, so a stopped run still reports its partial counts before exiting
        // with 1.
        if (summary.aborted || InterruptAsEscape::Signal() != 0) {
          std::cout << "Stopped before the end.\n";
          return 1;
        }
        return 0;
      });
}

CommandRegistrar reg({"player-table",
                      host::TrNoop("build the Player table of a file from the fixed player"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
