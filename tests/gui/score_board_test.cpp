/*
 * Tests the scoreboard dialog opened from the main window over the seven-deal viewer fixture, with
 * a Player table built for South. Each test queues its checks with WhenShown before it triggers
 * the ScoreBoard action, because the action blocks while the board is modal. After the board
 * closes, the tests check what it changed: the deal on view, the session's rows, backup files and
 * the viewer's navigation, which follows the board's filter.
 */
#include "score_board.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "analysis/player_table.h"
#include "controls/lazy_grid.h"
#include "files/file_session.h"
#include "main_window.h"
#include "window_rig.h"

using zarvo::gui::TScoreBoard;

namespace {

/// Runs `action` on the scoreboard once it is shown modally.
void WhenShown(std::function<void(TScoreBoard*)> action) {
  QTimer::singleShot(0, [action] {
    auto* board = qobject_cast<TScoreBoard*>(QApplication::activeModalWidget());
    // QVERIFY2 returns only from the lambda, so when no board is modal the action is skipped and
    // the failure is recorded.
    QVERIFY2(board != nullptr, "the scoreboard was not shown");
    action(board);
  });
}

// Reads one role of a cell through the grid's model, which is how colours and fonts are checked
// without painting.
QVariant CellRole(TScoreBoard* board, int row, int column, int role) {
  auto* model = board->Grid()->Model();
  return model->data(model->index(row, column), role);
}

}  // namespace

class ScoreBoardTest : public QObject {
  Q_OBJECT

 private:
  // The seven deals of the viewer fixture seen from South, the Player table built without
  // the solver (the deals that lack DD tables get no verdict).
  struct Rig : WindowRig {
    // The ScoreBoard action stays disabled until a Player table exists, so Open checks it before
    // and after the table is built.
    void Open() {
      QVERIFY(window->OpenFiles({Fixture("tables.pbn")}));
      QVERIFY(!window->Action("ScoreBoard")->isEnabled());
      app.session->SetFixedPlayer("**South**", true);
      // The last argument turns the solver off, so deals without DD tables get no verdict.
      zarvo::analysis::BuildPlayerTable(*app.session, 2, "**South**", {}, false);
      // Redisplay is what enables the action once the table is in place.
      window->Redisplay();
      QVERIFY(window->Action("ScoreBoard")->isEnabled());
      QCOMPARE(window->Action("ScoreBoard")->shortcut(), QKeySequence("Ctrl+S"));
    }
    std::string Shown() const { return window->Viewer().ShownID; }
  };

 private slots:
  void OpensSortsHighlightsAndPicksADeal() {
    Rig rig;
    rig.Open();
    // Moving to deal 2 makes it the viewer's deal, which the board then selects in row 1.
    rig.window->Action("NextDeal")->trigger();
    QCOMPARE(rig.Shown(), std::string("2"));
    WhenShown([](TScoreBoard* board) {
      QCOMPARE(board->Grid()->Model()->TotalRows(), 7);
      QCOMPARE(board->windowTitle(), QString("Showing all  -   tables.sql"));
      QCOMPARE(board->Grid()->Model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
               QString("**South** Result"));
      // The viewer's deal is selected and grey.
      QCOMPARE(board->Grid()->currentIndex().row(), 1);
      QCOMPARE(CellRole(board, 1, 0, Qt::BackgroundRole).value<QColor>(),
               TScoreBoard::CurrentDealColour());
      QVERIFY(CellRole(board, 0, 4, Qt::FontRole).value<QFont>().bold());  // South
      QVERIFY(!board->Action("RemoveHighlighting")->isEnabled());
      board->GridTitleClick(0);
      // A second click on the same column title reverses the order, so deal 7 comes to the top.
      board->GridTitleClick(0);
      QCOMPARE(CellRole(board, 0, 0, Qt::DisplayRole).toString(), QString("7"));
      // A Ctrl-click highlights the cell and enables RemoveHighlighting.
      board->GridCellClick(0, 2, Qt::ControlModifier);
      QCOMPARE(CellRole(board, 0, 2, Qt::BackgroundRole).value<QColor>(),
               TScoreBoard::HighlightColour());
      QVERIFY(board->Action("RemoveHighlighting")->isEnabled());
      // After the descending sort the rows read 7, 6, 5, so row 2 is deal 5; a plain click picks
      // it and closes the board.
      board->GridCellClick(2, 2, Qt::NoModifier);  // deal 5
    });
    rig.window->Action("ScoreBoard")->trigger();
    QCOMPARE(rig.Shown(), std::string("5"));
    QCOMPARE(rig.window->SwitchCode(), 3);
    // The highlights stay with the window; Escape keeps the deal on view.
    WhenShown([](TScoreBoard* board) {
      // The highlight set on deal 7 earlier is still there when the board opens a second time.
      QVERIFY(board->Board()->highlights.Has("7"));
      QTest::keyClick(board, Qt::Key_Escape);
    });
    rig.window->Action("ScoreBoard")->trigger();
    QCOMPARE(rig.Shown(), std::string("5"));
  }

  void DeletingKeepsABackupAndTheViewerFollows() {
    Rig rig;
    rig.Open();
    WhenShown([&rig](TScoreBoard* board) {
      // Shift-clicks on rows 0 and 1 select deals 1 and 2 together, and deleting them leaves 5
      // rows.
      board->GridCellClick(0, 0, Qt::ShiftModifier);
      board->GridCellClick(1, 0, Qt::ShiftModifier);
      board->DeleteClick();
      QCOMPARE(board->Grid()->Model()->TotalRows(), 5);
      // Deleting also clears the highlighting, so the action turns disabled again.
      QVERIFY(!board->Action("RemoveHighlighting")->isEnabled());
      QTest::keyClick(board, Qt::Key_Escape);
    });
    rig.window->Action("ScoreBoard")->trigger();
    QCOMPARE(rig.app.session->CountRows("Game"), 5);
    // With deals 1 and 2 gone, the viewer moves on to deal 3.
    QCOMPARE(rig.Shown(), std::string("3"));
    bool backup = false;
    for (const auto& entry : std::filesystem::directory_iterator(rig.dir.path().toStdString())) {
      // The backup is found by its name prefix alone; the rest of its name is not checked.
      backup = backup || entry.path().filename().string().rfind("tables [Backup ", 0) == 0;
    }
    QVERIFY(backup);
    QCOMPARE(rig.window->Viewer().Navigation().Count(), 5);
  }

  void BottomPlayerViewIsWhatNextWalks() {
    Rig rig;
    rig.Open();
    // Setting FP to '0' for deals 2 and 4 takes them out of the bottom-player view, leaving 7 - 2
    // = 5 rows.
    rig.app.session->Db().Exec("UPDATE Player SET FP = '0' WHERE IDNo IN (2, 4)");
    int rows = 0;
    WhenShown([&rows](TScoreBoard* board) {
      board->Action("ShowBottomPlayer")->trigger();
      rows = board->Grid()->Model()->TotalRows();
      QVERIFY(board->windowTitle().startsWith("Showing **South**  -   "));
      QCOMPARE(board->TotalsStrip()->rowCount(), 1);
      QCOMPARE(board->TotalsStrip()->item(0, 0)->text(), QString("**South**"));
      QTest::keyClick(board, Qt::Key_Escape);
    });
    rig.window->Action("ScoreBoard")->trigger();
    QCOMPARE(rows, 5);
    QCOMPARE(rig.window->Viewer().Navigation().Count(), 5);
    // The viewer walks the board's filtered list, so Next from deal 1 skips the excluded deal 2
    // and lands on 3.
    rig.window->Action("NextDeal")->trigger();
    QCOMPARE(rig.Shown(), std::string("3"));
  }
};

QTEST_MAIN(ScoreBoardTest)
#include "score_board_test.moc"
