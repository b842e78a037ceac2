#include "transposition_table.h"

#include <algorithm>

namespace zarvo::solver {

namespace {
constexpr uint32_t TopMask(int depth) {
  return depth >= 16 ? 0xFFFFFFFFu : (1u << (2 * depth)) - 1;
}
}  // namespace

TranspositionTable::TranspositionTable(std::size_t bytes) {
  // Most of the memory goes to entries; shapes are fewer, as many positions share one.
  std::size_t entries = std::max<std::size_t>(1024, bytes * 3 / 4 / sizeof(Entry));
  std::size_t shapes = std::max<std::size_t>(256, bytes / 5 / sizeof(Shape));
  std::size_t heads = 256;
  while (heads < shapes) heads <<= 1;
  m_heads.assign(heads, -1);
  m_shapes.reset(new Shape[shapes]);
  m_entries.reset(new Entry[entries]);
  m_shapeCapacity = shapes;
  m_entryCapacity = entries;
}

void TranspositionTable::Clear() {
  if (m_shapeCount) std::fill(m_heads.begin(), m_heads.end(), -1);
  m_shapeCount = 0;
  m_entryCount = 0;
}

std::size_t TranspositionTable::Bucket(uint64_t lengths, int leader, int trump) const {
  uint64_t h =
      (lengths ^ (uint64_t(leader) << 61) ^ (uint64_t(trump) << 58)) * 0x9E3779B97F4A7C15ull;
  return std::size_t(h >> 32) & (m_heads.size() - 1);
}

int32_t TranspositionTable::FindShape(uint64_t lengths, int leader, int trump,
                                      std::size_t bucket) const {
  for (int32_t i = m_heads[bucket]; i >= 0; i = m_shapes[i].next) {
    const Shape& s = m_shapes[i];
    if (s.lengths == lengths && s.leader == leader && s.trump == trump) return i;
  }
  return -1;
}

int TranspositionTable::Lookup(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
                               int need, uint8_t depth[4]) const {
  int32_t shape = FindShape(lengths, leader, trump, Bucket(lengths, leader, trump));
  if (shape < 0) return 0;
  const uint64_t low = pattern[0] | (uint64_t(pattern[1]) << 32);
  const uint64_t high = pattern[2] | (uint64_t(pattern[3]) << 32);
  for (int32_t i = m_shapes[shape].firstEntry; i >= 0;) {
    const Entry& e = m_entries[i];
    if ((low & e.maskLow) == e.patternLow && (high & e.maskHigh) == e.patternHigh) {
      if (e.lower >= need || e.upper < need) {
        for (int s = 0; s < 4; ++s) depth[s] = e.depth[s];
        return e.lower >= need ? 1 : -1;
      }
    }
    i = e.next;
  }
  return 0;
}

void TranspositionTable::Store(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
                               const uint8_t depth[4], int lower, int upper) {
  const uint64_t maskLow = TopMask(depth[0]) | (uint64_t(TopMask(depth[1])) << 32);
  const uint64_t maskHigh = TopMask(depth[2]) | (uint64_t(TopMask(depth[3])) << 32);
  const uint64_t low = (pattern[0] | (uint64_t(pattern[1]) << 32)) & maskLow;
  const uint64_t high = (pattern[2] | (uint64_t(pattern[3]) << 32)) & maskHigh;

  std::size_t bucket = Bucket(lengths, leader, trump);
  int32_t shape = FindShape(lengths, leader, trump, bucket);
  if (shape >= 0) {
    for (int32_t i = m_shapes[shape].firstEntry; i >= 0; i = m_entries[i].next) {
      Entry& e = m_entries[i];
      if (e.maskLow == maskLow && e.maskHigh == maskHigh && e.patternLow == low &&
          e.patternHigh == high) {
        e.lower = int8_t(std::max<int>(e.lower, lower));
        e.upper = int8_t(std::min<int>(e.upper, upper));
        return;
      }
    }
  }
  if (m_entryCount == m_entryCapacity || (shape < 0 && m_shapeCount == m_shapeCapacity)) {
    Clear();
    shape = -1;
  }
  if (shape < 0) {
    shape = int32_t(m_shapeCount++);
    Shape& s = m_shapes[shape];
    s.lengths = lengths;
    s.leader = uint8_t(leader);
    s.trump = uint8_t(trump);
    s.firstEntry = -1;
    s.next = m_heads[bucket];
    m_heads[bucket] = shape;
  }
  int32_t index = int32_t(m_entryCount++);
  Entry& e = m_entries[index];
  e.patternLow = low;
  e.patternHigh = high;
  e.maskLow = maskLow;
  e.maskHigh = maskHigh;
  e.lower = int8_t(lower);
  e.upper = int8_t(upper);
  for (int s = 0; s < 4; ++s) e.depth[s] = depth[s];
  e.next = m_shapes[shape].firstEntry;
  m_shapes[shape].firstEntry = index;
}

}  // namespace zarvo::solver
