#pragma once

#include "bits.h"

namespace zarvo::solver {

/// Seat 0..3 (North, East, South, West) of a seat letter in either case; -1 otherwise.
int SeatOf(char c);

/// Reads a PBN deal text ("N:AKQ.T98.765.432 ..."): the first seat, then the hands
/// clockwise, each with spades, hearts, diamonds and clubs separated by dots. Ranks are
/// "AKQJT98765432" in either case ("10" is read as a ten); "-" is an empty hand or suit.
/// Returns 1, ZARVO_RETURN_PBN for text that cannot be read, or
/// ZARVO_RETURN_DUPLICATE_CARDS when a card appears twice. `text` may lack a zero byte
/// within `maxLength`.
int ParsePbnDeal(const char* text, int maxLength, Holding hands[4][4]);

}  // namespace zarvo::solver
