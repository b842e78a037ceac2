/*
 * Tests the PBN reader by feeding it text split into lines and checking what it passes to a
 * recording sink: deal and invalid counts, the ID range, the key/value pairs stored per deal, and
 * the messages it reports. Each test builds its input with Tag and Repeated and runs it through
 * Read. Read constructs a PbnReader on a Recorder with the file name "test.pbn" and a first ID,
 * calls Read and then Result, and looks values up by deal ID and key. The cases cover sections,
 * hash inheritance, score and contract correction, comments, error messages and per-deal limits.
 */
#include "formats/pbn_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/comma_text.h"
#include "formats/text_encoding.h"

namespace zarvo::formats {
namespace {

// A complete Deal tag value for tests that need a deal counted as valid; tests compare it back
// unchanged.
constexpr const char* kDeal =
    "N:.63.AKQ987.A9732 A8654.KQ5.T.QJT6 J973.J98742.3.K4 KQT2.AT.J6542.85";

/// Records what the reader stores: per ID the pairs in arrival order (a later pair with the
/// same key replaces the value, as the database does).
class Recorder : public DealSink {
 public:
  // The map assignment keeps only the last value per key, while order gets one entry per call, so
  // replaced keys still appear there.
  void SetValue(int id, const std::string& key, const std::string& value) override {
    deals[id][key] = value;
    order.push_back(id);
  }
  // Keyed by deal ID, then by tag key; std::map keeps both sorted, so iterating a deal yields keys
  // in alphabetical order.
  std::map<int, std::map<std::string, std::string>> deals;
  std::vector<int> order;
};

// Does one whole read in its constructor, so a test only declares a Read and then inspects target
// and result.
struct Read {
  Recorder target;
  ReadResult result;

  // firstId is the ID of the first deal, and later deals count up from it; for example, 7 gives
  // IDs 7 and 8 for two deals.
  explicit Read(const std::string& text, int firstId = 1) {
    PbnReader reader(target, "test.pbn", firstId);
    reader.Read(SplitLines(text));
    result = reader.Result();
  }
  // operator[] inserts an empty map for an ID that was never stored, so a missing deal reads as
  // empty rather than failing.
  const std::map<std::string, std::string>& Deal(int id) { return target.deals[id]; }
  std::string Value(int id, const std::string& key) {
    const auto& deal = target.deals[id];
    const auto it = deal.find(key);
    return it == deal.end() ? "<none>" : it->second;
  }
};

// Builds one tag line ending in a newline; the value is not escaped, so any quotes or backslashes
// in it go in as given.
std::string Tag(const std::string& name, const std::string& value) {
  return "[" + name + " \"" + value + "\"]\n";
}

// The mixed-case names show that TagKind ignores case; section names map to 3 through 10, and
// every other name, including Tables and the empty name, maps to 0.
TEST(PbnReader, TagKindRecognisesSections) {
  const std::pair<const char*, int> cases[] = {
      {"Auction", 3},       {"play", 4},       {"OptimumPlayTable", 5}, {"OPTIMUMRESULTTABLE", 6},
      {"PlayTimeTable", 7}, {"ScoreTable", 8}, {"TotalScoreTable", 9},  {"InstantScoreTable", 10},
      {"Table", 0},         {"Event", 0},      {"Tables", 0},           {"", 0}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(TagKind(name), kind) << name;
}

// The percent lines before the first blank line are stored in the first deal under _HEADER as
// comma text, and that blank line opens no deal.
TEST(PbnReader, HeaderLinesWithABlankLineMakeNoEmptyDeal) {
  Read r("% PBN 2.1\n% EXPORT\n\n" + Tag("Event", "Club") + Tag("Deal", kDeal));
  EXPECT_EQ(r.result.deals, 1);
  EXPECT_EQ(r.result.invalid, 0);
  EXPECT_EQ(r.Value(1, "Event"), "Club");
  EXPECT_EQ(FromCommaText(r.Value(1, "_HEADER")),
            (std::vector<std::string>{"% PBN 2.1", "% EXPORT"}));
  EXPECT_TRUE(r.result.messages.empty());
}

TEST(PbnReader, DealsAreSeparatedByBlankLinesAndNumberedFromTheFirstID) {
  // Blank lines in a row, a line of blanks and tabs, and blank lines at the end make no deal.
  Read r(Tag("Board", "1") + Tag("Deal", kDeal) + "\n\n \t\n" + Tag("Board", "2") + "\n\n", 7);
  // Board 2 counts in deals even though it is invalid; invalid counts only the deals lacking a
  // Deal tag.
  EXPECT_EQ(r.result.deals, 2);
  EXPECT_EQ(r.result.invalid, 1);  // board 2 has no Deal
  EXPECT_EQ(r.result.firstId, 7);
  EXPECT_EQ(r.result.lastId, 8);
  ASSERT_EQ(r.target.deals.size(), 2u);
  EXPECT_EQ(r.Value(7, "Board"), "1");
  EXPECT_EQ(r.Value(8, "Board"), "2");
  // Every deal starts with IMP scoring and an unknown score; its own tags replace them.
  for (int id : {7, 8}) {
    EXPECT_EQ(r.Value(id, "Scoring"), "IMP");
    EXPECT_EQ(r.Value(id, "Score"), "?");
  }
}

// The blank line closes the auction, which ended after 2S with one Pass, so two more are added to
// make three; Board 2 then starts the second deal.
TEST(PbnReader, AuctionOfOneLineIsClosedWithPasses) {
  Read r(Tag("Auction", "N") + "1S Pass 2S Pass\n\n" + Tag("Board", "2"));
  EXPECT_EQ(r.Value(1, "Auction"), "N,1S,Pass,2S,Pass,Pass,Pass");
  EXPECT_EQ(r.result.deals, 2);
}

// Each case holds the lines after [Auction "N"], the expected auction as comma text headed by the
// first caller, and the expected NAGs value.
TEST(PbnReader, AuctionSectionRules) {
  struct Case {
    std::string lines;
    std::string auction;
    std::string nags;
  };
  // Glyphs become $n suffixes: "!" is $1, "*" is $0, "!!" is $3 and "?!" is $6. NAGs holds each
  // distinct number once, as two digits, sorted and joined by CR LF: 3 from 1S and again from 2D,
  // 6 and 12 give "03", "06", "12". An auction ending in AP or four passes gets no added passes.
  const std::vector<Case> cases = {
      {"1C! Pass 1S Pass\n2S AP\n", "N,1C$1,Pass,1S,Pass,2S,AP", "01"},
      {"1C* Pass 1S Pass\n2S AP\n", "N,1C$0,Pass,1S,Pass,2S,AP", "00"},
      // A lone "!" joins the call before it, also from the start of the next line.
      {"1D 1S 2C !\n Pass\n", "N,1D,1S,2C$1,Pass,Pass,Pass", "01"},
      {"1D 1S 2C\n! Pass\n", "N,1D,1S,2C$1,Pass,Pass,Pass", "01"},
      // Note references stay with the call; glyphs and $n become sorted NAGs.
      {"1D =1= 1S!! 2C?! 2D$12$3\nPass Pass Pass\n", "N,1D=1=,1S$3,2C$6,2D$3$12,Pass,Pass,Pass",
       "03\r\n06\r\n12"},
      {"1C X XX! P\np p\n", "N,1C,X,XX$1,Pass,Pass,Pass", "01"},
      // Tabs and commas separate calls; 1N and lower case are corrected.
      {"1n\tpass,2c\tPASS\t\npass pass\n", "N,1NT,Pass,2C,Pass,Pass,Pass", ""},
      // "-" before the first call: the auction starts one seat later.
      {"- 1H Pass Pass\nPass\n", "E,1H,Pass,Pass,Pass", ""},
      {"Pass Pass Pass Pass\n", "N,Pass,Pass,Pass,Pass", ""},
  };
  // The Contract tag after each auction checks that the section ends at the next tag line and that
  // this tag is still read normally.
  for (const Case& c : cases) {
    Read r(Tag("Auction", "N") + c.lines + Tag("Contract", "2S"));
    EXPECT_EQ(r.Value(1, "Auction"), c.auction) << c.lines;
    EXPECT_EQ(r.Value(1, "NAGs"), c.nags.empty() ? "<none>" : c.nags) << c.lines;
    EXPECT_EQ(r.Value(1, "Contract"), "2S") << c.lines;
    EXPECT_TRUE(r.result.messages.empty()) << c.lines << r.result.messages[0];
  }
}

// An auction ended by a tag line instead of a blank line is still closed with passes. The Note is
// stored as Note plus its number, and an Auction tag with an empty value is stored as "?".
TEST(PbnReader, AuctionClosesAtTheNextTagAndWithoutFirstCallerStoresUnknown) {
  Read r(Tag("Auction", "S") + "1NT Pass 3NT\n" + Tag("Note", "1:15-17") + "\n" +
         Tag("Auction", "") + Tag("Board", "2"));
  EXPECT_EQ(r.Value(1, "Auction"), "S,1NT,Pass,3NT,Pass,Pass,Pass");
  EXPECT_EQ(r.Value(1, "Note1"), "15-17");
  EXPECT_EQ(r.Value(2, "Auction"), "?");
  EXPECT_EQ(r.Value(2, "Board"), "2");
}

// A value holding more than a caller opens no auction section, so it is stored exactly as given,
// and the next tag is read as usual.
TEST(PbnReader, AuctionValueWithSeveralItemsIsAPlainTag) {
  Read r(Tag("Auction", "N 1S Pass") + Tag("Board", "3"));
  EXPECT_EQ(r.Value(1, "Auction"), "N 1S Pass");
  EXPECT_EQ(r.Value(1, "Board"), "3");
}

// The last trick is three dashes and one card; the closing "*" line is kept as the final item of
// the stored play.
TEST(PbnReader, PlaySectionClosingAndCardCheck) {
  const std::string tricks =
      "SK =1= H3 S4 S3\nC5 C2 C6 CK\nS2 H6 S5 S7\nC8 CA CT C4\nD2 DA DT D3\n"
      "D4 DK H5 H7\n-  -  -  H2\n";
  {
    Read r(Tag("Play", "W") + tricks + "*\n" + Tag("Note", "1:the only lead") +
           Tag("Note", "2:unused"));
    EXPECT_EQ(r.Value(1, "Play"),
              "W,SK=1=,H3,S4,S3,C5,C2,C6,CK,S2,H6,S5,S7,C8,CA,CT,C4,D2,DA,DT,D3,D4,DK,H5,H7,-,"
              "-,-,H2,*");
    // Notes after the play belong to the card that refers to them.
    EXPECT_EQ(r.Value(1, "PlayNoteSK"), "the only lead");
    // Note 2 is referenced by no card, so it keeps its number in the key instead of a card name.
    EXPECT_EQ(r.Value(1, "PlayNote2"), "unused");
    EXPECT_TRUE(r.result.messages.empty());
  }
  {
    // Without "*" the play is closed by the blank line and marked unfinished.
    Read r(Tag("Play", "w") + "sk h3\n\n" + Tag("Board", "2"));
    // Cards are upper-cased, while the caller keeps its lower-case w.
    EXPECT_EQ(r.Value(1, "Play"), "w,SK,H3,*");
  }
  {
    // This line is reported once with its text quoted, and the stored play gets a "*" right after
    // the caller as well as at the end.
    Read r(Tag("Play", "E") + "SK S10 S4 S3\n");
    EXPECT_EQ(r.Value(1, "Play"), "E,*,SK,S10,S4,S3,*");
    ASSERT_EQ(r.result.messages.size(), 1u);
    EXPECT_NE(r.result.messages[0].find("Play card error \r\nSK S10 S4 S3\r\n"), std::string::npos);
  }
}

// Four lines of thirteen cards each, ending with C2, so no card is left out.
TEST(PbnReader, PlayOfFiftyTwoCardsClosesItself) {
  std::string play;
  for (const char* suit : {"S", "H", "D", "C"}) {
    for (const char* rank : {"A", "K", "Q", "J", "T", "9", "8", "7", "6", "5", "4", "3", "2"}) {
      play += std::string(suit) + rank + " ";
    }
    play += "\n";
  }
  Read r(Tag("Play", "N") + play + "*\n" + Tag("OptimumPlayTable", "x") + "a\n");
  const std::string stored = r.Value(1, "Play");
  // The caller plus 52 cards gives 52 commas, and the last item is C2 with no "*" added, so the
  // play closed itself at the 52nd card.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 52);
  EXPECT_EQ(stored.back(), '2');
  // A "*" line after a finished play is not reported.
  EXPECT_TRUE(r.result.messages.empty());
}

// "##" passes a value on to every following deal, while "#" copies the previous deal's value into
// this deal only.
TEST(PbnReader, HashInheritance) {
  Read r(Tag("Event", "##Spring Cup") + Tag("Site", "Oslo") + Tag("Deal", kDeal) + "\n" +
         Tag("Site", "#") + Tag("Board", "2") + "\n" + Tag("Board", "3") + "\n" +
         Tag("Event", "Other") + "\n" + Tag("Board", "5") + "\n" + Tag("Deal", "#"));
  EXPECT_EQ(r.Value(1, "Event"), "Spring Cup");
  EXPECT_EQ(r.Value(2, "Event"), "Spring Cup");
  EXPECT_EQ(r.Value(3, "Event"), "Spring Cup");
  EXPECT_EQ(r.Value(2, "Site"), "Oslo");
  // Deal 3 gets no Site, because the "#" in deal 2 did not carry on any further.
  EXPECT_EQ(r.Value(3, "Site"), "<none>");
  EXPECT_EQ(r.Value(4, "Event"), "Other");
  // A plain value ends the inheritance.
  EXPECT_EQ(r.Value(5, "Event"), "<none>");
  // Deal 6 asks with "#" for a Deal that deal 5 never had; this is reported once and nothing is
  // stored.
  ASSERT_EQ(r.result.messages.size(), 1u);
  EXPECT_NE(r.result.messages[0].find("Can not use # feature\r\n"), std::string::npos);
  EXPECT_EQ(r.Value(6, "Deal"), "<none>");
}

// Each case gives the tag, its value, the stored result, and whether a message is expected.
TEST(PbnReader, ScoreValues) {
  struct Case {
    std::string name, value, stored;
    bool reported;
  };
  // EW flips the sign, and NS or no side keeps it. "lots" and "12000" are reported and stored as
  // "?", while an empty value or "?" becomes "?" silently. A decimal comma becomes a point, a
  // trailing % is dropped, and text up to ";" is dropped.
  const std::vector<Case> cases = {
      {"Score", "NS 620", "620", false},
      {"Score", "EW 100", "-100", false},
      {"Score", "EW -50", "50", false},
      {"Score", "-420", "-420", false},
      {"Score", "lots", "?", true},
      {"Score", "12000", "?", true},
      {"Score", "", "?", false},
      {"Score", "?", "?", false},
      {"ScoreIMP", "NS 2,5", "2.5", false},
      {"ScoreMP", "MP;EW 40", "-40", false},
      {"ScorePercentage", "NS 62.5%", "62.5", false},
      {"OptimumScore", "NS 6N; +990", "990", false},
      {"OptimumScore", "EW 3N,EW 5D; -400", "-400", false},
  };
  for (const Case& c : cases) {
    Read r(Tag(c.name, c.value));
    EXPECT_EQ(r.Value(1, c.name), c.stored) << c.name << " " << c.value;
    EXPECT_EQ(r.result.messages.size(), c.reported ? 1u : 0u) << c.value;
    if (c.reported) {
      EXPECT_NE(r.result.messages[0].find("Non-numeric score \r\n"), std::string::npos);
    }
  }
}

TEST(PbnReader, TagNamesValuesAndRooms) {
  // Upper-case names come back in their usual spelling. 3n becomes 3NT, and " open" loses its
  // space and gains a capital. DoubleDummyTricks and OptimumContract are not stored at all. A
  // space after "[" is accepted, and escaped quotes are kept with their backslashes.
  Read r(Tag("EVENT", "Cup") + Tag("OPTIMUMRESULT", "4SN") + Tag("SCOREIMP", "3") +
         Tag("Contract", "3n") + Tag("Declarer", "S") + Tag("Room", " open") + Tag("Table", "12") +
         Tag("DoubleDummyTricks", "7b8b37b8a32252a2252a") + Tag("OptimumContract", "4S N 10") +
         Tag("Custom", "kept") + "[ Dealer \"E\"]\n[Site \"The \\\"Big\\\" Hall\"]\n");
  const auto& deal = r.Deal(1);
  EXPECT_EQ(r.Value(1, "Event"), "Cup");
  EXPECT_EQ(r.Value(1, "OptimumResult"), "4SN");
  EXPECT_EQ(r.Value(1, "ScoreIMP"), "3");
  EXPECT_EQ(r.Value(1, "Contract"), "3NT");
  EXPECT_EQ(r.Value(1, "Room"), "Open");
  EXPECT_EQ(r.Value(1, "Table"), "12");
  EXPECT_EQ(r.Value(1, "Custom"), "kept");
  EXPECT_EQ(r.Value(1, "Dealer"), "E");
  EXPECT_EQ(r.Value(1, "Site"), "The \\\"Big\\\" Hall");
  EXPECT_EQ(deal.count("DoubleDummyTricks"), 0u);
  EXPECT_EQ(deal.count("OptimumContract"), 0u);
  EXPECT_TRUE(r.result.messages.empty());
}

// Each correction must be silent: case is fixed, N becomes NT, doubling letters are kept, and an
// empty contract stays empty.
TEST(PbnReader, ContractCorrection) {
  for (const auto& [given, stored] :
       std::vector<std::pair<std::string, std::string>>{{"4sx", "4SX"},
                                                        {"3N", "3NT"},
                                                        {"3NX", "3NTX"},
                                                        {"6NTXX", "6NTXX"},
                                                        {"pass", "Pass"},
                                                        {"", ""}}) {
    Read r(Tag("Contract", given));
    EXPECT_EQ(r.Value(1, "Contract"), stored) << given;
    EXPECT_TRUE(r.result.messages.empty());
  }
  // A bare "P" is still stored as Pass but is reported. The message gives the file name, a blank
  // line, the board, the phrase, the quoted line, and the 1-based line number.
  Read r(Tag("Board", "9") + Tag("Contract", "P"));
  EXPECT_EQ(r.Value(1, "Contract"), "Pass");
  ASSERT_EQ(r.result.messages.size(), 1u);
  EXPECT_EQ(r.result.messages[0],
            "test.pbn\r\n\r\nBoard 9\r\nIllegal Contract \r\n[Contract \"P\"]\r\nLook near line 2");
}

TEST(PbnReader, TagLineErrorsNameBoardAndLine) {
  struct Case {
    std::string line, message;
  };
  const std::vector<Case> cases = {
      {"hello there", "Unknown line format \r\n"}, {"[Event \"Cup]", "Missing \" in tag \r\n"},
      {"[Event Cup]", "Missing \" in tag \r\n"},   {"[Event\"Cup\"]", "No space after tag \r\n"},
      {"[ \"Cup\"]", "Illegal Key\r\n"},
  };
  for (const Case& c : cases) {
    Read r(Tag("Board", "4") + "\n" + Tag("Board", "5") + c.line + "\n" + Tag("Site", "x"));
    ASSERT_EQ(r.result.messages.size(), 1u) << c.line;
    // For these errors the message quotes no line, so the phrase is followed directly by a blank
    // line.
    EXPECT_EQ(r.result.messages[0],
              "test.pbn\r\n\r\nBoard 5\r\n" + c.message + "\r\nLook near line 4")
        << c.line;
    EXPECT_EQ(r.Value(2, "Site"), "x") << c.line;
  }
  // A name glued to its value is still read.
  Read r("[Event\"Cup\"]\n");
  EXPECT_EQ(r.Value(1, "Event"), "Cup");
  // A stray "*" line is no error.
  EXPECT_TRUE(Read("*\n").result.messages.empty());
}

// A value that runs past the end of its line is joined to the next line with one space.
TEST(PbnReader, TagValueGoesOnOverTheNextLine) {
  Read r("[Event \"Spring\ncup\"]\n" + Tag("Site", "x"));
  EXPECT_EQ(r.Value(1, "Event"), "Spring cup");
  EXPECT_EQ(r.Value(1, "Site"), "x");
  // ... but never into the next tag.
  Read r2("[Event \"Spring\n" + Tag("Site", "x"));
  // An unterminated value stops at the next tag line, which is read on its own, and the
  // unterminated value is reported once.
  EXPECT_EQ(r2.Value(1, "Site"), "x");
  EXPECT_EQ(r2.result.messages.size(), 1u);
}

// The number before the first colon picks the key, and later colons stay in the text. A note
// without a number is stored as Note99.
TEST(PbnReader, NotesTakeTheirNumber) {
  Read r(Tag("Auction", "N") + "1C =1= 1D =12= AP\n" + Tag("Note", "1:Precision") +
         Tag("Note", "12:natural: 4+") + Tag("Note", "no number"));
  EXPECT_EQ(r.Value(1, "Auction"), "N,1C=1=,1D=12=,AP");
  EXPECT_EQ(r.Value(1, "Note1"), "Precision");
  EXPECT_EQ(r.Value(1, "Note12"), "natural: 4+");
  EXPECT_EQ(r.Value(1, "Note99"), "no number");
}

// Brace and semicolon comments are stored under "_" plus the tag they follow, as comma text. A
// blank line inside braces is stored as " ". Comments after a repeated tag are added to the same
// key, and comments inside an auction leave the calls untouched.
TEST(PbnReader, CommentsStayWithTheTagTheyFollow) {
  Read r("% header\n" + Tag("Event", "E") + "{one line} ; and more\n" + Tag("Contract", "4S") +
         "{first\n\nlast}\n" + Tag("Declarer", "N") + Tag("Auction", "N") +
         "1S {why not} Pass 4S ; fast\nAP\n" + Tag("Contract", "4S") + "{again}\n");
  EXPECT_EQ(FromCommaText(r.Value(1, "_HEADER")), std::vector<std::string>{"% header"});
  EXPECT_EQ(FromCommaText(r.Value(1, "_Event")),
            (std::vector<std::string>{"{one line}", "; and more"}));
  EXPECT_EQ(FromCommaText(r.Value(1, "_Contract")),
            (std::vector<std::string>{"{first", " ", "last}", "{again}"}));
  EXPECT_EQ(FromCommaText(r.Value(1, "_Auction")),
            (std::vector<std::string>{"{why not}", "; fast"}));
  EXPECT_EQ(r.Value(1, "Auction"), "N,1S,Pass,4S,AP");
  EXPECT_EQ(r.Value(1, "Declarer"), "N");
  EXPECT_EQ(r.result.deals, 1);
}

// The blank line inside the braces is part of the comment, so Site belongs to deal 1 and there is
// only one deal.
TEST(PbnReader, BlankLinesInsideABraceCommentDoNotEndTheDeal) {
  Read r(Tag("Board", "1") + "{a\n\nb}\n" + Tag("Site", "s"));
  EXPECT_EQ(r.result.deals, 1);
  EXPECT_EQ(r.Value(1, "Site"), "s");
}

// An open brace comment ends at the next tag line, which is read as a tag. A blank line within it
// still separates deals.
TEST(PbnReader, CommentNeverClosedEndsAtTheNextTagLine) {
  // Seen in real files: a commentary block whose "}" is missing, followed by the deal's
  // remaining tags, then a properly closed copy of it.
  Read r(Tag("Board", "2") + Tag("Declarer", "") + "{PAR of the deal: 5S\nFeasability: 3 11\n" +
         Tag("Declarer", "E") + Tag("Contract", "5CX") + "{PAR again\nmore}\n" +
         Tag("Result", "11") + "{dangling\n\n" + Tag("Board", "3"));
  EXPECT_EQ(r.Value(1, "Declarer"), "E");
  EXPECT_EQ(r.Value(1, "Contract"), "5CX");
  EXPECT_EQ(r.Value(1, "Result"), "11");
  // The blank line taken in by the open comment still separated the deals.
  EXPECT_EQ(r.result.deals, 2);
  EXPECT_EQ(r.Value(2, "Board"), "3");
}

// Rows go N, E, S, W, each with strains C, D, H, S, NT, and hold (seat*5+strain)%14 tricks. The
// table is stored as one character per row, with 10 to 13 written as A to D. For example, S NT is
// 14%14 = 0, which gives the 0 at position 15.
TEST(PbnReader, OptimumResultTable) {
  std::string rows;
  const char* seats[] = {"N", "E", "S", "W"};
  const char* strains[] = {"C", "D", "H", "S", "NT"};
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      rows += std::string(seats[seat]) + " " + strains[strain] + " " +
              std::to_string((seat * 5 + strain) % 14) + "\n";
    }
  }
  {
    Read r(Tag("OptimumResultTable", "Declarer;Denomination\\2R;Result\\2R") + rows +
           Tag("Board", "1"));
    EXPECT_EQ(r.Value(1, "OptimumResultTable"), "0123456789ABCD012345");
    EXPECT_EQ(r.Value(1, "Board"), "1");
  }
  {
    // A line of two values counts as zero tricks and is reported.
    std::string broken = rows;
    broken.replace(broken.find("E D 6"), 5, "E D");
    Read r(Tag("OptimumResultTable", "x") + broken);
    EXPECT_EQ(r.Value(1, "OptimumResultTable"), "0123450789ABCD012345");
    ASSERT_EQ(r.result.messages.size(), 1u);
    EXPECT_NE(r.result.messages[0].find(
                  "Optimum Result Table needs 3 values per line \r\nE D\r\nLook near line 8"),
              std::string::npos);
  }
  {
    // One row of the played contract is no DD table.
    Read r(Tag("OptimumResultTable", "Declarer Suit Tricks") + "S S 10\n" + Tag("Room", "O"));
    // A one-row table stores nothing, and Room "O" is expanded to "Open".
    EXPECT_EQ(r.Value(1, "OptimumResultTable"), "<none>");
    EXPECT_EQ(r.Value(1, "Room"), "Open");
  }
}

// Other tables are stored as their tag value followed by each row, trimmed of leading spaces and
// joined with CR LF. Spacing inside a row is kept. A blank line ends the table and the deal.
TEST(PbnReader, OtherTablesKeepTheirLines) {
  Read r(Tag("ScoreTable", "Table\\2R;Score_NS\\6R") + " 1 \"420\"\n 2  -\n" +
         "[TotalScoreTable \"Rank\\2R\"]\n 1\n\n" + Tag("Board", "2"));
  EXPECT_EQ(r.Value(1, "ScoreTable"), "Table\\2R;Score_NS\\6R\r\n1 \"420\"\r\n2  -");
  EXPECT_EQ(r.Value(1, "TotalScoreTable"), "Rank\\2R\r\n1");
  EXPECT_EQ(r.result.deals, 2);
}

// The <pre> and </pre> lines around the file count as no deal and raise no message.
TEST(PbnReader, WebPageWrapperIsNotRead) {
  Read r("\n<pre>\n% PBN 2.1\n" + Tag("Board", "1") + "\n" + Tag("Board", "2") + "</pre>\n\n");
  EXPECT_EQ(r.result.deals, 2);
  EXPECT_TRUE(r.result.messages.empty());
  Read r2("<pre>% PBN 2.1\n" + Tag("Board", "1") + "</pre>\n");
  EXPECT_EQ(r2.result.deals, 1);
  EXPECT_TRUE(r2.result.messages.empty());
  // Further in, the "<pre>" in front of the header line is dropped and the line kept.
  Read r3("\n\n" + Tag("Board", "1") + "\n<pre>% PBN 2.1\n" + Tag("Board", "2") + "</pre>\n");
  EXPECT_EQ(r3.result.deals, 2);
  EXPECT_EQ(FromCommaText(r3.Value(2, "_HEADER")), std::vector<std::string>{"% PBN 2.1"});
  EXPECT_TRUE(r3.result.messages.empty());
}

// Bytes before the bracket that are not part of any tag, here a two-byte sequence, a control byte
// and spaces, are skipped without a message.
TEST(PbnReader, LeadingNoiseBeforeALineIsSkipped) {
  Read r("\xC2\xA0\x01  [Board \"1\"]\n");
  EXPECT_EQ(r.Value(1, "Board"), "1");
  EXPECT_TRUE(r.result.messages.empty());
}

// A comment after the final blank line attaches to the last tag of the last deal.
TEST(PbnReader, CommentsAfterTheLastDealStayWithIt) {
  Read r(Tag("Board", "1") + "\n% the end\n");
  EXPECT_EQ(r.result.deals, 1);
  EXPECT_EQ(FromCommaText(r.Value(1, "_Board")), std::vector<std::string>{"% the end"});
}

TEST(PbnReader, ATagOfTheBoardGivenTwiceStartsANewDeal) {
  // Two files joined where the first lacks its final blank line.
  const std::string file = "% PBN 2.1\n" + Tag("Event", "Cup") + Tag("Board", "1") +
                           Tag("Deal", kDeal) + Tag("Auction", "N") + "1S AP\n\n" +
                           Tag("Event", "Cup") + Tag("Board", "2") + Tag("Deal", kDeal) +
                           Tag("Contract", "4S");
  Read r(file + file);
  EXPECT_EQ(r.result.deals, 4);
  EXPECT_EQ(r.result.invalid, 0);
  for (const auto& [id, board] :
       std::vector<std::pair<int, std::string>>{{1, "1"}, {2, "2"}, {3, "1"}, {4, "2"}}) {
    EXPECT_EQ(r.Value(id, "Board"), board) << id;
    EXPECT_EQ(r.Value(id, "Event"), "Cup") << id;
    EXPECT_EQ(r.Value(id, "Deal"), kDeal) << id;
  }
  EXPECT_EQ(r.Value(2, "Contract"), "4S");
  EXPECT_EQ(r.Value(3, "Auction"), "N,1S,AP");
  // Deal 3 is the first deal of the second copy, which has no Contract.
  EXPECT_EQ(r.Value(3, "Contract"), "<none>");
  ASSERT_EQ(r.result.messages.size(), 1u);
  EXPECT_EQ(r.result.messages[0],
            "test.pbn\r\n\r\nBoard 2\r\nEvent given twice: a new deal starts here\r\n\r\nLook "
            "near line 13");

  // Repeated tags that are not the board's, as real files carry them, stay in the deal;
  // inherited values are no tags of the deal.
  Read same(Tag("Event", "##Cup") + Tag("Board", "1") + Tag("Room", "Open") + Tag("Room", "IMP") +
            Tag("Score", "NS 100") + Tag("Score", "NS 110") + "\n" + Tag("Event", "Cup") +
            Tag("Board", "2") + Tag("Board", "#"));
  EXPECT_EQ(same.result.deals, 3);
  EXPECT_EQ(same.Value(1, "Room"), "Closed");
  EXPECT_EQ(same.Value(1, "Score"), "110");
  EXPECT_EQ(same.Value(2, "Board"), "2");
  EXPECT_EQ(same.Value(3, "Board"), "2");
  EXPECT_EQ(same.result.messages.size(), 1u);
}

// Concatenates piece the given number of times; a count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(PbnReaderLimits, AnAuctionOfTensOfThousandsOfCallsOnOneLineIsCut) {
  // 24,000 calls on one line: every call once kept a copy of its whole line.
  Read r(Tag("Board", "7") + Tag("Auction", "N") + Repeated("1C X XX ", 8000) + "\n" +
         Tag("Contract", "1CXX"));
  // Only the first 1000 calls are kept, and three passes are added after them. The caller, 1000
  // calls and 3 passes make 1004 items, so 1003 commas. The Contract on the next line is still
  // read.
  const std::string auction = r.Value(1, "Auction");
  EXPECT_EQ(std::count(auction.begin(), auction.end(), ','), 1000 + 3);  // and 3 passes
  EXPECT_EQ(r.Value(1, "Contract"), "1CXX");
  ASSERT_EQ(r.result.messages.size(), 1u);
  EXPECT_EQ(r.result.messages[0],
            "test.pbn\r\n\r\nBoard 7\r\nMore than 1000 calls in one deal: the rest are left "
            "out\r\n\r\nLook near line 3");
  // The limit is per deal: the next deal reads its auction whole.
  Read next(Tag("Auction", "N") + Repeated("1C X XX ", 400) + "\n\n" + Tag("Auction", "S") +
            "1S Pass\n");
  EXPECT_EQ(next.Value(2, "Auction"), "S,1S,Pass,Pass,Pass");
  EXPECT_EQ(next.result.messages.size(), 1u);
}

TEST(PbnReaderLimits, NotesCommentsAndAnnotationsAreCutPerDeal) {
  struct Case {
    std::string text, message;
  };
  // 1001 notes go one past the limit, and 5000 NAGs go far past the 100-character limit on
  // annotations.
  std::string notes;
  for (int i = 1; i <= 1001; ++i) notes += Tag("Note", std::to_string(i) + ":x");
  std::string nags;
  for (int i = 1; i <= 5000; ++i) nags += " $" + std::to_string(i);
  // 1100 comments of 1002 bytes each come to over 1.1 MB, above the limit of 1048576 bytes.
  const std::vector<Case> cases = {
      {notes, "More than 1000 notes in one deal"},
      {Repeated("{" + std::string(1000, 'c') + "}", 1100) + "\n",
       "More than 1048576 bytes of comments in one deal"},
      {Repeated("; " + std::string(1000, 'c') + "\n", 1100),
       "More than 1048576 bytes of comments in one deal"},
      // NAGs at the start of the next line join the last call; each one once re-read all
      // those before it.
      {Tag("Auction", "N") + "1C\n" + nags + "\n", "More than 100 characters of annotations"},
      {Tag("Play", "N") + "SK" + nags + "\n", "More than 100 characters of annotations"},
  };
  // After each oversized deal, Board 4 must still get its own comment and note. Deal 1's stored
  // bytes must stay below 1100000, which shows the excess was left out.
  for (const Case& c : cases) {
    Read r(Tag("Board", "3") + c.text + "\n" + Tag("Board", "4") + "{fine}\n" +
           Tag("Note", "1:kept"));
    ASSERT_EQ(r.result.messages.size(), 1u) << c.message;
    EXPECT_NE(r.result.messages[0].find("\r\nBoard 3\r\n" + c.message), std::string::npos)
        << r.result.messages[0];
    EXPECT_EQ(r.result.deals, 2);
    EXPECT_EQ(r.Value(2, "Note1"), "kept");
    EXPECT_EQ(FromCommaText(r.Value(2, "_Board")), std::vector<std::string>{"{fine}"});
    std::size_t stored = 0;
    for (const auto& [key, value] : r.Deal(1)) stored += value.size();
    EXPECT_LT(stored, 1100000u) << c.message;
  }
}

// The board value and the quoted line are both very long, yet the whole message must stay under
// 600 bytes. The message still starts with the file and board, and quotes the start of the line.
TEST(PbnReaderLimits, MessagesQuoteALongLineShortened) {
  const std::string line = "[Contract \"P\"]" + std::string(100000, ' ');
  Read r(Tag("Board", std::string(5000, '9')) + line + "\n");
  ASSERT_EQ(r.result.messages.size(), 1u);
  EXPECT_LT(r.result.messages[0].size(), 600u);
  EXPECT_EQ(r.result.messages[0].rfind("test.pbn\r\n\r\nBoard 999", 0), 0u);
  EXPECT_NE(r.result.messages[0].find("Illegal Contract \r\n[Contract \"P\"]   "),
            std::string::npos);
}

TEST(PbnReader, MessagesAreBuiltFromTranslatedPhrases) {
  // Each phrase in brackets: the values (file, board, line, tag) stay outside them.
  Recorder target;
  PbnReader reader(target, "test.pbn", 1);
  reader.SetWords({[](const std::string& english) { return "<" + english + ">"; }});
  reader.Read(SplitLines(Tag("Board", "5") + "[ \"Cup\"]\n\n" + Tag("Board", "6") +
                         Tag("Auction", "N") + Repeated("1C X XX ", 400) + "\n"));
  ASSERT_EQ(reader.Result().messages.size(), 2u);
  EXPECT_EQ(reader.Result().messages[0],
            "test.pbn\r\n\r\n<Board> 5\r\n<Illegal Key>\r\n\r\n<Look near line> 2");
  EXPECT_EQ(reader.Result().messages[1],
            "test.pbn\r\n\r\n<Board> 6\r\n<More than> 1000 <calls> <in one deal: the rest are "
            "left out>\r\n\r\n<Look near line> 6");
}

}  // namespace
}  // namespace zarvo::formats
