// The C face of the engine: checks every input, turns records into positions and back,
// and keeps exceptions inside.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine_pool.h"
#include "par.h"
#include "pbn_deal.h"
#include "zarvo_solver.h"

using zarvo::solver::CardScore;
using zarvo::solver::Engine;
using zarvo::solver::EnginePool;
using zarvo::solver::Holding;
using zarvo::solver::Position;

namespace {

// Runs `body`, mapping what may escape it to the library's codes.
template <typename Body>
int Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ZARVO_RETURN_OUT_OF_MEMORY;
  } catch (...) {
    return ZARVO_RETURN_ACCESS;
  }
}

int CountOf(unsigned h) {
  return zarvo::solver::CountCards(h);
}

// Checks a position given as holdings and trick cards; fills `p` on success.
int MakePosition(int trump, int first, const int trickSuit[3], const int trickRank[3],
                 const Holding hands[4][4], Position& p) {
  // Range checks come first; the trick's own suits and ranks are checked only after the number of
  // trick cards is known.
  if (trump < 0 || trump > 4 || first < 0 || first > 3) return ZARVO_RETURN_SUIT_OR_RANK;
  int trickCards = 0;
  while (trickCards < 3 && trickRank[trickCards] != 0) ++trickCards;
  for (int i = trickCards; i < 3; ++i)
    if (trickRank[i] != 0) return ZARVO_RETURN_NO_VALID_CARD;
  // seen collects every held card per suit across all four hands, so one card in two hands is a
  // duplicate.
  Holding seen[4] = {};
  for (int h = 0; h < 4; ++h) {
    for (int s = 0; s < 4; ++s) {
      if (seen[s] & hands[h][s]) return ZARVO_RETURN_DUPLICATE_CARDS;
      seen[s] |= hands[h][s];
    }
  }
  for (int i = 0; i < trickCards; ++i) {
    const int s = trickSuit[i], r = trickRank[i];
    if (s < 0 || s > 3 || r < 2 || r > 14) return ZARVO_RETURN_SUIT_OR_RANK;
    // A trick card still held by any hand, or played twice in the trick, is a duplicate too.
    if (seen[s] & (1u << r)) return ZARVO_RETURN_DUPLICATE_CARDS;
    seen[s] |= Holding(1u << r);
  }
  int counts[4];
  for (int h = 0; h < 4; ++h) {
    counts[h] = 0;
    for (int s = 0; s < 4; ++s) counts[h] += CountOf(hands[h][s]);
    if (counts[h] > 13) return ZARVO_RETURN_TOO_MANY_CARDS;
  }
  // The seat to play is the leader moved on by the cards already played; its card count is the
  // number of tricks left.
  const int toPlay = (first + trickCards) & 3;
  const int left = counts[toPlay];
  if (left == 0) return ZARVO_RETURN_ZERO_CARDS;
  // Seats that have played to the trick hold one card fewer than the rest. With North leading, two
  // cards played and South holding 5, North and East must hold 4 and West 5.
  for (int i = 0; i < 4; ++i) {
    const int seat = (first + i) & 3;
    if (counts[seat] != (i < trickCards ? left - 1 : left)) return ZARVO_RETURN_NO_VALID_CARD;
  }
  // A card that did not follow suit while its player still holds the suit led.
  for (int i = 1; i < trickCards; ++i) {
    const int seat = (first + i) & 3;
    if (trickSuit[i] != trickSuit[0] && hands[seat][trickSuit[0]])
      return ZARVO_RETURN_NO_VALID_CARD;
  }
  // p is reset only once every check has passed, so a failing call leaves it as it was.
  p = Position{};
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) p.hands[h][s] = hands[h][s];
  p.trump = trump;
  p.leader = first;
  p.trickCards = trickCards;
  for (int i = 0; i < trickCards; ++i) {
    p.trickSuit[i] = trickSuit[i];
    p.trickRank[i] = trickRank[i];
  }
  return ZARVO_RETURN_NO_FAULT;
}

// Any set bit outside kFullSuit fails the whole deal with SUIT_OR_RANK.
int HoldingsOf(const unsigned int cards[4][4], Holding hands[4][4]) {
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) {
      if (cards[h][s] & ~unsigned(zarvo::solver::kFullSuit)) return ZARVO_RETURN_SUIT_OR_RANK;
      hands[h][s] = Holding(cards[h][s]);
    }
  return ZARVO_RETURN_NO_FAULT;
}

// Checks run in a fixed order, so with several bad values the thread index code wins; target -1
// and 1..13 pass.
int CheckRequest(int target, int solutions, int mode, int threadIndex) {
  if (threadIndex < 0 || threadIndex > ZARVO_MAX_THREAD_INDEX) return ZARVO_RETURN_THREAD_INDEX;
  if (target < -1) return ZARVO_RETURN_TARGET_BELOW_MINUS1;
  if (target == 0) return ZARVO_RETURN_TARGET_ZERO;
  if (target > 13) return ZARVO_RETURN_TARGET_ABOVE_13;
  if (solutions < 1) return ZARVO_RETURN_SOLUTIONS_BELOW_1;
  if (solutions > 3) return ZARVO_RETURN_SOLUTIONS_ABOVE_3;
  if (mode < 0 || mode > 2) return ZARVO_RETURN_MODE;
  return ZARVO_RETURN_NO_FAULT;
}

// After MakePosition, the seat to play holds one card per trick still to play, the current one
// included.
int TricksLeft(const Position& p) {
  const int toPlay = (p.leader + p.trickCards) & 3;
  int left = 0;
  for (int s = 0; s < 4; ++s) left += CountOf(p.hands[toPlay][s]);
  return left;
}

// Solves a checked position with `engine` into `futp`.
int SolvePosition(Engine& engine, const Position& p, int target, int solutions, int mode,
                  futureTricks* futp) {
  // A target above the cards of the seat to play cannot be reached, e.g. target 6 with 5 cards
  // left.
  if (target > TricksLeft(p)) return ZARVO_RETURN_TARGET_TOO_HIGH;
  // Nodes are measured as the difference of the engine's running count, so a reused engine reports
  // only this call's search.
  const uint64_t before = engine.Nodes();
  std::vector<CardScore> cards = engine.PlayableCards(p);
  // Mode 0 skips the search only when exactly one card can be played; otherwise it searches like
  // modes 1 and 2.
  if (!(mode == 0 && cards.size() == 1)) {
    cards = engine.Solve(p, target, solutions);
  } else {
    cards[0].score = -2;  // not searched
  }
  // The pool's total grows by the same amount reported to the caller, before that figure is
  // clamped to the int range.
  EnginePool::Instance().AddNodes(engine.Nodes() - before);
  // The record is zeroed first, so entries past cards read 0.
  std::memset(futp, 0, sizeof(*futp));
  futp->nodes = int(std::min<uint64_t>(engine.Nodes() - before, 0x7FFFFFFF));
  futp->cards = int(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    futp->suit[i] = cards[i].suit;
    futp->rank[i] = cards[i].rank;
    futp->equals[i] = cards[i].equals;
    futp->score[i] = cards[i].score;
  }
  return ZARVO_RETURN_NO_FAULT;
}

int SolveBinary(const deal& dl, int target, int solutions, int mode, futureTricks* futp,
                int threadIndex) {
  if (!futp) return ZARVO_RETURN_ACCESS;
  int rc = CheckRequest(target, solutions, mode, threadIndex);
  if (rc != ZARVO_RETURN_NO_FAULT) return rc;
  Holding hands[4][4];
  rc = HoldingsOf(dl.remainCards, hands);
  if (rc != ZARVO_RETURN_NO_FAULT) return rc;
  Position p;
  rc = MakePosition(dl.trump, dl.first, dl.currentTrickSuit, dl.currentTrickRank, hands, p);
  if (rc != ZARVO_RETURN_NO_FAULT) return rc;
  // The engine of threadIndex is used only inside this call; rc is set from inside the lambda.
  EnginePool::Instance().WithIndexed(threadIndex, [&](Engine& engine) {
    rc = SolvePosition(engine, p, target, solutions, mode, futp);
  });
  return rc;
}

// The PBN text supplies only the holdings; trump, leader and trick cards come from the record's
// other fields.
int PositionFromPbn(const dealPBN& dl, Position& p) {
  Holding hands[4][4];
  int rc = zarvo::solver::ParsePbnDeal(dl.remainCards, ZARVO_PBN_LENGTH, hands);
  if (rc != ZARVO_RETURN_NO_FAULT) return rc;
  return MakePosition(dl.trump, dl.first, dl.currentTrickSuit, dl.currentTrickRank, hands, p);
}

// A deal for a table: every hand the same number of cards, at least one.
int CheckTableDeal(const Holding hands[4][4]) {
  Holding seen[4] = {};
  int counts[4] = {};
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) {
      if (seen[s] & hands[h][s]) return ZARVO_RETURN_DUPLICATE_CARDS;
      seen[s] |= hands[h][s];
      counts[h] += CountOf(hands[h][s]);
    }
  for (int h = 0; h < 4; ++h)
    if (counts[h] > 13) return ZARVO_RETURN_TOO_MANY_CARDS;
  // A deal with no cards fails here, before the equal-count test, which it would otherwise pass.
  if (counts[0] + counts[1] + counts[2] + counts[3] == 0) return ZARVO_RETURN_ZERO_CARDS;
  for (int h = 1; h < 4; ++h)
    if (counts[h] != counts[0]) return ZARVO_RETURN_NO_VALID_CARD;
  return ZARVO_RETURN_NO_FAULT;
}

// One unit of table work: a deal index into the batch and a strain in table order, spades through
// no-trump.
struct TableJob {
  int deal;
  int strain;
};

// Solves tables for `deals`, strains not filtered out, over the worker threads.
void SolveTables(const std::vector<std::array<std::array<Holding, 4>, 4>>& deals,
                 const int trumpFilter[5], ddTableResults* results, int& jobCount) {
  // One job per deal and strain, skipping strains whose trumpFilter entry is nonzero; a null
  // filter keeps all five.
  std::vector<TableJob> jobs;
  for (int d = 0; d < int(deals.size()); ++d)
    for (int strain = 0; strain < 5; ++strain)
      if (!trumpFilter || trumpFilter[strain] == 0) jobs.push_back({d, strain});
  jobCount = int(jobs.size());
  // Results are zeroed before the workers start, so filtered strains read 0.
  for (size_t d = 0; d < deals.size(); ++d) std::memset(&results[d], 0, sizeof(results[d]));
  // Each job writes only its own [deal][strain] row, so worker threads never write the same cell.
  EnginePool::Instance().RunJobs(jobCount, [&](Engine& engine, int i) {
    Holding hands[4][4];
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) hands[h][s] = deals[jobs[i].deal][h][s];
    int tricks[4];
    engine.ClearTable();
    const uint64_t before = engine.Nodes();
    engine.SolveStrain(hands, jobs[i].strain, tricks);
    EnginePool::Instance().AddNodes(engine.Nodes() - before);
    for (int seat = 0; seat < 4; ++seat)
      results[jobs[i].deal].resTable[jobs[i].strain][seat] = tricks[seat];
  });
}

// Every table entry must be 0..13 tricks, and the vulnerability 0..3.
int CheckParInput(const ddTableResults* tablep, int vulnerable) {
  if (vulnerable < 0 || vulnerable > 3) return ZARVO_RETURN_PAR_INPUT;
  for (int s = 0; s < 5; ++s)
    for (int h = 0; h < 4; ++h)
      if (tablep->resTable[s][h] < 0 || tablep->resTable[s][h] > 13) return ZARVO_RETURN_PAR_INPUT;
  return ZARVO_RETURN_NO_FAULT;
}

// Copies at most size - 1 bytes and always ends with a zero; longer text is cut off.
void CopyText(char* out, std::size_t size, const std::string& text) {
  std::size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// Index i is the dealer passed to DealerParOutcome, so 0 is North dealing and 1 East. The score
// reads like "NS -420", and the contracts are joined by commas, e.g. "4S-NS,5D*-EW-2".
void FillPar(const ddTableResults& table, int vulnerable, parResults* presp) {
  std::memset(presp, 0, sizeof(*presp));
  for (int i = 0; i < 2; ++i) {
    auto outcome = zarvo::solver::DealerParOutcome(table.resTable, i, vulnerable);
    CopyText(presp->parScore[i], sizeof(presp->parScore[i]), "NS " + std::to_string(outcome.score));
    std::string list;
    for (const auto& c : outcome.contracts) list += (list.empty() ? "" : ",") + c;
    CopyText(presp->parContractsString[i], sizeof(presp->parContractsString[i]), list);
  }
}

// Every board is checked and turned into a position before any solving, so a bad board returns its
// code with nothing solved and solvedp untouched.
template <typename Boards, typename ToPosition>
int SolveChunks(Boards* bop, solvedBoards* solvedp, int chunkSize, ToPosition toPosition) {
  if (!bop || !solvedp) return ZARVO_RETURN_ACCESS;
  const int n = bop->noOfBoards;
  if (n < 1 || n > ZARVO_MAX_BOARDS) return ZARVO_RETURN_BATCH_SIZE;
  // A chunk size of 0 or less is treated as 1.
  chunkSize = std::max(1, chunkSize);
  std::vector<Position> positions(n);
  for (int i = 0; i < n; ++i) {
    // Thread index 0 is passed only to get through CheckRequest; the boards are solved on engines
    // borrowed by RunJobs.
    int rc = CheckRequest(bop->target[i], bop->solutions[i], bop->mode[i], 0);
    if (rc == ZARVO_RETURN_NO_FAULT) rc = toPosition(bop->deals[i], positions[i]);
    if (rc == ZARVO_RETURN_NO_FAULT && bop->target[i] > TricksLeft(positions[i]))
      rc = ZARVO_RETURN_TARGET_TOO_HIGH;
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
  }
  solvedp->noOfBoards = n;
  // Chunks round up: 10 boards in chunks of 3 give 4 chunks, holding boards 0-2, 3-5, 6-8 and 9.
  const int chunks = (n + chunkSize - 1) / chunkSize;
  EnginePool::Instance().RunJobs(chunks, [&](Engine& engine, int chunk) {
    // Each chunk writes only its own solvedBoard entries.
    for (int i = chunk * chunkSize; i < std::min(n, (chunk + 1) * chunkSize); ++i)
      SolvePosition(engine, positions[i], bop->target[i], bop->solutions[i], bop->mode[i],
                    &solvedp->solvedBoard[i]);
  });
  return ZARVO_RETURN_NO_FAULT;
}

}  // namespace

extern "C" {

ZARVO_API int SolveBoard(struct deal dl, int target, int solutions, int mode,
                         struct futureTricks* futp, int threadIndex) {
  // The position arrives by value; SolveBinary does the checks and solving shared with
  // SolveBoardBin.
  return Guarded([&] { return SolveBinary(dl, target, solutions, mode, futp, threadIndex); });
}

ZARVO_API int SolveBoardBin(const struct deal* dl, int target, int solutions, int mode,
                            struct futureTricks* futp, int threadIndex) {
  return Guarded([&] {
    // A null position pointer fails before any other input is looked at.
    if (!dl) return ZARVO_RETURN_ACCESS;
    return SolveBinary(*dl, target, solutions, mode, futp, threadIndex);
  });
}

ZARVO_API int SolveBoardPBN(struct dealPBN dlpbn, int target, int solutions, int mode,
                            struct futureTricks* futp, int threadIndex) {
  // Follows SolveBinary step for step, with the holdings read from the PBN text instead of bit
  // sets.
  return Guarded([&] {
    if (!futp) return ZARVO_RETURN_ACCESS;
    int rc = CheckRequest(target, solutions, mode, threadIndex);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    Position p;
    rc = PositionFromPbn(dlpbn, p);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    EnginePool::Instance().WithIndexed(threadIndex, [&](Engine& engine) {
      rc = SolvePosition(engine, p, target, solutions, mode, futp);
    });
    return rc;
  });
}

ZARVO_API int CalcDDtable(struct ddTableDeal tableDeal, struct ddTableResults* tablep) {
  return Guarded([&] {
    if (!tablep) return ZARVO_RETURN_ACCESS;
    // One deal is wrapped as a batch of one so the table work goes through SolveTables and the
    // worker threads.
    std::vector<std::array<std::array<Holding, 4>, 4>> deals(1);
    Holding hands[4][4];
    int rc = HoldingsOf(tableDeal.cards, hands);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    rc = CheckTableDeal(hands);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) deals[0][h][s] = hands[h][s];
    // The job count is needed only by CalcAllTablesPBN; here it is discarded.
    int jobs = 0;
    SolveTables(deals, nullptr, tablep, jobs);
    return ZARVO_RETURN_NO_FAULT;
  });
}

ZARVO_API int CalcDDtablePBN(struct ddTableDealPBN tableDealPBN, struct ddTableResults* tablep) {
  return Guarded([&] {
    if (!tablep) return ZARVO_RETURN_ACCESS;
    Holding hands[4][4];
    int rc = zarvo::solver::ParsePbnDeal(tableDealPBN.cards, ZARVO_PBN_LENGTH, hands);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    rc = CheckTableDeal(hands);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    std::vector<std::array<std::array<Holding, 4>, 4>> deals(1);
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) deals[0][h][s] = hands[h][s];
    int jobs = 0;
    SolveTables(deals, nullptr, tablep, jobs);
    return ZARVO_RETURN_NO_FAULT;
  });
}

ZARVO_API int CalcAllTablesPBN(struct ddTableDealsPBN* dealsp, int mode, int trumpFilter[5],
                               struct ddTablesRes* resp, struct allParResults* presp) {
  return Guarded([&] {
    if (!dealsp || !resp) return ZARVO_RETURN_ACCESS;
    if (dealsp->noOfTables < 1 || dealsp->noOfTables > ZARVO_MAX_TABLES)
      return ZARVO_RETURN_BATCH_SIZE;
    if (mode < -1 || mode > 3) return ZARVO_RETURN_MODE;
    // presp is needed only when par is asked for; with mode -1 it may be null.
    if (mode >= 0 && !presp) return ZARVO_RETURN_ACCESS;
    std::vector<std::array<std::array<Holding, 4>, 4>> deals(dealsp->noOfTables);
    // All deals are read and checked before any is solved, so one bad deal fails the call with
    // nothing solved.
    for (int d = 0; d < dealsp->noOfTables; ++d) {
      Holding hands[4][4];
      int rc = zarvo::solver::ParsePbnDeal(dealsp->deals[d].cards, ZARVO_PBN_LENGTH, hands);
      if (rc == ZARVO_RETURN_NO_FAULT) rc = CheckTableDeal(hands);
      if (rc != ZARVO_RETURN_NO_FAULT) return rc;
      for (int h = 0; h < 4; ++h)
        for (int s = 0; s < 4; ++s) deals[d][h][s] = hands[h][s];
    }
    // noOfBoards receives the number of (deal, strain) jobs, e.g. 3 deals with one strain filtered
    // give 12.
    SolveTables(deals, trumpFilter, resp->results, resp->noOfBoards);
    // Par uses mode as the vulnerability and reads the tables just computed, with filtered strains
    // as 0.
    if (mode >= 0)
      for (int d = 0; d < dealsp->noOfTables; ++d)
        FillPar(resp->results[d], mode, &presp->presults[d]);
    return ZARVO_RETURN_NO_FAULT;
  });
}

ZARVO_API int Par(struct ddTableResults* tablep, struct parResults* presp, int vulnerable) {
  return Guarded([&] {
    if (!tablep || !presp) return ZARVO_RETURN_ACCESS;
    int rc = CheckParInput(tablep, vulnerable);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    FillPar(*tablep, vulnerable, presp);
    return ZARVO_RETURN_NO_FAULT;
  });
}

ZARVO_API int DealerPar(struct ddTableResults* tablep, struct parResultsDealer* presp, int dealer,
                        int vulnerable) {
  return Guarded([&] {
    if (!tablep || !presp) return ZARVO_RETURN_ACCESS;
    if (dealer < 0 || dealer > 3) return ZARVO_RETURN_PAR_INPUT;
    int rc = CheckParInput(tablep, vulnerable);
    if (rc != ZARVO_RETURN_NO_FAULT) return rc;
    auto outcome = zarvo::solver::DealerParOutcome(tablep->resTable, dealer, vulnerable);
    std::memset(presp, 0, sizeof(*presp));
    presp->score = outcome.score;
    // At most ten contracts are copied, each cut to nine characters and a zero.
    presp->number = int(std::min<std::size_t>(outcome.contracts.size(), 10));
    for (int i = 0; i < presp->number; ++i)
      CopyText(presp->contracts[i], sizeof(presp->contracts[i]), outcome.contracts[i]);
    return ZARVO_RETURN_NO_FAULT;
  });
}

ZARVO_API int SolveAllChunksBin(struct boards* bop, struct solvedBoards* solvedp, int chunkSize) {
  return Guarded([&] {
    // The converter turns bit sets into a position with the same checks SolveBoard makes.
    return SolveChunks(bop, solvedp, chunkSize, [](const deal& dl, Position& p) {
      Holding hands[4][4];
      int rc = HoldingsOf(dl.remainCards, hands);
      if (rc != ZARVO_RETURN_NO_FAULT) return rc;
      return MakePosition(dl.trump, dl.first, dl.currentTrickSuit, dl.currentTrickRank, hands, p);
    });
  });
}

ZARVO_API int SolveAllChunksPBN(struct boardsPBN* bop, struct solvedBoards* solvedp,
                                int chunkSize) {
  return Guarded([&] {
    return SolveChunks(bop, solvedp, chunkSize,
                       [](const dealPBN& dl, Position& p) { return PositionFromPbn(dl, p); });
  });
}

ZARVO_API void FreeMemory(void) {
  // Catches everything so no exception crosses the C boundary.
  try {
    EnginePool::Instance().FreeMemory();
  } catch (...) {
  }
}

ZARVO_API void SetMaxThreads(int userThreads) {
  EnginePool::Instance().SetMaxThreads(userThreads);
}

// The sum of the node counts that SolvePosition and SolveTables add through AddNodes.
ZARVO_API unsigned long long NodesSearched(void) {
  return EnginePool::Instance().Nodes();
}

}  // extern "C"
