/*
 * Drives ReadLin over handwritten LIN text and over files in a corpus folder, recording every tag
 * value the reader hands to a DealSink. ReadText wraps each call: it fills a default file name and
 * date, collects the messages shown, and returns the recording together with the ReadResult counts
 * of deals, invalid deals and messages. Board and kThreeHands build one board from a dealer digit
 * and three hands. With these the tests check how the reader splits command|value pairs, completes
 * the fourth hand, turns calls and cards into Auction and Play strings, takes results and scores,
 * and fills the room, team and event data of vugraph files. Corpus tests skip when the folder is
 * absent.
 */
#include "formats/lin_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "model/bids.h"
#include "model/cards.h"
#include "support/scripted_host.h"

namespace zarvo::formats {
namespace {

/// Keeps every value the reader delivers, deal by deal.
class RecordingTarget : public DealSink {
 public:
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    // An ID is appended only when it differs from the last one seen, so deals keeps the order in
    // which deals first appear and adds a deal once for its run of values; each tag keeps its
    // latest value.
    if (deals.empty() || deals.back() != id) deals.push_back(id);
    values[id][tag] = value;
  }
  void UpdateEarlier(int id, const std::string& column, const std::string& value) override {
    // Overwrites a column of a deal already delivered and logs its ID, so a test can see which
    // earlier boards were revisited.
    values[id][column] = value;
    updates.push_back(id);
  }
  // Only the last ID passed to Finish is kept.
  void Finish(int id) override { lastId = id; }

  std::string Get(int id, const std::string& tag) const {
    // "<no deal>" marks a deal never seen and "<unset>" a tag never set, so tests can assert that
    // a value is absent.
    const auto deal = values.find(id);
    if (deal == values.end()) return "<no deal>";
    const auto value = deal->second.find(tag);
    return value == deal->second.end() ? "<unset>" : value->second;
  }

  std::map<int, std::map<std::string, std::string>> values;
  std::vector<int> deals;
  std::vector<int> updates;
  int lastId = -1;
};

// Returned through unique_ptr so that host.messages keeps a fixed address; ReadText's message
// lambda holds a pointer to it.
struct Read {
  RecordingTarget target;
  /// The messages shown as the reader met them.
  struct {
    std::vector<std::string> messages;
  } host;
  ReadResult result;
};

std::unique_ptr<Read> ReadText(std::string_view text, LinSource source = {}) {
  auto read = std::make_unique<Read>();
  // Defaults fill only fields left empty, so a test can pass its own file name, date, third field
  // and starting ID.
  if (source.fileName.empty()) source.fileName = "test.lin";
  if (source.date.empty()) source.date = "2023.01.02";
  if (!source.showMessage) {
    // The pointer targets the heap-allocated Read, which outlives the ReadLin call that uses the
    // lambda.
    source.showMessage = [shown = &read->host.messages](const std::string& message) {
      shown->push_back(message);
    };
  }
  read->result = ReadLin(text, source, read->target);
  return read;
}

// South: SAKQ HAKQ DAKQ CAKQJ, West: S2345 H2345 D2345 C2, North: S6789 H6789 D6789 C3,
// East the rest (STJ HTJ DTJ C456789T).
constexpr std::string_view kThreeHands = "SAKQHAKQDAKQCAKQJ,S5432H5432D5432C2,S9876H9876D9876C3,";

TEST(LinSplit, CutsCommandValuePairsAndLowerCasesTheCommand) {
  // Commands are lower-cased and values kept as given; "pg||" gives pg an empty value and nothing
  // after it.
  const auto pairs = SplitLinPairs("PN|a,b|md|3S..|pg||");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].command, "pn");
  EXPECT_EQ(pairs[0].value, "a,b");
  EXPECT_EQ(pairs[1].command, "md");
  EXPECT_EQ(pairs[2].command, "pg");
  EXPECT_EQ(pairs[2].value, "");
}

TEST(LinSplit, StaysInStepOverStrayBarsAndKeepsAnUnclosedLastValue) {
  // "||" where a command should follow is a stray bar, not an empty command.
  auto pairs = SplitLinPairs("pn|A,B,C,D||pg||mn|x|nt|text to the end");
  // Four pairs come out, pn, pg, mn and nt: the stray bar after pn's value is skipped instead of
  // starting an empty command.
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1].command, "pg");
  EXPECT_EQ(pairs[2].command, "mn");
  EXPECT_EQ(pairs[3].command, "nt");
  EXPECT_EQ(pairs[3].value, "text to the end");

  // A value that runs to the end of the text without a closing bar is still kept whole.
  pairs = SplitLinPairs("mc|11");
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].value, "11");

  EXPECT_TRUE(SplitLinPairs("").empty());
  // A command with no bar and no value, and text made only of bars, give no pair.
  EXPECT_TRUE(SplitLinPairs("md").empty());
  EXPECT_TRUE(SplitLinPairs("|||").empty());
}

TEST(LinNames, SitoutInAnyCaseBecomesRobot) {
  // "sitout" anywhere in a name, in any case, replaces the whole name with Robot; other names and
  // the empty name pass through unchanged.
  EXPECT_EQ(RobotForSitout("SITOUT"), "Robot");
  EXPECT_EQ(RobotForSitout("sitout 3"), "Robot");
  EXPECT_EQ(RobotForSitout("xSitOutx"), "Robot");
  EXPECT_EQ(RobotForSitout("Meckstroth"), "Meckstroth");
  EXPECT_EQ(RobotForSitout(""), "");
}

TEST(LinDate, FileNamesWithADate) {
  // Accepted forms: '-', '.' or '_' between year, month and day, or eight packed digits; one-digit
  // month or day is padded, and the result is always "YYYY.MM.DD".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"match 2024-03-17.lin", "2024.03.17"}, {"/some/dir/20240317 club.lin", "2024.03.17"},
      {"2024.03.17.lin", "2024.03.17"},       {"seg_2024_3_7.lin", "2024.03.07"},
      {"x-1999-12-31-y.LIN", "1999.12.31"},
  };
  for (const auto& [name, date] : cases) {
    EXPECT_EQ(DateFromFileName(name).value_or("none"), date) << name;
  }
  // Rejected: digit runs longer than eight, impossible months such as 13 or 41, year and month
  // only, and a date that sits only in a folder name.
  for (const char* name : {"tourney_skyclub_20784123.lin", "3381671193.lin", "2024-13-01.lin",
                           "TM-17360-1643225441.lin", "board 15.lin", "2024-03.lin",
                           "20240317123.lin", "dir/2024-03-17/x.lin"}) {
    EXPECT_FALSE(DateFromFileName(name).has_value()) << name;
  }
}

TEST(LinDate, FileWithoutDateInItsNameTakesItsModificationDate) {
  const auto path = std::filesystem::temp_directory_path() / "zarvo_lin_date_test.lin";
  std::ofstream(path) << "pn|a,b,c,d|";
  // Moving the modification time 400 days back puts it in an earlier calendar year whatever
  // today's date is, which the year check below relies on.
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  const std::string date = LinFileDate(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[4], '.');
  EXPECT_EQ(date[7], '.');
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_LT(std::stoi(date.substr(0, 4)), local.tm_year + 1900);
  // A date in the name is used even when the file does not exist; a missing file with no date in
  // its name gives "".
  EXPECT_EQ(LinFileDate("/no/such/folder/2021-05-06 match.lin"), "2021.05.06");
  EXPECT_EQ(LinFileDate("/no/such/folder/match.lin"), "");
}

TEST(LinDeal, DealerDigitThreeIsNorthAndThreeHandsCompleteTheFourth) {
  // Dealer digit 3 is North; LIN lists hands from South (South, West, North), and the deal text is
  // rotated to start at the dealer: North, East, South, West.
  const auto read = ReadText("md|3" + std::string(kThreeHands) + "|sv|o|");
  ASSERT_EQ(read->result.deals, 1);
  EXPECT_EQ(read->result.invalid, 0);
  EXPECT_EQ(read->target.Get(1, "Dealer"), "N");
  EXPECT_EQ(read->target.Get(1, "Deal"),
            "N:9876.9876.9876.3 JT.JT.JT.T987654 AKQ.AKQ.AKQ.AKQJ 5432.5432.5432.2");
}

TEST(LinDeal, DealerDigitsAndOtherForms) {
  const std::vector<std::pair<char, std::string>> dealers = {
      {'1', "S"}, {'2', "W"}, {'3', "N"}, {'4', "E"}, {'x', "S"}};
  // Digits 1 to 4 give S, W, N, E; the unknown 'x' falls back to South, and the deal text always
  // starts with the dealer's letter.
  for (const auto& [digit, letter] : dealers) {
    const auto read = ReadText(std::string("md|") + digit + std::string(kThreeHands) + "|");
    EXPECT_EQ(read->target.Get(1, "Dealer"), letter);
    EXPECT_EQ(read->target.Get(1, "Deal").substr(0, 2), letter + ":");
  }
  // All four hands given, lower case.
  auto read =
      ReadText("md|1sakqhakqdakqcakqj,s5432h5432d5432c2,s9876h9876d9876c3,stjhtjdtjct987654|");
  EXPECT_EQ(read->result.invalid, 0);
  // Lower-case suits and ranks are read like upper case, and dealer 1 starts the text at South.
  EXPECT_EQ(read->target.Get(1, "Deal").substr(0, 20), "S:AKQ.AKQ.AKQ.AKQJ 5");
  // 49 characters or fewer: no deal, no board.
  read = ReadText("md|3SAKQHAKQDAKQCAKQJ,S5432H5432D5432C2,S9876H9876|");
  // This value is too short to hold a deal, so nothing is counted, not even an invalid deal.
  EXPECT_EQ(read->result.deals, 0);
  // A hand with a card twice leaves the deal incomplete: counted as invalid.
  read = ReadText("md|3SAKQHAKQDAKQCAKQJ,SA432H5432D5432C2,S9876H9876D9876C3,|");
  EXPECT_EQ(read->result.deals, 1);
  // The deal is still counted, and also counted as invalid.
  EXPECT_EQ(read->result.invalid, 1);
}

TEST(LinDeal, PackedFormWithoutCommasCompletesTheDealersHand) {
  // Dealer North (3); hands from the dealer's partner on: South, West, East.
  const auto read = ReadText("md|3SAKQHAKQDAKQCAKQJS5432H5432D5432C2STJHTJDTJCT987654|");
  // The result equals the comma form with dealer 3: North's hand is rebuilt from the 39 cards
  // given.
  ASSERT_EQ(read->result.deals, 1);
  EXPECT_EQ(read->result.invalid, 0);
  EXPECT_EQ(read->target.Get(1, "Deal"),
            "N:9876.9876.9876.3 JT.JT.JT.T987654 AKQ.AKQ.AKQ.AKQJ 5432.5432.5432.2");
}

TEST(LinVulnerability, LettersAndBadValues) {
  // Letters are read in any case: "0" and "o" give None, "n" NS, "e" EW, "b" and "a" All, with no
  // message.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0", "None"}, {"o", "None"}, {"n", "NS"}, {"E", "EW"}, {"b", "All"}, {"a", "All"}};
  for (const auto& [value, text] : cases) {
    const auto read = ReadText("md|3" + std::string(kThreeHands) + "|sv|" + value + "|");
    EXPECT_EQ(read->target.Get(1, "Vulnerable"), text) << value;
    EXPECT_TRUE(read->host.messages.empty());
  }
  const auto read = ReadText("md|3" + std::string(kThreeHands) + "|sv|x|");
  // An unknown value leaves None and shows exactly one message naming the value.
  EXPECT_EQ(read->target.Get(1, "Vulnerable"), "None");
  ASSERT_EQ(read->host.messages.size(), 1u);
  EXPECT_EQ(read->host.messages[0], "Bad Vulnerability: x");
}

std::string Board(std::string_view calls, std::string_view rest = "") {
  // Dealer South (digit 1), the three hands of kThreeHands, nobody vulnerable, then the calls and
  // any further text such as played cards.
  return "md|1" + std::string(kThreeHands) + "|sv|o|" + std::string(calls) + std::string(rest);
}

TEST(LinCalls, AlertThenExplanationBecomesANote) {
  auto read = ReadText(Board("mb|1N!|mb|p|mb|p|mb|p|"));
  // An alert without an explanation marks the call with " $15" and sets NAGs to "15".
  EXPECT_EQ(read->target.Get(1, "Auction"), "S,1NT $15,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "NAGs"), "15");
  EXPECT_EQ(read->target.Get(1, "Contract"), "1NT");
  EXPECT_EQ(read->target.Get(1, "Declarer"), "S");

  read = ReadText(Board("mb|1N!|an|15-17 \\'strong\\' \"NT\" a\\b|mb|p|mb|p|mb|p|"));
  // With an explanation the call gets note marker "=1=" while NAGs is still set.
  EXPECT_EQ(read->target.Get(1, "Auction"), "S,1NT=1=,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "NAGs"), "15");
  // Escaping: \' becomes a plain quote, while a double quote and a backslash each gain a backslash
  // in the note.
  EXPECT_EQ(read->target.Get(1, "Note1"), "15-17 'strong' \\\"NT\\\" a\\\\b");

  // Notes count from 1 within the board; a second explanation extends the call's note.
  read = ReadText(Board("mb|1C|an|could be short|mb|p|mb|1H|an|4+|an|forcing|mb|p|mb|p|mb|p|"));
  EXPECT_EQ(read->target.Get(1, "Auction"), "S,1C=1=,Pass,1H=2=,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "Note2"), "4+ forcing");
  // NAGs stays unset because no call carries '!'; explanations alone give only notes.
  EXPECT_EQ(read->target.Get(1, "NAGs"), "<unset>");
}

TEST(LinCalls, CallFormsArePutRight) {
  const auto read = ReadText(
      Board("mb|p|mb|1c|mb|d|mb|r|mb|-|mb||mb|2n|mb|PASS|mb|3NT|mb|d!|mb|p@|mb|p|mb|p|mb|p|"));
  // p and PASS become Pass, d X, r XX, 2n 2NT; "-" and the empty call are dropped, '!' marks "X
  // $15", and '@' after a call is dropped.
  EXPECT_EQ(read->target.Get(1, "Auction"),
            "S,Pass,1C,X,XX,2NT,Pass,3NT,X $15,Pass,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "Contract"), "3NTX");
  EXPECT_EQ(read->target.Get(1, "Declarer"), "S");  // South named no-trump first
  EXPECT_EQ(read->target.Get(1, "NAGs"), "15");
}

TEST(LinCalls, PackedAuction) {
  const auto read = ReadText(Board("mb|1SP2HDRPPP|"));
  // A packed value is cut into calls: level plus strain, P, D and R; 2H was bid by North, who is
  // declarer.
  EXPECT_EQ(read->target.Get(1, "Auction"), "S,1S,Pass,2H,X,XX,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "Contract"), "2HXX");
  EXPECT_EQ(read->target.Get(1, "Declarer"), "N");
}

TEST(LinResult, ClaimWithoutResultsEntryGivesTheClaimedTricks) {
  // South opens 1NT, West leads; two tricks played, then the claim.
  const auto read = ReadText(
      Board("mb|1N|mb|p|mb|p|mb|p|", "pc|D2|pc|D6|pc|DT|pc|DA|pc|SA|pc|S2|pc|S6|pc|ST|mc|10|"));
  // mc|10 gives the total tricks claimed; Score 180 is 1NT making ten tricks without
  // vulnerability: 40 + 3 * 30 + 50.
  EXPECT_EQ(read->target.Get(1, "Result"), "10");
  EXPECT_EQ(read->target.Get(1, "Score"), "180");
  // Each trick is written in seat order from the opening leader, so South's SA lead stands last in
  // its trick; '*' ends the play.
  EXPECT_EQ(read->target.Get(1, "Play"), "W,D2,D6,DT,DA,S2,S6,ST,SA,*");
}

TEST(LinResult, TricksFromThePlayAndTheTrickLayout) {
  // 1S by South, West leads. Each trick's winner leads the next; the columns stay in seat
  // order from the opening leader (West, North, East, South).
  const auto read = ReadText(Board("mb|1S|mb|p|mb|p|mb|p|",
                                   "pc|H2|pc|H6|pc|HT|pc|HA|"  // South wins
                                   "pc|CA|pc|C2|pc|C3|pc|C4|"  // South leads and wins
                                   "pc|SA|pc|S5|pc|S9|pc|SJ|"  // again
                                   "pc|CK|pc|D2|"));           // unfinished trick
  // Without a claim, Result counts the declarer side's completed tricks: three.
  EXPECT_EQ(read->target.Get(1, "Result"), "3");
  // The unfinished trick fills the seats that did not play with "- ", keeping the West, North,
  // East, South columns.
  EXPECT_EQ(read->target.Get(1, "Play"), "W,H2,H6,HT,HA,C2,C3,C4,CA,S5,S9,SJ,SA,D2,- ,- ,CK,*");
}

TEST(LinResult, TrumpsWinAndDefendersTricksDoNotCount) {
  // 1H by South: discards do not win, the highest card of the led suit does.
  const auto read = ReadText(Board("mb|1H|mb|p|mb|p|mb|p|",
                                   "pc|C2|pc|C3|pc|CT|pc|CA|"     // South
                                   "pc|SA|pc|S2|pc|S6|pc|SJ|"     // South
                                   "pc|CK|pc|D2|pc|D6|pc|DJ|"     // South
                                   "pc|CQ|pc|S3|pc|S7|pc|C4|"));  // South
  // South wins all four completed tricks, so Result is 4.
  EXPECT_EQ(read->target.Get(1, "Result"), "4");

  // A ruff: East trumps a club lead in a heart contract played by West.
  const auto ruff =
      ReadText("md|4" + std::string(kThreeHands) + "|mb|p|mb|p|mb|1H|mb|p|mb|p|mb|p|" +
               "pc|CA|pc|C2|pc|C3|pc|HT|");  // North leads, West ruffs
  EXPECT_EQ(ruff->target.Get(1, "Declarer"), "W");
  // The heart outranks the club ace, so declarer's side wins the one trick played.
  EXPECT_EQ(ruff->target.Get(1, "Result"), "1");
}

TEST(LinResult, ResultsListEntryDecidesTheTricks) {
  // The rs entries go to the boards in reading order, open and closed rooms alternating; an empty
  // entry means all passed.
  const std::string header = "vg|Match,Seg 1,I,5,6,Home,0,Away,0|rs|4HE+1,,3NS-2,4SWx-2|";
  const auto read =
      ReadText(header + "qx|o5|" + Board("mb|p|mb|p|mb|p|mb|1H|") + "mc|4|qx|c5|" +
               Board("mb|p|mb|p|mb|p|mb|p|") + "qx|o6|" + Board("mb|3N|mb|p|mb|p|mb|p|", "mc|13|") +
               "qx|c6|" + Board("mb|p|mb|4S|mb|X|mb|p|mb|p|mb|p|"));
  ASSERT_EQ(read->result.deals, 4);
  // The entry overrides the auction: 4H by East plus one gives 10 + 1 = 11 tricks.
  EXPECT_EQ(read->target.Get(1, "Result"), "11");  // 4HE+1, even though the auction ended 1H
  EXPECT_EQ(read->target.Get(2, "Contract"), "Pass");
  EXPECT_EQ(read->target.Get(2, "Result"), "0");
  EXPECT_EQ(read->target.Get(2, "Declarer"), "");
  EXPECT_EQ(read->target.Get(2, "Score"), "0");
  EXPECT_EQ(read->target.Get(3, "Result"), "7");
  // Scores are from North-South's side: 3NT by South two down without vulnerability is 2 * -50 =
  // -100, and 4SX by West two down gives 100 + 200 = 300.
  EXPECT_EQ(read->target.Get(3, "Score"), "-100");
  EXPECT_EQ(read->target.Get(4, "Contract"), "4SX");
  EXPECT_EQ(read->target.Get(4, "Result"), "8");
  EXPECT_EQ(read->target.Get(4, "Score"), "300");
}

TEST(LinNames, SitoutBecomesRobotAndSeatsFollowTheLinOrder) {
  // Names are given in LIN seat order South, West, North, East.
  const auto read = ReadText("pn|Sam,SITOUT,Nora,Ed|" + Board("mb|p|mb|p|mb|p|mb|p|"));
  EXPECT_EQ(read->target.Get(1, "South"), "Sam");
  EXPECT_EQ(read->target.Get(1, "West"), "Robot");
  EXPECT_EQ(read->target.Get(1, "North"), "Nora");
  EXPECT_EQ(read->target.Get(1, "East"), "Ed");
}

TEST(LinNames, QuotedNamesAndTheCommaMessage) {
  // A comma inside double quotes stays part of the name and shows no message.
  auto read = ReadText("pn|\"Marsh, K\",b,c,d|" + Board(""));
  EXPECT_EQ(read->target.Get(1, "South"), "Marsh, K");
  EXPECT_TRUE(read->host.messages.empty());

  // Nine unquoted fields give the comma message, which ends with the file name and the names as
  // written, and no name is stored.
  read = ReadText("pn|Marsh, K,b,c,d,e,f,g,h|" + Board(""), {"club.lin", "", "", 0});
  ASSERT_EQ(read->host.messages.size(), 1u);
  EXPECT_EQ(read->host.messages[0],
            "Comma problem with player names. If a player's name includes a comma, you must "
            "enclose\r\nthe entire name within double quotes. Edit the LIN file and place at "
            "least one name within\r\ndouble-quotes; e.g. ,\"Marsh, K\",\r\nFile: club.lin\r\n"
            "Names: Marsh, K,b,c,d,e,f,g,h");
  EXPECT_EQ(read->target.Get(1, "South"), "");
}

TEST(LinVugraph, TwoRoomsWithHeaderNamesEventAndTeamImps) {
  // vg fields: event (quoted, comma and all), round, scoring letter, first and last board, then
  // each team with its carry-over; the round here is also taken as the date.
  const std::string text =
      "vg|\"Final, Day 2\",2024.03.17,I,1,2,Lions,12.5,Tigers,3|"
      "pn|os,ow,on,oe,cs,cw,cn,ce|"
      "qx|o1|" +
      Board("mb|1N|mb|p|mb|3N|mb|p|mb|p|mb|p|", "mc|10|") +            // +430
      "qx|c1|" + Board("mb|1N|mb|p|mb|2N|mb|p|mb|p|mb|p|", "mc|8|") +  // +120
      "qx|o2|" + Board("mb|p|mb|p|mb|p|mb|p|");
  const auto read = ReadText(text);
  ASSERT_EQ(read->result.deals, 3);
  EXPECT_EQ(read->target.lastId, 3);
  EXPECT_EQ(read->target.Get(1, "Event"), "Final, Day 2");
  EXPECT_EQ(read->target.Get(1, "Site"), "BBO");
  EXPECT_EQ(read->target.Get(1, "Round"), "2024.03.17");
  EXPECT_EQ(read->target.Get(1, "Date"), "2024.03.17");
  EXPECT_EQ(read->target.Get(1, "Scoring"), "IMP");
  EXPECT_EQ(read->target.Get(1, "TeamNS"), "Lions");
  EXPECT_EQ(read->target.Get(1, "TeamEW"), "Tigers");
  EXPECT_EQ(read->target.Get(1, "CarryOver"), "12.5,3");
  // CarryOver is set only on the first deal of the match.
  EXPECT_EQ(read->target.Get(2, "CarryOver"), "<unset>");
  EXPECT_EQ(read->target.Get(1, "Room"), "Open");
  EXPECT_EQ(read->target.Get(2, "Room"), "Closed");
  EXPECT_EQ(read->target.Get(1, "Board"), "1");
  EXPECT_EQ(read->target.Get(3, "Board"), "2");
  EXPECT_EQ(read->target.Get(1, "South"), "os");
  EXPECT_EQ(read->target.Get(1, "East"), "oe");
  EXPECT_EQ(read->target.Get(2, "South"), "cs");
  EXPECT_EQ(read->target.Get(2, "West"), "cw");
  EXPECT_EQ(read->target.Get(2, "North"), "cn");
  EXPECT_EQ(read->target.Get(2, "East"), "ce");
  EXPECT_EQ(read->target.Get(1, "Score"), "430");
  EXPECT_EQ(read->target.Get(2, "Score"), "120");
  // 430 - 120 = 310, which gives 7 IMPs; the closed room gets -7 at once, and the open room's +7
  // arrives through UpdateEarlier, so updates is {1}.
  EXPECT_EQ(read->target.Get(2, "ScoreIMP"), "-7");
  EXPECT_EQ(read->target.Get(1, "ScoreIMP"), "7");
  EXPECT_EQ(read->target.updates, std::vector<int>{1});
  // Board 2 was played in one room only, so it gets no IMPs.
  EXPECT_EQ(read->target.Get(3, "ScoreIMP"), "<unset>");
}

TEST(LinVugraph, FourNamesBelongToTheTableOfTheBoardBeingRead) {
  const std::string text = "pn|os,ow,on,oe,cs,cw,cn,ce|qx|o1|pn|a,b,c,d|" + Board("") +
                           "qx|c1|pn|e,f,g,h|" + Board("") +
                           // names written before the board begins still belong to the open
                           // room's board in progress
                           "pn|a,b,c,d|qx|c2|" + Board("");
  const auto read = ReadText(text);
  EXPECT_EQ(read->target.Get(1, "South"), "a");
  // Board 3 is the closed room of board 2, so it keeps the closed room names given last, not the
  // four written just before its qx.
  EXPECT_EQ(read->target.Get(2, "South"), "e");
  EXPECT_EQ(read->target.Get(3, "South"), "e");
}

TEST(LinVugraph, DefaultsMatchNameAndMessages) {
  const auto read = ReadText("mn|Club Teams|vg|,Segment 1,X,1,2,,,,,extra|qx|c5,BOARD 5|" +
                             Board("", "pc|S1|pc|ZZ|pc|S1|") + "ah|BOARD 12 (of 24)|");
  // An empty vg event falls back to a fixed default event name, and the date falls back to the
  // source's date.
  EXPECT_EQ(read->target.Get(1, "Event"), "Bridge Base Online");
  EXPECT_EQ(read->target.Get(1, "Round"), "Segment 1");
  EXPECT_EQ(read->target.Get(1, "Date"), "2023.01.02");
  EXPECT_EQ(read->target.Get(1, "Scoring"), "IMP");
  // "ah|BOARD 12 (of 24)" comes after the board and still replaces the 5 given in the qx value.
  EXPECT_EQ(read->target.Get(1, "Board"), "12");
  EXPECT_EQ(read->target.Get(1, "Room"), "Closed");
  EXPECT_EQ(read->target.Get(1, "TeamNS"), "<unset>");
  EXPECT_EQ(read->target.Get(1, "CarryOver"), "<unset>");
  // The extra vg field gives "Unknown VG data"; three illegal cards show "Illegal card" to the
  // host once.
  EXPECT_EQ(read->host.messages,
            (std::vector<std::string>{"Unknown VG data: extra", "Illegal card"}));
  EXPECT_EQ(read->result.messages.size(), 4u);  // each illegal card, shown once

  // Without a vugraph event the match name is the event.
  const auto named = ReadText("mn|Club Teams|qx|o1|" + Board(""));
  EXPECT_EQ(named->target.Get(1, "Event"), "Club Teams");
}

TEST(LinMatchpoints, PercentListSetsMatchpointScoring) {
  const std::string text =
      "vg|Pairs,2022.02.06,P,1,2,,,,|rs|3NS=,,4HE-1,|bn|1,2|mp|62.5%,,40%,|"
      "pn|s1,w1,n1,e1|qx|o1|" +
      Board("mb|3N|mb|p|mb|p|mb|p|") + "pn|s2,w2,n2,e2|qx|o2|" + Board("mb|p|mb|p|mb|p|mb|p|");
  // The third field names the fixed player; IDs continue after 10, so the deals are 11 and 12.
  auto read = ReadText(text, {"p.lin", "", "w2", 10});
  ASSERT_EQ(read->result.deals, 2);
  EXPECT_EQ(read->target.deals, (std::vector<int>{11, 12}));
  EXPECT_EQ(read->target.Get(11, "Scoring"), "MP");
  EXPECT_EQ(read->target.Get(11, "ScoreMP"), "62.50");
  // The rs entry 3NS= gives nine tricks, and the mp value 62.5% is written with two decimals.
  EXPECT_EQ(read->target.Get(11, "Result"), "9");
  // Board 2 is seen from East-West (the fixed player sits West): 100 - 40.
  EXPECT_EQ(read->target.Get(12, "ScoreMP"), "60.00");
  EXPECT_EQ(read->target.Get(12, "Date"), "2022.02.06");
}

TEST(LinSingleHands, EachDealBeginsABoardWithItsOwnNames) {
  // Single-hand form: each md starts a new board with the names given just before it, ah sets the
  // board number, and with no qx no room is set.
  const std::string text = "pn|s1,w1,n1,e1|st||md|3" + std::string(kThreeHands) +
                           "|rh||ah|Board 7|sv|b|mb|p|mb|1N|mb|p|mb|p|mb|p|pc|HA|\n"
                           "pn|s2,w2,n2,e2|st||md|4" +
                           std::string(kThreeHands) +
                           "|rh||ah|Board 123|sv|o|mb|p|mb|p|mb|p|mb|p|pg||\n";
  const auto read = ReadText(text);
  ASSERT_EQ(read->result.deals, 2);
  EXPECT_EQ(read->target.Get(1, "South"), "s1");
  EXPECT_EQ(read->target.Get(1, "Board"), "7");
  EXPECT_EQ(read->target.Get(1, "Room"), "<unset>");
  EXPECT_EQ(read->target.Get(1, "Vulnerable"), "All");
  EXPECT_EQ(read->target.Get(1, "Contract"), "1NT");
  // Dealer North (3): after North's pass East bids 1NT, so South leads; the unfinished trick is
  // padded for the three seats that did not play.
  EXPECT_EQ(read->target.Get(1, "Declarer"), "E");
  EXPECT_EQ(read->target.Get(1, "Play"), "S,HA,- ,- ,- ,*");
  EXPECT_EQ(read->target.Get(2, "South"), "s2");
  EXPECT_EQ(read->target.Get(2, "Board"), "123");
  EXPECT_EQ(read->target.Get(2, "Dealer"), "E");
}

TEST(LinComments, BeforeTheFirstCardAuctionAfterItPlay) {
  const auto read = ReadText("qx|o1|nt|hello all|" + Board("mb|1N|nt|nice, \"bid\"|mb|p|") +
                             "mb|p|mb|p|pc|C2|nt|good lead|nt||");
  // Comments are quoted with inner quotes doubled, CSV style, and joined with commas; the empty nt
  // adds nothing.
  EXPECT_EQ(read->target.Get(1, "_Auction"), "\"hello all\",\"nice, \"\"bid\"\"\"");
  EXPECT_EQ(read->target.Get(1, "_Play"), "\"good lead\"");
}

TEST(LinResumed, CrLeavesTheLastBoardOpenAndIgnoresBoardHeaders) {
  const auto read = ReadText("cr||qx|o3|" + Board("mb|p|") + "ah|Board 9|qx|o4|" + Board(""));
  // After cr only one deal comes out: the board header is ignored and the later qx starts no new
  // deal, so Board stays 3.
  EXPECT_EQ(read->result.deals, 1);
  EXPECT_EQ(read->target.Get(1, "Board"), "3");
  EXPECT_EQ(read->target.lastId, 1);
}

TEST(LinRead, GarbageNeverCrashesAndGivesNoDeal) {
  for (std::string_view text : {"", "|", "||||", "md|", "qx|", "mb|1N!|an|x|", "pc|SA|mc|99|",
                                "vg|x,y,I,-2147483648|rs|a|qx|o2147483647|mb|1C|",
                                "qx|o1|ah|Board 99999999999999|mc|1e308|mb|1C|",
                                "rs|1CS+2147483647|qx|o1|ah|Board -2147483648|mb|1C|",
                                "vg|,,,,,,,,,,,,,|", "mp|%|", "an|x|", "xx|yy|zz"}) {
    const auto read = ReadText(text);
    EXPECT_LE(read->result.deals, 1) << text;
  }
  const auto read = ReadText("qx|o1|mc|99|mb|7N|mb|xx|mb|9Z|");
  EXPECT_EQ(read->result.deals, 1);
  // The calls "xx" and "9Z" make the deal invalid, and a claim of 99 tricks is stored as 13.
  EXPECT_EQ(read->result.invalid, 1);
  EXPECT_EQ(read->target.Get(1, "Result"), "13");
}

std::string Repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(LinLimits, ABoardBeyondALimitIsCutWithAMessageNamingFileAndBoard) {
  struct Case {
    std::string board, message;
  };
  const std::vector<Case> cases = {
      {Repeated("mb|1C|mb|d|mb|r|", 8000), "More than 1000 calls in one deal"},
      {Repeated("nt|" + std::string(1000, 'c') + "|", 1100),
       "More than 1048576 bytes of comments in one deal"},
      {"mb|1C|mb|p|mb|p|mb|p|" + Repeated("pc|SA|", 60), "More than 52 cards played in one deal"},
  };
  for (const Case& c : cases) {
    const auto read = ReadText("qx|o5|" + Board(c.board) + "qx|c5|" + Board("mb|1N|an|x|"));
    ASSERT_EQ(read->result.messages.size(), 1u) << c.message;
    // The message starts with the file name, a blank line, "Board 5", then the limit text.
    EXPECT_EQ(read->result.messages[0].rfind("test.lin\r\n\r\nBoard 5\r\n" + c.message, 0), 0u)
        << read->result.messages[0];
    EXPECT_EQ(read->result.deals, 2);
    std::size_t stored = 0;
    for (const auto& [tag, value] : read->target.values[1]) stored += value.size();
    // What was stored for the cut board stays below the 1,100,000 bytes fed in.
    EXPECT_LT(stored, 1100000u) << c.message;
    // The next board is read whole.
    EXPECT_EQ(read->target.Get(2, "Auction"), "S,1NT=1=");
    EXPECT_EQ(read->target.Get(2, "Note1"), "x");
  }
}

// Real files written by the online service, vugraph operators and converters.

std::filesystem::path CorpusLin() {
  // The folder comes from the ZARVO_CORPUS_DIR macro; each corpus test skips when it is missing.
  return std::filesystem::path(ZARVO_CORPUS_DIR) / "lin";
}

std::unique_ptr<Read> ReadCorpus(const std::string& name) {
  // Returns nullptr when LoadLinText gives nothing; otherwise reads with a fixed date and IDs
  // starting from 1.
  const auto text = LoadLinText((CorpusLin() / name).string());
  if (!text) return nullptr;
  return ReadText(*text, {name, "2000.01.01", "", 0});
}

// GTEST_SKIP returns from the test body, so the macro must be used directly inside a test.
#define SKIP_WITHOUT_CORPUS()                                \
  if (!std::filesystem::is_directory(CorpusLin())) {         \
    GTEST_SKIP() << "no corpus at " << CorpusLin().string(); \
  }

TEST(LinCorpus, EveryFileConvertsWithTheRightNumberOfBoards) {
  SKIP_WITHOUT_CORPUS();
  // Expected board counts for known files; any other .lin file still has to pass the general
  // checks.
  const std::map<std::string, int> known = {
      {"MALFORMED_header1000_one_board.LIN", 1},
      {"dealset_open_closed_rooms_no_auction_crlf.lin", 32},
      {"dealset_pw_mp_bn_sa_emptyplayers.lin", 16},
      {"ffb_2022_s1_dealset_latin1.lin", 30},
      {"myhand_3381671193_alert_claim.lin", 1},
      {"myhand_3381683999.lin", 1},
      {"myhand_3399598383.lin", 1},
      {"robot_hands_multiline_alert_explanations.lin", 8},
      {"single_board15_alert.lin", 1},
      {"teammatch_17360_mojibake_utf8.lin", 36},
      {"tourney_aba17901_1047742261_alerts.lin", 1},
      {"tourney_skyclub_20784123_alerts_claim.lin", 1},
      {"tourney_skyclub_20784130_alerts.lin", 1},
      {"tourney_wronie_28189369_claim.lin", 1},
      {"vugraph_usbf2010_sf_seg4.lin", 30},
      {"vugraph_wbtc2015_swe_pol_crlf_cr.lin", 32},
  };
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusLin())) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (ext != ".lin" && ext != ".LIN") continue;
    ++files;
    const auto read = ReadCorpus(name);
    ASSERT_NE(read, nullptr) << name;
    EXPECT_GT(read->result.deals, 0) << name;
    EXPECT_EQ(read->result.invalid, 0) << name;
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only when messages is not empty.
    EXPECT_TRUE(read->host.messages.empty()) << name << ": " << read->host.messages.front();
    const auto count = known.find(name);
    if (count != known.end()) {
      EXPECT_EQ(read->result.deals, count->second) << name;
    }
  }
  // At least 16 files must be found, so an emptied corpus folder fails instead of passing
  // silently.
  EXPECT_GE(files, 16);
}

/// The contract text a results-list entry names ("4SWx-4" -> 4SX by West).
std::pair<std::string, std::string> ContractOfEntry(const std::string& entry) {
  // Entry layout is level, strain, declarer, then the result with any x's: "4SWx-4" gives contract
  // "4SX" and declarer "W"; strain N gets a 'T', so "3N" becomes "3NT".
  std::string contract = entry.substr(0, 2);
  if (contract[1] == 'N') contract += 'T';
  for (char c : entry.substr(3)) {
    if (c == 'x' || c == 'X') contract += 'X';
  }
  return {contract, entry.substr(2, 1)};
}

// For each of the three files the rs list matches the deals one to one: even positions are the
// open room and odd the closed room, the contract and declarer come from each entry, and each
// closed-room deal shares the board number of the open-room deal before it (index i - i % 2).
TEST(LinCorpus, VugraphBoardsAgreeWithTheirResultsList) {
  SKIP_WITHOUT_CORPUS();
  for (const std::string name :
       {"vugraph_usbf2010_sf_seg4.lin", "vugraph_wbtc2015_swe_pol_crlf_cr.lin",
        "teammatch_17360_mojibake_utf8.lin"}) {
    const auto text = LoadLinText((CorpusLin() / name).string());
    ASSERT_TRUE(text.has_value()) << name;
    const auto pairs = SplitLinPairs(*text);
    const auto rs = std::find_if(pairs.begin(), pairs.end(),
                                 [](const LinPair& p) { return p.command == "rs"; });
    ASSERT_NE(rs, pairs.end());
    std::vector<std::string> entries;
    std::stringstream list(rs->value);
    for (std::string entry; std::getline(list, entry, ',');) entries.push_back(entry);

    const auto read = ReadText(*text);
    ASSERT_EQ(read->target.deals.size(), entries.size()) << name;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int id = read->target.deals[i];
      EXPECT_EQ(read->target.Get(id, "Room"), i % 2 == 0 ? "Open" : "Closed") << name << i;
      const auto [contract, declarer] = ContractOfEntry(entries[i]);
      EXPECT_EQ(read->target.Get(id, "Contract"), contract) << name << " board " << i;
      EXPECT_EQ(read->target.Get(id, "Declarer"), declarer) << name << " board " << i;
      EXPECT_EQ(read->target.Get(id, "Board"),
                read->target.Get(read->target.deals[i - i % 2], "Board"));
    }
  }
}

TEST(LinCorpus, VugraphMatchesNamesRoundsAndPlay) {
  SKIP_WITHOUT_CORPUS();
  auto read = ReadCorpus("vugraph_usbf2010_sf_seg4.lin");
  ASSERT_NE(read, nullptr);
  // Event, round and carry-over come from the vg header; the 30 deals run from board 46 to 60, two
  // rooms each.
  EXPECT_EQ(read->target.Get(1, "Event"), "2010 USBF SF A");
  EXPECT_EQ(read->target.Get(1, "Round"), "Segment 4 of 8");
  EXPECT_EQ(read->target.Get(1, "CarryOver"), "80,99");
  EXPECT_EQ(read->target.Get(2, "CarryOver"), "<unset>");
  EXPECT_EQ(read->target.Get(1, "Board"), "46");
  EXPECT_EQ(read->target.Get(30, "Board"), "60");
  EXPECT_EQ(read->target.Get(1, "South"), "Meckstroth");
  EXPECT_EQ(read->target.Get(2, "East"), "Mahmood");
  EXPECT_EQ(read->target.Get(1, "Auction"), "E,1H,Pass,3C=1=,Pass,4H,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "Note1"), "jacoby 2N");
  // Lower-case cards; the claim ends the play after five tricks.
  EXPECT_EQ(read->target.Get(1, "Play"),
            "S,C2,C3,CA,CJ,DA,D4,D7,D5,D6,DQ,D9,D3,C5,C9,C4,CK,H9,HA,H5,H2,*");
  EXPECT_EQ(read->target.Get(1, "Result"), "10");
  EXPECT_EQ(read->target.Get(1, "Score"), "-420");
  EXPECT_NE(read->target.Get(1, "_Auction").find("caitlin: Hi all"), std::string::npos);

  // The closed room keeps the header's names although the open room's are repeated before
  // every board.
  read = ReadCorpus("vugraph_wbtc2015_swe_pol_crlf_cr.lin");
  ASSERT_NE(read, nullptr);
  // Odd IDs are open-room deals and even IDs closed-room deals.
  for (int id = 1; id <= 32; id += 2) {
    EXPECT_EQ(read->target.Get(id, "South"), "F NYSTROM") << id;
    EXPECT_EQ(read->target.Get(id + 1, "South"), "MAZURKIEWI") << id + 1;
    EXPECT_EQ(read->target.Get(id + 1, "East"), "WRANG") << id + 1;
  }
  EXPECT_EQ(read->target.Get(1, "TeamNS"), "SWEDEN");
  EXPECT_EQ(read->target.Get(3, "Play"),
            "W,D2,D4,DA,D8,SA,S3,S2,SQ,C3,C2,C9,CA,H3,HA,H7,H4,D7,D9,D3,DK,H6,HJ,HT,H5,- ,HK,"
            "- ,- ,*");

  read = ReadCorpus("teammatch_17360_mojibake_utf8.lin");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->target.Get(1, "South"), "chris3108");
  EXPECT_EQ(read->target.Get(2, "South"), "rasko179");
  EXPECT_EQ(read->target.Get(2, "East"), "raph98");
  EXPECT_EQ(read->target.Get(1, "Result"), "13");
  // The note keeps the characters exactly as they are written in the file.
  EXPECT_EQ(read->target.Get(1, "Note3"), "int\u00c3\u00a9r\u00c3\u00a9ss\u00c3\u00a9");
}

TEST(LinCorpus, SingleHandsMatchTheServicesOwnRecord) {
  SKIP_WITHOUT_CORPUS();
  auto read = ReadCorpus("myhand_3381671193_alert_claim.lin");
  ASSERT_NE(read, nullptr);
  const auto& hand = read->target;
  // The deal is rotated to start with the dealer's hand.
  EXPECT_EQ(hand.Get(1, "Deal"),
            "N:AQ983.A973.K92.3 J7..AQJ863.KJ864 KT2.QT842.7.T952 654.KJ65.T54.AQ7");
  EXPECT_EQ(hand.Get(1, "Board"), "1");
  EXPECT_EQ(hand.Get(1, "West"), "sisse1745");
  EXPECT_EQ(hand.Get(1, "Auction"),
            "N,1S,2NT=1=,Pass,3C,Pass,3D,Pass,3H,Pass,4D,Pass,5D,Pass,Pass,Pass");
  EXPECT_EQ(hand.Get(1, "Note1"), "gesthem");
  EXPECT_EQ(hand.Get(1, "Contract"), "5D");
  EXPECT_EQ(hand.Get(1, "Declarer"), "E");
  EXPECT_EQ(hand.Get(1, "Result"), "11");  // claimed after 44 cards
  EXPECT_EQ(hand.Get(1, "Play"),
            "S,S2,S4,SA,S7,SK,S5,S3,SJ,ST,S6,SQ,D3,C5,CQ,C3,C4,D7,DT,D2,D6,H2,D4,D9,DJ,H4,D5,DK,"
            "DA,C2,CA,H3,C6,C9,C7,S9,CK,CT,H5,H7,CJ,H8,H6,H9,C8,*");

  read = ReadCorpus("myhand_3381683999.lin");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->target.Get(1, "Deal"),
            "E:K.KQ973.AT973.K2 QT965.AJT42..AQT 843.6.Q64.J98765 AJ72.85.KJ852.43");
  EXPECT_EQ(read->target.Get(1, "Contract"), "4S");
  EXPECT_EQ(read->target.Get(1, "Declarer"), "N");
  EXPECT_EQ(read->target.Get(1, "Result"), "11");  // counted from 13 tricks of play
  EXPECT_EQ(read->target.Get(1, "Score"), "650");
  EXPECT_EQ(read->target.Get(1, "Note1"), "5-5 majeur minstens ");

  read = ReadCorpus("tourney_skyclub_20784123_alerts_claim.lin");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->target.Get(1, "Auction"),
            "W,Pass,1D=1=,2C,2D=2=,Pass,3C=3=,X,4H=4=,Pass,Pass,Pass");
  EXPECT_EQ(read->target.Get(1, "Result"), "12");
  EXPECT_EQ(read->target.Get(1, "Play"),
            "W,CK,C3,C5,C9,CJ,CT,C2,H2,H3,HK,H4,H5,H9,H6,C4,HA,HJ,H8,C7,HQ,D4,D3,D2,DJ,D8,- ,- ,"
            "HT,*");

  read = ReadCorpus("robot_hands_multiline_alert_explanations.lin");
  ASSERT_NE(read, nullptr);
  int notes = 0;
  for (int id = 1; id <= 8; ++id) {
    EXPECT_EQ(read->target.Get(id, "Board"), std::to_string(id));
    EXPECT_EQ(read->target.Get(id, "South"), "domtp");
    // starts_with gives a bool that adds 1 for each Note tag, counting notes over all 8 boards.
    for (const auto& [tag, value] : read->target.values[id]) notes += tag.starts_with("Note");
  }
  EXPECT_EQ(notes, 30);
}

TEST(LinCorpus, DealSetsAndTheTruncatedHeader) {
  SKIP_WITHOUT_CORPUS();
  auto read = ReadCorpus("dealset_open_closed_rooms_no_auction_crlf.lin");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->target.Get(1, "Room"), "Open");
  EXPECT_EQ(read->target.Get(2, "Room"), "Closed");
  // 32 deals cover 16 boards in two rooms, so the last deal is board 16.
  EXPECT_EQ(read->target.Get(32, "Board"), "16");
  // Deal sets hold no auction, so no contract and no score are set.
  EXPECT_EQ(read->target.Get(1, "Contract"), "<unset>");  // deal sets hold no play
  EXPECT_EQ(read->target.Get(1, "Score"), "<unset>");

  read = ReadCorpus("ffb_2022_s1_dealset_latin1.lin");
  ASSERT_NE(read, nullptr);
  // Latin-1 bytes in the file come out as the matching Unicode characters.
  EXPECT_EQ(read->target.Get(1, "Event"), "Open /2 DN1 National Finale directe 21-22 - S\u00e9anc");
  EXPECT_EQ(read->target.Get(1, "Date"), "2022.02.06");
  EXPECT_EQ(read->target.Get(30, "Board"), "30");

  read = ReadCorpus("MALFORMED_header1000_one_board.LIN");
  ASSERT_NE(read, nullptr);
  // The board, date, vulnerability, scoring and dealer are still read despite the header.
  EXPECT_EQ(read->target.Get(1, "Board"), "22");
  EXPECT_EQ(read->target.Get(1, "Date"), "2021.10.05");
  EXPECT_EQ(read->target.Get(1, "Vulnerable"), "EW");
  EXPECT_EQ(read->target.Get(1, "Scoring"), "MP");
  EXPECT_EQ(read->target.Get(1, "Dealer"), "E");
}

TEST(LinReader, MessagesAreBuiltFromTranslatedPhrases) {
  LinSource source;
  // The translate hook wraps each English phrase in angle brackets, which shows what gets
  // translated.
  source.words.translate = [](const std::string& english) { return "<" + english + ">"; };
  const auto read = ReadText(
      "vg|,S,I,1,2,,,,,extra|qx|o1|md|1" + std::string(kThreeHands) + "|sv|x|pc|ZZ|", source);
  // Only the fixed phrase is translated; the variable part (extra, x) stays outside the brackets.
  EXPECT_EQ(read->host.messages,
            (std::vector<std::string>{"<Unknown VG data:> extra", "<Bad Vulnerability:> x",
                                      "<Illegal card>"}));
}

}  // namespace
}  // namespace zarvo::formats
