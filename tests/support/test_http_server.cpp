/*
 * Runs a loopback HTTP server for tests. The constructor binds a system-chosen port and starts a
 * thread running Serve, which polls for connections and answers each in turn through Answer before
 * closing it. Answer reads the request head, looks up the path among scripted routes under the
 * mutex shared with SetRoute and Requests, falls back to a file below the pages folder, and writes
 * a response with a Content-Length and Connection: close. m_stop, set by the destructor, is
 * checked by the poll loop, by Pause and while sending large bodies.
 */
#include "support/test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zarvo::testing {
namespace {

std::string ReadFileBytes(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  // found is false when the file cannot be opened, and the body is then empty.
  found = static_cast<bool>(in);
  return found ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())
               : std::string();
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // send may write only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      // Any other status gets a generic reason phrase.
      return "Status";
  }
}

}  // namespace

TestHttpServer::TestHttpServer(std::string pagesFolder) : m_folder(std::move(pagesFolder)) {
  m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_listen < 0) throw std::runtime_error("socket");
  const int yes = 1;
  ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  address.sin_port = 0;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listen, 16) != 0) {
    ::close(m_listen);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  // The thread starts only after the socket is listening and m_port is set.
  m_thread = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
  // Serve sees the flag within one 50 ms poll; a connection being answered finishes or bails out
  // first.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  ::close(m_listen);
}

std::string TestHttpServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(m_port);
}

void TestHttpServer::SetRoute(const std::string& path, const Route& route) {
  std::lock_guard lock(m_mutex);
  m_routes[path] = route;
}

void TestHttpServer::SetFileRoute(const std::string& path, const std::string& file) {
  bool found = false;
  Route route;
  route.body = ReadFileBytes(file, found);
  // A missing file gives a 404 with an empty body.
  if (!found) route.status = 404;
  SetRoute(path, route);
}

std::vector<std::string> TestHttpServer::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

bool TestHttpServer::Pause(int ms) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (m_stop) return false;
    // Sleeps in 10 ms steps so that a stop ends the wait early, returning false.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void TestHttpServer::Serve() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    // A timeout or error just goes back to check m_stop.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int client = ::accept(m_listen, nullptr, nullptr);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void TestHttpServer::Answer(int client) {
  // The request head, read until its blank line (bounded in size and time).
  std::string head;
  char buffer[4096];
  // Reading stops at the blank line, at 64 KiB or on stop; a client silent for 2 s or one that
  // closes gets no answer.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !m_stop) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  // For "GET /a?b HTTP/1.1" the target between the first two spaces is "/a?b" and the path is
  // "/a".
  const auto firstSpace = head.find(' ');
  const auto secondSpace = head.find(' ', firstSpace + 1);
  if (firstSpace == std::string::npos || secondSpace == std::string::npos) return;
  const std::string target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::string path = target.substr(0, target.find('?'));

  Route route;
  bool known = false;
  {
    std::lock_guard lock(m_mutex);
    // Every parsed request is recorded, known route or not.
    m_requests.push_back(target);
    const auto it = m_routes.find(path);
    if (it != m_routes.end()) {
      route = it->second;
      known = true;
    }
  }
  if (!known) {
    bool found = false;
    // Paths containing ".." are never read; the path is appended to the folder as it stands.
    if (!m_folder.empty() && path.find("..") == std::string::npos) {
      route.body = ReadFileBytes(m_folder + path, found);
    }
    if (!found) {
      route.status = 404;
      route.body = "<html><body>Not found</body></html>";
    }
  }
  if (route.delayMs > 0 && !Pause(route.delayMs)) return;

  // hugeBytes, when set, replaces the body's length in the header.
  const std::size_t length = route.hugeBytes > 0 ? route.hugeBytes : route.body.size();
  std::string response =
      "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
      "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(length) +
      "\r\nConnection: close\r\n";
  if (!route.location.empty()) response += "Location: " + route.location + "\r\n";
  response += "\r\n";
  if (!SendAll(client, response.data(), response.size())) return;
  if (route.hugeBytes == 0) {
    SendAll(client, route.body.data(), route.body.size());
    return;
  }
  // A huge body goes out as 64 KiB runs of 'x' with the last one trimmed: 100000 bytes are sent as
  // 65536 then 34464.
  const std::string chunk(65536, 'x');
  for (std::size_t sent = 0; sent < route.hugeBytes && !m_stop; sent += chunk.size()) {
    if (!SendAll(client, chunk.data(), std::min(chunk.size(), route.hugeBytes - sent))) return;
  }
}

}  // namespace zarvo::testing
