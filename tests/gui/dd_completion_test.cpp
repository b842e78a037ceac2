// Completing the DD tables of a file as it opens: the library works on a worker thread in
// short calls while the window answers, the file's deals can be browsed, and Escape stops the
// run after the call under way.
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>

#include "dd/solver_client.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "solver_worker.h"
#include "window_rig.h"

using zarvo::gui::RunCallOffThread;

class DDCompletionTest : public QObject {
  Q_OBJECT

 private slots:
  void TheWindowAnswersWhileALibraryCallRuns() {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const int result = RunCallOffThread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      return 7;
    });
    QCOMPARE(result, 7);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    // A call that ends before the window's loop starts still returns.
    QCOMPARE(RunCallOffThread([] { return -3; }), -3);
  }

  void OpeningBrowsesDuringCompletionAndEscapeStopsIt() {
    WindowRig rig;
    zarvo::dd::SolverClient solver{rig.host};
    if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
    rig.window->SetSolver(&solver);
    solver.SetTableBatch(4);

    // Each call lasts at least 50 ms, so the window's events are seen to run during it: in
    // the first call a timer ticks and Next Deal is pressed, in the second Escape.
    int calls = 0;
    int ticks = 0;
    int ticksInFirstCall = 0;
    QString countDuringCompletion;
    std::string shownAfterNext;
    QElapsedTimer sinceEscape;
    qint64 escapeToCallEnd = -1;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      ++ticks;
      if (calls == 1 && shownAfterNext.empty()) {
        countDuringCompletion = rig.window->DealCountLabel()->text();
        rig.window->Action("NextDeal")->trigger();
        shownAfterNext = rig.window->Viewer().ShownID;
      } else if (calls == 2 && !sinceEscape.isValid()) {
        QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        sinceEscape.start();
      }
    });
    timer.start();
    solver.SetCallRunner([&](const std::function<int()>& call) {
      ++calls;
      const int before = ticks;
      const int rc = RunCallOffThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return call();
      });
      if (calls == 1) ticksInFirstCall = ticks - before;
      if (sinceEscape.isValid() && escapeToCallEnd < 0) escapeToCallEnd = sinceEscape.elapsed();
      return rc;
    });

    rig.host.messages.clear();
    QVERIFY(!rig.window->OpenFiles({rig.HandRecord(40)}));
    timer.stop();
    qInfo("Escape to the end of the call under way: %lld ms", escapeToCallEnd);

    QVERIFY2(ticksInFirstCall > 0, "no event ran during the first library call");
    QCOMPARE(countDuringCompletion, QString("Deals: 40"));
    QCOMPARE(shownAfterNext, std::string("2"));
    // Escape during the second call: it ends, the deal taken next is solved, then the stop.
    QCOMPARE(rig.host.messages, std::vector<std::string>{"Calculation terminated"});
    QCOMPARE(calls, 3);
    zarvo::files::Statement st = rig.app.session->Db().Prepare(
        "SELECT Count(*) FROM Game WHERE length(OptimumResultTable) = 20");
    QVERIFY(st.Step());
    QCOMPARE(st.Int(0), 9);
    // The stopped file stays open at the deal browsed to, with its own count.
    QCOMPARE(rig.window->DealCountLabel()->text(), QString("Deals: 40"));
    QCOMPARE(rig.window->Viewer().ShownID, std::string("2"));
    QVERIFY(rig.window->Action("NextDeal")->isEnabled());
    rig.window->Action("NextDeal")->trigger();
    QCOMPARE(rig.window->Viewer().ShownID, std::string("3"));
  }

  void ClosingTheWindowDuringCompletionStopsItFirst() {
    WindowRig rig;
    zarvo::dd::SolverClient solver{rig.host};
    if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
    rig.window->SetSolver(&solver);
    solver.SetTableBatch(2);
    bool sessionDuringCall = false;
    solver.SetCallRunner([&](const std::function<int()>& call) {
      // The window is closed while the library works: the file must stay until the run ends.
      QTimer::singleShot(0, rig.window.get(), [&] {
        rig.window->close();
        sessionDuringCall = rig.app.session != nullptr;
      });
      return RunCallOffThread(call);
    });
    rig.host.messages.clear();
    QVERIFY(!rig.window->OpenFiles({rig.HandRecord(8)}));
    QVERIFY(sessionDuringCall);
    QCOMPARE(rig.host.messages, std::vector<std::string>{"Calculation terminated"});
    // Then the window closes, with the file.
    QTRY_VERIFY(rig.app.session == nullptr);
  }
};

QTEST_MAIN(DDCompletionTest)
#include "dd_completion_test.moc"
