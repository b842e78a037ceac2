#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "host/ui_host.h"
#include "qt_text.h"

namespace zarvo::gui {

/// A file filter of the file flows ("Caption|*.ext|Caption|*.a;*.b") in the form Qt's
/// dialogs take ("Caption (*.ext);;Caption (*.a *.b)"); a filter without "|" is returned as
/// it stands.
QString QtFileFilter(const std::string& filter);

/// A message of the core as a message box shows it: each line break ("\r\n", "\n\r", "\r" or
/// "\n") one new line.
QString MessageText(const std::string& text);

/// The UiHost of the Qt program: modal message boxes, Yes/No questions, the save
/// dialog, the main window's progress bar and status text, the busy cursor, the
/// system clipboard and browser.
class QtHost : public host::UiHost {
 public:
  explicit QtHost(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParentWidget(QWidget* parent) { m_parent = parent; }
  QWidget* ParentWidget() const { return m_parent; }

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> ChooseSaveFile(const host::SaveFileRequest& request) override;
  void SetProgress(int position, int maximum, const std::string& status) override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;
  void OpenUrl(const std::string& url) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;

  void SetProgressColour(host::ProgressColour colour) override;

  /// Where progress goes; the main window installs its progress bar here.
  std::function<void(int, int, const QString&)> progressSink;
  std::function<void(host::ProgressColour)> progressColourSink;

 private:
  QWidget* m_parent;
};

}  // namespace zarvo::gui
