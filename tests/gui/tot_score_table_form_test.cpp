// The total score window beside the deal: shown while the deal has a score table, sorted by
// title clicks, the fixed player's row on white, its zoom and rectangle kept.
#include "tot_score_table_form.h"

#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "window_rig.h"

using zarvo::gui::TTotScoreTableForm;

// Each slot builds its own Rig, so every test starts from a fresh temporary data folder and a
// newly opened fixture.
class TotScoreTableFormTest : public QObject {
  Q_OBJECT

 private:
  struct Rig : WindowRig {
    // The form is the main window's own total-score window, not one made by the test, so actions
    // triggered on the window act on it.
    TTotScoreTableForm* Form() const { return window->TotalScores(); }
    // Reads the text of every column of one grid row, left to right; row 0 is the title row, so
    // Row(0) gives the titles and data starts at Row(1).
    QStringList Row(int row) const {
      QStringList cells;
      QTableWidget* grid = Form()->Grid();
      for (int c = 0; c < grid->columnCount(); ++c) cells << grid->item(row, c)->text();
      return cells;
    }
    // The window is shown and exposed before the file opens, so the form's visibility after
    // opening reflects the deal and not an unshown parent.
    void Open() {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      QVERIFY(window->OpenFiles({Fixture("totalscores.pbn")}));
    }
  };

 private slots:
  void ShownExactlyWhileTheDealHasAScoreTable() {
    Rig rig;
    rig.Open();
    TTotScoreTableForm* form = rig.Form();
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QString("Total Score Table"));
    QTableWidget* grid = form->Grid();
    // Five rows in all: the title row plus four ranked rows.
    QCOMPARE(rig.Row(0), QStringList({"Rnk", "#", "Dir", "Tot_MP", "Tot_%", "Names", "Bds"}));
    QCOMPARE(grid->rowCount(), 5);
    // Tot_MP keeps its thousands comma as text, which is why the sort test below needs a numeric
    // comparison.
    QCOMPARE(rig.Row(1),
             QStringList({"1", "4", "E-W", "1,210.5", "61.21", "Gil Ny - Hal Oz", "2"}));
    // Either a family named Times or a serif style hint is accepted, since the resolved family can
    // differ from one machine to another.
    QVERIFY(grid->item(1, 0)->font().family().contains("Times") ||
            grid->item(1, 0)->font().styleHint() == QFont::Serif);
    QVERIFY(grid->item(0, 0)->font().bold());

    rig.window->Action("NextDeal")->trigger();  // board 2 has no score table
    QVERIFY(!form->isVisible());
    // Going back to the first board brings the form back without any explicit show.
    rig.window->Action("PriorDeal")->trigger();
    QVERIFY(form->isVisible());
    // The hidden command shows it whatever the deal.
    rig.window->Action("NextDeal")->trigger();
    // Board 2 is on view here, so visibility comes from the action alone.
    rig.window->Action("ShowTotalScores")->trigger();
    QVERIFY(form->isVisible());
    QVERIFY(rig.window->Action("ShowTotalScores")->shortcut().isEmpty());
  }

  void TitleClicksSortAlternatingAndColourTheTitle() {
    Rig rig;
    rig.Open();
    TTotScoreTableForm* form = rig.Form();
    QTableWidget* grid = form->Grid();
    QTableView* titles = form->TitleRow();
    // The index is taken from the grid's model but placed with the title view's visualRect, so
    // both views must show the same model for the click to land on the right title.
    auto clickTitle = [grid, titles](int column) {
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                        titles->visualRect(grid->model()->index(0, column)).center());
    };
    // A text sort would put "1,210.5" before "3.0"; the ascending result with 3.0 in row 1 and
    // 1,210.5 in row 4 shows the comma is dropped and the values compared as numbers.
    clickTitle(3);  // Tot_MP ascending, commas ignored
    QCOMPARE(grid->item(1, 3)->text(), QString("3.0"));
    QCOMPARE(grid->item(4, 3)->text(), QString("1,210.5"));
    // Green marks the ascending sort column; every other title stays white.
    QCOMPARE(grid->item(0, 3)->foreground().color(), QColor(Qt::green));
    QCOMPARE(grid->item(0, 4)->foreground().color(), QColor(Qt::white));
    // The first click on a new column sorts it descending, so pair 4 comes first, its title turns
    // red and Tot_MP's title returns to white.
    clickTitle(1);  // another column, descending
    QCOMPARE(grid->item(1, 1)->text(), QString("4"));
    QCOMPARE(grid->item(0, 1)->foreground().color(), QColor(Qt::red));
    QCOMPARE(grid->item(0, 3)->foreground().color(), QColor(Qt::white));
  }

  void TheTitleRowStaysWhileTheRowsScroll() {
    Rig rig;
    rig.Open();
    TTotScoreTableForm* form = rig.Form();
    QTableWidget* grid = form->Grid();
    // A 90-pixel height leaves room for only a few rows, so the grid gets a vertical scroll range;
    // processEvents lets the resize be laid out before the scroll bar is read.
    form->resize(320, 90);
    QCoreApplication::processEvents();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QTableView* titles = form->TitleRow();
    QVERIFY(titles->isVisible());
    // The grid hides its own title row, and the separate title view sits flush on top of the
    // grid's viewport with matching column widths, so the titles do not move when the rows scroll.
    QVERIFY(grid->isRowHidden(0));
    QCOMPARE(titles->geometry().bottom() + 1, grid->viewport()->geometry().top());
    QCOMPARE(titles->visualRect(grid->model()->index(0, 0)).top(), 0);
    QCOMPARE(titles->columnWidth(5), grid->columnWidth(5));
  }

  void TheFixedPlayersRowIsWhite() {
    Rig rig;
    rig.Open();
    TTotScoreTableForm* form = rig.Form();
    QCOMPARE(form->FixedPlayerGridRow(), -1);  // no built-for name: no row
    // FileChanged has to be called after changing the name, because the fixed-player row is worked
    // out again only then.
    rig.app.builtForName = "cid fo";
    form->FileChanged();
    QCOMPARE(form->FixedPlayerGridRow(), 2);
    QCOMPARE(form->Grid()->item(2, 0)->background().color(), QColor(Qt::white));
    QVERIFY(form->Grid()->item(1, 0)->background().color() != QColor(Qt::white));
    // By the pair ID the pair list gives the fixed player.
    rig.app.builtForName.clear();
    // Row 1 is the pair "Gil Ny - Hal Oz", so the row follows the pair that contains the fixed
    // player.
    rig.app.fixedPlayer = "Hal Oz";
    form->FileChanged();
    QCOMPARE(form->FixedPlayerGridRow(), 1);
  }

  void ZoomIsTheScoreboardsAndTheRectangleIsKept() {
    Rig rig;
    rig.Open();
    TTotScoreTableForm* form = rig.Form();
    const int before = rig.app.options.Zoom(zarvo::settings::TZoom::ScoreBoard);
    const qreal size = form->Grid()->item(1, 0)->font().pointSizeF();
    QTest::keyClick(form, Qt::Key_Plus, Qt::ControlModifier);
    // One Ctrl+Plus raises the ScoreBoard zoom setting by 10 and the grid font grows with it.
    QCOMPARE(rig.app.options.Zoom(zarvo::settings::TZoom::ScoreBoard), before + 10);
    QVERIFY(form->Grid()->item(1, 0)->font().pointSizeF() > size);
    form->setGeometry(40, 50, 420, 300);
    // The rectangle is written to the options when the form closes, so it is read only after
    // close().
    form->close();
    const zarvo::settings::TRect rect =
        rig.app.options.WindowRect(zarvo::settings::TWindow::ScoreTable);
    QCOMPARE(rect.Width(), 420);
  }
};

QTEST_MAIN(TotScoreTableFormTest)
#include "tot_score_table_form_test.moc"
