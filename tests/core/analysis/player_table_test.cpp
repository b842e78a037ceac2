// The Player table built from small files of deals stored as a reader stores them: each case
// pins the columns it is about.
#include "analysis/player_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/classification.h"
#include "core/files/db_test_support.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "model/cards.h"

namespace zarvo::analysis {
namespace {

// A deal in PBN form: North's hand first, then East, South and West, each hand as
// spades.hearts.diamonds.clubs.
constexpr const char* kDeal =
    "N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432";
// North-South take 8 tricks in every strain, East-West 5.
constexpr const char* kTable = "88888555558888855555";

using Columns = std::map<std::string, std::string>;

// The Game values each case starts from: South plays 3NT, makes 9 tricks and scores 400 for
// North-South with 3 IMPs. Insert overrides only the columns a case names.
Columns Row() {
  return {{"Event", "Club"},
          {"Site", "Here"},
          {"North", "Nina"},
          {"East", "Ed"},
          {"South", "Sam"},
          {"West", "Wil"},
          {"Dealer", "N"},
          {"Vulnerable", "None"},
          {"Deal", kDeal},
          {"Scoring", "IMP"},
          {"Declarer", "S"},
          {"Contract", "3NT"},
          {"Result", "9"},
          {"Auction", "N,Pass,Pass,3NT,AP"},
          {"Play", "W,SA,S6,S3,S9"},
          {"Score", "400"},
          {"ScoreIMP", "3"},
          {"OptimumResultTable", kTable},
          {"OptimumResult", "2NT NS"},
          {"OptimumScore", "NS 120"},
          {"Lead", "1"}};
}

// Every test gets a fresh players.sql database in the temporary folder, with an empty Game table
// to fill through Insert.
class PlayerTableTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    session = std::make_unique<files::TBridgeINI>(app, Path("players.sql"), false);
    ASSERT_TRUE(session->IsOpen());
  }

  // The column names, the placeholders and the bound values all walk the same std::map, so each
  // value lands under its own name whatever the map's order. The ID always takes placeholder 1.
  void Insert(int id, const Columns& changes) {
    Columns columns = Row();
    for (const auto& [name, value] : changes) columns[name] = value;
    std::string names = "ID", marks = "?";
    for (const auto& [name, value] : columns) names += ", " + name, marks += ", ?";
    files::Statement st =
        session->Db().Prepare("INSERT INTO Game (" + names + ") VALUES (" + marks + ")");
    st.Bind(1, id);
    int position = 2;
    for (const auto& [name, value] : columns) st.Bind(position++, value);
    st.Run();
  }

  // The stored row of a deal, by column title.
  std::map<std::string, std::string> Stored(int id) {
    // An empty map means the deal has no Player row, which several tests check with empty().
    std::map<std::string, std::string> row;
    files::Statement st = session->Db().Prepare("SELECT * FROM Player WHERE IDNo = ?1");
    st.Bind(1, id);
    if (!st.Step()) return row;
    // Relies on SELECT * returning the Player columns in the order of PlayerColumnTitles(),
    // kPlayerColumnCount of them.
    for (int k = 0; k < kPlayerColumnCount; ++k) row[PlayerColumnTitles()[k]] = st.Text(k);
    return row;
  }

  std::string GameValue(int id, const std::string& column) {
    files::Statement st = session->Db().Prepare("SELECT " + column + " FROM Game WHERE ID = ?1");
    st.Bind(1, id);
    return st.Step() ? st.Text(0) : "<none>";
  }

  std::unique_ptr<files::TBridgeINI> session;
};

// One single-deal case: `expected` holds only the Player columns the case is about, and the rest
// go unchecked.
struct Case {
  const char* name;
  Columns columns;  // over the defaults of Row()
  int bottomSeat;
  std::string fixedPlayer;
  std::map<std::string, std::string> expected;
};

// Worked numbers: 400 against a par of 120 is 280 points, 7 IMPs, so East sees FPVsPar -7. 420
// against 620 is 200 points, 5 IMPs. A name in no deal gives FP 0 and rows seen from South.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a fixed seat East: FP 2, seen from East-West",
       {},
       1,
       "**East**",
       {{"FP", "2"}, {"Bottom", "Ed"}, {"Partner", "Wil"}, {"Opp1", "Sam"}, {"Opp2", "Nina"},
        {"FPScore", "-400"}, {"FPIMPs", "-3.00"}, {"FPParScore", "-120"}, {"FPVsPar", "-7"},
        {"DDPlay", "-1"}, {"DecAdv", "1"}}},
      {"a name in no deal: FP 0, South, North, East, West",
       {},
       4,
       "Nobody",
       {{"FP", "0"}, {"Bottom", "Sam"}, {"Partner", "Nina"}, {"Opp1", "Ed"}, {"Opp2", "Wil"},
        {"FPScore", "400"}, {"FPIMPs", "3.00"}, {"DDPlay", "+1"}}},
      {"the player sits East: flip",
       {{"East", "pat"}},
       4,
       "Pat",
       {{"FP", "2"}, {"FPScore", "-400"}, {"FPIMPs", "-3.00"}}},
      {"the same player sits South: no flip",
       {{"South", "Pat"}},
       4,
       "Pat",
       {{"FP", "3"}, {"FPScore", "400"}, {"FPIMPs", "3.00"}}},
      {"62.5 % for North-South seen from East",
       {{"Scoring", "MP"}, {"ScorePercentage", "62.5"}, {"ScoreIMP", "?"}},
       1,
       "**East**",
       {{"FPIMPs", "37.50%"}}},
      {"420 against a par of 620 from North",
       {{"Contract", "4S"}, {"Declarer", "N"}, {"Auction", "N,4S,AP"}, {"Result", "10"}, {"Score", "420"},
        {"OptimumResult", "4S NS"}, {"OptimumScore", "NS 620"}},
       4,
       "nina",
       {{"FP", "1"}, {"FPScore", "420"}, {"FPParScore", "620"}, {"FPVsPar", "-5"}}},
      {"no contract: the dash forms",
       {{"Contract", "-"}},
       4,
       "Sam",
       {{"FPResult", "-"}, {"FPScore", "-"}, {"FPParScore", "-"}, {"FPVsPar", "-"},
        {"DDBidding", "-01"}, {"DDPlay", "-"}, {"DecAdv", "0"}}},
      {"no score: the dash forms",
       {{"Score", ""}, {"Result", "?"}},
       4,
       "Sam",
       {{"FPScore", "-"}, {"DDBidding", "-01"}}},
      {"a par not yet known is no par of 0",
       {{"OptimumScore", "?"}},
       4,
       "Sam",
       {{"FPScore", "400"}, {"FPParScore", "-"}, {"FPVsPar", "-"}}},
      {"seen from each deal's declarer, East",
       {{"Declarer", "E"}, {"Result", "7"}, {"Score", "-50"}, {"Auction", "N,Pass,3NT,AP"}},
       kBottomDeclarer,
       "**North**",
       {{"FP", "2"}, {"Bottom", "Ed"}, {"FPScore", "50"}, {"DecAdv", "2"}, {"DDPlay", "+2"}}},
  };
  return cases;
}

// Game is emptied before each case, so every build sees exactly deal 1 and must write exactly one
// Player row. Its FilterCodes always holds 47 characters.
TEST_F(PlayerTableTest, TableOfCases) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    session->Db().Exec("DELETE FROM Game");
    Insert(1, c.columns);
    const PlayerTableSummary summary = BuildPlayerTable(*session, c.bottomSeat, c.fixedPlayer);
    EXPECT_EQ(summary.rows, 1);
    const std::map<std::string, std::string> row = Stored(1);
    ASSERT_FALSE(row.empty());
    for (const auto& [column, value] : c.expected) EXPECT_EQ(row.at(column), value) << column;
    EXPECT_EQ(row.at("FilterCodes").size(), 47u);
  }
}

// The DDBidding column must equal VerdictCode of the verdict read back from FilterCodes, padded to
// two digits, as 5 becomes "05".
TEST_F(PlayerTableTest, VerdictIsStoredWithTwoDigits) {
  Insert(1, {});
  BuildPlayerTable(*session, 4, "Sam");
  const std::map<std::string, std::string> row = Stored(1);
  const int verdict = CodeValue(row.at("FilterCodes"), tfcDDBidding);
  ASSERT_GE(verdict, 0);
  EXPECT_EQ(row.at("DDBidding"), VerdictCode(verdict));
  EXPECT_EQ(row.at("DDBidding").size(), 2u);
  EXPECT_EQ(VerdictCode(5), "05");
  EXPECT_EQ(row.at("FPResult").find('!'), std::string::npos) << row.at("FPResult");
  EXPECT_GE(row.at("FPResult").size(), 2u);
}

// The name matches without regard to case in each deal on its own: the East deal is negated and
// the South deal is not.
TEST_F(PlayerTableTest, OnePlayerEastThenSouthFlipsOnlyTheFirst) {
  Insert(1, {{"East", "Pat"}});
  Insert(2, {{"South", "PAT"}});
  const PlayerTableSummary summary = BuildPlayerTable(*session, 4, "Pat");
  EXPECT_EQ(summary.fixedPlayerDeals, 2);
  EXPECT_EQ(Stored(1).at("FPScore"), "-400");
  EXPECT_EQ(Stored(2).at("FPScore"), "400");
}

// The bye takes the average ScoreIMP of the scored deals 1 and 2. Deal 4, whose score is "?", is
// left out. The average is also written back into Game's ScorePercentage.
TEST_F(PlayerTableTest, ByesGetTheAverageOfTheScoredRows) {
  Insert(1, {{"ScoreIMP", "4"}});
  Insert(2, {{"ScoreIMP", "-1"}});
  Insert(3, {{"Score", "Bye"}, {"Contract", "?"}, {"Result", "?"}, {"ScoreIMP", "?"}});
  Insert(4, {{"Score", "?"}, {"Contract", "?"}, {"Result", "?"}, {"ScoreIMP", "?"}});
  const PlayerTableSummary summary = BuildPlayerTable(*session, 4, "Sam");
  EXPECT_EQ(summary.byes, 1);
  EXPECT_EQ(Stored(3).at("FPScore"), "Bye");
  // The unscored deal 4 is no result: (4 - 1) / 2.
  EXPECT_EQ(Stored(3).at("FPIMPs"), "1.50%");
  EXPECT_EQ(GameValue(3, "ScorePercentage"), "1.50");
}

// With no scored deal to average, a bye gets 0.00, and that value has no percent sign.
TEST_F(PlayerTableTest, OnlyByesChangeNothing) {
  Insert(1, {{"Score", "bye"}, {"Contract", "?"}, {"Result", "?"}, {"ScoreIMP", "?"}});
  BuildPlayerTable(*session, 4, "Sam");
  EXPECT_EQ(Stored(1).at("FPScore"), "Bye");
  EXPECT_EQ(Stored(1).at("FPIMPs"), "0.00");
}

// The deal string is too short, so all five records fail and the sixth still gets its row. Only
// three of the five failures show a message.
TEST_F(PlayerTableTest, EveryInvalidRecordIsSkippedAndTheBuildGoesOn) {
  for (int id = 1; id <= 5; ++id) Insert(id, {{"Deal", "N:AKQ.JT9"}});
  Insert(6, {});
  const PlayerTableSummary summary = BuildPlayerTable(*session, 4, "Sam");
  EXPECT_EQ(summary.invalid, 5);
  EXPECT_EQ(summary.rows, 1);
  EXPECT_FALSE(Stored(6).empty());
  int shown = 0;
  for (const std::string& message : host.messages) {
    if (message.rfind("Invalid game record on # ", 0) == 0) ++shown;
  }
  EXPECT_EQ(shown, 3);
}

// After the build, Scoring values of "?" and "" read "IMP", the version text is stored under ID 0,
// the ID list query is back to its default, and the session knows it has a Player table.
TEST_F(PlayerTableTest, TheBuildLeavesTheFileInPlayerMode) {
  Insert(1, {{"Scoring", "?"}});
  Insert(2, {{"Scoring", ""}});
  session->IDListSQL = "SELECT ID FROM Game";
  BuildPlayerTable(*session, 4, "Sam");
  EXPECT_EQ(GameValue(1, "Scoring"), "IMP");
  EXPECT_EQ(GameValue(2, "Scoring"), "IMP");
  EXPECT_EQ(session->FetchData("0", "Version", ""), ZARVO_VERSION_TEXT);
  EXPECT_EQ(session->IDListSQL, files::kDefaultIDListSQL);
  EXPECT_TRUE(session->HasPlayerTable);
}

// Deals 1 and 2 hold the same hands, so they pair with each other. Deal 3 holds the same hands
// turned one seat round and stays alone, marked "x". The Inc values must already be set when the
// clearCachedHands hook runs.
TEST_F(PlayerTableTest, TheTwoTablesOfABoardArePairedBeforeTheRowsAreWritten) {
  // Not yet paired, as a reader stores them.
  Insert(1, {{"ScoreIMP", "?"}, {"Inc", "?"}});  // 400 for North-South
  Insert(2, {{"ScoreIMP", "?"}, {"Inc", "?"}, {"Score", "-100"}, {"Scoring", "?"}});
  Insert(3, {{"ScoreIMP", "?"},
             {"Inc", "?"},
             {"Deal", "N:AK2.KQT.KJT.Q432 QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5"}});
  std::string incAtHands;
  // Records deal 1's Inc at the moment the hook fires, which shows whether pairing happened before
  // it.
  PlayerTableHooks hooks;
  hooks.clearCachedHands = [&] { incAtHands = GameValue(1, "Inc"); };
  ScoreboardSummary summary;
  FinishScoreboard(*session, kBottomNamedPlayer, "Sam", hooks, false, summary);
  EXPECT_EQ(summary.builtFor, "Sam");
  EXPECT_EQ(summary.pairing.paired, 2);
  EXPECT_EQ(summary.pairing.alone, 1);
  EXPECT_EQ(incAtHands, "2");
  EXPECT_EQ(GameValue(2, "Inc"), "1");
  EXPECT_EQ(GameValue(3, "Inc"), "x");
  EXPECT_EQ(Stored(1)["FPIMPs"], "11.00");  // 400 - (-100): 11 IMPs
  EXPECT_EQ(Stored(2)["FPIMPs"], "-11.00");
  EXPECT_EQ(summary.table.rows, 3);
}

// The abort flag goes up at the second event call. The deal in hand is finished and kept, and the
// next one is not started.
TEST_F(PlayerTableTest, EscapeStopsAfterTheCurrentDealKeepingTheRows) {
  Insert(1, {});
  Insert(2, {});
  int events = 0;
  host.onProcessEvents = [&](int) {
    if (++events == 2) app.abort = true;
  };
  const PlayerTableSummary summary = BuildPlayerTable(*session, 4, "Sam");
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(summary.rows, 1);
  EXPECT_FALSE(Stored(1).empty());
}

// All three spellings count as one player, 3 deals, under the spelling of deal 1. The "?" seat
// never becomes a name.
TEST_F(PlayerTableTest, NamesAreMergedWithoutRegardToCaseMostPlayedFirst) {
  Insert(1, {{"North", "ann lee"}});
  Insert(2, {{"East", "ANN LEE"}});
  Insert(3, {{"West", "Ann Lee"}, {"South", "?"}});
  const auto names = PlayerNameCounts(*session);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0].first, "ann lee");  // spelled as first met
  EXPECT_EQ(names[0].second, 3);
  for (const auto& [name, count] : names) EXPECT_NE(name, "?");
}

// Each ScoreTable is a header line, then rows of quoted "Name - Name" pairs. A name counts once
// per deal even when it appears twice in different cases, so Ann Lee gets 2. The seven names are
// Ann Lee, Bo Ek, Cy Ma, Di Fo, Ed, Fay and Gil.
TEST_F(PlayerTableTest, NamesComeFromTheScoreTablesWhenThereAreSome) {
  Insert(1, {});
  Insert(2, {});
  const std::string header = "Names_NS\\20L;Names_EW\\20L\n";
  session->SetData("1", "ScoreTable",
                   header + "\"Ann Lee - Bo Ek\" \"Cy Ma - Di Fo\"\n\"ann lee - Bo Ek\" \"Ed - Fay\"");
  session->SetData("2", "ScoreTable", header + "\"Ed - Fay\" \"Ann Lee - Gil\"");
  const auto names = PlayerNameCounts(*session);
  std::map<std::string, int> counts(names.begin(), names.end());
  EXPECT_EQ(counts.count("Sam"), 0u);  // Game's names are not used
  EXPECT_EQ(counts["Ann Lee"], 2);     // once per deal, whatever the letter case
  EXPECT_EQ(counts["Bo Ek"], 1);
  EXPECT_EQ(counts["Fay"], 2);
  EXPECT_EQ(counts["Gil"], 1);
  EXPECT_EQ(names.size(), 7u);
}

// All three case variants are renamed. The message quotes the new name as an SQL literal, with its
// apostrophe doubled.
TEST_F(PlayerTableTest, RenameReachesEveryLetterCase) {
  Insert(1, {{"North", "ann lee"}});
  Insert(2, {{"East", "ANN LEE"}, {"West", "Ann Lee"}});
  EXPECT_EQ(RenamePlayer(*session, "Ann Lee", "Ann O'Lee"), "3 name records now = 'Ann O''Lee'");
  EXPECT_EQ(GameValue(1, "North"), "Ann O'Lee");
  EXPECT_EQ(GameValue(2, "East"), "Ann O'Lee");
  EXPECT_EQ(GameValue(2, "West"), "Ann O'Lee");
}

// An empty current or new name returns the prompt and leaves the deal as it was.
TEST_F(PlayerTableTest, RenameNeedsBothNames) {
  Insert(1, {{"North", "Ann"}});
  EXPECT_EQ(RenamePlayer(*session, "Ann", ""), "Please insert both Current and New Names");
  EXPECT_EQ(RenamePlayer(*session, "", "Bo"), "Please insert both Current and New Names");
  EXPECT_EQ(GameValue(1, "North"), "Ann");
}

}  // namespace
}  // namespace zarvo::analysis
