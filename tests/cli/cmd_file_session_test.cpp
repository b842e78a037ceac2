// Black-box tests of the file commands: open (.sql), merge, sort-by-date, save, append.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "cli_run.h"
#include "files/deal_database.h"
#include "files/sqlite_db.h"
#include "support/scripted_host.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// Builds deal databases with the program's own classes and reads them back with SQL, so each
// command is checked from outside on real files.
class CliFiles : public CliFolderTest {
 protected:

  /// A deal database with deals first..last, each with its own deal text, the given date
  /// and a Data row Note1 = "n<id>".
  void MakeFile(const std::string& name, int first, int last, const std::string& date,
                const std::string& event = "Club") {
    // The ScriptedHost and AppState exist only so that a TBDB can be built on the file.
    host::ScriptedHost host;
    app::AppState app(host);
    files::TBDB db(app, Path(name), false);
    // When first is greater than last, the loop does not run and the file gets no Game rows.
    for (int id = first; id <= last; ++id) {
      files::Statement st =
          db.Db().Prepare("INSERT INTO Game (ID,Event,Date,Board,South,Deal) VALUES(?,?,?,?,?,?)");
      // For name "in.sql" and id 4, this gives Board "4", South "S4" and Deal "in.sql deal 4", so
      // each row shows which file and ID it came from.
      st.Bind(1, id).Bind(2, event).Bind(3, date).Bind(4, std::to_string(id));
      st.Bind(5, "S" + std::to_string(id)).Bind(6, name + " deal " + std::to_string(id)).Run();
      // Tests use this note to follow a deal through renumbering.
      db.SetData(std::to_string(id), "Note1", "n" + std::to_string(id));
    }
  }

  std::vector<std::string> Column(const std::string& name, const std::string& sql) const {
    files::SqliteDb db;
    db.Open(Path(name), false);
    files::Statement st = db.Prepare(sql);
    std::vector<std::string> values;
    while (st.Step()) values.push_back(st.Text(0));
    return values;
  }

  /// Runs zarvo-cli keeping its standard error in `err`.
  CliResult RunWithErrors(const std::string& args) const {
    // Standard error goes to stderr.txt in the folder and comes back in err.
    return RunCli(args, Path("stderr.txt"));
  }

  int GameRows(const std::string& name) const {
    // at(0) throws if the query returns no row.
    return std::stoi(Column(name, "SELECT count(*) FROM Game").at(0));
  }

  /// Runs statements of the test's own on a file.
  void Exec(const std::string& name, const std::string& sql) const {
    files::SqliteDb db;
    db.Open(Path(name), true);
    // Lets a test change or break a file in ways the program itself would not.
    db.Exec(sql);
  }

};

TEST_F(CliFiles, OpenPrintsCountsTitleAndIDsOfADatabase) {
  MakeFile("week.one.sql", 3, 7, "2024.01.01", "Monday pairs");
  const CliResult r = RunCli("open " + Quoted("week.one.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Deals"), "5");
  // The file name week.one.sql appears as "week" after the event.
  EXPECT_EQ(Line(r.out, "Title"), "Monday pairs  -  week");
  EXPECT_EQ(Line(r.out, "First ID"), "3");
  EXPECT_EQ(Line(r.out, "Last ID"), "7");
  // No "Invalid deals" line is printed for this file.
  EXPECT_EQ(Line(r.out, "Invalid deals"), "<missing>");
  // --quiet prints only the deal count.
  EXPECT_EQ(RunCli("open --quiet " + Quoted("week.one.sql")).out, "Deals: 5\n");

  // Without Game rows the file is refused, as in the program.
  MakeFile("empty.sql", 1, 0, "");
  // empty.sql was made with first 1 and last 0, so it has no Game rows.
  EXPECT_EQ(RunCli("open " + Quoted("empty.sql")).exitCode, 1);
}

TEST_F(CliFiles, OnlyDeleteDuplicatesDeletesDuplicateDeals) {
  MakeFile("dup.sql", 1, 2, "2024.01.01");
  // ID 9 copies the deal of ID 1, so the file holds one duplicate.
  Exec("dup.sql",
       "INSERT INTO Game (ID,Date,South,Deal) SELECT 9,Date,South,Deal FROM Game WHERE ID=1");
  // --no answers the question about duplicates, so all three deals are kept.
  EXPECT_EQ(Line(RunCli("open --no " + Quoted("dup.sql")).out, "Deals"), "3");
  // --yes answers the other questions, not this one: the duplicates are kept and counted.
  CliResult r = RunCli("open --yes " + Quoted("dup.sql"));
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Duplicates kept"), "1");
  // A file that is only read stays as it is, also when another one is written.
  r = RunCli("save --yes " + Quoted("dup.sql") + " " + Quoted("copy.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Duplicates kept"), "1");
  // Saving from dup.sql left its three rows in place.
  EXPECT_EQ(GameRows("dup.sql"), 3);
  EXPECT_EQ(GameRows("copy.sql"), 3);
  EXPECT_EQ(RunCli("append --yes " + Quoted("copy.sql") + " " + Quoted("dup.sql")).exitCode, 0);
  // copy.sql is the source of this append, so its count stays at 3.
  EXPECT_EQ(GameRows("copy.sql"), 3);

  // dup.sql now holds each of its two boards three times.
  r = RunCli("open --delete-duplicates " + Quoted("dup.sql"));
  // Deleting the duplicates leaves one row for each of the two deals.
  EXPECT_EQ(Line(r.out, "Deals"), "2");
  EXPECT_EQ(Line(r.out, "Duplicates kept"), "<missing>");
  // --yes and --no together are a usage error.
  EXPECT_EQ(RunCli("open --yes --no " + Quoted("dup.sql")).exitCode, 2);
}

TEST_F(CliFiles, CommandsThatOnlyReadAFileLeaveItByteForByte) {
  // An old file that opening mends: dates with "-", no Lead column.
  MakeFile("old.sql", 1, 3, "2021-05-06");
  // With no Lead column and dates written with "-", this is a file that opening would change.
  Exec("old.sql", "ALTER TABLE Game DROP COLUMN Lead");
  MakeFile("other.sql", 1, 2, "2024.01.01");
  auto bytes = [&] {
    std::ifstream in(Path("old.sql"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  const std::string old = Quoted("old.sql");
  // Each command reads old.sql, and some of them also write another file.
  for (const std::string& command :
       {"save " + old + " " + Quoted("copy.sql"), "save " + old + " " + Quoted("copy.pbn"),
        "append " + old + " " + Quoted("other.sql"), "export " + old + " " + Quoted("x.pbn"),
        "players " + old, "sort-by-date " + old + " " + Quoted("sorted.sql"),
        "merge " + Quoted("merged.sql") + " " + Quoted("other.sql") + " " + old,
        "sheet " + old + " " + Quoted("sheet.ods")}) {
    const CliResult r = RunCli(command);
    EXPECT_EQ(r.exitCode, 0) << command << "\n" << r.out;
    // After each command, the source must still match byte for byte.
    EXPECT_EQ(bytes(), before) << command;
  }
  // What was written carries the mended forms.
  EXPECT_EQ(Column("copy.sql", "SELECT Date FROM Game WHERE ID=1"),
            std::vector<std::string>{"2021.05.06"});
  // Opening it, as the program does, writes the mended forms back.
  EXPECT_EQ(RunCli("open " + old).exitCode, 0);
  // open writes the mended forms back, so the bytes now differ.
  EXPECT_NE(bytes(), before);
}

TEST_F(CliFiles, AppendIntoATargetItCannotUseFailsAndWritesNothing) {
  MakeFile("in.sql", 1, 3, "2024.01.01");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;  ///< builds the target t.sql
    int rowsBefore;                                ///< -1: no Game table to count
  };
  const std::vector<Case> cases = {
      {"zero bytes", [](const std::string& t) { std::ofstream(t).close(); }, -1},
      {"not a database",
       [](const std::string& t) { std::ofstream(t) << "[Board \"1\"]\n"; }, -1},
      {"a folder", [](const std::string& t) { fs::create_directory(t); }, -1},
      {"no Game table", [this](const std::string&) { Exec("t.sql", "CREATE TABLE Data (ID)"); },
       -1},
      {"Game without Contract",
       [this](const std::string&) {
         Exec("t.sql",
              "CREATE TABLE Game (ID int PRIMARY KEY, Deal, Date, South);"
              "CREATE TABLE Data (ID int, Key, Value, PRIMARY KEY (ID,Key));"
              "INSERT INTO Game VALUES (1,'d','2024.01.01','s')");
       },
       1},
      {"no Data table",
       [this](const std::string&) {
         MakeFile("t.sql", 1, 2, "2024.01.01");
         Exec("t.sql", "DROP TABLE Data");
       },
       2},
      {"Game a view",
       [this](const std::string&) {
         MakeFile("g.sql", 1, 2, "2024.01.01");
         fs::copy_file(Path("g.sql"), Path("t.sql"));
         // The view shows the table's rows, so Game can still be counted at 2 rows.
         Exec("t.sql", "ALTER TABLE Game RENAME TO G2; CREATE VIEW Game AS SELECT * FROM G2");
       },
       2},
      {"truncated",
       [this](const std::string& t) {
         MakeFile("big.sql", 1, 300, "2024.01.01");
         fs::copy_file(Path("big.sql"), t);
         // Cutting the file to half its size leaves a database that cannot be read.
         fs::resize_file(t, fs::file_size(t) / 2);
       },
       -1},
      {"a non-numeric deal ID",
       [this](const std::string&) {
         MakeFile("t.sql", 1, 2, "2024.01.01");
         // ID 2 becomes the text 'id160'; the check after the loop shows that row 1 was not
         // touched.
         Exec("t.sql", "UPDATE Game SET ID='id160' WHERE ID=2");
       },
       2},
  };
  // Each case builds t.sql afresh, and the append must fail with a message that names the target.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The old target may be a file or a folder; the error_code overload keeps a missing one from
    // throwing.
    fs::remove_all(Path("t.sql"), ec);
    c.make(Path("t.sql"));
    const CliResult r = RunWithErrors("append " + Quoted("in.sql") + " " + Quoted("t.sql"));
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // Without an "Appended" line, nothing was reported as added.
    EXPECT_EQ(Line(r.out, "Appended"), "<missing>");
    EXPECT_NE(r.err.find(Path("t.sql")), std::string::npos) << r.err;
    // A target with a Game table that can be counted must keep its row count.
    if (c.rowsBefore >= 0) EXPECT_EQ(GameRows("t.sql"), c.rowsBefore);
  }
  // The deal with the ID that is no number is still the one it was.
  EXPECT_EQ(Column("t.sql", "SELECT Deal FROM Game WHERE ID=1"),
            std::vector<std::string>{"t.sql deal 1"});

  // A source that cannot be read ends the command with a message, not an abort.
  Exec("bad.sql",
       "CREATE TABLE Game (ID int PRIMARY KEY, Deal, Date, South, Lead);"
       "CREATE TABLE Data (ID int, Key, Value, PRIMARY KEY (ID,Key));"
       "INSERT INTO Game VALUES (1,'d','2024.01.01','s','X')");
  // A Lead of 'X' makes bad.sql unreadable for both commands, which must end with exit 1 and a
  // message that names it.
  for (const std::string command : {"save", "append"}) {
    SCOPED_TRACE(command);
    const CliResult r = RunWithErrors(command + " " + Quoted("bad.sql") + " " + Quoted("o.sql"));
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("bad.sql"), std::string::npos) << r.err;
  }
}

TEST_F(CliFiles, AppendIntoALockedTargetFails) {
  MakeFile("in.sql", 1, 3, "2024.01.01");
  MakeFile("t.sql", 1, 2, "2024.01.01");
  files::SqliteDb lock;
  lock.Open(Path("t.sql"), false);
  // The exclusive transaction, held by this test process, keeps the child process from using
  // t.sql.
  lock.Exec("BEGIN EXCLUSIVE");
  const CliResult r = RunWithErrors("append " + Quoted("in.sql") + " " + Quoted("t.sql"));
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("Cannot open the deal database " + Path("t.sql")), std::string::npos)
      << r.err;
  // Once the lock ends, the target still has its two rows.
  lock.Exec("ROLLBACK");
  EXPECT_EQ(GameRows("t.sql"), 2);
}

TEST_F(CliFiles, MergeFailsOnAnInputItCannotReadAndCreatesNothing) {
  MakeFile("A.sql", 1, 3, "2024.01.01");
  std::ofstream(Path("junk.sql")) << "no database";
  MakeFile("locked.sql", 1, 2, "2024.01.01");
  files::SqliteDb lock;
  lock.Open(Path("locked.sql"), false);
  lock.Exec("BEGIN EXCLUSIVE");
  // Each bad input is tried both as the first input and as the second.
  for (const std::string bad : {"missing.sql", "junk.sql", "locked.sql"}) {
    for (const bool first : {false, true}) {
      SCOPED_TRACE(bad + (first ? " first" : " second"));
      const std::string inputs = first ? Quoted(bad) + " " + Quoted("A.sql")
                                       : Quoted("A.sql") + " " + Quoted(bad);
      const CliResult r = RunWithErrors("merge --keep-order " + Quoted("out.sql") + " " + inputs);
      EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
      EXPECT_NE(r.err.find(Path(bad)), std::string::npos) << r.err;
      // The temporary name used while merging must not appear in the errors.
      EXPECT_EQ(r.err.find(".merging.sql"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(Path("out.sql")));
      // Neither the output nor the temporary file may be left behind.
      EXPECT_FALSE(fs::exists(Path("out.merging.sql")));
      // The attempt must not create the missing input.
      EXPECT_FALSE(fs::exists(Path("missing.sql")));
    }
  }
  lock.Exec("ROLLBACK");

  // A read-only first input gives a merged copy that can be written.
  MakeFile("B.sql", 1, 2, "2024.02.01");
  // A.sql is made read-only before it is given as the first input.
  fs::permissions(Path("A.sql"), fs::perms::owner_read | fs::perms::group_read);
  const CliResult r =
      RunCli("merge --keep-order " + Quoted("out.sql") + " " + Quoted("A.sql") + " " +
             Quoted("B.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // The 3 deals of A.sql and the 2 of B.sql give 5.
  EXPECT_EQ(Line(r.out, "Deals"), "5");
  // The output must be writable by its owner, even though the first input was not.
  EXPECT_NE(fs::status(Path("out.sql")).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(CliFiles, MergeAppendsTheLaterFilesUnderNewIDs) {
  MakeFile("A.sql", 1, 10, "2024.01.01");
  MakeFile("B.sql", 1, 5, "2024.02.01");
  // Given in the other order: the older file comes first.
  const CliResult r =
      RunCli("merge " + Quoted("out.sql") + " " + Quoted("B.sql") + " " + Quoted("A.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "File"), Path("out.sql"));
  EXPECT_EQ(Line(r.out, "Deals"), "15");
  EXPECT_EQ(Line(r.out, "First ID"), "1");
  EXPECT_EQ(Line(r.out, "Last ID"), "15");
  // A.sql is dated January, so it takes IDs 1 to 10 and B.sql's deals 1 to 5 become 11 to 15; ID
  // 13 is B.sql's deal 3, with note "n3".
  EXPECT_EQ(Column("out.sql", "SELECT Value FROM Data WHERE ID=13"),
            std::vector<std::string>{"n3"});
  EXPECT_EQ(Column("out.sql", "SELECT Deal FROM Game WHERE ID=13"),
            std::vector<std::string>{"B.sql deal 3"});

  // --keep-order takes them as given; an existing file is replaced only with --yes.
  EXPECT_EQ(
      RunCli("merge --no " + Quoted("out.sql") + " " + Quoted("B.sql") + " " + Quoted("A.sql"))
          .exitCode,
      1);
  // "out" has no extension, so the output is out.sql, which --yes lets the command replace.
  const CliResult kept = RunCli("merge --yes --keep-order " + Quoted("out") + " " +
                                Quoted("B.sql") + " " + Quoted("A.sql"));
  ASSERT_EQ(kept.exitCode, 0);
  // Kept as given, B.sql's five deals come first, so A.sql's deal 1 becomes ID 6.
  EXPECT_EQ(Column("out.sql", "SELECT Deal FROM Game WHERE ID=6"),
            std::vector<std::string>{"A.sql deal 1"});

  // Only deal databases are merged.
  fs::copy_file(Path("A.sql"), Path("A.pbn"));
  // A .pbn input is refused even when its bytes are a database, and nothing is created.
  EXPECT_EQ(
      RunCli("merge " + Quoted("x.sql") + " " + Quoted("A.pbn") + " " + Quoted("B.sql")).exitCode,
      1);
  EXPECT_FALSE(fs::exists(Path("x.sql")));
  // A single input is a usage error.
  EXPECT_EQ(RunCli("merge " + Quoted("x.sql") + " " + Quoted("A.sql")).exitCode, 2);
}

TEST_F(CliFiles, SortByDateWritesANewFileInDateOrder) {
  MakeFile("s.sql", 1, 2, "2024.05.05");
  MakeFile("t.sql", 1, 1, "2020.01.01");
  // s.sql has IDs 1 and 2 dated 2024; t.sql's deal from 2020 is appended as ID 3.
  RunCli("append " + Quoted("t.sql") + " " + Quoted("s.sql"));  // s.sql: IDs 1, 2, 3
  // "sorted" has no extension, so the file written is sorted.sql.
  const CliResult r = RunCli("sort-by-date " + Quoted("s.sql") + " " + Quoted("sorted"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "File"), Path("sorted.sql"));
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  // The 2020 deal moves to ID 1, and the two 2024 deals follow it.
  EXPECT_EQ(Column("sorted.sql", "SELECT Deal FROM Game ORDER BY ID"),
            (std::vector<std::string>{"t.sql deal 1", "s.sql deal 1", "s.sql deal 2"}));
  // The Data row with ID 0 and Key Version holds the program's version text.
  EXPECT_EQ(Column("sorted.sql", "SELECT Value FROM Data WHERE ID=0 AND Key='Version'"),
            std::vector<std::string>{ZARVO_VERSION_TEXT});
  // An existing output is refused when --no answers the question.
  EXPECT_EQ(RunCli("sort-by-date --no " + Quoted("s.sql") + " " + Quoted("sorted.sql")).exitCode,
            1);
  // Without an output path, the command is a usage error.
  EXPECT_EQ(RunCli("sort-by-date " + Quoted("s.sql")).exitCode, 2);
}

TEST_F(CliFiles, SaveWritesEveryDealOrTheListedOnes) {
  MakeFile("in.sql", 4, 6, "2024.01.01");
  // Save Deal to a new file writes every deal, renumbered.
  CliResult r = RunCli("save --deal 5 " + Quoted("in.sql") + " " + Quoted("new.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Result"), "written");
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  // Even with --deal 5, all three deals are written, and IDs 4 to 6 become 1 to 3.
  EXPECT_EQ(Column("new.sql", "SELECT ID FROM Game ORDER BY ID"),
            (std::vector<std::string>{"1", "2", "3"}));

  // With --yes, the existing new.sql is replaced by deals 6 and 4.
  r = RunCli("save --yes --ids 6,4 " + Quoted("in.sql") + " " + Quoted("new.sql"));
  ASSERT_EQ(r.exitCode, 0);
  // Ordered by ID, the Data rows follow the listed order: deal 6 is now ID 1 and deal 4 is ID 2.
  EXPECT_EQ(Column("new.sql", "SELECT Value FROM Data ORDER BY ID"),
            (std::vector<std::string>{"n6", "n4"}));

  // Refused: replacement and appending both answered No; other extensions.
  EXPECT_EQ(RunCli("save --no " + Quoted("in.sql") + " " + Quoted("new.sql")).exitCode, 1);
  // The refused save left the two deals that were there before.
  EXPECT_EQ(Column("new.sql", "SELECT count(*) FROM Game"), std::vector<std::string>{"2"});
  // A .txt output fails with exit 1 rather than as a usage error.
  EXPECT_EQ(RunCli("save " + Quoted("in.sql") + " " + Quoted("new.txt")).exitCode, 1);
  // A .pbn file is written by the PBN export.
  EXPECT_EQ(RunCli("save " + Quoted("in.sql") + " " + Quoted("new.pbn")).exitCode, 0);
  EXPECT_TRUE(fs::exists(Path("new.pbn")));
  // Deal 9 is not in the file, so the run exits with 1.
  EXPECT_EQ(RunCli("save --deal 9 " + Quoted("in.sql") + " " + Quoted("n2.sql")).exitCode, 1);
  // --deal together with --ids is a usage error.
  EXPECT_EQ(RunCli("save --deal 4 --ids 4 " + Quoted("in.sql") + " " + Quoted("n2.sql")).exitCode,
            2);
  // An empty item in --ids is a usage error.
  EXPECT_EQ(RunCli("save --ids 1,,2 " + Quoted("in.sql") + " " + Quoted("n2.sql")).exitCode, 2);
}

TEST_F(CliFiles, AppendAddsAfterTheTargetsLastID) {
  MakeFile("in.sql", 1, 5, "2024.01.01");
  MakeFile("target.sql", 1, 7, "2023.01.01");
  // Deal 4 goes after the target's last ID, 7, as ID 8.
  CliResult r = RunCli("append --deal 4 " + Quoted("in.sql") + " " + Quoted("target.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Appended"), "1");
  EXPECT_EQ(Line(r.out, "Last ID"), "8");
  EXPECT_EQ(Column("target.sql", "SELECT Value FROM Data WHERE ID=8"),
            std::vector<std::string>{"n4"});

  r = RunCli("append " + Quoted("in.sql") + " " + Quoted("target.sql"));
  EXPECT_EQ(Line(r.out, "Appended"), "5");
  // The target now holds 7 + 1 + 5 = 13 deals.
  EXPECT_EQ(Line(r.out, "Deals"), "13");

  // Onto itself.
  r = RunCli("append --deal 2 " + Quoted("in.sql") + " " + Quoted("in.sql"));
  // in.sql holds IDs 1 to 5, so its deal 2 is appended as ID 6.
  EXPECT_EQ(Line(r.out, "Last ID"), "6");

  // A .pbn target is a usage error.
  EXPECT_EQ(RunCli("append " + Quoted("in.sql") + " " + Quoted("t.pbn")).exitCode, 2);
  // A missing source fails with exit 1.
  EXPECT_EQ(RunCli("append " + Quoted("missing.sql") + " " + Quoted("t.sql")).exitCode, 1);
  EXPECT_EQ(RunCli("append --help").exitCode, 0);
}

}  // namespace
}  // namespace zarvo::cli::testing
