/*
 * Implements the two-part trie table declared in the header. The constructor splits one node array
 * and two shape-slot tables between the shallow and the deep part, and PartOf picks the part from
 * the tricks left. Lookup and Store both find the shape's slot first and then walk the four-level
 * trie one suit at a time. Store adds missing nodes and narrows the leaf's bounds, and when the
 * part cannot take one more entry it empties only that part. Nodes are never freed one by one: a
 * clear rewinds nodeNext and drops the part's shapes, so old tries can no longer be reached.
 */
#include "transposition_table.h"

#include <algorithm>
#include <new>

namespace zarvo::solver {

namespace {
// The owners of the top `depth` cards sit in the lowest 2*depth bits, so depth 3 gives 0x3F; from
// 16 up the whole word is kept, because shifting 1u by 32 bits is undefined.
constexpr uint32_t TopMask(int depth) {
  return depth >= 16 ? 0xFFFFFFFFu : (1u << (2 * depth)) - 1;
}
}  // namespace

TranspositionTable::TranspositionTable(std::size_t bytes) {
  // Most of the memory goes to the tries; shapes are fewer, as many positions share one.
  // The shallow part takes most of it: there are far more positions near the end.
  const std::size_t nodes = std::max<std::size_t>(8192, bytes * 4 / 5 / sizeof(Node));
  const std::size_t shallowNodes = nodes * 3 / 4;
  m_nodes.reset(new Node[nodes]);
  // The two parts own adjacent ranges of the one node array: shallow [0, shallowNodes), deep
  // [shallowNodes, nodes).
  InitPart(m_part[0], bytes * 3 / 40, 0, int32_t(shallowNodes));
  InitPart(m_part[1], bytes / 40, int32_t(shallowNodes), int32_t(nodes));
}

void TranspositionTable::InitPart(Part& part, std::size_t shapeBytes, int32_t nodeBegin,
                                  int32_t nodeEnd) {
  part.InitSlots(std::max<std::size_t>(256, shapeBytes / sizeof(Shape)));
  part.nodeBegin = part.nodeNext = nodeBegin;
  part.nodeEnd = nodeEnd;
}

void TranspositionTable::ClearPart(Part& part) {
  part.ClearSlots();
  // Rewinding the cursor reuses the part's nodes from the start; the old ones are unreachable once
  // the shapes are dropped.
  part.nodeNext = part.nodeBegin;
  part.entryCount = 0;
}

void TranspositionTable::Clear() {
  ClearPart(m_part[0]);
  ClearPart(m_part[1]);
}

TranspositionTable::Part& TranspositionTable::PartOf(uint64_t lengths, int leader) {
  // The leader's cards are the tricks left.
  const uint32_t mine = uint32_t(lengths >> (16 * leader)) & 0xFFFF;
  // The four 4-bit lengths of the leader's hand are added. For mine = 0x3322 that gives 2+2+3+3 =
  // 10 tricks, above kShallowTricks, so index 1, the deep part.
  const int left = int((mine & 15) + (mine >> 4 & 15) + (mine >> 8 & 15) + (mine >> 12));
  return m_part[left > kShallowTricks];
}

TranspositionTable::Shape& TranspositionTable::FindShape(Part& part, uint64_t lengths, int leader,
                                                         int trump) {
  // Leader and trump are mixed into the hash; the +1 keeps the second term from being zero when
  // leader and trump are both 0.
  const uint64_t h = (lengths * 0x9E3779B97F4A7C15ull) ^
                     (uint64_t(leader * 5 + trump + 1) * 0xC2B2AE3D27D4EB4Full);
  // Linear probing stops at the first slot of an older generation, which counts as free, or at the
  // slot holding this exact shape.
  for (std::size_t i = part.FirstSlot(h);; ++i) {
    Shape& s = part.shapes[i & part.slotMask];
    if (s.generation != part.generation ||
        (s.lengths == lengths && s.leader == leader && s.trump == trump))
      return s;
  }
}

int TranspositionTable::LookupFrom(int32_t* link, int level, const uint32_t pattern[4], int need,
                                   uint8_t depth[4]) {
  const uint32_t mine = pattern[level];
  for (int32_t* at = link; *at >= 0; at = &m_nodes[*at].next) {
    const int32_t i = *at;
    Node& n = m_nodes[i];
    // A node applies only when the position's top n.depth owners in this suit equal its label;
    // siblings may use different depths.
    if ((mine & TopMask(n.depth)) != n.pattern) continue;
    int hit = 0;
    if (level == 3) {
      // A leaf whose bounds straddle need cannot decide. With need 9: lower 8, upper 10 goes on to
      // the next sibling; lower 9 gives +1; upper 8 gives -1.
      if (n.lower < need && n.upper >= need) continue;
      hit = n.lower >= need ? 1 : -1;
    } else {
      hit = LookupFrom(&n.firstChild, level + 1, pattern, need, depth);
    }
    if (hit) {
      // Depths are written on the way back up, so only the nodes on the path that decided fill
      // `depth`.
      depth[level] = n.depth;
      if (at != link) {  // to the front: a node that decided once is likely to again
        *at = n.next;
        n.next = *link;
        *link = i;
      }
      return hit;
    }
  }
  return 0;
}

int TranspositionTable::Lookup(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
                               int need, uint8_t depth[4]) {
  Part& part = PartOf(lengths, leader);
  Shape& shape = FindShape(part, lengths, leader, trump);
  // A slot of an older generation means this shape has no entries in the current part.
  if (shape.generation != part.generation) return 0;
  return LookupFrom(&shape.firstChild, 0, pattern, need, depth);
}

void TranspositionTable::Store(uint64_t lengths, int leader, int trump, const uint32_t pattern[4],
                               const uint8_t depth[4], int lower, int upper) {
  Part& part = PartOf(lengths, leader);
  Shape* shape = &FindShape(part, lengths, leader, trump);
  bool known = shape->generation == part.generation;
  // A new entry takes at most one shape and four nodes.
  if (part.nodeNext + 4 > part.nodeEnd || (!known && part.shapeCount == part.shapeCapacity)) {
    // Clearing the part also makes the slot found before meaningless, so the shape is looked up
    // again in the empty part.
    ClearPart(part);
    shape = &FindShape(part, lengths, leader, trump);
    known = false;
  }
  if (!known) {
    ++part.shapeCount;
    *shape = Shape{lengths, -1, part.generation, uint8_t(leader), uint8_t(trump)};
  }
  int32_t* link = &shape->firstChild;
  for (int level = 0; level < 4; ++level) {
    // Only the top cards the search relied on are kept, so positions that differ lower down share
    // this node.
    const uint32_t label = pattern[level] & TopMask(depth[level]);
    int32_t found = -1;
    for (int32_t i = *link; i >= 0; i = m_nodes[i].next)
      if (m_nodes[i].depth == depth[level] && m_nodes[i].pattern == label) {
        found = i;
        break;
      }
    if (found < 0) {
      found = part.nodeNext++;
      Node& n = m_nodes[found];
      n.pattern = label;
      n.depth = depth[level];
      n.firstChild = -1;
      // A new leaf starts with the full range 0..13, so the max and min below just take the bounds
      // being stored.
      n.lower = 0;
      n.upper = 13;
      n.next = *link;
      *link = found;
      if (level == 3) ++part.entryCount;
    }
    link = &m_nodes[found].firstChild;
    if (level == 3) {
      Node& leaf = m_nodes[found];
      // Stores to one leaf narrow its bounds: a leaf at 5..13 stored with 3..9 becomes 5..9.
      leaf.lower = int8_t(std::max<int>(leaf.lower, lower));
      leaf.upper = int8_t(std::min<int>(leaf.upper, upper));
    }
  }
}

}  // namespace zarvo::solver
