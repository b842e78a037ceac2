// zarvo-cli save: File > Save Deal / Save entire file, and the scoreboard's save of a list.
#include <filesystem>
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kUsage =
    "Usage: zarvo-cli save IN OUT [--deal ID | --ids 1,2,5] [--yes | --no] [--quiet]\n"
    "                      [--progress]\n"
    "\n"
    "Opens IN (a .sql, .pbn or .lin file) and saves its deals to OUT as the program's save\n"
    "commands do. OUT must end in \".sql\" or \".pbn\".\n"
    "\n"
    "A new .sql file always receives every deal of IN, numbered 1, 2, 3, ... (also with\n"
    "--deal, as Save Deal does); with --ids only the listed deals are written, in the\n"
    "order given. When OUT exists, \"Replace this existing file\" is asked: Yes writes it\n"
    "anew; No asks \"Append to the end of this file\", and Yes then appends the deal of\n"
    "--deal (or every deal) after OUT's last ID (to append without replacing, see\n"
    "'zarvo-cli append'). A .pbn file is written by the PBN export (see 'zarvo-cli export').\n"
    "\n"
    "  --deal ID     the deal on view (Save Deal)\n"
    "  --ids LIST    the deals of a list of IDs separated by commas\n"
    "  --yes, --no   answer the questions; without them they are asked on the terminal\n"
    "  --quiet       no messages on standard error\n"
    "  --progress    progress on standard error\n"
    "\n"
    "Prints \"Result: written\" and the deal count of OUT. Exit status: 0 written, 1 not\n"
    "written (refused, cancelled), 2 usage.\n";

int Run(const std::vector<std::string>& args, host::AppState& app) {
  FileCommandArgs parsed = ParseFileCommand(args, {"--deal", "--ids"});
  if (!parsed.error.empty()) return UsageError("save", parsed.error);
  if (parsed.positional.size() != 2) return UsageError("save", "IN and OUT are needed");
  if (parsed.values.count("--deal") && parsed.values.count("--ids")) {
    return UsageError("save", "--deal and --ids cannot be given together");
  }
  int mode = files::smAllDeals;
  std::vector<std::string> ids;
  if (parsed.values.count("--ids")) {
    std::optional<std::vector<std::string>> list = ParseIdList(parsed.values["--ids"]);
    if (!list) return UsageError("save", "--ids takes IDs separated by commas");
    ids = *list;
    mode = files::smIDList;
  }
  std::optional<std::vector<std::string>> deal;
  if (parsed.values.count("--deal")) {
    deal = ParseIdList(parsed.values["--deal"]);
    if (!deal || deal->size() != 1) return UsageError("save", "--deal takes one ID");
    mode = files::smCurrentDeal;
  }

  FileCommandContext ctx(Terminal(app), parsed);
  if (!ctx.flows.OpenFiles({parsed.positional[0]})) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  if (deal) {
    if (session.FetchGameStr(deal->front(), "ID", "").empty()) {
      std::cerr << "zarvo-cli save: no deal with ID " << deal->front() << "\n";
      return 1;
    }
    session.ProcessDeal(deal->front(), false);
  }
  const std::string& out = parsed.positional[1];
  std::string ext = std::filesystem::path(out).extension().string();
  ctx.host.savePaths.push_back(out);
  const int result = session.SaveDealsDialog(mode, out, false, ids, "DD", ext);
  if (result != files::srWritten) return 1;
  std::cout << "Result: written\n";
  std::error_code ec;
  if (ext == ".sql" && std::filesystem::exists(out, ec)) {
    ctx.app.session.reset();  // OUT may be IN itself
    files::TBDB written(ctx.app, out, false);
    std::cout << "Deals: " << written.CountRows("Game") << "\n"
              << "Last ID: " << written.GetLastID() << "\n";
  }
  return 0;
}

CommandRegistrar reg({"save", "save deals of a file to a new .sql (or .pbn) file", kUsage, Run});

}  // namespace
}  // namespace zarvo::cli
