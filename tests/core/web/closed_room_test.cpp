// The closed-room download of a team match.
#include "web/closed_room.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/db_test_support.h"
#include "files/file_session.h"
#include "support/test_http_server.h"
#include "web/web_import.h"

namespace zarvo::web {
namespace {

using files::testing::TempFolderTest;
using zarvo::testing::TestHttpServer;

// Unlike the viewer fixtures, this returns the fixture's contents, to be served or edited, rather
// than a path.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ZARVO_FIXTURES_DIR) + "/web/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The event and date are passed to GetClosedRoom, and OpenMatch stores them on every deal.
constexpr const char* kEvent = "Club Teams";
constexpr const char* kDate = "2026.03.05";

class ClosedRoomTest : public TempFolderTest {
 protected:
  /// A match of three boards read from the hand list: kestrel77 sits West, East, North.
  void OpenMatch(const std::string& teamLink = "/v2/tview.php?t=99&amp;u=kestrel77") {
    const std::string path = Path("match.sql");
    // The session is closed and any existing match.sql removed first, so each call starts from a
    // fresh database with IDs 1 to 3.
    app.session.reset();
    std::filesystem::remove(path);
    {
      files::TBDB db(app, path, false);
      const char* seats[3][4] = {{"wren_n", "badger_e", "otter_s", "kestrel77"},
                                 {"wren_n", "kestrel77", "otter_s", "badger_e"},
                                 {"kestrel77", "badger_e", "otter_s", "wren_n"}};
      for (int b = 0; b < 3; ++b) {
        files::testing::StoreDeal(db, b + 1,
                                  std::vector<std::pair<std::string, std::string>>{
                                      {"Event", kEvent},
                                      {"Date", kDate},
                                      {"Board", std::to_string(b + 1)},
                                      {"North", seats[b][0]},
                                      {"East", seats[b][1]},
                                      {"South", seats[b][2]},
                                      {"West", seats[b][3]},
                                      {"Room", "Open"},
                                      {"Auction", "N,1S,Pass,4S,Pass,Pass,Pass"},
                                      {"ScoreIMP", "5.00"}});
      }
      // Only deal 1 carries the team link, and an empty link stores none.
      if (!teamLink.empty()) db.SetData("1", "TeamLink", teamLink);
      db.Commit();
    }
    app.session.reset(new files::TBridgeINI(app, path, false));
    // The fixed player's seat on each board decides the sign given to the page's scores (see ID
    // 6).
    app.fixedPlayer = "kestrel77";
    app.web.baseOverride = server.BaseUrl();
  }
  std::string Game(int id, const std::string& column) {
    return app.session->FetchGameStr(std::to_string(id), column, "<none>");
  }
  ClosedRoomRead Download() {
    // The callback counts the rebuilds that GetClosedRoom asks for after it adds deals.
    return GetClosedRoom(app, *client, kEvent, kDate, [this] { ++rebuilds; });
  }

  TestHttpServer server;
  std::unique_ptr<HttpClient> client = MakeCurlHttpClient({});
  int rebuilds = 0;
};

TEST_F(ClosedRoomTest, BoardRowsBecomeClosedRoomDealsWithTheOtherTablesPlayers) {
  server.SetRoute("/v2/tview.php", TestHttpServer::Page(200, Fixture("team_results.html")));
  OpenMatch();
  const ClosedRoomRead read = Download();
  ASSERT_EQ(read.result, crDone);
  EXPECT_EQ(read.deals, 3);
  EXPECT_EQ(rebuilds, 1);
  // The stored &amp; in the link becomes & in the request, and the request goes to the test
  // server.
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/v2/tview.php?t=99&u=kestrel77"});
  // Board 1: "4SEx-2", the other table's link (pn: South, West, North, East).
  EXPECT_EQ(Game(4, "Room"), "Closed");
  EXPECT_EQ(Game(4, "Board"), "1");
  EXPECT_EQ(Game(4, "Contract"), "4SX");
  EXPECT_EQ(Game(4, "Declarer"), "E");
  // Four spades doubled by East, down two, gives 10 - 2 = 8 tricks.
  EXPECT_EQ(Game(4, "Result"), "8");
  EXPECT_EQ(Game(4, "Score"), "300");
  // The closed room's IMPs are the open room's 5.00 negated.
  EXPECT_EQ(Game(4, "ScoreIMP"), "-5.00");
  EXPECT_EQ(Game(4, "South"), "crow_s");
  EXPECT_EQ(Game(4, "North"), "lynx_n");
  EXPECT_EQ(app.session->FetchData("1", "TeamNS", ""), "Jets");
  EXPECT_EQ(app.session->FetchData("1", "TeamEW", ""), "Sharks");
  // The teams swap sides between the two rooms.
  EXPECT_EQ(app.session->FetchData("4", "TeamNS", ""), "Sharks");
  EXPECT_EQ(app.session->FetchData("4", "TeamEW", ""), "Jets");
  // Board 9 is not in the file: it uses up ID 5 and the second link.
  EXPECT_EQ(Game(5, "Board"), "<none>");
  EXPECT_EQ(Game(6, "Board"), "2");
  EXPECT_EQ(Game(6, "South"), "s2");
  EXPECT_EQ(Game(6, "Contract"), "3N");
  EXPECT_EQ(Game(6, "Declarer"), "S");
  EXPECT_EQ(Game(6, "Result"), "9");
  EXPECT_EQ(Game(6, "Score"), "400");  // kestrel77 sat East: the page's -400 turned
  EXPECT_EQ(Game(6, "Auction"), "<none>");
  // Board 3 has no link: the names of the other table's section, never the open room's.
  EXPECT_EQ(Game(7, "Contract"), "Pass");
  EXPECT_EQ(Game(7, "Result"), "0");
  EXPECT_EQ(Game(7, "North"), "lynx_n");
  EXPECT_EQ(Game(7, "East"), "heron_e");
  EXPECT_EQ(Game(7, "South"), "crow_s");
  EXPECT_EQ(Game(7, "West"), "finch_w");

  // A second download finds the closed room and does nothing.
  const ClosedRoomRead again = Download();
  EXPECT_EQ(again.result, crDone);
  EXPECT_EQ(again.deals, 0);
  // No new request is made: the server still holds only the first one.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ClosedRoomTest, NothingToDoWithoutAPathOnTheTeamSite) {
  // No link, a link starting with |, and a link to another host are all treated as having no team
  // page.
  for (const std::string link : {"", "|http://elsewhere.example/x", "//elsewhere.example/x"}) {
    OpenMatch(link);
    const ClosedRoomRead read = Download();
    EXPECT_EQ(read.result, crDone) << link;
    EXPECT_EQ(read.deals, 0) << link;
  }
  // None of the three makes a request or a rebuild.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(rebuilds, 0);
}

TEST_F(ClosedRoomTest, AnUnreadablePageRollsBackAndAnEmptyOneGivesFour) {
  std::string page = Fixture("team_results.html");
  // A board row first, then a team line with three names.
  const size_t table = page.find("<table>");
  // The inserted table comes before the real one, so it is read first.
  page.insert(table,
              "<table><tr><td>1</td><td>4SW=</td><td>-420</td><td>4SEx-2</td><td>-300</td>"
              "</tr><tr><td>Owls - A:</td><td>a - b - c</td></tr>"
              "<tr><td>Rats:</td><td>d - e - f - g</td></tr></table><div>end</div>");
  // Cutting before the Sharks line leaves the bad team line with no good one after it.
  page = page.substr(0, page.find("<tr><td>Sharks:"));  // nothing after the bad lines
  server.SetRoute("/v2/tview.php", TestHttpServer::Page(200, page));
  OpenMatch();
  const ClosedRoomRead read = Download();
  // crUnreadable rolls everything back: there are still three deals, no team names and no rebuild.
  EXPECT_EQ(read.result, crUnreadable);
  EXPECT_EQ(app.session->CountRows("Game"), 3);
  EXPECT_EQ(app.session->FetchData("1", "TeamNS", "none"), "none");
  EXPECT_EQ(rebuilds, 0);

  server.SetRoute("/v2/tview.php", TestHttpServer::Page(200, ""));
  // An empty page gives crEmpty and also adds nothing.
  EXPECT_EQ(Download().result, crEmpty);
  EXPECT_EQ(app.session->CountRows("Game"), 3);
}

}  // namespace
}  // namespace zarvo::web
