// Moving between deals with the DD values searched on a worker thread: the deal is drawn at
// once, its values follow, and a deal shown before the answer makes the old search stale.
#include <QtTest>

#include "controls/score_panel.h"
#include "dd/solver_client.h"
#include "window_rig.h"

class ViewerDDWorkerTest : public QObject {
  Q_OBJECT

 private slots:
  void NextDrawsAtOnceAndTheValuesFollow() {
    WindowRig rig;
    zarvo::dd::SolverClient solver{rig.host};
    if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
    // Opened before the library is there, so that opening computes no tables.
    QVERIFY(rig.window->OpenFiles({rig.Fixture("tables.pbn")}));
    rig.window->SetSolver(&solver);
    rig.window->SetDDOnWorker(true);
    zarvo::viewer::TViewerSession& viewer = rig.window->Viewer();
    auto ddResult = [&] { return rig.window->Score()->State().ddResult; };

    rig.window->Action("NextDeal")->trigger();
    QVERIFY(viewer.ShownID != "1");
    QVERIFY(viewer.DD()->WaitingAside());
    QCOMPARE(ddResult(), std::string("-"));
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.DD()->WaitingAside(), 5000);
    const std::string second = ddResult();
    QVERIFY(second != "-");
    QVERIFY(!viewer.DD()->CardValues().empty());

    // Two deals on at once: only the deal on view gets values, and they are its own.
    const std::string before = viewer.ShownID;
    rig.window->Action("NextDeal")->trigger();
    rig.window->Action("NextDeal")->trigger();
    const std::string shown = viewer.ShownID;
    QVERIFY(shown != before);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.DD()->WaitingAside(), 5000);
    QVERIFY(rig.window->DDWorker()->Searches() <= 3);
    const std::string fourth = ddResult();
    const size_t values = viewer.DD()->CardValues().size();
    // The same deal searched at once gives the same.
    rig.window->SetDDOnWorker(false);
    rig.window->Action("PriorDeal")->trigger();
    rig.window->Action("NextDeal")->trigger();
    QCOMPARE(viewer.ShownID, shown);
    QCOMPARE(ddResult(), fourth);
    QCOMPARE(viewer.DD()->CardValues().size(), values);
    QVERIFY(rig.host.messages.empty());
  }
};

QTEST_MAIN(ViewerDDWorkerTest)
#include "viewer_dd_worker_test.moc"
