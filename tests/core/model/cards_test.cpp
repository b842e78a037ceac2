/*
 * Tests the card, seat, strain, rank and deal-text helpers by pinning their encodings and texts
 * with fixed examples and round trips. A card is its rank bit (1 << rank) ORed with a suit number
 * 0..3. A holding is a set of rank bits, and a deal is a seat-by-suit array of holdings. The
 * deal-text tests read kDeal into that array, write it back from each dealer and read it again.
 * Failure values are checked too: unreadable texts give card 0, North, InvalidStrain or VulNone.
 */
#include "model/cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvo::model {
namespace {

// A complete deal with dealer letter and colon, then four hands clockwise from that seat, each
// written spades.hearts.diamonds.clubs; 2 + 4 × (13 cards + 3 dots) + 3 blanks = 69 characters,
// the length every complete written deal is checked against.
constexpr const char* kDeal =
    "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872";

TEST(Cards, CardTextsRoundTrip) {
  const TCard aceOfSpades = CardFromStr("SA");
  // The ace's bit 1 << 14 = 16384 ORed with spades' suit number 3 gives 16387.
  EXPECT_EQ(aceOfSpades, (1 << 14) | 3);
  // CardtoStr writes rank then suit, PBNCardtoStr suit then rank; CardFromStr reads only the
  // suit-first form, which is why "AS" appears among the unreadable texts below.
  EXPECT_EQ(CardtoStr(aceOfSpades), "AS");
  EXPECT_EQ(PBNCardtoStr(aceOfSpades), "SA");
  EXPECT_EQ(CardSuit(aceOfSpades), Spades);
  EXPECT_EQ(CardRank(aceOfSpades), 14);
  // All 52 cards round-trip: suits 0..3, ranks 2..14 with the ace high; the streamed text names
  // any failing card.
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 2; rank <= 14; ++rank) {
      const TCard card = MakeCard(suit, rank);
      EXPECT_EQ(CardFromStr(PBNCardtoStr(card)), card) << PBNCardtoStr(card);
    }
  }
  // The suit letter may be lowercase, and T reads as the ten, bit 10.
  EXPECT_EQ(CardFromStr("c7"), (1 << 7) | Clubs);
  EXPECT_EQ(CardFromStr("HT"), (1 << 10) | Hearts);
}

TEST(Cards, UnreadableCardsGiveZero) {
  // Each text fails in one way: rank 1 or 0, no rank, no text, N or X where a suit belongs,
  // unknown rank Z, or rank before suit.
  for (const char* text : {"S1", "", "S", "NA", "XA", "SZ", "S0", "AS"}) {
    EXPECT_EQ(CardFromStr(text), 0) << text;
  }
  EXPECT_EQ(CardtoStr(0), "");
  EXPECT_EQ(CardRank(0), 0);
}

TEST(Cards, SeatArithmeticAndTexts) {
  // Seats run North, East, South, West and wrap at both ends; SideCode is 1 for North-South and 2
  // for East-West.
  EXPECT_EQ(NextSeat(West), North);
  EXPECT_EQ(PrevSeat(North), West);
  EXPECT_EQ(PartnerSeat(East), West);
  EXPECT_EQ(SideCode(South), 1);
  EXPECT_EQ(SideCode(West), 2);
  EXPECT_TRUE(ArePartners(North, South));
  EXPECT_FALSE(ArePartners(North, East));
  // Strains cycle past NoTrump back to Clubs, and an out-of-range seat prints as "?".
  EXPECT_EQ(NextStrain(NoTrump), Clubs);
  EXPECT_EQ(HandtoStr(East), "E");
  EXPECT_EQ(HandtoStr(7), "?");
  EXPECT_EQ(SeatName(West), "West");

  // In these cases the seat is decided by the first character: N, E, S, W or a digit 0..3, so
  // "East" is East and "2x" is South. Lowercase letters, digits from 4, empty and unknown text all
  // give North, so "n" and a failure look the same.
  const std::vector<std::pair<std::string, handtype>> seats{
      {"N", North},  {"East", East}, {"S", South}, {"W", West}, {"0", North}, {"3", West},
      {"2x", South}, {"n", North},   {"e", North}, {"", North}, {"4", North}, {"X", North}};
  for (const auto& [text, seat] : seats) EXPECT_EQ(SeatFromStr(text), seat) << text;
}

TEST(Cards, SuitFromCharReadsEveryForm) {
  // SuitFromChar accepts a digit 0..4, a suit letter in either case, N or T for no-trump, and
  // "NT". Empty text, 5 and unknown letters give InvalidStrain.
  const std::vector<std::pair<std::string, tTrump>> cases{
      {"0", Clubs},        {"C", Clubs},    {"c", Clubs},        {"1", Diamonds},
      {"D", Diamonds},     {"d", Diamonds}, {"2", Hearts},       {"H", Hearts},
      {"h", Hearts},       {"3", Spades},   {"S", Spades},       {"s", Spades},
      {"4", NoTrump},      {"N", NoTrump},  {"n", NoTrump},      {"T", NoTrump},
      {"t", NoTrump},      {"NT", NoTrump}, {"", InvalidStrain}, {"5", InvalidStrain},
      {"X", InvalidStrain}};
  for (const auto& [text, strain] : cases) EXPECT_EQ(SuitFromChar(text), strain) << text;
}

TEST(Cards, RankCharacters) {
  // '-' maps to bit 0, the unknown-card bit a "-" hand puts into a deal; pips map to their own
  // bit, T to 10 and A to 14.
  EXPECT_EQ(RankBitFromChar('-'), 1u);
  EXPECT_EQ(RankBitFromChar('2'), 1u << 2);
  EXPECT_EQ(RankBitFromChar('9'), 1u << 9);
  EXPECT_EQ(RankBitFromChar('T'), 1u << 10);
  EXPECT_EQ(RankBitFromChar('A'), 1u << 14);
  // Small-card placeholders fall through to the nine.
  EXPECT_EQ(RankBitFromChar('X'), 1u << 9);

  // RankChar covers 0..14: 0 and 1 give the lowercase placeholders 'v' and 'x', and anything
  // outside 0..14 gives '?'.
  EXPECT_EQ(RankChar(0), 'v');
  EXPECT_EQ(RankChar(1), 'x');
  EXPECT_EQ(RankChar(10), 'T');
  EXPECT_EQ(RankChar(14), 'A');
  EXPECT_EQ(RankChar(15), '?');
  EXPECT_EQ(RankChar(-1), '?');

  // Without a notation, English rank letters are read and anything else gives 0, including '1'. A
  // language notation switches to that language's honour letters, so in French '1' is the ace, V
  // the jack and R the king.
  EXPECT_EQ(RankFromChar('T'), 10);
  EXPECT_EQ(RankFromChar('Q'), 12);
  EXPECT_EQ(RankFromChar('Z'), 0);
  EXPECT_EQ(RankFromChar('1'), 0);
  const Notation french = Notation::ForLanguage(kLangFrench);
  EXPECT_EQ(RankFromChar('1', french), 14);
  EXPECT_EQ(RankFromChar('V', french), 11);
  EXPECT_EQ(RankFromChar('R', french), 13);
  // Language 2 uses lowercase k for the jack and uppercase K for the king, so the letter's case
  // decides the rank.
  const Notation norwegian = Notation::ForLanguage(2);
  EXPECT_EQ(RankFromChar('k', norwegian), 11);
  EXPECT_EQ(RankFromChar('K', norwegian), 13);
  EXPECT_EQ(RankFromChar('E', norwegian), 14);
}

TEST(Cards, HonourLettersByLanguage) {
  // Each string gives the jack, queen, king and ace letters for a language number; every number
  // without its own letters, including -1, 22 and 99, gives "JQKA".
  const std::vector<std::pair<int, std::string>> cases{
      {0, "JQKA"},  {1, "BDKE"},  {2, "kDKE"},  {3, "VDR1"}, {4, "kDKE"},
      {5, "BDKA"},  {6, "JQKA"},  {7, "JQKA"},  {8, "JQKA"}, {9, "BVHA"},
      {10, "JQKA"}, {22, "JQKA"}, {-1, "JQKA"}, {99, "JQKA"}};
  for (const auto& [language, letters] : cases) EXPECT_EQ(HonourLetters(language), letters);
}

TEST(Cards, SuitTexts) {
  // Bits 14, 13, 10, 4 and 2 print as A, K, T, 4, 2, from the highest bit down.
  const Holding akt42 = (1u << 14) | (1u << 13) | (1u << 10) | (1u << 4) | (1u << 2);
  EXPECT_EQ(SuitStr(akt42), "AKT42");
  EXPECT_EQ(SuitStr(0), "");
  EXPECT_EQ(SuitStr(kFullSuit), "AKQJT98765432");
  EXPECT_EQ(HoldingLength(kFullSuit), 13);
  EXPECT_EQ(HoldingLength(1u | (1u << 5)), 1);  // the unknown-card bit is no card
  // German and French put in their own honour letters, while Spanish keeps the English ones.
  EXPECT_EQ(ForeignSuitStr(kFullSuit), "AKQJT98765432");
  EXPECT_EQ(ForeignSuitStr(kFullSuit, Notation::ForLanguage(kLangGerman)), "AKDBT98765432");
  EXPECT_EQ(ForeignSuitStr(kFullSuit, Notation::ForLanguage(kLangFrench)), "1RDVT98765432");
  EXPECT_EQ(ForeignSuitStr(kFullSuit, Notation::ForLanguage(kLangSpanish)), "AKQJT98765432");
}

TEST(Cards, NthHighestRank) {
  // K, Q, 7 are bits 13, 12 and 7. Asking past the length, for n = 0, or in an empty holding gives
  // rank 2 rather than failing.
  const Holding kq7 = (1u << 13) | (1u << 12) | (1u << 7);
  EXPECT_EQ(NthHighestRank(kq7, 1), 13);
  EXPECT_EQ(NthHighestRank(kq7, 3), 7);
  EXPECT_EQ(NthHighestRank(kq7, 4), 2);
  EXPECT_EQ(NthHighestRank(kq7, 0), 2);
  EXPECT_EQ(NthHighestRank(0, 1), 2);
  // The deal overload reads deal[seat][suit]; seat 9 is outside the four seats and also gives 2.
  THandSuitArray deal{};
  deal[East][Hearts] = kq7;
  EXPECT_EQ(NthHighestRank(deal, East, Hearts, 2), 12);
  EXPECT_EQ(NthHighestRank(deal, 9, Hearts, 2), 2);
}

TEST(DealText, WriteAndReadBack) {
  // Reading fills holdings (rank bits), counts (cards per suit) and each hand's raw text, all
  // indexed by seat and then by suit.
  const DealTextResult read = ReadDealStr(kDeal);
  ASSERT_TRUE(read.valid);
  EXPECT_TRUE(DealIsComplete(read.holdings));
  EXPECT_EQ(SuitStr(read.holdings[North][Spades]), "AKQ2");
  EXPECT_EQ(SuitStr(read.holdings[East][Clubs]), "AK3");
  // J643 is West's because West's hand is fourth, clockwise from the first seat North.
  EXPECT_EQ(SuitStr(read.holdings[West][Diamonds]), "J643");
  EXPECT_EQ(read.counts[South][Hearts], 4);
  EXPECT_EQ(read.handTexts[North], "AKQ2.K73.852.Q64");
  EXPECT_EQ(read.handTexts[West], "43.654.J643.T872");

  const std::string written = SetupDealStr(North, read.holdings);
  EXPECT_EQ(written, kDeal);
  EXPECT_EQ(written.size(), 69u);

  // Other dealers rotate the text to start with the dealer's letter and hand. The length stays 69,
  // and reading it back puts every card at the same seat.
  for (handtype dealer : {East, South, West}) {
    const std::string text = SetupDealStr(dealer, read.holdings);
    EXPECT_EQ(text.size(), 69u);
    EXPECT_EQ(text[0], HandtoStr(dealer)[0]);
    const DealTextResult again = ReadDealStr(text);
    ASSERT_TRUE(again.valid);
    EXPECT_EQ(again.holdings, read.holdings) << text;
  }
}

TEST(DealText, FirstSeatAndCaseAndVoids) {
  // Ranks may be lowercase, two adjacent dots leave a void, and "e:" puts the first hand at East;
  // the "-" hands follow clockwise.
  const DealTextResult read = ReadDealStr("e:akq2..852.q6432 - - -");
  ASSERT_TRUE(read.valid);
  EXPECT_EQ(SuitStr(read.holdings[East][Spades]), "AKQ2");
  EXPECT_EQ(read.holdings[East][Hearts], 0u);
  EXPECT_EQ(SuitStr(read.holdings[East][Clubs]), "Q6432");
  // A "-" is one unknown card with bit 0, in the spades of each of the other hands.
  EXPECT_EQ(read.holdings[South][Spades], 1u);
  // The unknown card counts as one in counts, although HoldingLength leaves bit 0 out.
  EXPECT_EQ(read.counts[North][Spades], 1);
  EXPECT_FALSE(DealIsComplete(read.holdings));
}

TEST(DealText, PartialDealKeepsTrailingBlank) {
  THandSuitArray deal{};
  // Dealer South writes South, West, North, East. Empty hands are three dots, and every hand is
  // followed by a blank, the last one included.
  deal[North][Spades] = 1u << 14;
  EXPECT_EQ(SetupDealStr(South, deal), "S:... ... A... ... ");
}

TEST(DealText, InvalidTexts) {
  // Rejected: empty text, nothing after the colon, no colon, a seat letter outside NESW, a blank
  // after the colon, or a digit seat.
  for (const char* text : {"", "N:", "N", "X:AKQ.2.3.4", "N AKQ", "N: AKQ...", "1:AKQ..."}) {
    EXPECT_FALSE(ReadDealStr(text).valid) << text;
  }
}

TEST(DealText, DuplicatesAndExtraSuitsDoNotCrash) {
  // Six suits and a doubled ace still read as valid; the test only asks that reading survives and
  // the deal is judged incomplete.
  const DealTextResult read = ReadDealStr("N:AA.K.Q.J.T.9");
  ASSERT_TRUE(read.valid);
  EXPECT_EQ(read.holdings[North][Spades], 2u << 14);  // added arithmetically
  EXPECT_FALSE(DealIsComplete(read.holdings));
  const DealTextResult many = ReadDealStr("N:A B C D E F G H I J K L");
  EXPECT_TRUE(many.valid);
}

TEST(Board, DealerAndVulnerability) {
  struct Case {
    int board;
    handtype dealer;
    TVul vul;
  };
  // The dealer cycles North, East, South, West, and vulnerability repeats every 16 boards, so
  // boards 17 and 33 match board 1 and board 32 matches board 16.
  const std::vector<Case> cases{
      {1, North, VulNone},  {2, East, VulNS},    {3, South, VulEW},    {4, West, VulBoth},
      {5, North, VulNS},    {6, East, VulEW},    {7, South, VulBoth},  {8, West, VulNone},
      {9, North, VulEW},    {10, East, VulBoth}, {11, South, VulNone}, {12, West, VulNS},
      {13, North, VulBoth}, {14, East, VulNone}, {15, South, VulNS},   {16, West, VulEW},
      {17, North, VulNone}, {32, West, VulEW},   {33, North, VulNone}};
  for (const Case& c : cases) {
    const BoardInfo info = BoardDealerVul(c.board);
    EXPECT_EQ(info.dealer, c.dealer) << c.board;
    EXPECT_EQ(info.vul, c.vul) << c.board;
  }
  // Zero, negative and extreme board numbers must still map to a dealer and a vulnerability within
  // 0..3, INT_MIN and INT_MAX included.
  for (int board : {0, -5, -2147483647 - 1, 2147483647}) {
    const BoardInfo info = BoardDealerVul(board);
    EXPECT_GE(info.dealer, 0);
    EXPECT_LE(info.dealer, 3);
    EXPECT_GE(info.vul, 0);
    EXPECT_LE(info.vul, 3);
  }
}

TEST(Board, VulnerabilityFromText) {
  // Several names are accepted for each state, in any letter case, with "/" or "-" allowed between
  // the seats. A blank between the seats, extra letters, the prefix "Bo", "-" and empty text all
  // give VulNone.
  const std::vector<std::pair<std::string, TVul>> cases{
      {"None", VulNone}, {"Love", VulNone}, {"Neither", VulNone}, {"NS", VulNS},    {"ns", VulNS},
      {"N/S", VulNS},    {"N-S", VulNS},    {"EW", VulEW},        {"e/w", VulEW},   {"E-W", VulEW},
      {"Both", VulBoth}, {"All", VulBoth},  {"ALL", VulBoth},     {"N S", VulNone}, {"", VulNone},
      {"-", VulNone},    {"NSX", VulNone},  {"Bo", VulNone}};
  for (const auto& [text, vul] : cases) EXPECT_EQ(VulFromStr(text), vul) << text;
}

}  // namespace
}  // namespace zarvo::model
