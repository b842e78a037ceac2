/*
 * Checks duplicate scoring against hand-written charts. Every contract from 1 to 7 in each strain,
 * undoubled, doubled and redoubled, vulnerable or not, is scored made exactly, with one overtrick,
 * one down and no tricks. Further tests cover worked examples, bid values that score zero,
 * vulnerability by seat, the IMP scale and the text forms of IMP and matchpoint figures.
 * DeclarerScore scores for the declarer; ContractScore takes North-South's view and negates for an
 * East-West declarer.
 */
#include "model/scoring.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace zarvo::model {
namespace {

// The standard duplicate score chart, written out by hand: the score for making exactly,
// [strain group: minor, major, no-trump][level 1..7][doubling: none, X, XX][not vul, vul].
constexpr int kMade[3][7][3][2] = {
    // minors
    {{{70, 70}, {140, 140}, {230, 230}},
     {{90, 90}, {180, 180}, {560, 760}},
     {{110, 110}, {470, 670}, {640, 840}},
     {{130, 130}, {510, 710}, {720, 920}},
     {{400, 600}, {550, 750}, {800, 1000}},
     {{920, 1370}, {1090, 1540}, {1380, 1830}},
     {{1440, 2140}, {1630, 2330}, {1960, 2660}}},
    // majors
    {{{80, 80}, {160, 160}, {520, 720}},
     {{110, 110}, {470, 670}, {640, 840}},
     {{140, 140}, {530, 730}, {760, 960}},
     {{420, 620}, {590, 790}, {880, 1080}},
     {{450, 650}, {650, 850}, {1000, 1200}},
     {{980, 1430}, {1210, 1660}, {1620, 2070}},
     {{1510, 2210}, {1770, 2470}, {2240, 2940}}},
    // no-trump
    {{{90, 90}, {180, 180}, {560, 760}},
     {{120, 120}, {490, 690}, {680, 880}},
     {{400, 600}, {550, 750}, {800, 1000}},
     {{430, 630}, {610, 810}, {920, 1120}},
     {{460, 660}, {670, 870}, {1040, 1240}},
     {{990, 1440}, {1230, 1680}, {1660, 2110}},
     {{1520, 2220}, {1790, 2490}, {2280, 2980}}},
};

// Value of one overtrick, [strain group][doubling][vul].
constexpr int kOvertrick[3][3][2] = {{{20, 20}, {100, 200}, {200, 400}},
                                     {{30, 30}, {100, 200}, {200, 400}},
                                     {{30, 30}, {100, 200}, {200, 400}}};

// Penalties for 1..13 down, [doubling][vul][n - 1].
constexpr int kDown[3][2][13] = {
    {{50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650},
     {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300}},
    {{100, 300, 500, 800, 1100, 1400, 1700, 2000, 2300, 2600, 2900, 3200, 3500},
     {200, 500, 800, 1100, 1400, 1700, 2000, 2300, 2600, 2900, 3200, 3500, 3800}},
    {{200, 600, 1000, 1600, 2200, 2800, 3400, 4000, 4600, 5200, 5800, 6400, 7000},
     {400, 1000, 1600, 2200, 2800, 3400, 4000, 4600, 5200, 5800, 6400, 7000, 7600}},
};

// Clubs and diamonds give 0, hearts and spades 1 and no-trump 2, which relies on the strains being
// ordered Clubs < Diamonds < Hearts < Spades < NoTrump.
int Group(tTrump strain) {
  return strain <= Diamonds ? 0 : strain <= Spades ? 1 : 2;
}

TEST(Scoring, EveryContractAgainstTheChart) {
  for (int level = 1; level <= 7; ++level) {
    for (tTrump strain = Clubs; strain <= NoTrump; ++strain) {
      for (int x = 0; x <= 2; ++x) {
        for (int vul = 0; vul <= 1; ++vul) {
          // The third argument is the doubling state 0, 1 or 2, the same index the charts use.
          const TBid contract = MakeBid(level, strain, x);
          const int group = Group(strain);
          const int made = kMade[group][level - 1][x][vul];
          SCOPED_TRACE(FinalBidStrXX(contract) + (vul ? " vul" : " not vul"));
          // Level n needs n + 6 tricks, so 4S needs 10. Taking 0 tricks is `need` down, so it
          // reads kDown[x][vul][need - 1].
          const int need = level + 6;
          EXPECT_EQ(DeclarerScore(contract, North, need, vul), made);
          // A grand slam needs all 13 tricks, so it has no overtrick.
          if (level < 7) {
            EXPECT_EQ(DeclarerScore(contract, North, need + 1, vul),
                      made + kOvertrick[group][x][vul]);
          }
          EXPECT_EQ(DeclarerScore(contract, North, need - 1, vul), -kDown[x][vul][0]);
          // For example, 3NT doubled and vulnerable with 0 tricks is 9 down: kDown[1][1][8] =
          // 2600.
          EXPECT_EQ(DeclarerScore(contract, North, 0, vul), -kDown[x][vul][need - 1]);
          // North-South's view: East-West declarers score with the opposite sign.
          EXPECT_EQ(ContractScore(contract, South, need, vul), made);
          EXPECT_EQ(ContractScore(contract, East, need, vul), -made);
          // West one down is a positive score for North-South.
          EXPECT_EQ(ContractScore(contract, West, need - 1, vul), kDown[x][vul][0]);
        }
      }
    }
  }
}

TEST(Scoring, WorkedExamples) {
  struct Case {
    std::string contract;
    handtype declarer;
    int tricks;
    bool vul;
    int score;
  };
  // 4S vulnerable making 10 is 4 × 30 = 120 plus the 500 game bonus = 620, and one overtrick adds
  // 30 for 650. 2HX not vulnerable making 8 is 60 doubled to 120, which is a game: 120 + 300 + 50
  // for the double = 470.
  const std::vector<Case> cases{{"4S", North, 10, true, 620},    {"4S", North, 11, true, 650},
                                {"4S", North, 10, false, 420},   {"3NT", South, 9, false, 400},
                                {"3NT", South, 9, true, 600},    {"1NT", North, 7, false, 90},
                                {"2HX", North, 8, false, 470},   {"1SXX", North, 7, true, 720},
                                {"6C", North, 12, true, 1370},   {"7NT", North, 13, false, 1520},
                                {"3NTX", North, 5, false, -800}, {"3NTX", North, 5, true, -1100},
                                {"3NTXX", North, 8, true, -400}, {"4H", East, 10, false, -420},
                                {"2SX", North, 8, false, 470},   {"5CX", West, 13, true, -1150}};
  for (const Case& c : cases) {
    EXPECT_EQ(ContractScore(StrToBid(c.contract), c.declarer, c.tricks, c.vul), c.score)
        << c.contract << " by " << HandtoStr(c.declarer) << " taking " << c.tricks;
  }
}

TEST(Scoring, NoContractScoresNothing) {
  // None of these values is a contract to the scorer, so both functions must give 0 whatever the
  // tricks and vulnerability.
  for (TBid contract : {2, 38, 0, 1, 74, 110, -5, 1000}) {
    EXPECT_EQ(DeclarerScore(contract, North, 7, true), 0) << contract;
    EXPECT_EQ(ContractScore(contract, East, 0, false), 0) << contract;
  }
}

TEST(Scoring, Vulnerability) {
  struct Case {
    TVul vul;
    std::array<bool, 4> bySeat;
  };
  // The value 7 lies outside the four states and leaves every seat not vulnerable.
  const std::vector<Case> cases{{VulNone, {false, false, false, false}},
                                {VulNS, {true, false, true, false}},
                                {VulEW, {false, true, false, true}},
                                {VulBoth, {true, true, true, true}},
                                {7, {false, false, false, false}}};
  for (const Case& c : cases) {
    // Seats index North, East, South, West, so North-South covers indices 0 and 2.
    for (handtype seat = North; seat <= West; ++seat) {
      EXPECT_EQ(IsVulnerable(c.vul, seat), c.bySeat[seat]) << c.vul << " " << seat;
    }
  }
}

TEST(Scoring, IMPScale) {
  // The standard IMP table: lowest and highest difference of each step.
  const std::vector<std::array<int, 3>> steps{
      {0, 10, 0},       {20, 40, 1},      {50, 80, 2},      {90, 120, 3},     {130, 160, 4},
      {170, 210, 5},    {220, 260, 6},    {270, 310, 7},    {320, 360, 8},    {370, 420, 9},
      {430, 490, 10},   {500, 590, 11},   {600, 740, 12},   {750, 890, 13},   {900, 1090, 14},
      {1100, 1290, 15}, {1300, 1490, 16}, {1500, 1740, 17}, {1750, 1990, 18}, {2000, 2240, 19},
      {2250, 2490, 20}, {2500, 2990, 21}, {3000, 3490, 22}, {3500, 3990, 23}, {4000, 7600, 24}};
  for (const auto& [low, high, imps] : steps) {
    EXPECT_EQ(IMPsFromDiff(low), imps) << low;
    EXPECT_EQ(IMPsFromDiff(high), imps) << high;
    EXPECT_EQ(IMPsFromDiff(-low), -imps) << -low;
    EXPECT_EQ(IMPsFromDiff(-high), -imps) << -high;
  }
  // 19 falls below the 20 that starts step 1, so it scores 0; 620 lies in 600..740, so -620 gives
  // -12.
  EXPECT_EQ(IMPsFromDiff(19), 0);
  EXPECT_EQ(IMPsFromDiff(-620), -12);
  // The top step has no upper end: INT_MAX gives 24 and INT_MIN gives -24.
  EXPECT_EQ(IMPsFromDiff(INT_MAX), 24);
  EXPECT_EQ(IMPsFromDiff(INT_MIN), -24);
}

TEST(Scoring, FiguresAsText) {
  // A true flag negates an IMP figure and turns a matchpoint percentage p into 100 - p, so 62.5
  // becomes 37.50%. Zero and -0.001 both print as 0.00 with no sign.
  EXPECT_EQ(GetIMPandStr(0, true), "0.00");
  EXPECT_EQ(GetIMPandStr(0, false), "0.00");
  EXPECT_EQ(GetIMPandStr(5.5, true), "-5.50");
  EXPECT_EQ(GetIMPandStr(-12, true), "12.00");
  EXPECT_EQ(GetIMPandStr(-0.001, false), "0.00");
  EXPECT_EQ(GetIMPandStr(1234.5, false), "1234.50");
  EXPECT_EQ(GetMPandStr(62.5, true), "37.50%");
  EXPECT_EQ(GetMPandStr(62.5, false), "62.50%");
  EXPECT_EQ(GetMPandStr(0, false), "0.00%");
}

TEST(Scoring, MatchpointPercentage) {
  EXPECT_DOUBLE_EQ(MatchpointPercentNS(6, 2), 75);
  // A second argument of 0 gives 0 here, whatever the first argument is.
  EXPECT_DOUBLE_EQ(MatchpointPercentNS(0, 0), 0);
  EXPECT_DOUBLE_EQ(MatchpointPercentNS(-1, 0), 0);
}

}  // namespace
}  // namespace zarvo::model
