// The scoreboard of real files: its totals are the sums of the Player rows, and every line of
// both CSV files has as many fields as its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/deals_csv.h"
#include "analysis/player_table.h"
#include "analysis/scoreboard.h"
#include "core/analysis/corpus_player_file.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

// Adds an independent recount of the Player rows, to compare with the totals the scoreboard
// computes itself.
class ScoreboardCorpusTest : public testing::CorpusPlayerFileTest {
 protected:
  // The totals taken from the Player rows one by one: count, result sum, vs-par sum.
  struct Sums {
    int count = 0;
    double result = 0;
    double vsPar = 0;
  };
  // Counts and sums FPIMPs and FPVsPar per scoring kind. A deal is matchpoint scored when its
  // Scoring starts with "M".
  Sums Summed(bool matchpoints, bool bottomOnly) {
    Sums sums;
    files::Statement st = app.session->Db().Prepare(
        "SELECT FPResult, FPIMPs, FPVsPar, Scoring, FP FROM Player INNER JOIN Game ON ID = IDNo");
    while (st.Step()) {
      // Skips deals without a result. With bottomOnly set, it also skips rows whose FP text sorts
      // below "1", such as "0", the deals without the fixed player.
      if (st.Text(0) == "-" || (bottomOnly && st.Text(4) < "1")) continue;
      if ((st.Text(3).rfind("M", 0) == 0) != matchpoints) continue;
      ++sums.count;
      // Values that are no number ("-" for a missing par) add nothing.
      sums.result += std::strtod(st.Text(1).c_str(), nullptr);
      sums.vsPar += std::strtod(st.Text(2).c_str(), nullptr);
    }
    return sums;
  }

  // Builds the expected rows with MakeTotals from the recount, reusing the board's own first
  // label, so the comparison is about the numbers.
  void CheckTotals(Scoreboard& board, bool bottomOnly) {
    board.SetBottomOnly(bottomOnly);
    const Sums imp = Summed(false, bottomOnly);
    const Sums mp = Summed(true, bottomOnly);
    const std::vector<TotalsRow> expected = MakeTotals(board.Totals()[0][0], imp.count, imp.result,
                                                       imp.vsPar, mp.count, mp.result, mp.vsPar);
    EXPECT_EQ(board.Totals(), expected) << "bottom only " << bottomOnly;
    EXPECT_GT(imp.count + mp.count, 0);
  }

  // getline splits at '\n', which leaves the '\r' of each CRLF line in place, so the last
  // character is checked as '\r'. Comparing comma counts with the header catches any line with a
  // different number of fields.
  static void CheckFieldCounts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto fields = std::count(line.begin(), line.end(), ',');
    int lines = 0;
    while (std::getline(in, line)) {
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), fields) << path << ": " << line;
      EXPECT_EQ(line.back(), '\r');
      ++lines;
    }
    EXPECT_GT(lines, 0);
  }

};

// The team file pins 299 rows. Its totals are checked both with all deals and with only the fixed
// player's.
TEST_F(ScoreboardCorpusTest, TeamFileTotalsAreThePlayerRowSums) {
  if (!Open("realbridge_2021_online_qual_open_r2.pbn")) GTEST_SKIP() << "corpus file missing";
  ListQuery query;
  Scoreboard board(app, query, {kBottomNamedPlayer, player, player});
  board.Load();
  EXPECT_EQ(board.Rows().size(), 299u);
  CheckTotals(board, false);
  CheckTotals(board, true);
  ASSERT_TRUE(WriteListCSV(app, Path("list.csv"), board.Titles(), board.Rows()));
  CheckFieldCounts(Path("list.csv"));
  ASSERT_TRUE(WriteDealsCSV(app, *app.session, Path("deals.csv")).written);
  CheckFieldCounts(Path("deals.csv"));
}

TEST_F(ScoreboardCorpusTest, MatchpointFileTotalsAreThePlayerRowSums) {
  if (!Open("ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn")) {
    GTEST_SKIP() << "corpus file missing";
  }
  ListQuery query;
  Scoreboard board(app, query, {kBottomNamedPlayer, player, player});
  board.Load();
  CheckTotals(board, false);
  // The first totals row is the MP one, as in a file whose deals are all matchpoint scored.
  EXPECT_EQ(board.Totals()[0][1], "MP Deals");
  ASSERT_TRUE(WriteListCSV(app, Path("list.csv"), board.Titles(), board.Rows()));
  CheckFieldCounts(Path("list.csv"));
  ASSERT_TRUE(WriteDealsCSV(app, *app.session, Path("deals.csv")).written);
  CheckFieldCounts(Path("deals.csv"));
}

}  // namespace
}  // namespace zarvo::analysis
