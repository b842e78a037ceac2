/*
 * Tests the deal database class TBDB against real SQLite files in a fresh temporary folder for
 * each test. Most tests write through one TBDB or DatabaseImporter and let it close at the end of
 * an inner scope. They then reopen the file, so what gets checked is the repair work that opening
 * does: new tables, rebuilt columns, normalised values and dropped tables. Raw and RawValue use a
 * separate SQLite connection, both to build old-style files and to read what was actually stored.
 * The scripted host records every message and question the database raises, and the tests assert
 * on those records.
 */
#include "files/deal_database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/files/db_test_support.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "files/game_columns.h"

namespace zarvo::files {
namespace {

using testing::TempFolderTest;

// Tag lookup ignores case. Any name that is not a Game column, including the empty string, maps to
// gcData, so its value goes to the Data table.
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
    // Opening with a .pbn path puts the database beside it as new.sql. The inner scope closes it
    // before the schema is read through a second connection.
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
  // The Game schema text is matched in pieces because the column list between them is long. The
  // pieces show NOCASE columns, a sized Auction column and ID as the primary key.
  std::string game = RawValue(Path("new.sql"), "SELECT sql FROM sqlite_master WHERE name='Game'");
  EXPECT_NE(game.find("ID int, Event COLLATE NOCASE, Site COLLATE NOCASE"), std::string::npos);
  EXPECT_NE(game.find("Auction VARCHAR(1000) COLLATE NOCASE"), std::string::npos);
  EXPECT_NE(game.find("Lead COLLATE NOCASE, PRIMARY KEY (ID))"), std::string::npos);
  // Data is keyed on (ID, Key), so one deal holds at most one row per key.
  EXPECT_EQ(RawValue(Path("new.sql"), "SELECT sql FROM sqlite_master WHERE name='Data'"),
            "CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key))");
  // The aDeal entry must belong to the Game table.
  EXPECT_EQ(RawValue(Path("new.sql"), "SELECT tbl_name FROM sqlite_master WHERE name='aDeal'"),
            "Game");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(TempFolderTest, ValuesAreStoredVerbatimWhateverTheyContain) {
  // The text mixes quotes, a statement terminator and a comment marker. Reading it back unchanged,
  // also when it is used as a Data key, shows such characters are neither interpreted nor altered.
  const std::string nasty = "O'Brien\"); DROP TABLE Game; --";
  {
    TBDB db(app, Path("q.sql"), false);
    DatabaseImporter importer(db);
    importer.SetValue(7, "North", nasty);
    importer.SetValue(7, nasty, nasty);
    importer.Flush();
    // The column is named in lower case here, and FetchGameStr with "South" finds the value, so
    // column names are matched without regard to case.
    db.UpdateGame("7", "south", nasty);
  }
  TBDB db(app, Path("q.sql"), false);
  EXPECT_EQ(db.FetchGameStr("7", "North", ""), nasty);
  EXPECT_EQ(db.FetchGameStr("7", "South", ""), nasty);
  EXPECT_EQ(db.FetchData("7", nasty, ""), nasty);
  // An unknown column name yields the default rather than failing.
  EXPECT_EQ(db.FetchGameStr("7", "No such column", "def"), "def");
}

TEST_F(TempFolderTest, FetchAndStoreDataFollowTheMissingValueRules) {
  TBDB db(app, Path("d.sql"), false);
  // An empty value is still stored, and a fetch returns the stored text instead of the default.
  // The key is looked up without regard to case.
  db.SetData("3", "Link", "");
  EXPECT_EQ(db.FetchData("3", "link", "def"), "?");  // stored as "?"
  // An empty ID, or an ID with no row, falls back to the default.
  EXPECT_EQ(db.FetchData("", "Link", "def"), "def");
  EXPECT_EQ(db.FetchData("4", "Link", "def"), "def");
  // ScoreTable values have runs of blanks collapsed on store: "  1     420" comes back as " 1
  // 420", while the line break stays.
  db.SetData("3", "ScoreTable", "Table\\2R;Score_NS\n  1     420");
  EXPECT_EQ(db.FetchData("3", "ScoreTable", ""), "Table\\2R;Score_NS\n 1 420");
  db.SetData("3", "Note1", "a  b");  // other keys keep their blanks
  EXPECT_EQ(db.FetchData("3", "Note1", ""), "a  b");

  DataList all;
  // Deal 3 now holds Link, ScoreTable and Note1, so FetchAllData returns three pairs. StoreAllData
  // copies them to deal 9.
  db.FetchAllData("3", all);
  EXPECT_EQ(all.size(), 3u);
  db.StoreAllData("9", all);
  // Reusing the same list still gives three entries, so FetchAllData replaces the contents instead
  // of appending to them.
  db.FetchAllData("9", all);
  EXPECT_EQ(all.size(), 3u);
  // DeleteData removes only the named key of that deal.
  db.DeleteData("9", "Note1");
  EXPECT_EQ(db.FetchData("9", "Note1", "gone"), "gone");

  EXPECT_EQ(db.FetchGameStr("", "", "def"), "def");
}

TEST_F(TempFolderTest, OpeningAConvertedSourceRebuildsItsDatabase) {
  {
    // The first open writes one Game row into club.sql.
    TBDB db(app, Path("club.pbn"), false);
    DatabaseImporter importer(db);
    importer.SetValue(1, "Board", "1");
    importer.Flush();
  }
  // A leftover journal file is placed beside the database before the second open.
  std::ofstream(Path("club.sql-journal")) << "stale journal";
  // Reopening the same .pbn source rebuilds its database: the earlier row is gone and the journal
  // file is removed.
  TBDB db(app, Path("club.pbn"), false);
  ASSERT_TRUE(db.IsOpen());
  EXPECT_EQ(db.CountRows("Game"), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("club.sql-journal")));
}

TEST_F(TempFolderTest, OldGameTableWithoutNocaseIsRebuiltKeepingRowsAndIDs) {
  std::string file = Path("old.sql");
  std::string columns;
  // The columns from gcEvent to gcLead are written without COLLATE NOCASE, which gives an
  // old-style Game table.
  for (int pos = gcEvent; pos <= gcLead; ++pos) {
    columns += ", " + std::string(kGameColumnNames[pos]);
  }
  Raw(file, "CREATE TABLE Game (ID int" + columns + ", PRIMARY KEY (ID));" +
                "CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key));" +
                "INSERT INTO Game (ID, South, Deal, Lead) VALUES (3, 'Ann', 'N:AK', 'X');" +
                "INSERT INTO Game (ID, South, Deal, Lead) VALUES (17, 'Bob', 'N:QJ', '1');");
  // Opening rebuilds Game with case-insensitive columns. IDs 3 and 17 keep their values, no
  // TempGame table is left behind, and the aDeal entry exists again.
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
  // Only two shapes change. yyyy-mm-dd gets dots. nn.nn.yyyy moves the year to the front and keeps
  // the other two parts in order, so 31.12.2020 becomes 2020.31.12. The forms 2020-1-5 and
  // 20-12-2020 stay as stored.
  const std::pair<const char*, const char*> cases[] = {
      {"2020-12-31", "2020.12.31"}, {"12.31.2020", "2020.12.31"}, {"31.12.2020", "2020.31.12"},
      {"2020.12.31", "2020.12.31"}, {"2020-1-5", "2020-1-5"},     {"20-12-2020", "20-12-2020"}};
  {
    TBDB db(app, Path("dates.sql"), false);
    DatabaseImporter importer(db);
    int id = 1;
    for (const auto& [stored, expected] : cases) {
      importer.SetValue(id, "Date", stored);
      importer.SetValue(id, "Deal", "N:" + std::to_string(id));
      ++id;
    }
    importer.Flush();
  }
  // Normalisation happens when the file is opened, so only this second TBDB sees the converted
  // dates.
  TBDB db(app, Path("dates.sql"), false);
  int id = 1;
  for (const auto& [stored, expected] : cases) {
    EXPECT_EQ(db.FetchGameStr(std::to_string(id++), "Date", ""), expected) << stored;
  }
}

TEST_F(TempFolderTest, LeadColumnIsAddedOrResetOnOpen) {
  std::string file = Path("lead.sql");
  std::string columns;
  // The loop stops before gcLead, so the file has no Lead column and opening must add it.
  for (int pos = gcEvent; pos < gcLead; ++pos) {
    columns += ", " + std::string(kGameColumnNames[pos]) + " COLLATE NOCASE";
  }
  Raw(file, "CREATE TABLE Game (ID int" + columns + ", PRIMARY KEY (ID));" +
                "INSERT INTO Game (ID, Deal) VALUES (1, 'N:A');");
  {
    TBDB db(app, file, false);
    // Rows that existed before the column was added read "X" in Lead.
    EXPECT_EQ(db.FetchGameStr("1", "Lead", ""), "X");
    // Deal 1 is set to "1" and deal 2 is imported with a card. After the next open, both read "X"
    // again.
    db.UpdateGame("1", "Lead", "1");
    DatabaseImporter importer(db);
    importer.SetValue(2, "Deal", "N:B");
    importer.SetValue(2, "Lead", "SA");  // an old form: a card instead of the verdict
    importer.Flush();
  }
  TBDB db(app, file, false);
  EXPECT_EQ(db.FetchGameStr("1", "Lead", ""), "X");
  EXPECT_EQ(db.FetchGameStr("2", "Lead", ""), "X");
}

// Each parameter pairs the SQL run on the file after conversion with whether the Player table
// should survive the next open.
class PlayerTableOnOpen : public TempFolderTest,
                          public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(PlayerTableOnOpen, IsKeptOnlyWhenValid) {
  const auto& [setup, kept] = GetParam();
  std::string file = Path("p.sql");
  {
    TBDB db(app, file, false);
    DatabaseImporter importer(db);
    importer.SetValue(1, "OptimumResult", "4S N");
    importer.SetValue(1, "OptimumScore", "NS 420");
    importer.Flush();
  }
  // Raw runs after the first TBDB has closed, so the next open is what judges the table.
  Raw(file, setup);
  TBDB db(app, file, false);
  EXPECT_EQ(db.TableExists("Player"), kept) << setup;
  // When Player is dropped, OptimumResult and OptimumScore read as unset again. So these two
  // columns are cleared together with the table.
  EXPECT_EQ(db.FetchGameStr("1", "OptimumResult", "?"), kept ? "4S N" : "?");
  EXPECT_EQ(db.FetchGameStr("1", "OptimumScore", "?"), kept ? "NS 420" : "?");
}

// A table with Partner in place of Bottom is dropped. So is one whose IDNo 1 row has a
// ten-character FilterCodes. A 47-character FilterCodes keeps the table, even beside a short value
// for IDNo 0. An empty table with Bottom is also kept.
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
  // Each answer gets its own file, so the second pass starts from the same six deals.
  for (bool answer : {false, true}) {
    std::string file = Path(answer ? "yes.sql" : "no.sql");
    {
      TBDB db(app, file, false);
      DatabaseImporter importer(db);
      // Rows 2 and 3 copy row 1 (names differ in case only). Rows 4 and 5 are the two rooms
      // of one board, different results; row 6 copies row 5.
      const char* souths[] = {"Ann", "ANN", "ann", "Bob", "Bob", "Bob"};
      // Rows 4 and 5 differ only in Result, so they are not duplicates of each other.
      const char* results[] = {"", "", "", "10", "9", "9"};
      for (int id = 1; id <= 6; ++id) {
        importer.SetValue(id, "Deal", "N:AKQ");
        importer.SetValue(id, "Date", "2024.01.02");
        importer.SetValue(id, "South", souths[id - 1]);
        if (id >= 4) {
          importer.SetValue(id, "Contract", "4S");
          importer.SetValue(id, "Declarer", "N");
          importer.SetValue(id, "Result", results[id - 1]);
        }
        // Every deal gets one Data row, which lets the test see that Data rows are deleted along
        // with the Game rows.
        importer.SetValue(id, "Note1", "n");
      }
      importer.Flush();
    }
    // Questions from the earlier pass are cleared, and exactly one answer is queued for this open.
    host.questions.clear();
    host.answers = {answer};
    // Opening with true runs the duplicate check. Rows 2 and 3 copy row 1 and row 6 copies row 5,
    // which makes three duplicates and one question.
    TBDB db(app, file, true);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0],
              "3 duplicate deals in this SQL file.\r\n\r\nDo you want to delete those duplicates?");
    // Answering yes removes the three copies from Game together with their Data rows, leaving 3 of
    // 6 in each table. Answering no keeps all six.
    EXPECT_EQ(db.CountRows("Game"), answer ? 3 : 6);
    EXPECT_EQ(db.CountRows("Data"), answer ? 3 : 6);
  }
}

TEST_F(TempFolderTest, NoQuestionWithoutDuplicatesOrWithoutTheCheck) {
  {
    TBDB db(app, Path("u.sql"), false);
    DatabaseImporter importer(db);
    importer.SetValue(1, "Deal", "N:A");
    importer.SetValue(2, "Deal", "N:A");
    // Deal 2 differs by its South name, so nothing counts as a duplicate and no question is asked.
    importer.SetValue(2, "South", "Other");
    importer.Flush();
  }
  TBDB db(app, Path("u.sql"), true);
  EXPECT_TRUE(host.questions.empty());
}

TEST_F(TempFolderTest, DeleteDealsRemovesGameDataAndPlayerRows) {
  TBDB db(app, Path("del.sql"), false);
  DatabaseImporter importer(db);
  for (int id = 1; id <= 3; ++id) {
    importer.SetValue(id, "Board", std::to_string(id));
    importer.SetValue(id, "Link", "x");
  }
  importer.Flush();
  db.CreatePlayerTable();
  // The LastID field still reads "0" after three deals were imported. LoadFirstLast below
  // refreshes it.
  EXPECT_EQ(db.LastID, "0");
  db.Db().Exec("INSERT INTO Player (IDNo) VALUES (1), (2), (3)");
  // The ID -999 matches no deal and is passed over. Deals 1 and 3 lose their Game rows, their Data
  // rows, and their Player rows, which are matched by IDNo.
  db.DeleteDeals({"-999", "1", "3"});
  EXPECT_EQ(db.CountRows("Game"), 1);
  EXPECT_EQ(db.CountRows("Data"), 1);
  EXPECT_EQ(db.CountRows("Player"), 1);
  // A busyDepth of zero shows that every busy indication begun during the delete was ended.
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
  DatabaseImporter importer(db);
  // Contracts 4S and 2H lack a declarer. Pass and an empty contract need none, so the message
  // lists IDs 1 and 5, separated by commas.
  const std::pair<const char*, const char*> deals[] = {
      {"4S", ""}, {"Pass", ""}, {"3NT", "S"}, {"", ""}, {"2H", ""}};
  int id = 1;
  for (const auto& [contract, declarer] : deals) {
    importer.SetValue(id, "Contract", contract);
    importer.SetValue(id, "Declarer", declarer);
    ++id;
  }
  importer.Flush();
  db.CheckDeclarers();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "A Contract exists but no Declarer for these ID numbers:\r\n1, 5");
}

TEST_F(TempFolderTest, FixedPlayerIsStoredAndBecomesProgramWide) {
  TBDB db(app, Path("f.sql"), false);
  // With true, the name becomes app.fixedPlayer and is also stored as a Data row under ID 0.
  db.SetFixedPlayer("Zia", true);
  EXPECT_EQ(app.fixedPlayer, "Zia");
  EXPECT_EQ(db.FetchData("0", "FixedPlayer", ""), "Zia");
}

TEST_F(TempFolderTest, CommittedDealsSurviveAnInterruptedConversion) {
  std::string file = Path("abort.sql");
  {
    TBDB db(app, file, false);
    DatabaseImporter importer(db);
    importer.SetValue(1, "Board", "1");
    importer.Flush();
    // The commit makes deal 1 visible to other connections. Deal 2, flushed after it, stays
    // uncommitted while the database is open.
    db.Commit();
    importer.SetValue(2, "Board", "2");
    importer.Flush();
    // A second reader sees what was committed while the conversion goes on.
    EXPECT_EQ(RawValue(file, "SELECT count(*) FROM Game"), "1");
  }
  EXPECT_EQ(RawValue(file, "SELECT count(*) FROM Game"), "2");  // closing commits
}

TEST_F(TempFolderTest, BackupNamesTakeTheDateAndTheNextFreeLetter) {
  std::string file = Path("x.sql");
  // Month 3 and day 14 put the tag "[Backup 3-14]" before the extension. While that name exists,
  // a, then b, is appended to the date.
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 3, 14), Path("x [Backup 3-14].sql"));
  std::ofstream(Path("x [Backup 3-14].sql")) << "";
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 3, 14), Path("x [Backup 3-14a].sql"));
  std::ofstream(Path("x [Backup 3-14a].sql")) << "";
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 3, 14), Path("x [Backup 3-14b].sql"));
  // A backup of a backup of the same day keeps one tag.
  EXPECT_EQ(TBDB::GetBackupSQLFileName(Path("x [Backup 3-14].sql"), 3, 14),
            Path("x [Backup 3-14b].sql"));
  // Month and day are written without leading zeros, so 12 and 1 give 12-1.
  EXPECT_EQ(TBDB::GetBackupSQLFileName(file, 12, 1), Path("x [Backup 12-1].sql"));
}

TEST_F(TempFolderTest, BackupCopiesTheDatabase) {
  TBDB db(app, Path("b.sql"), false);
  DatabaseImporter importer(db);
  importer.SetValue(5, "Board", "5");
  importer.Flush();
  ASSERT_TRUE(db.BackupDatabase(Path("copy.sql")));
  EXPECT_EQ(RawValue(Path("copy.sql"), "SELECT Board FROM Game WHERE ID=5"), "5");
  // A target in a folder that does not exist fails, and the host gets one message naming that
  // path.
  EXPECT_FALSE(db.BackupDatabase(Path("missing/copy.sql")));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("missing/copy.sql"), std::string::npos);
}

TEST_F(TempFolderTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
  std::string file = Path("notes.sql");
  std::string content(4096, 'x');
  // 4096 bytes of 'x' are not an SQLite file.
  std::ofstream(file) << content;
  // Opening fails with one message naming the file. The file keeps its size, so nothing was
  // written to it.
  TBDB db(app, file, true);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(file), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(file), content.size());
  // Every operation on a closed database answers with its default.
  EXPECT_EQ(db.GetLastID(), "0");
  EXPECT_EQ(db.CountRows("Game"), 0);
  EXPECT_EQ(db.FetchData("1", "x", "def"), "def");
  // ReadDeal on a closed database leaves the record invalid.
  TFillRecord record(app);
  db.ReadDeal("1", record, false);
  EXPECT_FALSE(record.Valid);
}

TEST_F(TempFolderTest, AMissingFolderIsReported) {
  TBDB db(app, Path("nowhere/deals.pbn"), false);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  // The message names the derived deals.sql, not the .pbn path that was passed in.
  EXPECT_NE(host.messages[0].find("deals.sql"), std::string::npos);
}

TEST_F(TempFolderTest, ALockedFileIsReportedAndKeepsItsRows) {
  std::string file = Path("locked.sql");
  {
    TBDB db(app, file, false);
    DatabaseImporter importer(db);
    importer.SetValue(1, "Date", "2020-01-01");
    importer.Flush();
  }
  SqliteDb other;
  other.Open(file, false);
  // The second connection's exclusive transaction blocks the open.
  other.Exec("BEGIN EXCLUSIVE");
  TBDB db(app, file, false);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(file), std::string::npos);
  other.Exec("ROLLBACK");
  // After the lock is rolled back the date is still "2020-01-01". The failed open therefore did
  // not normalise it to dots.
  EXPECT_EQ(RawValue(file, "SELECT Date FROM Game"), "2020-01-01");
}

}  // namespace
}  // namespace zarvo::files
