#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "command.h"
#include "files/file_flows.h"
#include "terminal_host.h"

namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::cli {

/// The flags every file command takes: --yes / --no (-y / -n) answer the questions,
/// --quiet (-q) silences the messages, --progress shows the progress on standard error.
struct FileFlags {
  std::vector<std::string> answers;  ///< "true" for each --yes, "false" for each --no
  bool quiet = false;
  bool progress = false;
  bool deleteDuplicates = false;  ///< --delete-duplicates

  std::optional<bool> Answer() const;
};

/// Declares --yes / --no with the help row `help` (refusing both at once).
void AddAnswerFlags(CLI::App& cli, FileFlags& flags, const std::string& help);
/// Declares --delete-duplicates: duplicate deals found in a file on opening are deleted from
/// it. Without it they are kept (--yes does not delete them) and counted in the output.
void AddDuplicatesFlag(CLI::App& cli, FileFlags& flags);
/// Declares --quiet with the help row `help`.
void AddQuietFlag(CLI::App& cli, FileFlags& flags, const std::string& help);
/// Declares --progress with the help row `help`; without one it is accepted but not shown.
void AddProgressFlag(CLI::App& cli, FileFlags& flags, const std::string& help = {});
/// Declares --quiet ("no messages on standard error") and a shown --progress.
void AddQuietAndProgressFlags(CLI::App& cli, FileFlags& flags);

/// What a file command works with: the terminal set up from the shared flags, a program
/// state of its own around it (its file session closes with the context), and the file
/// flows over that state.
struct FileCommandContext {
  FileCommandContext(TerminalHost& terminal, const FileFlags& flags);
  /// Ends the output with "Duplicates kept: N" when duplicates were found and kept.
  ~FileCommandContext();

  TerminalHost& host;
  app::AppState app;
  files::TFileFlows flows;
};

/// For commands that only read their input: its opening checks are never written back (see
/// files::FileUse). Not when --delete-duplicates asks to change it, nor when `written`, a file
/// the command writes, is the input itself.
void ReadInputOnly(FileCommandContext& ctx, const FileFlags& flags, const std::string& input,
                   const std::string& written = {});

/// "Deals", "Title", "First ID" and "Last ID" of an open session, one "name: value" a line.
void PrintSessionSummary(files::TBridgeINI& session, std::ostream& out);

/// The IDs of "1,2,5"; nothing when a part is not a whole number.
std::optional<std::vector<std::string>> ParseIdList(const std::string& text);

}  // namespace zarvo::cli
