#pragma once

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "model/cards.h"

namespace zarvo::bench {

/// The holdings of a deal shuffled with rng; a given seed always gives the same deals, so
/// the figures of two runs speak of the same work.
inline model::THandSuitArray RandomHoldings(std::mt19937& rng) {
  std::array<int, 52> cards;
  for (int i = 0; i < 52; ++i) cards[i] = i;
  std::shuffle(cards.begin(), cards.end(), rng);
  model::THandSuitArray deal{};
  for (int i = 0; i < 52; ++i) {
    deal[i / 13][cards[i] / 13] |= model::Holding(1) << (cards[i] % 13 + 2);
  }
  return deal;
}

/// A random deal as PBN Deal text, written from North.
inline std::string RandomDeal(std::mt19937& rng) {
  return model::SetupDealStr(model::North, RandomHoldings(rng));
}

}  // namespace zarvo::bench
