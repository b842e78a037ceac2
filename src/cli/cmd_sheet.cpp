// zarvo-cli sheet: lays out deals as the deal formatter does and writes the sheet as a
// spreadsheet file.
#include <filesystem>
#include <iostream>
#include <string>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "print/deal_sheet.h"
#include "print/sheet_file.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Lays out deals of FILE as the deal formatter (\"Print Deals\") does and writes the sheet\n"
    "as OUT: \".ods\" an OpenDocument spreadsheet, \".xlsx\" an Excel workbook (\".xls\" is\n"
    "written as \".xlsx\").\n"
    "\n"
    "FILE is opened as the program opens it (a PBN or LIN file is converted into the deal\n"
    "database of the same name beside it). 25 deals are laid out from the first, as the\n"
    "window shows them; the parts of each deal follow the options file's section Printing,\n"
    "changed for this run by --show and --hide (keys Info, Bids, Plays, DD, Names, ShowHCP,\n"
    "4Colors, IDNo, JustNS, separated by commas). The fixed player sits at the bottom.";

const char* const kMore =
    "Prints \"Deals: n\", \"Prior 25: yes|no\", \"Next 25: yes|no\" (whether the window would\n"
    "offer them) and the window's message. Exit code 0 on success, 1 when FILE cannot be\n"
    "read, holds none of the deals asked for, or OUT cannot be written; 2 for usage errors.";

// count defaults to one page set (25 deals by the help). Because --all excludes --count, count
// keeps that default under --all.
struct Args {
  std::string file;
  std::string out;
  std::string from;
  int count = print::TDealSheet::kPageSet;
  bool all = false;
  std::optional<std::string> ids;
  std::string show;
  std::string hide;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  cli.add_option("OUT", args.out)->required();
  cli.add_option("--from", args.from, "the first deal's ID (default: the first deal)")
      ->type_name("ID");
  CLI::Option* count =
      cli.add_option("--count", args.count, "deals to lay out (default 25)")->type_name("N");
  cli.add_flag("--all", args.all, "every deal from the first one on")->excludes(count);
  cli.add_option("--ids", args.ids, "only these deals (IDs separated by commas), in this order")
      ->type_name("LIST");
  cli.add_option("--show", args.show, "option keys to switch on for this run")->type_name("KEYS");
  cli.add_option("--hide", args.hide, "option keys to switch off for this run")->type_name("KEYS");
}

/// Applies a comma list of option keys; the first unknown key, or empty.
std::string ApplyKeys(settings::TPrintOptions& options, const std::string& keys, bool value) {
  // Keys are split at commas and trimmed, and blank entries are skipped, so " Bids, ,DD" applies
  // Bids and DD. The first unknown key stops the loop; keys before it are already set, but Run
  // then gives up with a usage error.
  for (const std::string& key : model::SplitAt(keys, ',')) {
    const std::string trimmed = model::Trim(key);
    if (trimmed.empty()) continue;
    if (!print::SetSheetOption(options, trimmed, value)) return trimmed;
  }
  return {};
}

int Run(const Args& args, app::AppState& app) {
  settings::TPrintOptions options;
  // If the options file cannot be opened, the default TPrintOptions are used.
  if (app.options.Open(app.host)) options = app.options.Options().Printing;
  // --show is applied before --hide, so a key given to both ends up switched off.
  for (const auto& [keys, value] : {std::pair{args.show, true}, std::pair{args.hide, false}}) {
    if (const std::string bad = ApplyKeys(options, keys, value); !bad.empty()) {
      return UsageError("sheet", "unknown option key '" + bad + "'");
    }
  }
  // Checked after the keys, so an unknown key is reported before a bad --count.
  if (args.count < 1) return UsageError("sheet", "--count needs a number of deals above 0");
  print::TSheetRequest request;
  request.from = args.from;
  // --all asks for kAllDeals in place of a count.
  request.count = args.all ? print::TDealSheet::kAllDeals : args.count;
  if (args.ids) {
    const auto ids = ParseIdList(*args.ids);
    // An empty parsed list is refused the same way as text that is not a list.
    if (!ids || ids->empty())
      return UsageError("sheet", "not a list of deal IDs: '" + *args.ids + "'");
    request.ids = *ids;
  }

  std::error_code error;
  // The error_code overload returns false instead of throwing, and a directory is refused along
  // with a missing file.
  if (!std::filesystem::is_regular_file(args.file, error)) {
    std::cerr << ForTerminal(host::Fill(host::Tr("File not found:  %1"), {args.file})) << "\n";
    return 1;
  }
  // A fresh FileFlags with its defaults, since this command declares no answer or quiet flags.
  FileFlags flags;
  FileCommandContext ctx(Terminal(app), flags);
  // The session is opened directly and read-only, without OpenFiles.
  ctx.app.session.reset(
      new files::TBridgeINI(ctx.app, args.file, false, files::FileUse::ReadOnly));
  files::TBridgeINI& session = *ctx.app.session;
  if (!session.IsOpen()) return 1;
  // A fixed player stored in record "0" wins; an empty or "?" value falls back to the FixedPlayer
  // of the options file.
  const std::string stored = session.FetchData("0", "FixedPlayer", "");
  ctx.app.fixedPlayer =
      stored.empty() || stored == "?" ? app.options.Options().FixedPlayer : stored;

  print::TDealSheet sheet(ctx.app, session, print::TSheetWords::Make(ctx.app.notation), options);
  // Fails only when none of the requested deals is found, and then nothing is written.
  if (!print::LayOutRequest(sheet, request)) {
    std::cerr << "zarvo-cli sheet: none of the deals asked for is in " << args.file << "\n";
    return 1;
  }
  std::cout << "Deals: " << sheet.LaidOut().size() << "\n"
            << "Prior 25: " << (sheet.PriorEnabled() ? "yes" : "no") << "\n"
            << "Next 25: " << (sheet.NextEnabled() ? "yes" : "no") << "\n";
  // The message is printed in both cases, to standard error with exit 1 when nothing was written,
  // otherwise to standard output.
  const print::TSheetCopy copy =
      print::WriteSheetFile(sheet.Sheet(), args.out, print::TSheetWords::Make(ctx.app.notation));
  if (!copy.written) {
    std::cerr << ForTerminal(copy.message) << "\n";
    return 1;
  }
  std::cout << ForTerminal(copy.message) << "\n";
  return 0;
}

CommandRegistrar reg(
    {"sheet", host::TrNoop("lay out deals as the deal formatter does and write a spreadsheet"),
     [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
