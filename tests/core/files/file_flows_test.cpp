/*
 * Exercises TFileFlows, which opens, drops, merges and date-sorts deal files and sets up
 * app.session for the result. Inputs are built in a temp folder with FileBuilder, MakeFile or
 * plain text. Results are checked through app.session, through host's recorded messages, questions
 * and save requests, and by reading result files directly with Column. Hooks on flows receive the
 * dialog and analysis steps and return what the test wants. host.answers and host.savePaths supply
 * scripted replies in order, and host.onProcessEvents lets a test set app.abort partway through a
 * long operation.
 */
#include "files/file_flows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <filesystem>

#include "core/files/session_test_support.h"
#include "files/file_session.h"
#include "files/game_columns.h"

namespace zarvo::files {
namespace {

using testing::Column;
using testing::DealRow;
using testing::DealText;
using testing::FileBuilder;
using testing::Ids;

// Each test gets a fresh temp folder through TempFolderTest and one TFileFlows bound to the shared
// app.
class FlowTest : public testing::TempFolderTest {
 protected:
  // Writes deals first..last into a new SQL file and returns its path. Each deal's text is seeded
  // by seedBase + id, so files given different seedBase values hold different deals. Each deal
  // also gets a "note <id>" Note1 row, which lets a test follow a deal through a merge.
  std::string MakeFile(const std::string& name, int first, int last, unsigned seedBase = 0,
                       const std::string& date = "2024.01.01") {
    std::string path = Path(name);
    FileBuilder b(app, path);
    for (int id = first; id <= last; ++id) {
      DealRow row;
      row.id = id;
      row.date = date;
      row.deal = DealText(seedBase + static_cast<unsigned>(id));
      b.Deal(row);
      b.Data(id, "Note1", "note " + std::to_string(id));
    }
    return path;
  }

  TFileFlows flows{app};
};

// The first deal loaded is the lowest ID, 4, and FirstID and LastID span 4 to 9. Data rows under
// ID 0 hold file-level settings: FixedPlayer goes into app and its options, and PtType into the
// session.
TEST_F(FlowTest, OpeningOneFileLoadsItsFirstDealAndRemembersIt) {
  {
    FileBuilder b(app, Path("one.sql"));
    for (int id : {4, 9}) {
      DealRow row;
      row.id = id;
      b.Deal(row);
    }
    // ID 0 marks these as rows for the file, not for a deal.
    b.Data(0, "FixedPlayer", "Sam").Data(0, "PtType", "3");
  }
  int ready = 0;
  // fileReady must run exactly once, after the first deal is already in FillRecord.
  flows.hooks.fileReady = [&](TBridgeINI& s) {
    ++ready;
    EXPECT_EQ(s.FillRecord.ID, "4");
  };
  ASSERT_TRUE(flows.OpenFiles({Path("one.sql")}));
  ASSERT_TRUE(app.session);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(app.session->FirstID, "4");
  EXPECT_EQ(app.session->LastID, "9");
  EXPECT_EQ(app.session->PtType, 3);
  EXPECT_EQ(app.fixedPlayer, "Sam");
  EXPECT_EQ(app.options.Options().FixedPlayer, "Sam");
  EXPECT_EQ(app.options.Options().RecentFiles[0], Path("one.sql"));
  EXPECT_EQ(app.lastFolder, m_dir.string());
  // Open must leave the host's busy depth back at 0.
  EXPECT_EQ(host.busyDepth, 0);
  EXPECT_TRUE(host.messages.empty());
}

// A database with no Game rows is refused with a message and the session is cleared.
TEST_F(FlowTest, AFileWithoutGameRowsIsClosedAgain) {
  { TBDB empty(app, Path("empty.sql"), false); }
  EXPECT_FALSE(flows.OpenFiles({Path("empty.sql")}));
  EXPECT_EQ(host.messages, std::vector<std::string>{"No hand records in this file!"});
  EXPECT_FALSE(app.session);

  // Called on its own (e.g. after a download), the check has its own message.
  app.session.reset(new TBridgeINI(app, Path("empty.sql"), false));
  EXPECT_FALSE(flows.FileWasOpened());
  EXPECT_EQ(host.messages.back(), "No bridge deals in this file!");
  EXPECT_FALSE(app.session);
}

// For a file without a Player table the hooks run in the order dd, chooser, ready. An unconfirmed
// chooser makes OpenFiles return false while the file stays open at its first deal. A file that
// already has player rows skips all three hooks.
TEST_F(FlowTest, AnalysisHooksRunOnlyForAFileWithoutPlayerRows) {
  MakeFile("a.sql", 1, 2);
  std::vector<std::string> steps;
  flows.hooks.completeDDTables = [&](TBridgeINI&) {
    steps.push_back("dd");
    return true;
  };
  flows.hooks.chooseFixedPlayer = [&](TBridgeINI&) {
    steps.push_back("chooser");
    return false;  // not confirmed
  };
  flows.hooks.fileReady = [&](TBridgeINI&) { steps.push_back("ready"); };
  EXPECT_FALSE(flows.OpenFiles({Path("a.sql")}));
  // Not analysed, the file is still open and shown (the window shows its deals and count).
  EXPECT_EQ(steps, (std::vector<std::string>{"dd", "chooser", "ready"}));
  ASSERT_TRUE(app.session);
  EXPECT_FALSE(app.session->HasPlayerTable);
  EXPECT_EQ(app.session->FillRecord.ID, app.session->FirstID);
  // Cleared so that opening b.sql records no steps from fileReady.
  flows.hooks.fileReady = nullptr;

  {
    FileBuilder b(app, Path("b.sql"));
    b.Deals(1, 2).Players({1, 2});
  }
  steps.clear();
  EXPECT_TRUE(flows.OpenFiles({Path("b.sql")}));
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(app.session->HasPlayerTable);
}

TEST_F(FlowTest, MissingOrForeignFilesLeaveTheirDatabaseAlone) {
  MakeFile("kept.sql", 1, 3);
  // Neither a missing source nor a file of another kind may rebuild kept.sql.
  EXPECT_FALSE(flows.OpenFiles({Path("kept.pbn")}));
  // The message has two spaces before the path.
  EXPECT_EQ(host.messages.back(), "File not found:  " + Path("kept.pbn"));
  testing::WriteText(Path("kept.txt"), "hello");
  EXPECT_FALSE(flows.OpenFiles({Path("kept.txt")}));
  EXPECT_EQ(host.messages.back(), "Only .PBN, .LIN and .SQL files can be read.");
  // kept.sql still has its three deals after both refused opens.
  EXPECT_EQ(Column(Path("kept.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"3"});
  // A missing .sql path fails without creating an empty database there.
  EXPECT_FALSE(flows.OpenFiles({Path("nothing.sql")}));
  EXPECT_FALSE(std::filesystem::exists(Path("nothing.sql")));

  EXPECT_FALSE(flows.OpenRecentFile(Path("gone.sql")));
  EXPECT_EQ(host.messages.back(), "File no longer exists!");
  EXPECT_TRUE(flows.OpenRecentFile(Path("kept.sql")));
}

// Constructing a session directly reports a missing source and a wrong extension as messages. An
// empty .lin file adds no message.
TEST_F(FlowTest, TheConstructorReportsMissingSourcesAndOtherExtensions) {
  {
    TBridgeINI missing(app, Path("none.pbn"), false);
    // The session for a missing source has no Game rows.
    EXPECT_EQ(missing.CountRows("Game"), 0);
  }
  EXPECT_EQ(host.messages.back(), "File not found:  " + Path("none.pbn"));
  testing::WriteText(Path("notes.txt"), "a line\n");
  { TBridgeINI other(app, Path("notes.txt"), false); }
  EXPECT_EQ(host.messages.back(), "Only .PBN, .LIN and .SQL files can be read.");
  testing::WriteText(Path("blank.lin"), "");
  size_t before = host.messages.size();
  { TBridgeINI blank(app, Path("blank.lin"), false); }
  EXPECT_EQ(host.messages.size(), before);  // a file without lines gives nothing more
}

// Opening a PBN builds a .sql beside it, named from the source, with the title taken from the
// file's stem. Problems come as two messages: first the IDs with a contract but no declarer, then
// a summary starting with the error count and title. Session Errors are empty once shown.
TEST_F(FlowTest, PbnReaderProblemsAreSummarisedOnceWithTheFirstDeal) {
  std::filesystem::copy_file(std::string(ZARVO_FIXTURES_DIR) + "/pbn/problems.pbn",
                             Path("problems.pbn"));
  ASSERT_TRUE(flows.OpenFiles({Path("problems.pbn")}));
  EXPECT_EQ(app.session->SourceTitle, "problems");
  EXPECT_EQ(app.session->SQLPath, Path("problems.sql"));
  EXPECT_TRUE(app.session->Errors.empty());
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0], "A Contract exists but no Declarer for these ID numbers:\r\n1");
  const std::string& summary = host.messages[1];
  EXPECT_EQ(summary.rfind("6 errors found in problems\r\n\r\n", 0), 0u) << summary;
  EXPECT_NE(summary.find("Illegal Contract"), std::string::npos);
  EXPECT_NE(summary.find("No space after tag"), std::string::npos);
  EXPECT_EQ(summary.find("Missing \" in tag"), std::string::npos);  // the fifth is left out

  // Opened again, the database is rebuilt from the source, not added to.
  ASSERT_TRUE(flows.OpenFiles({Path("problems.pbn")}));
  EXPECT_EQ(app.session->CountRows("Game"), 1);
}

// A LIN file's date comes from its modification time unless its name holds a date. tm_mon counts
// from 0, so 5 is June, which gives the expected "2021.06.05". The auction 1N followed by three
// passes is stored as the contract 1NT.
TEST_F(FlowTest, LinDateComesFromTheModificationTime) {
  const std::string lin =
      "pn|Sam,Wes,Nora,Ed|md|1SAKQHAKQDAKQCAKQJ,S5432H5432D5432C2,S9876H9876D9876C3,|sv|o|"
      "mb|1N|mb|p|mb|p|mb|p|pg||\n";
  testing::WriteText(Path("match.lin"), lin);
  std::tm when{};
  when.tm_year = 2021 - 1900;
  when.tm_mon = 5;
  when.tm_mday = 5;
  when.tm_hour = 12;
  utimbuf times{};
  times.actime = times.modtime = std::mktime(&when);
  ASSERT_EQ(utime(Path("match.lin").c_str(), &times), 0);
  ASSERT_TRUE(flows.OpenFiles({Path("match.lin")}));
  EXPECT_EQ(app.session->SQLPath, Path("match.sql"));
  EXPECT_EQ(app.session->FetchGameStr("1", "Date", ""), "2021.06.05");
  EXPECT_EQ(app.session->FetchGameStr("1", "Contract", ""), "1NT");

  // A date in the name wins.
  testing::WriteText(Path("club 2020-02-03.lin"), lin);
  ASSERT_TRUE(flows.OpenFiles({Path("club 2020-02-03.lin")}));
  EXPECT_EQ(app.session->FetchGameStr("1", "Date", ""), "2020.02.03");
}

// Of two dropped files only a.pbn is acceptable; the other is named in one message. Nothing is
// opened and no a.sql is written. Two PBN files are handed to the merge, which refuses anything
// but .sql.
TEST_F(FlowTest, DroppedFilesOpenOnlyWhenMoreThanOneIsTaken) {
  testing::WriteText(Path("a.pbn"), "[Event \"x\"]\n");
  testing::WriteText(Path("b.txt"), "x");
  EXPECT_FALSE(flows.DropFiles({Path("a.pbn"), Path("b.txt")}));
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"Only .sql, .pbn, and .lin files can be dropped: "
                                     "\r\n\r\n" +
                                     Path("b.txt") + " will be ignored"});
  EXPECT_FALSE(app.session);
  EXPECT_FALSE(std::filesystem::exists(Path("a.sql")));

  // Two PBN files go to the merge, which takes deal databases only.
  testing::WriteText(Path("c.PBN"), "[Event \"y\"]\n");
  EXPECT_FALSE(flows.DropFiles({Path("a.pbn"), Path("c.PBN")}));
  EXPECT_EQ(host.messages.back(), "Only .sql files may be merged.");
  EXPECT_FALSE(app.session);
}

// The merge grid orders files by date, so week A comes first even though it was chosen second.
// Files without a FixedPlayer show "----". Deals are renumbered in grid order: A keeps 1 to 10 and
// B's 1 to 5 become 11 to 15. B's deal 2 carries "note 2" as ID 12, and B's deal 5, seeded 100 +
// 5, becomes ID 15.
TEST_F(FlowTest, MergingTwoFilesGivesOneFileWithShiftedIDs) {
  MakeFile("week A.sql", 1, 10, 0, "2024.01.01");
  MakeFile("week B.sql", 1, 5, 100, "2024.02.01");
  {
    FileBuilder b(app, Path("week A.sql"));
    // Gives the sources per-event data, a file-level header and a Player table, none of which may
    // reach the merged file.
    b.Data(2, "ScoreTable", "x").Data(0, "_HEADER", "h").Players({1});
    FileBuilder c(app, Path("week B.sql"));
    c.Data(0, "FixedPlayer", "Sam").Data(3, "TotalScoreTable", "y").Data(4, "HTMLScores", "z");
  }
  TMergeGrid seen;
  std::string proposal;
  // The dialog sees the grid and proposed name and returns "merged", which becomes merged.sql in
  // the folder.
  flows.hooks.mergeDialog = [&](TMergeGrid& grid, const std::string& proposed) {
    seen = grid;
    proposal = proposed;
    return std::optional<std::string>("merged");
  };
  // Chosen in the other order: the grid puts the older file first.
  ASSERT_TRUE(flows.OpenFiles({Path("week B.sql"), Path("week A.sql")}));
  ASSERT_EQ(seen.rows.size(), 2u);
  EXPECT_EQ(seen.rows[0].title, "week A");
  EXPECT_EQ(seen.rows[0].deals, 10);
  EXPECT_EQ(seen.rows[0].date, "2024.01.01");
  EXPECT_EQ(seen.rows[0].bottomPlayer, "----");
  EXPECT_EQ(seen.rows[1].bottomPlayer, "Sam");
  // "week" is the longest common part of the two stems.
  EXPECT_EQ(proposal, "week");

  std::string merged = Path("merged.sql");
  ASSERT_TRUE(app.session);
  EXPECT_EQ(app.session->SQLPath, merged);
  EXPECT_EQ(app.session->FillRecord.ID, "1");
  // The session is dropped before the merged file is read through a separate connection.
  app.session.reset();
  EXPECT_EQ(Column(merged, "SELECT ID FROM Game ORDER BY ID"), Ids(1, 15));
  EXPECT_EQ(Column(merged, "SELECT Value FROM Data WHERE ID=12 AND Key='Note1'"),
            std::vector<std::string>{"note 2"});
  EXPECT_EQ(Column(merged, "SELECT Deal FROM Game WHERE ID=15"),
            std::vector<std::string>{DealText(105)});
  // Results of the separate events and the old analysis are gone.
  EXPECT_EQ(Column(merged,
                   "SELECT count(*) FROM Data WHERE Key IN ('ScoreTable',"
                   "'TotalScoreTable','HTMLScores','_HEADER')"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(Column(merged, "SELECT count(*) FROM sqlite_master WHERE name='Player'"),
            std::vector<std::string>{"0"});
  // The chosen files are as they were.
  EXPECT_EQ(Column(Path("week B.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"5"});
  // The working file written during the merge is gone afterwards.
  EXPECT_FALSE(std::filesystem::exists(Path("merged.merging.sql")));
}

// A merge name that is already taken brings the replace question. A "no" opens the dialog again,
// and the next name is used.
TEST_F(FlowTest, MergeReplaceQuestionAndCancel) {
  MakeFile("a.sql", 1, 2);
  MakeFile("b.sql", 1, 2, 10);
  MakeFile("taken.sql", 1, 1, 50);
  std::vector<std::string> names = {"taken", "free"};
  size_t shown = 0;
  flows.hooks.mergeDialog = [&](TMergeGrid&, const std::string&) {
    // Returns the scripted names one per call, then nullopt, which cancels.
    return shown < names.size() ? std::optional(names[shown++]) : std::nullopt;
  };
  host.answers = {false};  // keep taken.sql: the dialog comes again
  ASSERT_TRUE(flows.OpenFiles({Path("a.sql"), Path("b.sql")}));
  EXPECT_EQ(host.questions, std::vector<std::string>{"Replace this existing file"});
  EXPECT_EQ(shown, 2u);
  EXPECT_EQ(app.session->SQLPath, Path("free.sql"));
  EXPECT_EQ(Column(Path("taken.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"1"});

  // Cancelled: nothing is open.
  EXPECT_FALSE(flows.OpenFiles({Path("a.sql"), Path("b.sql")}));
  EXPECT_FALSE(app.session);

  // Without a dialog the proposal stands and a refused replacement cancels.
  flows.hooks.mergeDialog = nullptr;
  MakeFile("x1.sql", 1, 1);
  MakeFile("x2.sql", 1, 1, 5);
  MakeFile("x.sql", 1, 1, 9);
  host.answers = {false};
  EXPECT_FALSE(flows.OpenFiles({Path("x1.sql"), Path("x2.sql")}));
  EXPECT_EQ(Column(Path("x.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"1"});
}

// The longest common part of "club" and "club2" is "club" itself, so the target is the first
// source. It is read in full before being replaced, giving 3 + 2 = 5 deals.
TEST_F(FlowTest, MergingIntoOneOfTheChosenFilesReadsItWholeFirst) {
  // "club" is the common part, so the proposal is the first file itself.
  MakeFile("club.sql", 1, 3, 0, "2024.01.01");
  MakeFile("club2.sql", 1, 2, 20, "2024.02.01");
  host.answers = {true};
  ASSERT_TRUE(flows.OpenFiles({Path("club.sql"), Path("club2.sql")}));
  EXPECT_EQ(app.session->SQLPath, Path("club.sql"));
  EXPECT_EQ(app.session->CountRows("Game"), 5);

  // And the later file as the target: it is merged before it is replaced.
  flows.hooks.mergeDialog = [](TMergeGrid&, const std::string&) {
    return std::optional<std::string>("club2.sql");
  };
  // club.sql already holds club2's deals: the re-opened result finds them twice.
  host.answers = {true, false};
  ASSERT_TRUE(flows.OpenFiles({Path("club.sql"), Path("club2.sql")}));
  EXPECT_EQ(host.questions.back(),
            "2 duplicate deals in this SQL file.\r\n\r\nDo you want to delete those duplicates?");
  EXPECT_EQ(app.session->CountRows("Game"), 7);
}

// app.abort is set on the host's second event-processing call.
TEST_F(FlowTest, EscapeStopsTheMergeAfterTheCurrentFile) {
  MakeFile("m1.sql", 1, 2, 0, "2024.01.01");
  MakeFile("m2.sql", 1, 3, 10, "2024.01.02");
  MakeFile("m3.sql", 1, 4, 20, "2024.01.03");
  host.onProcessEvents = [&](int call) {
    if (call == 2) app.abort = true;
  };
  flows.hooks.mergeDialog = [](TMergeGrid&, const std::string&) {
    return std::optional<std::string>("out");
  };
  ASSERT_TRUE(flows.OpenFiles({Path("m1.sql"), Path("m2.sql"), Path("m3.sql")}));
  // m2 stopped after one deal, m3 was not started.
  EXPECT_EQ(app.session->CountRows("Game"), 3);
}

// A merge whose target is one of its sources must not replace that file when it stops early.
// OpenFiles returns false and w2.sql keeps its 3 deals.
TEST_F(FlowTest, AStoppedMergeNeverReplacesAnExistingFile) {
  // The target is one of the merged files: only part of the merge must not take its place.
  MakeFile("w1.sql", 1, 2, 0, "2024.01.01");
  MakeFile("w2.sql", 1, 3, 10, "2024.01.02");
  host.onProcessEvents = [&](int call) {
    if (call == 2) app.abort = true;
  };
  flows.hooks.mergeDialog = [](TMergeGrid&, const std::string&) {
    return std::optional<std::string>("w2");
  };
  host.answers = {true};  // replace w2.sql
  EXPECT_FALSE(flows.OpenFiles({Path("w1.sql"), Path("w2.sql")}));
  EXPECT_EQ(host.messages.back(), "Merge stopped: " + Path("w2.sql") + " is unchanged.");
  EXPECT_EQ(Column(Path("w2.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"3"});
}

// A sort onto the open file that is stopped early leaves both the open session and the file on
// disk at 4 deals.
TEST_F(FlowTest, AStoppedSortLeavesTheFileItSortsOntoAsItWas) {
  MakeFile("own.sql", 1, 4, 0, "2024.01.01");
  ASSERT_TRUE(flows.OpenFiles({Path("own.sql")}));
  host.savePaths = {Path("own.sql")};
  host.answers = {true};
  host.onProcessEvents = [&](int call) {
    if (call == 2) app.abort = true;
  };
  EXPECT_FALSE(flows.SortOnDate());
  EXPECT_EQ(host.messages.back(), "Sorting stopped: " + Path("own.sql") + " is unchanged.");
  ASSERT_TRUE(app.session);
  EXPECT_EQ(app.session->CountRows("Game"), 4);
  app.session.reset();
  EXPECT_EQ(Column(Path("own.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"4"});
}

// With FileUse::ReadOnly the session sees mended values, such as dots in dates and "X" for the
// missing Lead column. The file keeps every byte, even after Commit, and no journal is left.
// Opening again with FileUse::Update writes the mended date into the file.
TEST_F(FlowTest, AFileOpenedOnlyToBeReadIsLeftExactlyAsItWas) {
  // An old file: dates written with "-" and no Lead column; opening normally mends both.
  MakeFile("old.sql", 1, 3, 0, "2021-05-06");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path("old.sql").c_str(), &db), SQLITE_OK);
  // Needs an SQLite build that supports DROP COLUMN; the test stops here otherwise.
  ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE Game DROP COLUMN Lead", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Reads the whole file as raw bytes for an exact comparison.
  auto bytes = [&] {
    std::ifstream in(Path("old.sql"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();

  flows.sourceUse = FileUse::ReadOnly;
  ASSERT_TRUE(flows.OpenFiles({Path("old.sql")}));
  // The connection reads the mended forms...
  EXPECT_EQ(app.session->FetchGameStr("2", "Date", ""), "2021.05.06");
  EXPECT_EQ(app.session->FetchGameStr("2", "Lead", ""), "X");
  app.session->Commit();
  app.session.reset();
  // ...and the file has not changed by a byte, nor has a journal been left.
  EXPECT_EQ(bytes(), before);
  EXPECT_FALSE(std::filesystem::exists(Path("old.sql-journal")));

  // Opened as usual, the checks are written back.
  flows.sourceUse = FileUse::Update;
  ASSERT_TRUE(flows.OpenFiles({Path("old.sql")}));
  app.session.reset();
  EXPECT_EQ(Column(Path("old.sql"), "SELECT Date FROM Game WHERE ID=2"),
            std::vector<std::string>{"2021.05.06"});
}

// The grid starts ordered by date: c (2023), b (2024.05), a (2024.06). A click on a column sorts
// by it, and a second click on the same column reverses the order. By deals ascending, a has 1, c
// has 2 and b has 3.
TEST_F(FlowTest, MergeGridSortsByColumnClicks) {
  MakeFile("b.sql", 1, 3, 0, "2024.05.01");
  MakeFile("a.sql", 1, 1, 10, "2024.06.01");
  MakeFile("c.sql", 1, 2, 20, "2023.01.01");
  std::optional<TMergeGrid> grid =
      flows.ReadMergeGrid({Path("a.sql"), Path("b.sql"), Path("c.sql")});
  ASSERT_TRUE(grid);
  auto titles = [&] {
    std::string t;
    for (const auto& row : grid->rows) t += row.title;
    return t;
  };
  EXPECT_EQ(titles(), "cba");  // by Date
  grid->ClickColumn(mcFile);
  EXPECT_EQ(titles(), "abc");
  grid->ClickColumn(mcFile);
  EXPECT_EQ(titles(), "cba");
  grid->ClickColumn(mcDeals);
  EXPECT_EQ(titles(), "acb");
  grid->ClickColumn(mcDeals);
  EXPECT_EQ(titles(), "bca");
  EXPECT_EQ(grid->rows[0].deals, 3);
}

// The proposal is the longest common run of characters in the file stems, with folders ignored.
// "Monday club" and "Tuesday club" share "day club".
TEST_F(FlowTest, ProposedMergeNameIsTheLongestCommonPart) {
  const std::string folder = m_dir.string();
  EXPECT_EQ(TFileFlows::ProposedMergeName({"x/Monday club.sql", "y/Tuesday club.sql"}, folder),
            "day club");
  EXPECT_EQ(TFileFlows::ProposedMergeName({"a/BBO 2024-01.sql", "BBO 2024-02.sql"}, folder),
            "BBO 2024-0");
  // Nothing in common: a new "DD Merge " name of the folder.
  std::string fresh = TFileFlows::ProposedMergeName({"abc.sql", "xyz.sql"}, folder);
  EXPECT_EQ(fresh.rfind("DD Merge ", 0), 0u);
  testing::WriteText(Path(fresh + ".sql"), "");
  EXPECT_EQ(TFileFlows::ProposedMergeName({"abc.sql", "xyz.sql"}, folder), fresh + "a");
}

// SortOnDate asks for a save path, proposing "<stem> by date" with the .sql filter in
// app.lastFolder. The first path, existing.sql, is refused, so the dialog comes again. The second
// path gets ".sql" added and is opened sorted, so the 2021 deal becomes ID 1. existing.sql keeps
// its one deal.
TEST_F(FlowTest, SortOnDateAsksForTheFileAndOpensIt) {
  {
    FileBuilder b(app, Path("s.sql"));
    const std::pair<int, const char*> rows[] = {{1, "2024.03.01"}, {2, "2021.01.01"}};
    for (const auto& [id, date] : rows) {
      DealRow row;
      row.id = id;
      row.date = date;
      b.Deal(row);
    }
  }
  MakeFile("existing.sql", 1, 1, 40);
  app.lastFolder = m_dir.string();
  ASSERT_TRUE(flows.OpenFiles({Path("s.sql")}));
  host.savePaths = {Path("existing.sql"), Path("s by date")};
  host.answers = {false};  // do not replace: the dialog comes again
  ASSERT_TRUE(flows.SortOnDate());
  ASSERT_EQ(host.saveRequests.size(), 2u);
  EXPECT_EQ(host.saveRequests[0].proposedName, "s by date");
  EXPECT_EQ(host.saveRequests[0].filter, "Bridge Files (*.sql)|*.sql");
  EXPECT_EQ(host.saveRequests[0].folder, m_dir.string());
  ASSERT_TRUE(app.session);
  EXPECT_EQ(app.session->SQLPath, Path("s by date.sql"));
  EXPECT_EQ(app.session->FetchGameStr("1", "Date", ""), "2021.01.01");
  EXPECT_EQ(Column(Path("existing.sql"), "SELECT count(*) FROM Game"),
            std::vector<std::string>{"1"});

  // Onto the open file itself: written beside it, then put in its place.
  host.savePaths = {Path("s by date.sql")};
  host.answers = {true};
  ASSERT_TRUE(flows.SortOnDate());
  EXPECT_EQ(app.session->CountRows("Game"), 2);
  EXPECT_FALSE(std::filesystem::exists(Path("s by date.sorting.sql")));

  host.savePaths.clear();
  // No scripted save path means the dialog is cancelled, and SortOnDate returns false.
  EXPECT_FALSE(flows.SortOnDate());  // cancelled
}

// Saving all deals as PBN and opening that file must give back the same deals and their extra data
// rows, such as Annotator on deal 3.
TEST_F(FlowTest, APbnFileSavedAndOpenedAgainHoldsTheSameDeals) {
  MakeFile("src.sql", 1, 4);
  {
    FileBuilder(app, Path("src.sql")).Data(3, "Annotator", "Kim");
  }
  ASSERT_TRUE(flows.OpenFiles({Path("src.sql")}));
  host.savePaths.push_back(Path("copy.pbn"));
  ASSERT_EQ(app.session->SaveDealsDialog(smAllDeals, "", false, {}, "DD", ".pbn"), srWritten);
  ASSERT_TRUE(flows.OpenFiles({Path("copy.pbn")}));
  EXPECT_EQ(app.session->SQLPath, Path("copy.sql"));
  EXPECT_EQ(app.session->CountRows("Game"), 4);
  EXPECT_EQ(app.session->FetchGameStr("3", "Deal", ""), DealText(3));
  EXPECT_EQ(app.session->FetchData("3", "Annotator", ""), "Kim");
}

// AfterDeletions returns the given ID while that deal still exists. Otherwise it moves to the
// first remaining deal, here 2 after 1 and 3 are gone. When no deals remain it returns "", closes
// the session, shows a message and runs the openCommand hook.
TEST_F(FlowTest, AfterDeletionsShowsTheSameOrTheFirstDealOrClosesTheFile) {
  MakeFile("d.sql", 1, 4);
  ASSERT_TRUE(flows.OpenFiles({Path("d.sql")}));
  EXPECT_EQ(flows.AfterDeletions("3"), "3");
  app.session->DeleteDeals({"1", "3"});
  EXPECT_EQ(flows.AfterDeletions("3"), "2");
  EXPECT_EQ(app.session->FillRecord.ID, "2");
  bool openRan = false;
  flows.hooks.openCommand = [&] { openRan = true; };
  app.session->DeleteDeals({"2", "4"});
  EXPECT_EQ(flows.AfterDeletions("2"), "");
  EXPECT_EQ(host.messages.back(), "No deals remain in this file. Open new bridge file.");
  EXPECT_FALSE(app.session);
  EXPECT_TRUE(openRan);
}

// 4096 'x' bytes are not an SQLite database, so OpenFiles must fail with a message, leave no
// session and not throw.
TEST_F(FlowTest, ADamagedFileIsReportedNotThrown) {
  testing::WriteText(Path("junk.sql"), std::string(4096, 'x'));
  EXPECT_FALSE(flows.OpenFiles({Path("junk.sql")}));
  EXPECT_FALSE(app.session);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages[0].rfind("Cannot open the deal database", 0), 0u);
}

}  // namespace
}  // namespace zarvo::files
