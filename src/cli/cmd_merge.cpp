// zarvo-cli merge: several deal databases into one new file, as opening several files does.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

// Implements "merge". The output and input paths are made absolute, a one-shot merge dialog hook
// is installed in the file flows, and OpenFiles on the inputs runs the merge, asking the hook for
// the output name. The first call returns OUT, after putting the grid rows in command-line order
// when --keep-order is given; any later call is refused. On success the new session's path and
// summary are printed.
const char* const kAbout =
    "Merges deal databases into the new file OUT.sql (\".sql\" is added when missing), as\n"
    "opening several files in the program does. The files are taken in the order of their\n"
    "latest Date (with --keep-order in the order given): the first is copied, every further\n"
    "one is appended after the last ID so far with its Data rows. Score tables of the\n"
    "separate events and the player analysis are left out of the merged file.\n"
    "\n"
    "Prints the merged file's Deals, Title, First ID and Last ID.";

const char* const kMore =
    "Exit status: 0 merged, 1 nothing merged (refused, not a .sql file, ...), 2 usage.";

struct Args {
  std::string out;
  std::vector<std::string> inputs;
  bool keepOrder = false;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("OUT.sql", args.out)->required();
  cli.add_option("IN.sql", args.inputs)->required()->expected(2, -1);
  AddAnswerFlags(cli, args.flags,
                 "answer the question \"Replace this existing file\" when OUT.sql\n"
                 "exists; without them it is asked on the terminal, and answered No\n"
                 "when the input is no terminal");
  cli.add_flag("--keep-order", args.keepOrder, "merge in the order given instead of by date");
  AddDuplicatesFlag(cli, args.flags);
  AddQuietAndProgressFlags(cli, args.flags);
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  // The inputs are only read; the merged file is a new one.
  if (!args.flags.deleteDuplicates) ctx.flows.sourceUse = files::FileUse::ReadOnly;
  // With --delete-duplicates the source use stays as FileCommandContext set it.
  const std::string out = std::filesystem::absolute(args.out).string();
  std::vector<std::string> inputs;
  // Inputs are made absolute like OUT, so the keep-order lookup compares absolute paths with each
  // row's path.
  for (const std::string& input : args.inputs) {
    inputs.push_back(std::filesystem::absolute(input).string());
  }
  const bool keepOrder = args.keepOrder;
  // The hook captures asked, keepOrder, inputs and out by reference; OpenFiles runs inside Run,
  // while they still exist.
  bool asked = false;
  ctx.flows.hooks.mergeDialog = [&](files::TMergeGrid& grid,
                                    const std::string&) -> std::optional<std::string> {
    // The command line names the file once; a refused replacement ends the merge.
    if (asked) return std::nullopt;
    asked = true;
    if (keepOrder) {
      // Rows follow the input order. An input with no matching row is dropped, and a path given
      // twice puts its row in twice; inputs b, a over rows a, b give b, a.
      std::vector<files::TMergeFileInfo> ordered;
      for (const std::string& input : inputs) {
        auto it = std::find_if(grid.rows.begin(), grid.rows.end(),
                               [&](const files::TMergeFileInfo& row) { return row.path == input; });
        if (it != grid.rows.end()) ordered.push_back(*it);
      }
      grid.rows = ordered;
    }
    return out;
  };
  // Status 1 covers a refused or failed merge and also an OpenFiles success that leaves no
  // session.
  if (!ctx.flows.OpenFiles(inputs) || !ctx.app.session) return 1;
  std::cout << "File: " << ctx.app.session->SQLPath << "\n";
  PrintSessionSummary(*ctx.app.session, std::cout);
  return 0;
}

CommandRegistrar reg({"merge", host::TrNoop("merge deal databases (.sql) into one new file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
