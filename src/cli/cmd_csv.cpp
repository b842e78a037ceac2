// zarvo-cli csv: File > Save to Spreadsheet (CSV) File, the table of the deals.
#include <iostream>

#include "analysis/deals_csv.h"
#include "command.h"
#include "files/file_session.h"
#include "scoreboard_command.h"

namespace zarvo::cli {
namespace {

// Help text. The footer states the replace rule for OUT and the exit codes.
const char* const kAbout =
    "Writes the deals of FILE that have a Player row to OUT.csv, one line each: the Game\n"
    "values, the four hands (North, East, South, West), the auction in short form, the DD\n"
    "bidding verdict's code and text. The Player table is built first as 'zarvo-cli\n"
    "scoreboard' does.";

const char* const kMore =
    "Prints \"Deals written: n\". An existing OUT.csv is replaced only after Yes (--yes).\n"
    "Exit code 0 when written, 1 otherwise, 2 for usage errors.";

struct Args {
  std::string file;
  std::string out;
  // The fixed-player choice that RunWithPlayerTable uses to build the Player table.
  FixedPlayerFlags choice;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  cli.add_option("OUT", args.out)->required()->type_name("OUT.csv");
  AddFixedPlayerFlags(cli, args.choice);
  AddAnswerFlags(cli, args.flags, "answer the questions");
  AddQuietAndProgressFlags(cli, args.flags);
}

int Run(const Args& args, app::AppState& app) {
  // RunWithPlayerTable opens FILE and builds the Player table before it calls this lambda, whose
  // return value becomes the exit status.
  return RunWithPlayerTable(
      "csv", args.file, args.choice, args.flags, app,
      [&](app::AppState& state, files::TBridgeINI& session, const analysis::ScoreboardSetup&) {
        // OUT is not passed to ExportCSV as an argument; it reaches ExportCSV only through the
        // terminal's savePaths list, so it must be pushed first.
        Terminal(state).savePaths.push_back(args.out);
        const analysis::DealsCsvResult result = analysis::ExportCSV(state, session);
        // Covers a refused replace as well as a failed write; both exit with 1.
        if (!result.written) return 1;
        std::cout << "Deals written: " << result.deals << '\n';
        return 0;
      });
}

CommandRegistrar reg({"csv", host::TrNoop("write the deals of a file as a CSV table"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
