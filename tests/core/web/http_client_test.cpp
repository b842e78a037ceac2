/*
 * Runs the curl-based client against a local test server and checks bodies, statuses, redirects
 * and how each failure is classified. The fixture sets two-second timeouts and a 1 MiB body cap.
 * Get builds a new client from the current options on every call, so a test can change the options
 * before fetching. Routes are registered before the request, and the server records each path it
 * is asked for.
 */
#include "web/http_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_http_server.h"

namespace zarvo::web {
namespace {

using testing::TestHttpServer;

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 2000;
    // 1u << 20 is 1 MiB, well under the 4 MiB body the huge route serves.
    options.maxBodyBytes = 1u << 20;
  }
  HttpResponse Get(const std::string& path) {
    // Because each call builds a new client, a timeout changed inside a test takes effect on the
    // next Get.
    return MakeCurlHttpClient(options)->Get(server.BaseUrl() + path);
  }

  TestHttpServer server;
  HttpOptions options;
};

TEST_F(HttpClientTest, GivesTheBodyAndStatusAndFollowsAFewRedirects) {
  server.SetRoute("/page", zarvo::testing::TestHttpServer::Page(200, "<html>hello</html>"));
  TestHttpServer::Route moved;
  moved.status = 302;
  moved.location = "/page";
  server.SetRoute("/moved", moved);
  const HttpResponse page = Get("/page?x=1");
  EXPECT_TRUE(page.Ok());
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<html>hello</html>");
  const HttpResponse followed = Get("/moved");
  EXPECT_TRUE(followed.Ok());
  EXPECT_EQ(followed.body, "<html>hello</html>");
  // The server saw the path with its query string kept.
  EXPECT_EQ(server.Requests().front(), "/page?x=1");
}

TEST_F(HttpClientTest, EachFailureHasItsKind) {
  server.SetRoute("/boom", zarvo::testing::TestHttpServer::Page(500, "server error"));
  TestHttpServer::Route loop;
  loop.status = 302;
  loop.location = "/loop";
  // The route redirects to itself, so following redirects never ends. The client gives up and
  // reports an HTTP status failure.
  server.SetRoute("/loop", loop);
  TestHttpServer::Route slow;
  slow.body = "late";
  slow.delayMs = 1500;
  server.SetRoute("/slow", slow);
  TestHttpServer::Route huge;
  huge.hugeBytes = 4u << 20;
  server.SetRoute("/huge", huge);

  // /missing has no route, so the server answers 404.
  const std::pair<const char*, FetchFailure> cases[] = {{"/missing", FetchFailure::HttpStatus},
                                                        {"/boom", FetchFailure::HttpStatus},
                                                        {"/loop", FetchFailure::HttpStatus},
                                                        {"/slow", FetchFailure::TimedOut},
                                                        {"/huge", FetchFailure::TooLarge}};
  // The one-second total limit is shorter than the 1500 ms delay of /slow, which is what makes
  // that request time out.
  options.totalTimeoutMs = 1000;
  for (const auto& [path, failure] : cases) {
    const HttpResponse r = Get(path);
    EXPECT_EQ(r.failure, failure) << path;
    // No failure keeps a partial body.
    EXPECT_TRUE(r.body.empty()) << path;
  }
  EXPECT_EQ(Get("/boom").status, 500);
  EXPECT_EQ(Get("/missing").error, "HTTP 404");
}

TEST(HttpClient, BadAddressesAndUnreachableHosts) {
  HttpOptions options;
  options.connectTimeoutMs = 2000;
  options.totalTimeoutMs = 2000;
  const auto client = MakeCurlHttpClient(options);
  EXPECT_EQ(client->Get("ftp://127.0.0.1/x").failure, FetchFailure::BadAddress);
  EXPECT_EQ(client->Get("file:///etc/passwd").failure, FetchFailure::BadAddress);
  EXPECT_EQ(client->Get("no address").failure, FetchFailure::BadAddress);
  int port = 0;
  { port = TestHttpServer().Port(); }  // a port nobody listens on any more
  EXPECT_EQ(client->Get("http://127.0.0.1:" + std::to_string(port) + "/").failure,
            FetchFailure::Unreachable);
}

TEST_F(HttpClientTest, ARedirectToAnotherSchemeIsRefused) {
  TestHttpServer::Route away;
  away.status = 302;
  away.location = "file:///etc/passwd";
  server.SetRoute("/away", away);
  // The redirect target is a file address, and the response must not count as a success.
  EXPECT_FALSE(Get("/away").Ok());
}

TEST_F(HttpClientTest, TheCookieFileIsReadButNeverWrittenNorNamed) {
  const auto cookies = std::filesystem::temp_directory_path() / "zarvo-web-cookies.txt";
  const std::string content =
      "# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tsecret-value\n";
  // Writes a cookie for the server's host in the cookie-file format curl reads, holding a value
  // that must not leak.
  std::ofstream(cookies) << content;
  options.cookieFile = cookies.string();
  server.SetRoute("/set", zarvo::testing::TestHttpServer::Page(404, "x"));
  const HttpResponse r = Get("/set");
  // Neither the cookie value nor the file path may appear in the error text.
  EXPECT_EQ(r.error.find("secret"), std::string::npos);
  EXPECT_EQ(r.error.find(cookies.string()), std::string::npos);
  std::ifstream in(cookies);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be byte for byte as written, so nothing was saved back to it.
  EXPECT_EQ(after, content);
  std::filesystem::remove(cookies);
}

}  // namespace
}  // namespace zarvo::web
