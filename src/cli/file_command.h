#pragma once

#include <deque>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/file_flows.h"
#include "host/app_state.h"
#include "host/ui_host.h"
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

/// The host of a file command: questions answered by --yes or --no (or asked on the
/// terminal when neither is given), save-file choices taken from the command line once each
/// (a second choice, e.g. after a refused replacement, is a cancel), the rest as the terminal.
class FlagHost : public host::UiHost {
 public:
  FlagHost(TerminalHost& terminal, std::optional<bool> answer)
      : m_terminal(terminal), m_answer(answer) {}

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> ChooseSaveFile(const host::SaveFileRequest& request) override;
  void SetProgress(int position, int maximum, const std::string& status) override {
    m_terminal.SetProgress(position, maximum, status);
  }
  void ProcessEvents() override { m_terminal.ProcessEvents(); }
  void SetBusy(bool busy) override { m_terminal.SetBusy(busy); }
  void OpenUrl(const std::string& url) override { m_terminal.OpenUrl(url); }
  void SetClipboardText(const std::string& text) override { m_terminal.SetClipboardText(text); }
  std::string ClipboardText() override { return m_terminal.ClipboardText(); }

  /// Paths handed out by ChooseSaveFile, first in first out.
  std::deque<std::string> savePaths;

 private:
  TerminalHost& m_terminal;
  std::optional<bool> m_answer;
};

/// What a file command works with: the flag-answering host, a program state of its own
/// around it, and the file flows over that state.
struct FileCommandContext {
  FileCommandContext(TerminalHost& terminal, const FileCommandArgs& args);

  FlagHost host;
  host::AppState app;
  files::TFileFlows flows;
};

/// Messages carry the program's CR LF line breaks; a terminal wants plain ones.
std::string ForTerminal(std::string text);

/// "Deals", "Title", "First ID" and "Last ID" of an open session, one "name: value" a line.
void PrintSessionSummary(files::TBridgeINI& session, std::ostream& out);

/// The IDs of "1,2,5"; nothing when a part is not a whole number.
std::optional<std::vector<std::string>> ParseIdList(const std::string& text);

}  // namespace zarvo::cli
