// zarvo-cli html, import and closed-room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli_run.h"
#include "support/test_http_server.h"

namespace zarvo::cli::testing {
namespace {

// Joins the fixtures folder with "/web/" and the file name.
std::string Fixture(const std::string& name) {
  return std::string(ZARVO_FIXTURES_DIR) + "/web/" + name;
}

/// A folder of its own with the data folder inside, and the test server.
class WebCommand : public CliFolderTest {
 protected:
  // With the data folder inside the test folder, an import without --out lands there, as the PBN
  // address case shows with data/PBNGame.sql.
  void SetUp() override { setenv("ZARVO_DATA_DIR", Path("data").c_str(), 1); }
  void TearDown() override { unsetenv("ZARVO_DATA_DIR"); }
  // One server per test. Each test sets its routes and passes BaseUrl to the command with
  // --base-url.
  zarvo::testing::TestHttpServer server;
};

TEST_F(WebCommand, HtmlPrintsLinesOrTheResultsTable) {
  {
    std::ofstream page(Path("t.html"));
    // The header with colspan=3 becomes three names in table mode: Contract, Declarer and Result.
    // Table mode turns the entities into 4H and -1, while --lines keeps them as ♥ and − with a |
    // after every cell. Giving no mode is a usage error.
    page << "<table><tr><th colspan=3>Contract</th><th>Score</th></tr>"
            "<tr><td>4&hearts;</td><td>E</td><td>&minus;1</td><td>50</td></tr>"
            "<tr><td>3N</td><td>S</td><td>=</td><td>400</td></tr></table>";
  }
  const CliResult table = RunCli("html --table " + Quoted("t.html"));
  EXPECT_EQ(table.exitCode, 0);
  EXPECT_EQ(table.out,
            "Rows: 2\nHeaders: Contract|Declarer|Result|Score\n4H|E|-1|50\n3N|S|=|400\n");
  const CliResult lines = RunCli("html --lines " + Quoted("t.html"));
  EXPECT_EQ(lines.out, "Contract|Score|\n4♥|E|−1|50|\n3N|S|=|400|\n");
  EXPECT_EQ(RunCli("html " + Quoted("t.html")).exitCode, 2);
}

TEST_F(WebCommand, ImportReadsAPageALinkAndAPbnAddress) {
  // The recap's board links are served from the hand page fixture at this path on the test server.
  // Reading the recap yields 3 deals and the event date.
  server.SetRoute("/event/T1/board-detail", zarvo::testing::TestHttpServer::Page(200, [] {
                    std::ifstream in(Fixture("acbl_hand_page.html"));
                    return std::string(std::istreambuf_iterator<char>(in), {});
                  }()));
  const CliResult recap = RunCli("import " + Fixture("acbl_recap.html") + " --out " +
                                 Quoted("r.sql") + " --base-url " + server.BaseUrl());
  ASSERT_EQ(recap.exitCode, 0);
  EXPECT_EQ(Line(recap.out, "Kind"), "recap scores");
  EXPECT_EQ(Line(recap.out, "Database"), Path("r.sql"));
  EXPECT_EQ(Line(recap.out, "Deals"), "3");
  EXPECT_EQ(Line(recap.out, "Date"), "2026.03.05");

  const CliResult records =
      RunCli("import " + Fixture("acbl_hand_records.html") + " --out " + Quoted("h.sql"));
  EXPECT_EQ(Line(records.out, "Kind"), "hand records");
  EXPECT_EQ(Line(records.out, "Deals"), "2");

  // A handviewer link carries the whole deal in its query, so no server route is set for it and
  // one deal is read.
  const CliResult game = RunCli(
      "import 'http://www.bridgebase.com/tools/handviewer.html?n=sakqjhakqdakqcakq&"
      "e=s1098hj1098dj109cj109&s=s765h765d8765c876&w=s432h432d432c5432&d=n&a=1np3nppp&c=9' "
      "--out " +
      Quoted("g.sql"));
  ASSERT_EQ(game.exitCode, 0);
  EXPECT_EQ(Line(game.out, "Kind"), "single game");
  EXPECT_EQ(Line(game.out, "Deals"), "1");

  // The three boards start their Deal tags at N, E and S in turn, taken from "NES" at board - 1.
  std::string pbn = "% PBN 2.1\n";
  for (int board = 1; board <= 3; ++board) {
    pbn += "[Board \"" + std::to_string(board) +
           "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
           "[Deal \"" +
           std::string("NES").substr(board - 1, 1) +
           ":AKQJ.AKQ.AKQ.AKQ T98.JT98.JT9.JT9 765.765.8765.876 432.432.432.5432\"]\n\n";
  }
  server.SetRoute("/club.pbn", zarvo::testing::TestHttpServer::Page(200, pbn));
  // With --base-url, the path of the address is fetched from the test server. Without --out, the
  // database is written to data/PBNGame.sql.
  const CliResult address =
      RunCli("import https://example.org/club.pbn --base-url " + server.BaseUrl());
  ASSERT_EQ(address.exitCode, 0);
  EXPECT_EQ(Line(address.out, "Kind"), "pbn");
  EXPECT_EQ(Line(address.out, "Database"), Path("data/PBNGame.sql"));

  // With --as game, the link is read as a single game. A link it cannot read exits with 1, says
  // "Invalid URL" and creates no database.
  const CliResult bad = RunCli(
      "import 'http://x/handviewer.html?bbo=y&myhand=M-1' --as game --out " + Quoted("bad.sql"),
      Path("err.txt"));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("Invalid URL"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Path("bad.sql")));
}

// read-ddb first builds m.sql, and closed-room then fetches the team page from the test server.
// The first run adds one closed-room deal with result 0. A second run adds none. An empty team
// page gives result 4 and exit 1.
TEST_F(WebCommand, ClosedRoomPrintsTheResultAndTheDeals) {
  // A match read from a hand list whose first deal names the team link.
  std::string list;
  {
    std::ifstream in(Fixture("hand_list_tourney.ddb"));
    list.assign(std::istreambuf_iterator<char>(in), {});
  }
  server.SetFileRoute("/v2/tview.php", Fixture("team_results.html"));
  ASSERT_EQ(RunCli("read-ddb " + Fixture("hand_list_tourney.ddb") + " " + Quoted("m.sql")).exitCode,
            0);
  const CliResult r =
      RunCli("closed-room " + Quoted("m.sql") +
             " --event 'Friday & Pairs' --date 2024.01.05 --base-url " + server.BaseUrl());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Result"), "0");
  EXPECT_EQ(Line(r.out, "Closed-room deals"), "1");
  const CliResult again =
      RunCli("closed-room " + Quoted("m.sql") +
             " --event 'Friday & Pairs' --date 2024.01.05 --base-url " + server.BaseUrl());
  EXPECT_EQ(Line(again.out, "Closed-room deals"), "0");
  server.SetRoute("/v2/tview.php", zarvo::testing::TestHttpServer::Page(200, ""));
  ASSERT_EQ(RunCli("read-ddb " + Fixture("hand_list_tourney.ddb") + " " + Quoted("n.sql")).exitCode,
            0);
  const CliResult empty =
      RunCli("closed-room " + Quoted("n.sql") +
             " --event 'Friday & Pairs' --date 2024.01.05 --base-url " + server.BaseUrl());
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(Line(empty.out, "Result"), "4");
}

TEST_F(WebCommand, ClosedRoomBuildsAnExistingPlayerTableAgainWithTheTeamIMPs) {
  // The test is skipped when libzarvo.so is absent from the binary folder.
  if (!std::filesystem::exists(std::filesystem::path(ZARVO_BIN_DIR) / "libzarvo.so")) {
    GTEST_SKIP() << "no libzarvo.so";
  }
  server.SetFileRoute("/v2/tview.php", Fixture("team_results.html"));
  ASSERT_EQ(RunCli("read-ddb " + Fixture("hand_list_tourney.ddb") + " " + Quoted("p.sql")).exitCode,
            0);
  const CliResult built = RunCli("player-table " + Quoted("p.sql") + " --declarer");
  ASSERT_EQ(built.exitCode, 0);
  // Rows is the Player table size built by player-table. Adding the one closed-room deal rebuilds
  // the table with exactly one row more.
  const int rows = std::stoi(Line(built.out, "Rows"));
  const CliResult r =
      RunCli("closed-room " + Quoted("p.sql") +
             " --event 'Friday & Pairs' --date 2024.01.05 --base-url " + server.BaseUrl());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Closed-room deals"), "1");
  EXPECT_EQ(Line(r.out, "Player table rows"), std::to_string(rows + 1));

  // A file without a Player table is left without one.
  ASSERT_EQ(RunCli("read-ddb " + Fixture("hand_list_tourney.ddb") + " " + Quoted("q.sql")).exitCode,
            0);
  const CliResult plain =
      RunCli("closed-room " + Quoted("q.sql") +
             " --event 'Friday & Pairs' --date 2024.01.05 --base-url " + server.BaseUrl());
  EXPECT_EQ(Line(plain.out, "Closed-room deals"), "1");
  // Without a Player table, closed-room creates none and prints <missing> as its row count.
  EXPECT_EQ(Line(plain.out, "Player table rows"), "<missing>");
}

}  // namespace
}  // namespace zarvo::cli::testing
