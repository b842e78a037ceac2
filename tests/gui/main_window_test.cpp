/*
 * Drives the main window through a rig and a scripted host that records messages, save paths and
 * event rounds. Tests cover menus and shortcuts, window size and placement, moving between deals
 * and tables, the jump and options dialogs, DD recalculation stopped by Escape, recent files,
 * saving, printing, dropped files, the comment window and auction editing. Modal dialogs are
 * answered by callbacks queued with WhenModal before the command that opens them. What the user is
 * told is read back from the host's message list.
 */
#include "main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "app/app_state.h"
#include "controls/bidding_grid.h"
#include "controls/board_panel.h"
#include "controls/dd_table_panel.h"
#include "controls/score_panel.h"
#include "controls/table_widget.h"
#include "dd/solver_client.h"
#include "dialogs/comment_form.h"
#include "dialogs/jump_form.h"
#include "dialogs/options_form.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "support/scripted_host.h"
#include "window_rig.h"

using zarvo::gui::TSolver;

namespace {

/// Runs `action` on the modal dialog of type T once it is shown.
template <typename T>
void WhenModal(std::function<void(T*)> action) {
  // Must be queued before the command that opens the dialog. The callback then runs in the
  // dialog's exec loop, and a missing or differently typed dialog fails without calling action.
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    QVERIFY2(dialog != nullptr, "the dialog was not shown");
    action(dialog);
  });
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  struct Rig : WindowRig {
    // ShownID is the id of the deal on view, kept as a string.
    std::string Shown() const { return window->Viewer().ShownID; }
    void Open() {
      // Open also checks that the first deal is on view, so each test starts from deal 1.
      QVERIFY(window->OpenFiles({Fixture("tables.pbn")}));
      QCOMPARE(Shown(), std::string("1"));
    }
  };

 private slots:
  void CaptionAndMenus() {
    Rig rig;
    rig.window->show();
    // With no file open, the caption is the program name and version alone.
    QCOMPARE(rig.window->windowTitle(), QString("Zarvo 12.99N"));
    QStringList captions;
    // The & mnemonic markers are removed, so the bare menu captions are compared.
    for (QAction* a : rig.window->menuBar()->actions()) captions << a->text().remove('&');
    QCOMPARE(captions, QStringList({"File", "Scoreboard", "Team Scores", "Filter Deals",
                                    "Change Contract", "Language", "Options", "Help"}));
    // With no file open, Next Deal is off, while Exit and Open stay on.
    QVERIFY(!rig.window->Action("NextDeal")->isEnabled());
    QVERIFY(rig.window->Action("Exit1")->isEnabled());
    QVERIFY(rig.window->Action("OpenBridgeFile1")->isEnabled());
    QCOMPARE(rig.window->Action("OpenBridgeFile1")->shortcut(), QKeySequence("Ctrl+B"));
    QCOMPARE(rig.window->Action("Jumptodeal")->shortcuts(),
             QList<QKeySequence>({QKeySequence("Ctrl+J"), QKeySequence("F4")}));
    // Commands of parts still to come are there, but off.
    QVERIFY(!rig.window->Action("ScoreBoard")->isEnabled());
    QVERIFY(!rig.window->Action("PrintManyHands1")->isEnabled());
    QVERIFY(!rig.window->Action("Copydealtoclipboard1")->isEnabled());
    // Input Hand Record is on even without a file, since it writes the deals into a new file.
    QVERIFY(rig.window->Action("Inputhandrecord1")->isEnabled());  // deals into a new file
  }

  void FirstShowGivesThePlacementHintOnce() {
    Rig rig;
    rig.window->show();
    // The hint comes after the show, so QTRY waits for it through the event loop.
    QTRY_COMPARE(rig.host.messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(rig.host.messages[0]).startsWith("Most Zarvo Windows"));
    // Showing the hint clears AskFileExt, which is what keeps it from being shown again.
    QVERIFY(!rig.app.options.Options().AskFileExt);
  }

  void FirstSizeAndStoredPlaceFitTheScreen() {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // As far as the window's own minimum lets it (the offscreen screen is narrow).
    auto fits = [&](const QWidget& w) {
      // The width may go beyond the screen only as far as the window's own minimum width needs.
      return w.width() <= std::max(room.width(), w.minimumWidth()) && w.height() <= room.height();
    };
    {
      Rig rig;
      QVERIFY(fits(*rig.window));
      // A place stored on a larger screen comes back within this one; a maximised window
      // keeps the place it returns to.
      rig.app.options.StoreWindowRect(zarvo::settings::TWindow::Form, {10, 20, 3010, 2020});
      rig.window->show();
      // The stored position is restored as it was.
      QTRY_COMPARE(rig.window->pos(), QPoint(10, 20));
      QVERIFY(fits(*rig.window));
      const QSize normal = rig.window->size();
      // Closing while maximised must store the normal size, not the maximised one.
      rig.window->showMaximized();
      rig.window->close();
      const zarvo::settings::TRect stored =
          rig.app.options.WindowRect(zarvo::settings::TWindow::Form);
      QCOMPARE(QSize(stored.Width(), stored.Height()), normal);
    }
    // A place on a screen that is gone is not restored.
    Rig rig;
    // This rectangle lies on no present screen, so the window must not be placed there.
    rig.app.options.StoreWindowRect(zarvo::settings::TWindow::Form, {-9000, -9000, -8000, -8200});
    rig.window->show();
    QTest::qWait(50);
    QVERIFY(rig.window->pos() != QPoint(-9000, -9000));
    QVERIFY(rig.window->height() < 1000);
  }

  void EscapeSetsAbortAndOtherKeysClearIt() {
    Rig rig;
    QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    // Escape sets the app's abort flag, and any other key clears it again.
    QVERIFY(rig.app.abort);
    QTest::keyClick(rig.window.get(), Qt::Key_A);
    QVERIFY(!rig.app.abort);
  }

  void EscapeStopsARecalculationAndKeepsItsBatches() {
    Rig rig;
    zarvo::dd::SolverClient solver{rig.host};
    if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
    // Forty different deals without tables.
    const QString pbn = rig.HandRecord(40);
    QVERIFY(!pbn.isEmpty());
    // Opened before the library is there, so that opening computes nothing.
    QVERIFY(rig.window->OpenFiles({pbn}));
    rig.window->SetSolver(&solver);
    // Counted with the library's full batch (the window's own is smaller).
    solver.SetTableBatch(32);
    const std::string database = rig.dir.filePath("record.sql").toStdString();
    // Opens its own connection to the file, so it counts only what has been committed.
    auto tables = [&database] {
      zarvo::files::SqliteDb db;
      db.Open(database, false);
      zarvo::files::Statement st =
          db.Prepare("SELECT Count(*) FROM Game WHERE length(OptimumResultTable) = 20");
      return st.Step() ? static_cast<long long>(st.Int(0)) : -1LL;
    };

    // Escape comes with the events of the row after the first library call of 32 deals.
    const int before = rig.host.processEventsCalls;
    long long committedAtEscape = -1;
    // The call number is counted from before, so earlier event rounds do not shift it.
    rig.host.onProcessEvents = [&](int call) {
      // At round before + 34, the first batch of 32 is already committed, so committedAtEscape is
      // 32. The row whose events carry Escape still finishes, which leaves 33 tables.
      if (call != before + 34) return;
      committedAtEscape = tables();
      QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    };
    rig.host.messages.clear();
    rig.window->Action("RecalcDD")->trigger();
    rig.host.onProcessEvents = nullptr;

    QCOMPARE(committedAtEscape, 32LL);
    // Only this one message is shown, and the 33 committed tables stay in the file.
    QCOMPARE(rig.host.messages, std::vector<std::string>{"Calculation terminated"});
    QCOMPARE(tables(), 33LL);
    // Done again, the command completes every deal.
    rig.window->Action("RecalcDD")->trigger();
    QCOMPARE(tables(), 40LL);
  }

  void OpenShowsTheFirstDeal() {
    Rig rig;
    rig.Open();
    // After a file opens, the caption adds the event name and the file's name.
    QCOMPARE(rig.window->windowTitle(), QString("Zarvo 12.99N -  Fixture Teams  -  tables"));
    QCOMPARE(rig.window->DealCountLabel()->text(), QString("Deals: 7"));
    QCOMPARE(rig.window->Board()->State().idText, std::string(" # 1"));
    QCOMPARE(rig.window->Table()->HandOfSeat(0)->State().playerName, std::string("Ann"));
    QCOMPARE(rig.window->Bidding()->CellText(2, 1), QString("1!C(1)"));
    QVERIFY(rig.window->Action("NextDeal")->isEnabled());
    QVERIFY(!rig.window->Action("PriorDeal")->isEnabled());
    QVERIFY(rig.window->Action("SaveFile1")->isEnabled());
    QVERIFY(rig.window->Action("Copydealtoclipboard1")->isEnabled());
    QVERIFY(rig.window->Action("Inputhandrecord1")->isEnabled());
    // The file went to the top of the recent files.
    QAction* recent = rig.window->Action("RecentFile0");
    QVERIFY(recent->isVisible());
    // The file goes to the top of the recent list with the &1 prefix, and the entry names the .sql
    // file rather than the .pbn that was opened.
    QVERIFY(recent->text().startsWith("&1 "));
    QVERIFY(recent->text().endsWith("tables.sql"));
  }

  void NextPriorAndNextTable() {
    Rig rig;
    rig.Open();
    QPushButton* next = rig.window->Button("NextDealBtn");
    QPushButton* prior = rig.window->Button("PriorDealBtn");
    QPushButton* nextTable = rig.window->Button("NextTableBtn");
    // Next Table is hidden on deal 1. On deal 2 it cycles through 3, 4 and 5 and then back to 2.
    QVERIFY(nextTable->isHidden());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(rig.Shown(), std::string("2"));
    QVERIFY(!nextTable->isHidden());
    QVERIFY(nextTable->isEnabled());
    for (const char* expected : {"3", "4", "5", "2"}) {
      QTest::mouseClick(nextTable, Qt::LeftButton);
      QCOMPARE(rig.Shown(), std::string(expected));
    }
    rig.window->Action("NextDeal")->trigger();
    QCOMPARE(rig.Shown(), std::string("6"));
    QTest::mouseClick(prior, Qt::LeftButton);
    QCOMPARE(rig.Shown(), std::string("5"));
    // Ctrl with Next goes to the last deal, 7, and Ctrl with Prior goes to the first; each end
    // disables its own button.
    QTest::mouseClick(next, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(rig.Shown(), std::string("7"));
    QVERIFY(!next->isEnabled());
    QTest::mouseClick(prior, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(rig.Shown(), std::string("1"));
    QVERIFY(!prior->isEnabled());
  }

  void JumpByDate() {
    Rig rig;
    rig.Open();
    WhenModal<zarvo::gui::TJumpForm>([](zarvo::gui::TJumpForm* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Jump to deal"));
      // ID 0 leaves the choice to the date, which leads to deal 6.
      dialog->IDEdit()->setText("0");
      dialog->DateEdit()->setText("2024.02.01");
      dialog->accept();
    });
    rig.window->Action("Jumptodeal")->trigger();
    QCOMPARE(rig.Shown(), std::string("6"));
    WhenModal<zarvo::gui::TJumpForm>([](zarvo::gui::TJumpForm* dialog) {
      dialog->IDEdit()->setText("99");
      dialog->accept();
    });
    rig.window->Action("Jumptodeal")->trigger();
    // An ID outside 1 to 7 keeps deal 6 on view and reports the range.
    QCOMPARE(rig.Shown(), std::string("6"));
    QCOMPARE(rig.host.messages.back(), std::string("Outside the 1 to 7 range in this file."));
  }

  void DDTableToggle() {
    Rig rig;
    rig.Open();
    QPushButton* dd = rig.window->Button("DDTableBtn");
    QCOMPARE(dd->text(), QString("Show DD Table"));
    QVERIFY(!rig.window->Table()->DDTable()->State().shown);
    QTest::mouseClick(dd, Qt::LeftButton);
    QCOMPARE(dd->text(), QString("Hide DD Table"));
    QVERIFY(rig.window->Table()->DDTable()->State().shown);
    // The DD table is filled as soon as it is shown, with the text 10 - 11 in this cell.
    QCOMPARE(rig.window->Table()->DDTable()->CellText(1, 0), QString("10 - 11"));
    // Kept while moving on.
    QTest::mouseClick(rig.window->Button("NextDealBtn"), Qt::LeftButton);
    // The shown state carries over to the next deal.
    QVERIFY(rig.window->Table()->DDTable()->State().shown);
    QTest::mouseClick(dd, Qt::LeftButton);
    QVERIFY(!rig.window->Table()->DDTable()->State().shown);
  }

  void OptionsOkWritesAndCancelKeeps() {
    Rig rig;
    rig.Open();
    QVERIFY(rig.app.options.Options().DisplayHCP);
    // Cancel: the changes in the dialog are dropped.
    WhenModal<zarvo::gui::TGetDDOptions>([](zarvo::gui::TGetDDOptions* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Get Zarvo Options"));
      // Check(3) is the Display HCP box, as its comment says, and SelectScheme(2) changes the
      // colour scheme.
      dialog->Check(3)->setChecked(false);  // Display HCP
      dialog->SelectScheme(2);
      dialog->reject();
    });
    rig.window->Action("Options1")->trigger();
    QVERIFY(rig.app.options.Options().DisplayHCP);
    // Rejecting keeps DisplayHCP and the old BackgroundColor of 6.
    QCOMPARE(rig.app.options.Options().BackgroundColor, 6);

    WhenModal<zarvo::gui::TGetDDOptions>([](zarvo::gui::TGetDDOptions* dialog) {
      QVERIFY(dialog->BottomPlayer()->text().startsWith("Bottom Player  -  "));
      QVERIFY(dialog->ChangeBottomButton()->isEnabled());  // the fixed-player chooser
      dialog->Check(3)->setChecked(false);
      dialog->SelectScheme(2);
      dialog->CardStyleGroup()->button(0)->click();
      // Selecting scheme 2 checks colour button 2.
      QCOMPARE(dialog->ColorGroup()->checkedId(), 2);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    rig.window->Action("Options1")->trigger();
    const zarvo::settings::TOption& o = rig.app.options.Options();
    QVERIFY(!o.DisplayHCP);
    QCOMPARE(o.BackgroundColor, 2);
    QCOMPARE(o.CardStyle, 0);
    // Written to the file and applied to the window.
    QFile ini(QString::fromStdString(rig.app.options.OptionsFile().string()));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The options file stores booleans as False and True.
    QVERIFY(ini.readAll().contains("DisplayHCP=False"));
    // With Display HCP off, the hands show no HCP text.
    QCOMPARE(rig.window->Table()->HandOfSeat(0)->State().hcpText, std::string());
    QCOMPARE(rig.window->Table()->Look().colourScheme, 2);
    QVERIFY(rig.window->Table()->Look().cardStyle == zarvo::viewer::CardStyle::Letters);
  }

  void OptionsEscapeGivesEleven() {
    Rig rig;
    zarvo::gui::TGetDDOptions dialog(rig.app, false);
    QTimer::singleShot(0, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    // Escape ends the options dialog with result code 11.
    QCOMPARE(dialog.exec(), 11);
  }

  void ZoomWithCtrlPlusAndMinus() {
    Rig rig;
    rig.Open();
    QCOMPARE(rig.window->TableZoom(), 100);
    QTest::keyClick(rig.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    // Ctrl+Plus changes the stored Main zoom to 50 while the table zoom becomes 110.
    QCOMPARE(rig.app.options.Zoom(zarvo::settings::TZoom::Main), 50);
    QCOMPARE(rig.window->Table()->Look().zoom, 110);
    QTest::keyClick(rig.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(rig.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    // Two Ctrl+Minus steps from 110 give 90, so each key moves the zoom by 10.
    QCOMPARE(rig.window->Table()->Look().zoom, 90);
    rig.app.options.Change([](zarvo::settings::TOption& o) { o.Zooming = false; });
    QTest::keyClick(rig.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    // With Zooming off, the keys leave the zoom unchanged.
    QCOMPARE(rig.window->Table()->Look().zoom, 90);
  }

  void HideShowOpponentsCards() {
    Rig rig;
    rig.Open();  // 4S by North, South at the bottom
    QVERIFY(rig.window->Table()->HandOfSeat(1)->State().faceUp);
    rig.window->Action("Hideshowoppscards1")->trigger();
    QVERIFY(!rig.app.options.Options().Show4Hands);
    // Hiding turns the opponents at seat 1 face down, while seat 0 stays face up.
    QVERIFY(!rig.window->Table()->HandOfSeat(1)->State().faceUp);
    QVERIFY(rig.window->Table()->HandOfSeat(0)->State().faceUp);
  }

  void RecentFileThatIsGone() {
    Rig rig;
    rig.Open();
    const QString other = rig.Fixture("tables.pbn").replace("tables.pbn", "other.pbn");
    QFile::copy(rig.dir.filePath("tables.pbn"), other);
    QVERIFY(rig.window->OpenFiles({other}));
    // Opening another file moves tables.sql to the second recent entry.
    QVERIFY(rig.window->Action("RecentFile1")->text().endsWith("tables.sql"));
    QFile::remove(rig.dir.filePath("tables.sql"));
    // Picking a recent file that no longer exists only reports it, and the file on view stays
    // open.
    rig.window->Action("RecentFile1")->trigger();
    QCOMPARE(rig.host.messages.back(), std::string("File no longer exists!"));
    // The open file stays on view.
    QVERIFY(rig.window->Viewer().HasFile());
    QCOMPARE(rig.Shown(), std::string("1"));
  }

  void PrintScreenToPdf() {
    Rig rig;
    rig.Open();
    rig.window->show();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = rig.dir.filePath("screen.pdf");
    printer.setOutputFileName(pdf);
    QVERIFY(rig.window->PrintWindowImage(printer));
    // More than 1000 bytes is taken as the sign that the window image was printed into the PDF.
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }

  void DroppedFilesOfOtherKindsAreRefused() {
    Rig rig;
    const QString text = rig.dir.filePath("notes.txt");
    QFile(text).open(QIODevice::WriteOnly);
    rig.window->DropFiles(
        {QUrl::fromLocalFile(rig.Fixture("tables.pbn")), QUrl::fromLocalFile(text)});
    // A dropped file of another kind gets one message that names it.
    QCOMPARE(rig.host.messages.size(), size_t(1));
    QVERIFY(rig.host.messages[0].find("notes.txt will be ignored") != std::string::npos);
    // One accepted file alone is not opened.
    QVERIFY(!rig.window->Viewer().HasFile());
  }

  // The save path is queued in the scripted host, which answers the save dialog with it.
  void SaveDealWritesANewSqlFile() {
    Rig rig;
    rig.Open();
    const QString target = rig.dir.filePath("saved.sql");
    rig.host.savePaths.push_back(target.toStdString());
    rig.window->Action("SaveFile1")->trigger();
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(rig.host.messages.back(), "SQL file written: " + target.toStdString());
    // The file on view stays.
    QCOMPARE(rig.Shown(), std::string("1"));
    QVERIFY(rig.window->Action("NextDeal")->isEnabled());
  }

  void CommentWindowFollowsTheDealOnView() {
    Rig rig;
    rig.window->show();
    rig.Open();
    zarvo::gui::TCommentForm* comments = rig.window->Comments();
    // Deal 1 has an alert: the window shows it; deal 2 has nothing to show.
    QVERIFY(comments->isVisible());
    QCOMPARE(comments->windowTitle(), QString("Comments # 1"));
    QCOMPARE(comments->Memo()->item(1, 0)->text(), QString("(1) Strong"));
    QTest::mouseClick(rig.window->Button("NextDealBtn"), Qt::LeftButton);
    QVERIFY(!comments->isVisible());
    // Moving to deal 2, which has nothing to show, hides the window but still loads deal 2.
    QCOMPARE(comments->Comments().ID(), std::string("2"));
    // F1 toggles it.
    QAction* alert = rig.window->Action("Alert");
    QVERIFY(alert->isEnabled());
    QCOMPARE(alert->shortcut(), QKeySequence("F1"));
    alert->trigger();
    QVERIFY(comments->isVisible());
    // A note typed for deal 2 is written when the window moves on to deal 1.
    comments->InsertMenuClick();  // below "[Alerts]": "(1)"
    comments->Memo()->item(1, 0)->setText("(1) Natural");
    QTest::mouseClick(rig.window->Button("PriorDealBtn"), Qt::LeftButton);
    QCOMPARE(rig.Shown(), std::string("1"));
    // The note is written as Note1 of deal 2 when the view moves away, with the (1) prefix
    // dropped.
    QCOMPARE(rig.app.session->FetchData("2", "Note1", ""), std::string("Natural"));
    QCOMPARE(comments->Comments().ID(), std::string("1"));
    QVERIFY(comments->isVisible());
    // ShowComments off: loaded, but not shown.
    rig.app.options.Change([](zarvo::settings::TOption& o) { o.ShowComments = false; });
    QTest::mouseClick(rig.window->Button("NextDealBtn"), Qt::LeftButton);
    QTest::mouseClick(rig.window->Button("PriorDealBtn"), Qt::LeftButton);
    QVERIFY(!comments->isVisible());
    alert->trigger();
    QVERIFY(comments->isVisible());
  }

  void CommentRowsAreSavedBeforeTheFileCloses() {
    Rig rig;
    rig.window->show();
    rig.Open();
    zarvo::gui::TCommentForm* comments = rig.window->Comments();
    QVERIFY(comments->isVisible());
    comments->Memo()->item(1, 0)->setText("(1) Strong club");
    const std::string sql = rig.app.session->SQLPath;
    // Closing the window writes the comment rows and then ends the session, so app.session becomes
    // null.
    rig.window->close();
    QVERIFY(!rig.app.session);
    // The file is opened again in a new TBDB to read what was saved.
    zarvo::files::TBDB db(rig.app, sql, false);
    QCOMPARE(db.FetchData("1", "Note1", ""), std::string("Strong club"));
  }

  void ProgressBarColoursOfTheDDPhases() {
    Rig rig;
    QProgressBar* bar = rig.window->ProgressBar();
    rig.window->SetProgressColour(zarvo::host::ProgressColour::Lime);
    // Each DD phase colour becomes a background-color style sheet, and Normal clears the style
    // sheet.
    QVERIFY(bar->styleSheet().contains("background-color: lime"));
    rig.window->SetProgressColour(zarvo::host::ProgressColour::Aqua);
    QVERIFY(bar->styleSheet().contains("background-color: aqua"));
    rig.window->SetProgressColour(zarvo::host::ProgressColour::Normal);
    QVERIFY(bar->styleSheet().isEmpty());
  }

  void EditedAuctionIsStoredWhenMovingOn() {
    Rig rig;
    rig.Open();
    zarvo::viewer::BiddingGridState state = rig.window->Bidding()->State();
    // Double-click the first call (row 2, North's column) and type another one.
    const QRectF cell = rig.window->Bidding()->CellRect(2, 1);
    // A double-click on the cell's centre opens the editor named BidCellEditor over it.
    QTest::mouseDClick(rig.window->Bidding(), Qt::LeftButton, {}, cell.center().toPoint());
    auto* editor = rig.window->Bidding()->findChild<QLineEdit*>("BidCellEditor");
    QVERIFY(editor && !editor->isHidden());
    // The editor shows the call without the ! that the grid displays before the suit.
    QCOMPARE(editor->text(), QString("1C(1)"));
    editor->setText("1NT");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit is held as pending for deal 1 until the view moves on.
    QCOMPARE(rig.window->Viewer().PendingAuctionEdit, std::string("1"));
    rig.window->Action("NextDeal")->trigger();
    // Moving to the next deal stores the edited auction, with its first call replaced.
    QCOMPARE(rig.app.session->FetchGameStr("1", "Auction", ""),
             std::string("N,1NT,Pass,1S,Pass,4S,Pass,Pass,Pass"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
