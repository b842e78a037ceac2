#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "files/file_flows.h"
#include "terminal_host.h"

namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::cli {

/// The words of a file command: flags shared by every file command (--yes, --no, --quiet,
/// --progress), the options that take a value, and the positional arguments.
struct FileCommandArgs {
  std::optional<bool> answer;  ///< --yes / --no
  bool quiet = false;
  bool progress = false;
  std::map<std::string, std::string> values;  ///< "--deal" -> "3"
  std::vector<std::string> flags;             ///< other flags that were allowed
  std::vector<std::string> positional;
  std::string error;  ///< set when the words do not parse

  bool Has(const std::string& flag) const;
};

/// Parses args; `valueOptions` take the next word as their value, `extraFlags` stand alone.
FileCommandArgs ParseFileCommand(const std::vector<std::string>& args,
                                 const std::vector<std::string>& valueOptions,
                                 const std::vector<std::string>& extraFlags = {});

/// What a file command works with: the terminal set up from the shared flags, a program
/// state of its own around it (its file session closes with the context), and the file
/// flows over that state.
struct FileCommandContext {
  FileCommandContext(TerminalHost& terminal, const FileCommandArgs& args);

  TerminalHost& host;
  host::AppState app;
  files::TFileFlows flows;
};

/// "Deals", "Title", "First ID" and "Last ID" of an open session, one "name: value" a line.
void PrintSessionSummary(files::TBridgeINI& session, std::ostream& out);

/// The IDs of "1,2,5"; nothing when a part is not a whole number.
std::optional<std::vector<std::string>> ParseIdList(const std::string& text);

}  // namespace zarvo::cli
