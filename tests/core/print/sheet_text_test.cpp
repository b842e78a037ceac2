/*
 * Checks the helpers that turn calls, contracts, cards, scores and notes into sheet text. Most
 * checks are tables of cases in English notation unless a language is set. Show renders a list of
 * runs as one string and writes each coloured run as [text:RRGGBB], so one EXPECT_EQ compares both
 * text and colour.
 */
#include "print/sheet_text.h"

#include <gtest/gtest.h>

#include "model/bids.h"

namespace zarvo::print {
namespace {

const std::string kSpade = "\u2660", kHeart = "\u2665", kDiamond = "\u2666", kClub = "\u2663";

/// Runs written out: coloured runs in brackets with their colour.
std::string Show(const std::vector<TRun>& runs) {
  std::string text;
  for (const TRun& run : runs) {
    if (!run.hasColour) {
      text += run.text;
      continue;
    }
    // Six hex digits and the terminating zero fit in eight bytes.
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", run.colour.r, run.colour.g, run.colour.b);
    text += "[" + run.text + ":" + colour + "]";
  }
  return text;
}

TEST(CallRuns, CallsOfTheBiddingTable) {
  const TSheetWords words = TSheetWords::Make(model::EnglishNotation());
  // A trailing =n= becomes (n), and $15 becomes # unless a note follows. D and R become X and XX.
  // Hearts and diamonds carry a colour, while spades and clubs do not.
  const struct {
    const char* call;
    std::string shown;
  } kCases[] = {
      {"1H=2=", "1[" + kHeart + ":FF0000](2)"},
      {"1S$15", "1" + kSpade + "#"},
      {"1S$15=3=", "1" + kSpade + "(3)"},
      {"AP", "All Pass"},
      {"Pass", "Pass"},
      {"D", "X"},
      {"R", "XX"},
      {"X", "X"},
      {"XX=1=", "XX(1)"},
      {"3NT", "3NT"},
      {"2D", "2[" + kDiamond + ":FF0000]"},
      {"7C", "7" + kClub},
  };
  for (const auto& c : kCases) EXPECT_EQ(Show(CallRuns(c.call, words)), c.shown) << c.call;
}

TEST(CallRuns, PassWordAndNoTrumpWordOfTheLanguage) {
  model::Notation french = model::Notation::ForLanguage(model::kLangFrench);
  // Only passWord is set here. The 3SA result shows that the no-trump word still comes from
  // ForLanguage.
  french.passWord = "Passe";
  const TSheetWords words = TSheetWords::Make(french);
  EXPECT_EQ(Show(CallRuns("Pass", words)), "Passe");
  EXPECT_EQ(Show(CallRuns("3NT", words)), "3SA");
}

TEST(UTFBid, ResultsAndParContracts) {
  TSheetWords words = TSheetWords::Make(model::EnglishNotation());
  const struct {
    const char* text;
    std::string shown;
  } kCases[] = {
      {"4!S S =", "4" + kSpade + " S ="},
      {"3!N S +1", "3NT S +1"},
      {"4!HX E -2", "4[" + kHeart + ":FF0000]X E -2"},
      {"4S NS =", "4" + kSpade + " NS ="},
      {"3NT EW", "3NT EW"},
      {"2C Q", "2" + kClub + " ???"},
      {"Pass", "PASS"},
      {"P", "P"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Show(UTFBid(c.text, words)), c.shown) << c.text;

  // With changed words, NS and single seats are translated: E becomes O through seatLetters[1],
  // and NS becomes the sideNS word.
  words.sideNS = "NZ";
  words.notation.seatLetters = {"N", "O", "Z", "W"};
  EXPECT_EQ(Show(UTFBid("4S NS =", words)), "4" + kSpade + " NZ =");
  EXPECT_EQ(Show(UTFBid("4S E =", words)), "4" + kSpade + " O =");
}

TEST(SheetText, SmallHelpers) {
  const TSheetWords words = TSheetWords::Make(model::EnglishNotation());
  // A bit's number is the card's rank, with 14 as the ace. Each card is followed by a space, and
  // no bits give an empty string.
  EXPECT_EQ(ZarvoSuitStr((1u << 14) | (1u << 13) | (1u << 7) | (1u << 3), words.notation),
            "A K 7 3 ");
  EXPECT_EQ(ZarvoSuitStr(0, words.notation), "");
  EXPECT_EQ(UTFCard("SA"), kSpade + "A");
  EXPECT_EQ(UTFCard("S"), "S");
  EXPECT_EQ(LangScore("NS 420", words), "N-S 420");
  EXPECT_EQ(LangScore("EW 100", words), "E-W 100");
  EXPECT_EQ(LangScore("420", words), "420");
  EXPECT_EQ(VulLang(model::VulNone, words), "None");
  EXPECT_EQ(VulLang(model::VulNS, words), "NS");
  EXPECT_EQ(VulLang(model::VulEW, words), "EW");
  EXPECT_EQ(VulLang(model::VulBoth, words), "Both");
  // Any value outside the four vulnerabilities gives ?.
  EXPECT_EQ(VulLang(7, words), "?");
  EXPECT_EQ(TwoTeams(model::South, words), "NS");
  EXPECT_EQ(TwoTeams(model::West, words), "EW");
  EXPECT_EQ(EqualtoParens("=12=x"), "(12)x");
  EXPECT_EQ(EqualtoParens("1S=2="), "1S(2)");
  EXPECT_EQ(NewAlert("1:Five-card !H"), "(1) Five-card " + kHeart);
  EXPECT_EQ(NewAlert("\\s and !d"), kSpade + " and " + kDiamond);
}

TEST(SheetText, NoteRowsShowTheirNumberOnce) {
  // Leading zeros of the key are dropped. A number already at the start of the text, such as 2: in
  // the second case, is not shown twice, but 3:00 inside the text is kept.
  EXPECT_EQ(NoteRowText("01=Five-card !H"), "(1) Five-card " + kHeart);
  EXPECT_EQ(NoteRowText("02=2:Stayman"), "(2) Stayman");
  EXPECT_EQ(NoteRowText("10=Ten \\C"), "(10) Ten " + kClub);
  EXPECT_EQ(NoteRowText("99=at 3:00"), "(99) at 3:00");
}

TEST(SheetText, ShortNameOfLongNames) {
  EXPECT_EQ(ShortName("Nan"), "Nan");
  EXPECT_EQ(ShortName("Wolfgang Amadeus Theophilus Mozart-Salzburg"), "Mozart-Salzburg");
  // 24 characters: kept whole.
  EXPECT_EQ(ShortName("abcdefghij klmnopqrstuvw"), "abcdefghij klmnopqrstuvw");
  // Cut by characters, not bytes: 25 characters lose the first, then the first word.
  auto e = [](int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += "\u00e9";
    return text;
  };
  EXPECT_EQ(ShortName(e(3) + " " + e(4) + " " + e(16)), e(4) + " " + e(16));
}

TEST(SuitSymbolCell, ColoursWithAndWithoutFourColours) {
  const struct {
    int strain;
    TRgb four, two;
  } kCases[] = {
      {model::Clubs, {0x00, 0x80, 0x00}, {0, 0, 0}},
      {model::Diamonds, {0x00, 0x00, 0xFF}, {0xA9, 0x1C, 0x22}},
      {model::Hearts, {0xA9, 0x1C, 0x22}, {0xA9, 0x1C, 0x22}},
      {model::Spades, {0, 0, 0}, {0, 0, 0}},
      {model::NoTrump, {0x00, 0x00, 0x80}, {0x00, 0x00, 0x80}},
  };
  // Four colours change only clubs and diamonds. Hearts, spades and no trump keep one colour, and
  // no trump is drawn at size 8 instead of 10.
  for (const auto& c : kCases) {
    const TCell four = SuitSymbolCell(c.strain, true, model::EnglishNotation());
    const TCell two = SuitSymbolCell(c.strain, false, model::EnglishNotation());
    EXPECT_EQ(four.colour, c.four) << c.strain;
    EXPECT_EQ(two.colour, c.two) << c.strain;
    EXPECT_TRUE(four.bold);
    EXPECT_EQ(four.size, c.strain == model::NoTrump ? 8 : 10);
    EXPECT_EQ(four.Text(), " " + model::SuitSymbol(c.strain));
  }
}

}  // namespace
}  // namespace zarvo::print
