#pragma once

#include <deque>
#include <string>

#include "host/ui_host.h"

namespace zarvo::cli {

/// The host of zarvo-cli: messages to standard error, questions answered by a flag (--yes,
/// --no) or, on a terminal, from standard input; progress on standard error when asked.
/// Save-file choices are taken from the command line once each (a second choice, e.g. after
/// a refused replacement, is a cancel). The clipboard is a text held for the run.
class TerminalHost : public host::UiHost {
 public:
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  /// Answered by deleteDuplicates alone (never by --yes or the terminal): without it the
  /// duplicates are kept and counted in duplicatesKept.
  bool AskDeleteDuplicates(int count, const std::string& text) override;
  std::optional<std::string> ChooseSaveFile(const host::SaveFileRequest& request) override;
  void SetProgress(int position, int maximum, const std::string& status) override;
  /// Turns a SIGINT or SIGTERM caught by an InterruptAsEscape into the abort flag, as the
  /// window's event loop turns Escape into it.
  void ProcessEvents() override;
  void SetBusy(bool) override {}
  void OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override { m_clipboard = text; }
  std::string ClipboardText() override { return m_clipboard; }

  bool quiet = false;         ///< no messages or progress
  bool assumeYes = false;     ///< answer every question Yes without asking (--yes)
  bool assumeNo = false;      ///< answer every question No without asking (--no)
  bool showProgress = false;  ///< progress lines on standard error
  bool deleteDuplicates = false;  ///< duplicate deals found on opening are deleted
  int duplicatesKept = 0;         ///< duplicate deals found on opening and kept
  /// Paths handed out by ChooseSaveFile, first in first out.
  std::deque<std::string> savePaths;
  /// The run's abort flag (AppState::abort), set by ProcessEvents after an interrupt.
  bool* abortFlag = nullptr;

 private:
  std::string m_clipboard;
};

/// While it lives, SIGINT and SIGTERM act as Escape: the first of them is only noted, and
/// the long loop that polls ProcessEvents stops after its current step and keeps what it
/// finished. The same signal a second time ends the program at once. The former handlers come back
/// when the object goes.
class InterruptAsEscape {
 public:
  InterruptAsEscape();
  ~InterruptAsEscape();
  InterruptAsEscape(const InterruptAsEscape&) = delete;
  InterruptAsEscape& operator=(const InterruptAsEscape&) = delete;

  /// The signal that asked the run to stop; 0 when none came.
  static int Signal();
  /// The exit code of a run stopped by SIGINT or SIGTERM: 130, the shell's code for an
  /// interrupt, whichever of the two asked (scripts test for one code).
  static int ExitCode() { return 130; }
};

/// Messages carry the program's CR LF line breaks; a terminal wants plain ones.
std::string ForTerminal(std::string text);

}  // namespace zarvo::cli
