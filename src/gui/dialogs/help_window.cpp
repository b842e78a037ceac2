/*
 * Shows the user guide's HTML pages from one folder in a single shared window, held in a guarded
 * pointer. ShowHelp checks that the page file exists and reports a missing one through the host.
 * It reuses the open window only when that window's parent and folder match, and otherwise builds
 * a new one. ShowPage turns a page name, with an optional fragment, into a local file URL for the
 * browser. The toolbar's Back and Forward follow the browser's history signals, and the window
 * title follows each loaded page's title.
 */
#include "dialogs/help_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>

#include "settings/folders.h"

namespace zarvo::gui {

namespace {

// QPointer clears itself when the window is destroyed, for example along with its parent, so
// ShowHelp and OpenHelpWindow then see null rather than a dangling pointer.
QPointer<THelpWindow> g_helpWindow;

/// "viewer.html#keys" -> "viewer.html".
QString PageFile(const QString& page) {
  // With start and end both 0, section keeps the text before the first '#', or the whole text when
  // there is none.
  return page.section('#', 0, 0);
}

}  // namespace

THelpWindow::THelpWindow(const QString& guideFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_folder(guideFolder) {
  setObjectName("HelpWindow");
  setWindowTitle(tr("Zarvo User Guide"));
  m_browser = new QTextBrowser;
  m_browser->setObjectName("HelpBrowser");
  m_browser->setOpenExternalLinks(true);
  // Relative links and images inside the guide's pages resolve against the guide folder.
  m_browser->setSearchPaths({guideFolder});
  setCentralWidget(m_browser);

  QToolBar* bar = addToolBar(tr("Navigation"));
  bar->setObjectName("HelpToolBar");
  bar->setMovable(false);
  QAction* back = bar->addAction(tr("Back"), m_browser, &QTextBrowser::backward);
  back->setShortcut(QKeySequence::Back);
  // Both history actions start disabled; the backwardAvailable and forwardAvailable connections
  // below switch them as the history changes.
  back->setEnabled(false);
  QAction* forward = bar->addAction(tr("Forward"), m_browser, &QTextBrowser::forward);
  forward->setShortcut(QKeySequence::Forward);
  forward->setEnabled(false);
  bar->addAction(tr("Contents"), this, [this] { ShowPage("index.html"); });
  connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = m_browser->documentTitle();
    // A page with no title, or one titled like the guide itself, shows just the guide's name; any
    // other title is put in front, so "Keys" gives "Keys - Zarvo User Guide".
    setWindowTitle(title.isEmpty() || title == tr("Zarvo User Guide")
                       ? tr("Zarvo User Guide")
                       : title + " - " + tr("Zarvo User Guide"));
  });
  resize(760, 700);
}

void THelpWindow::ShowPage(const QString& page) {
  QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(PageFile(page)));
  // section(..., 1) takes everything after the first '#', so "viewer.html#keys" loads viewer.html
  // with the fragment "keys".
  if (page.contains('#')) url.setFragment(page.section('#', 1));
  m_browser->setSource(url);
}

void THelpWindow::keyPressEvent(QKeyEvent* event) {
  // QMainWindow does not close on Escape by itself, so the key is caught here; every other key
  // goes to the base class.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

QString GuideFolder() {
  const std::filesystem::path shared = settings::SharedFilesFolder(settings::ProgramFolder());
  return QString::fromStdString((shared / "guide").string());
}

bool ShowHelp(host::UiHost& host, const QString& page, QWidget* parent, const QString& folder) {
  const QString file = QDir(folder).filePath(PageFile(page));
  // The check runs before any window is touched, so a missing page leaves an open help window as
  // it was.
  if (!QFileInfo(file).isFile()) {
    host.ShowMessage(QObject::tr("Help File not found.\r\r%1")
                         .arg(QDir::toNativeSeparators(file))
                         .toStdString());
    return false;
  }
  // Parent and folder are fixed when the window is built, so a window made for other values is
  // deleted and replaced; deleting a null QPointer does nothing.
  if (!g_helpWindow || g_helpWindow->parentWidget() != parent || g_helpWindow->Folder() != folder) {
    delete g_helpWindow;
    g_helpWindow = new THelpWindow(folder, parent);
  }
  g_helpWindow->ShowPage(page);
  // show, raise and activateWindow together bring an already open window to the front as well as
  // showing a new one.
  g_helpWindow->show();
  g_helpWindow->raise();
  g_helpWindow->activateWindow();
  return true;
}

THelpWindow* OpenHelpWindow() {
  return g_helpWindow;
}

}  // namespace zarvo::gui
