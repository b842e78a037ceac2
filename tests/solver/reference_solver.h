#pragma once

// A deliberately plain double-dummy solver for the tests: full minimax over every legal
// card with nothing but alpha-beta, so its answers are easy to trust.

#include <cstdint>
#include <random>
#include <vector>

#include "engine.h"

namespace zarvo::solver::testing {

/// Tricks the side to play takes from the current trick on when it plays `suit`/`rank`
/// first, for every legal card of the hand to play.
struct ReferenceCard {
  int suit;
  int rank;
  int score;
};
std::vector<ReferenceCard> ReferenceScores(const Position& position);

/// A random legal position: `cards` cards a hand once the trick in progress is complete
/// (at the start of a trick when `trickCards` is 0), `trickCards` cards already in the
/// trick, any trump and leader.
Position RandomPosition(std::mt19937& rng, int cards, int trickCards);

/// A random full deal.
void RandomDeal(std::mt19937& rng, Holding hands[4][4]);

}  // namespace zarvo::solver::testing
