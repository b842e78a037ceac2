// Real PBN files written by other programs (the shared corpus): each one is converted into a
// deal database the way opening it does, and what arrives is checked against the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/sqlite_db.h"
#include "formats/pbn_reader.h"
#include "formats/text_encoding.h"

namespace zarvo::files {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(ZARVO_CORPUS_DIR) / "pbn";

class PbnCorpus : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    TempFolderTest::SetUp();
  }

  /// Converts a copy of the corpus file (the database lands beside the copy, never in the
  /// corpus) and returns the read's result; the database stays at DatabasePath(name).
  formats::ReadResult Convert(const std::string& name) {
    fs::copy_file(kCorpus / name, m_dir / name, fs::copy_options::overwrite_existing);
    TBDB db(app, Path(name), true);
    EXPECT_TRUE(db.IsOpen());
    formats::ReadResult result = ReadPbnFile(m_dir / name, db, app, 0);
    db.Commit();
    return result;
  }
  std::string DatabasePath(const std::string& name) const {
    return Path(fs::path(name).replace_extension(".sql").string());
  }
  int Count(const std::string& name, const std::string& sql) {
    return std::stoi(RawValue(DatabasePath(name), sql));
  }
  std::string Value(const std::string& name, const std::string& sql) {
    return RawValue(DatabasePath(name), sql);
  }
};

struct Expected {
  const char* file;
  int deals, invalid, ddTables, auctions, plays, notes, messages;
};

// The figures come from the files themselves: one deal per game; a game without cards
// (a pseudo header, a board with missing cards) is invalid; a DD table is a whole
// OptimumResultTable, else a DoubleDummyTricks or Ability value.
const Expected kExpected[] = {
    {"MALFORMED_faulty_missing_cards.pbn", 3, 1, 0, 0, 0, 0, 0},
    {"MALFORMED_ffb_magiccontest_handedited_latin1.pbn", 28, 0, 28, 1, 0, 0, 0},
    {"MALFORMED_hash_inheritance_custom_tags.pbn", 17, 1, 0, 0, 0, 0, 2},
    {"MALFORMED_nov22_match_unclosed_comment.pbn", 63, 0, 63, 63, 63, 12, 0},
    {"MALFORMED_spec_example_plus_illegal_auction.pbn", 2, 0, 0, 2, 2, 4, 0},
    {"bba_opener_reverses_500deals_dd.pbn", 500, 0, 0, 500, 500, 154, 0},
    {"bigdeal_396deals_bcalc_dd_bom_crlf.pbn", 396, 0, 396, 0, 0, 0, 0},
    {"bridgecomposer_dealer_sim_12deals_dd_crlf.pbn", 12, 0, 12, 0, 0, 0, 0},
    {"camrose2024_bridgecomposer_crlf_dd.pbn", 160, 0, 160, 0, 0, 0, 0},
    {"cavendish2004_topPairs2001_alerts_notes.pbn", 3, 0, 0, 3, 3, 3, 1},
    {"club_handrecord_fr04jul25_nonstd_ORT.pbn", 36, 0, 36, 0, 0, 0, 0},
    {"ctc_mayjun20_bridgecomposer_commentary_crlf.pbn", 20, 0, 0, 4, 0, 0, 0},
    {"dealconvert_16deals_dd_crlf.pbn", 16, 0, 16, 0, 0, 0, 0},
    {"examples_5deals_bcalc_dd_bom_textboards.pbn", 5, 0, 5, 0, 0, 0, 0},
    {"eyc1998_vienna_2deals.pbn", 2, 0, 0, 2, 2, 0, 0},
    {"ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn", 30, 0, 30, 0, 0, 0, 0},
    {"jfr_16deals_crlf.pbn", 16, 0, 16, 0, 0, 0, 0},
    {"kops_chorzow_2013_iso8859.pbn", 108, 0, 0, 0, 0, 0, 0},
    {"kops_pch1003_570results_lf.pbn", 570, 0, 0, 0, 0, 0, 0},
    {"online_daylong_2024-06-03_tabs_dd.pbn", 8, 0, 7, 8, 8, 45, 0},
    {"online_daylong_2024-07-24_tabs_dd.pbn", 8, 0, 8, 8, 8, 47, 0},
    {"online_history_2deals_expected.pbn", 2, 0, 0, 2, 2, 2, 0},
    {"online_pairs_skyclub_2013_crlf.pbn", 44, 0, 0, 44, 44, 37, 0},
    {"pary_barometr_2013_crlf.pbn", 295, 0, 0, 0, 0, 0, 0},
    {"realbridge_2021_online_qual_open_r2.pbn", 299, 0, 299, 279, 278, 432, 0},
    {"realbridge_sample_2deals_dd_inherit.pbn", 2, 0, 2, 2, 1, 2, 0},
    // 3816 games with cards, each followed by the other table of the board written without
    // the board's tags.
    {"rpbridge_archive_3816deals_large.pbn", 7632, 0, 0, 7459, 7485, 0, 0},
    {"rpbridge_spingold2014_shared_deals.pbn", 4, 0, 0, 4, 4, 0, 0},
    {"wbtc2015_swe_pol_lin2pbn_diagram_comments.pbn", 32, 0, 0, 32, 32, 9, 0},
};

TEST_F(PbnCorpus, EveryFileConvertsWithItsDealsSectionsNotesAndTables) {
  int files = 0;
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.file);
    if (!fs::exists(kCorpus / e.file)) {
      ADD_FAILURE() << "missing from the corpus";
      continue;
    }
    ++files;
    const formats::ReadResult result = Convert(e.file);
    EXPECT_EQ(result.deals, e.deals);
    EXPECT_EQ(result.invalid, e.invalid);
    EXPECT_EQ(static_cast<int>(result.messages.size()), e.messages);
    for (const std::string& message : result.messages) {
      EXPECT_EQ(message.rfind(Path(e.file) + "\r\n\r\nBoard ", 0), 0u) << message;
      EXPECT_NE(message.find("\r\nLook near line "), std::string::npos) << message;
    }
    EXPECT_EQ(Count(e.file, "SELECT count(*) FROM Game"), e.deals);
    EXPECT_EQ(Count(e.file,
                    "SELECT count(*) FROM Game WHERE length(OptimumResultTable) = 20 "
                    "AND OptimumResultTable NOT LIKE '%-%'"),
              e.ddTables);
    EXPECT_EQ(Count(e.file, "SELECT count(*) FROM Game WHERE Auction NOT IN ('', '?')"),
              e.auctions);
    EXPECT_EQ(Count(e.file, "SELECT count(*) FROM Game WHERE Play NOT IN ('', '?')"), e.plays);
    EXPECT_EQ(Count(e.file,
                    "SELECT count(*) FROM Data WHERE Key LIKE 'Note%' OR "
                    "Key LIKE 'PlayNote%'"),
              e.notes);
    // IDs run from 1 without gaps.
    EXPECT_EQ(Count(e.file, "SELECT max(ID) FROM Game"), e.deals);
  }
  // Every file of the corpus is in the table.
  int present = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.path().extension() == ".pbn") ++present;
  }
  EXPECT_EQ(present, files);
}

TEST_F(PbnCorpus, DDTablesAgreeWithTheFilesOtherFormsOfThem) {
  // Where a file gives a deal's tricks both as OptimumResultTable and as DoubleDummyTricks or
  // Ability, the table read from the section must equal the other form: the seat and strain
  // orders of the section lines (which differ between programs) are then read right.
  int compared = 0;
  for (const char* name :
       {"MALFORMED_nov22_match_unclosed_comment.pbn",
        "bridgecomposer_dealer_sim_12deals_dd_crlf.pbn",
        "camrose2024_bridgecomposer_crlf_dd.pbn", "realbridge_2021_online_qual_open_r2.pbn",
        "bigdeal_396deals_bcalc_dd_bom_crlf.pbn", "dealconvert_16deals_dd_crlf.pbn",
        "examples_5deals_bcalc_dd_bom_textboards.pbn"}) {
    SCOPED_TRACE(name);
    if (!fs::exists(kCorpus / name)) continue;
    Convert(name);
    const auto lines = formats::ReadTextFileLines(kCorpus / name);
    ASSERT_TRUE(lines.has_value());
    std::map<std::string, std::string> expected;  // Deal text -> DD text
    std::string deal;
    const auto value = [](const std::string& line) {
      const auto q1 = line.find('"');
      const auto q2 = line.rfind('"');
      return q2 > q1 ? line.substr(q1 + 1, q2 - q1 - 1) : std::string();
    };
    for (const std::string& line : *lines) {
      std::string table;
      if (line.rfind("[Deal ", 0) == 0) deal = value(line);
      if (line.rfind("[DoubleDummyTricks ", 0) == 0) {
        table = formats::DDTextFromDoubleDummyTricks(value(line));
      }
      if (line.rfind("[Ability ", 0) == 0) table = formats::DDTextFromAbility(value(line));
      if (!table.empty()) expected[deal] = table;
    }
    SqliteDb db;
    db.Open(DatabasePath(name), false);
    Statement st = db.Prepare("SELECT Deal, OptimumResultTable FROM Game ORDER BY ID");
    int here = 0;
    while (st.Step()) {
      const auto it = expected.find(st.Text(0));
      if (it == expected.end()) continue;
      EXPECT_EQ(st.Text(1), it->second) << st.Text(0);
      ++here;
    }
    EXPECT_GT(here, 0);
    compared += here;
  }
  // Every deal of these files carries both forms: 63 + 12 + 160 + 299 + 396 + 16 + 5.
  if (compared > 0) {
    EXPECT_EQ(compared, 951);
  }
}

TEST_F(PbnCorpus, ValuesArriveAsTheFilesGiveThem) {
  if (!fs::exists(kCorpus / "kops_chorzow_2013_iso8859.pbn")) GTEST_SKIP();
  // Windows-1252 / Latin-1 files become UTF-8.
  Convert("kops_chorzow_2013_iso8859.pbn");
  EXPECT_EQ(Value("kops_chorzow_2013_iso8859.pbn", "SELECT Event FROM Game WHERE ID = 1"),
            "Turniej MONIKA Chorz\xC3\xB3w, 7.08.2013 r.");
  Convert("ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn");
  const std::string ffb = "ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn";
  EXPECT_EQ(Value(ffb, "SELECT Event FROM Game WHERE ID = 1"),
            "Open /2 DN1 National Finale directe 21-22 - S\xC3\xA9"
            "ance 1");
  EXPECT_EQ(Value(ffb, "SELECT OptimumScore FROM Game WHERE ID = 1"), "420");
  EXPECT_EQ(Count(ffb, "SELECT count(*) FROM Data WHERE Key = 'ScoreTable'"), 30);
  EXPECT_EQ(Count(ffb, "SELECT count(*) FROM Data WHERE Key = 'TotalScoreTable'"), 1);

  // A byte-order mark and CR LF: the header comment arrives clean.
  Convert("bigdeal_396deals_bcalc_dd_bom_crlf.pbn");
  EXPECT_EQ(Value("bigdeal_396deals_bcalc_dd_bom_crlf.pbn",
                  "SELECT Value FROM Data WHERE ID = 1 AND Key = '_HEADER'"),
            "\"% PBN 1.0\"");

  // Auctions with note references and their notes; a passed-out board.
  const std::string rb = "realbridge_2021_online_qual_open_r2.pbn";
  Convert(rb);
  EXPECT_EQ(Value(rb, "SELECT Auction FROM Game WHERE ID = 2"),
            "S,1C=1=,Pass,1NT=2=,Pass,Pass,Pass");
  EXPECT_EQ(Value(rb, "SELECT Value FROM Data WHERE ID = 2 AND Key = 'Note1'"),
            " 11-13,17-19 or clubs");
  EXPECT_EQ(Value(rb, "SELECT Contract || '/' || Declarer FROM Game WHERE ID = 1"), "Pass/");

  // A lone "!" after a call is its annotation.
  const std::string cav = "cavendish2004_topPairs2001_alerts_notes.pbn";
  Convert(cav);
  EXPECT_EQ(Value(cav, "SELECT Auction FROM Game WHERE ID = 1"),
            "E,1H,Pass,1S=1=,Pass,2C$1,Pass,2H=2=,Pass,2S=3=,Pass,3NT,AP");
  EXPECT_EQ(Value(cav, "SELECT Value FROM Data WHERE ID = 1 AND Key = 'NAGs'"), "01");
  EXPECT_EQ(Value(cav, "SELECT Scoring FROM Game WHERE ID = 3"), "IMP;Cross");

  // The tags behind a comment that was never closed are read.
  const std::string nov = "MALFORMED_nov22_match_unclosed_comment.pbn";
  Convert(nov);
  EXPECT_EQ(Value(nov,
                  "SELECT Declarer || ' ' || Contract || ' ' || Result || ' ' || North "
                  "FROM Game WHERE ID = 1"),
            "E 5CX 11 eamon3");

  // The second table of a board written without the board's tags.
  const std::string rp = "rpbridge_spingold2014_shared_deals.pbn";
  Convert(rp);
  EXPECT_EQ(Value(rp, "SELECT count(DISTINCT Deal) FROM Game"), "2");
  EXPECT_EQ(Value(rp, "SELECT Board || ' ' || West || ' ' || Contract FROM Game WHERE ID = 2"),
            "62 Nunes 6SX");
}

}  // namespace
}  // namespace zarvo::files
