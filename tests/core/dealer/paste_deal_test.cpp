/*
 * Exercises PasteDealRecord, which reads clipboard text into a HandPattern and returns its
 * messages, an empty list meaning the deal was taken. Accepted forms are a deal line with or
 * without a seat prefix, a diagram of suit symbols, and a diagram of plain lines with West and
 * East side by side. A short deal line leaves the pattern as it was, while broken deals, unknown
 * cards and illegal characters each produce their own messages.
 */
#include "dealer/paste_deal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zarvo::dealer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// North, East, South, West, spades first, as in the dealer tests.
const char* const kDeal = "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872";

// Surrounding spaces and the line ending are ignored. The earlier small heart at North is gone
// afterwards, so a pasted deal replaces the whole pattern.
TEST(PasteDealRecord, APbnDealOfSixtyNineCharactersFillsAllFourHands) {
  HandPattern pattern;
  pattern.Place(model::North, model::Hearts, kSmallCard);
  // "N:" plus the 67 characters of the four hands.
  ASSERT_EQ(std::string(kDeal).size(), 69u);
  EXPECT_THAT(PasteDealRecord(pattern, std::string("  ") + kDeal + "\r\n"), IsEmpty());
  EXPECT_TRUE(pattern.IsCompleteDeal());
  EXPECT_EQ(pattern.Holdings(), model::ReadDealStr(kDeal).holdings);
  EXPECT_EQ(pattern.At(model::North, model::Hearts).small, 0);

  // Without the seat: 67 characters, North first; lower case is read as well.
  HandPattern bare;
  // kDeal + 2 skips "N:", leaving the 67-character form.
  EXPECT_THAT(PasteDealRecord(bare, std::string(kDeal + 2)), IsEmpty());
  EXPECT_EQ(bare.Holdings(), pattern.Holdings());
}

TEST(PasteDealRecord, ShortColonTextAndBrokenDealsAreReported) {
  HandPattern pattern;
  pattern.Place(model::North, model::Spades, model::kAce);
  // The message quotes the line in upper case; the one ace placed before is still the only card.
  EXPECT_THAT(PasteDealRecord(pattern, "n:akq.jt9.876.5432 x"),
              ElementsAre("Pasted line is too short \"N:AKQ.JT9.876.5432 X\""));
  EXPECT_EQ(pattern.TotalCards(), 1);  // nothing changed

  // The ace of spades twice, the five of spades missing: 52 cards, spades wrong.
  std::string twice = kDeal;
  // Spades now hold two aces and no five: still 52 cards, and the message names the suit.
  twice.replace(twice.find("8765"), 4, "876A");
  EXPECT_THAT(PasteDealRecord(pattern, twice),
              ElementsAre("Invalid deal - file not saved. - Spades"));
  // A card unknown.
  std::string unknown = kDeal;
  unknown.replace(unknown.find("AKQ2"), 4, "AKQ-");
  EXPECT_THAT(PasteDealRecord(pattern, unknown), ElementsAre("All 52 cards were not dealt"));
}

// Diagram hands come North, West, East, South, and "10" is read as the ten (West's clubs 10872).
TEST(PasteDealRecord, ASymbolDiagramIsReadNorthWestEastSouth) {
  const std::string text =
      "\u2660AKQ2 \u2665K73 \u2666852 \u2663Q64\r\n"  // North
      "\u266043 \u2665654 \u2666J643 \u266310872\n"   // West
      "\u2660JT9 \u2665AQJ \u2666KQT9 \u2663AK3\n"    // East
      "\u26608765 \u2665T982 \u2666A7 \u2663J95\n";   // South
  HandPattern pattern;
  EXPECT_THAT(PasteDealRecord(pattern, text), IsEmpty());
  EXPECT_EQ(pattern.Holdings(), model::ReadDealStr(kDeal).holdings);
}

TEST(PasteDealRecord, ALineDiagramWithVoidsAndIllegalCharacters) {
  const std::string text =
      "AKQ2\nK73\n852\nQ64\n"
      "43      JT9\n654\tAQJ\nJ643  KQT9\n10872   AK3\n"
      "8765\nT982\nA7\nJ95\n";
  HandPattern pattern;
  // Blank runs or a tab separate West's holding from East's on the four middle lines.
  EXPECT_THAT(PasteDealRecord(pattern, text), IsEmpty());
  EXPECT_EQ(pattern.Holdings(), model::ReadDealStr(kDeal).holdings);

  HandPattern bad;
  // Each illegal character gets its own message, in the order met, and the count failure comes
  // last.
  EXPECT_THAT(PasteDealRecord(bad, "AKZ\n\u2014\nQ%\u00e9\xff!?\n"),
              ElementsAre("Illegal character \"Z\"", "Illegal character \"%\"",
                          "Illegal character \"\u00e9\"", "Illegal character \"?\"",
                          "All 52 cards were not dealt"));
}

// Pseudo-random bytes, 100000 0xff bytes, empty text and six spade symbols must each yield between
// one and five messages.
TEST(PasteDealRecord, AnyClipboardTextIsSafe) {
  std::string binary;
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) % 256);
  for (const std::string& text : {binary, std::string(100000, '\xff'), std::string(),
                                  std::string("\u2660\u2660\u2660\u2660\u2660\u2660")}) {
    HandPattern pattern;
    const std::vector<std::string> messages = PasteDealRecord(pattern, text);
    EXPECT_FALSE(messages.empty());
    EXPECT_LE(messages.size(), 5u);
  }
}

}  // namespace
}  // namespace zarvo::dealer
