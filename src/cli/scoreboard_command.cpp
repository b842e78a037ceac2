/*
 * Opens a deal file for the scoreboard commands with a Player table that matches the fixed player
 * chosen on the command line. Choice turns --player, --seat or --declarer into a bottom seat and a
 * fixed-player name. RunWithPlayerTable first opens the file and uses the stored table when it has
 * rows and either no choice was given or the choice matches it. Otherwise it builds the table
 * through RunOnCompletedFile, then reopens the built database in a fresh context before running
 * the command's work.
 */
#include "scoreboard_command.h"

#include <cctype>
#include <iostream>

#include "analysis/fixed_player.h"
#include "analysis/player_table.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "model/ascii_text.h"
#include "recalc_command.h"

namespace zarvo::cli {

namespace {

// BottomSeat and FixedPlayer of the flags; nothing when none is given; bottomSeat -1 after
// a usage error.
std::optional<std::pair<int, std::string>> Choice(const std::string& name,
                                                  const FixedPlayerFlags& flags) {
  // --player is checked first, then --seat, then --declarer; the three flags also exclude each
  // other at parse time.
  if (flags.player) {
    if (flags.player->empty()) {
      UsageError(name, "--player takes a name");
      return std::make_pair(-1, std::string());
    }
    return std::make_pair(analysis::kBottomNamedPlayer, *flags.player);
  }
  if (flags.seat) {
    const std::string letters = "NESW";
    // Only one letter is accepted, in either case: "w" gives index 3, while "West" gives npos and
    // a usage error.
    const size_t index = flags.seat->size() == 1
                             ? letters.find(static_cast<char>(
                                   std::toupper(static_cast<unsigned char>((*flags.seat)[0]))))
                             : std::string::npos;
    if (index == std::string::npos) {
      UsageError(name, "--seat takes N, E, S or W, not '" + *flags.seat + "'");
      return std::make_pair(-1, std::string());
    }
    // The seat's index in "NESW" is the bottom seat.
    const int seat = static_cast<int>(index);
    return std::make_pair(seat, analysis::SeatAsFixedPlayer(seat));
  }
  if (flags.declarer) return std::make_pair(analysis::kBottomDeclarer, std::string());
  return std::nullopt;
}

bool SameChoice(const std::pair<int, std::string>& choice,
                const analysis::ScoreboardSetup& stored) {
  // For the declarer choice only the seat code is compared; otherwise the fixed player's name must
  // also match, ignoring case.
  if (choice.first == analysis::kBottomDeclarer) return stored.bottomSeat == choice.first;
  return stored.bottomSeat == choice.first && model::EqualNoCase(stored.fixedPlayer, choice.second);
}

}  // namespace

void AddFixedPlayerFlags(CLI::App& cli, FixedPlayerFlags& flags) {
  CLI::Option* player = cli.add_option("--player", flags.player, "the fixed player's name");
  CLI::Option* seat = cli.add_option("--seat", flags.seat, "a fixed seat")->type_name("N|E|S|W");
  CLI::Option* declarer =
      cli.add_flag("--declarer", flags.declarer, "each deal seen from its declarer");
  player->excludes(seat)->excludes(declarer);
  seat->excludes(declarer);
}

int RunWithPlayerTable(const std::string& name, const std::string& file,
                       const FixedPlayerFlags& flags, const FileFlags& fileFlags,
                       app::AppState& app, const ScoreboardWork& work) {
  const auto choice = Choice(name, flags);
  // Choice has already printed the usage error.
  if (choice && choice->first < 0) return 2;
  {
    FileCommandContext ctx(Terminal(app), fileFlags);
    if (!ctx.flows.OpenFiles({file})) return 1;
    files::TBridgeINI& session = *ctx.app.session;
    // A Player table with no rows counts as not built.
    const bool built = session.TableExists("Player") && session.CountRows("Player") > 0;
    if (built) {
      const analysis::ScoreboardSetup stored = analysis::SetupFromFile(session);
      if (!choice || SameChoice(*choice, stored)) return work(ctx.app, session, stored);
    }
    if (!choice) {
      return CommandFailed(name,
                           "the file has no Player table yet: choose a fixed player "
                           "with --player NAME, --seat S or --declarer");
    }
  }
  const int bottomSeat = choice->first;
  // The declarer choice is stored under the name "Declarer".
  const std::string fixed = bottomSeat == analysis::kBottomDeclarer ? "Declarer" : choice->second;
  std::string built;
  // Threads 0 and force false: the library's own thread count, and only missing tables and pars
  // are completed.
  const int code = RunOnCompletedFile(
      name, file, 0, false, app,
      [&](files::TBridgeINI& session, dd::SolverClient& client, const CompletedRun&) {
        const analysis::ScoreboardSummary summary =
            analysis::SetupScoreboard(session, client, bottomSeat, fixed, {}, fileFlags.progress);
        if (summary.aborted) return CommandFailed(name, "stopped before the end");
        // The session's database path is kept for reopening; for a PBN or LIN input it is the
        // converted database rather than FILE.
        built = session.SQLPath;
        return 0;
      });
  if (code != 0) return code;
  // The built file is opened again as the window's session sees it.
  FileCommandContext ctx(Terminal(app), fileFlags);
  if (!ctx.flows.OpenFiles({built})) return 1;
  analysis::ScoreboardSetup setup;
  setup.bottomSeat = bottomSeat;
  setup.fixedPlayer = fixed;
  setup.builtFor = analysis::BuiltForName(bottomSeat, fixed);
  return work(ctx.app, *ctx.app.session, setup);
}

}  // namespace zarvo::cli
