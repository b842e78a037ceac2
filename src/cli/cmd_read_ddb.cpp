// zarvo-cli read-ddb: reads a saved hand list "BBO.ddb" into a new deal database.
#include <filesystem>
#include <iostream>
#include <string>

#include "command.h"
#include "ddb_command.h"
#include "file_command.h"
#include "host/tr.h"
#include "web/bbo_download.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Reads LIST, a hand list of the online bridge service saved as \"BBO.ddb\", into the new\n"
    "deal database OUT (default: LIST with the extension \".sql\") as the download window\n"
    "does, and prints the database, the user the list belongs to, the number of deals and\n"
    "the problems found.\n"
    "\n"
    "The deals are written to a temporary file beside OUT, which replaces OUT only when the\n"
    "list was read to its end; a list without its header (for example a login page) or cut\n"
    "short creates nothing and exits with 1.";

// out stays empty when OUT is not given; Run then derives it from list.
struct Args {
  std::string list;
  std::string out;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("LIST", args.list)->required();
  // OUT is optional; an empty string means it was not given.
  cli.add_option("OUT", args.out);
  AddQuietFlag(cli, args.flags, "print no messages on standard error");
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  std::error_code error;
  // The error_code overload returns false instead of throwing for a missing or unreadable path. A
  // directory is refused here too, with the same message.
  if (!std::filesystem::is_regular_file(args.list, error)) {
    std::cerr << PlainLines(host::Fill(host::Tr("File not found:  %1"), {args.list})) << "\n";
    return 1;
  }
  // The default replaces only the extension, so "hands/BBO.ddb" becomes "hands/BBO.sql" in the
  // same directory.
  const std::string out = args.out.empty()
                              ? std::filesystem::path(args.list).replace_extension(".sql").string()
                              : args.out;
  const web::BBOddbResult result = web::ReadBBOddb(ctx.app, args.list, out, false);
  // Any failure, whether a missing header or a list cut short, prints the same download message
  // and exits with 1.
  if (!result.ok) {
    std::cerr << PlainLines(web::kUnableToDownloadMessage) << "\n";
    return 1;
  }
  // Prints the database, the list's user, the deal count and the problems found, all taken from
  // result.
  PrintHandListSummary(result, std::cout);
  return 0;
}

CommandRegistrar reg({"read-ddb",
                      host::TrNoop("read a saved hand list (BBO.ddb) into a new deal database"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
