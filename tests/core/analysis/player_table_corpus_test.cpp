// The Player table of real files: the most played name's deals are exactly its rows, with
// the scores signed for its side; a file with broken deals still gets rows for the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "analysis/player_table.h"
#include "core/files/db_test_support.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

class PlayerTableCorpusTest : public files::testing::TempFolderTest {
 protected:
  // The corpus file converted into a database of the temporary folder; null when missing.
  std::unique_ptr<files::TBridgeINI> Open(const std::string& name) {
    const fs::path source = fs::path(ZARVO_CORPUS_DIR) / "pbn" / name;
    if (!fs::exists(source)) return nullptr;
    fs::copy_file(source, m_dir / name);
    return std::make_unique<files::TBridgeINI>(app, (m_dir / name).string(), false);
  }
};

// Every scored row of the fixed player: FPScore is the Game score, negated from East-West.
// Returns the rows checked from North-South and from East-West.
std::pair<int, int> CheckSigns(files::TBridgeINI& session) {
  std::pair<int, int> checked;
  files::Statement st = session.Db().Prepare(
      "SELECT FP, FPScore, Score FROM Player INNER JOIN Game ON ID = IDNo WHERE FP >= '1' "
      "AND FPScore <> '-' AND FPScore <> 'Bye' AND Score <> '?' AND Score <> ''");
  while (st.Step()) {
    const bool eastWest = st.Text(0) == "2" || st.Text(0) == "4";
    const int northSouth = files::TFillRecord::ScoreFromTextInt(st.Text(2));
    EXPECT_EQ(st.Text(1), std::to_string(eastWest ? -northSouth : northSouth));
    ++(eastWest ? checked.second : checked.first);
  }
  return checked;
}

TEST_F(PlayerTableCorpusTest, NamedPlayersOwnExactlyTheirRowsSignedForTheirSide) {
  auto session = Open("realbridge_2021_online_qual_open_r2.pbn");
  if (!session) GTEST_SKIP() << "corpus file missing";
  ASSERT_TRUE(session->IsOpen());
  const auto names = PlayerNameCounts(*session);
  ASSERT_FALSE(names.empty());
  const auto& [name, played] = names.front();
  const PlayerTableSummary summary = BuildPlayerTable(*session, kBottomNamedPlayer, name);
  EXPECT_EQ(summary.fixedPlayerDeals, played) << name;
  EXPECT_EQ(summary.rows + summary.invalid, summary.deals);
  const std::pair<int, int> first = CheckSigns(*session);

  // A player of the other side: the East player of the first deal, or its North one.
  const std::string seat = first.second > 0 ? "North" : "East";
  std::string other;
  {
    files::Statement st =
        session->Db().Prepare("SELECT " + seat + " FROM Game WHERE ID > 0 ORDER BY ID LIMIT 1");
    ASSERT_TRUE(st.Step());
    other = st.Text(0);
  }
  BuildPlayerTable(*session, kBottomNamedPlayer, other);
  const std::pair<int, int> second = CheckSigns(*session);
  EXPECT_GT(first.first + second.first, 0);
  EXPECT_GT(first.second + second.second, 0);
}

TEST_F(PlayerTableCorpusTest, NamesOfAPairsEventComeFromItsScoreTables) {
  auto session = Open("ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn");
  if (!session) GTEST_SKIP() << "corpus file missing";
  ASSERT_TRUE(session->IsOpen());
  const auto names = PlayerNameCounts(*session);
  // Far more players than the four seats of a deal name, each in at most every deal.
  EXPECT_GT(names.size(), 8u);
  const int deals = session->CountRows("Game");
  for (const auto& [name, count] : names) {
    EXPECT_GE(count, 1) << name;
    EXPECT_LE(count, deals) << name;
    EXPECT_EQ(name.find(" - "), std::string::npos) << name;
  }
}

TEST_F(PlayerTableCorpusTest, BrokenDealsAreReportedAndTheRestGetRows) {
  auto session = Open("MALFORMED_faulty_missing_cards.pbn");
  if (!session) GTEST_SKIP() << "corpus file missing";
  ASSERT_TRUE(session->IsOpen());
  host.messages.clear();
  const PlayerTableSummary summary = BuildPlayerTable(*session, 2, "**South**");
  EXPECT_EQ(summary.rows + summary.invalid, summary.deals);
  if (summary.invalid > 0) {
    bool reported = false;
    for (const std::string& message : host.messages) {
      reported = reported || message.rfind("Invalid game record on # ", 0) == 0;
    }
    EXPECT_TRUE(reported);
  }
  EXPECT_EQ(session->CountRows("Player"), summary.rows);
}

}  // namespace
}  // namespace zarvo::analysis
