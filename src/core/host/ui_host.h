#pragma once

#include <optional>
#include <string>

namespace zarvo::host {

/// What core asks of a save-file choice: a proposed file name, the folder to start in,
/// and a filter such as "PBN files (*.pbn)".
struct SaveFileRequest {
  std::string proposedName;
  std::string folder;
  std::string filter;
};

/// The colour of the progress bar, which tells the phases of a long run apart (the DD tables
/// of a file in lime, their par in aqua).
enum class ProgressColour { Normal, Lime, Aqua };

/// The one door from core to the user. The Qt program, zarvo-cli and the tests each
/// implement it; core never shows anything by itself. Called from the program's one
/// user-interface thread only.
class UiHost {
 public:
  virtual ~UiHost() = default;

  /// A modal message with exactly the given text.
  virtual void ShowMessage(const std::string& text) = 0;
  /// A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  /// Whether to delete `count` duplicate deals found in a file being opened, asked with the
  /// question text. Deleting changes a file the user may only mean to read, so a host may
  /// answer it apart from the other questions; by default it is one of them.
  virtual bool AskDeleteDuplicates(int count, const std::string& text) {
    (void)count;
    return AskYesNo(text);
  }
  /// The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> ChooseSaveFile(const SaveFileRequest& request) = 0;

  /// Progress of a long loop: position out of maximum, with a status text
  /// (an empty text leaves the status as it is). Maximum 0 hides the progress.
  virtual void SetProgress(int position, int maximum, const std::string& status) = 0;
  /// The colour of the progress from now on; Normal when the run is over. Hosts without
  /// colours ignore it.
  virtual void SetProgressColour(ProgressColour colour) { (void)colour; }
  /// Lets pending window events run between deals of a long loop.
  virtual void ProcessEvents() = 0;
  /// The busy cursor on or off.
  virtual void SetBusy(bool busy) = 0;

  /// Opens a web address in the user's browser.
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;
};

/// Shows the busy cursor for the life of the object.
class BusyScope {
 public:
  explicit BusyScope(UiHost& host) : m_host(host) { m_host.SetBusy(true); }
  ~BusyScope() { m_host.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  UiHost& m_host;
};

}  // namespace zarvo::host
