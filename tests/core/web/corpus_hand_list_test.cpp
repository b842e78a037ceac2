// The hand lists and travellers of the corpus, read as the program reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/files/db_test_support.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "model/bids.h"
#include "web/bbo_download.h"
#include "web/hand_list_reader.h"

namespace zarvo::web {
namespace {

namespace fs = std::filesystem;
using files::testing::TempFolderTest;

// Corpus files live under ZARVO_CORPUS_DIR and may be absent.
std::string CorpusFile(const std::string& name) {
  return std::string(ZARVO_CORPUS_DIR) + "/" + name;
}

// The empty if with an else keeps the macro a single statement, so it cannot capture an else that
// follows it. A missing file skips the test.
#define REQUIRE_CORPUS(name)          \
  if (fs::exists(CorpusFile(name))) { \
  } else                              \
    GTEST_SKIP() << "corpus file missing: " << name

/// The calls of a record without note marks and alerts, as contracts.
std::vector<model::TBid> Calls(const files::TFillRecord& record) {
  std::vector<model::TBid> calls;
  // The loop starts at entry 1, so BidList's first entry is never compared. Each call is cut at a
  // space, = or $, which drops note marks such as =2= and alert text, and calls left empty are
  // skipped.
  for (std::size_t i = 1; i < record.BidList.size(); ++i) {
    std::string call = record.BidList[i];
    call = call.substr(0, call.find_first_of(" =$"));
    if (!call.empty()) calls.push_back(model::StrToBid(call));
  }
  return calls;
}

class CorpusHandListTest : public TempFolderTest {
 protected:
  /// Loads deal id of a database into a fresh record.
  files::TFillRecord Deal(files::TBDB& db, const std::string& id) {
    // A fresh record is used for each read, so nothing is carried over from an earlier deal.
    files::TFillRecord record(app);
    db.ReadDeal(id, record, false);
    return record;
  }
  void ExpectSameDeal(files::TBDB& ours, const std::string& ourId, files::TBDB& theirs,
                      const std::string& theirId, bool withPlay) {
    const files::TFillRecord a = Deal(ours, ourId);
    const files::TFillRecord b = Deal(theirs, theirId);
    EXPECT_EQ(a.Holdings, b.Holdings) << ourId;
    EXPECT_EQ(a.Dealer, b.Dealer) << ourId;
    EXPECT_EQ(a.Contract, b.Contract) << ourId;
    EXPECT_EQ(a.Declarer, b.Declarer) << ourId;
    EXPECT_EQ(a.Tricks, b.Tricks) << ourId;
    EXPECT_EQ(Calls(a), Calls(b)) << ourId;
    if (withPlay) {
      for (int trick = 0; trick < 13; ++trick) {
        for (int seat = 0; seat < 4; ++seat) {
          const std::string& x = a.PlayTable[trick][seat];
          const std::string& y = b.PlayTable[trick][seat];
          // No card: "-", or the "*" that ends a play cut short.
          auto none = [](const std::string& c) { return c == "-" || c == "- " || c == "*"; };
          // Cards are compared only where at least one side has a card, so a card against no card
          // fails.
          if (!(none(x) && none(y))) {
            EXPECT_EQ(x, y) << ourId << " trick " << trick << " seat " << seat;
          }
        }
      }
    }
  }
};

TEST_F(CorpusHandListTest, TheHistoryPageMatchesTheExpectedPbnAndTheLinFiles) {
  REQUIRE_CORPUS("html/myhands_history_page_2020.html");
  REQUIRE_CORPUS("pbn/online_history_2deals_expected.pbn");
  const BBOddbResult r =
      ReadBBOddb(app, CorpusFile("html/myhands_history_page_2020.html"), Path("history.sql"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.deals, 2);
  EXPECT_EQ(r.user, "JDR9999");
  files::TBDB& ours = *app.session;

  files::TBDB expected(app, Path("expected.sql"), false);
  // The expected PBN goes into its own database, so both deals can be read back the same way.
  files::ReadPbnFile(CorpusFile("pbn/online_history_2deals_expected.pbn"), expected, app, 0);
  ExpectSameDeal(ours, "1", expected, "1", true);
  ExpectSameDeal(ours, "2", expected, "2", true);

  const std::pair<const char*, const char*> lins[] = {
      {"1", "lin/myhand_3381671193_alert_claim.lin"}, {"2", "lin/myhand_3381683999.lin"}};
  for (const auto& [id, lin] : lins) {
    // The LIN files are optional: a missing one is passed over rather than skipping the test. Each
    // is read into its own database as ID 1.
    if (!fs::exists(CorpusFile(lin))) continue;
    files::TBDB linDb(app, Path(std::string("lin") + id + ".sql"), false);
    files::ReadLinFile(CorpusFile(lin), linDb, app, false);
    ExpectSameDeal(ours, id, linDb, "1", true);
  }
  EXPECT_EQ(ours.FetchGameStr("1", "Date", ""), "2020.04.24");
  EXPECT_EQ(ours.FetchData("1", "Note1", ""), "gesthem");
}

TEST_F(CorpusHandListTest, TheOtherHandsPageGivesTwoDealsAndNoTournamentDataNothing) {
  REQUIRE_CORPUS("html/myhands_hands_history.html");
  const BBOddbResult r =
      ReadBBOddb(app, CorpusFile("html/myhands_hands_history.html"), Path("hands.sql"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.deals, 2);
  REQUIRE_CORPUS("html/myhands_no_tournament_data.html");
  const BBOddbResult none =
      ReadBBOddb(app, CorpusFile("html/myhands_no_tournament_data.html"), Path("none.sql"));
  // A page without tournament data fails with no header found and leaves no database behind.
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.header);
  EXPECT_FALSE(fs::exists(Path("none.sql")));
}

class CountingSink : public formats::DealSink {
 public:
  // Only the Deal tag counts, and the set keeps one entry per ID however many values arrive.
  void SetValue(int id, const std::string& tag, const std::string&) override {
    if (tag == "Deal") deals.insert(id);
  }
  std::set<int> deals;
};

TEST(CorpusTravellers, EveryMovieLinkReads) {
  for (const char* page :
       {"html/myhands_traveller_1607_2013.html", "html/myhands_traveller_17901_2021.html"}) {
    if (!fs::exists(CorpusFile(page))) continue;
    std::ifstream in(CorpusFile(page), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CountingSink sink;
    int messages = 0;
    MovieReader movie(sink, [&messages](const std::string&) { ++messages; });
    int id = 0;
    // Only movie cells are read, and each one starts a new deal with the next ID, counting from 1.
    for (const std::string& line : HandListLines(text)) {
      const HandListCell cell = ReadHandListCell(line);
      if (cell.cls != "movie") continue;
      movie.StartDeal();
      movie.Read(++id, cell.value);
    }
    EXPECT_GT(id, 0) << page;
    // Every movie link has to give a deal without raising a message. A missing page is passed over
    // without skipping the test.
    EXPECT_EQ(static_cast<int>(sink.deals.size()), id) << page;
    EXPECT_EQ(messages, 0) << page;
  }
}

}  // namespace
}  // namespace zarvo::web
