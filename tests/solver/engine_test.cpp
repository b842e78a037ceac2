#include "engine.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "reference_solver.h"

namespace zarvo::solver {
namespace {

using testing::RandomDeal;
using testing::RandomPosition;
using testing::ReferenceScores;

// Every legal card's score, keyed by suit * 16 + rank, with equals expanded.
std::map<int, int> Expand(const std::vector<CardScore>& cards) {
  std::map<int, int> scores;
  for (const auto& c : cards) {
    scores[c.suit * 16 + c.rank] = c.score;
    for (int r = 2; r <= 14; ++r)
      if (c.equals & (1u << r)) scores[c.suit * 16 + r] = c.score;
  }
  return scores;
}

std::string Describe(const Position& p) {
  std::string text = "trump ";
  text += std::to_string(p.trump);
  text += " leader ";
  text += std::to_string(p.leader);
  text += " trick";
  for (int i = 0; i < p.trickCards; ++i)
    text += " " + std::to_string(p.trickSuit[i] * 100 + p.trickRank[i]);
  for (int h = 0; h < 4; ++h) {
    text += " |";
    for (int s = 0; s < 4; ++s) (text += " ") += std::to_string(p.hands[h][s]);
  }
  return text;
}

TEST(EngineTest, AgreesWithBruteForceOnEveryCardOfSmallPositions) {
  std::mt19937 rng(20240601);
  Engine engine(std::size_t(4) << 20);
  for (int i = 0; i < 3000; ++i) {
    // Up to five cards a hand: mid-trick, the seats still to play hold one more.
    const int trickCards = int(rng() % 4);
    const int cards = i % 5 + (trickCards > 0 ? 0 : 1);
    const Position p = RandomPosition(rng, cards, trickCards);
    std::map<int, int> expected;
    for (const auto& c : ReferenceScores(p)) expected[c.suit * 16 + c.rank] = c.score;
    const auto got = engine.ScoreCards(p);
    ASSERT_EQ(Expand(got), expected) << Describe(p);
    for (size_t j = 1; j < got.size(); ++j) ASSERT_GE(got[j - 1].score, got[j].score);
    ASSERT_EQ(engine.BestScore(p), got.front().score) << Describe(p);
  }
}

TEST(EngineTest, TargetAnswersMatchExactScores) {
  std::mt19937 rng(77);
  Engine engine(std::size_t(4) << 20);
  for (int i = 0; i < 300; ++i) {
    const Position p = RandomPosition(rng, 4 + i % 3, int(rng() % 4));
    const auto exact = Expand(engine.ScoreCards(p));
    const int target = 1 + int(rng() % 5);
    for (const auto& [card, score] : Expand(engine.ScoreCardsForTarget(p, target)))
      ASSERT_EQ(score, exact.at(card) >= target ? target : 0) << Describe(p);
    ASSERT_EQ(engine.Reaches(p, target),
              exact.begin() != exact.end() &&
                  std::max_element(exact.begin(), exact.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                  })->second >= target);
  }
}

// Each speed-up alone switched off, and all of them off, must give the same answers.
// The search without a table is slow, so it gets the smaller positions; the bench's
// --verify runs the bare engine on larger ones.
TEST(EngineTest, OptimisationsNeverChangeAnAnswer) {
  std::mt19937 rng(4242);
  struct Variant {
    EngineOptions options;
    int maxCards;
  };
  std::vector<Variant> variants(7);
  variants[0].options.transpositionTable = false;
  variants[0].maxCards = 7;
  variants[1].options.quickTricks = false;
  variants[1].maxCards = 9;
  variants[2].options.laterTricks = false;
  variants[2].maxCards = 9;
  variants[3].options.moveOrdering = false;
  variants[3].maxCards = 9;
  variants[4].options.irrelevantCards = false;
  variants[4].maxCards = 9;
  variants[5].options = EngineOptions{false, false, false, false, false};
  variants[5].maxCards = 6;
  variants[6].options.compactTable = false;
  variants[6].maxCards = 9;
  Engine full(std::size_t(16) << 20);
  Engine other(std::size_t(16) << 20);
  for (int i = 0; i < 36; ++i) {
    const int cards = 6 + i % 4;
    const Position p = RandomPosition(rng, cards, int(rng() % 4));
    const auto expected = Expand(full.ScoreCards(p));
    for (size_t v = 0; v < variants.size(); ++v) {
      if (cards > variants[v].maxCards) continue;
      other.SetOptions(variants[v].options);
      other.ClearTable();
      ASSERT_EQ(Expand(other.ScoreCards(p)), expected) << "variant " << v << " " << Describe(p);
    }
  }
}

// A table entry stands for every position that agrees on the cards it relied on. Cards
// searched as one because they were equal must stay equal in those positions: here East's
// KQ of trumps (one move, forced over West's jack) stood for Q5, where East may duck.
TEST(EngineTest, TableEntriesKeepEqualCardsEqual) {
  Position p;
  // N: S9 HQ6 D72 CJ, E: SKQ5 H9 DK C4, S: HT4 D95 C95, W: SAJ H5 DT3 C8; spades, West leads.
  const Holding hands[4][4] = {{1 << 9, (1 << 12) | (1 << 6), (1 << 7) | (1 << 2), 1 << 11},
                               {(1 << 13) | (1 << 12) | (1 << 5), 1 << 9, 1 << 13, 1 << 4},
                               {0, (1 << 10) | (1 << 4), (1 << 9) | (1 << 5), (1 << 9) | (1 << 5)},
                               {(1 << 14) | (1 << 11), 1 << 5, (1 << 10) | (1 << 3), 1 << 8}};
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) p.hands[h][s] = hands[h][s];
  p.trump = 0;
  p.leader = 3;
  EXPECT_EQ(Expand(Engine().ScoreCards(p))[0 * 16 + 14], 5);

  // The same on many positions, mid-trick too: the table changes no answer.
  std::mt19937 rng(11);
  for (int i = 0; i < 1500; ++i) {
    const Position q = RandomPosition(rng, 6, int(rng() % 4));
    Engine withTable(std::size_t(1) << 20);
    Engine without(std::size_t(1) << 20, EngineOptions{false, true, true, true});
    ASSERT_EQ(Expand(withTable.ScoreCards(q)), Expand(without.ScoreCards(q))) << Describe(q);
  }
}

// A trump above the other side's is a sure trick, and so is a lower one once the other side
// lacks the trumps to beat it: counted per card, from the top. Here East's KQ against the ace
// is worth one trick, while his K2 against the AQ is worth none: ruffing the heart lead, he
// is over-ruffed whichever he plays (a trump coup).
TEST(EngineTest, SureTrumpTricksCountOnlyWhatCannotBeBeaten) {
  struct Case {
    Holding east, south;
    int northSouth;
  };
  const Case cases[] = {
      {(1 << 13) | (1 << 12), (1 << 14) | (1 << 3), 1},  // KQ against A3: East takes one
      {(1 << 13) | (1 << 2), (1 << 14) | (1 << 12), 2},   // K2 against AQ: none
  };
  for (const Case& c : cases) {
    Position p;
    p.hands[0][1] = (1 << 14) | (1 << 13);  // North leads from the heart AK
    p.hands[1][0] = c.east;
    p.hands[2][0] = c.south;
    p.hands[3][3] = (1 << 14) | (1 << 13);
    p.trump = 0;
    p.leader = 0;
    for (const EngineOptions& options : {EngineOptions{}, EngineOptions{false, false, false}}) {
      Engine engine(std::size_t(1) << 20, options);
      EXPECT_EQ(engine.BestScore(p), c.northSouth);
    }
    std::map<int, int> expected;
    for (const auto& card : ReferenceScores(p)) expected[card.suit * 16 + card.rank] = card.score;
    EXPECT_EQ(Expand(Engine().ScoreCards(p)), expected) << Describe(p);
  }
}

// Both tables answer alike: the compact one and the trie it replaces.
template <typename Table>
class TableTest : public ::testing::Test {};
using Tables = ::testing::Types<CompactTable, TranspositionTable>;
TYPED_TEST_SUITE(TableTest, Tables);

// Clearing the table is a generation count; positions stored before any clear, however
// many, are never found after it, also when the count wraps.
TYPED_TEST(TableTest, ClearForgetsEveryEntry) {
  TypeParam table(std::size_t(1) << 16);
  const uint32_t pattern[4] = {0x1B, 0x4E, 0x93, 0xE4};
  const uint8_t depth[4] = {2, 1, 0, 3};
  uint8_t found[4];
  for (int round = 0; round < 70000; ++round) {
    const uint64_t lengths = 0x1111222233334444ull + uint64_t(round % 3);
    ASSERT_EQ(table.Lookup(lengths, round & 3, 4, pattern, 5, found), 0) << round;
    table.Store(lengths, round & 3, 4, pattern, depth, 5, 7);
    ASSERT_EQ(table.Lookup(lengths, round & 3, 4, pattern, 5, found), 1) << round;
    ASSERT_EQ(table.Lookup(lengths, round & 3, 4, pattern, 8, found), -1) << round;
    table.Clear();
  }
}

// The owners of a position's cards per suit, from the top down, and its lengths, as the
// engine keys them at the start of a trick.
struct Keyed {
  uint32_t pattern[4] = {};
  uint64_t lengths = 0;
  int count[4] = {};
};
Keyed KeyOf(const Holding hands[4][4]) {
  Keyed k;
  for (int s = 0; s < 4; ++s)
    for (int r = 14; r >= 2; --r)
      for (int h = 0; h < 4; ++h)
        if (hands[h][s] & (1u << r)) {
          k.pattern[s] |= uint32_t(h) << (2 * k.count[s]++);
          k.lengths += uint64_t(1) << (4 * (h * 4 + s));
        }
  return k;
}

// An entry stands for every position of its shape that agrees on the top cards it relied
// on, and for no other: swapping the owners of two cards of a suit keeps the shape, and
// matters exactly when one of them is among those top cards. Short positions and whole
// deals (whose owner strings fill more than a machine word) alike.
TYPED_TEST(TableTest, EntriesMatchExactlyOnTheCardsTheyReliedOn) {
  std::mt19937 rng(314);
  TypeParam table(std::size_t(1) << 20);
  for (int i = 0; i < 2000; ++i) {
    const int cards = i % 2 ? 13 : 2 + int(rng() % 6);
    const Position p = RandomPosition(rng, cards, 0);
    Keyed k = KeyOf(p.hands);
    uint8_t depth[4];
    for (int s = 0; s < 4; ++s) depth[s] = uint8_t(rng() % (k.count[s] + 1));
    const int leader = int(rng() % 4), trump = int(rng() % 5);
    const int lower = int(rng() % (cards + 1)), upper = lower + int(rng() % (cards + 1 - lower));
    table.Clear();
    table.Store(k.lengths, leader, trump, k.pattern, depth, lower, upper);
    uint8_t found[4];
    if (lower > 0) {
      ASSERT_EQ(table.Lookup(k.lengths, leader, trump, k.pattern, lower, found), 1);
      for (int s = 0; s < 4; ++s) ASSERT_EQ(found[s], depth[s]);
    }
    if (upper < cards) {
      ASSERT_EQ(table.Lookup(k.lengths, leader, trump, k.pattern, upper + 1, found), -1);
    }
    if (lower < upper) {
      ASSERT_EQ(table.Lookup(k.lengths, leader, trump, k.pattern, upper, found), 0);
    }
    ASSERT_EQ(table.Lookup(k.lengths, leader, (trump + 1) % 5, k.pattern, upper + 1, found), 0);

    const int s = int(rng() % 4);
    if (k.count[s] < 2 || upper >= cards) continue;
    const int a = int(rng() % k.count[s]), b = int(rng() % k.count[s]);
    const uint32_t ownerA = k.pattern[s] >> (2 * a) & 3, ownerB = k.pattern[s] >> (2 * b) & 3;
    if (ownerA == ownerB) continue;
    k.pattern[s] ^= ((ownerA ^ ownerB) << (2 * a)) | ((ownerA ^ ownerB) << (2 * b));
    const bool matters = std::min(a, b) < depth[s];
    ASSERT_EQ(table.Lookup(k.lengths, leader, trump, k.pattern, upper + 1, found), matters ? 0 : -1)
        << "cards " << cards << " suit " << s << " lanes " << a << " " << b << " depth "
        << int(depth[s]);
  }
}

// A table too small for the search starts over when full and changes no answer; a shape
// whose entries overflow its block drops the least useful ones, also without a change.
TEST(TranspositionTableTest, FullTableStartsOver) {
  std::mt19937 rng(5);
  Engine without(std::size_t(1) << 20, EngineOptions{false});
  for (const bool compact : {true, false}) {
    EngineOptions options;
    options.compactTable = compact;
    Engine tiny(std::size_t(64) << 10, options);
    for (int i = 0; i < 40; ++i) {
      const Position q = RandomPosition(rng, 8, int(rng() % 4));
      ASSERT_EQ(Expand(tiny.ScoreCards(q)), Expand(without.ScoreCards(q))) << Describe(q);
    }
  }
}

// Tables of deals cut down to eight cards a hand keep the test quick; full deals are the
// bench's business.
TEST(EngineTest, TableAgreesWithOpeningLeads) {
  std::mt19937 rng(99);
  Engine engine;
  for (int d = 0; d < 4; ++d) {
    Position p = RandomPosition(rng, 8, 0);
    for (int strain = 0; strain < 5; ++strain) {
      int tricks[4];
      engine.ClearTable();
      engine.SolveStrain(p.hands, strain, tricks);
      p.trump = strain;
      for (int declarer = 0; declarer < 4; ++declarer) {
        p.leader = (declarer + 1) & 3;
        const int defence = engine.BestScore(p);
        EXPECT_EQ(8 - defence, tricks[declarer]);
        EXPECT_TRUE(engine.Reaches(p, defence));
        EXPECT_FALSE(engine.Reaches(p, defence + 1));
      }
    }
  }
}

}  // namespace
}  // namespace zarvo::solver
