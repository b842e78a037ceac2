// The statistics of a real team file with a named fixed player: page counts, partner counts
// and the filtered list equal direct queries of its Player rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/classification.h"
#include "analysis/filter_report.h"
#include "analysis/player_table.h"
#include "core/analysis/corpus_player_file.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "model/ascii_text.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

// Open must succeed before any query: it converts the file, sets the fixed player and builds the
// Player rows these tests read.
class FilterReportCorpusTest : public testing::CorpusPlayerFileTest {
 protected:
  // Column 0 of a statement's rows, keyed by column 0, valued by column 1.
  std::map<std::string, std::string> Pairs(const std::string& sql) {
    std::map<std::string, std::string> pairs;
    // With duplicate keys, later rows overwrite earlier ones. Every query here groups by column 0,
    // so each key appears once.
    files::Statement st = app.session->Db().Prepare(sql);
    while (st.Step()) pairs[st.Text(0)] = st.Text(1);
    return pairs;
  }

};

TEST_F(FilterReportCorpusTest, TeamFileCountsEqualDirectQueries) {
  // The corpus is optional; without the file the test skips rather than fails.
  if (!Open("realbridge_2021_online_qual_open_r2.pbn")) GTEST_SKIP() << "corpus file missing";
  TFilterData data;
  FilterStats stats(*app.session, data);
  stats.Compute(tfpSum);
  // substr is 1-based, hence k + 1. FP >= '1' compares text and keeps the fixed player's deals. A
  // letter missing from the query result means no deal holds it, so its expected count is 0.
  for (int k = 0; k <= tfcWhere; ++k) {
    const auto expected =
        Pairs("SELECT substr(FilterCodes," + std::to_string(k + 1) +
              ",1), count(*) FROM Player INNER JOIN Game ON ID = IDNo WHERE FP >= '1' GROUP BY 1");
    for (size_t v = 0; v < data.Rows(k).size(); ++v) {
      const std::string letter(1, static_cast<char>('A' + v));
      const int count = expected.count(letter) ? std::stoi(expected.at(letter)) : 0;
      EXPECT_EQ(data.Rows(k)[v].count, count) << k << ":" << v;
    }
  }
  // Partner names are counted case-insensitively: lower() in SQL and LowerAscii on the label meet
  // on the same key. The query returns counts as text, so they are compared as strings.
  stats.Compute(tfpPart);
  const auto partners = Pairs(
      "SELECT lower(Partner), count(*) FROM Player INNER JOIN Game ON ID = IDNo WHERE FP >= '1' "
      "GROUP BY 1");
  ASSERT_FALSE(data.Rows(tfcPartners).empty());
  for (const TFilterRec& rec : data.Rows(tfcPartners)) {
    EXPECT_EQ(std::to_string(rec.count), partners.at(model::LowerAscii(rec.label))) << rec.label;
  }
  // The list of an Include and the first partner.
  ASSERT_TRUE(data.Set(tfcWho, 0, true));
  const std::string partner = data.Rows(tfcPartners)[0].label;
  ASSERT_TRUE(data.SetName(tfcPartners, partner, true));
  ListQuery query;
  // MakeList fails when the marks select nothing; an Include plus a partner that occurs must
  // select something.
  ASSERT_TRUE(stats.MakeList(query));
  std::vector<std::string> expected;
  files::Statement st = app.session->Db().Prepare(
      "SELECT ID FROM Game INNER JOIN Player ON ID = IDNo WHERE FP >= '1' AND "
      "substr(FilterCodes,1,1) = 'A' AND Partner = ?1 ORDER BY ID");
  st.Bind(1, partner);
  while (st.Step()) expected.push_back(st.Text(0));
  // Guards against an empty list equalling an empty query result.
  EXPECT_FALSE(expected.empty());
  // ListIDs must give the IDs as text in ascending ID order to match ORDER BY ID.
  EXPECT_EQ(stats.ListIDs(query), expected);
}

}  // namespace
}  // namespace zarvo::analysis
