/*
 * Tests the bid model: the TBid numbering and its arithmetic, reading calls in the many forms
 * files use, the rules for a finished auction and for the declarer, the writers that turn bids
 * into text with "!" suit escapes or suit symbols, and the Notation that changes the pass word,
 * seat letters and the no-trump word. Most tests are tables checked in a loop, with the input
 * printed on failure.
 */
#include "model/bids.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace zarvo::model {
namespace {

const std::string kClubs = "\u2663", kDiamonds = "\u2666", kHearts = "\u2665", kSpades = "\u2660";

// Only the pass word and the seat letters change, and the tests below show East and West written
// with other letters while North and South stay.
Notation Foreign() {
  Notation n;
  n.passWord = "Passe";
  n.seatLetters = {"N", "\u00D8", "S", "V"};
  return n;
}

TEST(Bid, Arithmetic) {
  struct Case {
    TBid bid;
    TBid base;
    int level;
    tTrump strain;
    int doubling;
  };
  // The table shows the numbering: 0 redouble, 1 double, 2 pass, then five bids per level in the
  // order clubs, diamonds, hearts, spades, no trump, so 4S is 3 + 3*5 + 3 = 21. Adding 36 marks a
  // doubled bid and 72 a redoubled one, so 57 is 4S doubled. A value far past the range, 500,
  // keeps a doubling of 2 and a base of 500 - 72 = 428, and -1 stays -1.
  const std::vector<Case> cases{
      {0, 0, 0, NoTrump, 0},   {1, 1, 0, NoTrump, 0},    {2, 2, 0, NoTrump, 0},
      {3, 3, 1, Clubs, 0},     {7, 7, 1, NoTrump, 0},    {21, 21, 4, Spades, 0},
      {37, 37, 7, NoTrump, 0}, {38, 2, 0, NoTrump, 0},   {39, 3, 1, Clubs, 1},
      {57, 21, 4, Spades, 1},  {73, 37, 7, NoTrump, 1},  {74, 2, 0, NoTrump, 1},
      {75, 3, 1, Clubs, 2},    {93, 21, 4, Spades, 2},   {109, 37, 7, NoTrump, 2},
      {-1, -1, 0, NoTrump, 0}, {500, 428, 0, NoTrump, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bid);
    EXPECT_EQ(BaseBid(c.bid), c.base);
    EXPECT_EQ(BidLevel(c.bid), c.level);
    EXPECT_EQ(BidStrain(c.bid), c.strain);
    EXPECT_EQ(BidDoubling(c.bid), c.doubling);
  }
  EXPECT_EQ(MakeBid(4, Spades), 21);
  EXPECT_EQ(MakeBid(1, Clubs, 1), 39);
  EXPECT_EQ(MakeBid(7, NoTrump, 2), 109);
  // Levels above 7 are clamped, so 9 clubs gives 7C = 33, while a level of 0 or below gives a pass
  // whatever the doubling.
  EXPECT_EQ(MakeBid(9, Clubs), 33);
  EXPECT_EQ(MakeBid(0, Hearts, 1), kBidPass);
  EXPECT_EQ(MakeBid(-3, Hearts), kBidPass);
  EXPECT_EQ(NextHigherBid(21), 22);
  EXPECT_EQ(NextHigherBid(7), 8);
  // 7NT has nothing higher and comes back unchanged. A doubled bid loses its doubling first, so 57
  // (4S doubled) gives 22 (4NT), and after a pass the next bid is 1C.
  EXPECT_EQ(NextHigherBid(37), 37);
  EXPECT_EQ(NextHigherBid(57), 22);
  EXPECT_EQ(NextHigherBid(kBidPass), 3);
}

TEST(Bid, StrToBidReadsEveryForm) {
  // Alert marks, notes and blanks around a call are ignored, and an X or XX suffix (also x, xx or
  // R) adds 36 or 72. Empty text, "-" and "AP" in either case read as a pass. Levels out of range
  // are clamped ("9S" to 7S, "0H" to 1H), and text that cannot be read gives 38.
  const std::vector<std::pair<std::string, TBid>> cases{
      {"4S", 21},      {"4s", 21},      {"4!S", 21},  {"4S*", 21},  {"4S$1", 21}, {"4S(1)", 21},
      {"(4S)", 21},    {"4S=1=", 21},   {"4SX", 57},  {"4SXX", 93}, {"4S X", 57}, {"5Cx", 59},
      {"4Sxx", 93},    {"4SR", 93},     {"1NTR", 79}, {"1NR", 79},  {"3NTX", 53}, {"7NTXX", 109},
      {"1C", 3},       {"  1C \t", 3},  {"2C!", 8},   {"1C(", 3},   {"1H=", 5},   {"Pass", 2},
      {"P", 2},        {"-", 2},        {"AP", 2},    {"aP", 2},    {"", 2},      {"\t", 2},
      {"D", 1},        {"Dbl", 1},      {"X", 1},     {"XD", 1},    {"DX", 1},    {"R", 0},
      {"XX", 0},       {"Redouble", 0}, {"eR", 0},    {"(4S", 38},  {"=1=", 38},  {"9S", 36},
      {"8N", 37},      {"0H", 5},       {"xS", 6},    {"1Z", 38},   {"Z", 38},    {"x", 38},
      {"1\xC0", 3},    {"1\xC1", 4},    {"1\xC2", 5}, {"1\xC3", 6}, {"1\xC8", 7}, {"1\xC3\x80", 3},
      {"1\xC3\x88", 7}};
  for (const auto& [text, bid] : cases) EXPECT_EQ(StrToBid(text), bid) << "'" << text << "'";
}

TEST(Bid, IsBidText) {
  // IsBidText is stricter than StrToBid: only "Pass" and uppercase bids of level 1 to 7 count,
  // with an optional escape or note, while "P", lowercase text and a lone "X" do not.
  const std::vector<std::pair<std::string, bool>> cases{
      {"Pass", true},  {"1C", true},     {"7N", true},      {"7NT", true}, {"4!S", true},
      {"4S(1)", true}, {"4S=12=", true}, {"Pass(1)", true}, {"8S", false}, {"0S", false},
      {"1X", false},   {"P", false},     {"pass", false},   {"", false},   {"1c", false},
      {"(1)", false},  {"X", false},     {"1", false}};
  for (const auto& [text, isBid] : cases) EXPECT_EQ(IsBidText(text), isBid) << text;
}

TEST(Auction, Complete) {
  using L = std::vector<std::string>;
  // The first entry may be a seat letter. An auction ends after three passes that follow a bid,
  // four passes from the start, "AP", or a lone "*" or "+"; an empty entry does not count as a
  // pass.
  const std::vector<std::pair<L, bool>> cases{{{"N", "1H", "P", "P", "P"}, true},
                                              {{"N", "1S", "Pass", "Pass", "Pass"}, true},
                                              {{"N", "P", "P", "P", "P"}, true},
                                              {{"N", "P", "P", "P"}, false},
                                              {{"N", "1H", "P", "P"}, false},
                                              {{"N", "1H", "X", "P", "P"}, false},
                                              {{"N", "1H", "AP"}, true},
                                              {{"E", "*"}, true},
                                              {{"+"}, true},
                                              {{}, false},
                                              {{"N", "1H", "P", "", "P"}, false}};
  for (const auto& [list, complete] : cases) {
    EXPECT_EQ(AuctionComplete(list), complete) << testing::PrintToString(list);
  }
}

TEST(Auction, DeclarerIsFirstOfPartnershipToNameTheStrain) {
  using L = std::vector<std::string>;
  struct Case {
    L list;
    handtype dealer;
    handtype declarer;
  };
  // The declarer is the player of the final strain's side who first named that strain: in the
  // fifth case S 1H, W 2S, N 3H, E 4S makes West declare 4S. A leading seat letter overrides the
  // dealer argument (first case), passed-out and empty auctions give the dealer, and a dealer out
  // of range is taken as North.
  const std::vector<Case> cases{
      {{"N", "1H", "P", "2H", "P", "P", "P"}, South, North},
      {{"N", "P", "1S", "P", "2H", "P", "4H", "P", "P", "P"}, North, West},
      {{"P", "1S", "P", "2H", "P", "4H", "P", "P", "P"}, North, West},
      {{"P", "1S", "P", "2H", "P", "4H", "P", "P", "P"}, East, North},
      {{"S", "1H", "2S", "3H", "4S", "P", "P", "P"}, North, West},
      {{"N", "1C", "X", "XX", "P", "P", "P"}, North, North},
      {{"W", "1NT", "P", "3NT", "AP"}, North, West},
      {{"E", "1D", "P", "1H", "P", "2H", "P", "P", "P"}, North, West},
      {{"N", "P", "P", "P", "P"}, North, North},
      {{}, East, East},
      {{"1H", "P"}, 9, North}};
  for (const Case& c : cases) {
    EXPECT_EQ(DeclarerFromAuction(c.list, c.dealer), c.declarer) << testing::PrintToString(c.list);
  }
}

TEST(Writers, BidStr2AndFinalBidStrXX) {
  const std::vector<std::pair<TBid, std::string>> bidStr2{
      {3, "1C"}, {7, "1NT"}, {21, "4S"}, {37, "7NT"}, {0, "XX"},
      {1, "X"},  {2, "P"},   {38, "??"}, {-1, "??"},  {57, "??"}};
  for (const auto& [bid, text] : bidStr2) EXPECT_EQ(BidStr2(bid), text) << bid;
  EXPECT_EQ(BidStr2(2, true), "Pass");

  // The base bid is followed by one X per doubling, so even 38 and 74, a pass carrying a doubling,
  // come out as "PX" and "PXX".
  const std::vector<std::pair<TBid, std::string>> xx{{21, "4S"}, {57, "4SX"}, {104, "6NTXX"},
                                                     {38, "PX"}, {74, "PXX"}, {2, "P"}};
  for (const auto& [bid, text] : xx) EXPECT_EQ(FinalBidStrXX(bid), text) << bid;
}

TEST(Writers, BidStr4AndFinalBidStr) {
  const std::vector<std::tuple<TBid, bool, std::string>> cases{
      {36, true, "7!S"},  {109, true, "7!NXX"}, {109, false, "7NTXX"},
      {57, true, "4!SX"}, {7, false, "1NT"},    {0, true, "RDbl"},
      {1, true, "Dbl"},   {2, true, "Pass"},    {38, true, "\u2014\u2014\u2014 "},
      {74, true, "????"}, {110, true, "????"},  {-3, true, "????"}};
  for (const auto& [bid, symbol, text] : cases) EXPECT_EQ(BidStr4(bid, symbol), text) << bid;

  // The doubling comes from the second argument and not from the bid, so 21 with doubling 1 is
  // written 4!SX; the third argument turns the escapes off.
  EXPECT_EQ(FinalBidStr(0, 0), "ReDbl");
  EXPECT_EQ(FinalBidStr(1, 0), "Double");
  EXPECT_EQ(FinalBidStr(2, 1), "Pass");
  EXPECT_EQ(FinalBidStr(38, 0), "No Bid");
  EXPECT_EQ(FinalBidStr(21, 1), "4!SX");
  EXPECT_EQ(FinalBidStr(21, 2, false), "4SXX");
  EXPECT_EQ(FinalBidStr(17, 0), "3!N");
  EXPECT_EQ(FinalBidStr(-7, 0), "????");
}

TEST(Writers, DisplayContractAndResult) {
  // The declarer letter is added only when a seat is given, and calls and 38 are written as
  // BidStr2 writes them; with Foreign notation the seat letter and the pass word follow that
  // notation.
  EXPECT_EQ(DisplayContract(57, South), "4!SX S");
  EXPECT_EQ(DisplayContract(21), "4!S");
  EXPECT_EQ(DisplayContract(93), "4!SXX");
  EXPECT_EQ(DisplayContract(2), "Pass");
  EXPECT_EQ(DisplayContract(0), "XX");
  EXPECT_EQ(DisplayContract(1), "X");
  EXPECT_EQ(DisplayContract(38), "??");
  EXPECT_EQ(DisplayContract(21, East, Foreign()), "4!S \u00D8");
  EXPECT_EQ(DisplayContract(2, East, Foreign()), "Passe");

  // Tricks are compared with the level plus six: 3NT with 9 tricks is "=", 4S with 8 is "-2" and
  // with 11 is "+1". 0 tricks shows no result, and a pass ignores the tricks.
  EXPECT_EQ(DisplayResult(17, NoSeat, 9), "3!N =");
  EXPECT_EQ(DisplayResult(17, NoSeat, 0), "3!N");
  EXPECT_EQ(DisplayResult(2, NoSeat, 7), "Pass");
  EXPECT_EQ(DisplayResult(21, North, 8), "4!S N -2");
  EXPECT_EQ(DisplayResult(21, NoSeat, 11), "4!S +1");
  EXPECT_EQ(DisplayResult(57, South, 10), "4!SX S =");
  EXPECT_EQ(DisplayResult(38, South, 10), "??");
}

TEST(Writers, StrtoBidStr) {
  // The escape is added only where it is missing, so "4!S" comes back unchanged; the notation
  // supplies the pass word.
  EXPECT_EQ(StrtoBidStr(""), "");
  EXPECT_EQ(StrtoBidStr("Pass"), "Pass");
  EXPECT_EQ(StrtoBidStr("P", Foreign()), "Passe");
  EXPECT_EQ(StrtoBidStr("4S"), "4!S");
  EXPECT_EQ(StrtoBidStr("3NT"), "3!NT");
  EXPECT_EQ(StrtoBidStr("4!S"), "4!S");
}

TEST(Writers, FormatBid) {
  Notation french = Notation::ForLanguage(kLangFrench);
  struct Case {
    std::string text;
    bool utf;
    std::string shown;
  };
  // "=n=" notes are shown as "(n)", and a "$" code becomes "#" unless a note follows it. Unknown
  // trailing text such as "=a" is kept, and P, AP, D and R are spelled out. With the utf flag,
  // suits become symbols and no trump stays as written. The last case shows long trailing text cut
  // to 19 of its 24 characters.
  const std::vector<Case> cases{{"1C=2=", false, "1!C(2)"},
                                {"4S=1=", false, "4!S(1)"},
                                {"1N", true, "1N"},
                                {"3NT", false, "3!N"},
                                {"3NT", true, "3NT"},
                                {"4S", true, "4" + kSpades},
                                {"2D=1=", true, "2" + kDiamonds + "(1)"},
                                {"Pass", false, "Pass"},
                                {"P", false, "Pass"},
                                {"AP", false, "All Pass"},
                                {"D", false, "X"},
                                {"R", false, "XX"},
                                {"XX", false, "XX"},
                                {"X=1=", false, "X(1)"},
                                {"2H$15", false, "2!H#"},
                                {"2H$15=1=", false, "2!H(1)"},
                                {"1C=a", false, "1!C=a"},
                                {"", false, ""},
                                {"1C123456789012345678901234", false, "1!C1234567890123456789"}};
  for (const Case& c : cases) EXPECT_EQ(FormatBid(c.text, c.utf), c.shown) << c.text;
  // The language notation replaces the no-trump word, so 3NT is shown as 3SA.
  EXPECT_EQ(FormatBid("3NT", true, french), "3SA");
  EXPECT_EQ(FormatBid("Pass", false, Foreign()), "Passe");
}

TEST(Notation, SuitSymbolsAndNoTrumpWord) {
  EXPECT_EQ(SuitSymbol(Clubs), kClubs);
  EXPECT_EQ(SuitSymbol(Diamonds), kDiamonds);
  EXPECT_EQ(SuitSymbol(Hearts), kHearts);
  EXPECT_EQ(SuitSymbol(Spades), kSpades);
  EXPECT_EQ(SuitSymbol(NoTrump), "NT");
  EXPECT_EQ(SuitSymbol(InvalidStrain), "");
  EXPECT_EQ(SuitSymbol(-1), "");
  // Languages 3, 5, 7, 9, 10 and 11 write no trump as "SA", Hungarian as "Sz", and the codes
  // checked below keep "NT".
  for (int language : {3, 5, 7, 9, 10, 11})
    EXPECT_EQ(SuitSymbol(NoTrump, Notation::ForLanguage(language)), "SA") << language;
  EXPECT_EQ(SuitSymbol(NoTrump, Notation::ForLanguage(kLangHungarian)), "Sz");
  for (int language : {1, 2, 4, 6, 8, 12, 23})
    EXPECT_EQ(SuitSymbol(NoTrump, Notation::ForLanguage(language)), "NT") << language;
}

TEST(Notation, ConvertSuitSyms) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"4!S", "4" + kSpades}, {"@h and !d!c", kHearts + " and " + kDiamonds + kClubs},
      {"3!N", "3NT"},         {"3!NT", "3NT"},
      {"\\nt x", "\\NT x"},   {"\\n x", "\\NT x"},
      {"!X!", "!X!"},         {"", ""}};
  for (const auto& [text, converted] : cases) EXPECT_EQ(ConvertSuitSyms(text), converted) << text;
}

TEST(Notation, Superscript) {
  EXPECT_EQ(Superscript(8), "\u2078");
  EXPECT_EQ(Superscript(0), "\u2070");
  EXPECT_EQ(Superscript(1), "\u00B9");
  // A negative number gets a superscript minus and each digit its own character; INT_MIN, whose
  // negation does not fit in an int, still yields text.
  EXPECT_EQ(Superscript(-3), "\u207B\u00B3");
  EXPECT_EQ(Superscript(12), "\u00B9\u00B2");
  EXPECT_FALSE(Superscript(INT_MIN).empty());
}

TEST(Notation, LanguageSeat) {
  // Seat letters are translated inside longer text: a lone "EW" comes back unchanged while "EW"
  // after "NS" becomes the foreign pair, and the default notation changes nothing.
  EXPECT_EQ(LanguageSeat("4!S E", Foreign()), "4!S \u00D8");
  EXPECT_EQ(LanguageSeat("EW", Foreign()), "EW");
  EXPECT_EQ(LanguageSeat("NS EW", Foreign()), "NS \u00D8V");
  EXPECT_EQ(LanguageSeat("4!S E"), "4!S E");
}

TEST(Notation, SuitColours) {
  // The second argument selects another palette, in which clubs and diamonds change and hearts
  // take the colour diamonds have by default; 7, which is not a strain, still gets a colour.
  EXPECT_EQ(SuitColor(Clubs), 0x000000u);
  EXPECT_EQ(SuitColor(Clubs, true), 0x008000u);
  EXPECT_EQ(SuitColor(Diamonds), 0x221CA9u);
  EXPECT_EQ(SuitColor(Diamonds, true), 0x024080FFu);
  EXPECT_EQ(SuitColor(Hearts, true), 0x221CA9u);
  EXPECT_EQ(SuitColor(Spades), 0x000000u);
  EXPECT_EQ(SuitColor(NoTrump), 0xA70000u);
  EXPECT_EQ(SuitColor(7), 0x800080u);
}

TEST(Notation, SplitEscapesForDrawing) {
  // The text is cut into runs: each escape becomes its own piece carrying the strain and the
  // symbol to draw, and plain text on either side forms its own piece.
  auto pieces = SplitEscapes("4!S X");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "4");
  EXPECT_EQ(pieces[1].strain, Spades);
  EXPECT_EQ(pieces[1].text, kSpades);
  EXPECT_EQ(pieces[2].text, " X");

  // The "T" after "!N" is taken into the escape, and the language supplies the no-trump word
  // shown.
  pieces = SplitEscapes("3!NT", Notation::ForLanguage(kLangGerman));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].strain, NoTrump);
  EXPECT_EQ(pieces[1].text, "SA");

  // An escape not followed by a strain letter stays in the plain text, and empty text yields no
  // pieces.
  pieces = SplitEscapes("a!b!");
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].text, "a!b!");
  EXPECT_TRUE(SplitEscapes("").empty());
}

TEST(ContractOfCalls, FinalContractDoublingAndDeclarer) {
  struct Case {
    std::vector<std::string> calls;
    handtype dealer;
    std::string text;
    handtype declarer;
    int doubling;
  };
  // Calls may carry a seat letter, notes and "$" codes. In the first case N passes, E bids 1S, W
  // bids 2S, N doubles and E redoubles, so East, the first of East-West to name spades, declares
  // 2SXX. In the sixth case North's 2C after East's double of 1S clears the doubling.
  const std::vector<Case> cases = {
      {{"N", "Pass", "1S", "Pass", "2S", "X", "XX", "Pass", "Pass", "Pass"},
       South,
       "2SXX",
       East,
       2},
      {{"1H", "Pass", "2H", "Pass", "4H", "Pass", "Pass", "Pass"}, North, "4H", North, 0},
      {{"1H", "Pass", "4H", "Pass", "Pass", "Pass"}, South, "4H", South, 0},
      {{"1NT $15", "X", "Pass", "Pass", "Pass"}, West, "1NTX", West, 1},
      {{"1NT=1=", "2C", "X", "Pass", "Pass", "XX", "Pass", "Pass", "Pass"}, East, "2CXX", South, 2},
      {{"1S", "X", "Pass", "Pass", "2C", "Pass", "Pass", "Pass"}, North, "2C", North, 0},
      {{"Pass", "Pass", "Pass", "Pass"}, North, "Pass", North, 0},
      {{}, East, "Pass", East, 0},
  };
  for (const Case& c : cases) {
    const AuctionContract contract = ContractOfCalls(c.calls, c.dealer);
    EXPECT_EQ(contract.text, c.text) << c.text;
    EXPECT_EQ(contract.declarer, c.declarer) << c.text;
    EXPECT_EQ(contract.doubling, c.doubling) << c.text;
    // The encoded contract must carry the same doubling as the separate field, so the two always
    // agree.
    EXPECT_EQ(BidDoubling(contract.contract), c.doubling) << c.text;
  }
}

}  // namespace
}  // namespace zarvo::model
