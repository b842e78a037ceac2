/*
 * Tests the solver main window on its own, built over a scripted host: its title and menu
 * captions, which actions start enabled, and how keys set or clear the shared abort flag.
 */
#include <QMenuBar>
#include <QtTest>

#include "host/app_state.h"
#include "host/scripted_host.h"
#include "solver_form.h"

class SolverFormTest : public QObject {
  Q_OBJECT

 private slots:
  void CaptionAndMenus() {
    zarvo::host::ScriptedHost host;
    zarvo::host::AppState app(host);
    zarvo::gui::TSolver window(app);
    window.show();
    QCOMPARE(window.windowTitle(), QString("Zarvo 12.99N"));
    QStringList captions;
    // Ampersands are removed so the captions compare without their mnemonic markers.
    for (QAction* a : window.menuBar()->actions()) captions << a->text().remove('&');
    QCOMPARE(captions, QStringList({"File", "Scoreboard", "Team Scores", "Filter Deals",
                                    "Change Contract", "Language", "Options", "Help"}));
    QVERIFY(!window.Action("NextDeal")->isEnabled());
    QVERIFY(window.Action("Exit1")->isEnabled());
  }

  void EscapeSetsAbortAndOtherKeysClearIt() {
    zarvo::host::ScriptedHost host;
    zarvo::host::AppState app(host);
    zarvo::gui::TSolver window(app);
    // Escape sets the abort flag on the shared app state, and any other key clears it.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(app.abort);
    QTest::keyClick(&window, Qt::Key_A);
    QVERIFY(!app.abort);
  }
};

QTEST_MAIN(SolverFormTest)
#include "solver_form_test.moc"
