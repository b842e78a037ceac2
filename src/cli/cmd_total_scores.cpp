// zarvo-cli total-scores: the event's final ranking as the total score window shows it.
#include <algorithm>
#include <iostream>

#include "analysis/total_score_table.h"
#include "command.h"
#include "file_command.h"
#include "files/file_session.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Opens FILE (a .sql, .pbn or .lin file) and shows its TotalScoreTable as the total score\n"
    "window does: \"Columns: n\", \"Rows: n\", then the column titles and each row in grid\n"
    "order, tab-separated. Each line starts with \"*\" for the fixed player's row (or nothing)\n"
    "and a tab. The fixed player is --player, else the file's own. Each --sort is a click on\n"
    "the first column of that title: the direction alternates with every sort, starting\n"
    "ascending.";

// sorts holds the column titles in the order they were given; each one is a header click.
struct Args {
  std::string file;
  std::string player;
  std::vector<std::string> sorts;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Exit status: 0 shown, 1 FILE not read, 2 usage (also an unknown --sort title).");
  cli.add_option("FILE", args.file)->required();
  cli.add_option("--player", args.player, "the fixed player whose row is marked");
  // Each --sort takes exactly one title, so sorting by several columns takes repeated --sort
  // flags.
  cli.add_option("--sort", args.sorts, "a column title to click (may be repeated)")
      ->allow_extra_args(false);
  AddAnswerFlags(cli, args.flags, "answer the questions of opening FILE");
  AddQuietFlag(cli, args.flags, "no messages on standard error");
}

// Every cell is preceded by a tab, so each line begins with "*" or nothing, then a tab. The title
// line is printed with fixed false.
void PrintLine(bool fixed, const std::vector<std::string>& cells) {
  std::cout << (fixed ? "*" : "");
  for (const std::string& cell : cells) std::cout << '\t' << cell;
  std::cout << '\n';
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  if (!ctx.flows.OpenFiles({args.file}) || !ctx.app.session) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  std::string player = args.player;
  // With no --player, the fixed player comes from section "0", key "FixedPlayer", and a stored "?"
  // counts as no player.
  if (player.empty()) {
    player = session.FetchData("0", "FixedPlayer", "");
    if (player == "?") player.clear();
  }
  const std::string text = analysis::ReadTotalScoreTable(session);
  analysis::TotalScoreTable table;
  table.Display(text);
  const std::vector<std::string> titles = table.Titles();
  // The clicks are applied in the given order, and each title is looked up by exact match among
  // the titles read before any click. An unknown title exits with 2 before anything is printed on
  // standard output.
  for (const std::string& title : args.sorts) {
    const auto found = std::find(titles.begin(), titles.end(), title);
    if (found == titles.end()) {
      std::cerr << "total-scores: no column \"" << title << "\"\n";
      return 2;
    }
    table.HeaderClick(static_cast<int>(found - titles.begin()));
  }
  // The fixed player's score ID is found in the raw table text, and each row is then tested
  // against both the ID and the name.
  const std::string fixedID = analysis::FixedPlayerScoreID(text, player);
  std::cout << "Columns: " << titles.size() << "\n"
            << "Rows: " << table.Rows().size() << "\n";
  PrintLine(false, titles);
  for (int row = 0; row < static_cast<int>(table.Rows().size()); ++row) {
    PrintLine(table.IsFixedPlayerRow(row, fixedID, player), table.Rows()[row]);
  }
  return 0;
}

// Registers "total-scores" in the command table during static initialisation.
CommandRegistrar reg({"total-scores", host::TrNoop("the event's final ranking of a file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
