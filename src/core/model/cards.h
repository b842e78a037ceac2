#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/notation.h"

namespace zarvo::model {

/// Seat: North 0, East 1, South 2, West 3, clockwise.
using handtype = int;
/// A seat or 4 = no seat.
using TBidHandtype = int;
/// Suit: Clubs 0 .. Spades 3.
using TSuit = int;
/// Strain: the suits, then NoTrump 4; 5 is the failure value of SuitFromChar.
using tTrump = int;
/// Vulnerability: None 0, NS 1, EW 2, Both 3.
using TVul = int;
/// A card: (1 << rank) | suit; 0 = no card.
using TCard = int;
/// A suit holding: bit r set when rank r (2..14) is held. Bit 0 marks an unknown card.
using Holding = std::uint32_t;

enum : int { North = 0, East = 1, South = 2, West = 3, NoSeat = 4 };
enum : int { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3, NoTrump = 4, InvalidStrain = 5 };
enum : int { VulNone = 0, VulNS = 1, VulEW = 2, VulBoth = 3 };
enum : int { kJack = 11, kQueen = 12, kKing = 13, kAce = 14 };

/// Thirteen ranks, bits 2..14.
inline constexpr Holding kFullSuit = 32764;

/// The whole deal as holdings, [seat][suit].
using THandSuitArray = std::array<std::array<Holding, 4>, 4>;
/// Trick counts, [seat][strain]; carries double-dummy results.
using THandTrumpArray = std::array<std::array<int, 5>, 4>;

// Seat and strain arithmetic.
constexpr handtype NextSeat(handtype s) {
  return (s + 1) % 4;
}
constexpr handtype PrevSeat(handtype s) {
  return (s + 3) % 4;
}
constexpr handtype PartnerSeat(handtype s) {
  return (s + 2) % 4;
}
/// 1 for North-South, 2 for East-West.
constexpr int SideCode(handtype s) {
  return s % 2 == 0 ? 1 : 2;
}
constexpr bool ArePartners(handtype a, handtype b) {
  return SideCode(a) == SideCode(b);
}
constexpr tTrump NextStrain(tTrump t) {
  return (t + 1) % 5;
}

/// Seat letter from "NESW"; "?" outside 0..3.
std::string HandtoStr(handtype seat);
/// Seat name ("North" ...) from the notation; "?" outside 0..3.
std::string SeatName(handtype seat, const Notation& notation = EnglishNotation());
/// Place of a seat letter in "NESW" (upper case only); -1 for any other character.
int SeatIndex(char letter);
/// First character: its place in "NESW", else "0".."3"; anything else North.
handtype SeatFromStr(std::string_view text);
/// First character to a strain ("C"/"c"/"0" .. "N"/"n"/"T"/"t"/"4"); 5 when unknown.
tTrump SuitFromChar(std::string_view text);
/// Suit letter "C", "D", "H", "S", "N" ("?" when out of range).
std::string StrainLetter(tTrump strain);

/// Suit and rank of a card; 0 when the card is 0 or not well formed.
constexpr TSuit CardSuit(TCard card) {
  return card & 3;
}
int CardRank(TCard card);
constexpr TCard MakeCard(TSuit suit, int rank) {
  return (1 << rank) | suit;
}

/// "SA" -> ace of spades; 0 when shorter than two characters, rank below 2 or not a suit.
TCard CardFromStr(std::string_view text);
/// "-" -> 1 (an unknown card); "2".."9", "T", "J", "Q", "K", "A" -> their bit; anything else
/// falls through to the nine.
Holding RankBitFromChar(char c);
/// "2".."9" and "T" by value, honours by their place among the notation's honour letters;
/// 0 when not found.
int RankFromChar(char c, const Notation& notation = EnglishNotation());
/// Rank character from "vx23456789TJQKA" (rank 0 "v", 1 "x"); "?" outside 0..14.
char RankChar(int rank);
/// "AS" for the ace of spades; empty for no card.
std::string CardtoStr(TCard card);
/// "SA" for the ace of spades; empty for no card.
std::string PBNCardtoStr(TCard card);

/// Number of cards held (bits 2..14).
int HoldingLength(Holding holding);
/// Rank characters from the ace down ("AKT42"); empty for a void.
std::string SuitStr(Holding holding);
/// As SuitStr with the language's honour letters for the first ten languages after English.
std::string ForeignSuitStr(Holding holding, const Notation& notation = EnglishNotation());
/// Rank of the n-th highest card (n = 1 the highest); 2 when the suit has fewer than n cards.
int NthHighestRank(Holding holding, int n);
int NthHighestRank(const THandSuitArray& deal, handtype seat, TSuit suit, int n);

/// The deal text "N:AKQ.T98.765.432 ..." starting with the dealer, cut to 69 characters.
std::string SetupDealStr(handtype dealer, const THandSuitArray& deal);

/// What reading a deal text gives.
struct DealTextResult {
  bool valid = false;
  THandSuitArray holdings{};
  /// Cards counted per seat and suit while reading ("-" counts as a card).
  std::array<std::array<int, 4>, 4> counts{};
  /// Each seat's hand text (up to sixteen characters), for display.
  std::array<std::string, 4> handTexts{};
};
/// Reads "N:... ... ... ..." (any case). Invalid unless it has at least three characters, a
/// seat letter, a colon and no blank third. Duplicates are not rejected; see DealIsComplete.
DealTextResult ReadDealStr(std::string_view text);

/// Every suit's four holdings add up to the full suit.
bool DealIsComplete(const THandSuitArray& deal);

struct BoardInfo {
  handtype dealer = North;
  TVul vul = VulNone;
};
/// Dealer and vulnerability of a board number (repeats every 16 boards).
BoardInfo BoardDealerVul(int board);
/// "None", "Love", "Neither", "NS", "N/S", "N-S", "EW", ..., "Both", "All"; anything else None.
TVul VulFromStr(std::string_view text);

}  // namespace zarvo::model
