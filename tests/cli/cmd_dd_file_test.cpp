#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "cli_run.h"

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

TEST_F(CliDDFile, RefusesWhatItCannotRead) {
  EXPECT_EQ(RunCli("dd-file '" + (m_dir / "missing.pbn").string() + "'").exitCode, 1);
  EXPECT_EQ(RunCli("dd-file " + Copy("dd/hand_solved.pbn", "deals.txt")).exitCode, 1);
  EXPECT_EQ(RunCli("dd-file").exitCode, 2);
  EXPECT_EQ(RunCli("dd-file a.pbn --threads x").exitCode, 2);
  EXPECT_EQ(RunCli("dd-file --help").exitCode, 0);
}

}  // namespace
}  // namespace zarvo::cli::testing
