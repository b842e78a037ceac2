/*
 * Checks the reader for per-user hand list pages: single cells, the header that names the user,
 * tournament links, and the whole list pushed deal by deal into a sink. The fixture page goes
 * through HandListLines and then ReadHandList. RecordingSink keeps every tag set for each deal id,
 * and the reporter closure collects problem messages. MovieReader is also tested on its own with
 * short movie strings, with StartDeal called before every Read.
 */
#include "web/hand_list_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace zarvo::web {
namespace {

// Stores each value under its deal id and tag. Get answers "<no deal>" or "<unset>", so a test can
// tell a missing deal from a tag that was never set.
class RecordingSink : public formats::DealSink {
 public:
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    values[id][tag] = value;
  }
  // Only the last finished id is kept, which is enough to check how many deals the list gave.
  void Finish(int id) override { lastId = id; }
  std::string Get(int id, const std::string& tag) const {
    const auto deal = values.find(id);
    if (deal == values.end()) return "<no deal>";
    const auto value = deal->second.find(tag);
    return value == deal->second.end() ? "<unset>" : value->second;
  }
  std::map<int, std::map<std::string, std::string>> values;
  int lastId = -1;
};

std::string Fixture(const std::string& name) {
  // The fixture is read in binary so its line endings reach the reader unchanged. A missing file
  // gives an empty string.
  std::ifstream in(std::string(ZARVO_FIXTURES_DIR) + "/web/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadResultCell, ContractDeclarerAndTricks) {
  struct Case {
    const char* cell;
    const char* contract;
    const char* declarer;
    int tricks;
  };
  // Tricks are the level plus six plus the signed over- or undertricks: 4H-1 gives 9, 3N+2 gives
  // 11 and 2CXX+1 gives 9. A bare "+" after 7N still gives 13, and 1S-9 is expected to give 0. A
  // pass cell in either spelling has declarer "?" and 0 tricks.
  const Case cases[] = {
      {"4<span style=\"color:red\">&hearts;</span>E-1", "4H", "E", 9},
      {"3NS+2", "3N", "S", 11},
      {"PASS", "Pass", "?", 0},
      {"P", "Pass", "?", 0},
      {"2<span style=\"color:black\">&clubs;</span>xxN+1", "2CXX", "N", 9},
      {"5<span style=\"color:red\">&diams;</span>XW=", "5DX", "W", 11},
      {"1<span style=\"color:black\">&spades;</span>S-9", "1S", "S", 0},
      {"7NN+", "7N", "N", 13},
  };
  for (const Case& c : cases) {
    const CellResult r = ReadResultCell(c.cell);
    EXPECT_EQ(r.contract, c.contract) << c.cell;
    EXPECT_EQ(r.declarer, c.declarer) << c.cell;
    EXPECT_EQ(r.tricks, c.tricks) << c.cell;
  }
}

TEST(ReadHandListCell, ClassAndValue) {
  // The value is the text after the opening tag up to a closing tag. A line with no closing tag
  // keeps only the class, and an unterminated class attribute still yields what follows the quote.
  const std::pair<const char*, HandListCell> cases[] = {
      {"<td class=\"north\">wren_n</td>", {"north", "wren_n"}},
      {"<td>18:05</td>", {"", "18:05"}},
      {"<tr class=\"even\">", {"even", ""}},
      {"<td class=\"score\">12", {"score", ""}},
      {"<td class=\"x", {"x", ""}},
      {"", {"", ""}},
  };
  for (const auto& [line, cell] : cases) {
    const HandListCell read = ReadHandListCell(line);
    EXPECT_EQ(read.cls, cell.cls) << line;
    EXPECT_EQ(read.value, cell.value) << line;
  }
}

TEST(FindHandListHeader, UserNameAfterUsernameAndNothingWithoutTheHeader) {
  // The header sits on the second line, index 1. The user name is taken verbatim, with its entity
  // left undecoded.
  const auto header = FindHandListHeader(
      HandListLines("<p>\n\t<th>Hands played by <span class='username'>Wren&amp;Co</span></th>\n"));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->line, 1u);
  EXPECT_EQ(header->user, "Wren&amp;Co");
  // The heading text alone is not enough; the username span must be there too.
  EXPECT_FALSE(FindHandListHeader(HandListLines("<th>Hands played by nobody</th>")));
  EXPECT_FALSE(FindHandListHeader(HandListLines(Fixture("login_page.ddb"))));
}

TEST(GetTourney, NameAndTeamLink) {
  const Tourney t = GetTourney(
      "<a href=\"http://webutil.example.com/v2/tview.php?t=1-2&amp;u=x\">Club &amp; Co</a>");
  EXPECT_EQ(t.name, "Club & Co");
  EXPECT_EQ(t.teamLink, "/v2/tview.php?t=1-2&amp;u=x");
  // The first link keeps only its path, while this address is kept whole behind a leading bar.
  // Text with no link gives an empty team link.
  EXPECT_EQ(GetTourney("<a href=\"https://results.example.org/t/9\">Teams</a>").teamLink,
            "|https://results.example.org/t/9");
  EXPECT_EQ(GetTourney("no link").teamLink, "");
}

class HandListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp reads the whole fixture before each test, so every test in this group checks the same
    // three deals and the same message list.
    read = ReadHandList(HandListLines(Fixture("hand_list_tourney.ddb")), sink,
                        [this](const std::string& m) { reported.push_back(m); });
  }
  RecordingSink sink;
  HandListRead read;
  std::vector<std::string> reported;
};

TEST_F(HandListFixture, ReadsEveryDealToTheTotalsRow) {
  EXPECT_TRUE(read.header);
  // complete is expected to be true here, after the whole list, and false for the truncated list
  // below, which loses the totals row.
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.user, "KESTREL77");
  EXPECT_EQ(read.deals, 3);
  EXPECT_EQ(sink.lastId, 3);
  EXPECT_TRUE(read.messages.empty());
  EXPECT_TRUE(reported.empty());
}

TEST_F(HandListFixture, TournamentRowsNameTheEventAndTheTeamLinkGoesToTheNextTraveller) {
  EXPECT_EQ(sink.Get(1, "Event"), "Friday & Pairs");
  // The second row repeats the event with a star. The team link of row 1 also appears on row 2,
  // while row 3 gets none.
  EXPECT_EQ(sink.Get(2, "Event"), "Friday & Pairs *");
  EXPECT_EQ(sink.Get(3, "Event"), "BBO Hands");
  EXPECT_EQ(sink.Get(1, "Site"), "On line");
  EXPECT_EQ(sink.Get(1, "Room"), "Open");
  EXPECT_EQ(sink.Get(1, "Date"), "2024.01.05");
  EXPECT_EQ(sink.Get(3, "Date"), "2024.01.06");
  EXPECT_EQ(sink.Get(1, "Time"), "18:05");
  EXPECT_EQ(sink.Get(1, "Link"), "4321-1704412800-1&username=kestrel77");
  EXPECT_EQ(sink.Get(1, "TeamLink"), "/v2/tview.php?t=4321-1704412800&amp;u=kestrel77");
  EXPECT_EQ(sink.Get(2, "TeamLink"), "/v2/tview.php?t=4321-1704412800&amp;u=kestrel77");
  EXPECT_EQ(sink.Get(3, "TeamLink"), "<unset>");
}

TEST_F(HandListFixture, ScoresAreTurnedToNorthSouthWhenTheUserSatEastOrWest) {
  // West: -420 and 62.5% of the user's side.
  EXPECT_EQ(sink.Get(1, "Score"), "420");
  EXPECT_EQ(sink.Get(1, "Scoring"), "MP");
  EXPECT_EQ(sink.Get(1, "ScorePercentage"), "37.50");
  // East: an IMP value of -3.2.
  EXPECT_EQ(sink.Get(2, "Scoring"), "IMP");
  // East's -3.2 IMPs turn into 3.20 in the same way.
  EXPECT_EQ(sink.Get(2, "ScoreIMP"), "3.20");
  EXPECT_EQ(sink.Get(2, "Score"), "460");
  // South: as it stands.
  EXPECT_EQ(sink.Get(3, "ScoreIMP"), "0.00");
  EXPECT_EQ(sink.Get(3, "Score"), "0");
}

TEST_F(HandListFixture, MovieGivesDealAuctionPlayAndNotes) {
  EXPECT_EQ(sink.Get(1, "Dealer"), "N");
  EXPECT_EQ(sink.Get(1, "Vulnerable"), "None");
  EXPECT_EQ(sink.Get(1, "Board"), "1");
  // "=1=" marks the explained call, and its text becomes Note1.
  EXPECT_EQ(sink.Get(1, "Auction"), "N,1S,Pass,1NT=1=,Pass,4S,Pass,Pass,Pass");
  EXPECT_EQ(sink.Get(1, "Note1"), "forcing one round");
  EXPECT_EQ(sink.Get(1, "Contract"), "4S");
  EXPECT_EQ(sink.Get(1, "Declarer"), "N");
  EXPECT_EQ(sink.Get(1, "Result"), "10");
  // The play begins with the opening leader, East, on declarer North's left, and ends with "*".
  EXPECT_EQ(sink.Get(1, "Play"), "E,HT,HA,H2,H6,*");
  EXPECT_EQ(sink.Get(1, "Link"), "4321-1704412800-1&username=kestrel77");
  // Three hands in "md": East is what the others do not hold.
  EXPECT_EQ(sink.Get(1, "Deal"),
            "N:9876.9876.9876.3 JT.JT.JT.T987654 AKQ.AKQ.AKQ.AKQJ 5432.5432.5432.2");
  // An alert without explanation.
  EXPECT_EQ(sink.Get(2, "Auction"), "S,1NT $15,Pass,3NT,Pass,Pass,Pass");
  // A bare alert adds " $15" to the call but no note. With no cards played, Play is "?".
  EXPECT_EQ(sink.Get(2, "Note1"), "<unset>");
  EXPECT_EQ(sink.Get(2, "Play"), "?");
  EXPECT_EQ(sink.Get(2, "Result"), "11");
  // A passed-out board has contract Pass, declarer "?" and result 0.
  EXPECT_EQ(sink.Get(3, "Contract"), "Pass");
  EXPECT_EQ(sink.Get(3, "Declarer"), "?");
  EXPECT_EQ(sink.Get(3, "Result"), "0");
  EXPECT_EQ(sink.Get(3, "Vulnerable"), "All");
}

TEST(ReadHandList, ATruncatedListIsNotComplete) {
  auto lines = HandListLines(Fixture("hand_list_tourney.ddb"));
  // Cutting the lines in half keeps the header but loses the totals row, so the list is reported
  // incomplete.
  lines.resize(lines.size() / 2);
  RecordingSink sink;
  const HandListRead read = ReadHandList(lines, sink);
  EXPECT_TRUE(read.header);
  EXPECT_FALSE(read.complete);
}

class MovieTest : public ::testing::Test {
 protected:
  void Read(const std::string& lin) {
    // StartDeal is called before every Read, so each movie string is read as a new deal under id
    // 7.
    movie.StartDeal();
    movie.Read(7, lin);
  }
  RecordingSink sink;
  std::vector<std::string> reported;
  MovieReader movie{sink, [this](const std::string& m) { reported.push_back(m); }};
};

TEST_F(MovieTest, ShortMdAndThreeNamePnAreIgnored) {
  // A pn with three names and an md whose hands are too short are dropped without any report,
  // while sv and the calls are still read.
  Read("pn|a,b,c|md|3SAKQ,S234,|sv|n|mb|1C|mb|p|");
  EXPECT_EQ(sink.Get(7, "Deal"), "<unset>");
  EXPECT_EQ(sink.Get(7, "South"), "<unset>");
  EXPECT_EQ(sink.Get(7, "Vulnerable"), "NS");
  EXPECT_EQ(sink.Get(7, "Auction"), "1C,Pass");  // no "md": no dealer letter before the calls
  // With this md the auction is left as "?", and nothing is reported either.
  Read("md|3SAKQ|mb|1C|");
  EXPECT_EQ(sink.Get(7, "Auction"), "?");
  EXPECT_TRUE(reported.empty());
}

TEST_F(MovieTest, CallsAreRewritten) {
  Read(
      "md|2SAKQHAKQDAKQCAKQJ,S2345H2345D2345C2,S6789H6789D6789C3,|"
      "mb|1n|mb|d|mb|r|mb|PASS|mb|2N!|mb|-|mb|PPP|");
  // Traced: md digit 2 puts W first, n becomes NT, d becomes X, r becomes XX and PASS becomes
  // Pass. "!" adds the " $15" alert mark, "-" gives one Pass and PPP gives three.
  EXPECT_EQ(sink.Get(7, "Auction"), "W,1NT,X,XX,Pass,2NT $15,Pass,Pass,Pass,Pass");
}

TEST_F(MovieTest, UnknownTagIsReportedAndReadingCatchesTheNextTag) {
  // "zz" slipped the pairs by one: "sv" after it is caught again.
  Read("pn|s,w,n,e|zz|sv|e|mb|1C|mb|p|");
  ASSERT_EQ(reported.size(), 1u);
  // Only the start of the message is checked, with rfind at position 0. It gives the key, the
  // value and the deal id, then the lines that follow, each ending in CRLF.
  EXPECT_EQ(reported[0].rfind("Possible data problem. Key =zz; Value=sv; ID=7\r\npn\r\n", 0), 0u)
      << reported[0];
  EXPECT_EQ(sink.Get(7, "Vulnerable"), "EW");
  EXPECT_EQ(sink.Get(7, "South"), "s");
}

TEST_F(MovieTest, ClaimGivesTheTricksWhenTheResultCellGaveNone) {
  Read(
      "md|1SAKQHAKQDAKQCAKQJ,S2345H2345D2345C2,S6789H6789D6789C3,|sv|b|"
      "mb|1N|mb|p|mb|p|mb|p|pc|S2|pc|S6|pc|ST|pc|SA|mc|12|");
  // 1NT with twelve tricks is 40 + 5 × 30 = 190 trick points plus the 50 part-score bonus, 240 in
  // all. The trick count comes from the claim.
  EXPECT_EQ(sink.Get(7, "Score"), "240");  // 1NT with 12 tricks, vulnerable
  // West leads, so the play starts with W.
  EXPECT_EQ(sink.Get(7, "Play"), "W,S2,S6,ST,SA,*");
}

}  // namespace
}  // namespace zarvo::web
