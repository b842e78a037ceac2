// The event's ranking as the total score window shows it: column kinds, the quoting of
// Delimit, sorting and the fixed player's row; the corpus files with score tables.
#include "analysis/total_score_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/file_session.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

// Each row ties a header text to the kind ColumnKind returns and to that kind's title, visibility
// and sort order. Matching ignores case, as "totalscoremp" and "PLAYERID" show. It also ignores
// the part after the backslash, as "Rank\\2R" shows. Headers with no kind, such as "Tiebreak\\3L"
// and "MemberID1", map to tcEnd, which is titled "?End?" and hidden.
TEST(TotalScoreColumnsTest, HeaderNames) {
  struct Case {
    const char* header;
    tCols kind;
    const char* title;
    bool shown;
    tSortOrder order;
  } cases[] = {
      {"Contract", tcContract, "Bid", false, tSortOrder::Contract},
      {"Rank\\2R", tcRank, "Rnk", true, tSortOrder::Numeric},
      {"PairId\\2R", tcPairID, "#", true, tSortOrder::Numeric},
      {"PLAYERID", tcPlayerID, "#", true, tSortOrder::Text},
      {"PlayerID_South", tcPlayerID_S, "#S", true, tSortOrder::Text},
      {"PlayerID_North", tcPlayerID_N, "N#", false, tSortOrder::Text},
      {"Table\\2R", tcTable, "Tbl", false, tSortOrder::Text},
      {"Direction\\5R", trDir, "Dir", true, tSortOrder::Text},
      {"totalscoremp", tcTotMP, "Tot_MP", true, tSortOrder::Numeric},
      {"TotalPercentage\\5R", tcTotPct, "Tot_%", true, tSortOrder::Numeric},
      {"Names\\51L", tcNames, "Names", true, tSortOrder::Text},
      {"NrBoards", tcBoards, "Bds", true, tSortOrder::Text},
      {"IMP_South", tcIMP_S, "IMPs", false, tSortOrder::Text},
      {"IMP_NS", tcIMP_NS, "IMP_NS", true, tSortOrder::Numeric},
      {"TotalPercentageWithoutHcp", tcPctNoHCP, "% no Hcp", true, tSortOrder::Numeric},
      {"Tiebreak\\3L", tcEnd, "?End?", false, tSortOrder::Text},
      {"MemberID1", tcEnd, "?End?", false, tSortOrder::Text},
  };
  for (const Case& c : cases) {
    const tCols kind = ColumnKind(c.header);
    // The loop runs every row under one test name, so the header is streamed to say which case
    // failed.
    EXPECT_EQ(kind, c.kind) << c.header;
    EXPECT_STREQ(ColumnTitle(kind), c.title) << c.header;
    EXPECT_EQ(ColumnShown(kind), c.shown) << c.header;
    EXPECT_EQ(ColumnSortOrder(kind), c.order) << c.header;
  }
}

// Delimit turns each blank inside a quoted field into '^', so a later split on blanks keeps a
// quoted name as one field. Blanks outside quotes are kept. Multibyte characters must pass through
// unchanged, whether they are quotes or not.
TEST(TotalScoreDelimitTest, QuotesKeepBlanksInOneField) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1 \"Ann Lee - Bo Ek\" 55", "1 \"Ann^Lee^-^Bo^Ek\" 55"},
      // Typographic quotes are whole characters, one toggle each.
      {"1 \xE2\x80\x9C"
       "Ann Lee\xE2\x80\x9D 55",
       "1 \xE2\x80\x9C"
       "Ann^Lee\xE2\x80\x9D 55"},
      // Cyrillic, Greek, the euro and a suit symbol hold bytes of the quotes' set.
      {"1 \"\xD0\x9C\xD0\xB0\xD1\x80 \xCE\x9D\xCE\xB1\" \xE2\x82\xAC 5 \xE2\x99\xA0 6",
       "1 \"\xD0\x9C\xD0\xB0\xD1\x80^\xCE\x9D\xCE\xB1\" \xE2\x82\xAC 5 \xE2\x99\xA0 6"},
      // A stray quote ends with its line.
      {"1 \"Ann Lee 55\r\n2 Bo Ek 60", "1 \"Ann^Lee^55\r\n2 Bo Ek 60"},
  };
  for (const Case& c : cases) EXPECT_EQ(Delimit(c.text), c.expected) << c.text;
}

// CellNumber drops thousands commas before parsing, and any text that is not a number, including
// an empty one, reads as 0. The numeric sort below depends on both rules.
TEST(TotalScoreDelimitTest, NumbersIgnoreThousandsCommas) {
  EXPECT_DOUBLE_EQ(CellNumber("1,234.5"), 1234.5);
  EXPECT_DOUBLE_EQ(CellNumber("-12"), -12);
  EXPECT_DOUBLE_EQ(CellNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(CellNumber(""), 0);
}

// Table is a hidden column and Tiebreak has no kind, so only four of the six columns are shown.
// The rows cover a blank line, a thousands comma, fields beyond the header and a row of only two
// fields.
const char* const kTable =
    "Rank\\2R;PairId\\2R;Table\\2R;TotalPercentage\\5R;Tiebreak\\3L;Names\\30L\r\n"
    " 1 7 7 61.21 - \"Ann Lee - Bo Ek\"\r\n"
    " 2 26 19 9.5 - \"Cy Ma - \xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F Fo\"\r\n"
    "\r\n"
    " 3 4 1 1,057.5 - \"Di Lo - Ed Ny\" extra fields\r\n"
    " 4 5\r\n";

// Titles and Rows hold shown columns only, in header order, so every column index counts shown
// columns: PairId is 1, TotalPercentage 2 and Names 3. The blank line gives no row, so five lines
// give four rows. A short row is padded with empty cells. Names come back without their quotes and
// with their blanks restored.
TEST(TotalScoreTableTest, ShownColumnsAndRows) {
  TotalScoreTable table;
  table.Display(kTable);
  EXPECT_EQ(table.Titles(), (std::vector<std::string>{"Rnk", "#", "Tot_%", "Names"}));
  ASSERT_EQ(table.Rows().size(), 4u);
  EXPECT_EQ(table.Rows()[0], (std::vector<std::string>{"1", "7", "61.21", "Ann Lee - Bo Ek"}));
  EXPECT_EQ(table.Rows()[1][3], "Cy Ma - \xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F Fo");
  EXPECT_EQ(table.Rows()[2][3], "Di Lo - Ed Ny");  // the excess dropped
  EXPECT_EQ(table.Rows()[3], (std::vector<std::string>{"4", "5", "", ""}));
  EXPECT_EQ(table.PairIDColumn(), 1);
  // A kind with no shown column reports -1.
  EXPECT_EQ(table.PlayerIDColumn(), -1);
  EXPECT_EQ(table.NamesColumn(), 3);
  EXPECT_EQ(table.TotalPercentageColumn(), 2);
}

TEST(TotalScoreTableTest, EmptyOrMissingTableShowsNothing) {
  // An empty text, "?" and a text of blanks all count as no table.
  for (const char* text : {"", "?", "  "}) {
    TotalScoreTable table;
    table.Display(text);
    EXPECT_TRUE(table.Titles().empty());
    EXPECT_TRUE(table.Rows().empty());
  }
}

// The first click sorts ascending, and each later click flips the direction even when it lands on
// another column: column 2 ascending, then column 1 descending, then column 3 ascending. Numeric
// columns compare by CellNumber, so the empty cell (0) comes first and "1,057.5" (1057.5) comes
// after "61.21". Text columns compare as strings, with the empty cell first.
TEST(TotalScoreTableTest, SortsAlternateWhateverTheColumn) {
  TotalScoreTable table;
  table.Display(kTable);
  // Reads column c in the rows' current order, so it reflects each sort.
  auto column = [&table](int c) {
    std::vector<std::string> cells;
    for (const auto& row : table.Rows()) cells.push_back(row[c]);
    return cells;
  };
  table.HeaderClick(2);  // ascending, numerically, commas ignored, empty as 0
  EXPECT_EQ(column(2), (std::vector<std::string>{"", "9.5", "61.21", "1,057.5"}));
  EXPECT_EQ(table.SortedColumn(), 2);
  EXPECT_TRUE(table.SortedAscending());
  table.HeaderClick(1);  // another column: descending all the same
  EXPECT_EQ(column(1), (std::vector<std::string>{"26", "7", "5", "4"}));
  EXPECT_FALSE(table.SortedAscending());
  table.HeaderClick(3);  // text, ascending
  EXPECT_EQ(column(3)[0], "");
  EXPECT_EQ(column(3)[1], "Ann Lee - Bo Ek");
  EXPECT_TRUE(table.SortedAscending());
}

// A pair ID equal to a PairId cell picks that row. So does a name found inside a Names cell,
// whatever its case: "bo ek" matches "Ann Lee - Bo Ek". An empty ID with an empty name picks no
// row, and so does an ID and name that match nothing.
TEST(TotalScoreTableTest, TheFixedPlayersRow) {
  TotalScoreTable table;
  table.Display(kTable);
  struct Case {
    const char* id;
    const char* builtFor;
    int row;
  } cases[] = {
      {"26", "", 1},                       // by the pair ID
      {"", "bo ek", 0},                    // by the names, without regard to case
      {"", "Ed Ny", 2},     {"", "", -1},  // an empty name marks no row
      {"99", "Nobody", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.FixedPlayerRow(c.id, c.builtFor), c.row) << c.id << " " << c.builtFor;
  }
  // FixedPlayerScoreID works on the raw table text. It finds the row whose names contain the given
  // name, whatever its case, and returns that row's pair ID, which is "26" for "CY MA". An empty
  // name gives an empty ID.
  EXPECT_EQ(FixedPlayerScoreID(kTable, "CY MA"), "26");
  EXPECT_EQ(FixedPlayerScoreID(kTable, ""), "");
}

class TotalScoreFileTest : public files::testing::TempFolderTest {
 protected:
  // Copies the corpus file into the temporary folder and opens the copy. It returns null when the
  // corpus file is absent, so the caller can skip the test instead of failing.
  std::unique_ptr<files::TBridgeINI> OpenCorpus(const std::string& name) {
    const fs::path source = fs::path(ZARVO_CORPUS_DIR) / "pbn" / name;
    if (!fs::exists(source)) return nullptr;
    fs::copy_file(source, Path(name));
    return std::make_unique<files::TBridgeINI>(app, Path(name), false);
  }
};

// With no table at all the result is "". Deal 1's table wins when it exists. Otherwise the lowest
// numeric ID holding a table wins: "3" beats "12", where text order would have picked "12".
TEST_F(TotalScoreFileTest, TheLowestIDHoldingATableWhenDealOneHasNone) {
  files::TBridgeINI session(app, Path("t.sql"), false);
  ASSERT_TRUE(session.IsOpen());
  EXPECT_EQ(ReadTotalScoreTable(session), "");
  session.SetData("12", "TotalScoreTable", "B");
  session.SetData("3", "TotalScoreTable", "A");
  EXPECT_EQ(ReadTotalScoreTable(session), "A");
  session.SetData("1", "TotalScoreTable", "One");
  EXPECT_EQ(ReadTotalScoreTable(session), "One");
}

// Both files must give the same seven shown titles. Row counts, names and the fixed player's row
// are checked only for the file whose name starts with "ffb_".
TEST_F(TotalScoreFileTest, CorpusFilesShowTheSevenColumns) {
  for (const char* name : {"ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn",
                           "MALFORMED_ffb_magiccontest_handedited_latin1.pbn"}) {
    auto session = OpenCorpus(name);
    if (!session) GTEST_SKIP() << "corpus file missing";
    ASSERT_TRUE(session->IsOpen());
    const std::string text = ReadTotalScoreTable(*session);
    TotalScoreTable table;
    table.Display(text);
    EXPECT_EQ(table.Titles(),
              (std::vector<std::string>{"Rnk", "#", "Dir", "Tot_MP", "Tot_%", "Names", "Bds"}))
        << name;
    if (std::string(name).rfind("ffb_", 0) == 0) {
      EXPECT_EQ(table.Rows().size(), 44u);
      EXPECT_EQ(table.Rows()[0][5], "Philippe CHESNY - R\xC3\xA9mi LEGRAS");
      // The ID found by one player's name in the raw text, and another name looked up directly,
      // must lead to the same row.
      const int row = table.FixedPlayerRow(FixedPlayerScoreID(text, "Thierry Bourvis"), "");
      EXPECT_EQ(row, 1);
      EXPECT_EQ(table.FixedPlayerRow("", "michel duguet"), 1);
    }
  }
}

}  // namespace
}  // namespace zarvo::analysis
