#pragma once

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include "host/ui_host.h"

class QTextBrowser;

namespace zarvo::gui {

/// The user guide's HTML pages in a browser window of the program's own: links between
/// pages are followed inside it, links to the web open in the system's browser. Back,
/// Forward and Contents move through the pages; Escape closes the window.
class THelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit THelpWindow(const QString& guideFolder, QWidget* parent = nullptr);

  /// Shows a page of the guide folder ("index.html", "viewer.html#keys").
  void ShowPage(const QString& page);
  QTextBrowser* Browser() const { return m_browser; }
  const QString& Folder() const { return m_folder; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_folder;
  QTextBrowser* m_browser = nullptr;
};

/// The folder of the guide's pages: "guide" in the program's shared-files folder.
QString GuideFolder();

/// Opens the guide at `page` (a file of `folder`, optionally with "#part") in the program's
/// one help window, raised when it is already open. A page that is not there gives
/// "Help File not found." with the page's path and returns false.
bool ShowHelp(host::UiHost& host, const QString& page, QWidget* parent = nullptr,
              const QString& folder = GuideFolder());

/// The help window ShowHelp opened last, or null.
THelpWindow* OpenHelpWindow();

}  // namespace zarvo::gui
