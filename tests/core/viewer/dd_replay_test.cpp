#include "viewer/dd_replay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "core/dd/four_spades_fixture.h"
#include "dd/dd_play.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "model/cards.h"
#include "support/scripted_host.h"
#include "viewer/card_play.h"
#include "viewer/deal_display.h"

namespace zarvo::viewer {
namespace {

using dd::testing::FourSpades;
using dd::testing::Tags;
using model::CardFromStr;
using model::TCard;

class DDReplayTest : public dd::testing::SolverDealTest {
 protected:
  /// Stores a deal under the next ID and shows it as the viewer does.
  void Show(const Tags& tags) {
    Store(tags);
    Reload();
  }
  void Reload() {
    db->ReadDeal(id, record, false);
    dd.NewDeal();
    play.NewDeal();
    play.AfterEachCard(true);
  }

  CardPlay play{app, record};
  DDReplay dd{solver, play, record, app};
};

/// No card of another hand lies between two cards of one suit.
bool Touching(const model::THandSuitArray& holdings, TCard a, TCard b) {
  if (model::CardSuit(a) != model::CardSuit(b)) return false;
  const int low = std::min(model::CardRank(a), model::CardRank(b));
  const int high = std::max(model::CardRank(a), model::CardRank(b));
  for (int seat = 0; seat < 4; ++seat) {
    for (int rank = low + 1; rank < high; ++rank) {
      if ((holdings[seat][model::CardSuit(a)] >> rank) & 1) return false;
    }
  }
  return true;
}

TEST_F(DDReplayTest, BestPlayKeepsTenTricksAndMarksEveryCard) {
  Show(FourSpades(""));
  EXPECT_EQ(dd.DDTricks(), 10);
  EXPECT_EQ(dd.DDResultText(), "10");
  bool defenceCanGive = false;
  while (play.TricksDone() < 13) {
    SCOPED_TRACE("card " + std::to_string(play.CardsPlayed() + 1));
    ASSERT_EQ(dd.DDTricks(), 10);
    const bool declarerSide = model::ArePartners(play.ToPlay(), play.Declarer());
    const std::vector<CardDDValue>& values = dd.CardValues();
    // Every playable card has a value, and only those.
    int playable = 0;
    for (TCard card : play.HandCards(play.ToPlay())) playable += play.IsPlayable(card) ? 1 : 0;
    ASSERT_EQ(static_cast<int>(values.size()), playable);
    for (const CardDDValue& v : values) {
      ASSERT_TRUE(play.IsPlayable(v.card)) << model::CardtoStr(v.card);
      if (v.isBest) {
        EXPECT_EQ(v.ddValue, 0) << model::CardtoStr(v.card);
      } else if (declarerSide) {
        EXPECT_LT(v.ddValue, 0) << model::CardtoStr(v.card);
      } else {
        EXPECT_GT(v.ddValue, 0) << model::CardtoStr(v.card);
        defenceCanGive = true;
      }
      for (const CardDDValue& w : values) {
        if (Touching(play.Holdings(), v.card, w.card)) {
          EXPECT_EQ(v.ddValue, w.ddValue)
              << model::CardtoStr(v.card) << " " << model::CardtoStr(w.card);
          EXPECT_EQ(v.isBest, w.isBest);
        }
      }
    }
    const CardDDValue* best = dd.ValueOf(dd.BestCard());
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->isBest);
    ASSERT_TRUE(dd.DDPlayOne());
  }
  EXPECT_EQ(play.DeclarerTricks(), 10);
  EXPECT_TRUE(defenceCanGive);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DDReplayTest, TheFirstSearchOfADealShownIsMadeElsewhereAndOnlyTheLatestCounts) {
  std::vector<DDReplay::AsideRequest> requests;
  dd.solveAside = [&](const DDReplay::AsideRequest& request) { requests.push_back(request); };
  auto show = [&] {
    Store(FourSpades(""));
    db->ReadDeal(id, record, false);
    play.NewDeal();
    dd.DealShown(true);
    play.AfterEachCard(true);
  };
  auto answer = [&](const DDReplay::AsideRequest& request) {
    futureTricks fut{};
    const int rc = solver.SolveBoard(request.position, -1, request.solutions, 1, &fut);
    return dd.SolvedAside(request.number, rc, fut);
  };

  // Drawn without values or a selection; nothing searched here.
  show();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(dd.WaitingAside());
  EXPECT_EQ(dd.DDResultText(), "-");
  EXPECT_TRUE(dd.CardValues().empty());
  EXPECT_EQ(play.SelectedCardCode(), 0);

  // Another deal before the answer: the first answer comes too late.
  show();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(answer(requests[0]));
  EXPECT_EQ(dd.DDResultText(), "-");
  ASSERT_TRUE(answer(requests[1]));
  EXPECT_FALSE(dd.WaitingAside());
  EXPECT_EQ(dd.DDTricks(), 10);
  EXPECT_EQ(dd.ValueOf(CardFromStr("D7"))->ddValue, 1);
  // The solver's card (a heart lead) is selected, as a search made at once would have.
  EXPECT_EQ(model::CardSuit(play.SelectedCardCode()), model::Hearts);
  EXPECT_FALSE(answer(requests[1]));

  // A card played meanwhile is searched at once; the answer for the start is not used.
  show();
  ASSERT_EQ(requests.size(), 3u);
  ASSERT_TRUE(play.PlayCard(CardFromStr("C4"), true));
  EXPECT_EQ(dd.DDTricks(), 11);
  EXPECT_FALSE(answer(requests[2]));
  EXPECT_EQ(dd.DDTricks(), 11);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DDReplayTest, OpeningLeadValuesAndLeadOfAnotherSuit) {
  Show(FourSpades(""));
  ASSERT_EQ(play.ToPlay(), model::West);
  // A heart lead holds declarer to ten; a minor-suit lead gives the eleventh trick.
  for (const char* heart : {"HJ", "HT", "H9", "H8"}) {
    ASSERT_NE(dd.ValueOf(CardFromStr(heart)), nullptr) << heart;
    EXPECT_EQ(dd.ValueOf(CardFromStr(heart))->ddValue, 0) << heart;
    EXPECT_TRUE(dd.ValueOf(CardFromStr(heart))->isBest) << heart;
  }
  EXPECT_EQ(dd.ValueOf(CardFromStr("D7"))->ddValue, 1);
  EXPECT_EQ(dd.ValueOf(CardFromStr("C4"))->ddValue, 1);
  ASSERT_TRUE(play.PlayCard(CardFromStr("C4"), true));
  EXPECT_EQ(dd.DDTricks(), 11);
}

TEST_F(DDReplayTest, DDPlayTrickCompletesTheTrickWithBestCards) {
  Show(FourSpades(""));
  play.SelectCard(CardFromStr("C4"));
  dd.DDPlayTrick();
  // The selected club was not best: the solver's heart was played instead.
  EXPECT_EQ(play.CardsPlayed(), 4);
  EXPECT_EQ(model::CardSuit(play.PlayedCards()[0].card), model::Hearts);
  EXPECT_EQ(dd.DDTricks(), 10);
}

TEST_F(DDReplayTest, AutomaticPlayFallsBackOnTheBestCard) {
  app.options.Change([](settings::TOption& o) { o.AutoPlay = true; });
  Show(FourSpades(""));
  // The user clicks the table: West, a seat the user does not hold, leads the solver's card.
  play.TableClick();
  ASSERT_EQ(play.CardsPlayed(), 1);
  EXPECT_EQ(model::CardSuit(play.PlayedCards()[0].card), model::Hearts);
  // North, dummy of the user's South, waits for the user.
  EXPECT_EQ(play.ToPlay(), model::North);
  EXPECT_EQ(dd.DDTricks(), 10);
}

TEST_F(DDReplayTest, UndoRecomputesUnderTheBusyCursor) {
  Show(FourSpades(""));
  ASSERT_TRUE(play.PlayCard(CardFromStr("C4"), true));
  ASSERT_TRUE(play.PlayCard(CardFromStr("CA"), true));
  ASSERT_EQ(dd.DDTricks(), 11);
  play.UndoTrick();
  ASSERT_EQ(play.CardsPlayed(), 0);
  EXPECT_EQ(dd.DDTricks(), 10);
  EXPECT_EQ(host.busyDepth, 0);
}

TEST_F(DDReplayTest, PassedOutDealShowsDashAndDisablesDDPlay) {
  Tags tags = FourSpades("");
  tags[4] = {"Contract", "Pass"};
  Show(tags);
  EXPECT_TRUE(play.PassedOut());
  EXPECT_EQ(dd.DDResultText(), "-");
  EXPECT_EQ(dd.DDTricks(), 0);
  EXPECT_FALSE(play.Buttons().ddPlay);
  EXPECT_FALSE(play.Buttons().ddCards);
  EXPECT_FALSE(dd.DDPlayOne());
  EXPECT_TRUE(dd.CardValues().empty());
  EXPECT_EQ(dd::DDOpeningLead(solver, record), "0");
  EXPECT_FALSE(SaveDDPlay(dd, play, *db, id, record, host));
}

TEST_F(DDReplayTest, SavedDDPlayIsWrittenAndHasNoNonDDPlays) {
  Show(FourSpades("W,HJ,H2,HA,H5"));
  host.answers = {false};
  EXPECT_FALSE(SaveDDPlay(dd, play, *db, id, record, host));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], "Overwrite cards played in .sql file?");
  EXPECT_EQ(db->FetchGameStr(id, "Play", ""), "W,HJ,H2,HA,H5");

  ASSERT_TRUE(SaveDDPlay(dd, play, *db, id, record, host));
  const std::string text = db->FetchGameStr(id, "Play", "");
  EXPECT_EQ(text.size(), 1u + 52 * 3);
  EXPECT_EQ(text.substr(0, 2), "W,");
  EXPECT_EQ(db->FetchGameStr(id, "Result", ""), "10");
  EXPECT_EQ(db->FetchGameStr(id, "Score", ""), "420");
  EXPECT_EQ(db->FetchGameStr(id, "Contract", ""), "4S");
  EXPECT_EQ(db->FetchGameStr(id, "Declarer", ""), "S");
  EXPECT_EQ(db->FetchGameStr(id, "Auction", "empty"), "empty");

  // Replayed, every card of that play was best.
  Reload();
  ASSERT_EQ(play.RecordedCards(), 52);
  EXPECT_EQ(dd.NonDDPlays(), std::vector<std::string>{"-"});
  // The user's position is kept.
  EXPECT_EQ(play.CardsPlayed(), 0);
  const DDTricksGrid grid = dd.TricksGrid();
  EXPECT_TRUE(grid.error.empty());
  EXPECT_EQ(grid.openingLeader, model::West);
  EXPECT_EQ(grid.cells[0][0], "!" + text.substr(2, 2));
}

TEST_F(DDReplayTest, NonDDPlaysListsTheCardsThatChangedTheResult) {
  // East wins the heart lead and switches to a diamond instead of cashing the hearts.
  Show(FourSpades("W,HJ,H2,HA,H5,D7,DA,DJ,D2"));
  ASSERT_TRUE(play.ActualPlayOne());
  ASSERT_TRUE(play.ActualPlayOne());
  const int before = play.CardsPlayed();
  EXPECT_EQ(dd.NonDDPlays(), std::vector<std::string>{"DJ"});
  EXPECT_EQ(play.CardsPlayed(), before);
  const DDTricksGrid grid = dd.TricksGrid();
  EXPECT_EQ(grid.cells[1][2], "!DJ");
  EXPECT_EQ(grid.cells[2][0], "");
}

TEST_F(DDReplayTest, CardNotHeldStopsTheTricksAnalysis) {
  Show(FourSpades("W,HJ,H2,HA,H5,SA,S2,S6,S5"));
  const DDTricksGrid grid = dd.TricksGrid();
  EXPECT_EQ(grid.error, "Error: SA not held by leader");
  EXPECT_TRUE(dd.NonDDPlays().empty());
}

TEST_F(DDReplayTest, DecorateShowsValuesAndTintsOfTheHandToPlay) {
  Show(FourSpades(""));
  constexpr int kHearts = 2, kClubs = 0;
  const auto shown = [&] {
    TDisplayContext context;
    context.play = &play;
    TDealDisplay display = MakeDealDisplay(record, context);
    dd.Decorate(display);
    return display;
  };
  TDealDisplay display = shown();
  EXPECT_EQ(display.score.ddResult, "10");
  // West's heart leads hold declarer to ten; a club lead gives the eleventh, in light red.
  const HandState& west = display.table.hands[model::West];
  EXPECT_EQ(west.ddValues[kHearts][11], std::optional<int>(0));
  EXPECT_EQ(west.ddValues[kClubs][4], std::optional<int>(1));
  EXPECT_TRUE(west.nonDDTint[kClubs] & (1u << 4));
  EXPECT_FALSE(west.nonDDTint[kHearts] & (1u << 11));
  EXPECT_FALSE(display.table.hands[model::North].ddValues[kClubs][2].has_value());

  // DD Cards off: neither values nor tints; the DD result stays.
  app.options.Change([](settings::TOption& o) { o.ShowDDBidding = false; });
  display = shown();
  EXPECT_FALSE(display.table.hands[model::West].ddValues[kHearts][11].has_value());
  EXPECT_EQ(display.table.hands[model::West].nonDDTint[kClubs], 0u);
  EXPECT_EQ(display.score.ddResult, "10");

  // The club lead lies on the table tinted, while NonDDPlayRed is on.
  ASSERT_TRUE(play.PlayCard(CardFromStr("C4"), true));
  EXPECT_TRUE(dd.PlayedNotBest(0));
  display = shown();
  EXPECT_TRUE(display.table.trick.bySeat[model::West].tinted);
  EXPECT_EQ(display.score.ddResult, "11");
  app.options.Change([](settings::TOption& o) { o.NonDDPlayRed = false; });
  EXPECT_FALSE(shown().table.trick.bySeat[model::West].tinted);

  // A best card is not marked; a card played silently is never marked.
  play.UndoCards(1);
  ASSERT_TRUE(play.PlayCard(CardFromStr("HJ"), true));
  EXPECT_FALSE(dd.PlayedNotBest(0));
}

TEST_F(DDReplayTest, TricksViewMarksThePlaysThatChangedTheResult) {
  Show(FourSpades("W,HJ,H2,HA,H5,D7,DA,DJ,D2"));
  const std::optional<DDTricksState> view = dd.TricksView();
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->seatTitles, (std::array<std::string, 4>{"W", "N", "E", "S"}));
  EXPECT_EQ(view->cells[1][2], "!DJ");
  for (int trick = 0; trick < 13; ++trick) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(view->nonDD[trick][column], trick == 1 && column == 2) << trick << column;
    }
  }
  EXPECT_EQ(host.busyDepth, 0);

  Show(FourSpades("W,HJ,H2,HA,H5,SA,S2,S6,S5"));
  EXPECT_FALSE(dd.TricksView().has_value());
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), "Error: SA not held by leader");
}

TEST_F(DDReplayTest, FourSpadesLosingCardShowsMinusOne) {
  Show(FourSpades(""));
  // The defence cashes its hearts, East's club goes to dummy's ace: dummy on lead, trumps
  // not drawn, East void in clubs.
  for (const char* card : {"HJ", "H2", "HA", "H5", "HK", "H6", "H8", "H3", "HQ", "H7", "H9", "H4",
                           "CJ", "C2", "C4", "CA"}) {
    ASSERT_TRUE(play.PlayCard(CardFromStr(card), true)) << card;
  }
  ASSERT_EQ(play.ToPlay(), model::North);
  EXPECT_EQ(dd.DDTricks(), 10);
  EXPECT_EQ(dd.DDResultText(), "10");
  const struct {
    const char* card;
    int value;
    bool best;
  } expected[] = {
      {"S5", 0, true}, {"S2", 0, true}, {"DA", 0, true}, {"CK", -1, false}, {"CQ", -1, false}};
  for (const auto& e : expected) {
    const CardDDValue* v = dd.ValueOf(CardFromStr(e.card));
    ASSERT_NE(v, nullptr) << e.card;
    EXPECT_EQ(v->ddValue, e.value) << e.card;
    EXPECT_EQ(v->isBest, e.best) << e.card;
  }
}

}  // namespace
}  // namespace zarvo::viewer
