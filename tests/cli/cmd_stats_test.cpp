// zarvo-cli stats and filter on the analysis fixture seen from South: printed pages, the
// filtered list against a direct query, usage errors and the CSV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

// Every test reads v.sql, which SetUp produces by running scoreboard on v.pbn with South as the
// seat. When the base fixture is skipped, SetUp returns before that run.
class CliStats : public AnalysisFixtureTest {
 protected:
  void SetUp() override {
    AnalysisFixtureTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Run("scoreboard", "v.pbn", "--seat S").exitCode, 0);
  }
  CliResult Run(const std::string& command, const std::string& file, const std::string& rest = "") {
    return RunCli(command + " '" + (m_dir / file).string() + "' " + rest,
                  (m_dir / "err.txt").string());
  }
  // Opens v.sql with the second argument false and collects column 0 of every row as text. Tests
  // compare either these values or their count against the command's output.
  std::vector<std::string> Query(const std::string& sql) {
    files::SqliteDb db;
    db.Open((m_dir / "v.sql").string(), false);
    files::Statement st = db.Prepare(sql);
    std::vector<std::string> values;
    while (st.Step()) values.push_back(st.Text(0));
    return values;
  }
};

TEST_F(CliStats, PrintsTheSummaryPage) {
  const CliResult result = Run("stats", "v.sql");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Page: Summary");
  EXPECT_EQ(lines[1], "Value: Actual Score");
  // The prefix "0:0\tWe Open\t" is 3 + 1 + 7 + 1 = 12 characters, so the deal count of that row
  // starts at column 12 and runs to the next tab.
  EXPECT_EQ(lines[2].substr(0, 12), "0:0\tWe Open\t");
  const std::string weOpen = lines[2].substr(12, lines[2].find('\t', 12) - 12);
  // The count must equal the Player rows joined to Game whose FP is at least '1' (compared as
  // text) and whose first filter letter is A.
  EXPECT_EQ(weOpen, std::to_string(Query("SELECT ID FROM Player INNER JOIN Game ON ID = IDNo "
                                         "WHERE FP >= '1' AND FilterCodes LIKE 'A%'")
                                       .size()));
  EXPECT_EQ(lines.back().substr(0, 8), "\tTotals\t");
  // Page 7 with KR points and the vspar comparison changes both headings. The point type is also
  // stored in the Data row with ID 0 as PtType 2, so the choice stays in the file.
  const CliResult points = Run("stats", "v.sql", "--page 7 --points KR --compare vspar");
  ASSERT_EQ(points.exitCode, 0) << points.err;
  EXPECT_EQ(Lines(points.out).at(0), "Page: Opener's K-R");
  EXPECT_EQ(Lines(points.out).at(1), "Value: Average IMPs vs. Par");
  EXPECT_EQ(Query("SELECT Value FROM Data WHERE ID = 0 AND Key = 'PtType'"),
            std::vector<std::string>{"2"});
}

TEST_F(CliStats, FilterListsTheMarkedDeals) {
  const CliResult result = Run("filter", "v.sql", "--include 3:0,3:1");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> lines = Lines(result.out);
  ASSERT_GE(lines.size(), 2u);
  // Rows and values map to letters. Mark 3:0 is letter A at position 4 of FilterCodes, and 3:1 is
  // letter B there. The -0:2 mark appears without being given, and the query matches it by
  // dropping deals whose first letter is C.
  EXPECT_EQ(lines.front(), "Marks: +3:0 +3:1 -0:2");
  std::vector<std::string> expected = Query(
      "SELECT ID FROM Game INNER JOIN Player ON ID = IDNo WHERE FP >= '1' AND "
      "substr(FilterCodes,4,1) IN ('A','B') AND substr(FilterCodes,1,1) <> 'C' ORDER BY ID");
  EXPECT_EQ(lines.back(), "Deals: " + std::to_string(expected.size()));
  // The lines between the marks line and the count line are the matching deal IDs, in the query's
  // ID order.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), expected);

  // A partner name that matches no deal leaves nothing to list, so the command exits with 1 and
  // explains why.
  const CliResult none = Run("filter", "v.sql", "--partner 'Nobody''s'");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("No deals in this data set."), std::string::npos);
}

// Each mark names a row or a value the filter does not have, or is not in row:value form. Like a
// page or point type that does not exist, each is refused as a usage error.
TEST_F(CliStats, RowsThatDoNotExistAreUsageErrors) {
  for (const std::string marks :
       {"--include 8:0", "--exclude 9:0", "--include 40:0", "--include 0:3", "--include x"}) {
    EXPECT_EQ(Run("filter", "v.sql", marks).exitCode, 2) << marks;
  }
  EXPECT_EQ(Run("stats", "v.sql", "--page 16").exitCode, 2);
  EXPECT_EQ(Run("stats", "v.sql", "--points XX").exitCode, 2);
}

TEST_F(CliStats, WritesAllPagesAsCsv) {
  const std::string csv = (m_dir / "s.csv").string();
  ASSERT_EQ(Run("stats", "v.sql", "--all-pages --csv '" + csv + "'").exitCode, 0);
  std::ifstream in(csv, std::ios::binary);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // The file is read in binary, so the \r of each CRLF line end stays on the line. Every later row
  // has exactly four commas, which means five fields, and all pages together give more than 100
  // rows.
  EXPECT_EQ(line, "Filter Tab,Summary,Deals,Actual Score,Actual Score per Board\r");
  int lines = 0;
  while (std::getline(in, line)) {
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 4) << line;
    ++lines;
  }
  EXPECT_GT(lines, 100);
}

}  // namespace
}  // namespace zarvo::cli::testing
