// Team matches of real files: each file is one match whose board IMPs equal those worked out
// here from the file's own results list ("rs"), and the same match written as PBN pairs to
// the same IMPs.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/team_scores.h"
#include "core/files/db_test_support.h"
#include "files/file_session.h"
#include "model/bids.h"
#include "model/cards.h"
#include "model/scoring.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The value of the first "key|value|" of a LIN file.
std::string LinValue(const std::string& text, const std::string& key) {
  const size_t start = text.find(key + "|");
  if (start == std::string::npos) return "";
  const size_t from = start + key.size() + 1;
  return text.substr(from, text.find('|', from) - from);
}

// North-South's score of a results entry such as "4SWx-1" (level, strain, declarer, doubles,
// result) on a board; 0 for a pass or an empty entry.
int EntryScore(const std::string& entry, int board) {
  if (entry.size() < 4 || !std::isdigit(static_cast<unsigned char>(entry[0]))) return 0;
  std::string contract = entry.substr(0, 2);
  const model::handtype declarer = model::SeatFromStr(entry.substr(2, 1));
  size_t pos = 3;
  while (pos < entry.size() && (entry[pos] == 'x' || entry[pos] == 'X')) contract += entry[pos++];
  const int level = entry[0] - '0';
  const std::string over = entry.substr(pos);
  const int tricks = level + 6 + (over == "=" ? 0 : std::stoi(over));
  const model::TVul vul = model::BoardDealerVul(board).vul;
  return model::ContractScore(model::StrToBid(contract), declarer, tricks,
                              model::IsVulnerable(vul, declarer));
}

// IMPs of the first team per board, from the "rs" list (open, closed, open, ...) of a LIN.
std::vector<int> ExpectedIMPs(const std::string& lin, int firstBoard) {
  const std::vector<std::string> results = Split(LinValue(lin, "rs"), ',');
  std::vector<int> imps;
  for (size_t i = 0; i + 1 < results.size(); i += 2) {
    const int board = firstBoard + static_cast<int>(i / 2);
    imps.push_back(
        model::IMPsFromDiff(EntryScore(results[i], board) - EntryScore(results[i + 1], board)));
  }
  return imps;
}

// The first team's IMPs of a board row (negative when the second team won).
int RowIMPs(const TeamRow& row) {
  if (row[tcIMPs1] == "-") return 0;
  return row[tcIMPs1].empty() ? -std::stoi(row[tcIMPs2]) : std::stoi(row[tcIMPs1]);
}

class TeamScoresCorpusTest : public files::testing::TempFolderTest {
 protected:
  // Copies the corpus file into the temporary folder and opens it; "" when missing.
  std::string Open(const std::string& folder, const std::string& name) {
    const fs::path source = fs::path(ZARVO_CORPUS_DIR) / folder / name;
    if (!fs::exists(source)) return "";
    fs::copy_file(source, m_dir / name);
    app.session = std::make_shared<files::TBridgeINI>(app, (m_dir / name).string(), false);
    EXPECT_TRUE(app.session->IsOpen());
    return ReadFile(source);
  }
};

struct LinCase {
  std::string name;
  int firstBoard;
  int boards;
  std::array<int, 2> carryOver;
};

TEST_F(TeamScoresCorpusTest, OneMatchPerFileWithTheResultsListsIMPs) {
  const std::vector<LinCase> cases = {
      {"vugraph_usbf2010_sf_seg4.lin", 46, 15, {80, 99}},
      {"vugraph_wbtc2015_swe_pol_crlf_cr.lin", 1, 16, {0, 0}},
      {"teammatch_17360_mojibake_utf8.lin", 1, 18, {0, 0}},
  };
  int checked = 0;
  for (const LinCase& c : cases) {
    SCOPED_TRACE(c.name);
    app.session.reset();
    const std::string lin = Open("lin", c.name);
    if (lin.empty()) continue;
    const std::vector<TMatch> matches = ListMatches(*app.session);
    ASSERT_EQ(matches.size(), 1u);
    const TTeamCard card = FillTeamCard(*app.session, matches[0]);
    ASSERT_TRUE(card.error.empty());
    EXPECT_EQ(card.carryOver, c.carryOver);
    const std::vector<int> expected = ExpectedIMPs(lin, c.firstBoard);
    ASSERT_EQ(static_cast<int>(expected.size()), c.boards);
    std::vector<int> shown;
    std::array<int, 2> totals = c.carryOver;
    for (const TeamRow& row : card.rows) {
      if (row[tcInternal] != "B") continue;
      EXPECT_EQ(row[tcBoard], std::to_string(c.firstBoard + static_cast<int>(shown.size())));
      shown.push_back(RowIMPs(row));
      totals[shown.back() > 0 ? 0 : 1] += std::abs(shown.back());
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(card.totals, totals);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "corpus files missing";
}

TEST_F(TeamScoresCorpusTest, PbnMatchPairsToItsLinIMPs) {
  const fs::path linPath =
      fs::path(ZARVO_CORPUS_DIR) / "lin" / "vugraph_wbtc2015_swe_pol_crlf_cr.lin";
  const std::string pbn = Open("pbn", "wbtc2015_swe_pol_lin2pbn_diagram_comments.pbn");
  if (pbn.empty() || !fs::exists(linPath)) GTEST_SKIP() << "corpus files missing";
  const PairingSummary summary = PairTables(*app.session);
  EXPECT_EQ(summary.paired, 32);
  EXPECT_EQ(summary.alone, 0);
  const std::vector<int> expected = ExpectedIMPs(ReadFile(linPath), 1);
  files::Statement st = app.session->Db().Prepare(
      "SELECT Board, ScoreIMP FROM Game WHERE Room='Open' ORDER BY CAST(Board AS integer)");
  std::vector<int> paired;
  while (st.Step()) paired.push_back(std::stoi(st.Text(1)));
  EXPECT_EQ(paired, expected);
}

}  // namespace
}  // namespace zarvo::analysis
