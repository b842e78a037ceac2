// zarvo-cli scoreboard: the deal list of the scoreboard window, its totals, its CSV file and
// the page a Date click opens.
#include <iostream>

#include "analysis/scoreboard.h"
#include "command.h"
#include "dealer/custom_deal.h"
#include "files/file_session.h"
#include "model/ascii_text.h"
#include "scoreboard_command.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Prints the scoreboard of FILE as the window lists it: the caption, the column titles,\n"
    "one line per deal with its fifteen cells as the grid shows them, then one line per row\n"
    "of the totals strip; the values are separated by tabs.\n"
    "\n"
    "The Player table is built first when the file has none, or when --player, --seat or\n"
    "--declarer chooses another fixed player than the one it was built for; without those\n"
    "flags a file without the table is refused.";

const char* const kMore =
    "--sort takes a column number (0-14) or title; --desc sorts it descending. --csv writes\n"
    "the list as the window's CSV file (an existing file is replaced after Yes). --link ID\n"
    "prints what a click on that deal's Date does: \"Open: URL\" or \"Jump: ID\" (--today\n"
    "sets the day the 90-day rule counts from). Exit code 0 on success, 1 on failure, 2 for\n"
    "usage errors.";

// choice holds the fixed-player flags that RunWithPlayerTable uses to decide whether the Player
// table is built or rebuilt.
struct Args {
  std::string file;
  FixedPlayerFlags choice;
  bool bottom = false;
  std::optional<std::string> sort;
  bool desc = false;
  std::optional<std::string> csv;
  std::optional<std::string> link;
  std::optional<std::string> today;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  AddFixedPlayerFlags(cli, args.choice);
  cli.add_flag("--bottom", args.bottom, "only the fixed player's deals (Show > Bottom Player)");
  cli.add_option("--sort", args.sort, "sort by a column")->type_name("COLUMN");
  cli.add_flag("--desc", args.desc, "sort descending");
  cli.add_option("--csv", args.csv, "write the list as a CSV file")->type_name("OUT.csv");
  cli.add_option("--link", args.link, "what a Date click on a deal does")->type_name("ID");
  cli.add_option("--today", args.today, "the day of the link rule")->type_name("yyyy.mm.dd");
  AddAnswerFlags(cli, args.flags, "answer the questions");
  AddQuietAndProgressFlags(cli, args.flags);
}

// The column of --sort: a number or a title (the fixed player text may be left out).
int SortColumn(const std::string& text, const analysis::GridCells& titles,
               const std::string& fixedText) {
  // Text of one or two digits is a column number, for example "7" gives column 7, and a number at
  // or above kGridColumnCount gives -1. Longer digit strings fall through to the title match. A
  // title matches ignoring case, either as written or with the fixed-player text and a space in
  // front, so "Score" can match "<fixed> Score".
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
      text.size() < 3) {
    const int column = std::stoi(text);
    return column < analysis::kGridColumnCount ? column : -1;
  }
  for (int k = 0; k < analysis::kGridColumnCount; ++k) {
    if (model::EqualNoCase(titles[k], text) ||
        model::EqualNoCase(titles[k], fixedText + " " + text)) {
      return k;
    }
  }
  return -1;
}

// Works for any range of streamable cells, both the title row and the total rows; cells are joined
// by tabs and the line ends with a newline.
void PrintLine(const auto& cells) {
  bool first = true;
  for (const auto& cell : cells) {
    std::cout << (first ? "" : "\t") << cell;
    first = false;
  }
  std::cout << '\n';
}

int Show(const Args& args, app::AppState& app, files::TBridgeINI& session,
         const analysis::ScoreboardSetup& setup) {
  (void)session;
  analysis::ListQuery query;
  query.bottomOnly = args.bottom;
  // Load must run before the board is sorted, searched or printed.
  analysis::Scoreboard board(app, query, setup);
  board.Load();
  if (args.sort) {
    const int column = SortColumn(*args.sort, board.Titles(), board.FixedPlayerText());
    if (column < 0) return UsageError("scoreboard", "--sort: no column '" + *args.sort + "'");
    // With --desc, SortBy is applied to the same column a second time.
    board.SortBy(column);
    if (args.desc) board.SortBy(column);
  }
  // --link prints only the click result and returns before the caption, rows and CSV; the sort
  // chosen above still applies when RowOf looks up the deal.
  if (args.link) {
    const int row = board.RowOf(*args.link);
    if (row < 0) return CommandFailed("scoreboard", "no deal " + *args.link + " in the list");
    const analysis::ClickResult click =
        board.Click(row, analysis::gfDate, analysis::ClickModifier::None,
                    args.today.value_or(dealer::TodayText()));
    if (click.kind == analysis::ClickResult::OpenLink) {
      std::cout << "Open: " << click.url << '\n';
    } else {
      std::cout << "Jump: " << click.id << '\n';
    }
    return 0;
  }
  std::cout << board.Caption() << '\n';
  PrintLine(board.Titles());
  for (const auto& row : board.Rows()) PrintLine(row.cells);
  for (const auto& row : board.Totals()) PrintLine(row);
  // The CSV is written after the list is printed, so a failed save exits with 1 with the list
  // already on standard output.
  if (args.csv) {
    Terminal(app).savePaths.push_back(*args.csv);
    if (!board.SaveListCSV()) return 1;
  }
  return 0;
}

int Run(const Args& args, app::AppState& app) {
  // Only the length is checked here: any 10-character text passes.
  if (args.today && args.today->size() != 10) {
    return UsageError("scoreboard", "--today takes yyyy.mm.dd");
  }
  // The callback runs only once the Player table is ready, and Show's return value becomes the
  // exit code.
  return RunWithPlayerTable(
      "scoreboard", args.file, args.choice, args.flags, app,
      [&](app::AppState& state, files::TBridgeINI& session,
          const analysis::ScoreboardSetup& setup) { return Show(args, state, session, setup); });
}

CommandRegistrar reg({"scoreboard",
                      host::TrNoop("print the scoreboard (deal list and totals) of a file"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
