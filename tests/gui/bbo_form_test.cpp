/*
 * Drives the download window end to end in a temporary home. Each test builds a Rig whose options
 * point at a download folder inside that home. Its host, when asked to open a URL, fetches the
 * page from a local HTTP server and writes the body as the hand list file. Tests click the
 * window's buttons, then check the dialog result, the rows of the imported session, the options
 * the window stores back and the messages the host collected. Failure tests check that the window
 * stays open and that no session is created.
 */
#include "dialogs/bbo_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "files/file_session.h"
#include "main_window.h"
#include "settings/environment.h"
#include "support/scripted_host.h"
#include "support/test_http_server.h"
#include "web/http_client.h"

using zarvo::gui::TBBOForm;

/// The download window over options in a temporary folder; the scripted host plays the
/// browser, fetching the hand list from a local server into the download folder. With the
/// environment variable ZARVO_GRAB_DIR set, the window is saved there as pictures.
class BBOFormTest : public QObject {
  Q_OBJECT

 private:
  // Members are built in declaration order, so the folder exists before the constructor uses its
  // path, and the host exists before the app state that takes it.
  struct Rig {
    QTemporaryDir dir;
    zarvo::host::ScriptedHost host;
    zarvo::app::AppState app{host};
    zarvo::testing::TestHttpServer server;

    Rig() {
      const std::string root = dir.path().toStdString();
      QDir(dir.path()).mkpath("Downloads");
      // HOME, the data folder and the documents folder all point into the temporary folder, so the
      // options are opened with paths under it.
      app.options.Open(host, zarvo::settings::TableEnvironment({{"HOME", root},
                                                                {"ZARVO_DATA_DIR", root + "/data"},
                                                                {"ZARVO_DOCUMENTS_DIR", root}}));
      app.options.Change([&](zarvo::settings::TOption& o) {
        o.DownloadFolder = root + "/Downloads";
        // Eight name slots with "-" as filler; the window lists only the two real names, as the
        // first test checks.
        o.BBONames = {"kestrel77", "-", "wren_n", "-", "-", "-", "-", "-"};
        // Period 0 is the first button, "Today".
        o.DownloadPeriod = 0;
      });
      // Web requests made by the app go to the local server.
      app.web.baseOverride = server.BaseUrl();
      // Cleared so each test's message checks see only what the window itself posts.
      host.messages.clear();
      // When the window asks the host to open a URL, the page is fetched with a 3-second total
      // timeout. Only a successful fetch is written as the hand list the window reads next, so a
      // failed fetch leaves no file.
      host.onOpenUrl = [this](const std::string& url) {
        zarvo::web::HttpOptions options;
        options.totalTimeoutMs = 3000;
        const auto page = zarvo::web::MakeCurlHttpClient(options)->Get(url);
        if (page.Ok()) std::ofstream(ListPath().toStdString(), std::ios::binary) << page.body;
      };
    }
    // The file the window deletes when it opens and reads back after a download.
    QString ListPath() const { return dir.filePath("Downloads/BBO.ddb"); }
  };

  // Saves a picture only when ZARVO_GRAB_DIR is set; the 200 ms wait lets the window finish
  // painting before the grab.
  static void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("ZARVO_GRAB_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(200);
    QVERIFY(w->grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }

  // ZARVO_FIXTURES_DIR is a build-time define naming the folder of test pages.
  static QString Fixture(const char* name) {
    return QStringLiteral(ZARVO_FIXTURES_DIR) + "/web/" + name;
  }

 private slots:
  void OpensWithTheSettingsAndDeletesAStaleList() {
    Rig rig;
    // A leftover list is written before the window opens, so the test can show that the window
    // removes it.
    std::ofstream(rig.ListPath().toStdString()) << "old list";
    TBBOForm form(rig.app);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString("Download recent deals"));
    QCOMPARE(form.width(), 952);
    QVERIFY(!QFile::exists(rig.ListPath()));
    QCOMPARE(form.FolderEdit()->text(), rig.dir.filePath("Downloads"));
    QCOMPARE(form.NameList()->count(), 2);
    QCOMPARE(form.NameList()->currentText(), QString("kestrel77"));
    QCOMPARE(form.PeriodGroup()->buttons().size(), 10);
    QCOMPARE(form.PeriodGroup()->checkedId(), 0);
    QCOMPARE(form.PeriodGroup()->button(0)->text(), QString("Today"));
    QVERIFY(form.findChild<QGroupBox*>("Period")->toolTip().startsWith("UTC: "));
    QVERIFY(form.findChild<QGroupBox*>("ACBLPanel")->isEnabled());
    QVERIFY(form.findChild<QGroupBox*>("PBNPanel")->isEnabled());
    QVERIFY(form.findChild<QPushButton*>("GetDLBtn")->isVisible());
    QVERIFY(!form.findChild<QLabel*>("BlankName")->isVisible());
    Grab(&form, "bbo_form_empty.png");
  }

  void GetResultsReadsTheListAndCloses() {
    Rig rig;
    rig.server.SetFileRoute("/myhands/hands.php", Fixture("hand_list_tourney.ddb").toStdString());
    // Queued answer for the save dialog: the imported deals go into this database file.
    rig.host.savePaths.push_back(rig.dir.filePath("kestrel.sql").toStdString());
    TBBOForm form(rig.app);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A name that is not in the list. After the import it becomes the fixed player and moves to
    // the front of the name list, which pushes the old first name to second place.
    form.NameList()->setCurrentText("otter_s");
    // Button id 5 is what gets stored as DownloadPeriod.
    form.PeriodGroup()->button(5)->setChecked(true);
    Grab(&form, "bbo_form_filled.png");
    QTest::mouseClick(form.GetResultsButton(), Qt::LeftButton);
    // Result 1 is the accept code that the import returns on success.
    QCOMPARE(form.result(), 1);
    QVERIFY(!form.isVisible());
    QVERIFY(rig.app.session);
    QCOMPARE(rig.app.session->CountRows("Game"), 3);
    QCOMPARE(rig.app.options.Options().FixedPlayer, std::string("otter_s"));
    QCOMPARE(rig.app.options.Options().BBONames[0], std::string("otter_s"));
    QCOMPARE(rig.app.options.Options().BBONames[1], std::string("kestrel77"));
    QCOMPARE(rig.app.options.Options().DownloadPeriod, 5);
    QCOMPARE(static_cast<int>(rig.host.openedUrls.size()), 1);
    // The name is sent as the username query value with another parameter after it; a plain name
    // needs no escaping.
    QVERIFY(rig.host.openedUrls[0].find("username=otter_s&") != std::string::npos);
    QVERIFY(rig.host.messages.empty());
  }

  void AcblRecapButtonImportsThePageAndCloses() {
    Rig rig;
    // Both routes the import can request are served from fixture pages.
    rig.server.SetFileRoute("/event/T1/session", Fixture("acbl_recap.html").toStdString());
    rig.server.SetFileRoute("/event/T1/board-detail", Fixture("acbl_hand_page.html").toStdString());
    rig.host.savePaths.push_back(rig.dir.filePath("recap.sql").toStdString());
    TBBOForm form(rig.app);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.UrlEdit()->setText("https://live.acbl.org/event/T1/session");
    Grab(&form, "bbo_form_acbl.png");
    QTest::mouseClick(form.findChild<QPushButton*>("ACBLRecapScores"), Qt::LeftButton);
    QCOMPARE(form.result(), 1);
    QVERIFY(!form.isVisible());
    QVERIFY(rig.app.session);
    QCOMPARE(rig.app.session->CountRows("Game"), 3);
    QCOMPARE(rig.host.saveRequests.size(), size_t(1));
    // The save dialog is offered a name that begins with "DD ".
    QVERIFY(rig.host.saveRequests[0].proposedName.rfind("DD ", 0) == 0);
    QVERIFY(rig.host.messages.empty());
  }

  void WebImportFailuresKeepTheWindowAndTheOpenFile() {
    Rig rig;
    TBBOForm form(rig.app);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A plain http link is refused with a message before anything is downloaded.
    form.UrlEdit()->setText("http://live.acbl.org/event/T1/session");
    QTest::mouseClick(form.findChild<QPushButton*>("ACBLHandRecords"), Qt::LeftButton);
    QCOMPARE(rig.host.messages, std::vector<std::string>{"URL must start with https"});
    rig.host.messages.clear();
    // A link that does not end in .pbn is refused, and the Return key starts the same import as
    // the button.
    form.PbnUrlEdit()->setText("https://example.org/club.txt");
    QTest::keyClick(form.PbnUrlEdit(), Qt::Key_Return);
    QCOMPARE(rig.host.messages, std::vector<std::string>{"You need to provide a PBN file"});
    rig.host.messages.clear();
    // This link passes the extension check despite the trailing space and reaches the server,
    // which has no route for it. Two messages follow, the second of them the download failure.
    form.PbnUrlEdit()->setText("https://example.org/missing.pbn ");
    QTest::mouseClick(form.findChild<QPushButton*>("PBNBtn"), Qt::LeftButton);
    QCOMPARE(rig.host.messages.size(), size_t(2));
    QCOMPARE(rig.host.messages[1], std::string("Web file not downloaded"));
    QVERIFY(form.isVisible());
    QVERIFY(!rig.app.session);
    Grab(&form, "bbo_form_web_failed.png");
  }

  void FailuresShowTheirMessageAndKeepTheWindow() {
    Rig rig;
    // A 200 answer holding a login form still counts as a failed download.
    rig.server.SetRoute("/myhands/hands.php", zarvo::testing::TestHttpServer::Page(
                                                  200, "<html><form>Please log in</form></html>"));
    rig.host.savePaths.push_back(rig.dir.filePath("kestrel.sql").toStdString());
    TBBOForm form(rig.app);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Called directly instead of by a click.
    form.GetBBOHandsBtnClick();
    QVERIFY(form.isVisible());
    QCOMPARE(static_cast<int>(rig.host.messages.size()), 1);
    QVERIFY(rig.host.messages[0].rfind("Unable to download deals for this player.", 0) == 0);
    QVERIFY(!rig.app.session);
    // The queued save path is never used, so no database file is created.
    QVERIFY(!QFile::exists(rig.dir.filePath("kestrel.sql")));
    Grab(&form, "bbo_form_failed.png");

    rig.host.messages.clear();
    // A blank name is refused with its own message.
    form.NameList()->setCurrentText("");
    form.GetBBOHandsBtnClick();
    QCOMPARE(rig.host.messages, std::vector<std::string>{"BBO Name can not be blank"});
  }

  void EscapeCustomDealerAndClosingStoreTheChoices() {
    Rig rig;
    {
      TBBOForm form(rig.app);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // Period 7, and the second month-name button (id 1), which turns MonthName off.
      form.PeriodGroup()->button(7)->setChecked(true);
      form.MonthNameGroup()->button(1)->setChecked(true);
      QTest::keyClick(&form, Qt::Key_Escape);
      // Escape closes with result 11. The choices are still stored, as the checks after the window
      // is destroyed show.
      QCOMPARE(form.result(), 11);
    }
    QCOMPARE(rig.app.options.Options().DownloadPeriod, 7);
    QVERIFY(!rig.app.options.Options().MonthName);
    TBBOForm form(rig.app);
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("OpenCustomDealerBtn"), Qt::LeftButton);
    // The custom dealer button closes the window with result 4.
    QCOMPARE(form.result(), 4);
    form.findChild<QPushButton*>("HelpButton")->click();
    // With no help file the host gets a message that starts with this text.
    QVERIFY(rig.host.messages.back().rfind("Help File not found.\r\r", 0) == 0);
  }

  void MainWindowOffersBothCommands() {
    Rig rig;
    // The main window registers both download commands as named actions, each with its shortcuts.
    zarvo::gui::TSolver window(rig.app);
    QAction* download = window.Action("BBODownload");
    QVERIFY(download && download->isEnabled());
    QVERIFY(download->shortcuts().contains(QKeySequence("F9")));
    QVERIFY(download->shortcuts().contains(QKeySequence("Ctrl+R")));
    QAction* open = window.Action("DownloadBBOddb");
    QVERIFY(open && open->isEnabled());
    QCOMPARE(open->shortcut(), QKeySequence("Ctrl+Alt+B"));
  }
};

QTEST_MAIN(BBOFormTest)
#include "bbo_form_test.moc"
