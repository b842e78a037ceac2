/*
 * Converts between text and the integer codes for seats, strains, cards and suit holdings, and
 * maps board numbers to dealer and vulnerability. A card packs one rank bit above its suit number,
 * and a holding is a set of rank bits 2..14, so ranks, lengths and suit texts all come from
 * masking, shifting and counting bits. The character readers feed CardFromStr and ReadDealStr,
 * while RankChar and StrainLetter feed the card, suit and deal writers. Language-dependent letters
 * arrive through a Notation argument.
 */
#include "model/cards.h"

#include <bit>
#include <cctype>

#include "model/ascii_text.h"

namespace zarvo::model {

namespace {

constexpr std::string_view kSeatLetters = "NESW";
// A rank is its found position plus one: '2' at index 1 gives 2 and 'A' at 13 gives 14, while '1'
// gives rank 1, which CardFromStr refuses.
constexpr std::string_view kRankReadChars = "123456789TJQKA";
// Two leading characters pad ranks 0 and 1 so that a rank indexes its own character.
constexpr std::string_view kRankWriteChars = "vx23456789TJQKA";
// Covers bits 2..14, so masking a card strips the suit number held in its two low bits.
constexpr Holding kRankBits = kFullSuit;

bool ValidSeat(handtype s) {
  return s >= 0 && s < 4;
}

}  // namespace

std::string HandtoStr(handtype seat) {
  return ValidSeat(seat) ? std::string(1, kSeatLetters[seat]) : std::string("?");
}

std::string SeatName(handtype seat, const Notation& notation) {
  return ValidSeat(seat) ? notation.seatNames[seat] : std::string("?");
}

int SeatIndex(char letter) {
  const auto pos = kSeatLetters.find(letter);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

handtype SeatFromStr(std::string_view text) {
  if (text.empty()) return North;
  if (const int seat = SeatIndex(text[0]); seat >= 0) return seat;
  if (text[0] >= '0' && text[0] <= '3') return text[0] - '0';
  return North;
}

tTrump SuitFromChar(std::string_view text) {
  if (text.empty()) return InvalidStrain;
  switch (text[0]) {
    case '0':
    case 'C':
    case 'c':
      return Clubs;
    case '1':
    case 'D':
    case 'd':
      return Diamonds;
    case '2':
    case 'H':
    case 'h':
      return Hearts;
    case '3':
    case 'S':
    case 's':
      return Spades;
    case '4':
    case 'N':
    case 'n':
    case 'T':
    case 't':
      return NoTrump;
    default:
      return InvalidStrain;
  }
}

std::string StrainLetter(tTrump strain) {
  static constexpr std::string_view kLetters = "CDHSN";
  return strain >= 0 && strain < 5 ? std::string(1, kLetters[strain]) : std::string("?");
}

int CardRank(TCard card) {
  // For the ace of spades, 16387 masked leaves 16384, and countr_zero gives 14.
  const Holding bits = static_cast<Holding>(card) & kRankBits;
  return bits == 0 ? 0 : std::countr_zero(bits);
}

TCard CardFromStr(std::string_view text) {
  if (text.size() < 2) return 0;
  const tTrump suit = SuitFromChar(text);
  // Rank characters match in upper case only: "ST" finds 'T' at index 9, giving rank 10 and the
  // card 1027.
  const auto pos = kRankReadChars.find(text[1]);
  const int rank = pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
  if (rank < 2 || suit > Spades) return 0;
  return MakeCard(suit, rank);
}

Holding RankBitFromChar(char c) {
  switch (c) {
    case '-':
      // Bit 0 lies outside the rank mask, so HoldingLength and SuitStr pass over an unknown card.
      return 1;
    case 'T':
      return 1u << 10;
    case 'J':
      return 1u << kJack;
    case 'Q':
      return 1u << kQueen;
    case 'K':
      return 1u << kKing;
    case 'A':
      return 1u << kAce;
    default:
      if (c >= '2' && c <= '9') return 1u << (c - '0');
      // Anything else (an "x" for a small card, say) is taken as the nine.
      return 1u << 9;
  }
}

int RankFromChar(char c, const Notation& notation) {
  if (c >= '2' && c <= '9') return c - '0';
  if (c == 'T') return 10;
  // With "JQKA", 'K' at place 2 gives kJack + 2 = 13; places past the fourth are refused.
  const auto pos = notation.honourLetters.find(c);
  if (pos == std::string::npos || pos > 3) return 0;
  return kJack + static_cast<int>(pos);
}

char RankChar(int rank) {
  return rank >= 0 && rank < static_cast<int>(kRankWriteChars.size()) ? kRankWriteChars[rank] : '?';
}

std::string CardtoStr(TCard card) {
  const int rank = CardRank(card);
  if (rank == 0) return {};
  return std::string{RankChar(rank), StrainLetter(CardSuit(card))[0]};
}

std::string PBNCardtoStr(TCard card) {
  const int rank = CardRank(card);
  if (rank == 0) return {};
  return std::string{StrainLetter(CardSuit(card))[0], RankChar(rank)};
}

int HoldingLength(Holding holding) {
  return std::popcount(holding & kRankBits);
}

std::string SuitStr(Holding holding) {
  std::string s;
  for (int r = kAce; r >= 2; --r)
    if ((holding >> r) & 1u) s += RankChar(r);
  return s;
}

std::string ForeignSuitStr(Holding holding, const Notation& notation) {
  // Languages past the tenth have "JQKA" anyway, so the letters alone decide.
  std::string s;
  const bool foreign = notation.honourLetters.size() == 4;
  for (int r = kAce; r >= 2; --r) {
    if (!((holding >> r) & 1u)) continue;
    // Jack to ace take the notation letters at places 0 to 3; the ten and below stay as RankChar
    // writes them.
    s += foreign && r >= kJack ? notation.honourLetters[r - kJack] : RankChar(r);
  }
  return s;
}

int NthHighestRank(Holding holding, int n) {
  // With AKT42, n = 3 stops at the ten and gives 10; running out of cards also gives 2.
  if (n < 1) return 2;
  int seen = 0;
  for (int r = kAce; r >= 2; --r) {
    if ((holding >> r) & 1u) {
      if (++seen == n) return r;
    }
  }
  return 2;
}

int NthHighestRank(const THandSuitArray& deal, handtype seat, TSuit suit, int n) {
  if (!ValidSeat(seat) || suit < 0 || suit > 3) return 2;
  return NthHighestRank(deal[seat][suit], n);
}

std::string SetupDealStr(handtype dealer, const THandSuitArray& deal) {
  if (!ValidSeat(dealer)) dealer = North;
  std::string s = HandtoStr(dealer) + ":";
  for (int i = 0; i < 4; ++i) {
    const handtype seat = (dealer + i) % 4;
    for (int suit = Spades; suit >= Clubs; --suit) {
      s += SuitStr(deal[seat][suit]);
      if (suit != Clubs) s += '.';
    }
    s += ' ';
  }
  // A full deal is 2 + 4 × (13 cards + 3 dots + 1 blank) = 70 characters, so the cut drops just
  // the trailing blank.
  if (s.size() > 69) s.resize(69);
  return s;
}

DealTextResult ReadDealStr(std::string_view text) {
  DealTextResult result;
  const std::string upper = UpperAscii(text);
  if (upper.size() < 3 || kSeatLetters.find(upper[0]) == std::string_view::npos ||
      upper[1] != ':' || upper[2] == ' ') {
    return result;
  }
  result.valid = true;
  // Starts one seat early because the colon at index 1 counts as a separator: "S:" starts at East
  // and the colon moves on to South. Each later blank moves one seat clockwise, wrapping after
  // West.
  handtype seat = PrevSeat(SeatFromStr(upper));
  int suit = Spades;
  for (std::size_t i = 1; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == ' ' || c == ':') {
      seat = NextSeat(seat);
      suit = Spades;
      // A hand text is the next sixteen characters, so a short hand's text runs into the following
      // hand; substr stops at the end of the text.
      result.handTexts[seat] = upper.substr(i + 1, 16);
    } else if (c == '.') {
      // More than four suits in a hand: the extra cards have nowhere to go.
      --suit;
    } else if (suit >= Clubs) {
      result.holdings[seat][suit] += RankBitFromChar(c);
      ++result.counts[seat][suit];
    }
  }
  return result;
}

bool DealIsComplete(const THandSuitArray& deal) {
  for (int suit = 0; suit < 4; ++suit) {
    std::uint64_t sum = 0;
    // Summed in 64 bits; when the four holdings share no bits the sum equals their union, so a
    // suit dealt out once matches kFullSuit.
    for (int seat = 0; seat < 4; ++seat) sum += deal[seat][suit];
    if (sum != kFullSuit) return false;
  }
  return true;
}

BoardInfo BoardDealerVul(int board) {
  static constexpr std::array<TVul, 16> kVul{VulNone, VulNS,   VulEW, VulBoth, VulNS,   VulEW,
                                             VulBoth, VulNone, VulEW, VulBoth, VulNone, VulNS,
                                             VulBoth, VulNone, VulNS, VulEW};
  // Board numbers below 1 wrap the same way instead of indexing outside the tables.
  const long long b = static_cast<long long>(board) - 1;
  BoardInfo info;
  // Board 1 gives North and VulNone; board 0 gives b = -1, wrapping to West and VulEW. The long
  // long keeps board - 1 from overflowing.
  info.dealer = static_cast<handtype>(((b % 4) + 4) % 4);
  info.vul = kVul[static_cast<std::size_t>(((b % 16) + 16) % 16)];
  return info;
}

TVul VulFromStr(std::string_view text) {
  // Only three characters are compared, so "NS" matches only as the whole text, and "North-South"
  // reads as "NOR", giving VulNone.
  const std::string s = UpperAscii(text.substr(0, 3));
  if (s == "NON" || s == "LOV" || s == "NEI") return VulNone;
  if (s == "NS" || s == "N/S" || s == "N-S") return VulNS;
  if (s == "EW" || s == "E/W" || s == "E-W") return VulEW;
  if (s == "BOT" || s == "ALL") return VulBoth;
  return VulNone;
}

}  // namespace zarvo::model
