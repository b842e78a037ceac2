// The new-version check of the main window's first showing, against the local test server:
// the notice for a newer version (through the window), nothing for a page that does not tell
// its version, an older one or a server that cannot be reached, and no fetch when none is due.
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <chrono>

#include "dialogs/new_version_form.h"
#include "main_window.h"
#include "support/test_http_server.h"
#include "version_check_runner.h"
#include "window_rig.h"

using zarvo::gui::TNewVersionForm;
using zarvo::gui::TVersionCheck;
using zarvo::settings::TNewVersionNotice;
using zarvo::testing::TestHttpServer;

namespace {

// A download page with the setup link on line 120 and the version on the next line.
std::string Page(const std::string& versionLine) {
  std::string page;
  for (int line = 0; line < 120; ++line) page += "<p>" + std::to_string(line) + "</p>\r\n";
  return page + "<a href=\"Zarvo%2012%20Setup.exe\">Setup</a>\r\n" + versionLine + "\r\n";
}

// The site address is the test server's base URL plus a trailing slash, so the check's page path
// is appended straight onto it.
struct CheckRig : WindowRig {
  TestHttpServer server;
  explicit CheckRig(bool due = true) {
    app.web.maker = server.BaseUrl() + "/";
    if (due) {
      app.options.Change([](zarvo::settings::TOption& option) {
        // Four days are taken off the stored time, so the tests built with the default argument
        // have a check that is due; CheckRig(false) leaves it unchanged.
        option.LastUpdateCheck -= std::chrono::hours(24 * 4);
      });
    }
  }
  // Read before and after a check to see whether the check time was stored.
  auto LastCheck() const { return app.options.Options().LastUpdateCheck; }
};

}  // namespace

class VersionCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void ANewerVersionShowsTheNoticeWhenTheWindowFirstShows() {
    CheckRig rig;
    rig.server.SetRoute("/downloadDD.html",
                        TestHttpServer::Page(200, Page("<b>Version 13.01</b><br>")));
    QString title, available, link;
    // The notice is modal, so the test cannot read it after show(); a 20 ms timer polls for the
    // active modal TNewVersionForm, copies its texts and closes it with Escape.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
      auto* form = qobject_cast<TNewVersionForm*>(QApplication::activeModalWidget());
      if (!form) return;
      title = form->windowTitle();
      available = form->findChild<QLabel*>("Available")->text();
      link = form->Link()->text();
      QTest::keyClick(form, Qt::Key_Escape);
    });
    closer.start();
    const auto before = rig.LastCheck();
    rig.window->show();
    // title is filled only from inside the timer, so waiting for it means the notice has opened
    // and been read, up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 10000);
    QCOMPARE(title, QString("Zarvo 12.99N"));
    // 13.01 is the version from the page's "Version 13.01" line, followed by the fixed wording.
    QCOMPARE(available, QString("13.01 Now available for download at"));
    QVERIFY(link.contains(QString::fromStdString(rig.server.BaseUrl() + "/downloadDD.html")));
    QVERIFY(rig.LastCheck() > before);
    // Exactly one request shows that the first showing fetched the page only once.
    QCOMPARE(rig.server.Requests().size(), std::size_t{1});
  }

  void NothingIsShownWithoutANewerPublishedVersion() {
    struct Case {
      const char* name;
      int status;
      std::string body;
      // An older version is a completed check whose time is stored; a page without a readable
      // version, or one that fails, leaves the stored time as it was.
      bool checkStored;  // LastUpdateCheck becomes now
    };
    const Case cases[] = {
        {"an older version", 200, Page("Version 12.50"), true},
        {"no version line", 200, Page("<b>13.01</b>"), false},
        {"not found", 404, "", false},
    };
    for (const Case& c : cases) {
      CheckRig rig;
      rig.server.SetRoute("/downloadDD.html", TestHttpServer::Page(c.status, c.body));
      // Driven directly rather than through a window: showNotice is replaced so that a notice only
      // sets a flag, and Finished tells when the fetch is over.
      TVersionCheck check(rig.app, nullptr);
      bool shown = false;
      check.showNotice = [&](const TNewVersionNotice&) { shown = true; };
      QSignalSpy finished(&check, &TVersionCheck::Finished);
      const auto before = rig.LastCheck();
      QVERIFY2(check.Start(), c.name);
      QVERIFY2(finished.wait(10000), c.name);
      QVERIFY2(!shown, c.name);
      QCOMPARE(rig.LastCheck() > before, c.checkStored);
    }
  }

  void AServerThatCannotBeReachedShowsNothing() {
    CheckRig rig;
    // Port 1 on the loopback address is used as a server that cannot be reached; the longer
    // 15-second wait allows for the connection failure.
    rig.app.web.maker = "http://127.0.0.1:1/";
    TVersionCheck check(rig.app, nullptr);
    bool shown = false;
    check.showNotice = [&](const TNewVersionNotice&) { shown = true; };
    QSignalSpy finished(&check, &TVersionCheck::Finished);
    QVERIFY(check.Start());
    QVERIFY(finished.wait(15000));
    QVERIFY(!shown);
    // A failed connection reports nothing through the host's messages.
    QVERIFY(rig.host.messages.empty());
  }

  void NoFetchWhenNoneIsDueOrNoSiteIsSet() {
    CheckRig notDue(false);
    TVersionCheck check(notDue.app, nullptr);
    // Without backdating, Start returns false and no fetch begins; showing the window afterwards
    // must not fetch either, which the empty request list confirms.
    QVERIFY(!check.Start());
    notDue.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(notDue.window.get()));
    QTest::qWait(50);
    QVERIFY(notDue.server.Requests().empty());

    CheckRig noSite;
    // With no site set, Start refuses and the check has no page URL at all.
    noSite.app.web.maker.clear();
    TVersionCheck off(noSite.app, nullptr);
    QVERIFY(!off.Start());
    QVERIFY(off.PageUrl().empty());
  }
};

QTEST_MAIN(VersionCheckTest)
#include "version_check_test.moc"
