// zarvo-cli scoreboard, csv and delete on the small file of five deals played by Ann (North),
// Bob (East), Cy (South) and Di (West); deal 4 lacks a card and gets no Player row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliScoreboard : public AnalysisFixtureTest {
 protected:
  // Runs a command on the named file in the fixture folder, with the extra arguments after its
  // quoted path and err.txt as RunCli's second argument.
  CliResult Run(const std::string& command, const std::string& file, const std::string& rest = "") {
    return RunCli(command + " '" + (m_dir / file).string() + "' " + rest,
                  (m_dir / "err.txt").string());
  }
  // The table built from South's seat once, then the .sql file used directly.
  void Build() { ASSERT_EQ(Run("scoreboard", "v.pbn", "--seat S").exitCode, 0); }
  // Runs SQL directly on v.sql, so Build must have created the file first.
  void Exec(const std::string& sql) {
    files::SqliteDb db;
    db.Open((m_dir / "v.sql").string(), false);
    db.Exec(sql);
  }
  std::string Quoted(const std::string& name) const { return "'" + (m_dir / name).string() + "'"; }
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

TEST_F(CliScoreboard, AFileWithoutPlayerRowsNeedsAFixedPlayer) {
  // Before any Player rows exist, scoreboard without a seat fails with a request to choose a fixed
  // player, and csv fails too.
  const CliResult result = Run("scoreboard", "v.pbn");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("choose a fixed player"), std::string::npos);
  EXPECT_EQ(Run("scoreboard", "v.pbn", "--seat X").exitCode, 2);
  EXPECT_EQ(Run("csv", "v.pbn", Quoted("d.csv")).exitCode, 1);
}

TEST_F(CliScoreboard, PrintsCaptionTitlesRowsAndTotals) {
  const CliResult result = Run("scoreboard", "v.pbn", "--seat S");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  // A caption, a title row, four deal rows for deals 1, 2, 3 and 5, and a totals row.
  ASSERT_EQ(lines.size(), 7u) << result.out;
  EXPECT_EQ(lines[0], "Showing all  -   v.sql");
  EXPECT_EQ(Cells(lines[1]).at(7), "**South** Result");
  for (int k = 2; k < 6; ++k) EXPECT_EQ(Cells(lines[k]).size(), 15u) << lines[k];
  EXPECT_EQ(Cells(lines[2]).at(3), "Ann");
  EXPECT_EQ(Cells(lines[5]).at(0), "5");
  // Boards 1, 2, 3 and 5 hold one deal text, so the build pairs them as tables of one board:
  // 1 against 2 (1510 - 510: 15), 2 against 1 (-15), 3 against 2 (0 - 510: -11).
  EXPECT_EQ(lines[6],
            "**South**\tIMP Deals\t3\tTotal IMPs\t-11.00\tAverage IMPs\t-3.67\tIMPs vs. Par\t-31\t"
            "Average IMPs vs. Par\t-10.33");
}

TEST_F(CliScoreboard, SortsWritesTheListAndTellsWhatALinkDoes) {
  Build();
  // Every deal gets the same date and deal 2 gets a link, so the --link runs below differ only in
  // the --today date.
  Exec("UPDATE Game SET Date = '2026.12.01'; INSERT INTO Data VALUES (2, 'Link', '12-3')");
  CliResult sorted =
      Run("scoreboard", "v.sql", "--sort 'Par Score' --desc --csv " + Quoted("l.csv"));
  ASSERT_EQ(sorted.exitCode, 0) << sorted.err;
  const std::vector<std::string> lines = Lines(sorted.out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(Cells(lines[5]).at(0), "5") << "the deal without par score sorts last";
  std::ifstream csv(m_dir / "l.csv", std::ios::binary);
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header.substr(0, 30), "#,Date,Board,North,South,East,");
  // An unknown sort column is a usage error.
  EXPECT_EQ(Run("scoreboard", "v.sql", "--sort Nothing").exitCode, 2);

  // Fourteen days after the deal date, the link of deal 2 opens its traveller page. A year later,
  // and for deal 1, which has no link, the command only jumps to the deal.
  EXPECT_EQ(Run("scoreboard", "v.sql", "--link 2 --today 2026.12.15").out,
            "Open: https://www.bridgebase.com/myhands/hands.php?traveller=12-3\n");
  EXPECT_EQ(Run("scoreboard", "v.sql", "--link 2 --today 2027.12.15").out, "Jump: 2\n");
  EXPECT_EQ(Run("scoreboard", "v.sql", "--link 1 --today 2026.12.15").out, "Jump: 1\n");
}

TEST_F(CliScoreboard, CsvWritesTheDealsAndReplacesOnlyAfterYes) {
  Build();
  const CliResult written = Run("csv", "v.sql", Quoted("d.csv"));
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "Deals written: 4\n");
  // Once d.csv exists, --no declines to replace it with exit 1 and --yes replaces it; a folder
  // that does not exist gives the CSV error.
  const CliResult refused = Run("csv", "v.sql", Quoted("d.csv") + " --no");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Run("csv", "v.sql", Quoted("d.csv") + " --yes").out, "Deals written: 4\n");
  const CliResult unwritable = Run("csv", "v.sql", Quoted("no/d.csv"));
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("Error creating CSV file"), std::string::npos);
}

TEST_F(CliScoreboard, DeleteBacksUpFirstAndEndsWithNoDealsLeft) {
  Build();
  EXPECT_EQ(Run("delete", "v.sql", "--ids 1,2 --no").exitCode, 1);
  // Deleting writes a backup first, whose printed path must exist. The count left is out of all
  // five deals, deal 4 included, so 5 - 2 = 3.
  const CliResult deleted = Run("delete", "v.sql", "--ids 1,2 --yes");
  ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
  const std::vector<std::string> lines = Lines(deleted.out);
  ASSERT_EQ(lines.size(), 2u) << deleted.out;
  ASSERT_EQ(lines[0].rfind("Backup: ", 0), 0u);
  EXPECT_TRUE(fs::exists(lines[0].substr(8)));
  EXPECT_NE(lines[0].find("v [Backup "), std::string::npos);
  EXPECT_EQ(lines[1], "Deals left: 3");
  // Removing the last three deals leaves none, and the command says on stderr to open a new file.
  const CliResult last = Run("delete", "v.sql", "--ids 3,4,5 --yes");
  EXPECT_EQ(Lines(last.out).back(), "Deals left: 0");
  EXPECT_NE(last.err.find("No deals remain in this file. Open new bridge file."),
            std::string::npos);
  // A non-numeric id list is a usage error.
  EXPECT_EQ(Run("delete", "v.sql", "--ids x").exitCode, 2);
}

}  // namespace
}  // namespace zarvo::cli::testing
