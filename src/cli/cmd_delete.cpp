// zarvo-cli delete: the scoreboard's "Delete highlighted deals".
#include <iostream>

#include "analysis/scoreboard.h"
#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

// Help description; the question, the backup and the refusal it mentions all happen inside
// Scoreboard::DeleteHighlighted.
const char* const kAbout =
    "Deletes the deals of --ids from FILE.sql as the scoreboard does with highlighted deals:\n"
    "\"Delete the n highlighted deals from this file?\" is asked, a backup copy of the file\n"
    "(\"<name> [Backup m-d].sql\" beside it) is made first, then the deals go from every\n"
    "table. A failed backup deletes nothing.";

const char* const kMore =
    "Prints \"Backup: PATH\" and \"Deals left: n\". Exit code 0 when deleted, 1 when refused\n"
    "or failed, 2 for usage errors.";

struct Args {
  std::string file;
  std::string ids;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required()->type_name("FILE.sql");
  cli.add_option("--ids", args.ids, "the deals, IDs separated by commas")
      ->required()
      ->type_name("LIST");
  AddAnswerFlags(cli, args.flags, "answer the question");
  AddQuietFlag(cli, args.flags, "no messages on standard error");
}

// Every ID is checked to exist before anything is deleted, so a single unknown ID cancels the
// whole deletion.
int Run(const Args& args, app::AppState& app) {
  const auto ids = ParseIdList(args.ids);
  if (!ids || ids->empty()) return UsageError("delete", "--ids takes IDs separated by commas");
  FileCommandContext ctx(Terminal(app), args.flags);
  if (!ctx.flows.OpenFiles({args.file})) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  analysis::ListQuery query;
  analysis::Scoreboard board(ctx.app, query, analysis::ScoreboardSetup{});
  for (const auto& id : *ids) {
    if (session.FetchGameStr(id, "ID", "").empty()) {
      return CommandFailed("delete", "no deal with ID " + id);
    }
    // An ID is CtrlClicked only when it is not highlighted yet, so an ID repeated in --ids is
    // added once.
    if (!board.highlights.Has(id)) board.highlights.CtrlClick(id);
  }
  // An empty result covers both a refused question and a failed backup; in either case nothing has
  // been printed.
  const std::optional<std::string> backup = board.DeleteHighlighted(ctx.app.lastFolder);
  if (!backup) return 1;
  std::cout << "Backup: " << *backup << '\n';
  // The first and last deals are reloaded so that GameCount reflects the deletion.
  session.LoadFirstLast();
  std::cout << "Deals left: " << session.GameCount << '\n';
  // AfterDeletions is called only when the file has become empty.
  if (session.GameCount == 0) ctx.flows.AfterDeletions("");
  return 0;
}

CommandRegistrar reg({"delete", host::TrNoop("delete deals from a .sql file after a backup copy"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
