/*
 * Edits a dealer hand pattern: for each seat and suit, fixed cards, a count of "x" small cards and
 * a void mark. Place and Move change it through shared checks. Place records each placement on a
 * bounded undo list, which Undo walks back, skipping entries that no longer apply. Place may also
 * move the input cursor (current, activeSuit) to the next seat when a hand fills. PlaceHandText
 * turns "spades.hearts.diamonds.clubs" text into Place calls and each failure into a message.
 */
#include "dealer/hand_pattern.h"

#include "model/ascii_text.h"

namespace zarvo::dealer {

namespace {

// Only the newest 52 placements can be undone; older ones drop off the front.
constexpr size_t kUndoDepth = 52;

// Rank buttons 2..9 are enabled only while SmallEnabled allows it, as the "x" button is.
bool IsLowRank(int button) {
  return button >= 2 && button <= 9;
}

}  // namespace

std::string PlaceMessage(PlaceResult result) {
  switch (result) {
    case PlaceResult::kHandFull:
      return "You must delete some cards from this hand before adding another";
    case PlaceResult::kTooManyVoids:
      return "Dealing problem!";
    case PlaceResult::kAlreadyDealt:
      return "This card has already been dealt!";
    default:
      return "";
  }
}

HandPattern::HandPattern() = default;

int HandPattern::CardCount(model::handtype seat) const {
  int count = 0;
  for (const SuitPattern& suit : m_hands[seat]) count += suit.Count();
  return count;
}

int HandPattern::VoidCount(model::handtype seat) const {
  int count = 0;
  for (const SuitPattern& suit : m_hands[seat]) count += suit.isVoid ? 1 : 0;
  return count;
}

int HandPattern::TotalCards() const {
  int total = 0;
  for (int seat = 0; seat < 4; ++seat) total += CardCount(seat);
  return total;
}

int HandPattern::HolderOf(model::TSuit suit, int rank) const {
  for (int seat = 0; seat < 4; ++seat) {
    if ((m_hands[seat][suit].fixed >> rank) & 1u) return seat;
  }
  // -1 when no hand has the card fixed.
  return -1;
}

int HandPattern::SmallTotal(model::TSuit suit) const {
  int total = 0;
  for (int seat = 0; seat < 4; ++seat) {
    const SuitPattern& p = m_hands[seat][suit];
    // Fixed low cards and "x" cards are counted together across all four hands.
    total += p.small + model::HoldingLength(p.fixed & 0x3FCu);  // ranks 2..9
  }
  return total;
}

bool HandPattern::ButtonEnabled(model::TSuit suit, int button) const {
  // The void button is always offered; Place enforces the two-void limit itself.
  if (button == kVoidMark) return true;
  if (button == kSmallCard) return SmallEnabled(suit);
  if (HolderOf(suit, button) >= 0) return false;
  return !IsLowRank(button) || SmallEnabled(suit);
}

PlaceResult HandPattern::Place(model::handtype seat, model::TSuit suit, int button, bool advance) {
  advanced = false;
  SuitPattern& p = m_hands[seat][suit];
  if (button == kVoidMark) {
    // A void mark only takes cards away, so a full hand may still get one.
    if (VoidCount(seat) >= 2) return PlaceResult::kTooManyVoids;
    // Marking a void clears the suit's fixed and "x" cards.
    p = SuitPattern{0, 0, true};
  } else {
    // Thirteen cards make a hand; a fourteenth is never taken, whatever voids the hand has.
    if (CardCount(seat) >= 13) return PlaceResult::kHandFull;
    // Held ranks are checked before ButtonEnabled, so a card that is already taken gives
    // kAlreadyDealt rather than kDisabled.
    if (button >= 2 && HolderOf(suit, button) >= 0) return PlaceResult::kAlreadyDealt;
    if (!ButtonEnabled(suit, button)) return PlaceResult::kDisabled;
    if (button == kSmallCard) {
      ++p.small;
    } else {
      p.fixed |= model::Holding{1} << button;
    }
    // A card in the suit, of any rank, ends its void.
    p.isVoid = false;
  }
  // Only successful placements reach the undo list.
  Remember({seat, suit, button});
  // With advance set, a full hand moves input to the next seat's spades and sets advanced for the
  // caller.
  if (advance && CardCount(seat) == 13) {
    current = model::NextSeat(seat);
    activeSuit = model::Spades;
    advanced = true;
  }
  return PlaceResult::kPlaced;
}

// Returns false when the item is absent, which lets Undo skip placements already moved or removed.
bool HandPattern::Remove(model::handtype seat, model::TSuit suit, int button) {
  SuitPattern& p = m_hands[seat][suit];
  if (button == kVoidMark) {
    if (!p.isVoid) return false;
    p.isVoid = false;
  } else if (button == kSmallCard) {
    if (p.small == 0) return false;
    --p.small;
  } else {
    const model::Holding bit = model::Holding{1} << button;
    if (!(p.fixed & bit)) return false;
    p.fixed &= ~bit;
  }
  return true;
}

PlaceResult HandPattern::Move(model::handtype from, model::handtype to, model::TSuit suit,
                              int button) {
  if (from == to) return PlaceResult::kPlaced;
  // The target is checked before the source loses anything; void marks are exempt because they add
  // no card.
  if (button != kVoidMark && CardCount(to) >= 13) return PlaceResult::kHandFull;
  if (!Remove(from, suit, button)) return PlaceResult::kDisabled;
  // advance is off, so a move never shifts the input cursor; a successful move goes on the undo
  // list as a placement in the target.
  const PlaceResult result = Place(to, suit, button, false);
  if (result != PlaceResult::kPlaced) {
    // Put it back where it was; the undo list need not hear of it.
    SuitPattern& p = m_hands[from][suit];
    if (button == kVoidMark) {
      p.isVoid = true;
    } else if (button == kSmallCard) {
      ++p.small;
    } else {
      p.fixed |= model::Holding{1} << button;
    }
  }
  return result;
}

void HandPattern::Swap(model::handtype a, model::handtype b) {
  // Whole hands change places, void marks and "x" counts included.
  std::swap(m_hands[a], m_hands[b]);
}

void HandPattern::Clear() {
  m_hands = {};
  m_undo.clear();
  current = model::North;
  activeSuit = model::Spades;
}

// An entry whose item fails Remove is dropped, so one call may pop several entries before it
// undoes one.
bool HandPattern::Undo() {
  while (!m_undo.empty()) {
    const Placement last = m_undo.back();
    m_undo.pop_back();
    if (Remove(last.seat, last.suit, last.button)) {
      current = last.seat;
      activeSuit = last.suit;
      return true;
    }
  }
  return false;
}

// Each suit becomes just its fixed cards, with "x" counts and void marks cleared; the undo list
// and the cursor stay as they are.
void HandPattern::SetDeal(const model::THandSuitArray& deal) {
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit)
      m_hands[seat][suit] = SuitPattern{deal[seat][suit], 0, false};
  }
}

// Only fixed cards are returned; "x" counts and void marks are left out.
model::THandSuitArray HandPattern::Holdings() const {
  model::THandSuitArray deal{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) deal[seat][suit] = m_hands[seat][suit].fixed;
  }
  return deal;
}

std::vector<HandFace> HandPattern::Faces(model::handtype seat) const {
  std::vector<HandFace> faces;
  // Faces run from spades down to clubs; within a suit the void mark comes first, then ranks from
  // the ace down, then the "x" cards.
  for (int suit = model::Spades; suit >= model::Clubs; --suit) {
    const SuitPattern& p = m_hands[seat][suit];
    if (p.isVoid) faces.push_back({suit, kVoidMark});
    for (int rank = model::kAce; rank >= 2; --rank) {
      if ((p.fixed >> rank) & 1u) faces.push_back({suit, rank});
    }
    for (int i = 0; i < p.small; ++i) faces.push_back({suit, kSmallCard});
  }
  return faces;
}

bool HandPattern::IsCompleteDeal() const {
  for (int seat = 0; seat < 4; ++seat) {
    if (CardCount(seat) != 13) return false;
    for (const SuitPattern& p : m_hands[seat]) {
      // An "x" card leaves the deal incomplete even with 13 cards in every hand, since its rank is
      // not known.
      if (p.small > 0) return false;
    }
  }
  return model::DealIsComplete(Holdings());
}

void HandPattern::Remember(const Placement& placement) {
  m_undo.push_back(placement);
  if (m_undo.size() > kUndoDepth) m_undo.pop_front();
}

std::string PlaceHandText(HandPattern& pattern, model::handtype seat, std::string_view text) {
  static constexpr const char* kSuitNames[] = {"clubs", "diamonds", "hearts", "spades"};
  // Empty text places nothing and gives no message.
  if (text.empty()) return "";
  const std::vector<std::string> parts = model::SplitAt(text, '.');
  const std::string name = model::SeatName(seat);
  if (parts.size() != 4)
    return name + ": four suits are needed, spades.hearts.diamonds.clubs, not \"" +
           std::string(text) + "\"";
  for (int i = 0; i < 4; ++i) {
    // Parts run spades first, so part i is suit Spades - i.
    const auto suit = static_cast<model::TSuit>(model::Spades - i);
    const std::string where = name + " " + kSuitNames[suit] + ": ";
    std::string cards = model::UpperAscii(parts[i]);
    // "10" becomes T before the letters are checked.
    for (size_t at = cards.find("10"); at != std::string::npos; at = cards.find("10"))
      cards.replace(at, 2, "T");
    // V must stand alone in its suit.
    if (cards.find('V') != std::string::npos && cards != "V")
      return where + "a void cannot hold cards";
    for (char c : cards) {
      const int button = c == 'V'   ? kVoidMark
                         : c == 'X' ? kSmallCard
                         : std::string_view("23456789TJQKA").find(c) != std::string_view::npos
                             ? model::RankFromChar(c)
                             : -1;
      if (button < 0) return where + "unknown letter '" + std::string(1, c) + "'";
      // Placing stops at the first failure; cards placed before it stay in the pattern.
      switch (pattern.Place(seat, suit, button, false)) {
        case PlaceResult::kPlaced:
          break;
        case PlaceResult::kHandFull:
          return where + "more than 13 cards";
        case PlaceResult::kTooManyVoids:
          return where + "more than two voids";
        case PlaceResult::kAlreadyDealt:
          return where + "the card " + std::string(1, c) + " is given twice";
        case PlaceResult::kDisabled:
          return where + "more \"x\" than small cards left";
      }
    }
  }
  return "";
}

}  // namespace zarvo::dealer
