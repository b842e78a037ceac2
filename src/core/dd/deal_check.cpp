/*
 * Reads a PBN-style deal text into per-seat suit bitmasks and card counts, and reports what is
 * wrong in the solver library's error codes, with a detail naming the hand and the card. ReadHands
 * does the reading for both public checks and catches syntax faults and duplicate cards.
 * CheckTableDeal and CheckPosition then work out how many cards each seat should hold and pass
 * that to CheckCounts, which also rejects a deal with no cards. CheckPosition first takes each
 * trick card out of the hand of the seat that played it, so the players of the trick are expected
 * to hold one card fewer. Message joins the error table's text to the detail.
 */
#include "dd/deal_check.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "dd/solver_client.h"
#include "model/ascii_text.h"

namespace zarvo::dd {
namespace {

constexpr std::string_view kSeatLetters = "NESW";
constexpr std::string_view kRankLetters = "23456789TJQKA";

bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Seat(int seat) {
  return model::SeatName(seat);
}

std::string Possessive(int seat) {
  return Seat(seat) + "'s";
}

/// Program suit (clubs 0 .. spades 3) of the library's suit (spades 0 .. clubs 3).
int ProgramSuit(int librarySuit) {
  return 3 - librarySuit;
}

int RankOf(char c) {
  const size_t place = kRankLetters.find(model::AsciiUpper(c));
  // The rank is the letter's place in kRankLetters plus 2, after upper-casing, so 'T' gives 10 and
  // 'a' gives 14. Any other character gives 0, including '1', which ReadHands handles on its own.
  return place == std::string_view::npos ? 0 : static_cast<int>(place) + 2;
}

/// The seat holding the card, or -1.
int Holder(const model::THandSuitArray& holdings, int suit, int rank) {
  for (int seat = 0; seat < 4; ++seat) {
    // Bit `rank` of a suit mask marks the card, so ranks 2..14 use bits 2..14.
    if (holdings[seat][suit] & (1u << rank)) return seat;
  }
  return -1;
}

// The check is taken by value, so the holdings and counts read so far go back to the caller with
// the fault.
DealCheck Fault(DealCheck check, int code, std::string detail) {
  check.code = code;
  check.detail = std::move(detail);
  return check;
}

/// The hands, each card once; the counts are left to the caller.
DealCheck ReadHands(std::string_view text) {
  DealCheck check;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  int first = model::North;
  // A seat letter counts only when the next character is a colon, as in "w:"; without a colon,
  // reading starts at North at the same place.
  if (i + 1 < text.size() && text[i + 1] == ':') {
    const size_t seat =
        kSeatLetters.find(model::AsciiUpper(text[i]));
    if (seat == std::string_view::npos) {
      return Fault(check, ZARVO_RETURN_PBN,
                   "'" + std::string(1, text[i]) + "' before the colon is not a seat letter");
    }
    first = static_cast<int>(seat);
    i += 2;
  }
  for (int hand = 0; hand < 4; ++hand) {
    // Hands go clockwise from the first seat: "E:" fills East, then the seats after it, wrapping
    // past West to North.
    const int seat = (first + hand) % 4;
    skipBlanks();
    if (i >= text.size()) {
      return Fault(check, ZARVO_RETURN_PBN,
                   "the text has " + std::to_string(hand) + " hands, not four");
    }
    // A lone '-' followed by a blank or the end is an empty hand. A '-' inside a hand is an empty
    // suit and is skipped further down.
    if (text[i] == '-' && (i + 1 >= text.size() || IsBlank(text[i + 1]))) {
      ++i;  // an empty hand
      continue;
    }
    // Suits are read from spades down, and each full stop moves one suit lower. Four suits
    // therefore need exactly three stops, and a fourth stop would pass clubs.
    int suit = model::Spades;
    for (; i < text.size() && !IsBlank(text[i]); ++i) {
      const char c = text[i];
      if (c == '.') {
        if (--suit < model::Clubs) {
          return Fault(check, ZARVO_RETURN_PBN,
                       Possessive(seat) + " hand has more than four suits");
        }
        continue;
      }
      if (c == '-') continue;
      int rank = RankOf(c);
      // "10" is read as the ten; a '1' without a following '0' keeps rank 0 and fails below as not
      // a card.
      if (c == '1' && i + 1 < text.size() && text[i + 1] == '0') {
        rank = 10;
        ++i;
      }
      if (rank == 0) {
        return Fault(check, ZARVO_RETURN_PBN,
                     "'" + std::string(1, c) + "' in " + Possessive(seat) + " hand is not a card");
      }
      // LibraryCardText takes the library's suit, so the program suit is turned round: program
      // spades 3 becomes library 0, which prints as "S".
      const std::string card = LibraryCardText(3 - suit, rank);
      // A card is caught as soon as it appears a second time. The message tells a repeat in the
      // same hand apart from a card already held by another seat.
      if (const int holder = Holder(check.holdings, suit, rank); holder >= 0) {
        return Fault(check, ZARVO_RETURN_DUPLICATE_CARDS,
                     holder == seat ? card + " is twice in " + Possessive(seat) + " hand"
                                    : card + " is in " + Possessive(holder) + " hand and in " +
                                          Possessive(seat));
      }
      check.holdings[seat][suit] |= 1u << rank;
      ++check.cards[seat];
    }
    // When a hand ends, the suit must have reached clubs: "AK.Q.J" stops at diamonds and fails.
    if (suit != model::Clubs) {
      return Fault(check, ZARVO_RETURN_PBN, Possessive(seat) + " hand has fewer than four suits");
    }
  }
  skipBlanks();
  // Anything left after the fourth hand is an error, and the message quotes all of it.
  if (i < text.size()) {
    return Fault(check, ZARVO_RETURN_PBN,
                 "'" + std::string(text.substr(i)) + "' follows the fourth hand");
  }
  return check;
}

/// "North has 14 cards, South 12, the other hands 13": the hands whose count is not
/// `expected`, then the count of the others.
std::string CountText(const std::array<int, 4>& counts, int expected) {
  // Seats holding `expected` cards are only counted, and the others are listed. For counts
  // {14,13,12,13} with 13 this gives "North has 14 cards, South 12, the other hands 13".
  // CheckPosition passes -1, so every seat is listed.
  std::string text;
  int others = 0;
  for (int seat = 0; seat < 4; ++seat) {
    if (counts[seat] == expected) {
      ++others;
      continue;
    }
    text += text.empty() ? Seat(seat) + " has " + std::to_string(counts[seat]) +
                               (counts[seat] == 1 ? " card" : " cards")
                         : ", " + Seat(seat) + " " + std::to_string(counts[seat]);
  }
  if (text.empty()) return "every hand has " + std::to_string(expected) + " cards";
  if (others == 1) text += ", the other hand " + std::to_string(expected);
  if (others > 1) text += ", the other hands " + std::to_string(expected);
  return text;
}

/// The count most hands have (the larger of two equally common ones).
int CommonCount(const std::array<int, 4>& counts) {
  // The map visits counts in ascending order, and `>=` lets a larger count with equal frequency
  // win. {12,12,13,13} gives 13, and {11,12,13,14} gives 14.
  std::map<int, int> frequency;
  for (int count : counts) ++frequency[count];
  int best = counts[0];
  for (const auto& [count, times] : frequency) {
    if (times >= frequency[best]) best = count;
  }
  return best;
}

/// Checks that every hand holds `expected[seat]` cards.
DealCheck CheckCounts(DealCheck check, const std::array<int, 4>& expected,
                      const std::array<int, 4>& shown, int shownExpected, const std::string& rule) {
  // Counts that match still fail when every hand is empty, with the zero-cards code.
  if (check.cards == expected) {
    if (check.cards == std::array<int, 4>{}) {
      return Fault(check, ZARVO_RETURN_ZERO_CARDS, "no hand holds a card");
    }
    return check;
  }
  // Any hand above 13 gives the too-many-cards code; any other mismatch gives the no-valid-card
  // code.
  const bool tooMany =
      std::any_of(check.cards.begin(), check.cards.end(), [](int count) { return count > 13; });
  std::string detail = CountText(shown, shownExpected);
  if (!rule.empty()) detail += "; " + rule;
  return Fault(check, tooMany ? ZARVO_RETURN_TOO_MANY_CARDS : ZARVO_RETURN_NO_VALID_CARD, detail);
}

}  // namespace

std::string DealCheck::Message() const {
  if (Ok()) return "";
  return SolverErrorText(code) + (detail.empty() ? "" : ": " + detail);
}

// Indices outside spades..clubs or 2..14 give "?". Otherwise the suit letter is followed by the
// rank letter: (1, 12) gives "HQ".
std::string LibraryCardText(int suit, int rank) {
  if (suit < 0 || suit > 3 || rank < 2 || rank > 14) return "?";
  return std::string(1, "SHDC"[suit]) + kRankLetters[rank - 2];
}

DealCheck CheckTableDeal(std::string_view text, int handSize) {
  DealCheck check = ReadHands(text);
  if (!check.Ok()) return check;
  // Without a handSize, the most common count is the target. {13,13,13,12} sets 13 and reports
  // West's 12.
  const int expected = handSize > 0 ? handSize : CommonCount(check.cards);
  const std::array<int, 4> counts{expected, expected, expected, expected};
  return CheckCounts(check, counts, check.cards, expected,
                     handSize > 0 ? "" : "every hand must hold as many");
}

DealCheck CheckPosition(std::string_view text, int leader, const std::vector<TrickCard>& trick) {
  DealCheck check = ReadHands(text);
  if (!check.Ok()) return check;
  std::array<int, 4> played{};
  // Card i of the trick belongs to seat (leader + i) % 4; with leader East and two cards, East and
  // then South played.
  for (size_t i = 0; i < trick.size(); ++i) {
    const int seat = (leader + static_cast<int>(i)) % 4;
    const int suit = ProgramSuit(trick[i].suit);
    const int rank = trick[i].rank;
    const std::string card = LibraryCardText(trick[i].suit, rank);
    for (size_t j = 0; j < i; ++j) {
      if (trick[j].suit == trick[i].suit && trick[j].rank == rank) {
        return Fault(check, ZARVO_RETURN_DUPLICATE_CARDS, card + " is played twice to the trick");
      }
    }
    const int holder = Holder(check.holdings, suit, rank);
    // A trick card found in its player's hand is removed from it. A card held by nobody is
    // accepted as already out of the hands, and only a card in another seat's hand fails.
    if (holder == seat) {
      // The hand as it was before the trick: the card leaves it.
      check.holdings[seat][suit] &= ~(1u << rank);
      --check.cards[seat];
    } else if (holder >= 0) {
      return Fault(check, ZARVO_RETURN_DUPLICATE_CARDS,
                   card + " of the trick is not held by " + Seat(seat) + ", who plays it, but by " +
                       Seat(holder));
    }
    played[seat] = 1;
  }
  // Counting each player's trick card, every hand holds as many.
  std::array<int, 4> withTrick{};
  // With North alone having led and 12 cards shown in North's hand, 13 in each other hand,
  // withTrick is all 13, left is 13 and expected is {12,13,13,13}.
  for (int seat = 0; seat < 4; ++seat) withTrick[seat] = check.cards[seat] + played[seat];
  const int left = CommonCount(withTrick);
  std::array<int, 4> expected{};
  for (int seat = 0; seat < 4; ++seat) expected[seat] = left - played[seat];
  // Passing -1 as the shown count makes the detail list every hand's count.
  return CheckCounts(check, expected, check.cards, -1,
                     trick.empty() ? "every hand must hold as many"
                                   : "every hand must hold " + std::to_string(left) +
                                         " cards, counting the one it played to the trick");
}

}  // namespace zarvo::dd
