/*
 * Checks the help window. A missing page gives one message with the full path, and the User Guide
 * command opens the contents page, follows links inside the window and keeps Back history. Every
 * link in the built guide must point to an existing file or to the web. The tests that need the
 * guide skip when its index page is absent from GuideFolder.
 */
#include "dialogs/help_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "support/scripted_host.h"
#include "window_rig.h"

using zarvo::gui::GuideFolder;
using zarvo::gui::OpenHelpWindow;
using zarvo::gui::ShowHelp;

/// The user guide built beside the test programs, as the installed program finds it.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private:
  // The guide counts as built when index.html is in GuideFolder; both guide tests skip otherwise.
  static bool GuideBuilt() { return QFile::exists(QDir(GuideFolder()).filePath("index.html")); }

 private slots:
  void MissingPageSaysHelpFileNotFoundWithThePath() {
    QTemporaryDir empty;
    zarvo::host::ScriptedHost host;
    // Asked for a page in an empty folder, ShowHelp returns false. The message names the page
    // without its anchor, joined to the folder.
    QVERIFY(!ShowHelp(host, "viewer.html#keys", nullptr, empty.path()));
    QCOMPARE(host.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(host.messages[0]),
             "Help File not found.\r\r" + QDir(empty.path()).filePath("viewer.html"));
  }

  void UserGuideCommandOpensTheContentsPage() {
    if (!GuideBuilt()) QSKIP("the user guide was not built (python3-markdown missing)");
    WindowRig rig;
    QAction* guide = rig.window->findChild<QAction*>("UserGuide1");
    QVERIFY(guide);
    QVERIFY(guide->isEnabled());
    QCOMPARE(guide->shortcut(), QKeySequence("Ctrl+H"));
    guide->trigger();
    // No message means the command found the guide's index page.
    QVERIFY(rig.host.messages.empty());
    // OpenHelpWindow gives the window the command opened, or null if none is open.
    zarvo::gui::THelpWindow* help = OpenHelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->Browser()->documentTitle(), QString("Zarvo User Guide"));
    QVERIFY(help->Browser()->toPlainText().contains("The viewer and its keys"));
    // Links between pages are followed inside the window, and Back returns.
    help->ShowPage("viewer.html#keys-of-the-table");
    QVERIFY(help->Browser()->toPlainText().contains("Ctrl+Backspace"));
    // Following the link put the contents page on the browser's history, so Back is available.
    QVERIFY(help->Browser()->isBackwardAvailable());
    help->Browser()->backward();
    QCOMPARE(help->Browser()->documentTitle(), QString("Zarvo User Guide"));
    help->close();
  }

  // Every link of every page leads to a page or picture of the guide, or to the web.
  void EveryLinkOfTheGuideLeadsSomewhere() {
    if (!GuideBuilt()) QSKIP("the user guide was not built (python3-markdown missing)");
    const QDir guide(GuideFolder());
    // The capture stops at the first quote or '#', so a link is reduced to its file. For example,
    // "viewer.html#keys" gives viewer.html and "#top" gives an empty target.
    const QRegularExpression link("(?:href|src)=\"([^\"#]*)[^\"]*\"");
    const QStringList pages = guide.entryList({"*.html"});
    QVERIFY(pages.size() >= 6);
    for (const QString& page : pages) {
      QFile file(guide.filePath(page));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(file.readAll());
      for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        // Empty targets are anchors within the same page, and targets starting with http go to the
        // web; neither is checked on disk.
        if (target.isEmpty() || target.startsWith("http")) continue;
        // A failure message names both the page and the broken target.
        QVERIFY2(QFile::exists(guide.filePath(target)), qPrintable(page + " -> " + target));
      }
    }
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
