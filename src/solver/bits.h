#pragma once

#include <array>
#include <cstdint>

namespace zarvo::solver {

/// A holding: bit r set for rank r (2..14) of one suit.
using Holding = uint16_t;

constexpr int kNoTrump = 4;
constexpr Holding kFullSuit = 0x7FFC;

namespace detail {
constexpr std::array<uint8_t, 8192> MakeCardCounts() {
  std::array<uint8_t, 8192> t{};
  for (int i = 0; i < 8192; ++i) {
    int c = 0;
    for (int b = i; b; b &= b - 1) ++c;
    t[i] = uint8_t(c);
  }
  return t;
}
// A table beats the generic popcount the compiler must use without a CPU-specific target.
inline constexpr std::array<uint8_t, 8192> kCardCount = MakeCardCounts();
}  // namespace detail

/// Number of cards in a holding.
inline int CountCards(unsigned h) {
  return detail::kCardCount[(h >> 2) & 0x1FFF];
}
/// Highest / lowest rank of a non-empty holding.
inline int HighestRank(unsigned h) {
  return 31 - __builtin_clz(h);
}
inline int LowestRank(unsigned h) {
  return __builtin_ctz(h);
}
inline Holding RankBit(int rank) {
  return Holding(1u << rank);
}
/// Ranks strictly above `rank`.
inline Holding Above(int rank) {
  return Holding(kFullSuit & ~((2u << rank) - 1));
}
/// Ranks strictly below `rank`.
inline Holding Below(int rank) {
  return Holding(((1u << rank) - 1) & kFullSuit);
}

}  // namespace zarvo::solver
