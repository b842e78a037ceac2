// Team matches over small files written here: pairing the tables, the matches list, the
// score card in both views, and its CSV file.
#include "analysis/team_scores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

// The three deals hold the same four hands in different seats (kDealB moves each hand of kDealA
// one seat clockwise, kDealC one seat anticlockwise), so each is a different deal and a table
// pairs only with tables of its own deal.
constexpr const char* kDealA =
    "N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432";
constexpr const char* kDealB =
    "N:AK2.KQT.KJT.Q432 QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5";
constexpr const char* kDealC =
    "N:876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432 QJT9.AJ6.AQ6.AKJ";

using Tags = std::map<std::string, std::string>;

// Binary mode keeps the bytes as written, so the CSV check below can see its "\r\n" line ends.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TeamScoresTest : public files::testing::TempFolderTest {
 protected:
  // Each test starts from a new database file "teams.sql" in its own temporary folder, so no deals
  // carry over between tests.
  void SetUp() override {
    TempFolderTest::SetUp();
    app.session = std::make_shared<files::TBridgeINI>(app, Path("teams.sql"), false);
    ASSERT_TRUE(app.session->IsOpen());
  }
  files::TBridgeINI& Session() { return *app.session; }

  // Fills only the tags a test left out, so a test's own Date, Scoring or Dealer wins; the map is
  // taken by value, so the caller's copy is untouched.
  void Add(int id, Tags tags) {
    tags.try_emplace("Event", "Club Teams");
    tags.try_emplace("Date", "2024.03.17");
    tags.try_emplace("Dealer", "N");
    tags.try_emplace("Vulnerable", "None");
    tags.try_emplace("Scoring", "IMP");
    files::testing::StoreDeal(Session(), id, tags);
  }
  std::string Game(int id, const std::string& column) {
    files::Statement st = Session().Db().Prepare("SELECT " + column + " FROM Game WHERE ID=?1");
    st.Bind(1, id);
    return st.Step() ? st.Text(0) : "<none>";
  }
  // On an empty list the EXPECT records the failure and a default TMatch comes back, so the test
  // goes on without indexing an empty vector.
  TMatch FirstMatch() {
    const std::vector<TMatch> matches = ListMatches(Session());
    EXPECT_FALSE(matches.empty());
    return matches.empty() ? TMatch{} : matches[0];
  }
  // A played board: declarer, contract, tricks and the North-South score.
  static Tags Played(const std::string& board, const std::string& deal, const std::string& room,
                     const std::string& declarer, const std::string& contract,
                     const std::string& tricks, const std::string& score) {
    // Every table has the same four players; Result is the trick count, so "10" for 4S is made
    // exactly.
    return {{"Board", board},     {"Deal", deal},         {"Room", room},
            {"North", "Nils"},    {"South", "Sara"},      {"East", "Ed"},
            {"West", "Wu"},       {"Declarer", declarer}, {"Contract", contract},
            {"Result", tricks},   {"Score", score}};
  }
};

TEST(NearestIDTest, PicksTheOtherTable) {
  struct Case {
    std::vector<std::string> ids;
    std::string id;
    std::string expected;
  };
  // For "40", 11 is 29 away and 10 is 30 away, so 11 wins; for "12", both neighbours are 2 away
  // and the earlier entry, 10, is picked.
  const std::vector<Case> cases = {
      {{"10", "11", "40"}, "10", "11"},  // closest
      {{"10", "11", "40"}, "40", "11"},
      {{"10", "11", "40"}, "11", "10"},  // 1 each side: the earlier entry
      {{"10", "12", "14"}, "12", "10"},
      {{"7", "30"}, "30", "7"},  // two entries: the one that is not this deal
      {{"7"}, "7", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestID(c.ids, c.id), c.expected) << c.id;
}

// A part that is not a number reads as 0, and an empty text gives 0 for both teams.
TEST(CarryOverTest, ReadsTwoNumbers) {
  EXPECT_EQ(ReadCarryOver("3,0"), std::make_pair(3, 0));
  EXPECT_EQ(ReadCarryOver("80,99"), std::make_pair(80, 99));
  EXPECT_EQ(ReadCarryOver("x,3"), std::make_pair(0, 3));
  EXPECT_EQ(ReadCarryOver(""), std::make_pair(0, 0));
}

// Board 1 has three tables: 10 and 11 pick each other, and 40 picks 11 because 11 is nearer than
// 10; 12 is the only table of kDealB, and 13 is scored as matchpoints.
TEST_F(TeamScoresTest, PairsTablesOnceAndStoresTheIMPs) {
  // Scoring "?" is rewritten as IMP once the deal is paired, as checked below.
  Add(10, {{"Board", "1"}, {"Deal", kDealA}, {"Score", "NS 420"}, {"Scoring", "?"}});
  Add(11, {{"Board", "1"}, {"Deal", kDealA}, {"Score", "EW 50"}});
  Add(40, {{"Board", "1"}, {"Deal", kDealA}, {"Score", "Bye"}});
  Add(12, {{"Board", "2"}, {"Deal", kDealB}, {"Score", "100"}});
  Add(13, {{"Board", "3"}, {"Deal", kDealC}, {"Score", "100"}, {"Scoring", "MP"}});
  Add(14, {{"Board", "3"}, {"Deal", kDealC}, {"Score", "?"}});

  const PairingSummary first = PairTables(Session());
  EXPECT_EQ(first.paired, 4);  // 10, 11, 40 and 14 (whose other table is 13)
  EXPECT_EQ(first.alone, 1);
  EXPECT_EQ(Game(10, "Inc"), "11");
  EXPECT_EQ(Game(10, "ScoreIMP"), "10");  // 420 - (-50)
  EXPECT_EQ(Game(10, "Scoring"), "IMP");
  EXPECT_EQ(Game(11, "Inc"), "10");
  EXPECT_EQ(Game(11, "ScoreIMP"), "-10");
  EXPECT_EQ(Game(40, "Inc"), "11");
  EXPECT_EQ(Game(40, "ScoreIMP"), "2");  // "Bye" counts 0: 0 - (-50)
  // "x" marks a table that has no other table, and its ScoreIMP stays "?".
  EXPECT_EQ(Game(12, "Inc"), "x");
  EXPECT_EQ(Game(12, "ScoreIMP"), "?");
  EXPECT_EQ(Game(13, "Inc"), "?");  // matchpoints are not paired
  EXPECT_EQ(Game(14, "ScoreIMP"), "-3");  // "?" counts 0

  // A set Inc is never recomputed, even when the scores change.
  Session().UpdateGame("11", "Score", "NS 1000");
  // The second pass finds no deal left to pair, and deal 10 keeps the 10 IMPs worked out from 11's
  // old EW 50.
  const PairingSummary second = PairTables(Session());
  EXPECT_EQ(second.paired + second.alone, 0);
  EXPECT_EQ(Game(10, "ScoreIMP"), "10");
}

// Deals 1 and 2 share the default Date and Event and form one match; deal 3 differs in both and
// forms another; deal 4 is matchpoints and belongs to none.
TEST_F(TeamScoresTest, ListsMatchesNewestFirst) {
  EXPECT_TRUE(ListMatches(Session()).empty());
  Add(1, {{"Board", "1"}, {"Deal", kDealA}, {"Room", "Open"}, {"TeamNS", "Red"}});
  Add(2, {{"Board", "1"}, {"Deal", kDealA}, {"Room", "Closed"}});
  Add(3, {{"Board", "1"}, {"Deal", kDealA}, {"Room", "Closed"}, {"Date", "2024.04.01"},
          {"Event", "Spring's Cup"}});
  Add(4, {{"Board", "1"}, {"Deal", kDealA}, {"Room", "Closed"}, {"Scoring", "MP"},
          {"Date", "2025.01.01"}});
  const std::vector<TMatch> matches = ListMatches(Session());
  ASSERT_EQ(matches.size(), 2u);
  // Newest first: 2024.04.01 sorts before 2024.03.17, and the key joins date and event with "   -
  // ".
  EXPECT_EQ(matches[0].key, "2024.04.01   -   Spring's Cup");
  EXPECT_EQ(matches[1].key, "2024.03.17   -   Club Teams");
  // MatchOfDeal gives the index in the list passed in, or -1 when the deal is in no listed match.
  EXPECT_EQ(MatchOfDeal(Session(), matches, "2"), 1);
  EXPECT_EQ(MatchOfDeal(Session(), matches, "4"), -1);
}

TEST_F(TeamScoresTest, CardPlacesBothRoomsAndTotals) {
  // Board 1: +420 in both rooms; board 2: the open room only (against 0); board 3: rooms
  // not named, so the higher ID is the closed room.
  Tags open1 = Played("1", kDealA, "Open", "N", "4S", "10", "NS 420");
  open1["CarryOver"] = "3,0";
  open1["TeamNS"] = "Red";
  open1["TeamEW"] = "Blue";
  Add(1, open1);
  Add(2, Played("1", kDealA, "Closed", "S", "4S", "10", "NS 420"));
  Add(3, Played("2", kDealB, "Open", "E", "2H", "8", "EW 110"));
  Add(6, Played("3", kDealC, "", "W", "3N", "8", "NS 50"));
  Add(5, Played("3", kDealC, "", "N", "3N", "9", "NS 400"));
  // Matched against "Ed" without regard to case, as the fixedTeam check at the end shows.
  app.fixedPlayer = "ed";

  // Rows are the carry-over, the three boards, an empty spacer row and the totals; columns 11 and
  // 12 hold the open and closed deal IDs.
  const TTeamCard card = FillTeamCard(Session(), FirstMatch());
  ASSERT_TRUE(card.error.empty());
  ASSERT_EQ(card.rows.size(), 6u);
  const auto cells = [&](size_t row, std::vector<int> columns) {
    std::vector<std::string> out;
    for (int c : columns) out.push_back(card.rows[row][c]);
    return out;
  };
  EXPECT_EQ(cells(0, {tcBoard, tcIMPs1, tcIMPs2}),
            (std::vector<std::string>{"Carry Over", "3", "0"}));
  // Equal scores give "-" in both IMP columns; contracts show the suit as "!S" and go to the NS or
  // EW column by declarer.
  EXPECT_EQ(cells(1, {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12}),
            (std::vector<std::string>{"1", "4!S N =", "420", "", "", "4!S S =", "420", "-",
                                      "-", "1", "2"}));
  // Board 2's closed room is empty and counts 0, so EW 110 in the open room gives the second team
  // 3 IMPs.
  EXPECT_EQ(cells(2, {0, 1, 2, 3, 4, 5, 9, 10}),
            (std::vector<std::string>{"2", "", "", "2!H E =", "110", "", "", "3"}));
  // Board 3: open 3NT N = (+400, ID 5), closed 3NT W -1 (+50 for North-South, ID 6).
  EXPECT_EQ(cells(3, {1, 2, 7, 6, 9, 10, 11, 12}),
            (std::vector<std::string>{"3!N N =", "400", "3!N W -1", "50", "8", "", "5", "6"}));
  // The spacer row between the boards and the totals is empty in every checked column.
  EXPECT_EQ(cells(4, {0, 9, 10}), (std::vector<std::string>{"", "", ""}));
  // Totals add the carry-over: first team 3 + 8 from board 3 = 11, second team 0 + 3 from board 2
  // = 3.
  EXPECT_EQ(cells(5, {0, 9, 10}), (std::vector<std::string>{"Totals", "11", "3"}));
  EXPECT_EQ(card.teams, (std::array<std::string, 2>{"Red", "Blue"}));
  EXPECT_EQ(card.totals, (std::array<int, 2>{11, 3}));
  EXPECT_EQ(card.names[0][0], "Nils");
  // Ed sits East in the open room: the second team.
  EXPECT_EQ(card.fixedTeam, 1);
}

TEST_F(TeamScoresTest, RoomAgainstPar) {
  Tags open1 = Played("1", kDealA, "Open", "N", "4S", "10", "NS 420");
  open1["OptimumResult"] = "4S N =";
  open1["OptimumScore"] = "NS 420";
  open1["CarryOver"] = "3,0";
  Add(1, open1);
  Tags closed1 = Played("1", kDealA, "Closed", "N", "2S", "10", "NS 170");
  closed1["OptimumResult"] = "4S N =";
  closed1["OptimumScore"] = "NS 420";
  Add(2, closed1);
  Add(3, Played("2", kDealB, "Open", "N", "1N", "7", "NS 90"));  // no par
  const TMatch match = FirstMatch();

  // Par stands in for the closed room: its contract and score fill the closed columns, and the
  // player names on that side stay empty.
  const TTeamCard open = FillTeamCard(Session(), match, TTeamView::OpenVsPar);
  // Rows are boards 1 and 2, a spacer and the "Vs. Par" totals.
  ASSERT_EQ(open.rows.size(), 4u);  // no carry-over against par
  EXPECT_EQ(open.rows[0][tcOpenNSContract], "4!S N =");
  EXPECT_EQ(open.rows[0][tcClosedNSContract], "4!S N =");
  EXPECT_EQ(open.rows[0][tcClosedNSScore], "420");
  EXPECT_EQ(open.rows[0][tcIMPs1], "-");
  // Board 2 has no par, so neither team gets IMPs.
  EXPECT_EQ(open.rows[1][tcIMPs1], "-");
  EXPECT_EQ(open.rows[1][tcIMPs2], "-");
  EXPECT_EQ(open.rows[3][tcBoard], "Vs. Par");
  EXPECT_TRUE(open.names[1][0].empty());

  // Here par sits in the open columns against the closed room.
  const TTeamCard closed = FillTeamCard(Session(), match, TTeamView::ClosedVsPar);
  EXPECT_EQ(closed.rows[0][tcClosedNSScore], "170");
  EXPECT_EQ(closed.rows[0][tcOpenNSScore], "420");
  EXPECT_EQ(closed.rows[0][tcIMPs1], "6");  // par 420 against 170 for the closed room
  // Only the 6 IMPs of board 1 count; the carry-over 3,0 is left out of par views.
  EXPECT_EQ(closed.totals, (std::array<int, 2>{6, 0}));
}

TEST_F(TeamScoresTest, FailedDownloadLeavesTheCardEmpty) {
  Add(1, Played("1", kDealA, "Closed", "N", "4S", "10", "NS 420"));
  const TMatch match = FirstMatch();
  // The callback's result decides whether the card is filled: 2 and 4 give an error and no rows, 1
  // lets it fill as usual.
  for (int outcome : {2, 4}) {
    const TTeamCard card =
        FillTeamCard(Session(), match, TTeamView::Actual, [&](const TMatch&) { return outcome; });
    EXPECT_FALSE(card.error.empty());
    EXPECT_TRUE(card.rows.empty());
  }
  EXPECT_EQ(FillTeamCard(Session(), match, TTeamView::Actual, [](const TMatch&) { return 1; })
                .rows.size(),
            3u);
}

TEST_F(TeamScoresTest, CsvNameStaysInTheFolderAndFieldsKeepTheirColumns) {
  // The event's slashes, backslash, colon, "*", "%", "$" and line breaks are dropped, so ".."
  // stays in the name with no separator and the file stays in the folder; the name joins date and
  // event with "  -  ".
  EXPECT_EQ(TeamCsvFileName({"2024.03.17", "../Cup: A/B\\C*%$\r\n", ""}),
            "2024.03.17  -  ..Cup ABC.csv");

  Tags open1 = Played("1", kDealA, "Open", "N", "4S", "10", "NS 420");
  open1["North"] = "Marsh, K";
  open1["West"] = "Al \"Ace\" Bo";
  Add(1, open1);
  Add(2, Played("1", kDealA, "Closed", "N", "4S", "9", "EW 50"));
  const TTeamCard card = FillTeamCard(Session(), FirstMatch());
  const std::string path = (m_dir / TeamCsvFileName(card.match)).string();
  // SaveTeamCsv returns the path it wrote and reports it through the host.
  ASSERT_EQ(SaveTeamCsv(Session(), card, path), path);
  EXPECT_EQ(host.messages.back(), "CSV file written: " + path);
  const std::string text = ReadFile(path);
  // Names with a comma or quote are quoted with quotes doubled, the result drops the "!" suit
  // mark, each score goes to the NS or EW column by its side, and the 10 IMPs (420 against -50, a
  // 470 swing) show with the open room only.
  EXPECT_EQ(text,
            "Match,Date,Deals,North,South,East,West,Result,NS Score,EW Score,IMPs,Par Result,"
            "North,South,East,West,Result,NS Score,EW Score,IMPs,Par Result\r\n"
            "2024.03.17   -   Club Teams,2024.03.17,1,\"Marsh, K\",Sara,Ed,\"Al \"\"Ace\"\" Bo\","
            "4S N =,420,,10,,Nils,Sara,Ed,Wu,4S N -1,,50,,\r\n");

  // An existing file is replaced only after Yes; an unwritable one gives the CSV error.
  host.answers = {false};
  // With the answer No the existing file is kept and "" is returned.
  EXPECT_EQ(SaveTeamCsv(Session(), card, path), "");
  // A path in a folder that does not exist cannot be created and also returns "".
  EXPECT_EQ(SaveTeamCsv(Session(), card, (m_dir / "no-such" / "x.csv").string()), "");
  EXPECT_NE(host.messages.back().find("Error creating CSV file"), std::string::npos);
}

}  // namespace
}  // namespace zarvo::analysis
