#pragma once

#include "host/ui_host.h"

namespace zarvo::cli {

/// The host of zarvo-cli: messages to standard error, questions answered by a flag
/// (--yes) or, on a terminal, from standard input; progress on standard error when
/// verbose. The clipboard is a text held for the run.
class TerminalHost : public host::UiHost {
 public:
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> ChooseSaveFile(const host::SaveFileRequest& request) override;
  void SetProgress(int position, int maximum, const std::string& status) override;
  void ProcessEvents() override {}
  void SetBusy(bool) override {}
  void OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override { m_clipboard = text; }
  std::string ClipboardText() override { return m_clipboard; }

  bool quiet = false;         ///< no messages or progress
  bool assumeYes = false;     ///< answer every question Yes without asking
  bool showProgress = false;  ///< progress lines on standard error
  std::string savePath;       ///< the answer to a save-file choice, when given

 private:
  std::string m_clipboard;
};

}  // namespace zarvo::cli
