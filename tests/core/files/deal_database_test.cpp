#include "files/deal_database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/files/db_test_support.h"
#include "files/deal_record.h"
#include "files/game_columns.h"

namespace zarvo::files {
namespace {

using testing::TempFolderTest;

TEST(GameColumns, IndexIgnoresCaseAndSendsOtherTagsToData) {
  EXPECT_EQ(GameColumnIndex("event"), gcEvent);
  EXPECT_EQ(GameColumnIndex("OPTIMUMRESULTTABLE"), gcOptimumResultTable);
  EXPECT_EQ(GameColumnIndex("Heading"), gcHeading);
  EXPECT_EQ(GameColumnIndex("Lead"), gcLead);
  EXPECT_EQ(GameColumnIndex("Note1"), gcData);
  EXPECT_EQ(GameColumnIndex("Data"), gcData);
  EXPECT_EQ(GameColumnIndex(""), gcData);
}

TEST_F(TempFolderTest, NewDatabaseHasTheFileFormat) {
  {
    TBDB db(app, Path("new.pbn"), true);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.SQLFileName, "new.sql");
    EXPECT_EQ(db.SQLPath, Path("new.sql"));
    EXPECT_FALSE(db.IsSQLSource);
    EXPECT_TRUE(db.TableExists("Game"));
    EXPECT_TRUE(db.TableExists("data"));
    EXPECT_FALSE(db.TableExists("Player"));
    EXPECT_EQ(db.CountRows("Game"), 0);
    EXPECT_EQ(db.CountRows("Player"), 0);
    EXPECT_EQ(db.GetLastID(), "0");  // so the first appended deal gets ID 1
  }
  std::string game = RawValue(Path("new.sql"), "SELECT sql FROM sqlite_master WHERE name='Game'");
  EXPECT_NE(game.find("ID int, Event COLLATE NOCASE, Site COLLATE NOCASE"), std::string::npos);
  EXPECT_NE(game.find("Auction VARCHAR(1000) COLLATE NOCASE"), std::string::npos);
  EXPECT_NE(game.find("Lead COLLATE NOCASE, PRIMARY KEY (ID))"), std::string::npos);
  EXPECT_EQ(RawValue(Path("new.sql"), "SELECT sql FROM sqlite_master WHERE name='Data'"),
            "CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key))");
  EXPECT_EQ(RawValue(Path("new.sql"), "SELECT tbl_name FROM sqlite_master WHERE name='aDeal'"),
            "Game");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(TempFolderTest, TagRouterBuffersGameRowsAndWritesDataAtOnce) {
  TBDB db(app, Path("r.sql"), false);
  TFillRecord record(app);
  record.ResetColumns();
  db.SetValue("1", "event", record, "Club night");
  db.SetValue("1", "Board", record, "1");
  db.SetValue("1", "Note1", record, "strong");
  // The Data row is there at once; the Game row waits for the deal to end.
  EXPECT_EQ(db.FetchData("1", "note1", "-"), "strong");
  EXPECT_EQ(db.CountRows("Game"), 0);
  EXPECT_TRUE(db.RowPending);
  EXPECT_EQ(db.BufferedID, "1");

  db.SetValue("2", "Board", record, "2");  // another ID writes deal 1 first
  EXPECT_EQ(db.CountRows("Game"), 1);
  EXPECT_EQ(db.FetchGameStr("1", "Event", "-"), "Club night");
  db.FlushGame("2", record, true);
  EXPECT_FALSE(db.RowPending);
  EXPECT_EQ(db.GetLastID(), "2");
  // Deal 2 did not inherit deal 1's event: the slots were reset between the deals.
  EXPECT_EQ(db.FetchGameStr("2", "Event", "none"), "none");
  EXPECT_EQ(db.FetchGameStr("2", "Room", "none"), "none");  // "?" reads as missing
  EXPECT_EQ(record.Columns[gcEvent], "");
  EXPECT_EQ(record.Columns[gcPlay], "");
  EXPECT_EQ(record.Columns[gcRoom], "?");
  EXPECT_EQ(record.Columns[gcLead], "?");

  db.FlushGame("2", record, true);  // nothing pending: nothing written
  EXPECT_EQ(db.CountRows("Game"), 2);
}

TEST_F(TempFolderTest, ValuesAreStoredVerbatimWhateverTheyContain) {
  const std::string nasty = "O'Brien\"); DROP TABLE Game; --";
  {
    TBDB db(app, Path("q.sql"), false);
    TFillRecord record(app);
    db.SetValue("7", "North", record, nasty);
    db.SetValue("7", nasty, record, nasty);
    db.FlushGame("7", record, true);
    db.UpdateGame("7", "south", nasty);
  }
  TBDB db(app, Path("q.sql"), false);
  EXPECT_EQ(db.FetchGameStr("7", "North", ""), nasty);
  EXPECT_EQ(db.FetchGameStr("7", "South", ""), nasty);
  EXPECT_EQ(db.FetchData("7", nasty, ""), nasty);
  EXPECT_EQ(db.FetchGameStr("7", "No such column", "def"), "def");
}

TEST_F(TempFolderTest, FetchAndStoreDataFollowTheMissingValueRules) {
  TBDB db(app, Path("d.sql"), false);
  db.SetData("3", "Link", "");
  EXPECT_EQ(db.FetchData("3", "link", "def"), "?");  // stored as "?"
  EXPECT_EQ(db.FetchData("", "Link", "def"), "def");
  EXPECT_EQ(db.FetchData("4", "Link", "def"), "def");
  db.SetData("3", "ScoreTable", "Table\\2R;Score_NS\n  1     420");
  EXPECT_EQ(db.FetchData("3", "ScoreTable", ""), "Table\\2R;Score_NS\n 1 420");
  db.SetData("3", "Note1", "a  b");  // other keys keep their blanks
  EXPECT_EQ(db.FetchData("3", "Note1", ""), "a  b");

  DataList all;
  db.FetchAllData("3", all);
  EXPECT_EQ(all.size(), 3u);
  db.StoreAllData("9", all);
  db.FetchAllData("9", all);
  EXPECT_EQ(all.size(), 3u);
  db.DeleteData("9", "Note1");
  EXPECT_EQ(db.FetchData("9", "Note1", "gone"), "gone");

  EXPECT_EQ(db.FetchGameStr("", "", "def"), "def");
}

TEST_F(TempFolderTest, OpeningAConvertedSourceRebuildsItsDatabase) {
  {
    TBDB db(app, Path("club.pbn"), false);
    TFillRecord record(app);
    db.SetValue("1", "Board", record, "1");
    db.FlushGame("1", record, true);
  }
  std::ofstream(Path("club.sql-journal")) << "stale journal";
  TBDB db(app, Path("club.pbn"), false);
  ASSERT_TRUE(db.IsOpen());
  EXPECT_EQ(db.CountRows("Game"), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("club.sql-journal")));
}

TEST_F(TempFolderTest, OldGameTableWithoutNocaseIsRebuiltKeepingRowsAndIDs) {
  std::string file = Path("old.sql");
  std::string columns;
  for (int pos = gcEvent; pos <= gcLead; ++pos) {
    columns += ", " + std::string(kGameColumnNames[pos]);
  }
  Raw(file, "CREATE TABLE Game (ID int" + columns + ", PRIMARY KEY (ID));" +
                "CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key));" +
                "INSERT INTO Game (ID, South, Deal, Lead) VALUES (3, 'Ann', 'N:AK', 'X');" +
                "INSERT INTO Game (ID, South, Deal, Lead) VALUES (17, 'Bob', 'N:QJ', '1');");
  TBDB db(app, file, false);
  ASSERT_TRUE(db.IsOpen());
  EXPECT_EQ(db.CountRows("Game"), 2);
  EXPECT_EQ(db.FetchGameStr("3", "South", ""), "Ann");
  EXPECT_EQ(db.FetchGameStr("17", "South", ""), "Bob");
  EXPECT_FALSE(db.TableExists("TempGame"));
  Statement st = db.Db().Prepare("SELECT count(*) FROM Game WHERE South = 'ANN'");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(0), 1);  // comparisons now ignore case
  st.Reset();
  Statement index = db.Db().Prepare("SELECT 1 FROM sqlite_master WHERE name = 'aDeal'");
  EXPECT_TRUE(index.Step());
}

TEST_F(TempFolderTest, DatesAreNormalisedOnOpen) {
  const std::pair<const char*, const char*> cases[] = {
      {"2020-12-31", "2020.12.31"}, {"12.31.2020", "2020.12.31"}, {"31.12.2020", "2020.31.12"},
      {"2020.12.31", "2020.12.31"}, {"2020-1-5", "2020-1-5"},     {"20-12-2020", "20-12-2020"}};
  {
    TBDB db(app, Path("dates.sql"), false);
    TFillRecord record(app);
    int id = 1;
    for (const auto& [stored, expected] : cases) {
      db.SetValue(std::to_string(id), "Date", record, stored);
      db.SetValue(std::to_string(id), "Deal", record, "N:" + std::to_string(id));
      ++id;
    }
    db.FlushGame(std::to_string(id - 1), record, true);
  }
  TBDB db(app, Path("dates.sql"), false);
  int id = 1;
  for (const auto& [stored, expected] : cases) {
    EXPECT_EQ(db.FetchGameStr(std::to_string(id++), "Date", ""), expected) << stored;
  }
}

TEST_F(TempFolderTest, LeadColumnIsAddedOrResetOnOpen) {
  std::string file = Path("lead.sql");
  std::string columns;
  for (int pos = gcEvent; pos < gcLead; ++pos) {
    columns += ", " + std::string(kGameColumnNames[pos]) + " COLLATE NOCASE";
  }
  Raw(file, "CREATE TABLE Game (ID int" + columns + ", PRIMARY KEY (ID));" +
                "INSERT INTO Game (ID, Deal) VALUES (1, 'N:A');");
  {
    TBDB db(app, file, false);
    EXPECT_EQ(db.FetchGameStr("1", "Lead", ""), "X");
    db.UpdateGame("1", "Lead", "1");
    TFillRecord record(app);
    db.SetValue("2", "Deal", record, "N:B");
    db.SetValue("2", "Lead", record, "SA");  // an old form: a card instead of the verdict
    db.FlushGame("2", record, true);
  }
  TBDB db(app, file, false);
  EXPECT_EQ(db.FetchGameStr("1", "Lead", ""), "X");
  EXPECT_EQ(db.FetchGameStr("2", "Lead", ""), "X");
}

class PlayerTableOnOpen : public TempFolderTest,
                          public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(PlayerTableOnOpen, IsKeptOnlyWhenValid) {
  const auto& [setup, kept] = GetParam();
  std::string file = Path("p.sql");
  {
    TBDB db(app, file, false);
    TFillRecord record(app);
    db.SetValue("1", "OptimumResult", record, "4S N");
    db.SetValue("1", "OptimumScore", record, "NS 420");
    db.FlushGame("1", record, true);
  }
  Raw(file, setup);
  TBDB db(app, file, false);
  EXPECT_EQ(db.TableExists("Player"), kept) << setup;
  EXPECT_EQ(db.FetchGameStr("1", "OptimumResult", "?"), kept ? "4S N" : "?");
  EXPECT_EQ(db.FetchGameStr("1", "OptimumScore", "?"), kept ? "NS 420" : "?");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerTableOnOpen,
    ::testing::Values(std::make_pair("CREATE TABLE Player (IDNo int, Partner, FilterCodes)", false),
                      std::make_pair("CREATE TABLE Player (IDNo int, Bottom, FilterCodes);"
                                     "INSERT INTO Player VALUES (1, 'a', '0123456789');",
                                     false),
                      std::make_pair("CREATE TABLE Player (IDNo int, Bottom, FilterCodes);"
                                     "INSERT INTO Player VALUES (0, 'a', 'short');"
                                     "INSERT INTO Player VALUES (1, 'a', "
                                     "'01234567890123456789012345678901234567890123456');",
                                     true),
                      std::make_pair("CREATE TABLE Player (IDNo int, Bottom, FilterCodes)", true)));

TEST_F(TempFolderTest, DuplicatesAreOfferedForDeletion) {
  for (bool answer : {false, true}) {
    std::string file = Path(answer ? "yes.sql" : "no.sql");
    {
      TBDB db(app, file, false);
      TFillRecord record(app);
      const char* souths[] = {"Ann", "ANN", "ann", "Bob"};
      for (int id = 1; id <= 4; ++id) {
        db.SetValue(std::to_string(id), "Deal", record, "N:AKQ");
        db.SetValue(std::to_string(id), "Date", record, "2024.01.02");
        db.SetValue(std::to_string(id), "South", record, souths[id - 1]);
        db.SetValue(std::to_string(id), "Note1", record, "n");
      }
      db.FlushGame("4", record, true);
    }
    host.questions.clear();
    host.answers = {answer};
    TBDB db(app, file, true);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0],
              "2 duplicate deals in this SQL file.\r\n\r\nDo you want to delete those duplicates?");
    EXPECT_EQ(db.CountRows("Game"), answer ? 2 : 4);
    EXPECT_EQ(db.CountRows("Data"), answer ? 2 : 4);
  }
}

TEST_F(TempFolderTest, NoQuestionWithoutDuplicatesOrWithoutTheCheck) {
  {
    TBDB db(app, Path("u.sql"), false);
    TFillRecord record(app);
    db.SetValue("1", "Deal", record, "N:A");
    db.SetValue("2", "Deal", record, "N:A");
    db.SetValue("2", "South", record, "Other");
    db.FlushGame("2", record, true);
  }
  TBDB db(app, Path("u.sql"), true);
  EXPECT_TRUE(host.questions.empty());
}

TEST_F(TempFolderTest, DeleteDealsRemovesGameDataAndPlayerRows) {
  TBDB db(app, Path("del.sql"), false);
  TFillRecord record(app);
  for (int id = 1; id <= 3; ++id) {
    db.SetValue(std::to_string(id), "Board", record, std::to_string(id));
    db.SetValue(std::to_string(id), "Link", record, "x");
  }
  db.FlushGame("3", record, true);
  db.CreatePlayerTable();
  EXPECT_EQ(db.LastID, "0");
  db.Db().Exec("INSERT INTO Player (IDNo) VALUES (1), (2), (3)");
  db.DeleteDeals({"-999", "1", "3"});
  EXPECT_EQ(db.CountRows("Game"), 1);
  EXPECT_EQ(db.CountRows("Data"), 1);
  EXPECT_EQ(db.CountRows("Player"), 1);
  EXPECT_EQ(host.busyDepth, 0);
  db.LoadFirstLast();
  EXPECT_EQ(db.FirstID, "2");
  EXPECT_EQ(db.LastID, "2");
  EXPECT_EQ(db.GameCount, 1);
  db.DropTable("Player");
  EXPECT_FALSE(db.TableExists("Player"));
}

TEST_F(TempFolderTest, CheckDeclarersListsContractsWithoutDeclarer) {
  TBDB db(app, Path("c.sql"), false);
  TFillRecord record(app);
  const std::pair<const char*, const char*> deals[] = {
      {"4S", ""}, {"Pass", ""}, {"3NT", "S"}, {"", ""}, {"2H", ""}};
  int id = 1;
  for (const auto& [contract, declarer] : deals) {
    db.SetValue(std::to_string(id), "Contract", record, contract);
    db.SetValue(std::to_string(id), "Declarer", record, declarer);
    ++id;
  }
  db.FlushGame("5", record, true);
  db.CheckDeclarers();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "A Contract exists but no Declarer for these ID numbers:\r\n1, 5");
}

TEST_F(TempFolderTest, FixedPlayerIsStoredAndBecomesProgramWide) {
  TBDB db(app, Path("f.sql"), false);
  db.SetFixedPlayer("Zia", true);
  EXPECT_EQ(app.fixedPlayer, "Zia");
  EXPECT_EQ(db.FetchData("0", "FixedPlayer", ""), "Zia");
}

TEST_F(TempFolderTest, CommittedDealsSurviveAnInterruptedConversion) {
  std::string file = Path("abort.sql");
  {
    TBDB db(app, file, false);
    TFillRecord record(app);
    db.SetValue("1", "Board", record, "1");
    db.FlushGame("1", record, true);
    db.Commit();
    db.SetValue("2", "Board", record, "2");
    db.FlushGame("2", record, true);
    // A second reader sees what was committed while the conversion goes on.
    EXPECT_EQ(RawValue(file, "SELECT count(*) FROM Game"), "1");
  }
  EXPECT_EQ(RawValue(file, "SELECT count(*) FROM Game"), "2");  // closing commits
}

TEST_F(TempFolderTest, BackupNamesTakeTheDateAndTheNextFreeLetter) {
  std::string file = Path("x.sql");
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 3, 14), Path("x [Backup 3-14].sql"));
  std::ofstream(Path("x [Backup 3-14].sql")) << "";
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 3, 14), Path("x [Backup 3-14a].sql"));
  std::ofstream(Path("x [Backup 3-14a].sql")) << "";
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 3, 14), Path("x [Backup 3-14b].sql"));
  // A backup of a backup of the same day keeps one tag.
  EXPECT_EQ(TBDB::GetBackupSQLFileName(Path("x [Backup 3-14].sql"), 3, 14),
            Path("x [Backup 3-14b].sql"));
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 12, 1), Path("x [Backup 12-1].sql"));
}

TEST_F(TempFolderTest, BackupCopiesTheDatabase) {
  TBDB db(app, Path("b.sql"), false);
  TFillRecord record(app);
  db.SetValue("5", "Board", record, "5");
  db.FlushGame("5", record, true);
  ASSERT_TRUE(db.BackupDatabase(Path("copy.sql")));
  EXPECT_EQ(RawValue(Path("copy.sql"), "SELECT Board FROM Game WHERE ID=5"), "5");
  EXPECT_FALSE(db.BackupDatabase(Path("missing/copy.sql")));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("missing/copy.sql"), std::string::npos);
}

TEST_F(TempFolderTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
  std::string file = Path("notes.sql");
  std::string content(4096, 'x');
  std::ofstream(file) << content;
  TBDB db(app, file, true);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(file), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(file), content.size());
  // Every operation on a closed database answers with its default.
  EXPECT_EQ(db.GetLastID(), "0");
  EXPECT_EQ(db.CountRows("Game"), 0);
  EXPECT_EQ(db.FetchData("1", "x", "def"), "def");
  TFillRecord record(app);
  db.ReadDeal("1", record, false);
  EXPECT_FALSE(record.Valid);
}

TEST_F(TempFolderTest, AMissingFolderIsReported) {
  TBDB db(app, Path("nowhere/deals.pbn"), false);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("deals.sql"), std::string::npos);
}

TEST_F(TempFolderTest, ALockedFileIsReportedAndKeepsItsRows) {
  std::string file = Path("locked.sql");
  {
    TBDB db(app, file, false);
    TFillRecord record(app);
    db.SetValue("1", "Date", record, "2020-01-01");
    db.FlushGame("1", record, true);
  }
  SqliteDb other;
  other.Open(file, false);
  other.Exec("BEGIN EXCLUSIVE");
  TBDB db(app, file, false);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(file), std::string::npos);
  other.Exec("ROLLBACK");
  EXPECT_EQ(RawValue(file, "SELECT Date FROM Game"), "2020-01-01");
}

}  // namespace
}  // namespace zarvo::files
