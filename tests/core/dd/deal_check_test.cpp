// What the solver library would refuse in a deal text, said with the hand and the card.
#include "dd/deal_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvo::dd {
namespace {

constexpr const char* kDeal =
    "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872";

TEST(DealCheck, TableDealsNameTheHandAndTheCard) {
  const struct {
    std::string text;
    int handSize;
    std::string message;
  } cases[] = {
      {kDeal, 13, ""},
      // Lower case, another first seat, "10" for the ten, "-" for an empty hand: as the library
      // reads them.
      {"e:jt9.aqj.kqt9.ak3 8765.T982.A7.J95 43.654.J643.T872 AKQ2.K73.852.Q64", 13, ""},
      {"W:- - A... -", 0,
       "No valid card: East has 1 card, the other hands 0; every hand "
       "must hold as many"},
      {"N:A... K... Q... J...", 0, ""},
      {"N:A.10.. K... Q... J...", 0,
       "No valid card: North has 2 cards, the other hands 1; every hand must hold as many"},
      // One card moved from East to North: 52 cards, but not 13 a hand.
      {"N:AKQ2.K73.852.Q643 JT9.AQJ.KQT9.AK 8765.T982.A7.J95 43.654.J643.T872", 13,
       "No of cards > 52: North has 14 cards, East 12, the other hands 13"},
      {"N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T87", 13,
       "No valid card: West has 12 cards, the other hands 13"},
      {"N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T87", 0,
       "No valid card: West has 12 cards, the other hands 13; every hand must hold as many"},
      {"N:AKQ2.K73.852.Q64 AT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872", 13,
       "Duplicated cards: SA is in North's hand and in East's"},
      {"N:AKQA.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872", 13,
       "Duplicated cards: SA is twice in North's hand"},
      {"N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T87x", 13,
       "DD error -17: 'x' in West's hand is not a card"},
      {"X:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872", 13,
       "DD error -17: 'X' before the colon is not a seat letter"},
      {"N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95", 13,
       "DD error -17: the text has 3 hands, not four"},
      {"N:AKQ2.K73.852Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872", 13,
       "DD error -17: North's hand has fewer than four suits"},
      {"N:AKQ2.K73.852.Q6.4 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872", 13,
       "DD error -17: North's hand has more than four suits"},
      {std::string(kDeal) + " 2", 13, "DD error -17: '2' follows the fourth hand"},
      {"N:- - - -", 0, "Number of cards=0: no hand holds a card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DealCheck check = CheckTableDeal(c.text, c.handSize);
    EXPECT_EQ(check.Message(), c.message);
    EXPECT_EQ(check.Ok(), c.message.empty());
  }
  // The holdings come in the program's order: North's spades AKQ2.
  const DealCheck check = CheckTableDeal(kDeal, 13);
  EXPECT_EQ(check.holdings[model::North][model::Spades],
            (1u << 14) | (1u << 13) | (1u << 12) | (1u << 2));
  EXPECT_EQ(check.cards, (std::array<int, 4>{13, 13, 13, 13}));
}

TEST(DealCheck, PositionsTakeTrickCardsFromThePlayerOnly) {
  // Library suits: 0 spades, 1 hearts.
  const TrickCard heartAce{1, 14}, heartTwo{1, 2}, heartKing{1, 13}, spadeFour{0, 4};
  const struct {
    std::string text;
    int leader;
    std::vector<TrickCard> trick;
    std::string message;
  } cases[] = {
      // East leads the ace of hearts, which the whole deal still shows in East's hand.
      {kDeal, model::East, {heartAce}, ""},
      // The same with the card already out of the hand.
      {"N:AKQ2.K73.852.Q64 JT9.QJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872",
       model::East,
       {heartAce},
       ""},
      {kDeal,
       model::East,
       {heartTwo},
       "Duplicated cards: H2 of the trick is not held by East, who plays it, but by South"},
      {kDeal,
       model::East,
       {heartAce, heartAce},
       "Duplicated cards: HA is played twice to the trick"},
      // North leads the king of hearts; East has not played to the trick yet holds a card fewer.
      {"N:AKQ2.K73.852.Q64 JT9.QJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872",
       model::North,
       {heartKing},
       "No valid card: North has 12 cards, East 12, South 13, West 13; every hand "
       "must hold 13 cards, counting the one it played to the trick"},
      {kDeal, model::West, {spadeFour}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.leader));
    EXPECT_EQ(CheckPosition(c.text, c.leader, c.trick).Message(), c.message);
  }
  const DealCheck check = CheckPosition(kDeal, model::East, {heartAce});
  EXPECT_EQ(check.cards, (std::array<int, 4>{13, 12, 13, 13}));
  EXPECT_EQ(check.holdings[model::East][model::Hearts], (1u << 12) | (1u << 11));
}

}  // namespace
}  // namespace zarvo::dd
