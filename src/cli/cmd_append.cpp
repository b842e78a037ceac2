// zarvo-cli append: appends deals of a file to the end of a deal database.
#include <filesystem>
#include <iostream>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

// Help text for the command. The footer below lists the exit codes that Run returns.
const char* const kAbout =
    "Opens IN (a .sql, .pbn or .lin file) and appends its deals, with their Data rows, to\n"
    "the end of the deal database TARGET.sql, numbered on from TARGET's last ID (a missing\n"
    "TARGET is created). TARGET may be IN itself.";

const char* const kMore =
    "Prints the number appended and TARGET's deal count and last ID. Exit status: 0 done,\n"
    "1 IN or TARGET could not be opened or written (nothing appended) or the deal is missing,\n"
    "2 usage.";

// The two positional paths, the optional --deal ID and the shared file flags.
struct Args {
  std::string in;
  std::string target;
  std::optional<std::string> deal;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("IN", args.in)->required();
  cli.add_option("TARGET.sql", args.target)->required();
  cli.add_option("--deal", args.deal, "append only that deal")->type_name("ID");
  AddAnswerFlags(cli, args.flags,
                 "answer the questions (not the duplicates one, see --delete-duplicates);\n"
                 "without them they are asked on the terminal");
  AddDuplicatesFlag(cli, args.flags);
  AddQuietFlag(cli, args.flags, "no messages on standard error");
  AddProgressFlag(cli, args.flags);
}

int Run(const Args& args, app::AppState& app) {
  const std::string& target = args.target;
  // TARGET must already end in .sql. For "out", WithSQLExtension returns something else, so it is
  // a usage error (exit 2).
  if (files::WithSQLExtension(target) != target) {
    return UsageError("append", "TARGET must be a .sql file");
  }
  std::optional<std::vector<std::string>> deal;
  if (args.deal) {
    // Exactly one ID is allowed: "4,5" parses but has size 2 and is refused, and a list that does
    // not parse is refused too.
    deal = ParseIdList(*args.deal);
    if (!deal || deal->size() != 1) return UsageError("append", "--deal takes one ID");
  }

  FileCommandContext ctx(Terminal(app), args.flags);
  ReadInputOnly(ctx, args.flags, args.in, target);
  // OpenFiles reports its own failure, so this only exits with 1.
  if (!ctx.flows.OpenFiles({args.in})) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  if (deal) {
    // An empty ID field is how a deal that is not in IN shows.
    if (session.FetchGameStr(deal->front(), "ID", "").empty()) {
      std::cerr << "zarvo-cli append: no deal with ID " << deal->front() << "\n";
      return 1;
    }
    // Makes the chosen deal current so that smCurrentDeal below appends only that deal.
    session.ProcessDeal(deal->front(), false);
  }
  const int appended =
      session.AppendDealsTo(target, deal ? files::smCurrentDeal : files::smAllDeals);
  // A negative count means nothing could be appended; this is the exit status 1 in kMore.
  if (appended < 0) return 1;
  std::cout << "Appended: " << appended << "\n";
  // When TARGET is the open file itself, its counts come from the session. Otherwise the session
  // is dropped and TARGET is opened by itself to read its deal count and last ID.
  if (session.IsOwnFile(target)) {
    std::cout << "Deals: " << session.CountRows("Game") << "\n"
              << "Last ID: " << session.GetLastID() << "\n";
  } else {
    ctx.app.session.reset();
    files::TBDB written(ctx.app, target, false);
    std::cout << "Deals: " << written.CountRows("Game") << "\n"
              << "Last ID: " << written.GetLastID() << "\n";
  }
  return 0;
}

// Registered by a static object, so the command exists as soon as the program starts.
CommandRegistrar reg({"append", host::TrNoop("append deals of a file to the end of a .sql file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
