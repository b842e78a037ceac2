#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "shape_slots.h"

namespace zarvo::solver {

/// Bounds on the tricks the leader's side takes from the start of a trick, shared by all
/// positions that agree on what mattered; the same answers as TranspositionTable, laid out
/// for the cache.
///
/// The owners of a position's remaining cards (two bits a card, per suit from the top down,
/// the suits one after the other) make one bit string of eight bits a trick left, whose suit
/// boundaries the shape (lengths, leader, trump) fixes. An entry is that string masked to the
/// top cards per suit its search relied on, with the mask and the bounds: a position of the
/// same shape matches when it agrees on the masked bits (partition search). The entries of
/// one shape lie together in one block, most recently useful first, so a lookup reads one
/// shape slot and then the block from its start. Positions with few tricks left fit a
/// machine word and keep apart from those with more, each kind in its own part; when one
/// part runs full only it starts over. Memory is fixed at construction.
///
/// Not thread-safe: every search thread owns its table.
class CompactTable {
 public:
  explicit CompactTable(std::size_t bytes);
  ~CompactTable();
  CompactTable(const CompactTable&) = delete;
  CompactTable& operator=(const CompactTable&) = delete;

  /// +1 when the leader's side surely takes at least `need` tricks, -1 when it surely takes
  /// fewer, 0 when no entry decides. On a decision `depth` receives the number of top cards
  /// per suit the entry relied on, and the entry moves to the front of its block.
  int Lookup(uint64_t lengths, int leader, int trump, const uint32_t pattern[4], int need,
             uint8_t depth[4]);
  /// Records lower <= tricks of the leader's side <= upper for every position that agrees
  /// with `pattern` on the top `depth[s]` cards of each suit.
  void Store(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
             const uint8_t depth[4], int lower, int upper);
  void Clear();

  std::size_t EntriesUsed() const { return m_shallow.entryCount + m_deep.entryCount; }

  /// Positions with at most this many tricks left (eight bits a trick, so at most 56 bits,
  /// leaving the top byte for the bounds) are kept in the shallow part, in one word; the
  /// others in two words.
  static constexpr int kShallowTricks = 7;
  /// A shape keeps at most 2^kMaxBlockLog entries; beyond, the least recently useful goes.
  static constexpr int kMaxBlockLog = 10;

 private:
  struct Shape {
    uint64_t lengths;
    uint32_t block;  // index of the block's first word in the part's arena
    uint16_t generation;
    uint16_t count;
    uint8_t capacityLog;
    uint8_t leaderTrump;
  };
  struct Part : ShapeSlots<Shape> {
    int words = 1;  // words of a pattern: one for the shallow part, two for the deep
    std::unique_ptr<uint64_t[], FreeDeleter> arena;
    uint32_t arenaWords = 0;
    uint32_t arenaNext = 0;
    uint32_t freeBlocks[kMaxBlockLog + 1] = {};  // per capacity, a list of free blocks (+1)
    std::size_t entryCount = 0;
  };

  static void InitPart(Part& part, int words, std::size_t bytes);
  static void ClearPart(Part& part);
  /// The part for a position with these cards per suit.
  Part& PartOf(const int counts[4]);
  static Shape& FindShape(Part& part, uint64_t lengths, int leaderTrump);
  /// A block of 2^log entries, or ~0u when the arena is full.
  static uint32_t Allocate(Part& part, int log);
  static void Release(Part& part, uint32_t block, int log);

  template <int W>
  int LookupIn(Part& part, Shape& shape, const uint64_t key[W], const int counts[4], int need,
               uint8_t depth[4]);
  template <int W>
  void StoreIn(Part& part, Shape& shape, const uint64_t value[W], const uint64_t mask[W]);

  Part m_shallow, m_deep;
};

}  // namespace zarvo::solver
