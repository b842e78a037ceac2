// zarvo-cli sort-by-date: File > Sort SQL file by Date.
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kUsage =
    "Usage: zarvo-cli sort-by-date IN OUT.sql [--yes | --no] [--quiet] [--progress]\n"
    "\n"
    "Opens IN (a .sql, .pbn or .lin file) and writes its deals into the new file OUT.sql\n"
    "(\".sql\" is added when missing) in the order of Date, then ID, numbered 1, 2, 3, ...,\n"
    "with their Data rows and, when IN has the player analysis, their Player rows. OUT may\n"
    "be IN itself.\n"
    "\n"
    "Prints the sorted file's Deals, Title, First ID and Last ID.\n"
    "\n"
    "  --yes, --no  answer the questions (\"Replace this existing file\", duplicate deals);\n"
    "               without them they are asked on the terminal\n"
    "  --quiet      no messages on standard error\n"
    "  --progress   progress on standard error\n"
    "\n"
    "Exit status: 0 written, 1 not written, 2 usage.\n";

int Run(const std::vector<std::string>& args, host::AppState& app) {
  FileCommandArgs parsed = ParseFileCommand(args, {});
  if (!parsed.error.empty()) return UsageError("sort-by-date", parsed.error);
  if (parsed.positional.size() != 2) return UsageError("sort-by-date", "IN and OUT are needed");
  FileCommandContext ctx(Terminal(app), parsed);
  if (!ctx.flows.OpenFiles({parsed.positional[0]})) return 1;
  ctx.host.savePaths.push_back(parsed.positional[1]);
  if (!ctx.flows.SortOnDate() || !ctx.app.session) return 1;
  std::cout << "File: " << ctx.app.session->SQLPath << "\n";
  PrintSessionSummary(*ctx.app.session, std::cout);
  return 0;
}

CommandRegistrar reg({"sort-by-date", "write a file's deals sorted by date into a new .sql file",
                      kUsage, Run});

}  // namespace
}  // namespace zarvo::cli
