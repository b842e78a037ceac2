// zarvo-cli total-scores on the small pairs event of the viewer fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliTotalScores : public CliFolderTest {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "viewer" / "totalscores.pbn", m_dir / "t.pbn");
  }
  CliResult Run(const std::string& rest = "") {
    return RunCli("total-scores " + Quoted("t.pbn") + " " + rest, Path("err.txt"));
  }
};

// The fixed player is matched regardless of case ('cid fo' finds Cid Fo), and the mark column
// shows * on that row. Columns: 7 counts the header names after the empty mark column. The seven
// lines are the two counts, the header and four rows.
TEST_F(CliTotalScores, ColumnsRowsAndTheFixedPlayersMark) {
  const CliResult result = Run("--player 'cid fo'");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 7u) << result.out;
  EXPECT_EQ(lines[0], "Columns: 7");
  EXPECT_EQ(lines[1], "Rows: 4");
  EXPECT_EQ(lines[2], "\tRnk\t#\tDir\tTot_MP\tTot_%\tNames\tBds");
  EXPECT_EQ(lines[3], "\t1\t4\tE-W\t1,210.5\t61.21\tGil Ny - Hal Oz\t2");
  EXPECT_EQ(lines[4], "*\t2\t1\tN-S\t980.0\t55.00\tAnn Lee - Cid Fo\t2");
}

// The first Tot_% click puts pair 2, ranked 4, first. A second click on # reverses to pair 4 first
// and pair 1 last. An unknown column is a usage error.
TEST_F(CliTotalScores, EachSortIsOneTitleClick) {
  // Ascending by Tot_%, then descending by the pair ID whatever the column.
  CliResult result = Run("--sort Tot_%");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out)[3].substr(0, 5), "\t4\t2\t");
  result = Run("--sort Tot_% --sort '#'");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.out)[3].substr(0, 5), "\t1\t4\t");
  EXPECT_EQ(Lines(result.out)[6].substr(0, 5), "\t2\t1\t");
  result = Run("--sort Nothing");
  EXPECT_EQ(result.exitCode, 2);
}

}  // namespace
}  // namespace zarvo::cli::testing
