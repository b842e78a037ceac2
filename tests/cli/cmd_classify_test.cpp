// zarvo-cli classify: the classification codes of every deal of a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// Each run classifies a file in the test's folder and sends standard error to err.txt, so a
// failing assertion can show it.
class CliClassify : public AnalysisFixtureTest {
 protected:
  CliResult Run(const std::string& flags, const std::string& file = "v.pbn") {
    return RunCli("classify '" + (m_dir / file).string() + "' " + flags,
                  (m_dir / "err.txt").string());
  }
  std::string Value(const std::string& sql) {
    files::SqliteDb db;
    db.Open((m_dir / "v.sql").string(), false);
    files::Statement st = db.Prepare(sql);
    return st.Step() ? st.Text(0) : "<none>";
  }

};

TEST_F(CliClassify, CodesOfEveryDealFromTheFixedPlayer) {
  const CliResult result = Run("--fixed cy");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 5u);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // The deals are numbered 1 to 5 in output order, and each line is the prefix followed by 47
    // code characters.
    const std::string prefix = std::to_string(i + 1) + "\t3\t";
    ASSERT_EQ(lines[i].rfind(prefix, 0), 0u);
    EXPECT_EQ(lines[i].size(), prefix.size() + 47);
  }
  // The grand slam bid is par; 4S making thirteen missed it; no contract: scores only.
  EXPECT_EQ(lines[0][4 + 45], 'A');
  EXPECT_EQ(lines[1][4 + 45], 'E');
  // The fifth deal has no contract: only the second code is set, and the other 46 are dashes.
  EXPECT_EQ(lines[4].substr(4), "-B" + std::string(45, '-'));
  EXPECT_NE(result.err.find("Invalid game record on # 4"), std::string::npos);
  // The lead verdicts were judged and kept; no Player rows were written.
  EXPECT_EQ(Value("SELECT count(*) FROM Game WHERE Lead IN ('0', '1', '2')"), "4");
  EXPECT_EQ(Value("SELECT Lead FROM Game WHERE ID = 4"), "-1");
  // This holds whether the Player table was never created or was created and left empty.
  EXPECT_EQ(Value("SELECT count(*) FROM sqlite_master WHERE name = 'Player'") == "0" ||
                Value("SELECT count(*) FROM Player") == "0",
            true);
}

TEST_F(CliClassify, LabelsOfTheSetCategories) {
  const CliResult result = Run("--seat W --ids 1 --labels -q");
  ASSERT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 4), "1\t4\t");
  // With --labels, each category after the first line is printed as number, name, code and text,
  // separated by tabs.
  EXPECT_NE(result.out.find("\t2\ttfcDeclarer\tB\tThey Declare\n"), std::string::npos);
  EXPECT_NE(result.out.find("\t45\ttfcDDBidding\tA\tPar was bid\n"), std::string::npos);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i][0], '\t') << lines[i];
}

TEST_F(CliClassify, BadInput) {
  // Every bad flag must end with exit code 2 and print nothing to standard output; a file that is
  // not there gives 1 instead.
  for (const char* flags : {"--points XX", "--seat Q", "--ids ,", "--bogus"}) {
    SCOPED_TRACE(flags);
    const CliResult result = Run(flags);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.empty());
  }
  EXPECT_EQ(Run("", "none.lin").exitCode, 1);
}

}  // namespace
}  // namespace zarvo::cli::testing
