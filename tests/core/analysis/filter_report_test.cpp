// The statistics pages and the deal filter over a small file whose Game and Player rows are
// written directly: marks and their rules, the lists they select, page counts and formats.
#include "analysis/filter_report.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/classification.h"
#include "analysis/list_query.h"
#include "core/files/db_test_support.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"

namespace zarvo::analysis {
namespace {

// One deal's Player row.
struct Row {
  int id;
  std::string partner, opp1, opp2;
  std::string imps;
  std::string fp;
  std::map<int, int> codes;  // category -> value
};

std::string Codes(const std::map<int, int>& values) {
  std::string codes(kFilterCodeCount, '-');
  for (const auto& [k, v] : values) codes[k] = static_cast<char>('A' + v);
  return codes;
}

// Categories: 0 who opened, 3 partial/game/slam, 6 IMPs/MP, 7 where (always "Other").
const std::vector<Row> kRows = {
    {1, "Pat", "O'Brien", "Ed", "5", "3", {{0, 0}, {3, 1}, {6, 0}, {7, 3}}},
    {2, "pat", "Ed", "ed", "-3", "1", {{0, 1}, {3, 0}, {6, 0}, {7, 3}}},
    {3, "Kim", "100%", "a_b", "62.50%", "2", {{0, 2}, {6, 1}, {7, 3}}},
    {4, "Bea", "Cy", "Di", "1", "0", {{0, 0}, {3, 2}, {6, 0}, {7, 3}}},
    {5, "Pat", "Zed", "Ed", "1500", "4", {{0, 0}, {3, 2}, {6, 0}, {7, 3}}},
    {6, "Kim", "aXb", "100% more", "2", "1", {{0, 1}, {3, 0}, {6, 0}, {7, 3}}},
};

class FilterReportTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    app.session = std::make_shared<files::TBridgeINI>(app, Path("stats->sql"), false);
    ASSERT_TRUE(app.session->IsOpen());
    app.session->CreatePlayerTable();
    for (const Row& r : kRows) Add(r);
    stats = std::make_unique<FilterStats>(*app.session, data);
  }

  void Add(const Row& r) {
    files::Statement game = app.session->Db().Prepare(
        "INSERT INTO Game (ID, Board, North, East, South, West) VALUES (?1, ?1, 'n', 'e', 's', "
        "'w')");
    game.Bind(1, r.id).Run();
    files::Statement player = app.session->Db().Prepare(
        "INSERT INTO Player (IDNo, Bottom, Partner, Opp1, Opp2, FPIMPs, FPVsPar, FP, "
        "FilterCodes, DecAdv) VALUES (?1, 'Sam', ?2, ?3, ?4, ?5, '1', ?6, ?7, '0')");
    player.Bind(1, r.id).Bind(2, r.partner).Bind(3, r.opp1).Bind(4, r.opp2).Bind(5, r.imps);
    player.Bind(6, r.fp).Bind(7, Codes(r.codes)).Run();
  }

  // Marks as the command line writes them: "+K:V", "-K:V", "+P:name", "-O:name".
  void Mark(const std::string& mark) {
    const bool include = mark[0] == '+';
    const std::string rest = mark.substr(1);
    if (rest[0] == 'P' || rest[0] == 'O') {
      data.SetupStorage();
      ASSERT_TRUE(
          data.SetName(rest[0] == 'P' ? tfcPartners : tfcOpponents, rest.substr(2), include));
      return;
    }
    const size_t colon = rest.find(':');
    data.SetupStorage();
    ASSERT_TRUE(
        data.Toggle(std::stoi(rest.substr(0, colon)), std::stoi(rest.substr(colon + 1)), include));
  }

  std::vector<std::string> List() {
    ListQuery query;
    if (!stats->MakeList(query)) return {};
    return stats->ListIDs(query);
  }

  const TFilterGridRow* Line(int page, const std::string& key) {
    m_grid = stats->Grid(page);
    for (const TFilterGridRow& line : m_grid) {
      if (line.key == key || (key == "Totals" && line.category < 0 && !line.label.empty())) {
        return &line;
      }
    }
    return nullptr;
  }

  TFilterData data;
  std::unique_ptr<FilterStats> stats;
  std::vector<TFilterGridRow> m_grid;
};

TEST_F(FilterReportTest, MarksSelectTheListedDeals) {
  struct Case {
    std::vector<std::string> marks;
    bool bottomOnly;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      // FP is compared as text: the non-fixed-player deal 4 stays out.
      {{}, true, {"1", "2", "3", "5", "6"}},
      {{}, false, {"1", "2", "3", "4", "5", "6"}},
      {{"+0:0"}, true, {"1", "5"}},
      {{"+0:0", "+0:1"}, true, {"1", "2", "5", "6"}},
      {{"-0:0", "-0:1"}, true, {"3"}},
      // Include and Exclude in one category: the Include alone decides, not "a OR NOT b".
      {{"+0:0", "-0:2"}, true, {"1", "5"}},
      {{"+3:1"}, true, {"1"}},
      {{"+3:2"}, false, {"4", "5"}},
      // Names only: no empty category part; names compare without regard to case.
      {{"+P:Pat"}, true, {"1", "2", "5"}},
      {{"+P:Pat", "-O:Zed"}, true, {"1", "2"}},
      {{"-P:Pat", "-P:Kim"}, true, {}},
      // Quotes, "%" and "_" match exactly.
      {{"+O:O'Brien"}, true, {"1"}},
      {{"+O:a_b"}, true, {"3"}},
      {{"+O:100%"}, true, {"3"}},
      {{"+O:Ed"}, true, {"1", "2", "5"}},
  };
  for (const Case& c : cases) {
    data.Clear();
    stats->bottomOnly = c.bottomOnly;
    for (const std::string& mark : c.marks) Mark(mark);
    std::string marks;
    for (const std::string& mark : c.marks) marks += mark + " ";
    EXPECT_EQ(List(), c.ids) << marks;
  }
}

TEST_F(FilterReportTest, MarkingRules) {
  data.SetupStorage();
  // Including "Game bid" excludes "Pass Out" at once; the flag and the tab colours follow.
  ASSERT_TRUE(data.Toggle(tfcPGS, 1, true));
  EXPECT_TRUE(data.Rows(tfcWho)[2].exclude);
  EXPECT_TRUE(data.marksChanged);
  EXPECT_TRUE(data.PageMarked(tfpSum));
  EXPECT_FALSE(data.PageMarked(tfpOpen));
  EXPECT_EQ(data.MarksText(), "+3:1 -0:2");
  // A click on the other mark clears the first; a second click clears the mark.
  ASSERT_TRUE(data.Toggle(tfcPGS, 1, false));
  EXPECT_FALSE(data.Rows(tfcPGS)[1].include);
  EXPECT_TRUE(data.Rows(tfcPGS)[1].exclude);
  ASSERT_TRUE(data.Toggle(tfcPGS, 1, false));
  EXPECT_EQ(data.MarksText(), "-0:2");
  // Rows that do not exist.
  EXPECT_FALSE(data.Toggle(tfcAuction, 0, true));
  EXPECT_FALSE(data.Toggle(tfcWho, 3, true));
  data.ClearAll();
  EXPECT_FALSE(data.AnyMarked());
  EXPECT_TRUE(data.ExSQL().sql.empty());
}

TEST_F(FilterReportTest, SummaryCountsAndFormats) {
  stats->Compute(tfpSum);
  EXPECT_EQ(Line(tfpSum, "0:0")->count, "2");
  EXPECT_EQ(Line(tfpSum, "0:0")->total, "1,505.0");
  EXPECT_EQ(Line(tfpSum, "0:0")->perBoard, "752.50");
  EXPECT_EQ(Line(tfpSum, "Totals")->count, "5");
  // "All" counts the other deals on ordinary pages.
  stats->bottomOnly = false;
  stats->Compute(tfpSum);
  EXPECT_EQ(Line(tfpSum, "0:0")->count, "3");
  EXPECT_EQ(Line(tfpSum, "Totals")->count, "6");
  // An Exclude row shows 0 and empty totals; the other rows follow the filter.
  stats->bottomOnly = true;
  Mark("-0:1");
  stats->Compute(tfpSum);
  const TFilterGridRow* excluded = Line(tfpSum, "0:1");
  EXPECT_EQ(excluded->exclude, "1");
  EXPECT_EQ(excluded->count, "0");
  EXPECT_EQ(excluded->total, "");
  EXPECT_EQ(excluded->perBoard, "");
  EXPECT_EQ(Line(tfpSum, "Totals")->count, "3");
  // Only matchpoint deals: percentages, unscaled.
  Mark("+6:1");
  EXPECT_EQ(stats->ValueTitle(), "MP %");
  stats->Compute(tfpSum);
  EXPECT_EQ(Line(tfpSum, "0:2")->total, "62.5%");
  EXPECT_EQ(Line(tfpSum, "0:2")->perBoard, "62.5%");
}

TEST_F(FilterReportTest, ValueTitles) {
  EXPECT_EQ(stats->ValueTitle(), "Actual Score");
  Mark("+6:0");
  EXPECT_EQ(stats->ValueTitle(), "Actual IMPs");
  Mark("-6:1");
  EXPECT_EQ(stats->ValueTitle(), "Actual IMPs");
  Mark("+6:1");  // both selections
  EXPECT_EQ(stats->ValueTitle(), "Actual Score");
  stats->compared = Compared::VsPar;
  EXPECT_EQ(stats->PerBoardTitle(), "Average IMPs vs. Par per Board");
  stats->compared = Compared::DecAdv;
  EXPECT_EQ(stats->ValueTitle(), "Declarer Advantage");
  EXPECT_NE(stats->Hint(tfpSum), "");
  stats->compared = Compared::Actual;
  EXPECT_EQ(stats->Hint(tfpSum), "");
  EXPECT_EQ(stats->Hint(tfpOpp), "Click column title to sort");
  EXPECT_EQ(PageCaption(tfpHCP, 2), "Opener's K-R");
  EXPECT_EQ(PageCaption(tfpDecHCP, 0), "Offense TP");
}

TEST_F(FilterReportTest, NamePages) {
  // Only the fixed player's deals, whatever the view mode; sorted by count, most first.
  stats->bottomOnly = false;
  stats->Compute(tfpPart);
  std::vector<std::pair<std::string, std::string>> partners;
  for (const TFilterGridRow& line : stats->Grid(tfpPart)) {
    if (!line.label.empty()) partners.emplace_back(line.label, line.count);
  }
  EXPECT_EQ(partners,
            (std::vector<std::pair<std::string, std::string>>{{"Pat", "3"}, {"Kim", "2"}}));
  // Opponents: one row per name over both seats; deal 2 (Ed against ed) counts once.
  data.SetupStorage();
  data.Toggle(tfcWho, 0, true);
  stats->Compute(tfpOpp);
  EXPECT_EQ(stats->Grid(tfpOpp)[0].label, "Ed");
  EXPECT_EQ(Line(tfpOpp, "Ed")->count, "2");
  EXPECT_EQ(Line(tfpOpp, "a_b"), nullptr);
  // A name met first in a later computation gets its row.
  data.ClearAll();
  stats->Compute(tfpOpp);
  EXPECT_EQ(Line(tfpOpp, "Ed")->count, "3");
  ASSERT_NE(Line(tfpOpp, "a_b"), nullptr);
  EXPECT_EQ(Line(tfpOpp, "a_b")->count, "1");
  EXPECT_EQ(Line(tfpOpp, "Totals"), nullptr);
  // Sorting by the label column.
  stats->SortNames(tfpOpp, 2);
  EXPECT_EQ(stats->Grid(tfpOpp)[0].label, "100%");
}

TEST_F(FilterReportTest, FilterSelectingNothingLeavesTheListEmpty) {
  Mark("+3:1");
  Mark("+P:Kim");
  ListQuery query;
  EXPECT_FALSE(stats->MakeList(query));
  EXPECT_TRUE(query.filterCondition.empty());
  EXPECT_TRUE(query.filterParams.empty());
}

TEST_F(FilterReportTest, CsvHasNoThousandsSeparators) {
  const std::string text = stats->CSVText(tfpSum);
  EXPECT_EQ(text.rfind("Filter Tab,Summary,Deals,Actual Score,Actual Score per Board\r\n", 0), 0u);
  EXPECT_NE(text.find("Summary,We Open,2,1505.0,752.50\r\n"), std::string::npos);
  EXPECT_NE(text.find("Opening Bids,1\xE2\x99\xA3,0,,\r\n"), std::string::npos);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 4) << line;
    start = end + 2;
  }
}

TEST(FilterFmt, SuitSymbolsAndSeparators) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1!c", "1\xE2\x99\xA3"},       {"< 1!N", "< 1NT"},   {"7+~S", "7+\xE2\x99\xA0"},
      {"12,345,678.0", "12345678.0"}, {"Wow! x", "Wow! x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Fmt(in), out) << in;
}

}  // namespace
}  // namespace zarvo::analysis
