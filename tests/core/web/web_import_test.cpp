// Hand-viewer links, ACBL Live pages and PBN files by address, read into new databases.
#include "web/web_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/files/db_test_support.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "settings/environment.h"
#include "support/test_http_server.h"
#include "web/acbl_live.h"
#include "web/viewer_link.h"

namespace zarvo::web {
namespace {

namespace fs = std::filesystem;
using files::testing::TempFolderTest;
using zarvo::testing::TestHttpServer;

// Reads a fixture page in binary; a missing file yields "".
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ZARVO_FIXTURES_DIR) + "/web/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Keeps the values of every deal delivered.
struct RecordingSink : formats::DealSink {
  // Values are kept per deal id and tag. Reading a tag that was never set gives "" through
  // operator[].
  std::map<int, std::map<std::string, std::string>> deals;
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    deals[id][tag] = value;
  }
};

// The four hands of one deal in the viewer's n, e, s and w parameter form, shared by several
// tests.
const char* const kHands =
    "n=sakqjhakqdakqcakq&e=s1098hj1098dj109cj109&s=s765h765d8765c876&w=s432h432d432c5432";

// --- the viewer link --------------------------------------------------------------------

TEST(ViewerLink, ParametersGiveTheDealAuctionAndResult) {
  struct Case {
    std::string query;
    std::string tag;
    std::string want;
  };
  const std::string base = std::string("http://x/tools/handviewer.html?") + kHands;
  // Each case reads its link into a fresh sink and checks one tag of deal 1.
  const Case cases[] = {
      {base + "&d=s&v=e&b=7&a=1s(five+)p4sppp&c=10", "Vulnerable", "EW"},
      {base + "&d=s&v=e&b=7&a=1s(five+)p4sppp&c=10", "Auction", "S,1S=1=,Pass,4S,Pass,Pass,Pass"},
      {base + "&d=s&v=e&b=7&a=1s(five+)p4sppp&c=10", "Note1", "five+"},
      {base + "&d=s&v=e&b=7&a=1s(five+)p4sppp&c=10", "Result", "10"},
      {base + "&d=s&v=e&b=7&a=1s(five+)p4sppp&c=10", "Score", "NS 420"},
      {base + "&d=s&v=e&b=7&a=1s(five+)p4sppp&c=10", "Declarer", "S"},
      {base + "&d=n&v=b&a=1np3nppp&c=8", "Score", "NS -100"},
      {base + "&d=n&v=b&a=1np3nppp&c=8", "Contract", "3NT"},
      {base + "&d=n&v=-&a=1sxxxppp&c=7", "Contract", "1SXX"},
      {base + "&d=n&v=n&a=pppp", "Contract", "Pass"},
      // neither claim nor score: result and score stay unknown
      {base + "&d=n&a=1sppp", "Result", "?"},
      {base + "&d=n&a=1sppp", "Score", "?"},
      // "p" holding commentary in braces is no play
      {base + "&d=n&a=1sppp&p={<p>Event</p>}", "Play", "?"},
      {base + "&d=n&a=1sppp&p=hAh2h3h4", "Play", "E,HA,H2,H3,H4,*"},
      {"x.html?" + std::string(kHands) + "&d=w&nn=Ann&en=Bo&sn=Cy&wn=Di", "West", "Di"},
      {"x.html?" + std::string(kHands) + "&d=w", "Deal",
       "N:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432"},
      // parameters separated by "|" read the same
      {"x.html?n=sakqjhakqdakqcakq|e=s1098hj1098dj109cj109|s=s765h765d8765c876|w=|d=e|v=e",
       "Vulnerable", "EW"},
      {"x.html?n=sakqjhakqdakqcakq|e=s1098hj1098dj109cj109|s=s765h765d8765c876|w=|d=e|v=e", "Deal",
       "N:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432"},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    const ViewerLinkRead read = ReadViewerLink(c.query, sink, {});
    ASSERT_TRUE(read.ok) << c.query << " " << read.message;
    EXPECT_EQ(sink.deals[1][c.tag], c.want) << c.query;
  }
}

TEST(ViewerLink, BadLinksWriteNothing) {
  // Each bad link must give its own message and leave the sink empty, with no partial deal.
  const std::pair<std::string, std::string> cases[] = {
      {"handviewer.html", kInvalidUrlMessage},
      {"http://x/handviewer.html?bbo=y&myhand=M-1-2", kInvalidUrlMessage},
      {std::string("x.html?") + kHands + "&a=1s8hppp", "Unknown bids 1s8hppp"},
      {"x.html?n=sakqjhakqdakqcakq&e=sakqjhakqdakqcakq&s=s2&w=s3", kInvalidUrlMessage},
  };
  for (const auto& [link, message] : cases) {
    RecordingSink sink;
    const ViewerLinkRead read = ReadViewerLink(link, sink, {});
    EXPECT_FALSE(read.ok) << link;
    EXPECT_EQ(read.message, message) << link;
    EXPECT_TRUE(sink.deals.empty()) << link;
  }
}

TEST(ViewerLink, LinTextGoesToTheLinReaderAndScoresInvertToTricks) {
  RecordingSink sink;
  // The lin parameter goes to the movie reader, and the first pn name goes to South.
  const ViewerLinkRead read = ReadViewerLink(
      "https://x/handviewer.html?lin=pn|a,b,c,d|md|3S2TKH248TQD7C259T,S456H56JKD45TC7QA,"
      "S389QAH379AD29KC3,|ah|Board 1|sv|o|mb|1S|mb|p|mb|p|mb|p|pc|S2|pc|S4|mc|7|",
      sink, {});
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(sink.deals[1]["South"], "a");
  // 4H making exactly while vulnerable is 120 + 500 = 620, which only ten tricks give.
  EXPECT_EQ(TricksFromScore(model::StrToBid("4H"), model::East, true, 620), 10);
  // 3NT doubled, not vulnerable and two down is 100 + 200 = 300 against South, so 9 - 2 = 7
  // tricks.
  EXPECT_EQ(TricksFromScore(model::StrToBid("3NX"), model::South, false, -300), 7);
  // No trick count for 2S scores 123, so there is no answer.
  EXPECT_EQ(TricksFromScore(model::StrToBid("2S"), model::North, false, 123), std::nullopt);
}

TEST(ViewerLinkCorpus, EveryHrefReadsWithoutACrashAndHandLinksGiveWholeDeals) {
  std::ifstream in(std::string(ZARVO_CORPUS_DIR) + "/html/handviewer_urls_extracted.tsv");
  if (!in) GTEST_SKIP() << "corpus file missing";
  std::string line;
  int hrefs = 0;
  int deals = 0;
  while (std::getline(in, line)) {
    const auto tab1 = line.find('\t');
    const auto tab2 = line.find('\t', tab1 + 1);
    // Only rows whose second tab-separated column is "href" count; the link is everything after
    // the second tab.
    if (tab2 == std::string::npos || line.compare(tab1 + 1, tab2 - tab1 - 1, "href") != 0) continue;
    ++hrefs;
    const std::string link = line.substr(tab2 + 1);
    RecordingSink sink;
    const ViewerLinkRead read = ReadViewerLink(link, sink, {});
    if (link.find("?n=") != std::string::npos) {
      ASSERT_TRUE(read.ok) << link;
      const std::string deal = sink.deals[1]["Deal"];
      // "N:" plus four hands of thirteen cards and three dots each, plus three spaces: 2 + 64 + 3
      // = 69.
      EXPECT_EQ(deal.size(), 2u + 4u * 16u + 3u) << link;  // 13 cards and 3 dots a hand
      ++deals;
    }
  }
  EXPECT_GT(hrefs, 50);
  EXPECT_EQ(deals, 52);
}

// --- the ACBL Live pages ----------------------------------------------------------------

TEST(AcblLive, HeadingDatesAndContractCells) {
  // The month, day and year at the start of the heading give the dotted date. A heading without
  // them gives nothing.
  EXPECT_EQ(AcblHeadingDate("Jul 27, 2025 - Sunday 3:00 pm"), "2025.07.27");
  EXPECT_EQ(AcblHeadingDate("Sunday"), std::nullopt);
  const std::pair<const char*, const char*> cells[] = {
      {" 3<span class='clubs symbol contract'></span>", "3C"},
      {" 5<span class='spades symbol contract'></span>x", "5SX"},
      {"4<span class='hearts symbol'></span>xx", "4HXX"},
      {"2<span class='diams symbol'></span>", "2D"},
      {"1NT", "1N"},
      {"PASS", "Pass"},
  };
  // The suit class in the span becomes its letter, and a trailing x or xx becomes X or XX. 1NT
  // shortens to 1N and PASS becomes Pass.
  for (const auto& [cell, want] : cells) EXPECT_EQ(ParseContract(cell), want) << cell;
}

class WebImportTest : public TempFolderTest {
 protected:
  WebImportTest() {
    const std::string root = m_dir.string();
    // All folders are set inside the temporary folder, so the imports write nothing outside it.
    app.options.Open(host, settings::TableEnvironment({{"HOME", root},
                                                       {"ZARVO_DATA_DIR", root + "/data"},
                                                       {"ZARVO_DOCUMENTS_DIR", root}}));
    // Fetches go to the local server whatever host the address names, as the expected messages
    // below show.
    app.web.baseOverride = server.BaseUrl();
    // Opening the options may leave messages, and clearing them lets the tests compare the full
    // list.
    host.messages.clear();
  }
  void OpenPrevious() {
    const std::string path = Path("previous.sql");
    {
      // The database is filled and committed in its own scope, so it is closed before the session
      // opens the same file.
      files::TBDB db(app, path, false);
      files::testing::StoreDeal(
          db, 1,
          std::vector<std::pair<std::string, std::string>>{{"Event", "Before"}, {"Board", "1"}});
      db.Commit();
    }
    app.session.reset(new files::TBridgeINI(app, path, false));
  }
  std::string Game(const std::string& id, const std::string& column) {
    return app.session->FetchGameStr(id, column, "<none>");
  }
  void ExpectPreviousKept(const std::string& what) {
    ASSERT_TRUE(app.session) << what;
    EXPECT_EQ(app.session->SQLPath, Path("previous.sql")) << what;
    // A failed import must leave the old session open and must not create the new file.
    EXPECT_FALSE(fs::exists(Path("new.sql"))) << what;
  }

  TestHttpServer server;
  // The client is built once, with short timeouts and a 1 MiB cap, and is shared by every import
  // call in a test.
  std::unique_ptr<HttpClient> client = [] {
    HttpOptions options;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 2000;
    options.maxBodyBytes = 1u << 20;
    return MakeCurlHttpClient(options);
  }();
};

TEST_F(WebImportTest, RecapPageGivesABoardPerRowWithHandsFromLinksAndHandPages) {
  server.SetRoute("/event/T1/session", TestHttpServer::Page(200, Fixture("acbl_recap.html")));
  server.SetRoute("/event/T1/board-detail",
                  TestHttpServer::Page(200, Fixture("acbl_hand_page.html")));
  OpenPrevious();
  // The scripted host answers the save prompt with new.sql.
  host.savePaths.push_back(Path("new.sql"));
  // The address has an upper-case scheme and names another host; only its path reaches the local
  // server.
  const ImportResult r = ACBLLiveBtnClick(app, *client, ImportKind::RecapScores,
                                          "HTTPS://live.acbl.org/event/T1/session");
  ASSERT_EQ(r.result, 1) << (host.messages.empty() ? "" : host.messages.front());
  EXPECT_EQ(r.deals, 3);
  EXPECT_EQ(r.date, "2026.03.05");
  EXPECT_TRUE(host.messages.empty());
  // The fetched session and hand pages are both kept in the data folder.
  EXPECT_TRUE(fs::exists(app.options.Folders().data / kAcblSessionFile));
  EXPECT_TRUE(fs::exists(app.options.Folders().data / kAcblHandFile));
  EXPECT_EQ(Game("1", "Event"), "Club Pairs Scores  -  Tuesday 7:00 pm");
  EXPECT_EQ(Game("1", "Contract"), "4S");
  EXPECT_EQ(Game("1", "Result"), "10");
  // Scores and matchpoints are stored with the side they belong to in front.
  EXPECT_EQ(Game("1", "Score"), "EW -420");
  EXPECT_EQ(Game("1", "West"), "Rene Roy");
  EXPECT_EQ(Game("1", "ScoreMP"), "EW 2.5");
  // Board 1's link must start with the hand viewer address carrying the first hand.
  EXPECT_EQ(
      app.session->FetchData("1", "Link", "")
          .rfind("https://www.bridgebase.com/tools/handviewer.html?n=sakqjhakqdakqcakq&e=s1098", 0),
      0u);
  EXPECT_EQ(Game("2", "Dealer"), "E");
  EXPECT_EQ(Game("2", "Vulnerable"), "NS");
  EXPECT_EQ(Game("2", "Contract"), "3N");
  EXPECT_EQ(Game("2", "Result"), "9");
  EXPECT_EQ(Game("2", "Deal"),
            "N:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432");
  EXPECT_EQ(Game("3", "Contract"), "Pass");
  // A passed-out board scores as PASS and takes no tricks.
  EXPECT_EQ(Game("3", "Score"), "EW PASS");
  EXPECT_EQ(Game("3", "Result"), "0");
}

TEST_F(WebImportTest, HandRecordsGiveEveryBoard) {
  host.savePaths.push_back(Path("new.sql"));
  // The page text is passed in directly, so nothing is fetched.
  const ImportResult r = ImportAcblPage(app, *client, ImportKind::HandRecords,
                                        Fixture("acbl_hand_records.html"), Path("new.sql"));
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.deals, 2);
  EXPECT_EQ(Game("2", "Board"), "2");
  EXPECT_EQ(Game("2", "Dealer"), "E");
  EXPECT_EQ(Game("2", "Vulnerable"), "NS");
  EXPECT_EQ(Game("1", "Site"), "ACBL Live");
  EXPECT_EQ(Game("1", "Deal"),
            "N:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432");
  // Board 2 places the same four hands under different seats, so each board keeps its own deal.
  EXPECT_EQ(Game("2", "Deal"),
            "N:432.432.432.5432 AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876");
}

TEST_F(WebImportTest, EveryFailureShowsItsMessageOnceAndKeepsTheOpenFile) {
  // A hundred empty lines count as a page too short to use. Two hundred lines with no heading
  // count as not downloaded.
  server.SetRoute("/short", TestHttpServer::Page(200, std::string(100, '\n')));
  server.SetRoute("/boom", TestHttpServer::Page(500, "no"));
  server.SetRoute("/empty", TestHttpServer::Page(200, ""));
  std::string noHeading;
  for (int i = 0; i < 200; ++i) noHeading += "<p>line</p>\n";
  server.SetRoute("/noh1", TestHttpServer::Page(200, noHeading));
  TestHttpServer::Route loop;
  loop.status = 302;
  loop.location = "/loop";
  server.SetRoute("/loop", loop);
  TestHttpServer::Route toFile;
  toFile.status = 302;
  toFile.location = "file:///etc/passwd";
  server.SetRoute("/tofile", toFile);
  struct Case {
    ImportKind kind;
    std::string address;
    std::vector<std::string> messages;
  };
  // The message names the local server's address rather than the typed host, because fetches go
  // there.
  const std::string cannot = kCannotOpenUrl + server.BaseUrl();
  const Case cases[] = {
      {ImportKind::RecapScores, "http://live.acbl.org/x", {kNeedHttps}},
      {ImportKind::RecapScores, "https://h/short", {kUnableToAccess}},
      {ImportKind::RecapScores, "https://h/noh1", {kWebFileNotDownloaded}},
      {ImportKind::RecapScores, "https://h/boom", {cannot + "/boom", kWebFileNotDownloaded}},
      {ImportKind::HandRecords, "https://h/loop", {cannot + "/loop", kWebFileNotDownloaded}},
      {ImportKind::HandRecords, "https://h/tofile", {cannot + "/tofile", kWebFileNotDownloaded}},
      {ImportKind::RecapScores, "https://h/empty", {sb_urltimeout, kWebFileNotDownloaded}},
      {ImportKind::SingleGame, "http://x/handviewer.html?bbo=y&myhand=M-1", {kInvalidUrlMessage}},
      {ImportKind::Pbn, "https://h/deals.txt", {kNeedPbnFile}},
      {ImportKind::Pbn, "https://h/boom.pbn", {cannot + "/boom.pbn", kWebFileNotDownloaded}},
  };
  OpenPrevious();
  // Messages and the save answer are reset for each case, so each case's message list stands
  // alone.
  for (const Case& c : cases) {
    host.messages.clear();
    host.savePaths.assign({Path("new.sql")});
    const ImportResult r = c.kind == ImportKind::Pbn
                               ? ImportPbnAddress(app, *client, c.address, Path("new.sql"))
                               : ACBLLiveBtnClick(app, *client, c.kind, c.address);
    EXPECT_EQ(r.result, 0) << c.address;
    EXPECT_EQ(host.messages, c.messages) << c.address;
    ExpectPreviousKept(c.address);
  }
}

TEST_F(WebImportTest, PbnByAddressWithATrailingBlankBecomesTheSession) {
  std::string pbn = "% PBN 2.1\n";
  const char* deals[] = {"N:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432",
                         "E:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432",
                         "S:AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432"};
  for (int board = 1; board <= 3; ++board) {
    pbn += "[Event \"Club\"]\n[Board \"" + std::to_string(board) +
           "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"" + deals[board - 1] + "\"]\n\n";
  }
  server.SetRoute("/files/club.pbn", TestHttpServer::Page(200, pbn));
  // A file of ten lines or fewer is not imported and gives no message.
  server.SetRoute("/files/tiny.pbn", TestHttpServer::Page(200, "[Event \"x\"]\n"));
  OpenPrevious();
  const ImportResult tiny =
      ImportPbnAddress(app, *client, "https://h/files/tiny.pbn", Path("new.sql"));
  EXPECT_EQ(tiny.result, 0);
  EXPECT_TRUE(host.messages.empty());
  ExpectPreviousKept("ten lines or fewer");

  // The trailing space is trimmed. With no path given, the import saves to PBNGame.sql in the data
  // folder.
  const ImportResult r = ImportPbnAddress(app, *client, "https://h/files/club.pbn ", {});
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.deals, 3);
  EXPECT_EQ(r.database, (app.options.Folders().data / "PBNGame.sql").string());
  EXPECT_TRUE(fs::exists(app.options.Folders().data / kPbnGameFile));
  EXPECT_EQ(Game("3", "Board"), "3");
}

TEST_F(WebImportTest, ASingleGameLinkNeedsNoFetch) {
  OpenPrevious();
  host.savePaths.push_back(Path("game.sql"));
  // Dealer North, not vulnerable, 3NT with nine tricks: 100 + 300 = 400 for North-South.
  const ImportResult r =
      ACBLLiveBtnClick(app, *client, ImportKind::SingleGame,
                       std::string("http://www.bridgebase.com/tools/handviewer.html?") + kHands +
                           "&d=n&v=-&b=4&a=1np3nppp&c=9");
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(app.session->SQLPath, Path("game.sql"));
  EXPECT_EQ(Game("1", "Score"), "NS 400");
  // The deal comes from the link itself, so the server sees no request.
  EXPECT_TRUE(server.Requests().empty());
}

TEST(UrlToStr, GivesTheDecodedBodyOrTheMessage) {
  TestHttpServer server;
  // The body holds a byte that is not valid UTF-8 on its own, and URLtoStr is expected to return
  // "René".
  server.SetRoute("/latin", TestHttpServer::Page(200, "Ren\xE9"));
  host::ScriptedHost host;
  auto client = MakeCurlHttpClient({});
  EXPECT_EQ(URLtoStr(host, *client, server.BaseUrl() + "/latin"), "René");
  // A failed fetch gives "" and exactly one message naming the address.
  EXPECT_EQ(URLtoStr(host, *client, server.BaseUrl() + "/missing"), "");
  EXPECT_EQ(host.messages,
            std::vector<std::string>{kCannotOpenUrl + server.BaseUrl() + "/missing"});
  // VersionPageFetcher wraps the same fetch and gives nullopt instead of "" on failure.
  const settings::PageFetcher fetch = VersionPageFetcher(host, *client);
  EXPECT_EQ(fetch(server.BaseUrl() + "/latin"), std::optional<std::string>("René"));
  EXPECT_EQ(fetch(server.BaseUrl() + "/missing"), std::nullopt);
}

}  // namespace
}  // namespace zarvo::web
