// zarvo-cli rename-player: a player's name changed throughout a file.
#include <iostream>

#include "analysis/player_table.h"
#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Opens FILE (a .sql, .pbn or .lin file; the .sql file beside it is changed) and renames\n"
    "the player CURRENT to NEW in every seat of every deal. CURRENT is matched without\n"
    "regard to letter case. Prints how many seats were changed: \"n name records now =\n"
    "'NEW'\".";

// renamed holds NEW; current is matched by RenamePlayer without regard to case.
struct Args {
  std::string file;
  std::string current;
  std::string renamed;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Exit status: 0 renamed, 1 FILE not read or a name empty, 2 usage.");
  cli.add_option("FILE", args.file)->required();
  cli.add_option("CURRENT", args.current)->required();
  cli.add_option("NEW", args.renamed)->required();
  AddAnswerFlags(cli, args.flags, "answer the questions of opening FILE");
  AddQuietFlag(cli, args.flags, "no messages on standard error");
}

int Run(const Args& args, app::AppState& app) {
  // Checked before FILE is opened, so an empty name never changes the file; it exits with 1, not
  // the usage code 2.
  if (args.current.empty() || args.renamed.empty()) {
    std::cerr << "Please insert both Current and New Names\n";
    return 1;
  }
  FileCommandContext ctx(Terminal(app), args.flags);
  // Unlike an empty name, a missing session here is a read failure and also exits with 1.
  if (!ctx.flows.OpenFiles({args.file}) || !ctx.app.session) return 1;
  // RenamePlayer returns the message itself (the count of changed seats and the new name), which
  // is printed as it is.
  std::cout << analysis::RenamePlayer(*ctx.app.session, args.current, args.renamed) << "\n";
  return 0;
}

CommandRegistrar reg({"rename-player", host::TrNoop("rename a player in every deal of a file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
