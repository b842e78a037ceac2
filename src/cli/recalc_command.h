#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "command.h"
#include "dd/dd_file.h"

namespace zarvo::dd {
class SolverClient;
}
namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::cli {

// `recalc` (the name users look for) and `dd-file` (the older name that scripts use) are one
// command: they differ only in their name and in the word of the flag that recalculates
// everything ("--force", "--recalc").

/// Declares the command `name`, whose full recalculation is asked by `forceFlag`. Its action
/// completes (with `forceFlag`: recalculates) the DD tables and par of the file and prints
/// the counts: exit code 0 on success, 1 on failure, 2 for usage errors.
Action DeclareRecalc(CLI::App& cli, const std::string& name, const std::string& forceFlag);

/// The value of --threads: 0 when not given, nothing when it is not a number from 1 to 999.
std::optional<int> ParseThreads(const std::optional<std::string>& value);

/// What the recalculation of a file did before the command's own work.
struct CompletedRun {
  dd::RecalcSummary summary;
  double seconds = 0;
};

/// The command's work on the open file, with the loaded solver library; returns the exit code.
using CompletedFileWork =
    std::function<int(files::TBridgeINI& session, dd::SolverClient& client, const CompletedRun&)>;

/// The way every command over a file's DD results starts: FILE is checked (".pbn", ".lin",
/// ".sql"), the solver library loaded, the file opened (a PBN or LIN file converted into its
/// deal database) and its DD tables and par completed (with `force`: recalculated), with
/// progress on standard error and Ctrl+C stopping after the call in hand. Then `work` runs on
/// the open file. Failures before `work` print the program's messages and give exit code 1.
int RunOnCompletedFile(const std::string& name, const std::string& file, int threads, bool force,
                       app::AppState& app, const CompletedFileWork& work);

/// Declares --threads N of the commands that complete a file's DD results.
void AddThreadsOption(CLI::App& cli, std::optional<std::string>& threads);

}  // namespace zarvo::cli
