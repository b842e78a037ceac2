// The search's node count on a fixed seeded set: a signature that moves exactly when the
// search changes. A change that means to move it updates kExpectedNodes in the same commit,
// with the new and old figures in its message; a change that should not move it is held
// to it.
#include <gtest/gtest.h>

#include <random>

#include "engine.h"
#include "reference_solver.h"

namespace zarvo::solver {
namespace {

constexpr uint64_t kExpectedNodes = 4151107;

TEST(EngineSignatureTest, NodeCountOnTheSeededSetIsPinned) {
  std::mt19937 rng(2212);
  Engine engine;
  std::string perDeal;
  for (int d = 0; d < 7; ++d) {
    // Eleven cards a hand, whole-deal play without a whole deal's time, and one full deal.
    const Position p = testing::RandomPosition(rng, d < 6 ? 11 : 13, 0);
    const uint64_t before = engine.Nodes();
    for (int strain = 0; strain < 5; ++strain) {
      int tricks[4];
      engine.ClearTable();
      engine.SolveStrain(p.hands, strain, tricks);
    }
    perDeal += " " + std::to_string(engine.Nodes() - before);
  }
  EXPECT_EQ(engine.Nodes(), kExpectedNodes) << "nodes per deal:" << perDeal;
}

}  // namespace
}  // namespace zarvo::solver
