/*
 * Drives the filter statistics window through the main window. A rig opens the tables fixture,
 * builds South's player table and writes filter codes so that two deals fall in the "We Open" row.
 * Each test queues work for a modal window before triggering the action that opens it. WhenShown
 * posts its action to the event loop, and nested calls queue the next window from inside the
 * current one. The tests check which deals Next walks after OK, that marks stay for the next
 * visit, that Escape keeps the earlier list, and how the scoreboard and Remove Filters use the
 * marks.
 */
#include "filter_report.h"

#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "analysis/classification.h"
#include "analysis/player_table.h"
#include "controls/filter_chart.h"
#include "controls/lazy_grid.h"
#include "files/file_session.h"
#include "main_window.h"
#include "score_board.h"
#include "window_rig.h"

using zarvo::gui::TFilterReport;
using zarvo::gui::TScoreBoard;

namespace {

/// Runs `action` on the modal window of type W once it is shown.
template <typename W>
void WhenShown(std::function<void(W*)> action) {
  // A zero-delay single shot runs on a later pass of the event loop, after the triggered action
  // has shown the window. By then activeModalWidget returns that window; if no modal widget is
  // active, the check fails.
  QTimer::singleShot(0, [action] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    QVERIFY2(window != nullptr, "the window was not shown");
    action(window);
  });
}

// Marks the "We Open" row Include as a click in its cell does.
void IncludeWeOpen(TFilterReport* report) {
  // Finds the grid row of entry 0 in the tfcWho category. GridRowOf returning a negative row fails
  // the check that follows.
  const int row = report->GridRowOf(zarvo::analysis::tfcWho, 0);
  QVERIFY(row >= 0);
  report->GridClick(row, 0);
  QCOMPARE(report->Grid()->item(row, 0)->checkState(), Qt::Checked);
}

}  // namespace

class FilterReportTest : public QObject {
  Q_OBJECT

 private:
  // The seven deals of the viewer fixture seen from South; deals 2 and 6 (boards 2 and 3) are
  // "We Open".
  struct Rig : WindowRig {
    void Open() {
      QVERIFY(window->OpenFiles({Fixture("tables.pbn")}));
      app.session->SetFixedPlayer("**South**", true);
      zarvo::analysis::BuildPlayerTable(*app.session, 2, "**South**", {}, false);
      // Filter codes are one letter followed by kFilterCodeCount - 1 dashes. Every player row gets
      // "B", then deals 2 and 6 are overwritten with "A".
      const std::string rest(zarvo::analysis::kFilterCodeCount - 1, '-');
      app.session->Db().Exec("UPDATE Player SET FilterCodes = 'B" + rest + "'");
      app.session->Db().Exec("UPDATE Player SET FilterCodes = 'A" + rest +
                             "' WHERE IDNo IN (2, 6)");
      // Redisplay runs after the direct database writes, before the filter actions are checked.
      window->Redisplay();
      QVERIFY(window->Action("FilterDeals1")->isEnabled());
      QCOMPARE(window->Action("FilterDeals1")->shortcut(), QKeySequence("Ctrl+D"));
      QVERIFY(window->Action("SortOnDate")->shortcut().isEmpty());
    }
    std::string Shown() const { return window->Viewer().ShownID; }
    TFilterReport* Report() const { return window->findChild<TFilterReport*>(); }
  };

 private slots:
  void MarksThenOkMakeNextWalkTheFilteredDeals() {
    Rig rig;
    rig.Open();
    WhenShown<TFilterReport>([](TFilterReport* report) {
      QCOMPARE(report->CurrentPage(), 0);
      QCOMPARE(report->Grid()->horizontalHeaderItem(2)->text(), QString("Summary"));
      IncludeWeOpen(report);
      QVERIFY(report->Data().marksChanged);
      QVERIFY(!report->Chart()->Bars().empty());
      report->OkClick(false);
    });
    rig.window->Action("FilterDeals1")->trigger();
    // OK with false stays in the viewer. It shows the first filtered deal, the list holds two
    // deals, and Next moves to deal 6.
    QCOMPARE(rig.Shown(), std::string("2"));
    QCOMPARE(rig.window->Viewer().Navigation().Count(), 2);
    rig.window->Action("NextDeal")->trigger();
    QCOMPARE(rig.Shown(), std::string("6"));
    // The marks stay for the next visit; Escape brings back the list and deal of the opening.
    WhenShown<TFilterReport>([](TFilterReport* report) {
      QVERIFY(report->Data().Rows(zarvo::analysis::tfcWho)[0].include);
      QVERIFY(report->Tab(0)->property("marked").toBool());
      report->GridClick(report->GridRowOf(zarvo::analysis::tfcWho, 1), 0);
      report->OkClick(false);
      QVERIFY(!report->isVisible());
    });
    rig.window->Action("FilterDeals1")->trigger();
    QCOMPARE(rig.window->Viewer().Navigation().Count(), 7);
    WhenShown<TFilterReport>([](TFilterReport* report) {
      report->GridClick(report->GridRowOf(zarvo::analysis::tfcWho, 1), 0);
      QTest::keyClick(report, Qt::Key_Escape);
    });
    rig.window->Action("FilterDeals1")->trigger();
    QCOMPARE(rig.window->Viewer().Navigation().Count(), 7);
  }

  void ScoreboardButtonShowsTheFilteredList() {
    Rig rig;
    rig.Open();
    int rows = -1;
    WhenShown<TFilterReport>([&rows](TFilterReport* report) {
      IncludeWeOpen(report);
      WhenShown<TScoreBoard>([&rows](TScoreBoard* board) {
        rows = board->Grid()->Model()->TotalRows();
        QTest::keyClick(board, Qt::Key_Escape);
      });
      // OK with true opens the scoreboard, which lists only the two filtered deals.
      report->OkClick(true);
    });
    rig.window->Action("FilterDeals1")->trigger();
    QCOMPARE(rows, 2);
  }

  void RemoveAllFiltersClearsMarksAndTabColours() {
    Rig rig;
    rig.Open();
    WhenShown<TFilterReport>([](TFilterReport* report) {
      IncludeWeOpen(report);
      report->OkClick(false);
    });
    rig.window->Action("FilterDeals1")->trigger();
    QVERIFY(rig.Report()->Data().AnyMarked());
    WhenShown<TScoreBoard>([](TScoreBoard* board) {
      // Remove Filters brings the list back to all seven deals. The statistics window opened
      // afterwards shows no marks.
      board->Action("RemoveFilters")->trigger();
      QCOMPARE(board->Grid()->Model()->TotalRows(), 7);
      // "Filter Deals" goes on to the statistics window, now without marks.
      WhenShown<TFilterReport>([](TFilterReport* report) {
        QVERIFY(!report->Data().AnyMarked());
        QVERIFY(!report->Tab(0)->property("marked").toBool());
        QTest::keyClick(report, Qt::Key_Escape);
      });
      board->Action("FilterMenu")->trigger();
    });
    rig.window->Action("ScoreBoard")->trigger();
    QCOMPARE(rig.window->Viewer().Navigation().Count(), 7);
  }
};

QTEST_MAIN(FilterReportTest)
#include "filter_report_test.moc"
