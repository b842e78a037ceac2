// zarvo-cli teams: the team matches of a file and the score card of one of them.
#include <filesystem>
#include <iostream>

#include "analysis/team_scores.h"
#include "command.h"
#include "file_command.h"
#include "files/file_session.h"
#include "host/tr.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

const char* const kAbout =
    "Prints the team score card of a match of FILE: \"Match: <key>\", \"Teams: <team 1>\n"
    "<total> - <team 2> <total>\", then the card's columns (board, both rooms' contracts\n"
    "and scores, the IMPs of each team) separated by tabs, a title line first, suits as\n"
    "letters, with the \"Carry Over\", blank and \"Totals\" (or \"Vs. Par\") rows.\n"
    "\n"
    "--list prints the matches instead, one a line: number, tab, key. --match N takes the\n"
    "N-th match of that list (default 1, the newest). --vs-par open|closed shows that room\n"
    "against par. --csv writes the card's CSV file into the current folder, or into OUT\n"
    "(a folder, or the file itself).";

// match is 1-based into the ListMatches order. An empty vsPar selects the actual view.
struct Args {
  std::string file;
  bool list = false;
  int match = 1;
  std::string vsPar;
  std::optional<std::string> csv;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Exit status: 0 done, 1 no such match or FILE cannot be read, 2 usage.");
  cli.add_option("FILE", args.file)->required();
  cli.add_flag("--list", args.list, "list the matches of FILE");
  // PositiveNumber rejects values below 1 at parse time; Run checks the upper bound against the
  // number of matches.
  cli.add_option("--match", args.match, "the match's number in the list")
      ->check(CLI::PositiveNumber);
  cli.add_option("--vs-par", args.vsPar, "one room against par")
      ->check(CLI::IsMember({"open", "closed"}));
  // expected(0, 1) lets --csv appear bare. It then holds an empty string, which CsvPath turns into
  // the plain file name in the current folder.
  cli.add_option("--csv", args.csv, "write the card as a CSV file")
      ->type_name("[OUT]")
      ->expected(0, 1);
  AddAnswerFlags(cli, args.flags, "answer the questions (\"Overwrite this file\")");
  AddQuietFlag(cli, args.flags, "no messages on standard error");
}

// Removes every '!' from a cell, so "3!H" prints as "3H".
std::string Letters(std::string text) {
  std::erase(text, '!');
  return text;
}

void PrintCard(const analysis::TTeamCard& card) {
  std::cout << "Match: " << card.match.key << "\n"
            << "Teams: " << card.teams[0] << " " << card.totals[0] << " - " << card.teams[1]
            << " " << card.totals[1] << "\n";
  const auto titles = analysis::TeamColumnTitles(card.view);
  for (size_t k = 0; k < titles.size(); ++k) std::cout << (k ? "\t" : "") << titles[k];
  std::cout << "\n";
  for (const analysis::TeamRow& row : card.rows) {
    // Only the columns 0 to tcIMPs2 of each row are printed, joined by tabs. The title line above
    // comes from TeamColumnTitles for the same view.
    for (int k = 0; k <= analysis::tcIMPs2; ++k) std::cout << (k ? "\t" : "") << Letters(row[k]);
    std::cout << "\n";
  }
}

std::string CsvPath(const std::string& out, const analysis::TMatch& match) {
  const std::string name = analysis::TeamCsvFileName(match);
  if (out.empty()) return name;
  std::error_code ec;
  // is_directory reports false when the path does not exist or cannot be checked. In that case,
  // out is used as the CSV file's own path.
  if (fs::is_directory(out, ec)) return (fs::path(out) / name).string();
  return out;
}

int Run(const Args& args, app::AppState& app) {
  FileCommandContext ctx(Terminal(app), args.flags);
  ReadInputOnly(ctx, args.flags, args.file);
  if (!ctx.flows.OpenFiles({args.file}) || !ctx.app.session) return 1;
  files::TBridgeINI& session = *ctx.app.session;
  const std::vector<analysis::TMatch> matches = analysis::ListMatches(session);
  // With no matches, both --list and the score card end with exit status 1.
  if (matches.empty()) {
    ctx.host.ShowMessage(host::Tr("No team matches found in this SQL file"));
    return 1;
  }
  if (args.list) {
    for (size_t i = 0; i < matches.size(); ++i) {
      std::cout << i + 1 << "\t" << matches[i].key << "\n";
    }
    return 0;
  }
  // The lower bound was already enforced by the parser. Beyond the list's length, the usage
  // message goes out and the exit status is 2.
  if (args.match > static_cast<int>(matches.size())) {
    UsageError("teams", "there are " + std::to_string(matches.size()) + " matches");
    return 2;
  }
  // "open" and "closed" select a room against par. Anything else, which the parser allows only as
  // the empty default, gives the actual card.
  const analysis::TTeamView view = args.vsPar == "open"     ? analysis::TTeamView::OpenVsPar
                                   : args.vsPar == "closed" ? analysis::TTeamView::ClosedVsPar
                                                            : analysis::TTeamView::Actual;
  const analysis::TTeamCard card =
      analysis::FillTeamCard(session, matches[args.match - 1], view);
  // A card that reports an error is shown as a message and printed nowhere.
  if (!card.error.empty()) {
    ctx.host.ShowMessage(card.error);
    return 1;
  }
  PrintCard(card);
  // An empty path returned by SaveTeamCsv means the save failed, and the exit status is 1 even
  // though the card was already printed.
  if (args.csv && analysis::SaveTeamCsv(session, card, CsvPath(*args.csv, card.match)).empty()) {
    return 1;
  }
  return 0;
}

// Registers "teams" in the command table during static initialisation.
CommandRegistrar reg({"teams", host::TrNoop("the team matches of a file and a match's score card"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
