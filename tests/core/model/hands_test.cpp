#include "model/hands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvo::model {
namespace {

/// Holdings from "S.H.D.C" text, as in a deal text.
std::array<Holding, 4> Hand(const std::string& text) {
  const DealTextResult read = ReadDealStr("N:" + text);
  EXPECT_TRUE(read.valid) << text;
  return read.holdings[North];
}

Holding Suit(const std::string& ranks) {
  Holding h = 0;
  for (char c : ranks) h |= RankBitFromChar(c);
  return h;
}

// Expected figures worked out by hand from the evaluation rules.
struct Figures {
  std::string hand;
  int pattern;
  int hcp;
  double lengthPoints;
  int controls;
  double losers;
  double kaplanRubens;
  int zar;
  int keyCount;
  TSuit longest;
  TSuit second;
  TSuit shortest;
};

TEST(HandEvaluation, FiguresOfWholeHands) {
  const std::vector<Figures> cases{
      // 4-3-3-3: the Kaplan-Rubens deduction is 0.5.
      {"AKQ2.K73.852.Q64", 4333, 14, 0, 4, 7.5, 13.35, 26, 3, Spades, Clubs, Clubs},
      // 5-5-3-0: longest is the higher five-card suit, second the lower one.
      {".AJT.KQT98.J9875", 5530, 11, 2, 3, 6, 14.55, 29, 2, Diamonds, Clubs, Spades},
      // a long suit without queen brings quality points; 8-2-2-1.
      {"K9876543.K2.32.2", 8221, 6, 4, 2, 6, 11.6, 25, 2, Spades, Diamonds, Clubs},
      // a suit of ten is written with two digits.
      {"AKQJT98765.432..", 10300, 10, 6, 3, 3, 21.5, 36, 2, Spades, Hearts, Clubs},
      // 4-4-4-1: second longest is the lowest-ranking other four-card suit.
      {"AK32.Q432.J432.5", 4441, 10, 0, 3, 7.5, 10.75, 24, 2, Spades, Diamonds, Clubs},
  };
  for (const Figures& f : cases) {
    SCOPED_TRACE(f.hand);
    THands h(South);
    h.SetHoldings(Hand(f.hand));
    EXPECT_EQ(h.pattern, f.pattern);
    EXPECT_EQ(h.hcp, f.hcp);
    EXPECT_DOUBLE_EQ(h.lengthPoints, f.lengthPoints);
    EXPECT_DOUBLE_EQ(h.hcpPlusLength, f.hcp + f.lengthPoints);
    EXPECT_EQ(h.controls, f.controls);
    EXPECT_DOUBLE_EQ(h.losers, f.losers);
    EXPECT_NEAR(h.kaplanRubens, f.kaplanRubens, 1e-9);
    EXPECT_EQ(h.zar, f.zar);
    EXPECT_EQ(h.keyCount, f.keyCount);
    EXPECT_EQ(h.LongestSuit(), f.longest);
    EXPECT_EQ(h.SecondLongestSuit(), f.second);
    EXPECT_EQ(h.ShortestSuit(), f.shortest);
  }
}

TEST(HandEvaluation, PatternDeductionOfKaplanRubens) {
  // Same suits, once as 4-3-3-3 and once with one card moved: the sums differ only by what
  // the suits themselves are worth.
  THands flat;
  flat.SetHoldings(Hand("8765.432.432.432"));
  EXPECT_EQ(flat.pattern, 4333);
  EXPECT_DOUBLE_EQ(flat.kaplanRubens, -0.5);
  THands other;
  other.SetHoldings(Hand("87654.432.432.32"));
  EXPECT_EQ(other.pattern, 5332);
  EXPECT_DOUBLE_EQ(other.kaplanRubens, 0);  // the doubleton's 1, less 1 for the pattern
}

TEST(HandEvaluation, KaplanRubensSuitValues) {
  const std::vector<std::pair<std::string, double>> cases{
      {"", 3},             // void
      {"K", 2.8},          // singleton king: 0.3 + 0.5 + 2
      {"Q2", 1.65},        // 0.4 + 0.25 + 1
      {"AQ", 5.7},         // 1.2 + 3 + 0.5 (queen with ace) + 1 (doubleton)
      {"AKJ9", 8.9},       // nine with three honours and no eight or ten: +0.5 quality
      {"AK98765432", 15},  // ten cards without queen and jack: +3 quality
      {"AQ65432", 8.9},    // seven cards with queen, without jack: +1 quality
      {"AJT", 5.3},        // ten with jack, ten with two honours
      {"KQT98", 6.5},
      {"J9875", 0.75},
  };
  for (const auto& [ranks, value] : cases) {
    EXPECT_NEAR(KaplanRubensSuit(Suit(ranks)), value, 1e-9) << ranks;
  }
}

TEST(HandEvaluation, SuitLosers) {
  struct Case {
    std::string ranks;
    bool trump;
    double losers;
  };
  const std::vector<Case> cases{
      {"", false, 0},      {"A", false, 0},    {"K", false, 1},   {"Q", false, 1},
      {"Q2", false, 2},    {"Q2", true, 1},    {"AQ", false, 1},  {"KQ", true, 0},
      {"Q32", false, 2.5}, {"QT2", false, 2},  {"KQ2", false, 1}, {"AKQ2", false, 0},
      {"J32", false, 3},   {"5432", false, 3}, {"K2", false, 1},  {"AK", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(SuitLosers(Suit(c.ranks), c.trump), c.losers)
        << c.ranks << (c.trump ? " trump" : "");
  }
}

TEST(HandEvaluation, TrumpSuitChangesKeyCountAndLosers) {
  THands h;
  h.SetHoldings(Hand("AKQ2.K73.852.Q64"));
  EXPECT_EQ(h.keyCount, 3);
  h.trump = Spades;
  h.Evaluate();
  EXPECT_EQ(h.keyCount, 4);
  h.trump = Clubs;
  h.Evaluate();
  EXPECT_EQ(h.keyCount, 4);
  EXPECT_DOUBLE_EQ(h.losers, 7);  // Q64 in trumps loses two
}

TEST(HandEvaluation, ChosenFigureByOption) {
  THands h;
  h.SetHoldings(Hand("K9876543.K2.32.2"));
  EXPECT_DOUBLE_EQ(h.ChosenFigure(kPtKaplanRubens), h.kaplanRubens);
  EXPECT_DOUBLE_EQ(h.ChosenFigure(kPtHcp), 6);
  EXPECT_DOUBLE_EQ(h.ChosenFigure(kPtLosers), 6);
  EXPECT_DOUBLE_EQ(h.ChosenFigure(0), 10);
  EXPECT_DOUBLE_EQ(h.ChosenFigure(7), 10);
  h.Evaluate(kPtHcp);
  EXPECT_DOUBLE_EQ(h.chosenFigure, 6);
}

TEST(Hands, SeatsSuitsAndCounts) {
  THands h(East);
  EXPECT_EQ(h.partner, West);
  EXPECT_EQ(h.next, South);
  EXPECT_EQ(h.prev, North);
  EXPECT_EQ(h.side, 2);
  EXPECT_EQ(h.nextSide, 1);
  EXPECT_EQ(h.trump, NoTrump);
  EXPECT_EQ(h.suits[Hearts].letter, 'H');

  h.SetHoldings(Hand("AK.A.KQJ32.T9876"));
  EXPECT_EQ(h.SuitsNotVoid(), 4);
  EXPECT_EQ(h.SuitsHoldingRank(kAce), 2);
  EXPECT_EQ(h.SuitsHoldingRank(kKing), 2);
  EXPECT_EQ(h.NthHighestRank(Diamonds, 3), kJack);
  EXPECT_EQ(h.NthHighestRank(Hearts, 2), 2);

  const TSuitData& d = h.suits[Diamonds];
  EXPECT_TRUE(d.Holds(kQueen));
  EXPECT_FALSE(d.Holds(kAce));
  EXPECT_EQ(d.CountAbove(kJack), 2);
  EXPECT_EQ(d.CountAbove(0), 5);
  EXPECT_EQ(d.LowestRank(), 2);
  EXPECT_EQ(d.LowestCardBit(), 1u << 2);
  EXPECT_EQ(d.Hcp(), 6);
  TSuitData empty;
  EXPECT_EQ(empty.LowestRank(), 0);
  EXPECT_EQ(empty.LowestCardBit(), 0u);

  h.Clear();
  EXPECT_EQ(h.hcp, 0);
  EXPECT_EQ(h.SuitsNotVoid(), 0);
  EXPECT_EQ(h.suits[Spades].holding, 0u);
}

TEST(Hands, FillFromDealText) {
  auto hands = MakeHands();
  const DealTextResult read =
      ReadDealStr("N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872");
  FillHands(hands, read.holdings);
  EXPECT_EQ(HoldingsOf(hands), read.holdings);
  EXPECT_EQ(hands[East].seat, East);
  EXPECT_EQ(hands[East].hcp, 20);
  EXPECT_EQ(hands[North].hcp + hands[East].hcp + hands[South].hcp + hands[West].hcp, 40);
  EXPECT_EQ(NthHighestRank(hands, West, Clubs, 1), 10);
}

}  // namespace
}  // namespace zarvo::model
