// The C interface: checking of every input, the answer records and the par texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "reference_solver.h"
#include "zarvo_solver.h"

namespace {

using zarvo::solver::Holding;

// North all spades, East all hearts, South all diamonds, West all clubs: whoever holds
// the trump suit's side takes every trick, and in no-trump the opening leader runs his.
constexpr const char* kSuitsDeal =
    "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";

// Bits 2 to 14 of a suit mask are the ranks 2 to ace, suits index spades, hearts, diamonds, clubs
// and seats North, East, South, West; every hand holds three cards, so this is a valid position
// for the checks below to break one part at a time.
deal SmallEnding() {
  // Spades trump, North to lead; a three-card ending.
  deal dl{};
  dl.trump = 0;
  dl.first = 0;
  dl.remainCards[0][0] = (1 << 14) | (1 << 13);  // North SA SK
  dl.remainCards[0][1] = 1 << 2;                 // H2
  dl.remainCards[1][1] = (1 << 14) | (1 << 13) | (1 << 12);
  dl.remainCards[2][2] = (1 << 14) | (1 << 13) | (1 << 12);
  dl.remainCards[3][3] = (1 << 14) | (1 << 13) | (1 << 12);
  return dl;
}

TEST(SolverApiTest, SolveBoardRejectsBadInputWithTheTableCodes) {
  futureTricks fut;
  struct Case {
    const char* what;
    void (*change)(deal&, int& target, int& solutions, int& mode, int& thread);
    int expected;
  };
  // In "target above cards" a target of 4 is more than the three tricks left; "duplicated card"
  // gives South the heart ace that East holds; "hand sizes differ" cuts West to one card against
  // three.
  const Case cases[] = {
      {"target < -1", [](deal&, int& t, int&, int&, int&) { t = -2; }, -5},
      {"target 0", [](deal&, int& t, int&, int&, int&) { t = 0; }, -6},
      {"target 14", [](deal&, int& t, int&, int&, int&) { t = 14; }, -7},
      {"target above cards", [](deal&, int& t, int&, int&, int&) { t = 4; }, -3},
      {"solutions 0", [](deal&, int&, int& s, int&, int&) { s = 0; }, -8},
      {"solutions 4", [](deal&, int&, int& s, int&, int&) { s = 4; }, -9},
      {"mode 3", [](deal&, int&, int&, int& m, int&) { m = 3; }, ZARVO_RETURN_MODE},
      {"thread 64", [](deal&, int&, int&, int&, int& th) { th = 64; }, ZARVO_RETURN_THREAD_INDEX},
      {"trump 5", [](deal& d, int&, int&, int&, int&) { d.trump = 5; }, -12},
      {"first -1", [](deal& d, int&, int&, int&, int&) { d.first = -1; }, -12},
      {"rank bit 1", [](deal& d, int&, int&, int&, int&) { d.remainCards[0][2] |= 2; }, -12},
      {"rank bit 15", [](deal& d, int&, int&, int&, int&) { d.remainCards[0][2] |= 1 << 15; }, -12},
      {"duplicated card", [](deal& d, int&, int&, int&, int&) { d.remainCards[2][1] |= 1 << 14; },
       -4},
      {"no cards",
       [](deal& d, int&, int&, int&, int&) {
         // With no cards left in any hand there is nothing to solve, which has its own code -2.
         std::memset(d.remainCards, 0, sizeof(d.remainCards));
       },
       -2},
      {"hand sizes differ", [](deal& d, int&, int&, int&, int&) { d.remainCards[3][3] = 1 << 14; },
       -1},
      {"trick card rank 15",
       [](deal& d, int&, int&, int&, int&) {
         // Rank 15 is beyond the ace at 14, so the trick card is rejected like a bad rank bit in a
         // hand.
         d.currentTrickSuit[0] = 0;
         d.currentTrickRank[0] = 15;
       },
       -12},
      {"trick card suit 4",
       [](deal& d, int&, int&, int&, int&) {
         d.currentTrickSuit[0] = 4;
         d.currentTrickRank[0] = 5;
       },
       -12},
      {"trick card held too",
       [](deal& d, int&, int&, int&, int&) {
         // North still holds the spade ace, so the same card being in the trick counts as a
         // duplicate, -4.
         d.currentTrickSuit[0] = 0;
         d.currentTrickRank[0] = 14;
       },
       -4},
      {"gap in the trick",
       [](deal& d, int&, int&, int&, int&) {
         // Only the second trick slot is filled while the first has no card, which is treated like
         // unequal hand sizes, -1.
         d.currentTrickSuit[1] = 0;
         d.currentTrickRank[1] = 5;
       },
       -1},
  };
  // Each case starts again from the valid ending and the valid arguments target -1, solutions 3,
  // mode 1, thread 0, so only one change is tested at a time.
  for (const auto& c : cases) {
    deal dl = SmallEnding();
    int target = -1, solutions = 3, mode = 1, thread = 0;
    c.change(dl, target, solutions, mode, thread);
    EXPECT_EQ(SolveBoard(dl, target, solutions, mode, &fut, thread), c.expected) << c.what;
  }
  // A null result pointer, or a null deal for the binary call, returns the access code before any
  // solving.
  EXPECT_EQ(SolveBoard(SmallEnding(), -1, 1, 1, nullptr, 0), ZARVO_RETURN_ACCESS);
  EXPECT_EQ(SolveBoardBin(nullptr, -1, 1, 1, &fut, 0), ZARVO_RETURN_ACCESS);
}

// The trick cards come out of the hands: North drops to two cards after leading the ace and East
// to two after the heart queen, while South, who is next to play, keeps three.
TEST(SolverApiTest, TrickCardsMustFollowSuitAndFitTheHands) {
  futureTricks fut;
  deal dl = SmallEnding();
  // North leads the spade ace; East, who holds no spade, may discard a heart.
  dl.remainCards[0][0] = 1 << 13;
  dl.currentTrickSuit[0] = 0;
  dl.currentTrickRank[0] = 14;
  dl.remainCards[1][1] = (1 << 14) | (1 << 13);
  dl.currentTrickSuit[1] = 1;
  dl.currentTrickRank[1] = 12;
  ASSERT_EQ(SolveBoard(dl, -1, 3, 1, &fut, 0), 1);
  // South's diamond ace, king and queen are equal in value, so they are reported as one card, the
  // ace, with the king and queen bits in equals.
  EXPECT_EQ(fut.cards, 1);  // South holds only diamonds: one group of equals
  EXPECT_EQ(fut.suit[0], 2);
  EXPECT_EQ(fut.rank[0], 14);
  EXPECT_EQ(fut.equals[0], (1 << 13) | (1 << 12));
  // North-South take the current trick and both spade... South's side: trick 1 by the
  // ace, then North's king of spades and the heart two lose to East: 2 of 3.
  EXPECT_EQ(fut.score[0], 2);
  // A discard while holding the suit led is a revoke.
  dl.remainCards[1][0] = 1 << 2;
  dl.remainCards[1][1] = 1 << 14;
  EXPECT_EQ(SolveBoard(dl, -1, 3, 1, &fut, 0), -1);
}

TEST(SolverApiTest, SolutionsAndTargetShapeTheAnswer) {
  futureTricks fut;
  const deal dl = SmallEnding();
  // North: SA and SK win two tricks; the H2 loses. Every card of North is listed.
  ASSERT_EQ(SolveBoard(dl, -1, 3, 1, &fut, 0), 1);
  ASSERT_EQ(fut.cards, 2);
  EXPECT_EQ(fut.suit[0], 0);
  EXPECT_EQ(fut.rank[0], 14);
  EXPECT_EQ(fut.equals[0], 1 << 13);
  EXPECT_EQ(fut.score[0], 2);
  EXPECT_EQ(fut.suit[1], 1);
  EXPECT_EQ(fut.score[1], 2);  // the heart first, the spades later: still two
  EXPECT_GT(fut.nodes, 0);

  // Solutions 1 returns only one best card; solutions 2 returns all cards with the best score,
  // here both.
  ASSERT_EQ(SolveBoard(dl, -1, 1, 1, &fut, 0), 1);
  EXPECT_EQ(fut.cards, 1);
  EXPECT_EQ(fut.score[0], 2);
  ASSERT_EQ(SolveBoard(dl, -1, 2, 1, &fut, 0), 1);
  EXPECT_EQ(fut.cards, 2);
  // Three tricks cannot be reached, so both cards score 0; with target 2 the two cards that reach
  // it score 2.
  ASSERT_EQ(SolveBoard(dl, 3, 3, 1, &fut, 0), 1);
  EXPECT_EQ(fut.cards, 2);
  EXPECT_EQ(fut.score[0], 0);
  EXPECT_EQ(fut.score[1], 0);
  ASSERT_EQ(SolveBoard(dl, 2, 2, 1, &fut, 0), 1);
  EXPECT_EQ(fut.cards, 2);
  EXPECT_EQ(fut.score[0], 2);
}

// Each hand holds one spade, so North's spade ace is the only card to lead; mode 0 then returns it
// without searching and with score -2, while mode 1 searches and finds the one trick.
TEST(SolverApiTest, ModeZeroSkipsTheSearchForALoneCard) {
  futureTricks fut;
  deal dl{};
  dl.trump = 4;
  dl.first = 0;
  dl.remainCards[0][0] = 1 << 14;
  dl.remainCards[1][0] = 1 << 13;
  dl.remainCards[2][0] = 1 << 12;
  dl.remainCards[3][0] = 1 << 11;
  ASSERT_EQ(SolveBoard(dl, -1, 3, 0, &fut, 0), 1);
  EXPECT_EQ(fut.cards, 1);
  EXPECT_EQ(fut.score[0], -2);
  ASSERT_EQ(SolveBoard(dl, -1, 3, 1, &fut, 0), 1);
  EXPECT_EQ(fut.score[0], 1);
}

TEST(SolverApiTest, PbnAndBinaryPositionsAgreeWithTheReference) {
  std::mt19937 rng(5);
  for (int i = 0; i < 60; ++i) {
    // The deal and the PBN structure get the same trump, leader and trick cards, and the binary
    // and text solvers run on different thread indexes.
    auto p = zarvo::solver::testing::RandomPosition(rng, 1 + i % 4, int(rng() % 4));
    deal dl{};
    dealPBN pbn{};
    dl.trump = pbn.trump = p.trump;
    dl.first = pbn.first = p.leader;
    for (int t = 0; t < p.trickCards; ++t) {
      dl.currentTrickSuit[t] = pbn.currentTrickSuit[t] = p.trickSuit[t];
      dl.currentTrickRank[t] = pbn.currentTrickRank[t] = p.trickRank[t];
    }
    std::string text = "W:";
    const char* ranks = "23456789TJQKA";
    for (int h = 0; h < 4; ++h) {
      // h from 0 to 3 gives seats 3, 0, 1, 2, so after "W:" the hands are written West, North,
      // East, South, each suit from the ace down.
      const int seat = (h + 3) & 3;
      if (h) text += ' ';
      for (int s = 0; s < 4; ++s) {
        dl.remainCards[seat][s] = p.hands[seat][s];
        if (s) text += '.';
        for (int r = 14; r >= 2; --r)
          if (p.hands[seat][s] & (1 << r)) text += ranks[r - 2];
      }
    }
    std::snprintf(pbn.remainCards, sizeof(pbn.remainCards), "%s", text.c_str());
    futureTricks a, b;
    ASSERT_EQ(SolveBoard(dl, -1, 3, 1, &a, 1), 1);
    ASSERT_EQ(SolveBoardPBN(pbn, -1, 3, 1, &b, 2), 1) << text;
    int best = -1;
    // The first card listed must score as well as the best card from the reference solver.
    for (const auto& c : zarvo::solver::testing::ReferenceScores(p)) best = std::max(best, c.score);
    EXPECT_EQ(a.score[0], best);
    ASSERT_EQ(a.cards, b.cards);
    for (int c = 0; c < a.cards; ++c) {
      EXPECT_EQ(a.suit[c], b.suit[c]);
      EXPECT_EQ(a.rank[c], b.rank[c]);
      EXPECT_EQ(a.score[c], b.score[c]);
      EXPECT_EQ(a.equals[c], b.equals[c]);
    }
  }
}

TEST(SolverApiTest, TablesOfTheFourSuitDeal) {
  ddTableDealPBN pbn{};
  std::snprintf(pbn.cards, sizeof(pbn.cards), "%s", kSuitsDeal);
  ddTableResults table;
  ASSERT_EQ(CalcDDtablePBN(pbn, &table), 1);
  // Spades are North's, hearts East's, diamonds South's, clubs West's.
  for (int strain = 0; strain < 5; ++strain)
    for (int seat = 0; seat < 4; ++seat) {
      // Strains 0 to 3 belong to seats 0 to 3; a seat scores 13 when it is on the owner's side
      // (same parity), and in no-trump every seat gets 0.
      int owner = strain == 0 ? 0 : strain == 1 ? 1 : strain == 2 ? 2 : 3;
      int expected = strain < 4 && (owner & 1) == (seat & 1) ? 13 : 0;
      EXPECT_EQ(table.resTable[strain][seat], expected) << strain << " " << seat;
    }

  ddTableDeal binary{};
  // 0x7FFC sets bits 2 to 14, all thirteen ranks, so seat n holding suit n repeats kSuitsDeal in
  // binary form and must give the same table byte for byte.
  for (int seat = 0; seat < 4; ++seat) binary.cards[seat][seat] = 0x7FFC;
  ddTableResults same;
  ASSERT_EQ(CalcDDtable(binary, &same), 1);
  EXPECT_EQ(std::memcmp(&same, &table, sizeof(table)), 0);

  ddTableDealsPBN deals{};
  deals.noOfTables = 3;
  for (int i = 0; i < 3; ++i) deals.deals[i] = pbn;
  // A 1 leaves a strain out, so hearts and clubs are skipped: 3 deals times 3 strains gives
  // noOfBoards 9, and resTable[1][1] stays 0.
  int filter[5] = {0, 1, 0, 1, 0};
  ddTablesRes results;
  allParResults par;
  ASSERT_EQ(CalcAllTablesPBN(&deals, 0, filter, &results, &par), 1);
  EXPECT_EQ(results.noOfBoards, 9);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(results.results[i].resTable[0][0], 13);
    EXPECT_EQ(results.results[i].resTable[1][1], 0);  // filtered out
    EXPECT_EQ(results.results[i].resTable[2][2], 13);
    EXPECT_STREQ(par.presults[i].parScore[0], "NS 1510");
  }
}

TEST(SolverApiTest, TableCallsRejectBadDeals) {
  ddTableResults table;
  ddTableDealPBN pbn{};
  std::snprintf(pbn.cards, sizeof(pbn.cards), "%s", "N:AKQ.T98.765.432");
  // A single hand is a format error; "N:AKQJ.AKQJ.AKQJ.AK" gives North fourteen cards.
  EXPECT_EQ(CalcDDtablePBN(pbn, &table), ZARVO_RETURN_PBN);
  std::snprintf(pbn.cards, sizeof(pbn.cards), "%s", "N:AA... - - -");
  EXPECT_EQ(CalcDDtablePBN(pbn, &table), ZARVO_RETURN_DUPLICATE_CARDS);
  std::snprintf(pbn.cards, sizeof(pbn.cards), "%s", "X:A... - - -");
  EXPECT_EQ(CalcDDtablePBN(pbn, &table), ZARVO_RETURN_PBN);
  std::snprintf(pbn.cards, sizeof(pbn.cards), "%s", "N:A... K... - -");
  EXPECT_EQ(CalcDDtablePBN(pbn, &table), ZARVO_RETURN_NO_VALID_CARD);
  std::snprintf(pbn.cards, sizeof(pbn.cards), "%s", "N:AKQJ.AKQJ.AKQJ.AK - - -");
  EXPECT_EQ(CalcDDtablePBN(pbn, &table), ZARVO_RETURN_TOO_MANY_CARDS);
  // Filling the whole buffer leaves no terminating zero, which is also reported as a format error.
  std::memset(pbn.cards, 'x', sizeof(pbn.cards));  // no terminating zero
  EXPECT_EQ(CalcDDtablePBN(pbn, &table), ZARVO_RETURN_PBN);
  EXPECT_EQ(CalcDDtablePBN(pbn, nullptr), ZARVO_RETURN_ACCESS);

  ddTableDealsPBN deals{};
  ddTablesRes results;
  deals.noOfTables = 0;
  // Batches of 0 and 33 deals are both out of range.
  EXPECT_EQ(CalcAllTablesPBN(&deals, -1, nullptr, &results, nullptr), ZARVO_RETURN_BATCH_SIZE);
  deals.noOfTables = 33;
  EXPECT_EQ(CalcAllTablesPBN(&deals, -1, nullptr, &results, nullptr), ZARVO_RETURN_BATCH_SIZE);
  deals.noOfTables = 1;
  std::snprintf(deals.deals[0].cards, sizeof(deals.deals[0].cards), "%s", kSuitsDeal);
  // Mode 4 is refused; mode 0 asks for par results, so a null par pointer gives the access code.
  EXPECT_EQ(CalcAllTablesPBN(&deals, 4, nullptr, &results, nullptr), ZARVO_RETURN_MODE);
  EXPECT_EQ(CalcAllTablesPBN(&deals, 0, nullptr, &results, nullptr), ZARVO_RETURN_ACCESS);
}

TEST(SolverApiTest, ChunkedBatchesMatchSingleCalls) {
  std::mt19937 rng(8);
  static boards in;
  static solvedBoards out;
  in.noOfBoards = 40;
  for (int i = 0; i < in.noOfBoards; ++i) {
    auto p = zarvo::solver::testing::RandomPosition(rng, 3 + i % 3, i % 4);
    deal& dl = in.deals[i];
    dl = deal{};
    dl.trump = p.trump;
    dl.first = p.leader;
    for (int t = 0; t < p.trickCards; ++t) {
      dl.currentTrickSuit[t] = p.trickSuit[t];
      dl.currentTrickRank[t] = p.trickRank[t];
    }
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) dl.remainCards[h][s] = p.hands[h][s];
    in.target[i] = -1;
    in.solutions[i] = 1 + i % 3;
    in.mode[i] = 1;
  }
  // Two threads solve chunks of three boards, and each board's answer must equal a single call on
  // the same deal and solution count.
  SetMaxThreads(2);
  ASSERT_EQ(SolveAllChunksBin(&in, &out, 3), 1);
  ASSERT_EQ(out.noOfBoards, 40);
  for (int i = 0; i < in.noOfBoards; ++i) {
    futureTricks single;
    ASSERT_EQ(SolveBoard(in.deals[i], -1, in.solutions[i], 1, &single, 0), 1);
    EXPECT_EQ(single.cards, out.solvedBoard[i].cards);
    EXPECT_EQ(single.score[0], out.solvedBoard[i].score[0]);
  }
  // Nine is not a valid solutions value, and the batch returns the same -9 code as SolveBoard.
  in.solutions[7] = 9;
  EXPECT_EQ(SolveAllChunksBin(&in, &out, 3), -9);
  // The thread count is reset and the solver's memory freed, so later tests do not start from this
  // test's settings.
  SetMaxThreads(0);
  FreeMemory();
}

}  // namespace
