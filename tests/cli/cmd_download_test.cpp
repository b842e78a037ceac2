/*
 * Runs zarvo-cli download and read-ddb against a TestHttpServer that the fixture owns, so each
 * test gets a fresh server and sets its routes. Download adds a fixed player, the server's base
 * URL, a fixed --now and an output database to the given flags, and keeps standard error in
 * err.txt. Runs with --request-only print the request and the period without fetching anything.
 * The other tests check a good list, failing answers that must leave no database behind, usage
 * errors, cookie details kept out of all output, and reading a list that was saved earlier.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_run.h"
#include "support/test_http_server.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// The fixture files for these tests are in the web folder.
std::string Fixture(const std::string& name) {
  return std::string(ZARVO_FIXTURES_DIR) + "/web/" + name;
}

class DownloadCommand : public CliFolderTest {
 protected:
  /// A download from the test server at 13:00 local time five hours behind UTC.
  CliResult Download(const std::string& extra) {
    // The fixed --now makes the requested period the same on every run.
    return RunCli("download --player kestrel77 --base-url " + server.BaseUrl() +
                      " --now '2024-01-05 13:00' --out '" + Path("out.sql") + "' " + extra,
                  Path("err.txt"));
  }

  zarvo::testing::TestHttpServer server;
};

TEST_F(DownloadCommand, RequestOnlyPrintsTheRequestAndThePeriod) {
  // The player name holds a space and an "&", which must reach the query string as "+" and "%26".
  const CliResult r = RunCli(
      "download --player 'Anna Bell&x' --period 0 --now '2024-03-14 13:00' --request-only "
      "--base-url http://127.0.0.1:9");
  EXPECT_EQ(r.exitCode, 0);
  // Period 0 is the day of --now, printed with its weekday.
  EXPECT_EQ(Line(r.out, "Period"), "2024-03-14 Thursday");
  EXPECT_EQ(
      Line(r.out, "Request")
          .rfind("http://127.0.0.1:9/myhands/hands.php?username=Anna+Bell%26x&start_time=", 0),
      0u);
  // Five hours behind UTC: both ends at 05:00 UTC, one day apart.
  const char* oldTz = std::getenv("TZ");
  // TZ is saved and restored so that only the child run below sees the changed zone and later
  // tests do not.
  const std::string savedTz = oldTz ? oldTz : "";
  // In the POSIX TZ form, "XST5" is a zone named XST that is five hours behind UTC.
  setenv("TZ", "XST5", 1);
  const CliResult est =
      RunCli("download --player k --period 0 --now '2024-03-14 13:00' --request-only");
  if (oldTz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // The two times differ by 1710478800 - 1710392400 = 86400 seconds, which is one day.
  EXPECT_NE(est.out.find("start_time=1710392400&end_time=1710478800"), std::string::npos)
      << est.out;
  const CliResult month = RunCli(
      "download --player k --period 5 --month-name no --now '2025-01-20 10:00' "
      "--request-only");
  // With --month-name no, the period is shown as year and month; here it is the month before the
  // month of --now.
  EXPECT_EQ(Line(month.out, "Period"), "2024-12");
  const CliResult range =
      RunCli("download --player k --from 2024-01-05 --to 2024-01-06 --request-only");
  // --from and --to give the period as a range of dates.
  EXPECT_EQ(Line(range.out, "Period"), "2024-01-05 to 2024-01-06");
}

TEST_F(DownloadCommand, FetchesAndReadsTheList) {
  // The list is served from a saved fixture file.
  server.SetFileRoute("/myhands/hands.php", Fixture("hand_list_tourney.ddb"));
  const CliResult r = Download("--period 0");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Line(r.out, "Database"), Path("out.sql"));
  // The user is shown in capitals, although the player was given in lower case.
  EXPECT_EQ(Line(r.out, "User"), "KESTREL77");
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Messages"), "0");
  EXPECT_TRUE(fs::exists(Path("out.sql")));
  // A good answer needs exactly one request.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("/myhands/hands.php?username=kestrel77&start_time=", 0), 0u);
}

TEST_F(DownloadCommand, BadAnswersGiveOneMessageExitOneAndNoDatabase) {
  // The whole fixture is read so that half of it can be served.
  const std::string whole = [&] {
    std::ifstream in(Fixture("hand_list_tourney.ddb"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  zarvo::testing::TestHttpServer::Route truncated;
  truncated.body = whole.substr(0, whole.size() / 2);
  zarvo::testing::TestHttpServer::Route loop;
  // A 302 that points to the same path keeps sending the client back to itself.
  loop.status = 302;
  loop.location = "/myhands/hands.php";
  const std::pair<const char*, zarvo::testing::TestHttpServer::Route> cases[] = {
      {"404", zarvo::testing::TestHttpServer::Page(404, "gone")},
      {"500", zarvo::testing::TestHttpServer::Page(500, "broken")},
      {"redirect loop", loop},
      {"login page",
       zarvo::testing::TestHttpServer::Page(200, "<html><form>Please log in</form></html>")},
      {"truncated", truncated},
  };
  for (const auto& [what, route] : cases) {
    server.SetRoute("/myhands/hands.php", route);
    const CliResult r = Download("--period 1");
    EXPECT_EQ(r.exitCode, 1) << what;
    EXPECT_EQ(r.out.find("Database:"), std::string::npos) << what;
    const std::string first = "Unable to download deals for this player.";
    EXPECT_NE(r.err.find(first), std::string::npos) << what << r.err;
    // The first and last match are at the same place, so the message appears exactly once.
    EXPECT_EQ(r.err.find(first), r.err.rfind(first)) << what;
    EXPECT_FALSE(fs::exists(Path("out.sql"))) << what;
  }
  std::vector<std::string> left;
  // After all the failures, only the error file is left in the folder.
  for (const auto& entry : fs::directory_iterator(m_dir)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"err.txt"});
}

TEST_F(DownloadCommand, UnreachableServerAndUsageErrors) {
  // The temporary server is destroyed at the end of its block, and the test expects a request to
  // its port to give "could not be fetched".
  int port = 0;
  { port = zarvo::testing::TestHttpServer().Port(); }
  const CliResult r =
      RunCli("download --player k --period 0 --base-url http://127.0.0.1:" + std::to_string(port),
             Path("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("could not be fetched"), std::string::npos);
  // --request-only still needs a period.
  EXPECT_EQ(RunCli("download --player k --request-only").exitCode, 2);
  // --period and a --from/--to range cannot be given together.
  EXPECT_EQ(RunCli("download --player k --period 3 --from 2024-01-01 --to 2024-01-02").exitCode, 2);
  EXPECT_EQ(RunCli("download --player k --period 10").exitCode, 2);
  // --now must be a date and time, so "yesterday" is refused.
  EXPECT_EQ(RunCli("download --player k --period 0 --now yesterday").exitCode, 2);
}

TEST_F(DownloadCommand, TheCookieFileIsNeverShown) {
  // One cookie in the tab-separated Netscape cookie file format.
  std::ofstream(Path("cookies.txt")) << "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tsecret-value\n";
  server.SetRoute("/myhands/hands.php", zarvo::testing::TestHttpServer::Page(404, "gone"));
  const CliResult r = Download("--period 0 --cookies '" + Path("cookies.txt") + "'");
  EXPECT_EQ(r.exitCode, 1);
  // Neither the cookie value nor the cookie file's name may appear on standard output or standard
  // error.
  EXPECT_EQ((r.out + r.err).find("secret-value"), std::string::npos);
  EXPECT_EQ((r.out + r.err).find("cookies.txt"), std::string::npos);
  const CliResult missing = Download("--period 0 --cookies '" + Path("none.txt") + "'");
  EXPECT_EQ(missing.exitCode, 1);
  // A missing cookie file also fails, and the message does not name it.
  EXPECT_EQ(missing.err.find("none.txt"), std::string::npos);
}

TEST_F(DownloadCommand, ReadDdbReadsASavedList) {
  const CliResult r =
      RunCli("read-ddb '" + Fixture("hand_list_tourney.ddb") + "' '" + Path("saved.sql") + "'");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Database"), Path("saved.sql"));
  EXPECT_EQ(Line(r.out, "User"), "KESTREL77");
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Messages"), "0");
  const CliResult login = RunCli(
      "read-ddb '" + Fixture("login_page.ddb") + "' '" + Path("login.sql") + "'", Path("err.txt"));
  EXPECT_EQ(login.exitCode, 1);
  EXPECT_FALSE(fs::exists(Path("login.sql")));
  // A missing input file gives exit 1.
  EXPECT_EQ(RunCli("read-ddb '" + Path("none.ddb") + "'").exitCode, 1);
}

}  // namespace
}  // namespace zarvo::cli::testing
