// Over real files: a verdict seen from the other side is the same verdict for the other side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/dd_bidding.h"
#include "core/files/db_test_support.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

class DDBiddingCorpusTest : public files::testing::TempFolderTest {};

// The files: the engine solves the deals of a file without tables, which takes it far longer
// than the test may, so those are judged on request only (ZARVO_CORPUS_DEALS), as the
// engine's own corpus test.
struct CorpusFile {
  const char* path;
  bool hasTables;
};

TEST_F(DDBiddingCorpusTest, VerdictsMirrorBetweenTheSides) {
  const fs::path corpus(ZARVO_CORPUS_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  dd::SolverClient client(host);
  ASSERT_TRUE(client.Load(ZARVO_BIN_DIR));
  const CorpusFile files[] = {
      {"pbn/realbridge_2021_online_qual_open_r2.pbn", true},
      {"pbn/kops_pch1003_570results_lf.pbn", false},
      {"pbn/pary_barometr_2013_crlf.pbn", false},
      {"lin/vugraph_usbf2010_sf_seg4.lin", false},
      {"lin/vugraph_wbtc2015_swe_pol_crlf_cr.lin", false},
  };
  int judged = 0;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.path);
    const fs::path source = corpus / file.path;
    if (!fs::exists(source) || (!file.hasTables && !std::getenv("ZARVO_CORPUS_DEALS"))) continue;
    const fs::path copy = m_dir / source.filename().replace_extension(".sql");
    files::TBDB db(app, copy.string(), false);
    if (source.extension() == ".pbn") {
      files::ReadPbnFile(source, db, app, 0);
    } else {
      files::ReadLinFile(source.string(), db, app, false);
    }
    db.Commit();
    dd::RecalcDD(db, dd::FromClient(client), false);

    std::vector<std::string> ids;
    files::Statement st = db.Db().Prepare("SELECT ID FROM Game WHERE ID > 0 ORDER BY ID");
    while (st.Step()) ids.push_back(st.Text(0));
    files::TFillRecord record(app);
    for (const std::string& id : ids) {
      db.ReadDeal(id, record, false);
      if (record.ResultText == "-") continue;
      const TVerdict north = DDBiddingVerdict(record, model::North);
      const TVerdict east = DDBiddingVerdict(record, model::East);
      const int v = north.value;
      const int mirrored = v <= 0 ? v : (v <= 11 ? v + 11 : v - 11);
      EXPECT_EQ(east.value, mirrored) << "ID " << id;
      if (v == 0) {
        EXPECT_EQ(north.act, north.par) << "ID " << id;
      }
      ++judged;
    }
  }
  EXPECT_GT(judged, 0);
}

}  // namespace
}  // namespace zarvo::analysis
