#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards.h"

namespace zarvo::dealer {

/// Deck buttons of a suit row, "vx23456789TJQKA": 0 the void mark, 1 one small card, 2..14
/// the ranks.
enum : int { kVoidMark = 0, kSmallCard = 1 };

/// One suit of one hand as the user describes it.
struct SuitPattern {
  model::Holding fixed = 0;  ///< the cards placed (bits 2..14)
  int small = 0;             ///< further cards from 2 to 10 still to come ("x")
  bool isVoid = false;       ///< the suit must stay empty
  int Count() const { return model::HoldingLength(fixed) + small; }
  bool Touched() const { return fixed != 0 || small > 0; }
};

/// [seat][suit] as in the deal model.
using PatternHands = std::array<std::array<SuitPattern, 4>, 4>;

/// What placing a card did.
enum class PlaceResult {
  kPlaced,
  kHandFull,      ///< "You must delete some cards from this hand before adding another"
  kTooManyVoids,  ///< "Dealing problem!"
  kAlreadyDealt,  ///< "This card has already been dealt!"
  kDisabled,      ///< the button is disabled (the suit has no small cards left); no message
};

/// The message of a refusal; empty for kPlaced and kDisabled.
std::string PlaceMessage(PlaceResult result);

/// One entry of the undo list.
struct Placement {
  model::handtype seat = model::North;
  model::TSuit suit = model::Spades;
  int button = 0;  ///< kVoidMark, kSmallCard or a rank
};

/// A card face shown in a hand: suit and button (a rank, "x" or "v").
struct HandFace {
  model::TSuit suit = model::Spades;
  int button = 0;
};

/// The hand pattern of the custom dealer: the four hands as fixed cards, "x" counts and void
/// marks, the current hand and active suit, and the undo list. The placing rules live here, so
/// the window, the paste reader and the command line refuse the same things.
class HandPattern {
 public:
  HandPattern();

  const PatternHands& Hands() const { return m_hands; }
  const SuitPattern& At(model::handtype seat, model::TSuit suit) const {
    return m_hands[seat][suit];
  }
  /// Cards of the hand: fixed cards and "x" counts.
  int CardCount(model::handtype seat) const;
  int VoidCount(model::handtype seat) const;
  int TotalCards() const;
  /// The seat holding a rank of a suit; -1 when it is in the deck.
  int HolderOf(model::TSuit suit, int rank) const;

  model::handtype current = model::North;
  model::TSuit activeSuit = model::Spades;

  /// Places a button of a suit into a hand by the placing rules. When the hand reaches 13
  /// cards and `advance` is set, the next hand clockwise becomes current with spades active,
  /// and `advanced` tells the caller to beep.
  PlaceResult Place(model::handtype seat, model::TSuit suit, int button, bool advance = true);
  /// Places into the current hand.
  PlaceResult Place(model::TSuit suit, int button) { return Place(current, suit, button); }
  /// Whether the last Place made the next hand current.
  bool advanced = false;

  /// Returns a card (or one "x", or the void mark) of a hand to the deck; false when the hand
  /// had none.
  bool Remove(model::handtype seat, model::TSuit suit, int button);
  /// Drags a card from one hand to another: refused (with the hand-full result) when the
  /// target is full, and then the card stays where it was.
  PlaceResult Move(model::handtype from, model::handtype to, model::TSuit suit, int button);
  /// Exchanges all holdings of two hands.
  void Swap(model::handtype a, model::handtype b);
  /// Empties all four hands; North becomes current.
  void Clear();
  /// Takes back the last placement still in the hands; false when there is none.
  bool Undo();
  const std::deque<Placement>& UndoList() const { return m_undo; }

  /// Sets the whole pattern to a complete deal (paste, finish dealing): fixed cards only.
  void SetDeal(const model::THandSuitArray& deal);
  /// The fixed cards as a deal.
  model::THandSuitArray Holdings() const;

  /// Small cards of a suit over the four hands: "x" counts and fixed 2 to 9.
  int SmallTotal(model::TSuit suit) const;
  /// The "x" button of a suit: disabled while the suit's small total is eight or more.
  bool SmallEnabled(model::TSuit suit) const { return SmallTotal(suit) < 8; }
  /// A rank button: not dealt yet, and 2 to 9 only while the small total is under eight.
  bool ButtonEnabled(model::TSuit suit, int button) const;
  /// What a hand shows, spades first, each suit from the ace down, then its "x" cards, or its
  /// void mark.
  std::vector<HandFace> Faces(model::handtype seat) const;

  /// Each hand has 13 cards, none of them "x", and every card is held once.
  bool IsCompleteDeal() const;

 private:
  void Remember(const Placement& placement);

  PatternHands m_hands{};
  std::deque<Placement> m_undo;
};

/// Places a hand written as spades.hearts.diamonds.clubs ("AKxx...", ".v..", empty: free) with
/// ranks "2".."9", "T" (or "10"), "J", "Q", "K", "A", "x" for a small card and "v" for a void.
/// Returns what is wrong, naming the seat and the suit ("North spades: the card A is given
/// twice"), or an empty text.
std::string PlaceHandText(HandPattern& pattern, model::handtype seat, std::string_view text);

}  // namespace zarvo::dealer
