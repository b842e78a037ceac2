/*
 * Exercises HandPattern, the editable per-seat, per-suit set of fixed cards, small-card counts and
 * void marks behind the dealer. Place either accepts a card or returns a refusal that PlaceMessage
 * turns into text. The pattern also tracks the current hand and active suit, and enables the small
 * and rank buttons from each suit's small-card total. Undo, Move, Swap, Clear and Faces are
 * checked on top of those placements. Fill feeds suit-letter text through Place and ignores any
 * refusal.
 */
#include "dealer/hand_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvo::dealer {
namespace {

using model::Clubs;
using model::Diamonds;
using model::East;
using model::Hearts;
using model::North;
using model::South;
using model::Spades;
using model::West;

/// Places "SAKQ" style text (suit letter, then buttons "vx2..A") into a hand, ignoring refusals.
void Fill(HandPattern& pattern, model::handtype seat, const std::string& text) {
  // Cards before any suit letter go to spades.
  model::TSuit suit = Spades;
  for (char c : text) {
    // The letter's index in "CDHS" is the suit value, clubs 0 up to spades 3.
    const size_t letter = std::string("CDHS").find(c);
    if (letter != std::string::npos) {
      suit = static_cast<model::TSuit>(letter);
      continue;
    }
    const int button = c == 'v' ? kVoidMark : c == 'x' ? kSmallCard : model::RankFromChar(c);
    pattern.Place(seat, suit, button, false);
  }
}

// A single case. The seat's own text and East's text are filled first, then one placement is tried
// and its result compared.
struct PlaceCase {
  const char* name;
  model::handtype seat;
  const char* before;  ///< the hand's cards first (North's unless seat differs)
  const char* other;   ///< East's cards
  model::TSuit suit;
  int button;
  PlaceResult expected;
};

TEST(PlacingRules, RefusalsAndTheirMessages) {
  const PlaceCase cases[] = {
      {"free card", North, "", "", Spades, 14, PlaceResult::kPlaced},
      {"card held by another hand", North, "", "SA", Spades, 14, PlaceResult::kAlreadyDealt},
      {"card held by the same hand", North, "SA", "", Spades, 14, PlaceResult::kAlreadyDealt},
      {"fourteenth card", North, "SAKQJT98765432", "", Hearts, 14, PlaceResult::kHandFull},
      {"fourteenth card also with a void", North, "CvSAKQJT98765432", "", Hearts, 14,
       PlaceResult::kHandFull},
      {"fourteenth x", North,
       "Sxxxxxxxx"
       "HAKQJT",
       "", Diamonds, kSmallCard, PlaceResult::kHandFull},
      {"third void", North, "CvDv", "", Hearts, kVoidMark, PlaceResult::kTooManyVoids},
      {"second void", North, "Cv", "", Hearts, kVoidMark, PlaceResult::kPlaced},
      {"void on a full hand", North, "SAKQJT98765432", "", Hearts, kVoidMark, PlaceResult::kPlaced},
      {"x with eight small cards in the suit", North, "Sxxxx", "Sxxxx", Spades, kSmallCard,
       PlaceResult::kDisabled},
      {"low rank with eight small cards", North, "Sxxxx", "S5xxx", Spades, 6,
       PlaceResult::kDisabled},
      {"ten with eight small cards", North, "Sxxxx", "Sxxxx", Spades, 10, PlaceResult::kPlaced},
      {"x with seven small cards", North, "Sxxx", "Sxxxx", Spades, kSmallCard,
       PlaceResult::kPlaced},
  };
  // Each case starts from a fresh pattern, so refusals of earlier cases cannot affect later ones.
  for (const PlaceCase& c : cases) {
    HandPattern pattern;
    Fill(pattern, c.seat, c.before);
    Fill(pattern, East, c.other);
    EXPECT_EQ(pattern.Place(c.seat, c.suit, c.button), c.expected) << c.name;
  }
  // kHandFull covers a fourteenth card even when the hand also holds a void. A void adds no card,
  // so it is still placed on a full hand.
  EXPECT_EQ(PlaceMessage(PlaceResult::kHandFull),
            "You must delete some cards from this hand before adding another");
  EXPECT_EQ(PlaceMessage(PlaceResult::kTooManyVoids), "Dealing problem!");
  EXPECT_EQ(PlaceMessage(PlaceResult::kAlreadyDealt), "This card has already been dealt!");
  EXPECT_EQ(PlaceMessage(PlaceResult::kDisabled), "");
}

// Marking hearts void removes North's ace, king and both x from the suit, so the ace has no holder
// (-1). A later heart removes the void mark.
TEST(PlacingRules, VoidEmptiesTheSuitAndAnyCardEndsTheVoid) {
  HandPattern pattern;
  Fill(pattern, North, "HAKxx");
  ASSERT_EQ(pattern.Place(North, Hearts, kVoidMark), PlaceResult::kPlaced);
  EXPECT_EQ(pattern.At(North, Hearts).fixed, 0u);
  EXPECT_EQ(pattern.At(North, Hearts).small, 0);
  EXPECT_TRUE(pattern.At(North, Hearts).isVoid);
  EXPECT_EQ(pattern.HolderOf(Hearts, 14), -1);  // the ace went back to the deck
  pattern.Place(North, Hearts, model::kAce);
  EXPECT_FALSE(pattern.At(North, Hearts).isVoid);
}

// West holds eleven spades. The club 4 makes twelve and nothing moves; the club 3 makes thirteen,
// so the pattern advances from West to North and resets the active suit to spades.
TEST(PlacingRules, ThirteenthCardMovesToTheNextHandWithSpadesActive) {
  HandPattern pattern;
  pattern.current = West;
  pattern.activeSuit = Clubs;
  Fill(pattern, West, "SAKQJT987654");
  pattern.Place(Clubs, 4);
  EXPECT_FALSE(pattern.advanced);
  pattern.Place(Clubs, 3);
  EXPECT_TRUE(pattern.advanced);
  EXPECT_EQ(pattern.current, North);
  EXPECT_EQ(pattern.activeSuit, Spades);
}

// SmallTotal counts x marks and cards ranked two to nine over all hands. North's xxx2 gives 4 and
// South's 3 and 4 give 2, making 6, with the ten not counted. West's x5 brings it to 8, every rank
// from two to nine, so x and the nine are disabled while the jack and other suits stay open.
// Removing one x drops the total to 7 and enables the nine again.
TEST(PlacingRules, SmallButtonsFollowTheSuitsSmallTotal) {
  HandPattern pattern;
  Fill(pattern, North, "Sxxx2");
  Fill(pattern, South, "S34T");  // the ten is no small card here
  EXPECT_EQ(pattern.SmallTotal(Spades), 6);
  EXPECT_TRUE(pattern.SmallEnabled(Spades));
  Fill(pattern, West, "Sx5");
  EXPECT_EQ(pattern.SmallTotal(Spades), 8);
  EXPECT_FALSE(pattern.SmallEnabled(Spades));
  EXPECT_FALSE(pattern.ButtonEnabled(Spades, 9));
  EXPECT_TRUE(pattern.ButtonEnabled(Spades, model::kJack));
  EXPECT_TRUE(pattern.ButtonEnabled(Hearts, kSmallCard));
  pattern.Remove(West, Spades, kSmallCard);
  EXPECT_TRUE(pattern.ButtonEnabled(Spades, 9));
}

// Undo drops the last placement but leaves North current. East reaches thirteen cards, so moving
// the ace there is refused and the ace stays with North. After the move to South, North holds only
// the king, so Swap leaves North East's thirteen cards and gives East the king.
TEST(HandEditing, UndoMoveSwapAndClear) {
  HandPattern pattern;
  Fill(pattern, North, "SAK");
  pattern.Place(North, Hearts, kSmallCard);
  EXPECT_TRUE(pattern.Undo());
  EXPECT_EQ(pattern.At(North, Hearts).small, 0);
  EXPECT_EQ(pattern.current, North);

  Fill(pattern, East, "SQJT98765432H23");
  EXPECT_EQ(pattern.Move(North, East, Spades, model::kAce), PlaceResult::kHandFull);
  EXPECT_EQ(pattern.HolderOf(Spades, model::kAce), North);
  EXPECT_EQ(pattern.Move(North, South, Spades, model::kAce), PlaceResult::kPlaced);
  EXPECT_EQ(pattern.HolderOf(Spades, model::kAce), South);

  pattern.Swap(North, East);
  EXPECT_EQ(pattern.CardCount(North), 13);
  EXPECT_EQ(pattern.HolderOf(Spades, model::kKing), East);

  pattern.current = West;
  // Clear empties every hand, makes North current again and drops the undo history, so Undo then
  // has nothing to take back.
  pattern.Clear();
  EXPECT_EQ(pattern.TotalCards(), 0);
  EXPECT_EQ(pattern.current, North);
  EXPECT_FALSE(pattern.Undo());
}

// Every card is tried at every seat, and each seat keeps only what is free and fits. The list
// holds at most 52 entries, and a void placement is recorded as the newest entry, though it adds
// no card.
TEST(HandEditing, UndoKeepsTheLastFiftyTwoPlacements) {
  HandPattern pattern;
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      for (int rank = 2; rank <= 14; ++rank) pattern.Place(seat, suit, rank, false);
    }
  }
  // Each seat's suits were tried for all 52 cards, but only 13 cards a hand fit.
  pattern.Place(North, Clubs, kVoidMark, false);
  EXPECT_LE(pattern.UndoList().size(), 52u);
  EXPECT_EQ(pattern.UndoList().back().button, kVoidMark);
}

// Faces runs spades first with honours from the top, then x marks, then a void mark, then the next
// suit: A, K, x, heart void, club 2 gives five faces.
TEST(HandEditing, FacesShowSpadesFirstHonoursDownThenXAndVoids) {
  HandPattern pattern;
  Fill(pattern, North, "SxAKHvC2");
  const std::vector<HandFace> faces = pattern.Faces(North);
  ASSERT_EQ(faces.size(), 5u);
  EXPECT_EQ(faces[0].button, model::kAce);
  EXPECT_EQ(faces[1].button, model::kKing);
  EXPECT_EQ(faces[2].button, kSmallCard);
  EXPECT_EQ(faces[3].suit, Hearts);
  EXPECT_EQ(faces[3].button, kVoidMark);
  EXPECT_EQ(faces[4].suit, Clubs);
}

}  // namespace
}  // namespace zarvo::dealer
