// zarvo-cli pair-tables: pairs the two tables of each team board and stores their IMPs.
#include <iostream>

#include "analysis/team_scores.h"
#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

// Help text given to cli.description in Declare and shown by the command's help.
const char* const kAbout =
    "Pairs the tables of the team boards of FILE: every IMP deal not yet paired\n"
    "gets the ID of the other table of the same deal (the nearest ID when there are more)\n"
    "and the IMPs of the two North-South scores' difference, or \"x\" when the file holds\n"
    "no other table of it. Deals already paired are left as they are.\n"
    "\n"
    "Prints \"Paired: <n>\" and \"Without another table: <n>\".";

// Filled by CLI11 while parsing: file is the positional FILE, and flags collects the answer,
// duplicates and quiet flags shared with other file commands.
struct Args {
  std::string file;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Exit status: 0 done, 1 FILE cannot be read, 2 usage.");
  // With required(), CLI11 treats a missing FILE as a usage error, which the footer gives as exit
  // status 2.
  cli.add_option("FILE", args.file)->required();
  AddAnswerFlags(cli, args.flags, "answer the questions");
  AddDuplicatesFlag(cli, args.flags);
  AddQuietFlag(cli, args.flags, "no messages on standard error");
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  // Returns 1 both when opening fails and when it reports success but leaves no session, so the
  // dereference below always has a session.
  if (!ctx.flows.OpenFiles({args.file}) || !ctx.app.session) return 1;
  // Both printed counts come from the PairingSummary returned by PairTables for the open session.
  const analysis::PairingSummary summary = analysis::PairTables(*ctx.app.session);
  std::cout << "Paired: " << summary.paired << "\n"
            << "Without another table: " << summary.alone << "\n";
  return 0;
}

// Registers the subcommand during static initialization; Declared binds this file's Declare and
// Run to the CLI11 subcommand.
CommandRegistrar reg({"pair-tables",
                      host::TrNoop("pair the two tables of each team board and store the IMPs"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
