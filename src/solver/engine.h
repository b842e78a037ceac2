#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bits.h"
#include "compact_table.h"
#include "transposition_table.h"

namespace zarvo::solver {

/// The speed-ups of the search. Each can be switched off without changing any answer,
/// which is how the tests hold the fast engine to the plain one.
struct EngineOptions {
  bool transpositionTable = true;
  bool quickTricks = true;   ///< sure tricks of the leader's side cut at the start of a trick
  bool laterTricks = true;   ///< sure trump tricks of either side, and a lost trick, cut too
  bool moveOrdering = true;  ///< heuristic move order; off: natural order
  /// a card lower than one whose search relied on no card down there is not searched
  bool irrelevantCards = true;
  /// the table keeps a shape's entries together in one block (CompactTable); off: a trie
  /// over the suits (TranspositionTable)
  bool compactTable = true;
};

/// A position: the cards still held, the trump, the leader of the current trick and the
/// cards already in that trick (at most three, in playing order). The engine trusts it
/// to be legal; the C interface checks positions before they get here.
struct Position {
  Holding hands[4][4] = {};  ///< [seat][suit], suits 0 spades .. 3 clubs
  int trump = kNoTrump;
  int leader = 0;
  int trickCards = 0;
  int trickSuit[3] = {};
  int trickRank[3] = {};
};

/// One playable card (standing for its equals) with its score.
struct CardScore {
  int suit = 0;
  int rank = 0;
  Holding equals = 0;  ///< lower cards of the same hand and suit worth the same
  int score = 0;
};

/// A double-dummy search engine with its own transposition table. One engine serves one
/// thread at a time; keep it between calls, its table stays valid for any position.
class Engine {
 public:
  /// The library's engines take this too: the bench measures what the program does.
  static constexpr std::size_t kDefaultTableBytes = std::size_t(64) << 20;

  explicit Engine(std::size_t tableBytes = kDefaultTableBytes, EngineOptions options = {});

  void SetOptions(const EngineOptions& options) { m_options = options; }
  const EngineOptions& Options() const { return m_options; }

  /// Tricks the side to play takes from the current trick on, with best play.
  int BestScore(const Position& position);
  /// Whether the side to play takes at least `target` tricks from the current trick on.
  bool Reaches(const Position& position, int target);
  /// Every playable card of the hand to play, one per group of equals, with its exact
  /// score; sorted by score, best first (ties in suit, then rank order).
  std::vector<CardScore> ScoreCards(const Position& position);
  /// The same cards with score `target` when they reach it and 0 when they do not.
  std::vector<CardScore> ScoreCardsForTarget(const Position& position, int target);
  /// What SolveBoard reports. target -1: solutions 1 gives one best card, 2 every best
  /// card, 3 every card, with exact scores. target > 0: the cards that reach it score
  /// target, the others 0; solutions 1 and 2 give one card scoring 0 when none reaches it.
  std::vector<CardScore> Solve(const Position& position, int target, int solutions);
  /// The playable cards, one per group of equals, unsearched (score 0).
  std::vector<CardScore> PlayableCards(const Position& position);
  /// Tricks each seat takes as declarer in `strain` for a deal of 13 cards a hand.
  void SolveStrain(const Holding hands[4][4], int strain, int declarerTricks[4]);

  /// Positions searched since construction or ResetNodes.
  uint64_t Nodes() const { return m_nodes; }
  void ResetNodes() { m_nodes = 0; }
  void ClearTable();
  std::size_t TableEntries() const;

 private:
  struct Move {
    uint8_t suit;
    uint8_t rank;
    Holding equals;
    int weight;
  };
  struct Trick {
    int leader;
    int count;  // cards played so far
    int left;   // tricks left, this one included
    uint8_t suit[4];
    uint8_t rank[4];
    uint8_t winAfter[4];  // index of the winning card after each card
    Holding all[4];       // cards of each suit at the start of the trick, held or played
    uint32_t pattern[4];  // owners of those cards, highest first, two bits each
    uint64_t lengths;     // cards per hand and suit, four bits each
  };

  void Setup(const Position& position);
  int PlayerToMove() const;
  /// What a search result relied on: the ranks per suit (16 bits a suit) and the classes
  /// of equal cards still to be settled (eight bits a suit).
  struct Relevance {
    uint64_t ranks = 0;
    uint32_t classes = 0;
  };

  bool Search(int target, Relevance& relevant);
  bool PlayAndSearch(int player, const Move& move, int target, Relevance& relevant);
  bool LastTrick(uint64_t& relevant);
  int GenerateMoves(int player, Move* moves) const;
  /// Sets up the position and fills `moves` with the legal cards of the player on move, in
  /// search order; returns how many.
  int RootMoves(const Position& position, Move* moves);
  void OrderMoves(int player, Move* moves, int count) const;
  int QuickTricks(int leader, int need, uint64_t& relevant) const;
  int OwnQuickTricks(const Holding (&hands)[4][4], int leader, int need, uint64_t& relevant) const;
  /// Trump tricks each hand surely takes from the start of a trick, and the lowest trump of
  /// the hand each count relies on (trump contracts only).
  struct SureTrumps {
    int tricks[4] = {};
    int lowest[4] = {};
  };
  void CountSureTrumps(SureTrumps& sure) const;
  int OpponentSureTricks(int leader, const SureTrumps& trumps, uint64_t& relevant) const;
  /// The more of the two hands' sure trump tricks for the side of `seat`, and the trumps
  /// that count relies on.
  int SideSureTrumpTricks(const SureTrumps& sure, int seat, uint64_t& relevant) const;
  int ExactValue(int guess, bool afterMove, const Move* move);
  bool ProbeMove(const Move& move, int target);

  int TableLookup(const uint32_t pattern[4], int need, uint8_t depth[4]);
  void TableStore(const uint8_t depth[4], int lower, int upper);

  EngineOptions m_options;
  // The one table the options choose; a table takes memory only as it fills.
  std::unique_ptr<CompactTable> m_compact;
  std::unique_ptr<TranspositionTable> m_trie;
  Holding m_hands[4][4] = {};
  int m_trump = kNoTrump;
  int m_sideA = 0;  // the side whose tricks are counted: 0 North-South, 1 East-West
  int m_trick = 0;  // index of the current trick in m_tricks
  uint64_t m_nodes = 0;
  Trick m_tricks[14] = {};
  Move m_moves[14 * 4][13] = {};
  /// Per trick, the lead that cut there last (seat -1: none yet).
  struct CutLead {
    int8_t seat = -1;
    uint8_t suit = 0;
    uint8_t rank = 0;
  };
  CutLead m_cutLead[14] = {};
};

}  // namespace zarvo::solver
