// zarvo-cli players: the player names of a file with their number of deals.
#include <iostream>

#include "analysis/player_table.h"
#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Opens FILE (a .sql, .pbn or .lin file) and lists the names of its players as the\n"
    "fixed-player chooser does: \"Players: n\", then one line per name, most played first:\n"
    "the number of deals, a tab and the name. A name written in different letter cases is\n"
    "counted once, spelled as first met.";

// file is the positional FILE; flags holds the answer and quiet flags used while opening it.
struct Args {
  std::string file;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Exit status: 0 listed, 1 FILE not read, 2 usage.");
  cli.add_option("FILE", args.file)->required();
  AddAnswerFlags(cli, args.flags, "answer the questions of opening FILE");
  AddQuietFlag(cli, args.flags, "no messages on standard error");
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  // ReadInputOnly is applied to the context before OpenFiles, so it is in effect when FILE is
  // opened.
  ReadInputOnly(ctx, args.flags, args.file);
  // A failed open, or one that leaves no session, exits with 1; the footer lists this as FILE not
  // read.
  if (!ctx.flows.OpenFiles({args.file}) || !ctx.app.session) return 1;
  // Yields name/count pairs. Each line below prints the count first, then a tab and the name.
  const auto names = analysis::PlayerNameCounts(*ctx.app.session);
  // This figure is the number of distinct names, not the number of deals.
  std::cout << "Players: " << names.size() << "\n";
  for (const auto& [name, count] : names) std::cout << count << '\t' << name << "\n";
  return 0;
}

CommandRegistrar reg({"players",
                      host::TrNoop("the player names of a file with their number of deals"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
