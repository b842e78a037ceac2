#pragma once

#include <string>
#include <vector>

namespace zarvo::solver {

/// The par outcome of a deal: the score from North-South's view and the final contracts
/// that give it ("4S-NS", "3N-S+1", "5D*-EW-2"; "pass" alone when passed out).
struct ParOutcome {
  int score = 0;
  std::vector<std::string> contracts;
};

/// Par of a double-dummy table when `dealer` calls first. tricks[strain][seat] with
/// strains spades, hearts, diamonds, clubs, no-trump and seats North..West; vulnerable 0
/// none, 1 both, 2 North-South, 3 East-West. Inputs must be in range.
///
/// Par is perfect bidding with the table known to all: the auction runs round the table
/// from the dealer, anyone may outbid, a failing contract is doubled, and each side stops
/// when outbidding no longer helps it. An exact minimax over (highest bid, its side, whose
/// call, passes since) settles the score; the contracts listed are the final contracts of
/// the optimal auctions, at the lowest level per strain and side.
ParOutcome DealerParOutcome(const int tricks[5][4], int dealer, int vulnerable);

/// Duplicate score for the declaring side of an undoubled contract that makes, or of a
/// doubled one that fails; `strain` 0 clubs .. 3 spades, 4 no-trump.
int ParContractScore(int level, int strain, int tricks, bool vulnerable);

}  // namespace zarvo::solver
