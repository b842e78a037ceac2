// zarvo-cli append: appends deals of a file to the end of a deal database.
#include <filesystem>
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kUsage =
    "Usage: zarvo-cli append IN TARGET.sql [--deal ID] [--yes | --no] [--quiet]\n"
    "\n"
    "Opens IN (a .sql, .pbn or .lin file) and appends its deals, with their Data rows, to\n"
    "the end of the deal database TARGET.sql, numbered on from TARGET's last ID (a missing\n"
    "TARGET is created). TARGET may be IN itself.\n"
    "\n"
    "  --deal ID     append only that deal\n"
    "  --yes, --no   answer the questions (duplicate deals in IN or TARGET); without them\n"
    "                they are asked on the terminal\n"
    "  --quiet       no messages on standard error\n"
    "\n"
    "Prints the number appended and TARGET's deal count and last ID. Exit status: 0 done,\n"
    "1 IN could not be opened or the deal is missing, 2 usage.\n";

int Run(const std::vector<std::string>& args, host::AppState& app) {
  FileCommandArgs parsed = ParseFileCommand(args, {"--deal"});
  if (!parsed.error.empty()) return UsageError("append", parsed.error);
  if (parsed.positional.size() != 2) return UsageError("append", "IN and TARGET are needed");
  const std::string& target = parsed.positional[1];
  if (files::WithSQLExtension(target) != target) {
    return UsageError("append", "TARGET must be a .sql file");
  }
  std::optional<std::vector<std::string>> deal;
  if (parsed.values.count("--deal")) {
    deal = ParseIdList(parsed.values["--deal"]);
    if (!deal || deal->size() != 1) return UsageError("append", "--deal takes one ID");
  }

  FileCommandContext ctx(Terminal(app), parsed);
  if (!ctx.flows.OpenFiles({parsed.positional[0]})) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  if (deal) {
    if (session.FetchGameStr(deal->front(), "ID", "").empty()) {
      std::cerr << "zarvo-cli append: no deal with ID " << deal->front() << "\n";
      return 1;
    }
    session.ProcessDeal(deal->front(), false);
  }
  const int appended =
      session.AppendDealsTo(target, deal ? files::smCurrentDeal : files::smAllDeals);
  std::cout << "Appended: " << appended << "\n";
  if (session.IsOwnFile(target)) {
    std::cout << "Deals: " << session.CountRows("Game") << "\n"
              << "Last ID: " << session.GetLastID() << "\n";
  } else {
    ctx.app.session.reset();
    files::TBDB written(ctx.app, target, false);
    std::cout << "Deals: " << written.CountRows("Game") << "\n"
              << "Last ID: " << written.GetLastID() << "\n";
  }
  return 0;
}

CommandRegistrar reg({"append", "append deals of a file to the end of a .sql file", kUsage, Run});

}  // namespace
}  // namespace zarvo::cli
