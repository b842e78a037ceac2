#include "viewer/card_play.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "core/files/db_test_support.h"
#include "dd/solver_client.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "model/cards.h"
#include "support/scripted_host.h"
#include "viewer/dd_replay.h"

namespace zarvo::viewer {
namespace {

using model::CardFromStr;
using model::TCard;
using Tags = std::vector<std::pair<std::string, std::string>>;

TCard C(const char* text) {
  return CardFromStr(text);
}

/// The deals of a small PBN file as tag lists: just enough of PBN for the fixtures (one tag
/// per line, the Play section's card lines up to the next blank line).
std::vector<Tags> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZARVO_FIXTURES_DIR) + "/card_play/" + name);
  std::vector<Tags> deals;
  std::string line;
  bool inPlay = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      inPlay = false;
      continue;
    }
    if (line[0] == '%') continue;
    if (line[0] == '[') {
      size_t blank = line.find(' ');
      size_t open = line.find('"');
      size_t close = line.rfind('"');
      std::string tag = line.substr(1, blank - 1);
      std::string value = line.substr(open + 1, close - open - 1);
      if (tag == "Board") deals.emplace_back();
      deals.back().emplace_back(tag, value);
      inPlay = tag == "Play";
      continue;
    }
    if (inPlay) {
      std::string& play = deals.back().back().second;
      size_t pos = 0;
      while (pos < line.size()) {
        size_t end = line.find(' ', pos);
        if (end == std::string::npos) end = line.size();
        if (end > pos) play += "," + line.substr(pos, end - pos);
        pos = end + 1;
      }
    }
  }
  return deals;
}

std::string TagOf(const Tags& tags, const std::string& name) {
  for (const auto& [tag, value] : tags) {
    if (tag == name) return value;
  }
  return "";
}

/// A deal database in a temporary folder, the record of the deal on view and its play engine.
class CardPlayTest : public files::testing::TempDatabaseTest {
 protected:

  void Store(const std::string& id, const Tags& tags) {
    files::testing::StoreDeal(*db, std::stoi(id), tags);
  }
  /// Loads a deal and shows it as the viewer does: a new deal, then AfterEachCard.
  void Show(const std::string& id) {
    db->ReadDeal(id, record, false);
    play.NewDeal();
    play.AfterEachCard(true);
    play.ShowPendingMessages();
  }
  /// Stores the fixture deals under their board numbers.
  std::vector<Tags> StoreFixture() {
    std::vector<Tags> deals = ReadFixture("replays.pbn");
    for (const Tags& deal : deals) Store(TagOf(deal, "Board"), deal);
    return deals;
  }
  void PlayAll(std::initializer_list<const char*> cards) {
    for (const char* card : cards) ASSERT_TRUE(play.PlayCard(C(card), true)) << card;
  }
  void ReplayTo(int cards) {
    while (play.CardsPlayed() < cards && play.ActualPlayOne()) {
    }
    ASSERT_EQ(play.CardsPlayed(), cards);
  }
  void SetAutoPlay(bool on) {
    app.options.Change([on](settings::TOption& o) { o.AutoPlay = on; });
  }

  files::TFillRecord record{app};
  CardPlay play{app, record};
};

// North void in hearts, East void in diamonds after one round, West holding a singleton.
constexpr const char* kDeal =
    "N:AKQJ..AKQJT98.32 5432.AKQJ.2.AKQJ T98.T98.7654.T98 76.765432.3.7654";

struct TrickCase {
  const char* name;
  const char* contract;
  const char* declarer;
  std::vector<const char*> cards;
  int lastWinner;
  int declarerTricks;
  const char* deal = kDeal;
};

// East holds every spade, South every diamond; West's trumps are higher than North's.
constexpr const char* kVoidsDeal =
    "N:.765432..AKQJT98 AKQJT98765432... ..AKQJT98765432. .AKQJT98..765432";

TEST_F(CardPlayTest, TrickWinnersFollowSuitAndTrumps) {
  const std::vector<TrickCase> cases = {
      {"a diamond discard does not win a heart trick",
       "4S",
       "S",
       {"H2", "DA", "HJ", "HT"},
       model::East,
       0},
      {"a ruff wins", "4S", "S", {"H2", "SJ", "HA", "H8"}, model::North, 1},
      {"an over-ruff beats the ruff",
       "4S",
       "W",
       {"DA", "D2", "D4", "D3", "DK", "S2", "D5", "S6"},
       model::West,
       1},
      {"a ruff not over-ruffed wins",
       "4S",
       "W",
       {"DA", "D2", "D4", "D3", "DK", "S2", "D5", "C4"},
       model::East,
       1},
      {"no-trump never ruffs",
       "3NT",
       "W",
       {"DA", "D2", "D4", "D3", "DK", "S2", "D5", "S6"},
       model::North,
       0},
      {"an under-ruff does not beat the ruff",
       "4H",
       "N",
       {"SA", "D2", "HA", "H2"},
       model::West,
       0,
       kVoidsDeal},
  };
  int id = 0;
  for (const TrickCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = std::to_string(++id);
    Store(key, {{"Board", key},
                {"Deal", c.deal},
                {"Contract", c.contract},
                {"Declarer", c.declarer},
                {"Result", "9"}});
    Show(key);
    for (const char* card : c.cards) ASSERT_TRUE(play.PlayCard(C(card), true)) << card;
    const int trick = play.TricksDone() - 1;
    EXPECT_EQ(play.TrickWinners()[trick], c.lastWinner);
    EXPECT_EQ(play.Leader(), c.lastWinner);
    EXPECT_EQ(play.ToPlay(), c.lastWinner);
    EXPECT_EQ(play.DeclarerTricks(), c.declarerTricks);
    const int declarerSide = play.DeclarerTricks();
    const int otherSide = play.TricksDone() - declarerSide;
    const bool nsDeclares = model::SideCode(play.Declarer()) == 1;
    EXPECT_EQ(play.TricksNS(), nsDeclares ? declarerSide : otherSide);
    EXPECT_EQ(play.TricksEW(), nsDeclares ? otherSide : declarerSide);
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CardPlayTest, PlayingACardMovesTheState) {
  Store("1", {{"Board", "1"}, {"Deal", kDeal}, {"Contract", "4S"}, {"Declarer", "S"}});
  Show("1");
  EXPECT_EQ(play.Leader(), model::West);
  EXPECT_EQ(play.ToPlay(), model::West);
  EXPECT_EQ(play.TrickPos(), 1);
  EXPECT_EQ(play.LastPlayer(), model::NoSeat);
  EXPECT_FALSE(play.DummyFaceUp());
  EXPECT_FALSE(play.Buttons().undo);
  EXPECT_FALSE(play.Buttons().actualPlay);  // nothing recorded

  PlayAll({"H2"});
  EXPECT_TRUE(play.DummyFaceUp());
  EXPECT_EQ(play.LedSuit(), model::Hearts);
  EXPECT_EQ(play.WinSeat(), model::West);
  EXPECT_EQ(play.LastPlayer(), model::West);
  EXPECT_EQ(play.ToPlay(), model::North);
  EXPECT_EQ(play.TrickPos(), 2);
  EXPECT_EQ(play.PlayedCards()[0], (PlayEntry{C("H2"), model::West}));
  EXPECT_EQ(model::HoldingLength(play.Holdings()[model::West][model::Hearts]), 5);
  EXPECT_TRUE(play.Buttons().undo);

  // The completed trick stays on the table until the next card or a click on the table.
  PlayAll({"DA", "HJ", "HT"});
  auto table = play.TableCards();
  EXPECT_EQ(table[model::West], C("H2"));
  EXPECT_EQ(table[model::South], C("HT"));
  EXPECT_EQ(play.CurrentTrick().size(), 0u);
  play.TableClick();
  EXPECT_EQ(play.TableCards(), (std::array<TCard, 4>{}));
  PlayAll({"HA"});
  table = play.TableCards();
  EXPECT_EQ(table[model::East], C("HA"));
  EXPECT_EQ(table[model::West], 0);
  ASSERT_EQ(play.CurrentTrick().size(), 1u);
  EXPECT_EQ(play.CurrentTrick()[0].seat, model::East);
}

TEST_F(CardPlayTest, FollowingSuitDecidesWhatIsPlayable) {
  Store("1", {{"Board", "1"}, {"Deal", kDeal}, {"Contract", "4S"}, {"Declarer", "S"}});
  Show("1");
  EXPECT_TRUE(play.IsPlayable(C("S7")));   // West leads anything
  EXPECT_FALSE(play.IsPlayable(C("SA")));  // North's card
  EXPECT_FALSE(play.ClickCard(C("SA")));   // ignored
  PlayAll({"H2"});
  EXPECT_TRUE(play.IsPlayable(C("DA")));  // North has no heart
  EXPECT_TRUE(play.IsPlayable(C("SA")));
  PlayAll({"DA"});
  EXPECT_TRUE(play.IsPlayable(C("HA")));  // East must follow
  EXPECT_FALSE(play.IsPlayable(C("CA")));
  EXPECT_FALSE(play.ClickCard(C("CA")));
  EXPECT_EQ(play.CardsPlayed(), 2);
  auto playable = play.PlayableHoldings(model::East);
  EXPECT_EQ(playable[model::Hearts], play.Holdings()[model::East][model::Hearts]);
  EXPECT_EQ(playable[model::Clubs], 0u);
  EXPECT_EQ(play.PlayableHoldings(model::North), (std::array<model::Holding, 4>{}));

  // A card the hand does not hold: the file's error, and nothing changes.
  EXPECT_FALSE(play.PlayCard(C("SA"), true));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Error in Bridge file - card not found in hand!");
  EXPECT_EQ(play.CardsPlayed(), 2);
  EXPECT_EQ(play.ToPlay(), model::East);
}

TEST_F(CardPlayTest, EveryRecordedPlayReplaysToItsResult) {
  for (const Tags& deal : StoreFixture()) {
    const std::string board = TagOf(deal, "Board");
    SCOPED_TRACE("board " + board);
    host.messages.clear();
    Show(board);
    while (play.ActualPlayOne()) {
    }
    if (board == "7") {
      // East's recorded club is not East's: the play stops there, with the file's error
      // once, after the deal is shown; replaying up to it and showing the deal again say
      // nothing more.
      EXPECT_EQ(play.RecordedCards(), 9);
      EXPECT_EQ(play.CardsPlayed(), 9);
      Show(board);
      EXPECT_EQ(host.messages,
                std::vector<std::string>(1, "Error in Bridge file - card not found in hand!"));
      continue;
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(play.CardsPlayed(), play.RecordedCards());
    ASSERT_EQ(static_cast<int>(play.RecordedPlay().size()), play.RecordedCards());
    for (int i = 0; i < play.CardsPlayed(); ++i) {
      EXPECT_EQ(play.PlayedCards()[i], play.RecordedPlay()[i]);
    }
    EXPECT_EQ(play.DeclarerTricks(), play.RecordedDeclarerTricks());
    if (play.RecordedCards() == 52) {
      EXPECT_EQ(play.DeclarerTricks(), record.Tricks);
      EXPECT_EQ(play.LastTrickWinner(), record.TrickWinner[12]);
      EXPECT_FALSE(play.Buttons().ddPlay);
      EXPECT_TRUE(play.ClaimMessage().empty());
    }
  }
}

TEST_F(CardPlayTest, ClaimAcceptedWhenTheTenthTrickOfANineTrickRecordIsDue) {
  StoreFixture();
  Show("2");
  EXPECT_EQ(play.RecordedCards(), 36);
  ReplayTo(35);
  EXPECT_TRUE(play.ClaimMessage().empty());
  EXPECT_TRUE(play.Buttons().actualPlay);
  ASSERT_TRUE(play.ActualPlayOne());
  EXPECT_EQ(play.ClaimMessage(), "Claim accepted");
  EXPECT_EQ(play.NextActual(), 0);
  EXPECT_FALSE(play.Buttons().actualPlay);
  EXPECT_FALSE(play.Buttons().actualTrick);
  EXPECT_TRUE(host.messages.empty());  // a label beside the table, not a message box

  // Hidden on undo, shown again when the tenth trick is due again, hidden on reset.
  play.UndoCards(1);
  EXPECT_TRUE(play.ClaimMessage().empty());
  EXPECT_EQ(play.CardsPlayed(), 35);
  ASSERT_TRUE(play.ActualPlayOne());
  EXPECT_EQ(play.ClaimMessage(), "Claim accepted");
  play.ResetDeal();
  EXPECT_TRUE(play.ClaimMessage().empty());
  EXPECT_EQ(play.CardsPlayed(), 0);
}

TEST_F(CardPlayTest, RecordedPlayAppliesOnlyToTheRecordedContract) {
  StoreFixture();
  Show("1");
  EXPECT_TRUE(play.RecordedPlayApplies());
  EXPECT_EQ(play.NextActual(), C("HK"));
  EXPECT_TRUE(play.SelectedIsRecorded());
  EXPECT_EQ(play.SelectedCardCode(), C("HK"));

  // The contract changed for viewing (same deal, other strain): the record is not used.
  record.SetContract(model::StrToBid("4H"));
  play.StartPlay();
  EXPECT_FALSE(play.RecordedPlayApplies());
  EXPECT_EQ(play.NextActual(), 0);
  EXPECT_EQ(play.RecordedCards(), 52);  // the record itself is still known
  record.SetContract(model::StrToBid("4SX"));
  play.StartPlay();
  EXPECT_TRUE(play.RecordedPlayApplies());

  // A play holding only its leader, or its leader and one "-", is no play.
  for (const char* board : {"8", "9"}) {
    Show(board);
    EXPECT_FALSE(play.RecordedPlayPresent()) << board;
    EXPECT_EQ(play.NextActual(), 0);
    PlayAll({"HK"});
    EXPECT_TRUE(play.ClaimMessage().empty());
  }
}

TEST_F(CardPlayTest, LeavingTheRecordedPlayOffersOnlyCardsStillPlayable) {
  StoreFixture();
  Show("1");  // the record: West HK, North HA, East H9, South D9
  PlayAll({"HJ"});
  EXPECT_EQ(play.NextActual(), C("HA"));  // still a fine card for North
  play.ResetDeal();
  PlayAll({"S2"});
  // North's recorded HA would revoke now: no recorded card, no claim, no file error.
  EXPECT_EQ(play.NextActual(), 0);
  EXPECT_FALSE(play.ActualPlayOne());
  EXPECT_TRUE(play.ClaimMessage().empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CardPlayTest, ActualTrickPlaysTheRestOfTheTrick) {
  StoreFixture();
  Show("1");
  play.ActualTrick();
  EXPECT_EQ(play.CardsPlayed(), 4);
  PlayAll({"DK"});  // North leads the recorded card by hand
  EXPECT_TRUE(play.HandleKey(PlayKey::Period, true));
  EXPECT_EQ(play.CardsPlayed(), 8);
  EXPECT_TRUE(play.HandleKey(PlayKey::Period, false));
  EXPECT_EQ(play.CardsPlayed(), 9);
  EXPECT_EQ(play.PlayedCards()[8].card, C("CQ"));
}

TEST_F(CardPlayTest, UndoTakesBackOneCardOrTheTrick) {
  StoreFixture();
  Show("4");     // 1NT by West; North leads; East (declarer's side) wins the third trick
  ReplayTo(10);  // third trick: South C3, West C6
  const auto before = play.Holdings();
  EXPECT_EQ(play.DeclarerTricks(), 0);
  EXPECT_EQ(play.ToPlay(), model::North);

  EXPECT_TRUE(play.HandleKey(PlayKey::Backspace, false));
  EXPECT_EQ(play.CardsPlayed(), 9);
  EXPECT_EQ(play.ToPlay(), model::West);
  EXPECT_EQ(play.LastPlayer(), model::South);
  EXPECT_EQ(play.Leader(), model::South);
  EXPECT_EQ(play.LedSuit(), model::Clubs);
  EXPECT_TRUE((play.Holdings()[model::West][model::Clubs] >> 6) & 1u);
  EXPECT_EQ(play.Holdings()[model::South], before[model::South]);
  EXPECT_EQ(play.TableCards()[model::South], C("C3"));
  EXPECT_EQ(play.TableCards()[model::West], 0);
  EXPECT_EQ(play.NextActual(), C("C6"));

  ReplayTo(12);
  EXPECT_EQ(play.DeclarerTricks(), 1);
  EXPECT_EQ(play.ToPlay(), model::East);
  EXPECT_EQ(play.TricksEW(), 1);
  EXPECT_EQ(play.TricksNS(), 2);
  EXPECT_TRUE(play.HandleKey(PlayKey::Backspace, true));
  EXPECT_EQ(play.CardsPlayed(), 8);
  EXPECT_EQ(play.DeclarerTricks(), 0);
  EXPECT_EQ(play.ToPlay(), model::South);
  EXPECT_EQ(play.Leader(), model::South);
  EXPECT_EQ(play.TrickWinners()[2], model::NoSeat);
  EXPECT_EQ(play.TableCards(), (std::array<TCard, 4>{}));

  // Mid-trick, Ctrl+Backspace takes back the cards of the trick only.
  ReplayTo(10);
  play.UndoToTrickStart();
  EXPECT_EQ(play.CardsPlayed(), 8);
  EXPECT_EQ(play.Holdings(), ([&] {
              auto h = before;
              h[model::South][model::Clubs] |= 1u << 3;
              h[model::West][model::Clubs] |= 1u << 6;
              return h;
            }()));

  // One-card undo at the start of a trick replays the three cards before it.
  ReplayTo(12);
  play.UndoCards(1);
  EXPECT_EQ(play.CardsPlayed(), 11);
  EXPECT_EQ(play.DeclarerTricks(), 0);
  EXPECT_EQ(play.ToPlay(), model::East);
  EXPECT_EQ(play.TableCards()[model::North], C("C7"));

  // With one card played, undo is a reset; with none it does nothing.
  play.ResetDeal();
  ReplayTo(1);
  play.UndoCards(1);
  EXPECT_EQ(play.CardsPlayed(), 0);
  EXPECT_FALSE(play.DummyFaceUp());
  EXPECT_FALSE(play.HandleKey(PlayKey::Backspace, false));
  EXPECT_EQ(play.CardsPlayed(), 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CardPlayTest, UndoTrickAloneTakesBackTheWholeLastTrick) {
  StoreFixture();
  Show("4");
  ReplayTo(12);
  play.UndoTrick();
  EXPECT_EQ(play.CardsPlayed(), 8);
  EXPECT_EQ(play.DeclarerTricks(), 0);
  // Replaying the same cards gives the same count again.
  ReplayTo(12);
  EXPECT_EQ(play.DeclarerTricks(), 1);
}

TEST_F(CardPlayTest, AutoPlayForEastDeclaringPlaysNorthToo) {
  SetAutoPlay(true);
  app.bottomSeat = model::South;
  StoreFixture();
  Show("3");                         // 2H by East: South leads
  EXPECT_EQ(play.CardsPlayed(), 0);  // the opening lead waits for the user
  ASSERT_TRUE(play.ClickCard(C("HA")));
  // West, North (partner of a defender at the bottom) and East follow by themselves.
  EXPECT_EQ(play.CardsPlayed(), 4);
  EXPECT_EQ(play.ToPlay(), model::South);
  ASSERT_TRUE(play.ClickCard(C("S9")));
  EXPECT_EQ(play.CardsPlayed(), 8);
  EXPECT_EQ(play.ToPlay(), model::North);  // North won: the new trick waits
  play.TableClick();
  EXPECT_EQ(play.CardsPlayed(), 10);  // North leads, East follows, South's turn
  EXPECT_EQ(play.ToPlay(), model::South);
  EXPECT_EQ(play.PlayedCards()[8], (PlayEntry{C("CA"), model::North}));
}

TEST_F(CardPlayTest, AutoPlayForNorthDeclaringLeavesNorthAndSouthToTheUser) {
  SetAutoPlay(true);
  app.bottomSeat = model::South;
  StoreFixture();
  Show("6");  // 4H by North: East leads
  EXPECT_EQ(play.CardsPlayed(), 0);
  play.TableClick();  // East leads by itself
  EXPECT_EQ(play.CardsPlayed(), 1);
  EXPECT_EQ(play.ToPlay(), model::South);
  ASSERT_TRUE(play.ClickCard(C("C5")));
  EXPECT_EQ(play.CardsPlayed(), 3);  // West followed; North is dummy, the user's
  EXPECT_EQ(play.ToPlay(), model::North);
  ASSERT_TRUE(play.ClickCard(C("C4")));
  EXPECT_EQ(play.CardsPlayed(), 4);

  // Without AutoPlay the table click does nothing.
  SetAutoPlay(false);
  play.ResetDeal();
  play.TableClick();
  EXPECT_EQ(play.CardsPlayed(), 0);
}

TEST_F(CardPlayTest, AutoPlayTakesTheBestCardWithoutARecordedPlay) {
  SetAutoPlay(true);
  app.bottomSeat = model::South;
  Store("1", {{"Board", "1"}, {"Deal", kDeal}, {"Contract", "4S"}, {"Declarer", "S"}});
  Show("1");
  play.TableClick();  // no recorded card and no solver: West waits
  EXPECT_EQ(play.CardsPlayed(), 0);

  dd::SolverClient solver{host};
  ASSERT_TRUE(solver.Load(ZARVO_BIN_DIR));
  DDReplay dd{solver, play, record, app};
  play.TableClick();
  // West leads the solver's card, North is declarer's dummy (the user's); it waits.
  EXPECT_EQ(play.CardsPlayed(), 1);
  EXPECT_EQ(play.ToPlay(), model::North);
  // The best card is the default for Enter when there is no recorded card.
  EXPECT_NE(play.SelectedCardCode(), 0);
  EXPECT_EQ(play.SelectedCardCode(), dd.BestCard());
  EXPECT_FALSE(play.SelectedIsRecorded());
  EXPECT_TRUE(play.HandleKey(PlayKey::Enter, false));
  // East follows by itself with the solver's card, South waits.
  EXPECT_EQ(play.CardsPlayed(), 3);
  EXPECT_EQ(play.ToPlay(), model::South);
}

TEST_F(CardPlayTest, KeysSelectPlayableCardsWithWrapAndPlayThem) {
  Store("1", {{"Board", "1"}, {"Deal", kDeal}, {"Contract", "4S"}, {"Declarer", "S"}});
  Show("1");
  PlayAll({"C4"});  // North holds C3 and C2: those are the only playable cards
  EXPECT_EQ(play.SelectedCard(), CardPlay::kNoSelection);
  EXPECT_TRUE(play.HandleKey(PlayKey::Right, false));
  EXPECT_EQ(play.SelectedCardCode(), C("C3"));
  EXPECT_EQ(play.SelectedCard(), 12);  // AKQJ of spades, seven diamonds, then clubs
  play.SelectNext();
  EXPECT_EQ(play.SelectedCardCode(), C("C2"));
  EXPECT_TRUE(play.HandleKey(PlayKey::PageDown, false));  // wraps to the first playable
  EXPECT_EQ(play.SelectedCardCode(), C("C3"));
  EXPECT_TRUE(play.HandleKey(PlayKey::Left, false));  // wraps backwards
  EXPECT_EQ(play.SelectedCardCode(), C("C2"));
  play.SelectPrevious();
  EXPECT_EQ(play.SelectedCardCode(), C("C3"));
  EXPECT_TRUE(play.HandleKey(PlayKey::Enter, false));
  EXPECT_EQ(play.PlayedCards()[1].card, C("C3"));
  EXPECT_EQ(play.ToPlay(), model::East);

  // Leading, every card is playable: Page Up from none goes to the last card.
  EXPECT_TRUE(play.HandleKey(PlayKey::Home, false));
  EXPECT_EQ(play.CardsPlayed(), 0);
  play.HandleKey(PlayKey::PageUp, false);
  EXPECT_EQ(play.SelectedCardCode(), C("C4"));
  EXPECT_EQ(play.SelectedCard(), 13);
  EXPECT_FALSE(play.SelectCard(C("SA")));  // not West's

  // No recorded card: "." does nothing.
  EXPECT_FALSE(play.HandleKey(PlayKey::Period, false));
}

TEST_F(CardPlayTest, EnterIsIgnoredAfterThirteenTricks) {
  StoreFixture();
  Show("1");
  ReplayTo(52);
  EXPECT_EQ(play.TricksDone(), 13);
  EXPECT_FALSE(play.HandleKey(PlayKey::Enter, false));
  EXPECT_FALSE(play.PlayCard(C("SA"), true));
  EXPECT_TRUE(host.messages.empty());
  PlayButtons buttons = play.Buttons();
  EXPECT_FALSE(buttons.actualPlay);
  EXPECT_FALSE(buttons.ddPlay);
  EXPECT_FALSE(buttons.ddCards);
  EXPECT_TRUE(buttons.undo);
}

TEST_F(CardPlayTest, PassedOutDealCannotBePlayed) {
  StoreFixture();
  Show("10");
  EXPECT_TRUE(play.PassedOut());
  EXPECT_FALSE(play.IsPlayable(C("HK")));
  EXPECT_FALSE(play.PlayCard(C("HK"), true));
  play.SelectNext();
  EXPECT_EQ(play.SelectedCardCode(), 0);
  EXPECT_FALSE(play.Buttons().ddPlay);
  EXPECT_FALSE(play.Buttons().ddCards);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CardPlayTest, PlayNoteOfACardIsShownWithIt) {
  StoreFixture();
  Show("1");
  ASSERT_TRUE(play.ActualPlayOne());
  EXPECT_EQ(play.PlayNote(), "!HK top of a sequence");
  ASSERT_TRUE(play.ActualPlayOne());
  EXPECT_EQ(play.PlayNote(), "");
}

TEST_F(CardPlayTest, HooksRunForShownCardsOnly) {
  StoreFixture();
  Show("1");
  std::vector<PlayEntry> played;
  play.OnCardPlayed([&](const PlayEntry& entry) { played.push_back(entry); });
  ASSERT_TRUE(play.ActualPlayOne());
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], (PlayEntry{C("HK"), model::West}));

  {
    CardPlay::SilentReplay silent(play);
    EXPECT_TRUE(play.UndoRunning());
    ASSERT_TRUE(play.PlayCard(play.NextActual(), false));
  }
  EXPECT_FALSE(play.UndoRunning());
  EXPECT_EQ(played.size(), 1u);

  // Undo replays silently.
  ReplayTo(6);
  played.clear();
  play.UndoCards(1);
  EXPECT_TRUE(played.empty());

  // A pending edit that was stored takes the place of the card.
  play.SetBeforeCardHook([] { return false; });
  EXPECT_FALSE(play.ActualPlayOne());
  EXPECT_EQ(play.CardsPlayed(), 5);
}

}  // namespace
}  // namespace zarvo::viewer
