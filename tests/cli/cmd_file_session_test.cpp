// Black-box tests of the file commands: open (.sql), merge, sort-by-date, save, append.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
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

class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    m_dir = fs::temp_directory_path() / ("zarvo-cli-files-" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }

  /// A deal database with deals first..last, each with its own deal text, the given date
  /// and a Data row Note1 = "n<id>".
  void MakeFile(const std::string& name, int first, int last, const std::string& date,
                const std::string& event = "Club") {
    host::ScriptedHost host;
    host::AppState app(host);
    files::TBDB db(app, Path(name), false);
    for (int id = first; id <= last; ++id) {
      files::Statement st =
          db.Db().Prepare("INSERT INTO Game (ID,Event,Date,Board,South,Deal) VALUES(?,?,?,?,?,?)");
      st.Bind(1, id).Bind(2, event).Bind(3, date).Bind(4, std::to_string(id));
      st.Bind(5, "S" + std::to_string(id)).Bind(6, name + " deal " + std::to_string(id)).Run();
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

  fs::path m_dir;
};

TEST_F(CliFiles, OpenPrintsCountsTitleAndIDsOfADatabase) {
  MakeFile("week.one.sql", 3, 7, "2024.01.01", "Monday pairs");
  const CliResult r = RunCli("open " + Quoted("week.one.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Deals"), "5");
  EXPECT_EQ(Line(r.out, "Title"), "Monday pairs  -  week");
  EXPECT_EQ(Line(r.out, "First ID"), "3");
  EXPECT_EQ(Line(r.out, "Last ID"), "7");
  EXPECT_EQ(Line(r.out, "Invalid deals"), "<missing>");
  EXPECT_EQ(RunCli("open --quiet " + Quoted("week.one.sql")).out, "Deals: 5\n");

  // Without Game rows the file is refused, as in the program.
  MakeFile("empty.sql", 1, 0, "");
  EXPECT_EQ(RunCli("open " + Quoted("empty.sql")).exitCode, 1);
}

TEST_F(CliFiles, OpenAnswersTheDuplicateQuestionFromFlags) {
  MakeFile("dup.sql", 1, 2, "2024.01.01");
  {
    files::SqliteDb db;
    db.Open(Path("dup.sql"), false);
    db.Exec("INSERT INTO Game (ID,Date,South,Deal) SELECT 9,Date,South,Deal FROM Game WHERE ID=1");
  }
  EXPECT_EQ(Line(RunCli("open --no " + Quoted("dup.sql")).out, "Deals"), "3");
  EXPECT_EQ(Line(RunCli("open --yes " + Quoted("dup.sql")).out, "Deals"), "2");
  EXPECT_EQ(RunCli("open --yes --no " + Quoted("dup.sql")).exitCode, 2);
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
  EXPECT_EQ(Column("out.sql", "SELECT Value FROM Data WHERE ID=13"),
            std::vector<std::string>{"n3"});
  EXPECT_EQ(Column("out.sql", "SELECT Deal FROM Game WHERE ID=13"),
            std::vector<std::string>{"B.sql deal 3"});

  // --keep-order takes them as given; an existing file is replaced only with --yes.
  EXPECT_EQ(
      RunCli("merge --no " + Quoted("out.sql") + " " + Quoted("B.sql") + " " + Quoted("A.sql"))
          .exitCode,
      1);
  const CliResult kept = RunCli("merge --yes --keep-order " + Quoted("out") + " " +
                                Quoted("B.sql") + " " + Quoted("A.sql"));
  ASSERT_EQ(kept.exitCode, 0);
  EXPECT_EQ(Column("out.sql", "SELECT Deal FROM Game WHERE ID=6"),
            std::vector<std::string>{"A.sql deal 1"});

  // Only deal databases are merged.
  fs::copy_file(Path("A.sql"), Path("A.pbn"));
  EXPECT_EQ(
      RunCli("merge " + Quoted("x.sql") + " " + Quoted("A.pbn") + " " + Quoted("B.sql")).exitCode,
      1);
  EXPECT_FALSE(fs::exists(Path("x.sql")));
  EXPECT_EQ(RunCli("merge " + Quoted("x.sql") + " " + Quoted("A.sql")).exitCode, 2);
}

TEST_F(CliFiles, SortByDateWritesANewFileInDateOrder) {
  MakeFile("s.sql", 1, 2, "2024.05.05");
  MakeFile("t.sql", 1, 1, "2020.01.01");
  RunCli("append " + Quoted("t.sql") + " " + Quoted("s.sql"));  // s.sql: IDs 1, 2, 3
  const CliResult r = RunCli("sort-by-date " + Quoted("s.sql") + " " + Quoted("sorted"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "File"), Path("sorted.sql"));
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Column("sorted.sql", "SELECT Deal FROM Game ORDER BY ID"),
            (std::vector<std::string>{"t.sql deal 1", "s.sql deal 1", "s.sql deal 2"}));
  EXPECT_EQ(Column("sorted.sql", "SELECT Value FROM Data WHERE ID=0 AND Key='Version'"),
            std::vector<std::string>{ZARVO_VERSION_TEXT});
  EXPECT_EQ(RunCli("sort-by-date --no " + Quoted("s.sql") + " " + Quoted("sorted.sql")).exitCode,
            1);
  EXPECT_EQ(RunCli("sort-by-date " + Quoted("s.sql")).exitCode, 2);
}

TEST_F(CliFiles, SaveWritesEveryDealOrTheListedOnes) {
  MakeFile("in.sql", 4, 6, "2024.01.01");
  // Save Deal to a new file writes every deal, renumbered.
  CliResult r = RunCli("save --deal 5 " + Quoted("in.sql") + " " + Quoted("new.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Result"), "written");
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Column("new.sql", "SELECT ID FROM Game ORDER BY ID"),
            (std::vector<std::string>{"1", "2", "3"}));

  r = RunCli("save --yes --ids 6,4 " + Quoted("in.sql") + " " + Quoted("new.sql"));
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Column("new.sql", "SELECT Value FROM Data ORDER BY ID"),
            (std::vector<std::string>{"n6", "n4"}));

  // Refused: replacement and appending both answered No; other extensions.
  EXPECT_EQ(RunCli("save --no " + Quoted("in.sql") + " " + Quoted("new.sql")).exitCode, 1);
  EXPECT_EQ(Column("new.sql", "SELECT count(*) FROM Game"), std::vector<std::string>{"2"});
  EXPECT_EQ(RunCli("save " + Quoted("in.sql") + " " + Quoted("new.txt")).exitCode, 1);
  // A .pbn file is written by the PBN export.
  EXPECT_EQ(RunCli("save " + Quoted("in.sql") + " " + Quoted("new.pbn")).exitCode, 0);
  EXPECT_TRUE(fs::exists(Path("new.pbn")));
  EXPECT_EQ(RunCli("save --deal 9 " + Quoted("in.sql") + " " + Quoted("n2.sql")).exitCode, 1);
  EXPECT_EQ(RunCli("save --deal 4 --ids 4 " + Quoted("in.sql") + " " + Quoted("n2.sql")).exitCode,
            2);
  EXPECT_EQ(RunCli("save --ids 1,,2 " + Quoted("in.sql") + " " + Quoted("n2.sql")).exitCode, 2);
}

TEST_F(CliFiles, AppendAddsAfterTheTargetsLastID) {
  MakeFile("in.sql", 1, 5, "2024.01.01");
  MakeFile("target.sql", 1, 7, "2023.01.01");
  CliResult r = RunCli("append --deal 4 " + Quoted("in.sql") + " " + Quoted("target.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Appended"), "1");
  EXPECT_EQ(Line(r.out, "Last ID"), "8");
  EXPECT_EQ(Column("target.sql", "SELECT Value FROM Data WHERE ID=8"),
            std::vector<std::string>{"n4"});

  r = RunCli("append " + Quoted("in.sql") + " " + Quoted("target.sql"));
  EXPECT_EQ(Line(r.out, "Appended"), "5");
  EXPECT_EQ(Line(r.out, "Deals"), "13");

  // Onto itself.
  r = RunCli("append --deal 2 " + Quoted("in.sql") + " " + Quoted("in.sql"));
  EXPECT_EQ(Line(r.out, "Last ID"), "6");

  EXPECT_EQ(RunCli("append " + Quoted("in.sql") + " " + Quoted("t.pbn")).exitCode, 2);
  EXPECT_EQ(RunCli("append " + Quoted("missing.sql") + " " + Quoted("t.sql")).exitCode, 1);
  EXPECT_EQ(RunCli("append --help").exitCode, 0);
}

}  // namespace
}  // namespace zarvo::cli::testing
