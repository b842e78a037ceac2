// zarvo-cli sort-by-date: File > Sort SQL file by Date.
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Opens IN (a .sql, .pbn or .lin file) and writes its deals into the new file OUT.sql\n"
    "(\".sql\" is added when missing) in the order of Date, then ID, numbered 1, 2, 3, ...,\n"
    "with their Data rows and, when IN has the player analysis, their Player rows. OUT may\n"
    "be IN itself.\n"
    "\n"
    "Prints the sorted file's Deals, Title, First ID and Last ID.";

// The input path, the output path and the shared file flags (answers, duplicates, quiet,
// progress).
struct Args {
  std::string in;
  std::string out;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Exit status: 0 written, 1 not written, 2 usage.");
  cli.add_option("IN", args.in)->required();
  cli.add_option("OUT.sql", args.out)->required();
  AddAnswerFlags(cli, args.flags,
                 "answer the questions (\"Replace this existing file\");\n"
                 "without them they are asked on the terminal");
  AddDuplicatesFlag(cli, args.flags);
  AddQuietAndProgressFlags(cli, args.flags);
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  // ReadInputOnly is called with no output path, so the input opens read-only unless
  // --delete-duplicates is given. It must run before OpenFiles, which opens with flows.sourceUse.
  ReadInputOnly(ctx, args.flags, args.in);
  if (!ctx.flows.OpenFiles({args.in})) return 1;
  // The output path is queued on the host before SortOnDate runs, so it has to be pushed before
  // that call.
  ctx.host.savePaths.push_back(args.out);
  // A sort that reports success can still leave no session, and both cases exit with 1 before the
  // summary is read.
  if (!ctx.flows.SortOnDate() || !ctx.app.session) return 1;
  std::cout << "File: " << ctx.app.session->SQLPath << "\n";
  PrintSessionSummary(*ctx.app.session, std::cout);
  return 0;
}

// Registers "sort-by-date" in the command table during static initialisation.
CommandRegistrar reg({"sort-by-date",
                      host::TrNoop("write a file's deals sorted by date into a new .sql file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
