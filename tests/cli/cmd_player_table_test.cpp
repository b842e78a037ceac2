// zarvo-cli players, rename-player and player-table on a small file of five deals, all
// played by Ann (North), Bob (East), Cy (South) and Di (West); deal 4 lacks a card.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// Splits a tab-separated output line into its cells; consecutive tabs give empty cells, but a
// trailing tab adds none.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

class CliPlayers : public AnalysisFixtureTest {
 protected:
  // Each command gets the quoted path of v.pbn in the fixture folder, followed by the extra
  // arguments; err.txt in the same folder is passed as RunCli's second argument.
  CliResult Run(const std::string& command, const std::string& rest = "") {
    return RunCli(command + " '" + (m_dir / "v.pbn").string() + "' " + rest,
                  (m_dir / "err.txt").string());
  }
  std::string Value(const std::string& sql) {
    files::SqliteDb db;
    db.Open((m_dir / "v.sql").string(), false);
    files::Statement st = db.Prepare(sql);
    return st.Step() ? st.Text(0) : "<none>";
  }
  // Building the player table needs the solver library, so the tests that build it skip when the
  // library is missing from the bin folder.
  static bool HasSolver() { return fs::exists(fs::path(ZARVO_BIN_DIR) / "libzarvo.so"); }

};

TEST_F(CliPlayers, ListsEveryNameWithItsDeals) {
  const CliResult result = Run("players");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 5u) << result.out;
  EXPECT_EQ(lines[0], "Players: 4");
  // Each line after the heading starts with the deal count 5, since all four players sit in every
  // deal.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("5\t", 0), 0u) << lines[i];
}

TEST_F(CliPlayers, RenameMatchesAnyLetterCase) {
  const CliResult result = Run("rename-player", "cY \"Cy O'Lee\"");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The match on cY ignores case; the doubled quote in the output and in the query is SQL quoting
  // of the apostrophe.
  EXPECT_EQ(result.out, "5 name records now = 'Cy O''Lee'\n");
  EXPECT_EQ(Value("SELECT count(*) FROM Game WHERE South = 'Cy O''Lee'"), "5");
}

TEST_F(CliPlayers, RenameNeedsBothNames) {
  const CliResult result = Run("rename-player", "Cy ''");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Please insert both Current and New Names"), std::string::npos);
}

TEST_F(CliPlayers, PlayerTableNeedsOneChoice) {
  EXPECT_EQ(Run("player-table").exitCode, 2);
  EXPECT_EQ(Run("player-table", "--seat X").exitCode, 2);
  // No choice, an unknown seat, and two choices at once are all usage errors.
  EXPECT_EQ(Run("player-table", "--seat E --declarer").exitCode, 2);
}

TEST_F(CliPlayers, PlayerTableFromAFixedSeat) {
  if (!HasSolver()) GTEST_SKIP() << "no libzarvo.so";
  const CliResult result = Run("player-table", "--seat E --rows");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  // Seven summary lines, a title row and one row for each of the four valid deals. Deal 4, which
  // lacks a card, is counted as invalid, reported on stderr and given no row.
  ASSERT_EQ(lines.size(), 7u + 1u + 4u) << result.out;
  EXPECT_EQ(lines[0], "Deals: 5");
  EXPECT_EQ(lines[1], "Rows: 4");
  EXPECT_EQ(lines[2], "Fixed-player deals: 4");
  EXPECT_EQ(lines[4], "Invalid records: 1");
  EXPECT_NE(result.err.find("Invalid game record on # 4"), std::string::npos);
  // Only the prefix of the time line is checked, because its value changes from run to run.
  EXPECT_EQ(lines[6].rfind("Time: ", 0), 0u);
  EXPECT_EQ(Cells(lines[7]).size(), 15u);
  EXPECT_EQ(Cells(lines[7])[0], "IDNo");
  const std::vector<std::string> ids = {"1", "2", "3", "5"};
  for (size_t i = 8; i < lines.size(); ++i) {
    const std::vector<std::string> cells = Cells(lines[i]);
    ASSERT_EQ(cells.size(), 15u) << lines[i];
    EXPECT_EQ(cells[0], ids[i - 8]);
    EXPECT_EQ(cells[1], "Bob");
    EXPECT_EQ(cells[12], "2");
    EXPECT_EQ(cells[13].size(), 47u);
  }
  // The chosen seat is stored in the Data table under key FixedPlayer.
  EXPECT_EQ(Value("SELECT Value FROM Data WHERE ID = 0 AND Key = 'FixedPlayer'"), "**East**");
}

TEST_F(CliPlayers, PlayerTableForANameInNoDeal) {
  if (!HasSolver()) GTEST_SKIP() << "no libzarvo.so";
  const CliResult result = Run("player-table", "--player Zed");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("Fixed-player deals: 0\n"), std::string::npos) << result.out;
  // A name found in no deal still builds the table, and every Player row gets FP 0.
  EXPECT_EQ(Value("SELECT count(*) FROM Player WHERE FP = '0'"), "4");
}

}  // namespace
}  // namespace zarvo::cli::testing
