/*
 * Tests the path from a BBO hand list to an open file. ReadBBOddb reads a saved .ddb list into a
 * new SQLite database, and that database replaces app.session only when the read succeeds. On
 * failure the previous session stays and no file is left behind. The helpers for names, stale
 * lists and request URLs are checked alone. GetResultsTest runs GetBBOHands end to end against a
 * local TestHttpServer, with the scripted host acting as both the browser and the save dialog.
 */
#include "web/bbo_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/db_test_support.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "support/test_http_server.h"
#include "web/http_client.h"

namespace zarvo::web {
namespace {

namespace fs = std::filesystem;
using files::testing::TempFolderTest;

std::string FixturePath(const std::string& name) {
  return std::string(ZARVO_FIXTURES_DIR) + "/web/" + name;
}

// Reads the whole file byte for byte. A missing file gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReadBBOddbTest : public TempFolderTest {
 protected:
  /// A file session on a small database of its own, as if the user had a file open.
  void OpenPrevious() {
    const std::string path = Path("previous.sql");
    {
      // The database is built in an inner scope, so it is committed and closed before the session
      // opens the same file.
      files::TBDB db(app, path, false);
      files::testing::StoreDeal(
          db, 1,
          std::vector<std::pair<std::string, std::string>>{{"Event", "Before"}, {"Board", "1"}});
      db.Commit();
    }
    app.session.reset(new files::TBridgeINI(app, path, false));
    ASSERT_TRUE(app.session->IsOpen());
  }
  /// The files of the temporary folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
      names.push_back(entry.path().filename().string());
    // The names are sorted because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ReadBBOddbTest, ReadsTheListIntoANewDatabaseThatBecomesTheSession) {
  OpenPrevious();
  // The target has no extension, and the result and the session show that .sql is added.
  const BBOddbResult r = ReadBBOddb(app, FixturePath("hand_list_tourney.ddb"), Path("kestrel"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.user, "KESTREL77");
  EXPECT_EQ(r.deals, 3);
  EXPECT_EQ(r.database, Path("kestrel.sql"));
  ASSERT_TRUE(app.session);
  EXPECT_EQ(app.session->SQLPath, Path("kestrel.sql"));
  EXPECT_EQ(app.session->CountRows("Game"), 3);
  EXPECT_EQ(app.session->FetchGameStr("2", "Event", ""), "Friday & Pairs *");
  EXPECT_EQ(app.session->FetchGameStr("1", "Date", ""), "2024.01.05");
  EXPECT_EQ(app.session->FetchGameStr("1", "ScorePercentage", ""), "37.50");
  EXPECT_EQ(app.session->FetchData("1", "Note1", ""), "forcing one round");
  // The link keeps its &amp; entity here. GetClosedRoom turns it into & when it requests the team
  // page.
  EXPECT_EQ(app.session->FetchData("1", "TeamLink", ""),
            "/v2/tview.php?t=4321-1704412800&amp;u=kestrel77");
  EXPECT_EQ(app.session->FetchData("1", "Time", ""), "18:05");
  app.session->ReadDeal("1", app.session->FillRecord, false);
  EXPECT_EQ(app.session->FillRecord.Contract, model::StrToBid("4S"));
  EXPECT_EQ(app.session->FillRecord.Tricks, 10);
  EXPECT_TRUE(host.messages.empty());
  // No temporary file is left beside the new database.
  EXPECT_EQ(Files(), (std::vector<std::string>{"kestrel.sql", "previous.sql"}));
}

TEST_F(ReadBBOddbTest, BadListsLeaveThePreviousFileOpenAndNothingOnDisk) {
  const std::string whole = ReadAll(FixturePath("hand_list_tourney.ddb"));
  // The truncated case is half of the list, cut mid-row. The empty case keeps the header, followed
  // by one empty "even" row and no deals.
  std::ofstream(Path("truncated.ddb"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  std::string noDeals = whole.substr(0, whole.find("<tr class=\"tourney\">"));
  std::ofstream(Path("empty.ddb"), std::ios::binary) << noDeals << "<tr class=\"even\">\n";
  const std::pair<std::string, bool> cases[] = {
      {FixturePath("login_page.ddb"), false},
      {Path("truncated.ddb"), false},
      {Path("empty.ddb"), false},
      {Path("missing.ddb"), true},
  };
  // Each case starts again from the previous file. Only the missing list posts
  // kDownloadErrorMessage; the unreadable lists fail without a message.
  for (const auto& [list, errorMessage] : cases) {
    OpenPrevious();
    host.messages.clear();
    const BBOddbResult r = ReadBBOddb(app, list, Path("new.sql"));
    EXPECT_FALSE(r.ok) << list;
    ASSERT_TRUE(app.session) << list;
    EXPECT_EQ(app.session->SQLPath, Path("previous.sql"));
    EXPECT_EQ(app.session->FetchGameStr("1", "Event", ""), "Before");
    EXPECT_FALSE(fs::exists(Path("new.sql"))) << list;
    EXPECT_EQ(host.messages, errorMessage ? std::vector<std::string>{kDownloadErrorMessage}
                                          : std::vector<std::string>{})
        << list;
    app.session.reset();
  }
  // new.sql never appears. Only previous.sql and the lists the test wrote remain.
  EXPECT_EQ(Files(), (std::vector<std::string>{"empty.ddb", "previous.sql", "truncated.ddb"}));
}

TEST_F(ReadBBOddbTest, AnOldFileOfTheChosenNameIsReplacedOnlyBySuccess) {
  std::ofstream(Path("old.sql")) << "not touched";
  // A failed read leaves an existing file of the target name as it was. A successful read
  // overwrites it with the new database.
  EXPECT_FALSE(ReadBBOddb(app, FixturePath("login_page.ddb"), Path("old.sql")).ok);
  EXPECT_EQ(ReadAll(Path("old.sql")), "not touched");
  EXPECT_TRUE(ReadBBOddb(app, FixturePath("hand_list_tourney.ddb"), Path("old.sql")).ok);
  EXPECT_EQ(app.session->CountRows("Game"), 3);
}

TEST_F(ReadBBOddbTest, WindowRulesNamesAndStaleList) {
  settings::tOptArray names{"kestrel77", "-", "wren", "", "-", "-", "-", "-"};
  // Dashes and empty entries are dropped, and the order is kept.
  EXPECT_EQ(ListedBBONames(names), (std::vector<std::string>{"kestrel77", "wren"}));
  std::ofstream(Path("BBO.ddb")) << "old list";
  // HandListPath names BBO.ddb in the folder. Deleting succeeds when the file is removed, and also
  // when there is no such file.
  EXPECT_TRUE(DeleteStaleFile(host, HandListPath(m_dir.string())));
  EXPECT_FALSE(fs::exists(Path("BBO.ddb")));
  EXPECT_TRUE(DeleteStaleFile(host, HandListPath(m_dir.string())));
  fs::create_directories(Path("BBO.ddb") + "/inside");  // a folder cannot be removed as a file
  EXPECT_FALSE(DeleteStaleFile(host, Path("BBO.ddb")));
  // The failure is reported with a message that names the path.
  EXPECT_EQ(host.messages.back(),
            "Close " + Path("BBO.ddb") + " which is open in another program.");
}

TEST(HandListRequest, NameIsEncodedAndTheBaseCanBeReplaced) {
  app::WebEndpoints web;
  // The name is form-encoded: a space becomes +, and &, = and # are percent-encoded so they cannot
  // end the parameter.
  EXPECT_EQ(HandListRequest(web, "Anna Bell&x=1#", 10, 20),
            "https://www.bridgebase.com/myhands/hands.php?username=Anna+Bell%26x%3D1%23"
            "&start_time=10&end_time=20&download=BBO.ddb");
  // baseOverride replaces the scheme, host and port, and the /myhands path is kept.
  web.baseOverride = "http://127.0.0.1:8080/";
  EXPECT_EQ(HandListRequest(web, "k", 1, 2),
            "http://127.0.0.1:8080/myhands/hands.php?username=k&start_time=1&end_time=2"
            "&download=BBO.ddb");
}

class GetResultsTest : public ReadBBOddbTest {
 protected:
  void SetUp() override {
    ReadBBOddbTest::SetUp();
    // Requests go to the local test server instead of the real site.
    app.web.baseOverride = server.BaseUrl();
    // The browser: fetches what it is asked for and saves it as the download folder's list.
    host.onOpenUrl = [this](const std::string& url) {
      HttpOptions options;
      options.totalTimeoutMs = 3000;
      const HttpResponse r = MakeCurlHttpClient(options)->Get(url);
      // Only a successful response is saved, so a failed fetch leaves no BBO.ddb for the download
      // to read.
      if (r.Ok()) std::ofstream(Path("BBO.ddb"), std::ios::binary) << r.body;
    };
    // The fetch hook always reports success, so the outcome depends only on the file it leaves.
    browser = [this](const std::string& url, const std::string&) {
      host.OpenUrl(url);
      return true;
    };
    request.folder = m_dir.string();
    request.name = "kestrel77";
    request.period = 0;
    request.now.year = 2024;
    request.now.month = 1;
    request.now.day = 5;
    request.now.hour = 13;
    // Local time is UTC-5, and this sets the day bounds of the request.
    request.now.utcOffset = -5 * 3600;
  }
  testing::TestHttpServer server;
  HandListFetch browser;
  DownloadRequest request;
};

TEST_F(GetResultsTest, TheListOfThePeriodBecomesTheCurrentFile) {
  server.SetFileRoute("/myhands/hands.php", FixturePath("hand_list_tourney.ddb"));
  host.savePaths.push_back(Path("kestrel.sql"));
  EXPECT_EQ(GetBBOHands(app, request, browser), drOpened);
  ASSERT_EQ(server.Requests().size(), 1u);
  // Period 0 asks for the local day. 1704430800 is 00:00 on 5 January at UTC-5, which is 05:00
  // UTC, and end_time is 86400 seconds later.
  EXPECT_EQ(server.Requests()[0],
            "/myhands/hands.php?username=kestrel77&start_time=1704430800&end_time=1704517200"
            "&download=BBO.ddb");
  ASSERT_EQ(host.saveRequests.size(), 1u);
  // The save dialog is offered once, with a name built from the user, the date and its weekday.
  // host.savePaths supplies the answer.
  EXPECT_EQ(host.saveRequests[0].proposedName, "kestrel77 2024-01-05 Friday.sql");
  // The downloaded user becomes the fixed player.
  EXPECT_EQ(app.fixedPlayer, "kestrel77");
  ASSERT_TRUE(app.session);
  EXPECT_EQ(app.session->CountRows("Game"), 3);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(GetResultsTest, FailuresShowTheirMessageOnce) {
  server.SetRoute("/myhands/hands.php", zarvo::testing::TestHttpServer::Page(500, "oops"));
  host.savePaths.push_back(Path("kestrel.sql"));
  // A 500 response leaves no list, so both the download error and the unable-to-download message
  // appear, and the chosen database is never created.
  EXPECT_EQ(GetBBOHands(app, request, browser), drNothing);
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{kDownloadErrorMessage, kUnableToDownloadMessage}));
  EXPECT_FALSE(fs::exists(Path("kestrel.sql")));

  host.messages.clear();
  server.SetFileRoute("/myhands/hands.php", FixturePath("login_page.ddb"));
  host.savePaths.push_back(Path("kestrel.sql"));
  // A login page is saved but cannot be read, so only the unable-to-download message appears.
  EXPECT_EQ(GetBBOHands(app, request, browser), drNothing);
  EXPECT_EQ(host.messages, (std::vector<std::string>{kUnableToDownloadMessage}));

  host.messages.clear();
  request.name.clear();
  // A blank name is refused before any request is made, and no session is opened.
  EXPECT_EQ(GetBBOHands(app, request, browser), drNothing);
  EXPECT_EQ(host.messages, (std::vector<std::string>{kBlankNameMessage}));
  EXPECT_FALSE(app.session);
}

}  // namespace
}  // namespace zarvo::web
