#include "play_controller.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "controls/bidding_grid.h"
#include "controls/hand_widget.h"
#include "controls/score_panel.h"
#include "controls/table_widget.h"
#include "controls/trick_area.h"
#include "files/file_session.h"
#include "host/app_state.h"
#include "host/scripted_host.h"
#include "model/cards.h"
#include "settings/environment.h"
#include "solver_form.h"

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
  struct Rig {
    QTemporaryDir dir;
    zarvo::host::ScriptedHost host;
    zarvo::host::AppState app{host};
    std::unique_ptr<TSolver> window;

    Rig() {
      const std::string root = dir.path().toStdString();
      app.options.Open(host, zarvo::settings::TableEnvironment({{"HOME", root},
                                                                {"ZARVO_DATA_DIR", root + "/data"},
                                                                {"ZARVO_DOCUMENTS_DIR", root}}));
      host.messages.clear();
      window = std::make_unique<TSolver>(app);
      window->resize(1100, 820);
    }
    void Open() {
      const QString target = dir.filePath("tables.pbn");
      QFile::copy(QStringLiteral(ZARVO_FIXTURES_DIR) + "/viewer/tables.pbn", target);
      QVERIFY(window->OpenFiles({target}));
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
    rig.ClickCard(kSouth, "DA");
    QCOMPARE(rig.OnTable(kWest), Ref("D3"));
    QCOMPARE(rig.Trick().toPlay, kNorth);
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
};

QTEST_MAIN(PlayControllerTest)
#include "play_controller_test.moc"
