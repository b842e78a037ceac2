// zarvo-cli merge: several deal databases into one new file, as opening several files does.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kUsage =
    "Usage: zarvo-cli merge OUT.sql IN.sql IN.sql... [--yes | --no] [--keep-order]\n"
    "                       [--quiet] [--progress]\n"
    "\n"
    "Merges deal databases into the new file OUT.sql (\".sql\" is added when missing), as\n"
    "opening several files in the program does. The files are taken in the order of their\n"
    "latest Date (with --keep-order in the order given): the first is copied, every further\n"
    "one is appended after the last ID so far with its Data rows. Score tables of the\n"
    "separate events and the player analysis are left out of the merged file.\n"
    "\n"
    "Prints the merged file's Deals, Title, First ID and Last ID.\n"
    "\n"
    "  --yes, --no   answer the questions (\"Replace this existing file\" when OUT.sql\n"
    "                exists, duplicate deals found in a file); without them they are\n"
    "                asked on the terminal, and answered No when the input is no terminal\n"
    "  --keep-order  merge in the order given instead of by date\n"
    "  --quiet       no messages on standard error\n"
    "  --progress    progress on standard error\n"
    "\n"
    "Exit status: 0 merged, 1 nothing merged (refused, not a .sql file, ...), 2 usage.\n";

int Run(const std::vector<std::string>& args, host::AppState& app) {
  FileCommandArgs parsed = ParseFileCommand(args, {}, {"--keep-order"});
  if (!parsed.error.empty()) return UsageError("merge", parsed.error);
  if (parsed.positional.size() < 3) {
    return UsageError("merge", "an output file and at least two files to merge are needed");
  }
  FileCommandContext ctx(Terminal(app), parsed);
  const std::string out = std::filesystem::absolute(parsed.positional[0]).string();
  std::vector<std::string> inputs;
  for (size_t i = 1; i < parsed.positional.size(); ++i) {
    inputs.push_back(std::filesystem::absolute(parsed.positional[i]).string());
  }
  const bool keepOrder = parsed.Has("--keep-order");
  bool asked = false;
  ctx.flows.hooks.mergeDialog = [&](files::TMergeGrid& grid,
                                    const std::string&) -> std::optional<std::string> {
    // The command line names the file once; a refused replacement ends the merge.
    if (asked) return std::nullopt;
    asked = true;
    if (keepOrder) {
      std::vector<files::TMergeFileInfo> ordered;
      for (const std::string& input : inputs) {
        auto it = std::find_if(grid.rows.begin(), grid.rows.end(),
                               [&](const files::TMergeFileInfo& row) { return row.path == input; });
        if (it != grid.rows.end()) ordered.push_back(*it);
      }
      grid.rows = ordered;
    }
    return out;
  };
  if (!ctx.flows.OpenFiles(inputs) || !ctx.app.session) return 1;
  std::cout << "File: " << ctx.app.session->SQLPath << "\n";
  PrintSessionSummary(*ctx.app.session, std::cout);
  return 0;
}

CommandRegistrar reg({"merge", "merge deal databases (.sql) into one new file", kUsage, Run});

}  // namespace
}  // namespace zarvo::cli
