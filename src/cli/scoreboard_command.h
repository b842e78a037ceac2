#pragma once

// What the commands over the scoreboard share: the fixed-player flags and opening a file
// whose Player table is built for that choice.

#include <functional>
#include <optional>
#include <string>

#include "analysis/scoreboard.h"
#include "command.h"
#include "file_command.h"

namespace zarvo::cli {

/// --player NAME | --seat S | --declarer.
struct FixedPlayerFlags {
  std::optional<std::string> player;
  std::optional<std::string> seat;
  bool declarer = false;
};

void AddFixedPlayerFlags(CLI::App& cli, FixedPlayerFlags& flags);

/// The work of a command on the open file with its Player table; returns the exit code.
using ScoreboardWork = std::function<int(app::AppState& app, files::TBridgeINI& session,
                                         const analysis::ScoreboardSetup& setup)>;

/// Opens FILE; when its Player table is missing, or a fixed player is chosen other than the
/// one it was built for, builds it (the DD tables, par and leads completed first). Without a
/// choice a file without Player rows is refused: "choose a fixed player" (exit code 1).
/// Usage errors of the flags give exit code 2.
int RunWithPlayerTable(const std::string& name, const std::string& file,
                       const FixedPlayerFlags& choice, const FileFlags& flags, app::AppState& app,
                       const ScoreboardWork& work);

}  // namespace zarvo::cli
