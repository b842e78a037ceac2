// zarvo-cli filter: the deal list that the statistics marks select.
#include <iostream>

#include "analysis/filter_report.h"
#include "command.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "scoreboard_command.h"
#include "stats_command.h"

namespace zarvo::cli {
namespace {

// Implements the "filter" command. The options fill Args, and Run passes the file and the
// fixed-player choice to RunWithPlayerTable, whose callback calls Show with the opened session.
// Show turns the marks into filter data and builds the statistics list from the session and that
// data. It then prints the marks, one deal ID per line and the count.
const char* const kAbout =
    "Prints the deal list that closing the statistics window with OK gives for the marks:\n"
    "\"Marks: ...\" (+ Include, - Exclude, after the marking rules; P: partner, O: opponent),\n"
    "the IDs one a line, then \"Deals: n\".";

const char* const kMore =
    "Marks: --include/--exclude K:V,... for value V of category K, --partner, --not-partner,\n"
    "--opp, --not-opp NAME (repeatable). --all lists deals without the fixed player too.\n"
    "Exit code 0 on success, 1 when no deal is selected or on failure, 2 for usage errors.";

struct Args {
  std::string file;
  FixedPlayerFlags choice;
  bool all = false;
  MarkFlags marks;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  AddFixedPlayerFlags(cli, args.choice);
  cli.add_flag("--all", args.all, "deals without the fixed player too (Show > All)");
  AddMarkFlags(cli, args.marks);
  AddQuietAndProgressFlags(cli, args.flags);
}

// Marks are applied before any output, so a bad mark ends with a usage error and nothing on
// standard output. When MakeList fails, the "Marks:" line has already been printed.
int Show(const Args& args, files::TBridgeINI& session) {
  analysis::TFilterData data;
  const std::string error = ApplyMarks(args.marks, data);
  if (!error.empty()) return UsageError("filter", error);
  analysis::FilterStats stats(session, data);
  // bottomOnly is the inverse of --all and is set before the list is built.
  stats.bottomOnly = !args.all;
  std::cout << "Marks: " << data.MarksText() << '\n';
  analysis::ListQuery query;
  if (!stats.MakeList(query))
    return CommandFailed("filter", host::Tr("No deals in this data set."));
  const std::vector<std::string> ids = stats.ListIDs(query);
  for (const std::string& id : ids) std::cout << id << '\n';
  std::cout << "Deals: " << ids.size() << '\n';
  return 0;
}

// The callback ignores the app state and scoreboard setup it receives and returns Show's exit code
// as the command's.
int Run(const Args& args, app::AppState& app) {
  return RunWithPlayerTable("filter", args.file, args.choice, args.flags, app,
                            [&](app::AppState&, files::TBridgeINI& session,
                                const analysis::ScoreboardSetup&) { return Show(args, session); });
}

// The registrar is built at namespace scope, so its constructor runs during static initialization,
// before main.
CommandRegistrar reg({"filter", host::TrNoop("print the deal list that statistics marks select"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
