// zarvo-cli html: a saved web page as the web readers see it, as lines or as a results table.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "command.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "web/html_text.h"

namespace zarvo::cli {
namespace {

// Implements "html": FILE is read whole as bytes, then either split into text lines by
// web::HtmlLines or parsed by web::ReadHTMLTable. For the table, UsedColumns finds how many
// columns hold any text. Joined then prints the headers and every row, cut to that many trimmed
// cells separated by "|".
const char* const kAbout =
    "Reads the HTML page FILE as the web imports do. With --lines it prints the page reduced\n"
    "to lines of text, each cell followed by \"|\" (a table row is one line). With --table it\n"
    "reads the first results table of the page and prints \"Rows: \" and the number of data\n"
    "rows, \"Headers: \" and the column headers joined by \"|\", then one line per row with\n"
    "its cells joined by \"|\".";

struct Args {
  std::string file;
  bool lines = false;
  bool table = false;
};

// --lines and --table exclude each other here, and giving neither is refused in Run.
void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("FILE", args.file)->required();
  auto* lines = cli.add_flag("--lines", args.lines, "print the page's lines");
  auto* table = cli.add_flag("--table", args.table, "print the first results table");
  lines->excludes(table);
}

/// The columns in use: up to the last header or cell that is not empty.
size_t UsedColumns(const web::HtmlTable& table) {
  // Each list can only raise used, scanning from its end down to the current value. With headers
  // "A","B","" and a row "x","","","y", the headers give 2 and the row gives 4, so four columns
  // are printed.
  size_t used = 0;
  auto widen = [&used](const std::vector<std::string>& cells) {
    for (size_t i = cells.size(); i > used; --i) {
      if (!model::Trim(cells[i - 1]).empty()) {
        used = i;
        break;
      }
    }
  };
  widen(table.headers);
  for (const auto& row : table.rows) widen(row);
  return used;
}

// The loop stops at count or at the row's own length, so a short row prints fewer fields and no
// trailing "|".
std::string Joined(const std::vector<std::string>& cells, size_t count) {
  std::string line;
  for (size_t i = 0; i < count && i < cells.size(); ++i) {
    if (i > 0) line += '|';
    line += model::Trim(cells[i]);
  }
  return line;
}

int Run(const Args& args, app::AppState& /*app*/) {
  if (!args.lines && !args.table) return UsageError("html", "give --lines or --table");
  std::ifstream in(std::filesystem::path(args.file), std::ios::binary);
  if (!in) {
    std::cerr << "File not found:  " << args.file << "\n";
    return 1;
  }
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (args.lines) {
    for (const std::string& line : web::HtmlLines(html)) std::cout << line << "\n";
    return 0;
  }
  const web::HtmlTable table = web::ReadHTMLTable(html);
  // A table with too many cells only gives a warning; whatever was read is still printed with exit
  // code 0.
  if (table.tooMany) std::cerr << host::Tr(web::kTooManyCellsMessage) << "\n";
  const size_t used = UsedColumns(table);
  // "Rows:" shows the reader's rowCount, which is not compared with the number of rows printed
  // below.
  std::cout << "Rows: " << table.rowCount << "\n"
            << "Headers: " << Joined(table.headers, used) << "\n";
  for (const auto& row : table.rows) std::cout << Joined(row, used) << "\n";
  return 0;
}

CommandRegistrar reg({"html", host::TrNoop("print a saved web page as lines or its results table"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
