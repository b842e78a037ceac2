#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliDDFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(ZARVO_BIN_DIR) / "libzarvo.so")) GTEST_SKIP() << "no libzarvo.so";
    std::random_device rd;
    m_dir = fs::temp_directory_path() / ("zarvo-dd-file-" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!m_dir.empty()) fs::remove_all(m_dir, ec);
  }
  std::string Copy(const std::string& fixture, const std::string& as) {
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / fixture, m_dir / as);
    return "'" + (m_dir / as).string() + "'";
  }
  /// ID, table text and par score of every deal of the database, ordered by ID.
  std::vector<std::string> Stored(const std::string& name) const {
    files::SqliteDb db;
    db.Open((m_dir / name).string(), false);
    files::Statement st =
        db.Prepare("SELECT ID, OptimumResultTable, OptimumScore FROM Game ORDER BY ID");
    std::vector<std::string> rows;
    while (st.Step()) rows.push_back(st.Text(0) + " " + st.Text(1) + " " + st.Text(2));
    return rows;
  }
  fs::path m_dir;
};

TEST_F(CliDDFile, ComputesWhatIsMissingOnce) {
  // The file brings its own tables and par scores: only the par contracts are missing.
  const std::string pbn = Copy("dd/hand_solved.pbn", "solved.pbn");
  CliResult r = RunCli("dd-file --quiet " + pbn);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Tables computed"), "0");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "0 (0 distinct deals)");

  // The database now holds everything: nothing to do.
  const std::string sql = "'" + (m_dir / "solved.sql").string() + "'";
  r = RunCli("dd-file --quiet " + sql);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Tables computed"), "0");
  EXPECT_EQ(Line(r.out, "Pars computed"), "0");

  r = RunCli("dd-file --recalc --threads 2 --quiet " + sql);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Tables computed"), "3");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "1 (3 distinct deals)");
  EXPECT_NE(Line(r.out, "Time"), "<missing>");
}

TEST_F(CliDDFile, RecalcComputesTheMissingTablesOnceABoard) {
  // Board 1 at two tables and board 2: two deals for the library, three rows written.
  const std::string pbn = Copy("dd/recalc_boards.pbn", "boards.pbn");
  CliResult r = RunCli("recalc --quiet " + pbn);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Tables computed"), "3");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "1 (2 distinct deals)");
  EXPECT_NE(Line(r.out, "Time"), "<missing>");
  const std::vector<std::string> expected = {"1 0D0D0D0D000D0D0D0D00 NS 1510",
                                             "2 0D0D0D0D000D0D0D0D00 NS 1510",
                                             "3 D0D000D0D0D0D000D0D0 NS -2210"};
  EXPECT_EQ(Stored("boards.sql"), expected);

  // Everything is stored now: the database costs no library call.
  const std::string sql = "'" + (m_dir / "boards.sql").string() + "'";
  r = RunCli("recalc --quiet " + sql);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Tables computed"), "0");
  EXPECT_EQ(Line(r.out, "Pars computed"), "0");
  EXPECT_EQ(Line(r.out, "Library calls"), "0 (0 distinct deals)");

  // --force recomputes every row, to the same values.
  r = RunCli("recalc " + sql + " --force --threads 1 --quiet");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Tables computed"), "3");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "1 (2 distinct deals)");
  EXPECT_EQ(Stored("boards.sql"), expected);
}

// Exit codes: 1 for a file that cannot be read, 2 for words the command does not take.
TEST_F(CliDDFile, RefusesWhatItCannotReadAndWordsItDoesNotTake) {
  const std::string pbn = Copy("dd/recalc_boards.pbn", "boards.pbn");
  const std::string missing = "'" + (m_dir / "missing.pbn").string() + "'";
  const struct {
    std::string command;
    int exitCode;
  } cases[] = {
      {"dd-file " + missing, 1},
      {"dd-file " + Copy("dd/hand_solved.pbn", "deals.txt"), 1},
      {"dd-file", 2},
      {"dd-file a.pbn --threads x", 2},
      {"dd-file --force " + pbn, 2},
      {"dd-file --help", 0},
      {"recalc " + missing, 1},
      {"recalc", 2},
      {"recalc --recalc " + pbn, 2},
      {"recalc " + pbn + " --threads 0", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(RunCli(c.command).exitCode, c.exitCode) << c.command;

  const CliResult help = RunCli("recalc --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: zarvo-cli recalc FILE [--force] [--threads N] [--quiet]"),
            std::string::npos);
  EXPECT_NE(help.out.find("  --force      recalculate every table and par"), std::string::npos);
}

}  // namespace
}  // namespace zarvo::cli::testing
