/*
 * Tests how deals get into a deal database. DatabaseImporter buffers one deal's Game row and Data
 * rows, and writes them when a different ID arrives or when Flush or Finish is called. ReadPbnFile
 * and ReadLinFile convert fixture files into a TBDB. PbnFile copies each fixture into the
 * temporary folder and opens a TBDB on the copy, so the database is created beside it. It then
 * converts, commits and keeps the SQL path for raw queries. The checks cover re-encoding to UTF-8,
 * the starting values of each deal's row, parse messages and how many reach the host, appending
 * after the last ID, and missing files.
 */
#include "files/deal_importer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "formats/comma_text.h"

namespace zarvo::files {
namespace {

using formats::FromCommaText;
using formats::ReadResult;

// --- Into a deal database ---------------------------------------------------------------

using ImporterTest = testing::TempFolderTest;

TEST_F(ImporterTest, WritesEachDealWholeWhenTheNextOneStarts) {
  TBDB db(app, Path("r.sql"), false);
  DatabaseImporter importer(db);
  importer.SetValue(1, "event", "Club night");
  importer.SetValue(1, "Heading", "not stored");
  importer.SetValue(1, "Board", "1");
  importer.SetValue(1, "Note1", "strong");
  importer.SetValue(9, "Note1", "another deal's row");  // not the pending deal: written at once
  // The pending deal waits, Game row and Data rows alike.
  EXPECT_EQ(db.FetchData("9", "note1", "-"), "another deal's row");
  EXPECT_EQ(db.FetchData("1", "note1", "-"), "-");
  EXPECT_EQ(db.CountRows("Game"), 0);
  // RowPending and PendingId report the buffered deal without writing it.
  EXPECT_TRUE(importer.RowPending());
  EXPECT_EQ(importer.PendingId(), 1);

  importer.SetValue(2, "Board", "2");  // another ID writes deal 1 first
  EXPECT_EQ(db.CountRows("Game"), 1);
  EXPECT_EQ(db.FetchGameStr("1", "Event", "-"), "Club night");
  EXPECT_EQ(db.FetchData("1", "note1", "-"), "strong");
  // Finish writes the pending deal 2 and empties the buffer. GetLastID then reads 2.
  importer.Finish(2);
  EXPECT_FALSE(importer.RowPending());
  EXPECT_EQ(db.GetLastID(), "2");
  // Deal 2 did not inherit deal 1's event: every deal starts from an empty row.
  db.Commit();
  // The commit comes first so that RawValue's own connection can see the rows. Event is empty
  // while Play, Room and Lead start as "?", which gives "||?|?".
  EXPECT_EQ(RawValue(db.SQLPath,
                     "SELECT Event || '|' || Play || '|' || Room || '|' || Lead "
                     "FROM Game WHERE ID=2"),
            "||?|?");

  importer.Flush();  // nothing pending: nothing written
  EXPECT_EQ(db.CountRows("Game"), 2);
}

class PbnFile : public testing::TempFolderTest {
 protected:
  /// Converts a copy of a fixture; the database is left at Path(name + ".sql").
  ReadResult Convert(const std::string& fixture) {
    const std::filesystem::path source =
        std::filesystem::path(ZARVO_FIXTURES_DIR) / "pbn" / fixture;
    // The fixture is copied, so the database created beside the source lands in the temporary
    // folder.
    std::filesystem::copy_file(source, m_dir / fixture);
    TBDB db(app, Path(fixture), true);
    EXPECT_TRUE(db.IsOpen());
    ReadResult result = ReadPbnFile(m_dir / fixture, db, app);
    // The commit comes before Value reads through a separate connection.
    db.Commit();
    m_sql = db.SQLPath;
    return result;
  }
  std::string Value(const std::string& sql) { return RawValue(m_sql, sql); }
  std::string m_sql;
};

TEST_F(PbnFile, Windows1252WithCrLfBecomesUtf8Rows) {
  const ReadResult result = Convert("latin1_crlf.pbn");
  EXPECT_EQ(result.deals, 2);
  EXPECT_EQ(result.invalid, 0);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_TRUE(host.messages.empty());
  // Windows-1252 text in the fixture is stored re-encoded as UTF-8, and both deals carry the
  // event.
  EXPECT_EQ(Value("SELECT Event FROM Game WHERE ID = 1"), "Coupe de l'H\xC3\xA9rault");
  EXPECT_EQ(Value("SELECT Event FROM Game WHERE ID = 2"), "Coupe de l'H\xC3\xA9rault");
  EXPECT_EQ(Value("SELECT West || '|' || Site FROM Game WHERE ID = 1"),
            "Ren\xC3\xA9 M\xC3\xBCller|B\xC3\xA9ziers");
  EXPECT_EQ(Value("SELECT Score || '|' || Contract || '|' || Declarer FROM Game WHERE ID = 1"),
            "-500|5HX|S");
  EXPECT_EQ(Value("SELECT Auction FROM Game WHERE ID = 1"),
            "N,1D,1S,3H,4S,4NT,X,Pass,Pass,5C,X,5H,X,Pass,Pass,Pass");
  // The second deal starts from an empty row, as the first did.
  EXPECT_EQ(Value("SELECT Scoring || '|' || Score || '|' || Declarer || '|' || Room "
                  "FROM Game WHERE ID = 2"),
            "IMP|?||?");
  EXPECT_EQ(Value("SELECT Scoring || '|' || Room FROM Game WHERE ID = 1"), "IMP|?");
  // The file's comment lines are kept as comma text under the Data key _HEADER of deal 1.
  // FromCommaText splits them back into lines.
  EXPECT_EQ(FromCommaText(Value("SELECT Value FROM Data WHERE ID = 1 AND Key = '_HEADER'")),
            (std::vector<std::string>{"% PBN 2.1", "% EXPORT"}));
}

TEST_F(PbnFile, Utf8WithByteOrderMark) {
  const ReadResult result = Convert("utf8_bom.pbn");
  EXPECT_EQ(result.deals, 1);
  EXPECT_EQ(Value("SELECT Event FROM Game"), "Entra\xC3\xAEnement \xE2\x99\xA0");
}

TEST_F(PbnFile, FirstFiveMessagesAreShownAfterTheDeclarerCheck) {
  const ReadResult result = Convert("problems.pbn");
  EXPECT_EQ(result.deals, 1);
  // Six problems are collected for the one deal in result.messages.
  ASSERT_EQ(result.messages.size(), 6u);
  const char* expected[] = {"Illegal Contract \r\n[Contract \"P\"]\r\nLook near line 4",
                            "Non-numeric score \r\n\r\nLook near line 5",
                            "Unknown line format \r\n\r\nLook near line 6",
                            "No space after tag \r\n\r\nLook near line 7",
                            "Missing \" in tag \r\n\r\nLook near line 9",
                            "Optimum Result Table needs 3 values per line \r\nN C\r\n"};
  for (int i = 0; i < 6; ++i) {
    // Each message starts with the source path and the board, then names the problem and the line
    // it was found near.
    EXPECT_EQ(result.messages[i].rfind(Path("problems.pbn") + "\r\n\r\nBoard 7\r\n", 0), 0u);
    EXPECT_NE(result.messages[i].find(expected[i]), std::string::npos) << result.messages[i];
  }
  ASSERT_EQ(host.messages.size(), 6u);
  // The host first gets the declarer check's message, then only the first five parse messages. The
  // sixth stays in result.messages.
  EXPECT_EQ(host.messages[0], "A Contract exists but no Declarer for these ID numbers:\r\n1");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(host.messages[i + 1], result.messages[i]);
  // The deal is stored despite the problems, and the non-numeric score reads "?".
  EXPECT_EQ(Value("SELECT Contract || '|' || Score || '|' || Event || '|' || Date FROM Game"),
            "4S|?|glued|2024.01.01");
  // The OptimumResultTable that had too few values per line is not kept.
  EXPECT_EQ(Value("SELECT OptimumResultTable FROM Game"), "?");
}

TEST_F(PbnFile, AppendsAfterTheLastIDAndReportsAMissingFile) {
  TBDB db(app, Path("more.sql"), true);
  DatabaseImporter importer(db);
  importer.SetValue(4, "Board", "4");
  importer.Flush();
  std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "pbn" / "utf8_bom.pbn",
                             m_dir / "in.pbn");
  const ReadResult result = ReadPbnFile(m_dir / "in.pbn", db, app);
  // The database already ends at deal 4, so the single deal read gets ID 5. Its Board value "1"
  // from the file lands in row 5.
  EXPECT_EQ(result.firstId, 5);
  EXPECT_EQ(result.lastId, 5);
  EXPECT_EQ(db.FetchGameStr("5", "Board", "-"), "1");

  const ReadResult missing = ReadPbnFile(m_dir / "none.pbn", db, app);
  EXPECT_EQ(missing.deals, 0);
  ASSERT_EQ(missing.messages.size(), 1u);
  // The text has two spaces after the colon, and the same message is also shown through the host.
  EXPECT_EQ(missing.messages[0], "File not found:  " + Path("none.pbn"));
  EXPECT_EQ(host.messages.back(), missing.messages[0]);
}

// Through the deal database, as the program opens a file.

using DatabaseRead = testing::TempFolderTest;

TEST_F(DatabaseRead, LinFileBecomesGameAndDataRowsWithTeamImps) {
  const std::string name = "club_teams_2024-03-17.lin";
  std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "lin" / name,
                             m_dir / name);
  TBDB db(app, Path(name), false);
  ASSERT_TRUE(db.IsOpen());
  const ReadResult result = ReadLinFile(Path(name), db, app);
  db.Commit();
  EXPECT_EQ(result.deals, 2);
  EXPECT_EQ(result.invalid, 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(db.CountRows("Game"), 2);

  auto game = [&db](const char* id, const char* column) {
    return db.FetchGameStr(id, column, "<none>");
  };
  EXPECT_EQ(game("1", "Date"), "2024.03.17");
  EXPECT_EQ(game("1", "Event"), "Club Teams");
  EXPECT_EQ(game("1", "Room"), "Open");
  EXPECT_EQ(game("2", "Room"), "Closed");
  EXPECT_EQ(game("1", "Board"), "1");
  EXPECT_EQ(game("1", "South"), "Ren\u00e9");  // Windows-1252 in the file
  EXPECT_EQ(game("2", "West"), "Will");
  EXPECT_EQ(game("2", "East"), "Robot");
  EXPECT_EQ(game("1", "Vulnerable"), "All");
  EXPECT_EQ(game("1", "Auction"), "S,1NT=1=,Pass,3NT,Pass,Pass,Pass");
  EXPECT_EQ(game("1", "Contract"), "3NT");
  EXPECT_EQ(game("1", "Declarer"), "S");
  EXPECT_EQ(game("1", "Result"), "12");
  EXPECT_EQ(game("1", "Play"), "W,D2,D6,DT,DA,*");
  EXPECT_EQ(game("1", "Score"), "690");
  EXPECT_EQ(game("2", "Score"), "150");
  // The first room's IMPs are written when the second room is stored.
  EXPECT_EQ(game("1", "ScoreIMP"), "11");
  EXPECT_EQ(game("2", "ScoreIMP"), "-11");
  EXPECT_EQ(game("2", "Lead"), "<none>");  // the router's fresh "?" columns

  EXPECT_EQ(db.FetchData("1", "Note1", "<none>"), "15-17");
  EXPECT_EQ(db.FetchData("1", "NAGs", "<none>"), "15");
  EXPECT_EQ(db.FetchData("1", "Round", "<none>"), "Round 2");
  EXPECT_EQ(db.FetchData("1", "CarryOver", "<none>"), "0,5");
  // Only deal 1 has a CarryOver row.
  EXPECT_EQ(db.FetchData("2", "CarryOver", "<none>"), "<none>");
  EXPECT_EQ(db.FetchData("2", "TeamEW", "<none>"), "Blue");

  // Read again into the same database: the deals are appended after the last ID.
  const ReadResult again = ReadLinFile(Path(name), db, app);
  EXPECT_EQ(again.deals, 2);
  // The second read becomes deals 3 and 4, and deal 3 gets the same 11 IMPs. So rooms are paired
  // within the deals of that read.
  EXPECT_EQ(db.GetLastID(), "4");
  EXPECT_EQ(game("3", "Room"), "Open");
  EXPECT_EQ(game("3", "ScoreIMP"), "11");
}

TEST_F(DatabaseRead, MissingFileIsReported) {
  TBDB db(app, Path("gone.lin"), false);
  const ReadResult result = ReadLinFile(Path("gone.lin"), db, app);
  // No deal is written, and the host shows the same "File not found" text that the result holds.
  EXPECT_EQ(result.deals, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "File not found:  " + Path("gone.lin"));
  EXPECT_EQ(db.CountRows("Game"), 0);
}

}  // namespace
}  // namespace zarvo::files
