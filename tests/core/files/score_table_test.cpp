/*
 * Tests the score-table helpers: looking up a column index by name, parsing a header line and rows
 * into cells, reading a pair list that only succeeds with a PairId column, and applying a parsed
 * row to a game's tags. ParseScoreTable and ReadPairList feed ApplyScoreTable in the last test.
 */
#include "files/score_table.h"

#include <gtest/gtest.h>

namespace zarvo::files {
namespace {

TEST(ScoreTable, ColumnIndex) {
  EXPECT_EQ(ScoreColumnIndex("Contract"), 0);
  EXPECT_EQ(ScoreColumnIndex("PairId_NS"), 26);
  EXPECT_EQ(ScoreColumnIndex("TotalPercentageWithoutHcp"), 48);
  // An unknown name returns 49, one past the last known column TotalPercentageWithoutHcp at 48.
  EXPECT_EQ(ScoreColumnIndex("Nonsense"), 49);
}

TEST(ScoreTable, ParseKeepsQuotedValuesWholeAndDropsEmptyRows) {
  // Header cells are split on ';' and lose their "\\2R"-style suffix; a quoted value stays one
  // cell, and the blank line between rows gives no row.
  ScoreTable table = ParseScoreTable("Rank\\2R; Names\\40L\r\n 1 \"Ann Smith - Bob\"\r\n\r\n2 Cy");
  EXPECT_EQ(table.header, (std::vector<std::string>{"Rank", "Names"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "Ann Smith - Bob"}));
  EXPECT_EQ(table.rows[1], (std::vector<std::string>{"2", "Cy"}));
}

TEST(ScoreTable, PairListNeedsAnIDColumn) {
  std::vector<ScorePair> pairs;
  // Without a PairId column the read fails and leaves pairs empty; a row holding only an ID gives
  // a pair with no names.
  EXPECT_FALSE(ReadPairList("Rank;Names\n1 \"Ed - Flo\"", pairs));
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(ReadPairList("PairId;Names;TotalPercentage\n7 \"Ed - Flo\" 51.5\n8", pairs));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].id, "7");
  EXPECT_EQ(pairs[0].names, (std::vector<std::string>{"Ed", "Flo"}));
  EXPECT_EQ(pairs[0].percentage, "51.5");
  EXPECT_TRUE(pairs[1].names.empty());
}

TEST(ScoreTable, ByeRowTakesThePercentageOfTheRanking) {
  std::vector<ScorePair> pairs;
  ASSERT_TRUE(ReadPairList("PairId;Names;TotalPercentage\n7 \"Ed - Flo\" 51.5", pairs));
  GameRow tags;
  tags.fill("?");
  int tricks = 0;
  std::vector<std::string> columns, rows, fixedRow;
  // Pair 7's row scores "bye", so the pair's ranking percentage 51.5 becomes gcScorePercentage,
  // and its two names fill North and South; fixedRow gets one entry per column, 4 here.
  ApplyScoreTable(ParseScoreTable("PairId_NS;Score_NS;MP_NS;MP_EW\n7 bye 0 0"), "%5.2f", "flo",
                  pairs, tags, tricks, {columns, rows, fixedRow});
  EXPECT_EQ(fixedRow.size(), 4u);
  EXPECT_EQ(rows, (std::vector<std::string>{"7 bye 0 0"}));
  EXPECT_EQ(tags[gcScore], "bye");
  EXPECT_EQ(tags[gcScorePercentage], "51.5");
  EXPECT_EQ(tags[gcNorth], "Ed");
  EXPECT_EQ(tags[gcSouth], "Flo");
}

}  // namespace
}  // namespace zarvo::files
