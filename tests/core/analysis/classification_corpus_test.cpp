// Every deal of every real file classified: the code text keeps its form whatever the file
// holds, and it agrees with the verdict and the fixed player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/classification.h"
#include "analysis/fixed_player.h"
#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "model/ascii_text.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

// TempFolderTest supplies app and m_dir, and every converted database lands in m_dir.
class ClassificationCorpusTest : public files::testing::TempFolderTest {
 protected:
  /// Converts a corpus file into a database of the temporary folder (no DD tables are
  /// computed: deals without them get no verdict).
  std::unique_ptr<files::TBDB> Convert(const fs::path& source) {
    // The database is named after the source with a .sql extension. Only the lower-cased extension
    // decides the reader, so any extension other than .pbn is read as LIN.
    auto db = std::make_unique<files::TBDB>(
        app, (m_dir / source.filename().replace_extension(".sql")).string(), false);
    std::string extension = source.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".pbn") {
      files::ReadPbnFile(source, *db, app, 0);
    } else {
      files::ReadLinFile(source.string(), *db, app, false);
    }
    db->Commit();
    return db;
  }

  static std::vector<std::string> Ids(files::TBDB& db) {
    std::vector<std::string> ids;
    // Only IDs above 0 are classified, in ID order.
    files::Statement st = db.Db().Prepare("SELECT ID FROM Game WHERE ID > 0 ORDER BY ID");
    while (st.Step()) ids.push_back(st.Text(0));
    return ids;
  }
};

TEST_F(ClassificationCorpusTest, EveryLetterIsInItsCategorysList) {
  const fs::path corpus(ZARVO_CORPUS_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int deals = 0;
  for (const char* folder : {"pbn", "lin"}) {
    for (const auto& entry : fs::directory_iterator(corpus / folder)) {
      const std::string extension = entry.path().extension().string();
      // Only these three spellings of the extension are read from the corpus folders.
      if (extension != ".pbn" && extension != ".lin" && extension != ".LIN") continue;
      SCOPED_TRACE(entry.path().filename().string());
      auto db = Convert(entry.path());
      files::TFillRecord record(app);
      for (const std::string& id : Ids(*db)) {
        db->ReadDeal(id, record, false);
        if (!record.Valid) continue;
        const TClassification classification = ClassifyDeal(record, model::South);
        const std::string& codes = classification.codes;
        // The code text is always 47 characters long. A '-' at a position means no value there;
        // any other letter must fall between 0 and the code's value count minus one.
        ASSERT_EQ(codes.size(), 47u) << "ID " << id;
        for (int k = 0; k < kFilterCodeCount; ++k) {
          if (codes[k] == '-') continue;
          EXPECT_LT(CodeValue(codes, k), FilterValueCount(k))
              << "ID " << id << " " << FilterCodeName(k) << " " << codes;
          EXPECT_GE(CodeValue(codes, k), 0) << "ID " << id << " " << FilterCodeName(k);
        }
        const int verdict = classification.verdict.value;
        // The DD bidding letter is 'A' plus the verdict, so verdict 2 gives 'C'. A negative
        // verdict gives '-'.
        EXPECT_EQ(codes[tfcDDBidding], verdict < 0 ? '-' : static_cast<char>('A' + verdict));
        ++deals;
      }
    }
  }
  // More than 3816 valid deals must be classified across both folders, so a corpus that loses
  // files fails here.
  EXPECT_GT(deals, 3816);
}

TEST_F(ClassificationCorpusTest, AFixedPlayerIsFoundOnTheirDeals) {
  const fs::path corpus(ZARVO_CORPUS_DIR);
  struct {
    const char* file;
    const char* player;
    int deals;
  } const files[] = {
      {"pbn/realbridge_2021_online_qual_open_r2.pbn", "Yury Khyuppenen#24592", 10},
      {"lin/vugraph_usbf2010_sf_seg4.lin", "rodwell", 15},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.file);
    // Corpus files that are absent are skipped, not failed.
    if (!fs::exists(corpus / file.file)) continue;
    auto db = Convert(corpus / file.file);
    files::TFillRecord record(app);
    int found = 0;
    for (const std::string& id : Ids(*db)) {
      db->ReadDeal(id, record, false);
      // The seat found must carry the searched name, compared without case. Deals where the player
      // is absent are not counted.
      const TFixedPlayerSeat seat = FindFixedPlayer(PlayerNames(record), file.player);
      if (!seat.found) continue;
      ++found;
      EXPECT_TRUE(model::EqualNoCase(PlayerNames(record)[seat.seat], file.player));
      const std::string codes = ClassifyDeal(record, seat.seat).codes;
      // The fixed player's side: "We Declare" exactly when the player or partner declares.
      if (CodeValue(codes, tfcDeclarer) >= 0) {
        EXPECT_EQ(CodeValue(codes, tfcDeclarer) == 0,
                  model::ArePartners(record.Declarer, seat.seat))
            << "ID " << id;
      }
    }
    // Each file must have at least its listed number of deals with the player.
    EXPECT_GE(found, file.deals);
  }
}

}  // namespace
}  // namespace zarvo::analysis
