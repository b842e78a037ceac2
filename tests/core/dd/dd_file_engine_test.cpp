// The whole-file recalculation with the real library, loaded through the solver client: tables
// of deals that can be solved by hand, a passed-out par, and the tables that real files carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/files/db_test_support.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "model/bids.h"

namespace zarvo::dd {
namespace {

namespace fs = std::filesystem;
using files::TBDB;

class RecalcDDEngineTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(client.Load(ZARVO_BIN_DIR));
    engine = FromClient(client);
  }

  SolverClient client{host};
  DDTableFunctions engine;

  /// Converts a PBN file into a database of the temporary folder.
  std::unique_ptr<TBDB> Convert(const fs::path& source) {
    const fs::path copy = m_dir / source.filename();
    fs::copy_file(source, copy);
    auto db = std::make_unique<TBDB>(app, copy.string(), false);
    files::ReadPbnFile(copy, *db, app, 0);
    db->Commit();
    return db;
  }

  /// ID -> column value of every row.
  static std::map<std::string, std::string> Values(TBDB& db, const std::string& column) {
    std::map<std::string, std::string> values;
    files::Statement st = db.Db().Prepare("SELECT ID, " + column + " FROM Game ORDER BY ID");
    while (st.Step()) values[st.Text(0)] = st.Text(1);
    return values;
  }
};

TEST_F(RecalcDDEngineTest, TablesAndParOfHandSolvedDeals) {
  auto db = Convert(fs::path(ZARVO_FIXTURES_DIR) / "dd" / "hand_solved.pbn");
  const auto tables = Values(*db, "OptimumResultTable");
  ASSERT_EQ(tables.size(), 3u);

  RecalcSummary summary = RecalcDDResults(*db, engine, true);

  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(summary.libraryCalls, 1);
  EXPECT_EQ(Values(*db, "OptimumResultTable"), tables);
  // The scores the file gives, in the stored form.
  EXPECT_EQ(
      Values(*db, "OptimumScore"),
      (std::map<std::string, std::string>{{"1", "NS 1510"}, {"2", "NS -2210"}, {"3", "NS 1520"}}));
  // Board 3: seven no-trump by South, the only seat that makes it.
  files::TFillRecord record(app);
  db->ReadDeal("3", record, true);
  EXPECT_EQ(record.ParContract, model::StrToBid("7NT"));
  EXPECT_EQ(record.ParDeclarer, model::South);
  EXPECT_EQ(record.DDTable[model::North][model::Clubs], 11);
  EXPECT_EQ(record.DDTable[model::South][model::Clubs], 12);
}

TEST_F(RecalcDDEngineTest, NothingMakesSoTheParIsPass) {
  TBDB db(app, Path("pass.sql"), false);
  db.Db().Exec(
      "INSERT INTO Game (ID, Deal, Dealer, Vulnerable, OptimumResultTable, OptimumResult, "
      "OptimumScore) VALUES (1, '', 'E', 'Both', '66666666666666666666', '?', '?')");
  RecalcDD(db, engine, false);
  EXPECT_EQ(Values(db, "OptimumResult")["1"], "pass");
  EXPECT_EQ(Values(db, "OptimumScore")["1"], "NS 0");
}

TEST_F(RecalcDDEngineTest, TablesOfRealFilesAgreeWithOurs) {
  const fs::path corpus = fs::path(ZARVO_CORPUS_DIR) / "pbn";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  // Real deals take the engine far longer than the hand-solved ones: on request only, as
  // the engine's own corpus test.
  if (!std::getenv("ZARVO_CORPUS_DEALS")) GTEST_SKIP() << "set ZARVO_CORPUS_DEALS to run";
  // Files whose tables were computed by other programs, in a standard table form.
  for (const char* name :
       {"examples_5deals_bcalc_dd_bom_textboards.pbn", "dealconvert_16deals_dd_crlf.pbn",
        "bridgecomposer_dealer_sim_12deals_dd_crlf.pbn", "online_daylong_2024-07-24_tabs_dd.pbn",
        "realbridge_sample_2deals_dd_inherit.pbn"}) {
    SCOPED_TRACE(name);
    if (!fs::exists(corpus / name)) continue;
    auto db = Convert(corpus / name);
    std::map<std::string, std::string> expected;
    for (const auto& [id, table] : Values(*db, "OptimumResultTable")) {
      if (table.size() == 20) expected[id] = table;
    }
    ASSERT_FALSE(expected.empty());

    RecalcDDResults(*db, engine, false);

    const auto ours = Values(*db, "OptimumResultTable");
    for (const auto& [id, table] : expected) EXPECT_EQ(ours.at(id), table) << "ID " << id;
  }
}

}  // namespace
}  // namespace zarvo::dd
