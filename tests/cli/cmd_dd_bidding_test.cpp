// zarvo-cli dd-bidding: the verdict of every deal of a file, from a chosen side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliDDBidding : public AnalysisFixtureTest {
 protected:
  CliResult Run(const std::string& flags, const std::string& file = "v.pbn") {
    return RunCli("dd-bidding '" + (m_dir / file).string() + "' " + flags,
                  (m_dir / "err.txt").string());
  }

};

TEST_F(CliDDBidding, OneLinePerDealFromTheFixedSide) {
  const CliResult south = Run("");
  ASSERT_EQ(south.exitCode, 0) << south.err;
  // Columns as shown: deal number, code, verdict, contract and declarer, tricks, then two scores.
  // Deals 4 and 5 have no valid record, so they get -01 and dashes.
  EXPECT_EQ(south.out,
            "1\t00\tPar was bid\t7S N\t13\t1510\t1510\n"
            "2\t04\tWe missed grand slam\t4S N\t13\t1510\t510\n"
            "3\t04\tWe missed grand slam\tPass\t0\t1510\t0\n"
            "4\t-01\t-\t-\t-\t-\t-\n"
            "5\t-01\t-\t-\t-\t-\t-\n");
  EXPECT_NE(south.err.find("Invalid game record on # 4"), std::string::npos) << south.err;

  // East by seat or by name: the same deals from the other side.
  const char* east =
      "1\t00\tPar was bid\t7S N\t13\t1510\t1510\n"
      "2\t15\tThey missed grand slam\t4S N\t13\t1510\t510\n"
      "3\t15\tThey missed grand slam\tPass\t0\t1510\t0\n"
      "4\t-01\t-\t-\t-\t-\t-\n"
      "5\t-01\t-\t-\t-\t-\t-\n";
  // This reads v.sql, which the run on v.pbn above is expected to have written into the folder.
  EXPECT_EQ(Run("--seat E -q", "v.sql").out, east);
  EXPECT_EQ(Run("--fixed bob -q", "v.sql").out, east);
}

TEST_F(CliDDBidding, ChosenDealsWithTheirReasons) {
  // The ids are given as 2,1, but the output still comes in deal order. --explain adds the reason
  // and a best/high summary for each side.
  const CliResult result = Run("--ids 2,1 --explain -q");
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "1\t00\tPar was bid\t7S N\t13\t1510\t1510\tmain 2\t"
            "NS best 7S 1510 high 7S 1510\tEW best 7H 1510 high 7H 1510\n"
            "2\t04\tWe missed grand slam\t4S N\t13\t1510\t510\tshort 4\t"
            "NS best 7S 1510 high 7S 1510\tEW best 7H 1510 high 7H 1510\n");
}

TEST_F(CliDDBidding, BadInput) {
  struct {
    const char* flags;
    const char* file;
    int exitCode;
  } const cases[] = {
      {"--seat X", "v.pbn", 2}, {"--seat E --fixed Bob", "v.pbn", 2}, {"--ids 1,x", "v.pbn", 2},
      {"--bogus", "v.pbn", 2},  {"--threads 0", "v.pbn", 2},          {"", "missing.pbn", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const CliResult result = Run(c.flags, c.file);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
  // The copy has the same content as v.pbn, so only its .txt extension can make the command refuse
  // it.
  fs::copy_file(m_dir / "v.pbn", m_dir / "v.txt");
  const CliResult text = Run("", "v.txt");
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_NE(text.err.find("Only .PBN, .LIN and .SQL files can be read."), std::string::npos);
}

}  // namespace
}  // namespace zarvo::cli::testing
