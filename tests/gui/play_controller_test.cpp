#include "play_controller.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/app_state.h"
#include "controls/bidding_grid.h"
#include "controls/dd_tricks_panel.h"
#include "controls/hand_widget.h"
#include "controls/score_panel.h"
#include "controls/table_widget.h"
#include "controls/trick_area.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "main_window.h"
#include "model/cards.h"
#include "support/scripted_host.h"
#include "window_rig.h"

using zarvo::gui::TSolver;
using zarvo::model::CardFromStr;
using zarvo::viewer::CardRef;

namespace {

CardRef Ref(const char* text) {
  const zarvo::model::TCard card = CardFromStr(text);
  return {zarvo::model::CardSuit(card), zarvo::model::CardRank(card)};
}

}  // namespace

/// The main window's card play driven by clicks and keys, on the navigation fixture. Its first
/// deal: 4S by North, East leads; the recorded play is two tricks (D7 DA D3 D9, S2 SK S5 S3),
/// then a claim.
class PlayControllerTest : public QObject {
  Q_OBJECT

 private:
  struct Rig : WindowRig {
    Rig() { window->resize(1100, 820); }
    void Open(const QString& name = "tables.pbn") {
      QVERIFY(window->OpenFiles({Fixture(name)}));
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    zarvo::viewer::CardPlay& Play() { return *window->Viewer().Play(); }
    /// Clicks a card of a seat's hand on the visible strip at its left edge.
    void ClickCard(int seat, const char* card) {
      zarvo::gui::HandWidget* hand = window->Table()->HandOfSeat(seat);
      const QRectF rect = hand->CardRect(Ref(card));
      QVERIFY2(!rect.isEmpty(), card);
      QTest::mouseClick(hand, Qt::LeftButton, {},
                        QPoint(qRound(rect.left() + 3), qRound(rect.center().y())));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
      QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
    }
    const zarvo::viewer::TrickState& Trick() { return window->Table()->Trick()->State(); }
    CardRef OnTable(int seat) { return Trick().bySeat[seat].card; }
    QPushButton* Button(const char* name) { return window->Button(name); }
    const zarvo::viewer::HandState& Hand(int seat) {
      return window->Table()->HandOfSeat(seat)->State();
    }
    std::string DDResult() { return window->Score()->State().ddResult; }
  };

  /// The DD fixture with the solver library: 4S by South, ten tricks with best defence.
  struct DDRig : Rig {
    zarvo::dd::SolverClient solver{host};
    DDRig() {
      if (!solver.Load(ZARVO_BIN_DIR)) return;
      Open("ddplay.pbn");
      // Loaded after opening, so that the file's DD tables are not computed for the test.
      window->SetSolver(&solver);
      Key(Qt::Key_Home);
    }
  };

 private slots:
  void ClickAndKeyThroughATrickAndUndo() {
    Rig rig;
    rig.Open();
    using namespace zarvo::viewer;
    // East to lead, the recorded card selected; the play buttons follow the state.
    QCOMPARE(rig.Play().ToPlay(), kEast);
    QVERIFY(rig.window->Table()->HandOfSeat(kEast)->State().toPlay);
    QCOMPARE(rig.Trick().toPlay, kEast);
    QCOMPARE(rig.window->Table()->HandOfSeat(kEast)->State().selected, Ref("D7"));
    QVERIFY(rig.Button("ButActualPlay")->isEnabled());
    QVERIFY(!rig.Button("ButUndo")->isEnabled());

    // Right moves on to the clubs, wrapping at the end of the hand; Left comes back.
    rig.Key(Qt::Key_Right);
    QCOMPARE(rig.window->Table()->HandOfSeat(kEast)->State().selected, Ref("CT"));
    rig.Key(Qt::Key_Left);
    rig.Key(Qt::Key_PageUp);
    QCOMPARE(rig.window->Table()->HandOfSeat(kEast)->State().selected, Ref("DT"));
    rig.Key(Qt::Key_PageDown);
    rig.Key(Qt::Key_Return);
    QCOMPARE(rig.OnTable(kEast), Ref("D7"));
    QCOMPARE(rig.Trick().toPlay, kSouth);
    QVERIFY(rig.Button("ButUndo")->isEnabled());

    // South clicks the ace; a spade of West is not playable while West holds diamonds.
    rig.ClickCard(kSouth, "DA");
    QCOMPARE(rig.OnTable(kSouth), Ref("DA"));
    rig.ClickCard(kWest, "SJ");
    QCOMPARE(rig.Play().CardsPlayed(), 2);
    rig.ClickCard(kWest, "D3");
    // "." plays North's recorded card and completes the trick for North-South.
    rig.Key(Qt::Key_Period);
    QCOMPARE(rig.OnTable(kNorth), Ref("D9"));
    QCOMPARE(rig.window->Score()->State().tricksNS, std::string("1"));
    QCOMPARE(rig.window->Score()->State().tricksEW, std::string("0"));
    // A click on the table clears the trick; South, who won it, leads.
    QTest::mouseClick(rig.window->Table()->Trick(), Qt::LeftButton);
    QCOMPARE(rig.OnTable(kNorth), CardRef());
    QCOMPARE(rig.Trick().toPlay, kSouth);

    // Undo, left button: one card back (the completed trick again, without North's card).
    QTest::mouseClick(rig.Button("ButUndo"), Qt::LeftButton);
    QCOMPARE(rig.Play().CardsPlayed(), 3);
    QCOMPARE(rig.OnTable(kNorth), CardRef());
    QCOMPARE(rig.OnTable(kWest), Ref("D3"));
    QCOMPARE(rig.window->Score()->State().tricksNS, std::string("0"));
    // Right button: back to the start of the trick.
    QTest::mouseClick(rig.Button("ButUndo"), Qt::RightButton);
    QCOMPARE(rig.Play().CardsPlayed(), 0);
    QCOMPARE(rig.OnTable(kEast), CardRef());
    QVERIFY(!rig.Button("ButUndo")->isEnabled());
    QCOMPARE(rig.Trick().toPlay, kEast);
  }

  void KeysForTricksUndoAndReset() {
    Rig rig;
    rig.Open();
    using namespace zarvo::viewer;
    // Ctrl+"." plays the recorded trick; the Actual Trick button the next one.
    rig.Key(Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(rig.Play().CardsPlayed(), 4);
    QTest::mouseClick(rig.Button("ButActualTrick"), Qt::LeftButton);
    QCOMPARE(rig.Play().CardsPlayed(), 8);
    QCOMPARE(rig.window->Score()->State().tricksNS, std::string("2"));
    // The record ends after two tricks: the rest was claimed.
    QCOMPARE(rig.Trick().message, std::string("Claim accepted"));
    QVERIFY(!rig.Button("ButActualPlay")->isEnabled());
    // Backspace takes back one card; Ctrl+Backspace the rest of that trick.
    rig.Key(Qt::Key_Backspace);
    QCOMPARE(rig.Play().CardsPlayed(), 7);
    QCOMPARE(rig.Trick().message, std::string());
    rig.Key(Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(rig.Play().CardsPlayed(), 4);
    QCOMPARE(rig.window->Score()->State().tricksNS, std::string("1"));
    // Home and Reset Deal start again.
    rig.Key(Qt::Key_Home);
    QCOMPARE(rig.Play().CardsPlayed(), 0);
    rig.Key(Qt::Key_Period);
    QTest::mouseClick(rig.Button("StartNewDealBtn"), Qt::LeftButton);
    QCOMPARE(rig.Play().CardsPlayed(), 0);
    QCOMPARE(rig.OnTable(kEast), CardRef());
  }

  void AutoPlayLeadsAfterATableClick() {
    Rig rig;
    rig.app.options.Change([](zarvo::settings::TOption& o) { o.AutoPlay = true; });
    rig.Open();
    using namespace zarvo::viewer;
    // North declares with South at the bottom: East and West are played for the user, but the
    // opening lead waits for a click on the table.
    QCOMPARE(rig.Play().CardsPlayed(), 0);
    QTest::mouseClick(rig.window->Table(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(rig.OnTable(kEast), Ref("D7"));
    rig.ClickCard(kSouth, "D4");
    QCOMPARE(rig.OnTable(kWest), Ref("D3"));
    QCOMPARE(rig.Trick().toPlay, kNorth);
    // East's seven wins; the finished trick stays on view and East's lead waits for a click.
    rig.ClickCard(kNorth, "D2");
    QCOMPARE(rig.Play().CardsPlayed(), 4);
    QCOMPARE(rig.OnTable(kNorth), Ref("D2"));
    QCOMPARE(rig.Trick().toPlay, kEast);
    // One click on the trick leads one card.
    QTest::mouseClick(rig.window->Table()->Trick(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(rig.Play().CardsPlayed(), 5);
    QCOMPARE(rig.Trick().toPlay, kSouth);
  }

  void PlayedCardsSlideWhenAsked() {
    Rig rig;
    rig.app.options.Change([](zarvo::settings::TOption& o) { o.SlidingCards = true; });
    rig.Open();
    using namespace zarvo::viewer;
    zarvo::gui::TableWidget* table = rig.window->Table();
    rig.Key(Qt::Key_Period, Qt::ControlModifier);
    // Four cards slide in turn; each is drawn in the trick once it has arrived.
    QVERIFY(table->Sliding());
    QVERIFY(table->Trick()->SeatHidden(kNorth));
    QTRY_VERIFY_WITH_TIMEOUT(!table->Sliding(), 4 * zarvo::gui::TableWidget::kSlideMs + 2000);
    for (int seat = 0; seat < 4; ++seat) QVERIFY(!table->Trick()->SeatHidden(seat));
    // A new command lands a card still on its way at once.
    rig.Key(Qt::Key_Period);
    QVERIFY(table->Sliding());
    rig.Key(Qt::Key_Backspace);
    QVERIFY(!table->Sliding());
    QCOMPARE(rig.Play().CardsPlayed(), 4);
  }

  void PlayNoteIsShownBesideTheTrick() {
    Rig rig;
    rig.Open();
    rig.app.session->SetData("1", "PlayNoteD7", "fourth best");
    rig.app.session->FetchAllData("1", rig.app.session->FillRecord.Data);
    rig.Key(Qt::Key_Period);
    QCOMPARE(rig.Trick().note, std::string("!D7 fourth best"));
    rig.Key(Qt::Key_Period);
    QCOMPARE(rig.Trick().note, std::string());
  }

  void PendingBiddingEditIsStoredInsteadOfACard() {
    Rig rig;
    rig.Open();
    // Double-click a call, type another one and leave the cell.
    zarvo::gui::BiddingGrid* grid = rig.window->Bidding();
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(2, 1).center().toPoint());
    auto* editor = grid->findChild<QLineEdit*>("BidCellEditor");
    QVERIFY(editor && !editor->isHidden());
    editor->setText("1NT");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(rig.window->Viewer().PendingAuctionEdit, std::string("1"));
    // The next card request stores the edit instead.
    rig.Key(Qt::Key_Return);
    QCOMPARE(rig.Play().CardsPlayed(), 0);
    QVERIFY(rig.window->Viewer().PendingAuctionEdit.empty());
    QCOMPARE(rig.app.session->FetchGameStr("1", "Auction", ""),
             std::string("N,1NT,Pass,1S,Pass,4S,Pass,Pass,Pass"));
    rig.Key(Qt::Key_Return);
    QCOMPARE(rig.Play().CardsPlayed(), 1);
  }

  void DDValuesAndDDPlay() {
    DDRig rig;
    QVERIFY(rig.solver.Loaded());
    using namespace zarvo::viewer;
    constexpr int kHearts = 2, kClubs = 0;
    QCOMPARE(rig.DDResult(), std::string("10"));
    // West's heart leads hold declarer to ten; a club lead gives the eleventh, in light red.
    QCOMPARE(rig.Hand(kWest).ddValues[kHearts][11], std::optional<int>(0));
    QCOMPARE(rig.Hand(kWest).ddValues[kClubs][4], std::optional<int>(1));
    QVERIFY(rig.Hand(kWest).nonDDTint[kClubs] & (1u << 4));
    QVERIFY(!(rig.Hand(kWest).nonDDTint[kHearts] & (1u << 11)));
    // The recorded lead is selected, and it is a best card.
    QCOMPARE(rig.Hand(kWest).selected, Ref("HJ"));
    QVERIFY(rig.Hand(kWest).selectedIsBest);

    // DD Cards off: no values, no tint; kept in the options.
    QPushButton* cards = rig.Button("ButDDCards");
    QVERIFY(cards->isEnabled() && cards->isChecked());
    QTest::mouseClick(cards, Qt::LeftButton);
    QVERIFY(!rig.app.options.Options().ShowDDBidding);
    QVERIFY(!cards->isChecked());
    QCOMPARE(rig.Hand(kWest).ddValues[kHearts][11], std::optional<int>());
    QCOMPARE(rig.Hand(kWest).nonDDTint[kClubs], 0u);
    QTest::mouseClick(cards, Qt::LeftButton);
    QVERIFY(rig.app.options.Options().ShowDDBidding);

    // A club lead played by hand is tinted on the table too.
    rig.ClickCard(kWest, "C4");
    QVERIFY(rig.Trick().bySeat[kWest].tinted);
    QCOMPARE(rig.DDResult(), std::string("11"));
    rig.Key(Qt::Key_Backspace);

    // "B" plays the solver's card; the right button finishes the trick.
    rig.Key(Qt::Key_B);
    QCOMPARE(rig.Play().CardsPlayed(), 1);
    QCOMPARE(rig.OnTable(kWest), Ref("HJ"));
    QVERIFY(!rig.Trick().bySeat[kWest].tinted);
    QTest::mouseClick(rig.Button("ButDDPlay"), Qt::RightButton);
    QCOMPARE(rig.Play().CardsPlayed(), 4);
    QCOMPARE(rig.Play().TrickWinners()[0], kEast);
    QCOMPARE(rig.DDResult(), std::string("10"));
    // Ctrl+B and Shift+B play a whole trick as well; Ctrl+B opens no file while a deal is shown.
    rig.Key(Qt::Key_B, Qt::ShiftModifier);
    QCOMPARE(rig.Play().CardsPlayed(), 8);
    QCOMPARE(rig.DDResult(), std::string("10"));
    QVERIFY(rig.window->Action("OpenBridgeFile1")->shortcut().isEmpty());
    rig.Key(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(rig.Play().CardsPlayed(), 12);
    QCOMPARE(rig.DDResult(), std::string("10"));
  }

  void ShowDDTricksMarksTheNonDDPlay() {
    DDRig rig;
    QVERIFY(rig.solver.Loaded());
    using namespace zarvo::viewer;
    rig.Key(Qt::Key_Period);
    QPushButton* tricks = rig.Button("DDTricksBtn");
    QVERIFY(tricks->isEnabled());
    QCOMPARE(tricks->text(), QString("Show DD Tricks"));
    QTest::mouseClick(tricks, Qt::LeftButton);
    const DDTricksState& grid = rig.window->Table()->DDTricks()->State();
    QVERIFY(grid.shown);
    QVERIFY(rig.window->Table()->DDTricks()->isVisible());
    QVERIFY(!rig.window->Table()->Trick()->isVisible());
    QCOMPARE(tricks->text(), QString("Hide DD Tricks"));
    // Columns from the opening leader West; East's club switch at trick 2 gave a trick.
    QCOMPARE(grid.seatTitles, (std::array<std::string, 4>{"W", "N", "E", "S"}));
    QCOMPARE(grid.cells[0][0], std::string("!HJ"));
    QCOMPARE(grid.cells[1][2], std::string("!CJ"));
    QCOMPARE(grid.cells[2][0], std::string());
    for (int trick = 0; trick < 13; ++trick) {
      for (int column = 0; column < 4; ++column)
        QCOMPARE(grid.nonDD[trick][column], trick == 1 && column == 2);
    }
    // The deal starts again under the grid; the next card takes the grid away.
    QCOMPARE(rig.Play().CardsPlayed(), 0);
    rig.Key(Qt::Key_Return);
    QVERIFY(!rig.window->Table()->DDTricks()->State().shown);
    QVERIFY(rig.window->Table()->Trick()->isVisible());
    QCOMPARE(tricks->text(), QString("Show DD Tricks"));
  }

  void PassedOutDealHasNoDDCommands() {
    DDRig rig;
    QVERIFY(rig.solver.Loaded());
    QTest::mouseClick(rig.Button("NextTableBtn"), Qt::LeftButton);
    QCOMPARE(rig.window->Viewer().ShownID, std::string("2"));
    QCOMPARE(rig.DDResult(), std::string("-"));
    for (const char* name : {"ButDDPlay", "ButDDCards", "DDTricksBtn", "ButActualPlay", "ButUndo"})
      QVERIFY2(!rig.Button(name)->isEnabled(), name);
    QVERIFY(!rig.window->Action("SavePlays")->isEnabled());
    rig.Key(Qt::Key_B);
    QCOMPARE(rig.Play().CardsPlayed(), 0);
  }

  void SaveDDPlayWritesTheSolversPlay() {
    DDRig rig;
    QVERIFY(rig.solver.Loaded());
    QAction* save = rig.window->Action("SavePlays");
    QVERIFY(save->isEnabled());
    QCOMPARE(save->shortcut(), QKeySequence("Ctrl+F6"));
    // No keeps the recorded play.
    rig.host.answers.push_back(false);
    save->trigger();
    QCOMPARE(rig.host.questions.back(), std::string("Overwrite cards played in .sql file?"));
    QCOMPARE(rig.app.session->FetchGameStr("1", "Play", ""),
             std::string("W,HJ,H2,HQ,H5,C4,CA,CJ,C2,*"));
    rig.host.answers.push_back(true);
    save->trigger();
    const std::string play = rig.app.session->FetchGameStr("1", "Play", "");
    QCOMPARE(std::count(play.begin(), play.end(), ','), 52L);
    QVERIFY(play.find('*') == std::string::npos);
    QCOMPARE(rig.app.session->FetchGameStr("1", "Result", ""), std::string("10"));
    QCOMPARE(rig.app.session->FetchGameStr("1", "Auction", "empty"), std::string("empty"));
    // Shown again as stored: the solver's play is the recorded play now.
    QVERIFY(rig.Play().RecordedPlayPresent());
    QCOMPARE(rig.Play().RecordedCards(), 52);
    QVERIFY(rig.Button("ButActualPlay")->isEnabled());
  }
};

QTEST_MAIN(PlayControllerTest)
#include "play_controller_test.moc"
