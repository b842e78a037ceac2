#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards.h"
#include "zarvo_solver.h"

namespace zarvo::dd {

/// A deal text read as the solver library reads it, with what is wrong with it in words that
/// name the hand and the card.
struct DealCheck {
  /// [seat][suit], suits clubs..spades as in the program.
  model::THandSuitArray holdings{};
  std::array<int, 4> cards{};
  /// The library's result for the text: ZARVO_RETURN_NO_FAULT, or the error it stands for.
  int code = ZARVO_RETURN_NO_FAULT;
  /// What is wrong: "North has 14 cards, South 12, the other hands 13".
  std::string detail;

  bool Ok() const { return code == ZARVO_RETURN_NO_FAULT; }
  /// The error table's text followed by the detail: "No of cards > 52: North has 14 cards,
  /// South 12, the other hands 13". Empty when the text is fine.
  std::string Message() const;
};

/// Reads a PBN deal text for a DD table: an optional seat letter and colon (North when there is
/// none), then four hands clockwise separated by blanks, each four suits spades..clubs separated
/// by full stops ("-" for an empty hand, "10" for the ten). Every card once, every hand as many
/// cards; with `handSize` above 0, that many.
DealCheck CheckTableDeal(std::string_view text, int handSize = 0);

/// A card already played to the current trick, in the library's numbers (suit 0 spades ..
/// 3 clubs, rank 2..14).
struct TrickCard {
  int suit = 0;
  int rank = 0;
};

/// Reads a position for SolveBoard: the hands of `text` and the cards already played to the
/// current trick by `leader` and the seats after it. A trick card found in the hand of the seat
/// that plays it is taken out of that hand, so the hands may be given as they were before the
/// trick; one held by another seat is an error. Then every player of the trick holds one card
/// fewer than the others.
DealCheck CheckPosition(std::string_view text, int leader, const std::vector<TrickCard>& trick);

/// "SA" for the ace of spades, from the library's suit (0 spades .. 3 clubs) and rank.
std::string LibraryCardText(int suit, int rank);

}  // namespace zarvo::dd
