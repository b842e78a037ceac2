/*
 * Runs the zarvo-cli sheet command on PBN files in a fresh temporary folder and checks the printed
 * report, the file it writes and its exit codes. SetUp points the data and documents folders at
 * that folder, copies a three-deal fixture and writes a thirty-board file. TearDown clears both
 * variables and deletes the folder. Sheet quotes both paths and sends standard error to err.txt in
 * the same folder. Exit code 2 marks usage errors, and 1 marks a failure on a file or on deal IDs.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class SheetCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zarvo-cli-XXXXXX").string();
    // mkdtemp fills in the six X characters of the pattern in place, which is why a writable
    // std::string buffer is passed, so each test gets its own folder.
    m_root = mkdtemp(pattern.data());
    // The last argument 1 overwrites any value already in the environment, so the command reads
    // and writes only inside this test's folder.
    setenv("ZARVO_DATA_DIR", (m_root / "data").c_str(), 1);
    setenv("ZARVO_DOCUMENTS_DIR", m_root.c_str(), 1);
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "print" / "three_deals.pbn",
                  m_root / "three_deals.pbn");
    // Thirty boards is more than the 25 a page shows by default, so the default run reports a next
    // page.
    std::ofstream out(m_root / "thirty.pbn");
    for (int board = 1; board <= 30; ++board) {
      out << "[Board \"" << board << "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
          << "[Deal \"N:AK73.Q42.AK5.T98 Q96.KJ8.QJ3.AKJ2 JT852.A75.962.Q4 4.T963.T874.7653\"]"
          << "\n\n";
    }
  }
  void TearDown() override {
    unsetenv("ZARVO_DATA_DIR");
    unsetenv("ZARVO_DOCUMENTS_DIR");
    fs::remove_all(m_root);
  }

  std::string Path(const std::string& name) const { return (m_root / name).string(); }
  // Single quotes keep a path with spaces as one word on the command line that RunCli runs.
  std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }
  CliResult Sheet(const std::string& file, const std::string& out, const std::string& flags) {
    return RunCli("sheet " + Quoted(file) + " " + Quoted(out) + " " + flags, Path("err.txt"));
  }

  fs::path m_root;
};

// The default run shows boards 1 to 25 (no prior page, a next page). --from 26 shows the last 5.
// --from 10 --count 3 shows boards 10 to 12, with pages on both sides. --all shows all 30. --ids
// 30,2,99 keeps the two IDs that exist.
TEST_F(SheetCliTest, WritesTheSheetAndTellsThePaging) {
  const struct {
    const char* flags;
    const char* deals;
    const char* prior;
    const char* next;
  } kCases[] = {
      {"", "25", "no", "yes"},
      {"--from 26", "5", "yes", "no"},
      {"--from 10 --count 3", "3", "yes", "yes"},
      {"--all", "30", "no", "no"},
      {"--ids 30,2,99", "2", "no", "no"},
  };
  for (const auto& c : kCases) {
    const CliResult result = Sheet("thirty.pbn", "deals.ods", c.flags);
    EXPECT_EQ(result.exitCode, 0) << c.flags << result.err;
    EXPECT_EQ(Line(result.out, "Deals"), c.deals) << c.flags;
    EXPECT_EQ(Line(result.out, "Prior 25"), c.prior) << c.flags;
    EXPECT_EQ(Line(result.out, "Next 25"), c.next) << c.flags;
    EXPECT_NE(result.out.find(".ODS file written\n" + Path("deals.ods")), std::string::npos)
        << result.out;
  }
}

// A .xls target is written as deals.xlsx, and the report names the .xlsx path.
TEST_F(SheetCliTest, XlsIsWrittenAsXlsx) {
  const CliResult result = Sheet("three_deals.pbn", "deals.xls", "--hide Names,DD --show 4colors");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Line(result.out, "Deals"), "3");
  EXPECT_TRUE(fs::exists(Path("deals.xlsx")));
  EXPECT_NE(result.out.find(".XLSX file written\n" + Path("deals.xlsx")), std::string::npos);
}

// Each of these flag sets is a usage error (2). The failures that exit with 1 are a missing input,
// an ID (40) that none of the three deals has, and an output folder that does not exist. An
// unwritable target has its path named in the error text and leaves no x.ods behind.
TEST_F(SheetCliTest, BadWordsAndBadTargets) {
  for (const char* flags :
       {"--hide Bogus", "--count 0", "--count 3 --all", "--ids a,b", "--what"}) {
    EXPECT_EQ(Sheet("three_deals.pbn", "x.ods", flags).exitCode, 2) << flags;
  }
  EXPECT_EQ(RunCli("sheet " + Quoted("three_deals.pbn")).exitCode, 2);
  EXPECT_EQ(Sheet("missing.pbn", "x.ods", "").exitCode, 1);
  EXPECT_EQ(Sheet("three_deals.pbn", "x.ods", "--ids 40").exitCode, 1);
  const CliResult unwritable = Sheet("three_deals.pbn", "no/such/folder/x.ods", "");
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find(Path("no/such/folder/x.ods")), std::string::npos) << unwritable.err;
  EXPECT_FALSE(fs::exists(Path("x.ods")));
}

}  // namespace
}  // namespace zarvo::cli::testing
