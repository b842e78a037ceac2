/*
 * Copies a LIN fixture into a fresh temporary folder under an upper-case extension, runs open on
 * it, and checks the deal and message counts and the .sql of the same base name beside it. A
 * hand-written LIN line with two faults must still count its one deal, and --quiet prints only the
 * count lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliOpenLin : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // A random number in the folder name keeps runs from sharing a folder; TearDown removes it
    // through an error code so a failed cleanup does not throw.
    m_dir = fs::temp_directory_path() / ("zarvo-open-lin-" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  std::string Quoted(const std::string& name) const { return "'" + (m_dir / name).string() + "'"; }
  fs::path m_dir;
};

TEST_F(CliOpenLin, ConvertsALinFileAndListsItsMessages) {
  fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "lin" / "club_teams_2024-03-17.lin",
                m_dir / "Teams.LIN");
  const CliResult r = RunCli("open " + Quoted("Teams.LIN"));
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Deals"), "2");
  EXPECT_EQ(Line(r.out, "Invalid deals"), "0");
  EXPECT_EQ(Line(r.out, "Messages"), "0");
  EXPECT_TRUE(fs::exists(m_dir / "Teams.sql"));

  std::ofstream(m_dir / "bad.lin")
      << "qx|o1|md|1SAKQHAKQDAKQCAKQJ,S5432H5432D5432C2,S9876H9876D9876C3,|sv|x|pc|Z9|";
  const CliResult bad = RunCli("open " + Quoted("bad.lin"));
  ASSERT_EQ(bad.exitCode, 0);
  EXPECT_EQ(Line(bad.out, "Deals"), "1");
  EXPECT_EQ(Line(bad.out, "Messages"), "2");
  EXPECT_NE(bad.out.find("\nBad Vulnerability: x\n"), std::string::npos);
  EXPECT_NE(bad.out.find("\nIllegal card\n"), std::string::npos);

  const CliResult quiet = RunCli("open --quiet " + Quoted("bad.lin"));
  EXPECT_EQ(quiet.out, "Deals: 1\nInvalid deals: 0\n");
}

}  // namespace
}  // namespace zarvo::cli::testing
