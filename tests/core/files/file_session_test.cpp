/*
 * Tests for TBridgeINI, the session over an SQL deal file. They cover its name helpers, the dated
 * new-file name, score-table text, titles and error summaries, how two-table boards are paired,
 * and the copy, merge, sort, append and save-dialog paths. Each fixture test builds its files with
 * FileBuilder in the temporary folder and closes them before a session opens one. Results are
 * checked through the session's own accessors or by querying the written file with Column. The
 * fake host records messages, questions, save requests and progress, and hands out queued save
 * paths and yes/no answers in the order the session asks for them.
 */
#include "files/file_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/session_test_support.h"
#include "files/game_columns.h"

namespace zarvo::files {
namespace {

using testing::Column;
using testing::DealRow;
using testing::DealText;
using testing::FileBuilder;
using testing::Ids;

// Fixture whose Path resolves a name inside the test's temporary folder m_dir.
class SessionTest : public testing::TempFolderTest {
 protected:
  /// A file of deals first..last (Note1 rows), closed again.
  std::string MakeFile(const std::string& name, int first, int last, unsigned seedBase = 0) {
    std::string path = Path(name);
    // seedBase shifts the deal text: MakeFile("b.sql", 1, 5, 50) gives ID 3 the text DealText(53),
    // while the Note1 value stays "note 3".
    FileBuilder(app, path).Deals(first, last, seedBase);
    return path;
  }
};

// Only what precedes the first dot is kept, so "club.2024.pbn" keeps "club" and a name that starts
// with a dot keeps nothing.
TEST(SessionNames, RemoveFileEXTCutsAtTheFirstDot) {
  EXPECT_EQ(RemoveFileEXT("club.2024.pbn"), "club");
  EXPECT_EQ(RemoveFileEXT("plain"), "plain");
  EXPECT_EQ(RemoveFileEXT(".hidden"), "");
}

// The extension is compared without regard to case, so ".SQL" is kept as it is; only a trailing
// ".sql" counts, so "Smith.Jones by date" still gets one.
TEST(SessionNames, WithSQLExtensionAddsItOnce) {
  EXPECT_EQ(WithSQLExtension("a/b"), "a/b.sql");
  EXPECT_EQ(WithSQLExtension("a/b.SQL"), "a/b.SQL");
  // A dot inside the name is no extension to replace.
  EXPECT_EQ(WithSQLExtension("Smith.Jones by date"), "Smith.Jones by date.sql");
}

// The name is folder, prefix, month-day, an optional letter and the extension. The bare date is
// tried first, then "a", "b" and so on while a file of that name exists. A trailing "/" is not
// doubled, and an empty folder gives the bare name.
TEST_F(SessionTest, GetNewFileNameTriesLettersAfterTheDate) {
  std::string folder = m_dir.string();
  EXPECT_EQ(TBridgeINI::GetNewFileName(folder, "DD ", ".csv", 3, 14), Path("DD 3-14.csv"));
  testing::WriteText(Path("DD 3-14.csv"), "x");
  EXPECT_EQ(TBridgeINI::GetNewFileName(folder + "/", "DD ", ".csv", 3, 14), Path("DD 3-14a.csv"));
  testing::WriteText(Path("DD 3-14a.csv"), "x");
  EXPECT_EQ(TBridgeINI::GetNewFileName(folder, "DD ", ".csv", 3, 14), Path("DD 3-14b.csv"));
  // A Windows-style folder separator is taken as one.
  EXPECT_EQ(TBridgeINI::GetNewFileName(folder + "\\", "DD ", ".csv", 12, 1),
            folder + "\\DD 12-1.csv");
  EXPECT_EQ(TBridgeINI::GetNewFileName("", "DD ", ".sql", 1, 2), "DD 1-2.sql");
}

// In the header, a backslash format such as "\2R" becomes one space and absorbs the following
// semicolon, while a plain semicolon becomes a space. Quotes are stripped from the rows and the
// CRLF row breaks stay.
TEST(SessionTables, ReadFixedTableDropsFormatsQuotesAndLineFeeds) {
  std::string table = "Declarer;Denomination\\2R;Result\\2R\r\nN \"NT\" 9\r\nS \"S\" 10";
  EXPECT_EQ(TBridgeINI::ReadFixedTable(table), "Declarer Denomination Result \r\nN NT 9\r\nS S 10");
  EXPECT_EQ(TBridgeINI::ReadFixedTable("Rank\\2R"), "Rank ");
}

// The builder is a temporary inside braces, so the file is closed before the session opens it;
// Players adds analysis rows for deals 1 and 2.
TEST_F(SessionTest, OpeningASqlFileSetsTitleAndPlayerFlag) {
  { FileBuilder(app, Path("club.night.sql")).Deals(1, 2).Players({1, 2}); }
  TBridgeINI session(app, Path("club.night.sql"), true);
  ASSERT_TRUE(session.IsOpen());
  // The source title cuts the file name at its first dot, so "club.night.sql" gives "club".
  EXPECT_EQ(session.SourceTitle, "club");
  EXPECT_TRUE(session.HasPlayerTable);
  EXPECT_EQ(session.IDListSQL, kDefaultIDListSQL);
  // The default ID list query returns only deals with Player rows, here 1 and 2.
  EXPECT_EQ(session.ListIDs(session.IDListSQL), Ids(1, 2));

  // The title needs a processed deal: it joins the event "Club night", the source title and any
  // TitleSuffix with "  -  ".
  session.ProcessDeal("1", false);
  EXPECT_EQ(session.GetTitle(), "Club night  -  club");
  session.FillRecord.TitleSuffix = "Round 2";
  EXPECT_EQ(session.GetTitle(), "Club night  -  club  -  Round 2");
  // An event of "?" counts as no event, and with the suffix cleared only the source title is left.
  session.FillRecord.Tag(gcEvent) = "?";
  session.FillRecord.TitleSuffix.clear();
  EXPECT_EQ(session.GetTitle(), "club");
}

// One message carries the count of all errors and then the first four, each followed by CRLF. The
// fifth is counted but not listed.
TEST_F(SessionTest, ShowErrorsSummarisesTheFirstFourOnce) {
  TBridgeINI session(app, Path("e.sql"), false);
  session.SourceTitle = "week";
  session.Errors = {"one", "two", "three", "four", "five"};
  session.ShowErrors();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "5 errors found in week\r\n\r\none\r\ntwo\r\nthree\r\nfour\r\n");
  // ShowErrors empties the list, so a second call has nothing to report and sends no message.
  EXPECT_TRUE(session.Errors.empty());
  session.ShowErrors();  // nothing left to show
  EXPECT_EQ(host.messages.size(), 1u);

  std::vector<std::string> target;
  session.Errors = {"only"};
  // With a target vector the summary lands there instead of going to the host. The count is not
  // pluralised ("1 errors").
  session.ShowErrors(&target);
  EXPECT_EQ(target, std::vector<std::string>{"1 errors found in week\r\n\r\nonly\r\n"});
  EXPECT_EQ(host.messages.size(), 1u);
}

// IDs 2 and 5 share one board, ID 3 has a board of its own, and IDs 7 and 8 share a third board
// whose rooms are already written.
TEST_F(SessionTest, RoomsOfTwoTablesAreAssignedByID) {
  std::string board = DealText(77);
  {
    FileBuilder b(app, Path("t.sql"));
    DealRow row;
    row.deal = board;
    row.id = 2;
    row.north = "Anne";
    b.Deal(row);
    row.id = 5;
    row.north = "";
    b.Deal(row);
    row.id = 3;  // another board
    row.deal = DealText(78);
    b.Deal(row);
    // A board whose rooms are already known keeps them.
    row.deal = DealText(79);
    row.id = 7;
    row.room = "Closed";
    b.Deal(row);
    row.id = 8;
    row.room = "Open";
    b.Deal(row);
  }
  TBridgeINI session(app, Path("t.sql"), false);
  // Processing 5 finds its twin 2. Tables are ordered by ID, so 5 sits at index 1, and the rooms
  // are written back: the lower ID becomes "Open" and the higher "Closed".
  session.ProcessDeal("5", false);
  EXPECT_EQ(session.TableIDs, (std::vector<std::string>{"2", "5"}));
  EXPECT_EQ(session.TableIndex, 1);
  // The North player names a table; an empty North its index.
  EXPECT_EQ(session.TableNames, (std::vector<std::string>{"Anne", "1"}));
  EXPECT_EQ(session.FetchGameStr("2", "Room", ""), "Open");
  EXPECT_EQ(session.FetchGameStr("5", "Room", ""), "Closed");
  EXPECT_EQ(session.FillRecord.Tag(gcRoom), "Closed");
  // Team names come from the table names worked out above.
  EXPECT_EQ(session.TeamNames[0], "Anne");
  EXPECT_EQ(session.TeamNames[1], "1");
  // LoadOtherTable reads the twin row, ID 2, into OtherTable.
  ASSERT_TRUE(session.LoadOtherTable());
  EXPECT_EQ(session.OtherTable.ID, "2");
  EXPECT_EQ(session.OtherTable.Contract, "4S");
  EXPECT_EQ(session.OtherTable.Declarer, "S");
  EXPECT_EQ(session.OtherTable.Result, 10);

  // A board played at one table yields a single entry and no other table to load.
  session.ProcessDeal("3", false);
  EXPECT_EQ(session.TableIDs, std::vector<std::string>{"3"});
  EXPECT_EQ(session.TableNames, std::vector<std::string>{"Open"});
  EXPECT_EQ(session.TableIndex, 0);
  EXPECT_FALSE(session.LoadOtherTable());

  // With rooms already recorded no table names are built, and the stored rooms are left as they
  // were.
  session.ProcessDeal("8", false);
  EXPECT_EQ(session.TableIDs, (std::vector<std::string>{"7", "8"}));
  EXPECT_TRUE(session.TableNames.empty());
  EXPECT_EQ(session.FetchGameStr("7", "Room", ""), "Closed");
  EXPECT_EQ(session.FetchGameStr("8", "Room", ""), "Open");
}

// The fixed player sits West only in ID 2, and the name is matched regardless of case.
TEST_F(SessionTest, NextOrPriorShowsTheFixedPlayersTable) {
  std::string board = DealText(5);
  {
    FileBuilder b(app, Path("f.sql"));
    DealRow row;
    row.deal = board;
    row.id = 1;
    b.Deal(row);
    row.id = 2;
    row.west = "FIXED one";
    b.Deal(row);
  }
  // fixedPlayer is set before the session opens, so the first ProcessDeal already sees it.
  app.fixedPlayer = "fixed ONE";
  TBridgeINI session(app, Path("f.sql"), false);
  // With the next-or-prior flag set, asking for 1 moves to the twin table 2, where the fixed
  // player sits, and returns that ID.
  EXPECT_EQ(session.ProcessDeal("1", true), "2");
  EXPECT_EQ(session.FillRecord.ID, "2");
  EXPECT_EQ(session.TableIndex, 1);
  // Jumping straight to a table keeps it.
  EXPECT_EQ(session.ProcessDeal("1", false), "1");
  EXPECT_EQ(session.TableIndex, 0);
}

// Contract and declarer "?" mark the result as unrecorded; East "Fix" is later matched by
// fixedPlayer "fix".
TEST_F(SessionTest, ProcessDealLoadsNotesTeamsAndThePar) {
  {
    FileBuilder b(app, Path("n.sql"));
    DealRow row;
    row.id = 1;
    row.contract = "?";
    row.declarer = "?";
    row.east = "Fix";
    b.Deal(row);
    b.Db().UpdateGame("1", "OptimumResult", "3N E");
    b.Db().UpdateGame("1", "OptimumScore", "NS 400");
    // Notes are stored out of order to check that they come back sorted.
    b.Data(1, "Note2", "transfer").Data(1, "Note10", "ten").Data(1, "Note1", "strong");
    b.Data(1, "PlayNoteSK", "deceptive").Data(1, "PlayNoteD2", "count");
    b.Data(1, "TeamNS", "Lions").Data(1, "TeamEW", "Tigers");
    b.Data(1, "ScoreTable", "Contract;Declarer\r\n4S S");
  }
  TBridgeINI session(app, Path("n.sql"), false);
  // fixedPlayer is read during ProcessDeal, so setting it after the session opens still takes
  // effect.
  app.fixedPlayer = "fix";
  session.ProcessDeal("1", false);
  // Note numbers are padded to two digits ("Note1" becomes "01") and sorted. Play notes are keyed
  // by their suffix, so "D2" sorts before "SK".
  EXPECT_EQ(session.Notes, (std::vector<std::string>{"01=strong", "02=transfer", "10=ten"}));
  EXPECT_EQ(session.PlayNotes, (std::vector<std::string>{"D2=count", "SK=deceptive"}));
  EXPECT_EQ(session.TeamNS, "Lions");
  EXPECT_EQ(session.TeamEW, "Tigers");
  // The fixed player sits East: the East-West team is named first.
  EXPECT_EQ(session.TeamNames[0], "Tigers");
  EXPECT_EQ(session.TeamNames[1], "Lions");
  // A ScoreTable data row makes the score table available.
  EXPECT_TRUE(session.ScoreTableOffered);
  // Nothing recorded: the deal is played in its par contract.
  EXPECT_TRUE(session.ContractFromPar);
  EXPECT_EQ(session.FillRecord.Contract, session.FillRecord.ParContract);
  EXPECT_EQ(session.FillRecord.Level, 3);
  EXPECT_EQ(session.FillRecord.Strain, model::NoTrump);
  EXPECT_EQ(session.FillRecord.Declarer, model::East);

  // Sam sits at no seat of this deal, so the North-South team is named first.
  app.fixedPlayer = "Sam";
  session.ProcessDeal("1", false);
  EXPECT_EQ(session.TeamNames[0], "Lions");
}

// The target holds 4 deals, so copied deal 2 becomes ID 5. An unknown ID returns an empty string.
TEST_F(SessionTest, CopyDealToAppendsUnderTheTargetsLastID) {
  MakeFile("src.sql", 1, 3);
  { FileBuilder(app, Path("dst.sql")).Deals(1, 4, 100); }
  TBridgeINI session(app, Path("src.sql"), false);
  {
    // The inner scope closes the target connection before the assertions on the files that follow.
    TBDB target(app, Path("dst.sql"), false);
    EXPECT_EQ(session.CopyDealTo("2", target), "5");
    EXPECT_EQ(session.CopyDealTo("9", target), "");  // no such deal
    EXPECT_EQ(target.FetchData("5", "Note1", ""), "note 2");
    EXPECT_EQ(target.FetchGameStr("5", "Deal", ""), DealText(2));
  }
}

// Deals 3, 7 and 9 are renumbered 1 to 3 in ID order, and their Data rows follow ("1n3"). Passing
// true leaves out the Player table.
TEST_F(SessionTest, SaveAllAsSQLRenumbersWithoutThePlayerTable) {
  {
    FileBuilder b(app, Path("gaps.sql"));
    for (int id : {3, 7, 9}) {
      DealRow row;
      row.id = id;
      b.Deal(row);
      b.Data(id, "Note1", "n" + std::to_string(id));
    }
    b.Data(0, "FixedPlayer", "Sam");
    b.Players({3, 7, 9});
  }
  TBridgeINI session(app, Path("gaps.sql"), false);
  ASSERT_TRUE(session.SaveAllAsSQL(Path("all.sql"), true));
  EXPECT_EQ(Column(Path("all.sql"), "SELECT ID FROM Game ORDER BY ID"), Ids(1, 3));
  EXPECT_EQ(Column(Path("all.sql"), "SELECT ID || Value FROM Data WHERE Key='Note1' ORDER BY ID"),
            (std::vector<std::string>{"1n3", "2n7", "3n9"}));
  EXPECT_EQ(Column(Path("all.sql"), "SELECT count(*) FROM sqlite_master WHERE name='Player'"),
            std::vector<std::string>{"0"});
  // lastMaximum back at 0 shows the progress range was reset after the copy.
  EXPECT_EQ(host.lastMaximum, 0);  // the progress is hidden again

  // Deals are written in list order; the unknown 4 and the repeated 9 add nothing, so only n9 and
  // n3 appear.
  ASSERT_TRUE(session.SaveListAsSQL(Path("list.sql"), {"9", "3", "4", "9"}, false));
  EXPECT_EQ(Column(Path("list.sql"), "SELECT Value FROM Data WHERE Key='Note1' ORDER BY ID"),
            (std::vector<std::string>{"n9", "n3"}));
}

// The callback gets the running count of event calls, and abort is raised on the third one.
TEST_F(SessionTest, LongCopiesStopOnTheAbortFlag) {
  MakeFile("big.sql", 1, 6);
  TBridgeINI session(app, Path("big.sql"), false);
  host.onProcessEvents = [&](int call) {
    if (call == 3) app.abort = true;
  };
  // Events run before each deal, so two deals are copied before the abort is seen. The copy then
  // returns false and keeps the partial file.
  EXPECT_FALSE(session.SaveAllAsSQL(Path("part.sql"), true));
  // Events ran before each deal; the deals copied so far stay.
  EXPECT_EQ(Column(Path("part.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"2"});
  EXPECT_GE(host.processEventsCalls, 3);
}

TEST_F(SessionTest, MergeFileAppendsUnderShiftedIDsWithTheirDataRows) {
  // The target holds 10 deals and the source 5 with shifted deal texts.
  MakeFile("a.sql", 1, 10);
  MakeFile("b.sql", 1, 5, 50);
  {
    TBridgeINI target(app, Path("a.sql"), false);
    // Source IDs 1 to 5 are appended as 11 to 15 and carry their Data rows, so source ID 3 becomes
    // 13 with "note 3" and DealText(53). Target rows keep their IDs.
    ASSERT_TRUE(target.MergeFile(Path("b.sql"), true));
    EXPECT_EQ(host.lastMaximum, 0);
  }
  EXPECT_EQ(Column(Path("a.sql"), "SELECT ID FROM Game ORDER BY ID"), Ids(1, 15));
  EXPECT_EQ(Column(Path("a.sql"), "SELECT Value FROM Data WHERE ID=13 AND Key='Note1'"),
            std::vector<std::string>{"note 3"});
  EXPECT_EQ(Column(Path("a.sql"), "SELECT Deal FROM Game WHERE ID=13"),
            std::vector<std::string>{DealText(53)});
  EXPECT_EQ(Column(Path("a.sql"), "SELECT Value FROM Data WHERE ID=3 AND Key='Note1'"),
            std::vector<std::string>{"note 3"});
}

TEST_F(SessionTest, MergeFileKeepsTheAnalysisOnlyForTheSameFixedPlayer) {
  {
    // All three builders are temporaries, closed at the end of their statements.
    FileBuilder(app, Path("a.sql")).Deals(1, 2).Players({1, 2}).Data(0, "FixedPlayer", "Sam");
    FileBuilder(app, Path("b.sql")).Deals(1, 2, 20).Players({1, 2}).Data(0, "FixedPlayer", "Sam");
    FileBuilder(app, Path("c.sql")).Deals(1, 1, 40).Players({1}).Data(0, "FixedPlayer", "Nora");
  }
  app.fixedPlayer = "Sam";
  {
    TBridgeINI target(app, Path("a.sql"), false);
    // With the same fixed player, the Player rows are appended as IDNo 3 and 4, and their Bottom
    // values are copied unchanged.
    target.MergeFile(Path("b.sql"), false);
    EXPECT_EQ(Column(Path("a.sql"), "SELECT IDNo || Bottom FROM Player ORDER BY IDNo"),
              (std::vector<std::string>{"1B1", "2B2", "3B1", "4B2"}));
    // The source's own Data rows of ID 0 stay with the source.
    target.MergeFile(Path("c.sql"), false);
    EXPECT_FALSE(target.TableExists("Player"));
    EXPECT_EQ(target.FetchData("0", "FixedPlayer", ""), "Sam");
    EXPECT_EQ(target.CountRows("Game"), 5);
  }
}

// Deals 1 and 3 share a date, so the ID decides their order.
TEST_F(SessionTest, SortByDateRenumbersByDateThenIDWithDataAndPlayerRows) {
  {
    FileBuilder b(app, Path("d.sql"));
    const std::pair<int, const char*> rows[] = {
        {1, "2024.03.01"}, {2, "2023.12.24"}, {3, "2024.03.01"}, {4, "2022.05.05"}};
    for (const auto& [id, date] : rows) {
      DealRow row;
      row.id = id;
      row.date = date;
      b.Deal(row);
      b.Data(id, "Note1", "n" + std::to_string(id));
    }
    b.Players({1, 2, 3, 4});
    b.Data(0, "FixedPlayer", "Sam");
  }
  TBridgeINI session(app, Path("d.sql"), false);
  // New IDs follow the dates in ascending order and ties by old ID (4, 2, 1, 3). Data rows move
  // with them.
  ASSERT_TRUE(session.SortByDate(Path("sorted.sql"), true));
  std::string out = Path("sorted.sql");
  EXPECT_EQ(
      Column(out, "SELECT ID || ' ' || Date FROM Game ORDER BY ID"),
      (std::vector<std::string>{"1 2022.05.05", "2 2023.12.24", "3 2024.03.01", "4 2024.03.01"}));
  EXPECT_EQ(Column(out, "SELECT Value FROM Data WHERE Key='Note1' ORDER BY ID"),
            (std::vector<std::string>{"n4", "n2", "n1", "n3"}));
  // The Player row of old deal 4 now comes first.
  EXPECT_EQ(Column(out, "SELECT Bottom || ' ' || FilterCodes FROM Player ORDER BY IDNo")[0],
            "B4 " + std::string(47, '0'));
  EXPECT_EQ(Column(out, "SELECT Value FROM Data WHERE ID=0 AND Key='FixedPlayer'"),
            std::vector<std::string>{"Sam"});
  // Row 0 carries the FixedPlayer value over and gains a Version entry.
  EXPECT_EQ(Column(out, "SELECT Value FROM Data WHERE ID=0 AND Key='Version'"),
            std::vector<std::string>{ZARVO_VERSION_TEXT});
  // The open file itself is never the target of a new file.
  EXPECT_FALSE(session.SortByDate(Path("d.sql"), false));
  EXPECT_EQ(session.CountRows("Game"), 4);
}

// The destination holds deals 1 and 2 with Player rows for 2 and 3.
TEST_F(SessionTest, AppendDealsToHonoursTheMode) {
  MakeFile("src.sql", 1, 4);
  { FileBuilder(app, Path("dst.sql")).Deals(1, 2, 30).Players({2, 3}); }
  {
    // Reopening src.sql adds Player rows for 2 and 4, which gives the filtered mode its IDs.
    FileBuilder b(app, Path("src.sql"));
    b.Players({2, 4});
  }
  TBridgeINI session(app, Path("src.sql"), false);
  session.ProcessDeal("3", false);
  // Current deal 3 becomes destination ID 3, after the last ID 2.
  EXPECT_EQ(session.AppendDealsTo(Path("dst.sql"), smCurrentDeal), 1);
  EXPECT_EQ(Column(Path("dst.sql"), "SELECT Value FROM Data WHERE ID=3 AND Key='Note1'"),
            std::vector<std::string>{"note 3"});
  // Filtered deals 2 and 4 land as IDs 4 and 5.
  EXPECT_EQ(session.AppendDealsTo(Path("dst.sql"), smFiltered), 2);  // IDs 2 and 4
  EXPECT_EQ(Column(Path("dst.sql"), "SELECT Value FROM Data WHERE ID>3 ORDER BY ID"),
            (std::vector<std::string>{"note 2", "note 4"}));
  // All four deals follow as 6 to 9.
  EXPECT_EQ(session.AppendDealsTo(Path("dst.sql"), smAllDeals), 4);
  EXPECT_EQ(Column(Path("dst.sql"), "SELECT max(ID) FROM Game"), std::vector<std::string>{"9"});

  // Onto itself: the open connection does the work.
  EXPECT_EQ(session.AppendDealsTo(Path("src.sql"), smCurrentDeal), 1);
  EXPECT_EQ(session.GetLastID(), "5");
  EXPECT_EQ(session.FetchData("5", "Note1", ""), "note 3");
}

TEST_F(SessionTest, FilteredListOfAFileWithoutAnalysisIsEmpty) {
  // With no Player rows the filtered list is empty, so nothing is appended.
  MakeFile("x.sql", 1, 2);
  TBridgeINI session(app, Path("x.sql"), false);
  EXPECT_TRUE(session.ListIDs(session.IDListSQL).empty());
  EXPECT_EQ(session.AppendDealsTo(Path("y.sql"), smFiltered), 0);
}

// --- The save dialog ---

TEST_F(SessionTest, SaveDealToANewFileWritesEveryDealRenumbered) {
  {
    // Deal IDs 4, 6 and 8 are written to a new file as 1 to 3, even though only the current deal
    // is asked for.
    FileBuilder b(app, Path("src.sql"));
    for (int id : {4, 6, 8}) {
      DealRow row;
      row.id = id;
      b.Deal(row);
    }
  }
  // The dialog opens in app.lastFolder.
  app.lastFolder = m_dir.string();
  TBridgeINI session(app, Path("src.sql"), false);
  session.ProcessDeal("6", false);
  host.savePaths.push_back(Path("new.sql"));
  // An ".sql" extension puts the SQL filter first, and the proposed name starts with the prefix
  // and a space before the date.
  EXPECT_EQ(session.SaveDealsDialog(smCurrentDeal, "", false, {}, "DD", ".sql"), srWritten);
  ASSERT_EQ(host.saveRequests.size(), 1u);
  EXPECT_EQ(host.saveRequests[0].folder, m_dir.string());
  EXPECT_EQ(host.saveRequests[0].filter, "SQL Bridge File|*.sql|PBN Bridge File|*.pbn");
  EXPECT_EQ(host.saveRequests[0].proposedName.substr(0, 3), "DD ");
  EXPECT_EQ(Column(Path("new.sql"), "SELECT ID FROM Game ORDER BY ID"), Ids(1, 3));
  EXPECT_EQ(host.messages.back(), "SQL file written: " + Path("new.sql"));
  // The path written is kept in SaveFileName.
  EXPECT_EQ(session.SaveFileName, Path("new.sql"));
}

TEST_F(SessionTest, SaveDealAppendedWritesOnlyTheCurrentDealAfterTheLastID) {
  // old.sql already holds 7 deals.
  MakeFile("src.sql", 1, 5);
  MakeFile("old.sql", 1, 7, 70);
  TBridgeINI session(app, Path("src.sql"), false);
  session.ProcessDeal("4", false);
  host.savePaths.push_back(Path("old.sql"));
  // Answers are used in order: the replace question gets no, the append question yes.
  host.answers = {false, true};  // not replaced, appended
  EXPECT_EQ(session.SaveDealsDialog(smCurrentDeal, "", false, {}, "DD", ".sql"), srWritten);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0], "Replace this existing file: " + Path("old.sql") + "?");
  EXPECT_EQ(host.questions[1], "Append to the end of this file: " + Path("old.sql") + "?");
  EXPECT_EQ(host.messages.back(), "Deal(s) appended to file");
  // Deal 4 is appended as ID 8 with its Data row.
  EXPECT_EQ(Column(Path("old.sql"), "SELECT ID FROM Game ORDER BY ID"), Ids(1, 8));
  EXPECT_EQ(Column(Path("old.sql"), "SELECT Value FROM Data WHERE ID=8"),
            std::vector<std::string>{"note 4"});
}

TEST_F(SessionTest, SaveDialogRefusalsAndReplacement) {
  MakeFile("src.sql", 1, 3);
  MakeFile("old.sql", 1, 9, 90);
  TBridgeINI session(app, Path("src.sql"), false);
  session.ProcessDeal("1", false);
  // An empty path queues no save path, which the dialog takes as cancelled; each call resets the
  // answers.
  auto save = [&](const std::string& path, std::deque<bool> answers, int mode = smCurrentDeal,
                  const std::vector<std::string>& ids = {}) {
    host.savePaths.assign(path.empty() ? 0 : 1, path);
    host.answers = std::move(answers);
    return session.SaveDealsDialog(mode, "", false, ids, "DD", ".sql");
  };
  EXPECT_EQ(save("", {}), srRefused);  // cancelled
  // Extensions are compared as written, so ".txt" and ".SQL" are both refused.
  EXPECT_EQ(save(Path("x.txt"), {}), srRefused);
  EXPECT_EQ(host.messages.back(), "Only .sql or .pbn file types are allowed");
  EXPECT_EQ(save(Path("x.SQL"), {}), srRefused);  // the extension is taken as written
  // Declining both to replace and to append leaves old.sql with its 9 deals.
  EXPECT_EQ(save(Path("old.sql"), {false, false}), srRefused);
  EXPECT_EQ(Column(Path("old.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"9"});

  // Replaced: the old deals are gone.
  EXPECT_EQ(save(Path("old.sql"), {true}), srWritten);
  EXPECT_EQ(Column(Path("old.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"3"});
  // A list of IDs writes those only.
  EXPECT_EQ(save(Path("old.sql"), {true}, smIDList, {"3", "1"}), srWritten);
  EXPECT_EQ(Column(Path("old.sql"), "SELECT Value FROM Data ORDER BY ID"),
            (std::vector<std::string>{"note 3", "note 1"}));

  // The open file itself can only be appended to.
  host.questions.clear();
  // For the open file only the append question is asked. A yes adds the current deal as ID 4.
  EXPECT_EQ(save(Path("src.sql"), {true}), srWritten);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].rfind("Append to the end of this file: ", 0), 0u);
  EXPECT_EQ(session.CountRows("Game"), 4);
}

TEST_F(SessionTest, SaveDialogPbnBranchWritesThroughThePbnExport) {
  MakeFile("src.sql", 1, 2);
  TBridgeINI session(app, Path("src.sql"), false);
  host.savePaths.push_back(Path("out.pbn"));
  // A ".pbn" extension puts the PBN filter first, and the written file starts with the "% PBN 2.1"
  // header line.
  EXPECT_EQ(session.SaveDealsDialog(smAllDeals, "", false, {}, "DD", ".pbn"), srWritten);
  EXPECT_EQ(host.saveRequests[0].filter, "PBN Bridge File|*.pbn|SQL Bridge File|*.sql");
  EXPECT_EQ(host.messages.back(), "PBN file written: " + Path("out.pbn"));
  const std::string all = testing::RawFile(Path("out.pbn"));
  EXPECT_EQ(all.rfind("% PBN 2.1\r\n", 0), 0u);
  EXPECT_NE(all.find("[Deal \"" + DealText(2) + "\"]\r\n"), std::string::npos);

  // Save Deal writes the deal on view, for Jack too; nothing is said when writing silently.
  session.ProcessDeal("2", false);
  // ForJack still writes the deal on view with its note as "1:note 2". WriteSilently suppresses
  // the confirmation message.
  session.ForJack = true;
  session.WriteSilently = true;
  host.messages.clear();
  host.savePaths.push_back(Path("one.pbn"));
  EXPECT_EQ(session.SaveDealsDialog(smCurrentDeal, "", false, {}, "DD", ".pbn"), srWritten);
  EXPECT_TRUE(host.messages.empty());
  const std::string one = testing::RawFile(Path("one.pbn"));
  EXPECT_NE(one.find("[Deal \"" + DealText(2) + "\"]"), std::string::npos);
  EXPECT_EQ(one.find("[Deal \"" + DealText(1) + "\"]"), std::string::npos);
  EXPECT_NE(one.find("[Note \"1:note 2\"]"), std::string::npos);
  EXPECT_EQ(session.FillRecord.ID, "2");

  // An existing PBN file that is neither replaced nor appended to is left alone.
  testing::WriteText(Path("keep.pbn"), "[Event \"x\"]\n");
  // The SQL file next to the PBN must stay untouched when PBN deals are appended.
  testing::WriteText(Path("keep.sql"), "not a database");
  host.savePaths.push_back(Path("keep.pbn"));
  host.answers = {false, false};
  host.questions.clear();
  // Declining both questions refuses the save and leaves the file's bytes as they were.
  EXPECT_EQ(session.SaveDealsDialog(smAllDeals, "", false, {}, "DD", ".pbn"), srRefused);
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(testing::RawFile(Path("keep.pbn")), "[Event \"x\"]\n");

  // Appended: the deals follow the last one after a blank line, without a second file
  // header; the deal database beside the file is not touched.
  host.savePaths.push_back(Path("keep.pbn"));
  // Appending adds a CRLF blank line after the old text, which ends in "\n", and no second header.
  host.answers = {false, true};
  host.questions.clear();
  EXPECT_EQ(session.SaveDealsDialog(smAllDeals, "", false, {}, "DD", ".pbn"), srWritten);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[1], "Append to the end of this file: " + Path("keep.pbn") + "?");
  EXPECT_EQ(host.messages.back(), "Deal(s) appended to file");
  const std::string grown = testing::RawFile(Path("keep.pbn"));
  EXPECT_EQ(grown.rfind("[Event \"x\"]\n\r\n[", 0), 0u) << grown.substr(0, 40);
  EXPECT_EQ(grown.find("% PBN"), std::string::npos);
  EXPECT_NE(grown.find("[Deal \"" + DealText(1) + "\"]"), std::string::npos);
  EXPECT_NE(grown.find("[Deal \"" + DealText(2) + "\"]"), std::string::npos);
  EXPECT_EQ(testing::RawFile(Path("keep.sql")), "not a database");

  // Appending again needs no further blank line; an empty file gets the header.
  host.savePaths.push_back(Path("keep.pbn"));
  // The grown file already ends with a line break, so the next deal starts directly with "[".
  host.answers = {false, true};
  EXPECT_EQ(session.SaveDealsDialog(smCurrentDeal, "", false, {}, "DD", ".pbn"), srWritten);
  const std::string again = testing::RawFile(Path("keep.pbn"));
  ASSERT_GT(again.size(), grown.size());
  EXPECT_EQ(again.compare(0, grown.size(), grown), 0);
  EXPECT_EQ(again[grown.size()], '[');
  // An empty existing file gets the header even when it is appended to.
  testing::WriteText(Path("empty.pbn"), "");
  host.savePaths.push_back(Path("empty.pbn"));
  host.answers = {false, true};
  EXPECT_EQ(session.SaveDealsDialog(smCurrentDeal, "", false, {}, "DD", ".pbn"), srWritten);
  EXPECT_EQ(testing::RawFile(Path("empty.pbn")).rfind("% PBN 2.1\r\n", 0), 0u);
}

TEST_F(SessionTest, SaveDialogProposesTheGivenName) {
  MakeFile("src.sql", 1, 1);
  TBridgeINI session(app, Path("src.sql"), false);
  // The given path is split into its folder and file name. An extension that is neither .sql nor
  // .pbn yields the combined filter.
  session.SaveDealsDialog(smAllDeals, Path("sub/named.sql"), false, {}, "DD", ".x");
  ASSERT_EQ(host.saveRequests.size(), 1u);
  EXPECT_EQ(host.saveRequests[0].proposedName, "named.sql");
  EXPECT_EQ(host.saveRequests[0].folder, Path("sub"));
  EXPECT_EQ(host.saveRequests[0].filter, "Bridge Files|*.pbn;*.sql");
}

}  // namespace
}  // namespace zarvo::files
