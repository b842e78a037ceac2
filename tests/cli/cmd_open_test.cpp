/*
 * Checks the open command on PBN fixtures copied into a temporary folder. A converted file gets a
 * .sql beside it with the same base name, whatever the case of its extension. The command prints
 * deal and message counts, or only the counts with --quiet. Files it cannot convert exit 1, and
 * wrong argument counts exit 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    m_dir = fs::temp_directory_path() / ("zarvo-open-" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  // Copies a fixture under a new name and returns that path in single quotes, so RunCli takes it
  // as one argument.
  std::string Copy(const std::string& fixture, const std::string& as) {
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "pbn" / fixture, m_dir / as);
    return "'" + (m_dir / as).string() + "'";
  }
  fs::path m_dir;
};

TEST_F(CliOpen, ConvertsBesideTheFileAndPrintsCountsAndMessages) {
  const CliResult r = RunCli("open " + Copy("problems.pbn", "Problems.PBN"));
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Deals"), "1");
  EXPECT_EQ(Line(r.out, "Invalid deals"), "0");
  EXPECT_EQ(Line(r.out, "Messages"), "6");
  EXPECT_NE(r.out.find("Optimum Result Table needs 3 values per line \nN C\nLook near line 12"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(m_dir / "Problems.sql"));

  const CliResult quiet = RunCli("open --quiet " + Copy("latin1_crlf.pbn", "two.pbn"));
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.out, "Deals: 2\nInvalid deals: 0\n");
  EXPECT_TRUE(fs::exists(m_dir / "two.sql"));
}

TEST_F(CliOpen, RefusesWhatItCannotConvert) {
  EXPECT_EQ(RunCli("open '" + (m_dir / "missing.pbn").string() + "'").exitCode, 1);
  // A PBN fixture under a .txt name must be refused, with no deals.sql left behind.
  EXPECT_EQ(RunCli("open " + Copy("utf8_bom.pbn", "deals.txt")).exitCode, 1);
  EXPECT_FALSE(fs::exists(m_dir / "deals.sql"));
  EXPECT_EQ(RunCli("open").exitCode, 2);
  EXPECT_EQ(RunCli("open a.pbn b.pbn").exitCode, 2);
  EXPECT_EQ(RunCli("open --help").exitCode, 0);
}

}  // namespace
}  // namespace zarvo::cli::testing
