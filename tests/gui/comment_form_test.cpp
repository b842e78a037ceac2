/*
 * Exercises the comment window against a real deal database. Each Fixture creates the database in
 * a temporary folder, fills four games with alert notes, a play note, an auction note and HTML
 * commentary, commits, and gives the window a callback that returns that database. Tests load a
 * deal by id and read the grid rows the window builds from those fields. They then edit the rows
 * and check what is written back on saving, on moving to another deal or on leaving. Other tests
 * cover the HTML view, hiding when there is nothing to show, zoom and the separate alert table.
 */
#include "dialogs/comment_form.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/app_state.h"
#include "dialogs/alert_form.h"
#include "files/deal_database.h"
#include "support/scripted_host.h"

using zarvo::files::TBDB;
using zarvo::files::TComments;
using zarvo::gui::TCommentForm;

/// A deal database in a temporary folder and a comment window reading it. With the
/// environment variable ZARVO_GRAB_DIR set, the windows are saved there as pictures.
class CommentFormTest : public QObject {
  Q_OBJECT

 private:
  // Declaration order matters: the host comes before the app state that takes it, and db before
  // form. The form is therefore destroyed first and never outlives the database its callback
  // returns.
  struct Fixture {
    QTemporaryDir dir;
    zarvo::host::ScriptedHost host;
    zarvo::app::AppState app{host};
    std::unique_ptr<TBDB> db;
    std::unique_ptr<TCommentForm> form;

    Fixture() {
      db = std::make_unique<TBDB>(app, dir.filePath("club.sql").toStdString(), false);
      db->Db().Exec(
          "INSERT INTO Game (ID, Event, Board) VALUES (1, 'Club night', '1'), "
          "(2, 'Club night', '2'), (3, 'Club night', '3'), (4, 'Club night', '4')");
      // "Note<n>" fields become alert row n, "PlayNote" fields become play notes, "_Auction" holds
      // quoted comma-separated lines and "_Zarvo" holds HTML, as the rows checked in
      // LoadEditAndSave show.
      db->SetData("1", "Note1", "1: Stayman, asks for a 4-card major");
      // Backslash suit escapes are shown as symbols in the grid.
      db->SetData("1", "Note2", "(2) Transfer to \\H");
      db->SetData("1", "Note10", "Splinter, short in \\D");
      db->SetData("1", "PlayNoteS3", "ducked to keep the entry");
      db->SetData("1", "_Auction", "\"West opened 1\\C\",\"North overcalled\"");
      db->SetData("2", "_Zarvo",
                  "<frame>\r\n<p class=header>Board 2: a lesson in timing</p>\r\n"
                  "<p>South plays 4!S after West opened 1\\NT. The !HK lead is ducked; "
                  "declarer draws trumps and throws a \\D loser on the third club.</p>\r\n"
                  "<p>Making 4\\S = 620 for North-South.</p>\r\n</frame>");
      db->SetData("2", "Note1", "15-17");
      // Deal 4 uses "!D" style escapes, which the colour test looks for.
      db->SetData("4", "Note1", "3+ !D; biddable !C");
      db->Commit();
      form = std::make_unique<TCommentForm>(app);
      // The database reaches the form through a callback that returns the fixture's db.
      form->SetDatabaseSource([this] { return db.get(); });
    }
  };

  static void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("ZARVO_GRAB_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(200);
    QVERIFY(w->grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }

  // Reads column 0 of every grid row, the only column these tests check.
  static QStringList GridRows(TCommentForm& form) {
    QStringList rows;
    for (int r = 0; r < form.Memo()->rowCount(); ++r) rows << form.Memo()->item(r, 0)->text();
    return rows;
  }

 private slots:
  void LoadEditAndSave() {
    Fixture f;
    int playNotesReloads = 0;
    f.form->SetPlayNotesSaved([&] { ++playNotesReloads; });
    f.form->LoadComments("1");
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.form->windowTitle(), QString("Comments # 1"));
    // Alert numbers are padded so the text lines up: "(1)" takes two spaces and "(10)" one. Each
    // section starts with a bracketed header and ends with a single-space row.
    QCOMPARE(GridRows(*f.form),
             QStringList({"[Alerts]", "(1)  Stayman, asks for a 4-card major",
                          QString::fromUtf8("(2)  Transfer to \u2665"),
                          QString::fromUtf8("(10) Splinter, short in \u2666"), " ", "[PlayNotes]",
                          "!S3 ducked to keep the entry", " ", "[Auction]",
                          QString::fromUtf8("West opened 1\u2663"), "North overcalled"}));
    QVERIFY(!f.form->Browser()->isVisible());
    Grab(f.form.get(), "comments-alerts.png");

    // Edit a row through the cell editor, then Save/Exit.
    QTableWidget* memo = f.form->Memo();
    // The edit goes through the real cell editor, found as a line edit inside the viewport, so the
    // new text reaches the grid the way a typed edit would.
    memo->setCurrentCell(1, 0);
    memo->editItem(memo->item(1, 0));
    auto* editor = memo->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->setText("(1) Puppet Stayman");
    f.form->SaveExitClick();
    QVERIFY(!f.form->isVisible());
    // The "(n)" prefix is stripped on save, so only the text is stored under Note1.
    QCOMPARE(f.db->FetchData("1", "Note1", ""), std::string("Puppet Stayman"));
    // All rows are written back on save, so the untouched Note10 now holds the suit symbol instead
    // of the backslash escape.
    QCOMPARE(f.db->FetchData("1", "Note10", ""), std::string("Splinter, short in \u2666"));
    QCOMPARE(f.db->FetchData("1", "PlayNoteS3", ""), std::string("ducked to keep the entry"));
    // The play-notes callback ran once for this save.
    QCOMPARE(playNotesReloads, 1);
    QVERIFY(f.host.messages.empty());
  }

  // Alert texts stored with "!D" escapes show suit symbols in colour; the text stays.
  void AlertEscapesAreDrawnAsColouredSymbols() {
    Fixture f;
    f.form->LoadComments("4");
    QVERIFY(f.form->isVisible());
    QTableWidget* memo = f.form->Memo();
    QCOMPARE(memo->item(1, 0)->text(), QString("(1) 3+ !D; biddable !C"));
    memo->resize(400, 200);
    // Converted to RGB32 so pixelColor reads every pixel in one format.
    const QImage image = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto colouredInRow = [&](int row) {
      const QRect rect = memo->visualItemRect(memo->item(row, 0)).intersected(image.rect());
      int count = 0;
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // A pixel counts as coloured when its highest and lowest channels differ by more than
          // 90. Pure red (255,0,0) gives 255, while grey or black text gives about 0, so only the
          // suit symbols count.
          count +=
              std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >
              90;
        }
      return count;
    };
    QVERIFY(colouredInRow(1) > 0);
    QCOMPARE(colouredInRow(2), 0);  // the blank row after the alerts
    Grab(f.form.get(), "comments-alert-symbols.png");
    // Leaving the deal writes the rows back, and the "!D" escapes stay as typed.
    f.form->LeaveDeal();
    QCOMPARE(f.db->FetchData("4", "Note1", ""), std::string("3+ !D; biddable !C"));
  }

  void UnchangedSaveExitKeepsTheWindowOpen() {
    Fixture f;
    f.form->LoadComments("1");
    // Save/Exit with nothing changed leaves the window open and the stored text untouched.
    f.form->SaveExitClick();
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.db->FetchData("1", "Note2", ""), std::string("(2) Transfer to \\H"));
  }

  void RefusedRowsKeepTheWindowOpen() {
    Fixture f;
    f.form->LoadComments("1");
    // Row 6 is the play note. "!X" names no suit, so the row is refused with a message quoting it,
    // the window stays open and the change stays pending.
    f.form->Memo()->item(6, 0)->setText("!X3 ducked");
    f.form->SaveExitClick();
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.host.messages.size(), size_t(1));
    QCOMPARE(f.host.messages[0], std::string("Invalid card format\r\n!X3 ducked"));
    QVERIFY(f.form->Comments().Changed());
  }

  void RowCommandsMoveTheSelection() {
    Fixture f;
    f.form->LoadComments("3");
    QCOMPARE(GridRows(*f.form), QStringList({"[Alerts]", " ", "[PlayNotes]", " "}));
    f.form->Memo()->setCurrentCell(0, 0);
    // Insert on the header row adds a numbered row below it and selects that row.
    f.form->InsertMenuClick();
    QCOMPARE(f.form->Memo()->currentRow(), 1);
    QCOMPARE(f.form->Memo()->item(1, 0)->text(), QString("(1)"));
    f.form->Memo()->item(1, 0)->setText("(1) Multi");
    f.form->DownMenuClick();  // the text moves, the selection stays on row 1
    QCOMPARE(f.form->Memo()->currentRow(), 1);
    QCOMPARE(f.form->Memo()->item(2, 0)->text(), QString("(1) Multi"));
    f.form->Memo()->setCurrentCell(2, 0);
    // As with Down, the selection stays on row 2, which now holds the blank row that Delete
    // removes.
    f.form->UpMenuClick();
    f.form->DeleteMenuClick();  // the blank row the text passed
    QCOMPARE(GridRows(*f.form), QStringList({"[Alerts]", "(1) Multi", "[PlayNotes]", " "}));
    // SavePending writes the rows without closing the window.
    QVERIFY(f.form->SavePending() == TComments::SaveResult::Saved);
    QCOMPARE(f.db->FetchData("3", "Note1", ""), std::string("Multi"));
  }

  void HtmlCommentaryIsRenderedBelowTheRows() {
    Fixture f;
    f.form->LoadComments("2");
    QVERIFY(f.form->isVisible());
    QVERIFY(f.form->Browser()->isVisible());
    // With HTML commentary the title names the event instead of the deal number.
    QCOMPARE(f.form->windowTitle(), QString("Comments - Club night"));
    const QString text = f.form->Browser()->toPlainText();
    // The "!S" and backslash escapes are turned into display text: "4!S" shows a spade symbol and
    // "1\NT" shows as "1NT".
    QVERIFY2(text.contains(QString::fromUtf8("South plays 4\u2660 after West opened 1NT.")),
             qPrintable(text));
    QVERIFY(!text.contains("frame"));
    // The default style paints a light grey page (a quoted colour would paint it black).
    const QImage page = f.form->Browser()->viewport()->grab().toImage();
    // Sampled near the bottom-right corner, away from any text.
    QCOMPARE(page.pixelColor(page.width() - 3, page.height() - 3), QColor(211, 211, 211));
    Grab(f.form.get(), "comments-html.png");
  }

  void NothingToShowHidesTheWindow() {
    Fixture f;
    f.form->LoadComments("1");
    QVERIFY(f.form->isVisible());
    f.form->LoadComments("3");
    // Deal 3 has no notes, so loading it hides the window.
    QVERIFY(!f.form->isVisible());
    f.form->AlertClick();  // F1 shows it anyway
    QVERIFY(f.form->isVisible());
    // With ShowComments off, even a deal with notes leaves the window hidden.
    f.app.options.Change([](zarvo::settings::TOption& o) { o.ShowComments = false; });
    f.form->LoadComments("1");
    QVERIFY(!f.form->isVisible());
  }

  void MovingToAnotherDealWritesTheRowsFirst() {
    Fixture f;
    f.form->LoadComments("1");
    // Edited, then another deal is loaded without saving first.
    f.form->Memo()->item(2, 0)->setText("(2) Jacoby transfer");
    f.form->LoadComments("2");
    QCOMPARE(f.db->FetchData("1", "Note2", ""), std::string("Jacoby transfer"));
  }

  void ZoomWithCtrlPlusAndBoundsFromTheOptions() {
    Fixture f;
    // The stored rect is left, top, right, bottom: 540 − 40 gives 500 wide and 450 − 50 gives 400
    // high.
    f.app.options.StoreWindowRect(zarvo::settings::TWindow::Comments, {40, 50, 540, 450});
    f.form->LoadComments("1");
    QCOMPARE(f.form->size(), QSize(500, 400));
    const double before = f.form->font().pointSizeF();
    QTest::keyClick(f.form.get(), Qt::Key_Plus, Qt::ControlModifier);
    // One Ctrl+Plus step raises the notes zoom from 0 to 10, and Ctrl+Minus restores both the zoom
    // and the font size.
    QCOMPARE(f.app.options.Zoom(zarvo::settings::TZoom::Notes), 10);
    QVERIFY(f.form->font().pointSizeF() > before);
    QTest::keyClick(f.form.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f.app.options.Zoom(zarvo::settings::TZoom::Notes), 0);
    QCOMPARE(f.form->font().pointSizeF(), before);
  }

  void AlertFormNumbersItsRows() {
    zarvo::gui::TAlertForm alerts;
    QCOMPARE(alerts.windowTitle(), QString("Alerts"));
    QTableWidget* box = alerts.AlertBox();
    QCOMPARE(box->horizontalHeaderItem(0)->text(), QString("#"));
    QCOMPARE(box->horizontalHeaderItem(1)->text(), QString("Alert"));
    alerts.SetAlertNumber(1);
    // Setting number 12 grows the table to twelve rows, each numbered in column 0.
    alerts.SetAlertNumber(12);
    QCOMPARE(box->rowCount(), 12);
    QCOMPARE(box->item(11, 0)->text(), QString("(12)"));
    box->item(0, 1)->setText("  Stayman \\c ");
    // AlertText trims the spaces around the text and gives an empty string for a row with no text.
    // AlertCount is 2, one for each number set, even though only row 1 has text.
    QCOMPARE(alerts.AlertText(1), std::string("Stayman \\c"));
    QCOMPARE(alerts.AlertText(12), std::string());
    QCOMPARE(alerts.AlertCount(), 2);
    alerts.show();
    Grab(&alerts, "alerts.png");
    alerts.Clear();
    QCOMPARE(alerts.AlertCount(), 0);
  }
};

QTEST_MAIN(CommentFormTest)
#include "comment_form_test.moc"
