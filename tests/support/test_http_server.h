#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zarvo::testing {

/// A small HTTP/1.1 server for tests, on 127.0.0.1 and a free port, answering one connection
/// at a time on a thread of its own until it is destroyed. A request is answered by the
/// scripted route of its path (query left out) or else by the file of that path below the
/// pages folder; anything else gets 404.
class TestHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string location;       ///< a Location header (redirects)
    int delayMs = 0;            ///< waits this long before answering
    std::size_t hugeBytes = 0;  ///< sends this many bytes of body instead of `body`
  };
  /// A route answering with a status and a body.
  static Route Page(int status, std::string body) {
    Route route;
    route.status = status;
    route.body = std::move(body);
    return route;
  }

  explicit TestHttpServer(std::string pagesFolder = {});
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return m_port; }
  /// "http://127.0.0.1:PORT"
  std::string BaseUrl() const;

  void SetRoute(const std::string& path, const Route& route);
  /// A route answering with the bytes of a file (status 200).
  void SetFileRoute(const std::string& path, const std::string& file);
  /// The request targets (path and query) received so far.
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Answer(int client);
  bool Pause(int ms) const;

  std::string m_folder;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::map<std::string, Route> m_routes;
  std::vector<std::string> m_requests;
  std::thread m_thread;
};

}  // namespace zarvo::testing
