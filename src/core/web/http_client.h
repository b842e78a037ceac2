#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zarvo::web {

/// Why a fetch gave no page.
enum class FetchFailure {
  None,         ///< the page came with a status below 400
  Unreachable,  ///< no connection (refused, unknown host, broken transfer)
  TimedOut,     ///< the connection or the whole transfer took longer than allowed
  HttpStatus,   ///< the server answered with status 400 or more, or redirected too often
  TooLarge,     ///< the body went beyond the cap
  BadAddress,   ///< not an http or https address
};

/// What one GET gave.
struct HttpResponse {
  FetchFailure failure = FetchFailure::None;
  long status = 0;    ///< the last HTTP status received (0 when none)
  std::string body;   ///< the page, complete only when failure is None
  std::string error;  ///< a short text of the failure for the user (never a secret)

  bool Ok() const { return failure == FetchFailure::None; }
};

/// Limits and credentials of the fetches of one client.
struct HttpOptions {
  long connectTimeoutMs = 15000;
  long totalTimeoutMs = 60000;
  std::size_t maxBodyBytes = 64u * 1024u * 1024u;
  long maxRedirects = 5;
  /// A cookie file in the Netscape format that carries a login; it is read, never written,
  /// and neither its path nor its content appears in any text the client gives out.
  std::string cookieFile;
};

/// A blocking HTTP(S) GET.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResponse Get(const std::string& url) = 0;
};

/// The client over libcurl: http and https only (redirects too), at most maxRedirects
/// redirects, the connect and total time-outs and the body cap of its options.
std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpOptions& options);

/// A text naming the failure for messages: "unreachable", "timed out", "HTTP 404", ...
std::string FailureText(const HttpResponse& response);

}  // namespace zarvo::web
