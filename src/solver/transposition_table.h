#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "shape_slots.h"

namespace zarvo::solver {

/// Bounds on the tricks the leader's side takes from the start of a trick, shared by
/// all positions that agree on what mattered: the trie form, kept beside the engine's
/// default CompactTable (EngineOptions::compactTable) as the reference it is tested against.
///
/// A position is described per suit by the owners of its remaining cards from the top
/// down (two bits a card, the highest card in the lowest bits) plus the number of cards
/// every hand holds in every suit. A search that relied only on the top d[s] cards of
/// each suit proves a bound for every position with the same lengths, leader and trump
/// whose top d[s] cards have the same owners, so one entry stores the pattern masked to
/// that depth (partition search). The entries of one shape (lengths, leader, trump) form a
/// trie over the suits, so a lookup follows only the labels that agree with the position.
/// Memory is fixed at construction. Positions with few tricks left are many and cheap to
/// search again, those with many are few and dear, so the two kinds keep apart: each has its
/// own shapes and nodes, and when one runs full only it starts over.
///
/// Not thread-safe: every search thread owns its table.
class TranspositionTable {
 public:
  explicit TranspositionTable(std::size_t bytes);

  /// +1 when the leader's side surely takes at least `need` tricks, -1 when it surely
  /// takes fewer, 0 when no entry decides. On a decision `depth` receives the number of
  /// top cards per suit the entry relied on. The trie nodes that decided move to the
  /// front of their lists, where the next lookup meets them first.
  int Lookup(uint64_t lengths, int leader, int trump, const uint32_t pattern[4], int need,
             uint8_t depth[4]);
  /// Records lower <= tricks of the leader's side <= upper for every position that
  /// agrees with `pattern` on the top `depth[s]` cards of each suit.
  void Store(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
             const uint8_t depth[4], int lower, int upper);
  void Clear();

  std::size_t EntriesUsed() const { return m_part[0].entryCount + m_part[1].entryCount; }

  /// Positions with at most this many tricks left are kept in the shallow part.
  static constexpr int kShallowTricks = 7;

 private:
  // A slot of the open-addressed shape table; it holds a shape while its generation is
  // the table's, so clearing the table is one increment.
  struct Shape {
    uint64_t lengths;
    int32_t firstChild;  // the shape's trie: suit 0's labels first
    uint16_t generation;
    uint8_t leader;
    uint8_t trump;
  };
  // A trie over the four suits: a node at level s is labelled with a depth and the owners
  // of that many top cards of suit s; the nodes of level 3 hold the bounds.
  struct Node {
    uint32_t pattern;
    int32_t firstChild;
    int32_t next;
    uint8_t depth;
    int8_t lower;
    int8_t upper;
  };

  // One part of the table: its shape slots and its range of the node array. The nodes are
  // left uninitialised, so a page of memory is only taken when the table first writes to it.
  struct Part : ShapeSlots<Shape> {
    int32_t nodeBegin = 0;
    int32_t nodeEnd = 0;
    int32_t nodeNext = 0;
    std::size_t entryCount = 0;
  };

  void InitPart(Part& part, std::size_t shapeBytes, int32_t nodeBegin, int32_t nodeEnd);
  static void ClearPart(Part& part);
  Part& PartOf(uint64_t lengths, int leader);
  /// The slot of the shape, or the free slot where it belongs.
  static Shape& FindShape(Part& part, uint64_t lengths, int leader, int trump);
  int LookupFrom(int32_t* link, int level, const uint32_t pattern[4], int need, uint8_t depth[4]);

  std::unique_ptr<Node[]> m_nodes;
  Part m_part[2];  // shallow, deep
};

}  // namespace zarvo::solver
