/*
 * Implements CompactTable. Lookup and Store both turn the per-seat lengths into cards per suit and
 * pick the part by cards left. They then find the shape slot by hashing lengths with
 * leader*8+trump and compose the owner string in one or two words. LookupIn scans the shape's
 * block for a masked match; StoreIn merges, inserts, grows the block or evicts the last entry.
 * Blocks come from a bump arena with a free list per size; when the arena or the shape slots run
 * out, only that part is cleared.
 */
#include "compact_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zarvo::solver {

namespace {

constexpr uint64_t TopMask(int cards) {
  // Two bits a card. For example, 3 cards give 0x3F; from 32 cards on, the shift would reach 64,
  // so all bits are set.
  return cards >= 32 ? ~uint64_t(0) : (uint64_t(1) << (2 * cards)) - 1;
}
constexpr int kBoundsShift = 56;

// Cards per suit, four bits each: the sum of the four hands' lengths (never above 13).
inline void SuitCounts(uint64_t lengths, int counts[4]) {
  // lengths holds sixteen four-bit counts, one per seat and suit, seats 16 bits apart. Adding the
  // four seat groups sums each suit in its nibble. No carry crosses nibbles, because a suit totals
  // at most 13.
  const uint64_t sum = (lengths + (lengths >> 16) + (lengths >> 32) + (lengths >> 48)) & 0xFFFF;
  for (int s = 0; s < 4; ++s) counts[s] = int(sum >> (4 * s)) & 15;
}

// ORs `bits` into the W-word string at bit `at`.
template <int W>
inline void Put(uint64_t* words, int at, uint64_t bits) {
  const int i = at >> 6, r = at & 63;
  words[i] |= bits << r;
  // r must be nonzero: a shift by 64 is undefined. Bits past the word's top spill into the next
  // word.
  if (W > 1 && r && i + 1 < W) words[i + 1] |= bits >> (64 - r);
}

// The bits of the W-word string from bit `at` on (at most 26 wanted).
template <int W>
inline uint64_t Get(const uint64_t* words, int at) {
  const int i = at >> 6, r = at & 63;
  uint64_t bits = words[i] >> r;
  if (W > 1 && r && i + 1 < W) bits |= words[i + 1] << (64 - r);
  return bits;
}

// The position's owner string and, for a store, its mask: suit after suit.
template <int W>
inline void Compose(const uint32_t pattern[4], const int counts[4], const uint8_t* depth,
                    uint64_t key[W], uint64_t* mask) {
  for (int w = 0; w < W; ++w) {
    key[w] = 0;
    if (mask) mask[w] = 0;
  }
  int at = 0;
  for (int s = 0; s < 4; ++s) {
    // Each suit's field starts right after the previous suit's 2*counts bits. Lane 0 is the suit's
    // highest remaining card, so the low lanes hold the top cards.
    Put<W>(key, at, pattern[s] & TopMask(counts[s]));
    // The mask covers the first depth[s] lanes of the suit, that is, its top depth[s] cards.
    if (mask) Put<W>(mask, at, TopMask(depth[s]));
    at += 2 * counts[s];
  }
}

inline int Lower(uint64_t top) {
  // Lower is in bits 56-59 and upper in bits 60-63; four bits cover the at most 13 tricks.
  return int(top >> kBoundsShift) & 15;
}
inline int Upper(uint64_t top) {
  return int(top >> (kBoundsShift + 4)) & 15;
}
inline uint64_t Bounds(int lower, int upper) {
  return uint64_t(lower | upper << 4) << kBoundsShift;
}

}  // namespace

CompactTable::CompactTable(std::size_t bytes) {
  // The shallow part takes most of it: there are far more positions near the end.
  InitPart(m_shallow, 1, bytes * 3 / 4);
  InitPart(m_deep, 2, bytes / 4);
}

CompactTable::~CompactTable() = default;

void CompactTable::InitPart(Part& part, int words, std::size_t bytes) {
  part.words = words;
  // A tenth for the shape slots.
  part.InitSlots(std::max<std::size_t>(256, bytes / 10 / (2 * sizeof(Shape))));
  // The arena is left uninitialised: a page of memory is only taken when first written.
  const std::size_t arenaWords =
      std::clamp<std::size_t>(bytes * 9 / 10 / sizeof(uint64_t), 4096, 0xF0000000u);
  // The clamp keeps at least 4096 words and keeps every word index within uint32_t. malloc leaves
  // the memory unwritten, and a null result becomes bad_alloc.
  part.arena.reset(static_cast<uint64_t*>(std::malloc(arenaWords * sizeof(uint64_t))));
  if (!part.arena) throw std::bad_alloc();
  part.arenaWords = uint32_t(arenaWords);
}

void CompactTable::ClearPart(Part& part) {
  part.ClearSlots();
  // Old entries stay in the arena. They are only reached again through a shape of the current
  // generation and are overwritten as blocks are handed out anew.
  part.arenaNext = 0;
  std::fill(std::begin(part.freeBlocks), std::end(part.freeBlocks), 0u);
  part.entryCount = 0;
}

void CompactTable::Clear() {
  ClearPart(m_shallow);
  ClearPart(m_deep);
}

CompactTable::Part& CompactTable::PartOf(const int counts[4]) {
  // More than 28 cards, that is, 8 tricks or more at 8 bits a trick, no longer leave the top byte
  // free in one word.
  return counts[0] + counts[1] + counts[2] + counts[3] > 4 * kShallowTricks ? m_deep : m_shallow;
}

CompactTable::Shape& CompactTable::FindShape(Part& part, uint64_t lengths, int leaderTrump) {
  // Two odd multipliers mix the shape. The +1 keeps leaderTrump 0 from dropping out. Probing goes
  // on until a slot of an older generation (free) or an exact match. It ends because Store takes a
  // new slot only while shapeCount < shapeCapacity.
  const uint64_t h =
      (lengths * 0x9E3779B97F4A7C15ull) ^ (uint64_t(leaderTrump + 1) * 0xC2B2AE3D27D4EB4Full);
  for (std::size_t i = part.FirstSlot(h);; ++i) {
    Shape& s = part.shapes[i & part.slotMask];
    if (s.generation != part.generation || (s.lengths == lengths && s.leaderTrump == leaderTrump))
      return s;
  }
}

uint32_t CompactTable::Allocate(Part& part, int log) {
  // A free-list head holds block+1, so 0 means empty. The link to the next free block sits in the
  // freed block's first word.
  if (part.freeBlocks[log]) {
    const uint32_t block = part.freeBlocks[log] - 1;
    part.freeBlocks[log] = uint32_t(part.arena[block]);
    return block;
  }
  // 2^log entries of 2*words words each. For example, the deep part at log 3 takes 4<<3 = 32
  // words.
  const uint32_t words = uint32_t(2 * part.words) << log;
  // ~0u reports a full arena. arenaNext never passes arenaWords, so the subtraction cannot wrap.
  if (part.arenaWords - part.arenaNext < words) return ~0u;
  const uint32_t block = part.arenaNext;
  part.arenaNext += words;
  return block;
}

void CompactTable::Release(Part& part, uint32_t block, int log) {
  part.arena[block] = part.freeBlocks[log];
  part.freeBlocks[log] = block + 1;
}

template <int W>
int CompactTable::LookupIn(Part& part, Shape& shape, const uint64_t key[W], const int counts[4],
                           int need, uint8_t depth[4]) {
  // An entry is W mask words followed by W value words; the bounds are in the top byte of
  // the last value word, which no mask covers.
  constexpr int kWords = 2 * W;
  uint64_t* block = part.arena.get() + shape.block;
  for (int i = 0; i < shape.count; ++i) {
    const uint64_t* e = block + i * kWords;
    // An entry matches when the key differs from its value only outside its mask. With two words,
    // both words are tested.
    bool match = ((key[0] ^ e[W]) & e[0]) == 0;
    if (W > 1) match = match && ((key[W - 1] ^ e[2 * W - 1]) & e[W - 1]) == 0;
    if (!match) continue;
    const uint64_t top = e[2 * W - 1];
    // For example, an entry with bounds [5,9] gives +1 for need 5, -1 for need 10, and 0 for need
    // 7, so the scan goes on.
    const int hit = Lower(top) >= need ? 1 : Upper(top) < need ? -1 : 0;
    if (!hit) continue;
    // A suit's mask is its top cards' lanes: the bits from the lowest up.
    int at = 0;
    for (int s = 0; s < 4; ++s) {
      const uint64_t lanes = Get<W>(e, at) & TopMask(counts[s]);
      // Mask lanes are contiguous from the bottom, so the highest set bit gives the count. For
      // example, lanes 0x3F give (64-58)/2 = 3 cards.
      depth[s] = lanes ? uint8_t((64 - __builtin_clzll(lanes)) / 2) : 0;
      at += 2 * counts[s];
    }
    if (i > 0) {  // to the front: an entry that decided once is likely to again
      uint64_t entry[kWords];
      std::memcpy(entry, e, sizeof(entry));
      std::memmove(block + kWords, block, sizeof(uint64_t) * kWords * i);
      std::memcpy(block, entry, sizeof(entry));
    }
    return hit;
  }
  return 0;
}

int CompactTable::Lookup(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
                         int need, uint8_t depth[4]) {
  int counts[4];
  SuitCounts(lengths, counts);
  Part& part = PartOf(counts);
  Shape& shape = FindShape(part, lengths, leader * 8 + trump);
  // A slot of an older generation means this shape has no entries yet.
  if (shape.generation != part.generation) return 0;
  uint64_t key[2];
  if (part.words == 1) {
    Compose<1>(pattern, counts, nullptr, key, nullptr);
    return LookupIn<1>(part, shape, key, counts, need, depth);
  }
  Compose<2>(pattern, counts, nullptr, key, nullptr);
  return LookupIn<2>(part, shape, key, counts, need, depth);
}

template <int W>
void CompactTable::StoreIn(Part& part, Shape& shape, const uint64_t value[W],
                           const uint64_t mask[W]) {
  constexpr int kWords = 2 * W;
  uint64_t* block = part.arena.get() + shape.block;
  // Only bits 56-63, the bounds, are kept.
  const uint64_t bounds = value[W - 1] & ~TopMask(28);
  int at = shape.count;
  for (int i = 0; i < shape.count; ++i) {
    const uint64_t* e = block + i * kWords;
    // The same entry has an identical mask and the same value under it.
    bool same = e[0] == mask[0] && ((e[W] ^ value[0]) & mask[0]) == 0;
    if (W > 1)
      same = same && e[W - 1] == mask[W - 1] && ((e[2 * W - 1] ^ value[W - 1]) & mask[W - 1]) == 0;
    if (same) {
      at = i;
      break;
    }
  }
  uint64_t entry[kWords];
  for (int w = 0; w < W; ++w) {
    entry[w] = mask[w];
    entry[W + w] = value[w];
  }
  if (at < shape.count) {  // the same positions: both bounds hold
    const uint64_t old = block[at * kWords + 2 * W - 1];
    // Both records hold, so they are intersected. For example, old [3,9] and new [5,13] give
    // [5,9].
    const int lower = std::max(Lower(old), Lower(bounds)),
              upper = std::min(Upper(old), Upper(bounds));
    entry[2 * W - 1] = (value[W - 1] & TopMask(28)) | Bounds(lower, upper);
  } else if (shape.count == (1 << shape.capacityLog)) {
    if (shape.capacityLog < kMaxBlockLog) {
      const uint32_t grown = Allocate(part, shape.capacityLog + 1);
      if (grown == ~0u) {
        // The arena is exhausted: the whole part starts over and this store is dropped.
        ClearPart(part);
        return;
      }
      // The full block is copied into one twice its size, and the old block goes onto the free
      // list of its size.
      std::memcpy(part.arena.get() + grown, block, sizeof(uint64_t) * kWords * shape.count);
      Release(part, shape.block, shape.capacityLog);
      shape.block = grown;
      ++shape.capacityLog;
      block = part.arena.get() + grown;
      at = shape.count++;
      ++part.entryCount;
    } else {
      // At the largest capacity, the last slot, the least recently useful, is overwritten by the
      // shift below.
      at = shape.count - 1;  // the least recently useful entry goes
    }
  } else {
    at = shape.count++;
    ++part.entryCount;
  }
  // The new or merged entry goes to the front. Entries before `at` move one down over the old copy
  // or the evicted last one.
  std::memmove(block + kWords, block, sizeof(uint64_t) * kWords * at);
  std::memcpy(block, entry, sizeof(entry));
}

void CompactTable::Store(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
                         const uint8_t depth[4], int lower, int upper) {
  int counts[4];
  SuitCounts(lengths, counts);
  Part& part = PartOf(counts);
  const int leaderTrump = leader * 8 + trump;
  Shape* shape = &FindShape(part, lengths, leaderTrump);
  if (shape->generation != part.generation) {
    // A new shape needs a free slot and a one-entry block. If either is lacking, the part is
    // cleared and the slot searched again; after a clear, the arena's at least 4096 words always
    // give a block.
    uint32_t block = part.shapeCount < part.shapeCapacity ? Allocate(part, 0) : ~0u;
    if (block == ~0u) {
      ClearPart(part);
      shape = &FindShape(part, lengths, leaderTrump);
      block = Allocate(part, 0);
    }
    ++part.shapeCount;
    *shape = Shape{lengths, block, part.generation, 0, 0, uint8_t(leaderTrump)};
  }
  uint64_t value[2], mask[2];
  if (part.words == 1) {
    Compose<1>(pattern, counts, depth, value, mask);
    // Bits outside the mask are zeroed, so StoreIn's equality test compares only relied-on cards.
    // The bounds go into the top byte, above the at most 56 pattern bits.
    value[0] = (value[0] & mask[0]) | Bounds(lower, upper);
    StoreIn<1>(part, *shape, value, mask);
  } else {
    Compose<2>(pattern, counts, depth, value, mask);
    // In the deep part, the bounds sit in the second word's top byte, past the pattern's last
    // bits.
    value[0] &= mask[0];
    value[1] = (value[1] & mask[1]) | Bounds(lower, upper);
    StoreIn<2>(part, *shape, value, mask);
  }
}

}  // namespace zarvo::solver
