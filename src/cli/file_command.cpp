/*
 * Shared setup for the file commands. The Add*Flag helpers bind the common options into a
 * FileFlags, and FileCommandContext copies those flags onto the TerminalHost and ties the app
 * state and file flows to it, so it has to exist before any flow runs. ReadInputOnly decides,
 * before the files open, whether the input is opened read-only. PrintSessionSummary prints an open
 * session's counts, and ParseIdList checks and normalises comma-separated deal IDs.
 */
#include "file_command.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>

#include "files/file_session.h"
#include "web/html_text.h"

namespace zarvo::cli {

// Returns nullopt when neither flag was given, otherwise whether the first recorded answer is
// "true". The parse callback below ensures that all recorded answers agree.
std::optional<bool> FileFlags::Answer() const {
  if (answers.empty()) return std::nullopt;
  return answers.front() == "true";
}

void AddAnswerFlags(CLI::App& cli, FileFlags& flags, const std::string& help) {
  cli.add_flag("-y,--yes,!-n,!--no", flags.answers, help);
  // Runs after parsing. Any two neighbouring answers that differ fail validation, so "-y -y"
  // passes while "-y -n" is a usage error.
  cli.parse_complete_callback([&flags] {
    if (std::adjacent_find(flags.answers.begin(), flags.answers.end(), std::not_equal_to<>()) !=
        flags.answers.end()) {
      throw CLI::ValidationError("--yes and --no cannot be given together");
    }
  });
}

void AddDuplicatesFlag(CLI::App& cli, FileFlags& flags) {
  cli.add_flag("--delete-duplicates", flags.deleteDuplicates,
               "delete duplicate deals (same Deal, Date and South) found on\n"
               "opening; without it they are kept and counted (not by --yes)");
}

void AddQuietFlag(CLI::App& cli, FileFlags& flags, const std::string& help) {
  cli.add_flag("-q,--quiet", flags.quiet, help);
}

void AddProgressFlag(CLI::App& cli, FileFlags& flags, const std::string& help) {
  CLI::Option* option = cli.add_flag("--progress", flags.progress, help);
  // An empty help string puts the flag in group "", which hides it from the help.
  if (help.empty()) option->group("");
}

void AddQuietAndProgressFlags(CLI::App& cli, FileFlags& flags) {
  AddQuietFlag(cli, flags, "no messages on standard error");
  AddProgressFlag(cli, flags, "progress on standard error");
}

FileCommandContext::FileCommandContext(TerminalHost& terminal, const FileFlags& flags)
    : host(terminal), app(terminal), flows(app) {
  app.htmlScoresReader = web::MakeHtmlScoresReader(
      [&terminal](const std::string& text) { terminal.ShowMessage(text); });
  terminal.quiet = flags.quiet;
  terminal.showProgress = flags.progress;
  // When no answer was given, Answer() is nullopt and compares equal to neither true nor false, so
  // both assume flags stay false and questions are asked.
  terminal.assumeYes = flags.Answer() == true;
  terminal.assumeNo = flags.Answer() == false;
  terminal.deleteDuplicates = flags.deleteDuplicates;
}

FileCommandContext::~FileCommandContext() {
  // On destruction, reports on standard output the duplicates that the host kept while the context
  // was alive.
  if (host.duplicatesKept > 0) std::cout << "Duplicates kept: " << host.duplicatesKept << "\n";
}

void ReadInputOnly(FileCommandContext& ctx, const FileFlags& flags, const std::string& input,
                   const std::string& written) {
  // Deleting duplicates changes the source file, so the input is never opened read-only in that
  // case.
  if (flags.deleteDuplicates) return;
  if (!written.empty()) {
    std::error_code ec;
    const auto in = std::filesystem::weakly_canonical(files::WithSQLExtension(input), ec);
    const auto out = std::filesystem::weakly_canonical(files::WithSQLExtension(written), ec);
    // If either path cannot be resolved (both calls share ec), or if both resolve to the same .sql
    // file, the input stays writable because it is also the file written.
    if (ec || in == out) return;
  }
  ctx.flows.sourceUse = files::FileUse::ReadOnly;
}

void PrintSessionSummary(files::TBridgeINI& session, std::ostream& out) {
  session.LoadFirstLast();
  out << "Deals: " << session.GameCount << "\n"
      << "Title: " << session.GetTitle() << "\n"
      << "First ID: " << session.FirstID << "\n"
      << "Last ID: " << session.LastID << "\n";
}

std::optional<std::vector<std::string>> ParseIdList(const std::string& text) {
  std::vector<std::string> ids;
  size_t start = 0;
  // The condition uses <= so that an empty part after a trailing comma is still examined and
  // rejected.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    std::string part =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Each part must be 1 to 18 digits, so an empty text, ",5", "5," or "5a" all give nullopt.
    if (part.empty() || part.size() > 18 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    // Leading zeros are dropped but the last digit is always kept, so "007" becomes "7" and "000"
    // becomes "0".
    part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
    ids.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return ids;
}

}  // namespace zarvo::cli
