// zarvo-cli stats: the pages of the statistics window, with the marks of the filter.
#include <fstream>
#include <iostream>

#include "analysis/filter_report.h"
#include "analysis/player_table.h"
#include "command.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "model/hands.h"
#include "scoreboard_command.h"
#include "stats_command.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Prints pages of the statistics window of FILE: \"Page: CAPTION\", \"Value: TITLE\", then\n"
    "one line per grid row with the mark key (K:V, or the name on the Partners and Opponents\n"
    "pages), the label, the count, the total and the per-board value, separated by tabs; a\n"
    "blank line after each category; the Totals row last.\n"
    "\n"
    "The Player table is built first as for the scoreboard command.";

const char* const kMore =
    "--page takes 0-15 (0 Summary, 1 Partners, 2 Opponents, ...); --all-pages prints every\n"
    "page. Marks: --include/--exclude K:V,... for value V of category K, --partner,\n"
    "--not-partner, --opp, --not-opp NAME (repeatable). --points stores the points measure in\n"
    "the file and rebuilds the Player table when it changes. --csv writes all pages as the\n"
    "window's CSV file. Exit code 0 on success, 1 on failure, 2 for usage errors.";

// page defaults to 0, the Summary page, and compare defaults to "actual". points is optional so
// that, when it is absent, the session's stored measure is kept and the file is not rewritten.
struct Args {
  std::string file;
  FixedPlayerFlags choice;
  int page = 0;
  bool allPages = false;
  std::string compare = "actual";
  bool all = false;
  std::optional<std::string> points;
  MarkFlags marks;
  std::optional<std::string> csv;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  AddFixedPlayerFlags(cli, args.choice);
  CLI::Option* page = cli.add_option("--page", args.page, "the page to print")->type_name("N");
  // excludes(page) makes the parser reject --all-pages and --page given together, as a usage
  // error.
  cli.add_flag("--all-pages", args.allPages, "print all sixteen pages")->excludes(page);
  cli.add_option("--compare", args.compare, "the compared value")->type_name("actual|vspar|decadv");
  cli.add_flag("--all", args.all, "count all deals on ordinary pages (Show > All)");
  cli.add_option("--points", args.points, "the points measure")->type_name("TP|KR|HCP|LTC");
  AddMarkFlags(cli, args.marks);
  cli.add_option("--csv", args.csv, "write all pages as a CSV file")->type_name("OUT.csv");
  AddQuietAndProgressFlags(cli, args.flags);
}

// The match is exact and case-sensitive; an unknown word gives nullopt, which Show turns into a
// usage error.
std::optional<analysis::Compared> ComparedOf(const std::string& text) {
  if (text == "actual") return analysis::Compared::Actual;
  if (text == "vspar") return analysis::Compared::VsPar;
  if (text == "decadv") return analysis::Compared::DecAdv;
  return std::nullopt;
}

// Case-sensitive, so "hcp" is refused. TP maps to 0 and the rest map to the model's measure
// constants.
std::optional<int> PointsOf(const std::string& text) {
  if (text == "TP") return 0;
  if (text == "KR") return model::kPtKaplanRubens;
  if (text == "HCP") return model::kPtHcp;
  if (text == "LTC") return model::kPtLosers;
  return std::nullopt;
}

// Compute(page) runs first because the caption, value title and grid below all read the computed
// page. A row with an empty label prints as the blank line that ends a category.
void PrintPage(analysis::FilterStats& stats, int page) {
  stats.Compute(page);
  std::cout << "Page: " << analysis::PageCaption(page, stats.ptType) << '\n';
  std::cout << "Value: " << stats.ValueTitle() << '\n';
  for (const analysis::TFilterGridRow& line : stats.Grid(page)) {
    if (line.label.empty()) {
      std::cout << '\n';
      continue;
    }
    std::cout << line.key << '\t' << line.label << '\t' << line.count << '\t' << line.total << '\t'
              << line.perBoard << '\n';
  }
}

// A new points measure: stored in the file, the Player table rebuilt for it.
int ChangePoints(int ptType, files::TBridgeINI& session, const analysis::ScoreboardSetup& setup,
                 const FileFlags& flags) {
  // Returns without storing only when both the in-memory measure and the value saved under section
  // "0", key "PtType", already equal ptType. For example, PtType 2 in memory with "1" saved and a
  // request for 2 still stores the measure and rebuilds the table.
  if (session.PtType == ptType && session.FetchData("0", "PtType", "0") == std::to_string(ptType)) {
    return 0;
  }
  if (!analysis::StorePointsMeasure(session, ptType)) {
    return CommandFailed("stats", "the points measure could not be stored in the file");
  }
  // The rebuild uses the same bottom seat and fixed player that built the table in
  // RunWithPlayerTable.
  analysis::BuildPlayerTable(session, setup.bottomSeat, setup.fixedPlayer, {}, flags.progress);
  return 0;
}

int WriteCsv(analysis::FilterStats& stats, int page, const std::string& path, bool quiet) {
  const std::string text = stats.CSVText(page);
  // Binary mode writes the CSV text byte for byte, and trunc replaces any earlier file. The stream
  // is checked after close, so a failure to open, write or flush all reach the error branch.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    return CommandFailed(
        "stats", host::Tr("Error creating CSV file. Perhaps you need to close a file with the "
                          "same name"));
  }
  // The confirmation and the path go to standard error, and --quiet silences them.
  if (!quiet) std::cerr << host::Tr("CSV file written") << '\n' << path << '\n';
  return 0;
}

// Every usage check (compare, points, page, marks) runs before ChangePoints, so a usage error
// exits with 2 and leaves the file unchanged.
int Show(const Args& args, files::TBridgeINI& session, const analysis::ScoreboardSetup& setup) {
  const auto compared = ComparedOf(args.compare);
  if (!compared) return UsageError("stats", "--compare takes actual, vspar or decadv");
  // With no --points, the measure is the session's current PtType.
  const auto points = args.points ? PointsOf(*args.points) : std::optional<int>(session.PtType);
  if (!points) return UsageError("stats", "--points takes TP, KR, HCP or LTC");
  // Pages run from 0 to kFilterPageCount - 1.
  if (args.page < 0 || args.page >= analysis::kFilterPageCount) {
    return UsageError("stats", "--page takes 0 to 15");
  }
  analysis::TFilterData data;
  const std::string error = ApplyMarks(args.marks, data);
  if (!error.empty()) return UsageError("stats", error);
  if (args.points) {
    const int code = ChangePoints(*points, session, setup, args.flags);
    if (code != 0) return code;
  }
  analysis::FilterStats stats(session, data);
  // Without --all, only the bottom deals are counted, which matches the window's default.
  stats.bottomOnly = !args.all;
  stats.compared = *compared;
  stats.ptType = *points;
  for (int page = 0; page < analysis::kFilterPageCount; ++page) {
    if (!args.allPages && page != args.page) continue;
    // With --all-pages, a blank line separates consecutive pages, with none before the first page.
    if (args.allPages && page > 0) std::cout << '\n';
    PrintPage(stats, page);
  }
  // The CSV is written after the pages are printed and receives args.page, whose default is 0 when
  // --all-pages is used.
  if (args.csv) return WriteCsv(stats, args.page, *args.csv, args.flags.quiet);
  return 0;
}

int Run(const Args& args, app::AppState& app) {
  // RunWithPlayerTable opens the file and builds the Player table, then hands the session and
  // setup to Show through the lambda.
  return RunWithPlayerTable(
      "stats", args.file, args.choice, args.flags, app,
      [&](app::AppState&, files::TBridgeINI& session, const analysis::ScoreboardSetup& setup) {
        return Show(args, session, setup);
      });
}

// Registers "stats" in the command table during static initialisation.
CommandRegistrar reg({"stats",
                      host::TrNoop("print the statistics pages of a file (deals and scores per "
                                   "category value)"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
