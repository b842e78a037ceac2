// The fixed-player chooser and the progress window of the Player table build, on the
// navigation fixture (named players) and on a hand record without names.
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <numeric>
#include <random>

#include "dd/solver_client.h"
#include "dialogs/get_fixed_player.h"
#include "dialogs/options_form.h"
#include "dialogs/player_table_form.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "model/cards.h"
#include "window_rig.h"

using zarvo::gui::TGetFixedPlayer;
using zarvo::gui::TPlayerTableForm;

namespace {

/// Runs `action` on the modal dialog of type T once it is shown.
template <typename T>
void WhenModal(std::function<void(T*)> action) {
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // QVERIFY2 inside the lambda returns only from the lambda, so a missing dialog records a test
    // failure and skips `action`, while the test function itself goes on running.
    QVERIFY2(dialog != nullptr, "the dialog was not shown");
    action(dialog);
  });
}

/// The main window's rig with a file of the viewer fixtures open (without the chooser).
struct Rig : WindowRig {
  // On a failed open, QVERIFY returns from Open alone, so the calling test keeps running and fails
  // on its own later checks.
  void Open(const QString& name) { QVERIFY(window->OpenFiles({Fixture(name)})); }

  /// A hand record of `deals` different deals without names, tables or results.
  void OpenHandRecord(int deals) {
    // The deals come from the rig's HandRecord helper; the open is checked the same way as in
    // Open.
    const QString pbn = HandRecord(deals);
    QVERIFY(window->OpenFiles({pbn}));
  }

  // Runs a query that yields one value on the session's database and returns its first column; -1
  // means the query gave no row, which tells a failed query apart from a count of zero.
  long long Count(const std::string& sql) {
    zarvo::files::Statement st = app.session->Db().Prepare(sql);
    return st.Step() ? static_cast<long long>(st.Int(0)) : -1LL;
  }
  long long PlayerRows() {
    // The Player table only exists after a build, so a missing table counts as zero rows instead
    // of failing the query. That lets the cancel tests compare against 0.
    if (!app.session->TableExists("Player")) return 0;
    return Count("SELECT Count(*) FROM Player");
  }

  /// The chooser shown and set up (not modal: the test drives it).
  std::unique_ptr<TGetFixedPlayer> Chooser(zarvo::dd::SolverClient* solver = nullptr) {
    // The chooser gets the app state, an optional solver and empty player-table hooks, and is
    // shown without exec. The test therefore presses its buttons directly instead of through a
    // nested event loop.
    auto chooser =
        std::make_unique<TGetFixedPlayer>(app, solver, zarvo::analysis::PlayerTableHooks{});
    chooser->show();
    // The chooser finishes its setup after being shown, so qWaitFor spins the event loop for up to
    // 3000 ms until IsSetUp is true. A timeout only warns, and the caller's later checks report
    // the failure.
    const bool setUp = QTest::qWaitFor([&] { return chooser->IsSetUp(); }, 3000);
    if (!setUp) qWarning("the chooser was not set up");
    return chooser;
  }
};

void ClickRow(QTableWidget* grid, int row, Qt::MouseButton button) {
  // visualItemRect is in viewport coordinates, so the click goes to the viewport at the centre of
  // the row's first cell. The button decides which name box the chooser fills.
  const QRect cell = grid->visualItemRect(grid->item(row, 0));
  QTest::mouseClick(grid->viewport(), button, {}, cell.center());
}

}  // namespace

class FixedPlayerFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Covers the named-player path end to end: headings, the Hands Played order, the default seat
  // and the extra Declarer seat. It then checks left and right clicks and a sort by name, and ends
  // by accepting with Return and tracing the name into options, app state, the file and a full
  // Player table.
  void NamesMostPlayedFirstAndTheSelectedNameIsBuilt() {
    Rig rig;
    rig.Open("tables.pbn");
    auto chooser = rig.Chooser();
    QTableWidget* grid = chooser->NameGrid();
    QVERIFY(grid->isVisible());
    QVERIFY(grid->rowCount() >= 4);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Name"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Hands Played"));
    // Most played first.
    for (int row = 1; row < grid->rowCount(); ++row) {
      // Each row is compared with the one above it, so a single out-of-order pair anywhere fails.
      QVERIFY(grid->item(row - 1, 1)->text().toInt() >= grid->item(row, 1)->text().toInt());
    }
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(chooser->Seats()->checkedId(), 4);  // Bottom Player
    // Seat button 5 is visible for a file with names; the hand-record test checks that it is
    // hidden there.
    QVERIFY(chooser->Seats()->button(5)->isVisible());
    QCOMPARE(chooser->Seats()->button(5)->text(), QString("Declarer"));
    // Row 0 is current, but nothing has been picked yet, so Current Name starts empty.
    QVERIFY(chooser->CurrentName()->text().isEmpty());

    // Left click fills Current Name, right click New Name.
    ClickRow(grid, 1, Qt::LeftButton);
    QCOMPARE(chooser->CurrentName()->text(), grid->item(1, 0)->text());
    ClickRow(grid, 2, Qt::RightButton);
    QCOMPARE(chooser->NewName()->text(), grid->item(2, 0)->text());

    // A title click sorts by name.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // After the header click, only the first two rows are compared, case-insensitively, as the
    // sign that the grid was sorted by name.
    QVERIFY(grid->item(0, 0)->text().compare(grid->item(1, 0)->text(), Qt::CaseInsensitive) <= 0);

    // The row is clicked again because sorting moved the rows. The name is read after the click,
    // so it is the one Return accepts.
    ClickRow(grid, 1, Qt::LeftButton);
    const QString chosen = grid->item(1, 0)->text();
    QTest::keyClick(chooser.get(), Qt::Key_Return);  // Enter selects
    QCOMPARE(chooser->result(), int(QDialog::Accepted));
    QVERIFY(!chooser->isVisible());
    // No seat button was clicked, so the default seat 4 is what gets stored.
    QCOMPARE(rig.app.options.Options().BottomSeat, 4);
    QCOMPARE(QString::fromStdString(rig.app.options.Options().FixedPlayer), chosen);
    QCOMPARE(QString::fromStdString(rig.app.fixedPlayer), chosen);
    QCOMPARE(QString::fromStdString(rig.app.builtForName), chosen);
    // Besides the options, the chosen name is written into the file session as data of id "0"
    // under FixedPlayer.
    QCOMPARE(QString::fromStdString(rig.app.session->FetchData("0", "FixedPlayer", "")), chosen);
    // One Player row per game with ID above 0 shows that the build covered every such game.
    QCOMPARE(rig.PlayerRows(), rig.Count("SELECT Count(*) FROM Game WHERE ID > 0"));
  }

  // A hand record has no names, so the grid and seat buttons 4 and 5 are hidden. The stored
  // BottomSeat of 4 is set first to show that the chooser does not keep it and picks 2.
  void AHandRecordOffersTheFourSeats() {
    Rig rig;
    rig.app.options.Change([](zarvo::settings::TOption& o) { o.BottomSeat = 4; });
    rig.OpenHandRecord(3);
    auto chooser = rig.Chooser();
    QVERIFY(!chooser->NameGrid()->isVisible());
    QVERIFY(!chooser->Seats()->button(4)->isVisible());
    QVERIFY(!chooser->Seats()->button(5)->isVisible());
    QCOMPARE(chooser->Seats()->checkedId(), 2);  // South for a named player
    chooser->Seats()->button(1)->click();
    // Accepting right after the seat click builds the table without a name being picked, since a
    // nameless file has only seats to offer.
    chooser->SelectPlayerBtn()->click();
    QCOMPARE(chooser->result(), int(QDialog::Accepted));
    QCOMPARE(rig.app.options.Options().BottomSeat, 1);
    // A seat choice is stored as the seat's name wrapped in double asterisks, and the 3 deals give
    // 3 Player rows.
    QCOMPARE(rig.app.options.Options().FixedPlayer, std::string("**East**"));
    QCOMPARE(rig.PlayerRows(), 3LL);
    // Every row carries the same FP value, '2', for the seat chosen with button 1.
    QCOMPARE(rig.Count("SELECT Count(*) FROM Player WHERE FP = '2'"), 3LL);
  }

  void CancelAndEscapeChangeNothing() {
    // Each way of leaving runs on a fresh rig, so the first round's file and options cannot leak
    // into the second.
    for (bool escape : {false, true}) {
      Rig rig;
      rig.Open("tables.pbn");
      rig.app.options.Change([](zarvo::settings::TOption& o) {
        o.BottomSeat = 2;
        o.FixedPlayer = "Before";
      });
      auto chooser = rig.Chooser();
      // A seat is clicked before leaving, so the checks show that a pending change is dropped and
      // not merely never made.
      chooser->Seats()->button(0)->click();
      if (escape)
        QTest::keyClick(chooser.get(), Qt::Key_Escape);
      else
        chooser->CancelBtn()->click();
      QCOMPARE(chooser->result(), int(QDialog::Rejected));
      QCOMPARE(rig.app.options.Options().BottomSeat, 2);
      QCOMPARE(rig.app.options.Options().FixedPlayer, std::string("Before"));
      // Cancelling builds nothing, so the Player table stays absent.
      QCOMPARE(rig.PlayerRows(), 0LL);
    }
  }

  // Rename is refused with one name. With both names it updates the records and reloads the grid;
  // the apostrophe in the new name tests quoting.
  void RenameNeedsBothNamesAndRebuildsTheGrid() {
    Rig rig;
    rig.Open("tables.pbn");
    auto chooser = rig.Chooser();
    chooser->CurrentName()->setText("Ann");
    chooser->ChangeNameBtn()->click();
    // With only Current Name filled, the host gets this message and the rename does not run.
    QCOMPARE(rig.host.messages.back(), std::string("Please insert both Current and New Names"));
    chooser->NewName()->setText("Ann O'Lee");
    chooser->ChangeNameBtn()->click();
    // The message shows the apostrophe doubled, as SQL quoting writes it, while the grid below
    // shows the name as typed.
    QVERIFY(QString::fromStdString(rig.host.messages.back())
                .endsWith(" name records now = 'Ann O''Lee'"));
    QVERIFY(!chooser->NameGrid()->findItems("Ann O'Lee", Qt::MatchExactly).isEmpty());
    // The old name has no exact match left, so the grid was refilled from the changed records.
    QVERIFY(chooser->NameGrid()->findItems("Ann", Qt::MatchExactly).isEmpty());
  }

  // When the name the table was built for differs from the fixed player, the chooser accepts by
  // itself. QTRY_COMPARE keeps the event loop running until that result appears.
  void TheBuiltForNameIsConfirmedAtOnceWhenFixedPlayerDiffers() {
    Rig rig;
    rig.Open("tables.pbn");
    rig.app.builtForName = "Ben";
    rig.app.fixedPlayer = "Someone else";
    auto chooser = rig.Chooser();
    QTRY_COMPARE(chooser->result(), int(QDialog::Accepted));
    // Accepting this way sets the fixed player to the built-for name and runs a build.
    QCOMPARE(rig.app.fixedPlayer, std::string("Ben"));
    QVERIFY(rig.PlayerRows() > 0);
  }

  void OpeningAFileWithoutAnalysisRunsTheChooser() {
    // The main window as the program has it: opening runs the chooser.
    Rig rig;
    // The rig's window is destroyed first, so the new TSolver is the only main window built on
    // rig.app.
    rig.window.reset();
    rig.window = std::make_unique<zarvo::gui::TSolver>(rig.app);
    zarvo::gui::TSolver& window = *rig.window;
    bool shown = false;
    // Queued before OpenFiles, because the chooser runs modally inside OpenFiles and the timer
    // fires in its event loop.
    WhenModal<TGetFixedPlayer>([&shown](TGetFixedPlayer* chooser) {
      shown = true;
      // Setup is awaited inside the callback because the chooser was only just shown.
      QTRY_VERIFY(chooser->IsSetUp());
      chooser->SelectPlayerBtn()->click();
    });
    QVERIFY(window.OpenFiles({rig.Fixture("tables.pbn")}));
    QVERIFY(shown);
    QVERIFY(rig.PlayerRows() > 0);
    // After the chooser closes, the open finishes and shows the first deal.
    QCOMPARE(window.Viewer().ShownID, std::string("1"));
  }

  void ChangeBottomPlayerInTheOptionsRunsTheChooser() {
    Rig rig;
    rig.Open("tables.pbn");
    QString shownAfter;
    // Nested callbacks: the outer one runs in the options dialog's loop and queues the inner one
    // before clicking Change Bottom, whose chooser runs modally inside that click.
    WhenModal<zarvo::gui::TGetDDOptions>([&](zarvo::gui::TGetDDOptions* options) {
      WhenModal<TGetFixedPlayer>([](TGetFixedPlayer* chooser) {
        QTRY_VERIFY(chooser->IsSetUp());
        chooser->Seats()->button(3)->click();
        chooser->SelectPlayerBtn()->click();
      });
      options->ChangeBottomButton()->click();
      // The label is read after the chooser closed, while the options dialog is still open.
      shownAfter = options->BottomPlayer()->text();
      // Rejecting the options dialog does not undo the chooser's build, as the checks below show.
      options->reject();
    });
    rig.window->Action("Options1")->trigger();
    // Seat button 3 gives the seat name **West** in the Bottom Player label.
    QCOMPARE(shownAfter, QString("Bottom Player  -  **West**"));
    // All Player rows carry FP '4', so the whole table was rebuilt for the new seat.
    QCOMPARE(rig.Count("SELECT Count(*) FROM Player WHERE FP = '4'"), rig.PlayerRows());
    QVERIFY(rig.PlayerRows() > 0);
  }

  // Recalculate DD results asks for every table again and rebuilds the analysis under the
  // progress window.
  void RecalculateRebuildsUnderTheProgressWindow() {
    Rig rig;
    zarvo::dd::SolverClient solver{rig.host};
    // Without the solver library the test is skipped, not failed.
    if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
    // The file is opened before the solver is attached, so opening computes no tables.
    rig.OpenHandRecord(6);
    rig.window->SetSolver(&solver);
    QString caption;
    // The host calls this on each event-processing round. The caption is taken whenever the
    // progress form is the active modal window, so the last title seen during the build is kept.
    rig.host.onProcessEvents = [&](int) {
      if (auto* form = qobject_cast<TPlayerTableForm*>(QApplication::activeModalWidget()))
        caption = form->windowTitle();
    };
    rig.app.fixedPlayer = "**East**";
    rig.window->Action("RecalcDD")->trigger();
    // The hook captures locals by reference, so it is cleared once the command returns.
    rig.host.onProcessEvents = nullptr;
    QCOMPARE(caption, QString("Creating Player Table  -  **East**"));
    // After the rebuild, no game is left holding 'xx' as its table value.
    QCOMPARE(rig.Count("SELECT Count(*) FROM Game WHERE OptimumResultTable = 'xx'"), 0LL);
    QCOMPARE(rig.PlayerRows(), rig.Count("SELECT Count(*) FROM Game WHERE ID > 0"));
    // All 6 deals now have a table of length 20, the length these tests count as computed.
    QCOMPARE(rig.Count("SELECT Count(*) FROM Game WHERE length(OptimumResultTable) = 20"), 6LL);
    QCOMPARE(rig.app.builtForName, std::string("**East**"));
    QCOMPARE(rig.window->Viewer().ShownID, std::string("1"));
  }

  void ProgressWindowRunsTheBuildAndClosesWithOk() {
    Rig rig;
    rig.Open("tables.pbn");
    // With no solver, seat 4 and a given name, exec runs the whole build and returns the form's
    // result code.
    TPlayerTableForm form(rig.app, nullptr, 4, "Ann", {});
    QString captionSeen;
    rig.host.onProcessEvents = [&](int) {
      // Only the first event round sets the caption, so it is the title shown during the build.
      if (captionSeen.isEmpty()) captionSeen = form.windowTitle();
    };
    QCOMPARE(form.exec(), TPlayerTableForm::kOk);
    QCOMPARE(captionSeen, QString("Creating Player Table  -  Ann"));
    // When the build ends, the step label switches to the sorting hint.
    QCOMPARE(form.StepLabel()->text(), QString("Click column title to sort"));
    QCOMPARE(rig.app.builtForName, std::string("Ann"));
    QVERIFY(rig.PlayerRows() > 0);
  }

  // Escape stops the step under way, and the window closes with Cancel; a key before any
  // step saw the request withdraws it; a key after a step stopped does not undo the stop.
  void EscapeCases() {
    // Each case scripts what happens at the event rounds after Escape and gives the result code
    // expected from exec.
    struct Case {
      const char* name;
      bool keyAtOnce;  // another key right after Escape, before the step looks
      bool keyLater;   // another key at every later chance
      int expected;
    } cases[] = {{"Escape", false, false, TPlayerTableForm::kCancel},
                 {"key before any step saw it", true, false, TPlayerTableForm::kOk},
                 {"key after a step stopped", false, true, TPlayerTableForm::kCancel}};
    // Each case gets a new rig and solver, so a stopped build cannot leave Player rows behind for
    // the next case.
    for (const Case& c : cases) {
      Rig rig;
      zarvo::dd::SolverClient solver{rig.host};
      if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
      // 40 deals without tables give the build a DD step with work left to stop.
      rig.OpenHandRecord(40);
      TPlayerTableForm form(rig.app, &solver, 2, "**South**", {});
      bool escaped = false;
      // The first event round presses Escape, and keyAtOnce presses A straight after it. With
      // keyLater set, every later round presses A as well.
      rig.host.onProcessEvents = [&](int) {
        if (!escaped) {
          escaped = true;
          QTest::keyClick(&form, Qt::Key_Escape);
          if (c.keyAtOnce) QTest::keyClick(&form, Qt::Key_A);
        } else if (c.keyLater) {
          QTest::keyClick(&form, Qt::Key_A);
        }
      };
      QCOMPARE(form.exec(), c.expected);
      QVERIFY2(escaped, c.name);
      // kOk means no step was stopped, so all 40 deals got Player rows.
      if (c.expected == TPlayerTableForm::kOk) {
        QCOMPARE(rig.PlayerRows(), 40LL);
      } else {
        // The DD step stopped; the leads and the table did not run.
        QCOMPARE(rig.PlayerRows(), 0LL);
        // A stopped DD step also skips the leads step, so nothing was judged.
        QCOMPARE(form.Summary().leads.judged, 0);
      }
    }
  }
};

QTEST_MAIN(FixedPlayerFormTest)
#include "fixed_player_form_test.moc"
