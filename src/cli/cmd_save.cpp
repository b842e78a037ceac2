// zarvo-cli save: File > Save Deal / Save entire file, and the scoreboard's save of a list.
#include <filesystem>
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Opens IN (a .sql, .pbn or .lin file) and saves its deals to OUT as the program's save\n"
    "commands do. OUT must end in \".sql\" or \".pbn\".\n"
    "\n"
    "A new .sql file always receives every deal of IN, numbered 1, 2, 3, ... (also with\n"
    "--deal, as Save Deal does); with --ids only the listed deals are written, in the\n"
    "order given. When OUT exists, \"Replace this existing file\" is asked: Yes writes it\n"
    "anew; No asks \"Append to the end of this file\", and Yes then appends the deal of\n"
    "--deal (or every deal) after OUT's last ID (to append without replacing, see\n"
    "'zarvo-cli append'). A .pbn file is written by the PBN export (see 'zarvo-cli export').";

const char* const kMore =
    "Prints \"Result: written\" and the deal count of OUT. Exit status: 0 written, 1 not\n"
    "written (refused, cancelled), 2 usage.";

// deal and ids are optionals that CLI11 keeps exclusive, so at most one of them changes mode in
// Run.
struct Args {
  std::string in;
  std::string out;
  std::optional<std::string> deal;
  std::optional<std::string> ids;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("IN", args.in)->required();
  cli.add_option("OUT", args.out)->required();
  CLI::Option* deal =
      cli.add_option("--deal", args.deal, "the deal on view (Save Deal)")->type_name("ID");
  cli.add_option("--ids", args.ids, "the deals of a list of IDs separated by commas")
      ->type_name("LIST")
      ->excludes(deal);
  AddAnswerFlags(cli, args.flags,
                 "answer the questions; without them they are asked on the terminal");
  AddDuplicatesFlag(cli, args.flags);
  AddQuietAndProgressFlags(cli, args.flags);
}

int Run(const Args& args, app::AppState& app) {
  // Without --deal or --ids every deal is saved; --ids switches to smIDList and --deal to
  // smCurrentDeal.
  int mode = files::smAllDeals;
  std::vector<std::string> ids;
  if (args.ids) {
    // ParseIdList returns nullopt for text that is not a comma list; UsageError's return value
    // becomes the exit code.
    std::optional<std::vector<std::string>> list = ParseIdList(*args.ids);
    if (!list) return UsageError("save", "--ids takes IDs separated by commas");
    ids = *list;
    mode = files::smIDList;
  }
  std::optional<std::vector<std::string>> deal;
  if (args.deal) {
    deal = ParseIdList(*args.deal);
    // The same parser is reused for one ID, so "--deal 3,4" parses to two IDs and is refused.
    if (!deal || deal->size() != 1) return UsageError("save", "--deal takes one ID");
    mode = files::smCurrentDeal;
  }

  FileCommandContext ctx(Terminal(app), args.flags);
  // Both IN and OUT are given to ReadInputOnly before OpenFiles runs.
  ReadInputOnly(ctx, args.flags, args.in, args.out);
  if (!ctx.flows.OpenFiles({args.in})) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  if (deal) {
    // An empty ID field means IN has no such deal, and nothing is written.
    if (session.FetchGameStr(deal->front(), "ID", "").empty()) {
      std::cerr << "zarvo-cli save: no deal with ID " << deal->front() << "\n";
      return 1;
    }
    // The requested deal is processed first, so it is the deal on view when SaveDealsDialog runs
    // in smCurrentDeal mode.
    session.ProcessDeal(deal->front(), false);
  }
  const std::string& out = args.out;
  // ext keeps its dot, so "out.sql" gives ".sql", and is passed to SaveDealsDialog to choose the
  // format.
  std::string ext = std::filesystem::path(out).extension().string();
  // OUT is added to the terminal host's savePaths before the dialog runs.
  ctx.host.savePaths.push_back(out);
  const int result = session.SaveDealsDialog(mode, out, false, ids, "DD", ext);
  // Any result other than srWritten, such as a refused replace or a cancel, exits with 1 and
  // prints nothing to standard output.
  if (result != files::srWritten) return 1;
  std::cout << "Result: written\n";
  std::error_code ec;
  if (ext == ".sql" && std::filesystem::exists(out, ec)) {
    // The session is closed before TBDB opens OUT, so the counts read the file as written, not a
    // copy the session still holds open.
    ctx.app.session.reset();  // OUT may be IN itself
    files::TBDB written(ctx.app, out, false);
    // The counts are read from the written .sql file; a .pbn OUT gets only "Result: written".
    std::cout << "Deals: " << written.CountRows("Game") << "\n"
              << "Last ID: " << written.GetLastID() << "\n";
  }
  return 0;
}

CommandRegistrar reg({"save", host::TrNoop("save deals of a file to a new .sql (or .pbn) file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
