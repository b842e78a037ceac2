#include "web/http_client.h"

#include <curl/curl.h>

#include <mutex>

#include "model/ascii_text.h"

namespace zarvo::web {
namespace {

// curl_global_init must run before any handle is made and must not run twice at once; call_once
// keeps it to a single call even when clients are built on several threads.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebAddress(const std::string& url) {
  return model::StartsWithNoCase(url, "http://") || model::StartsWithNoCase(url, "https://");
}

struct Transfer {
  std::string* body = nullptr;
  std::size_t cap = 0;
  bool tooLarge = false;
};

// Returning fewer bytes than offered makes curl abort with a write error, and Classify reports
// that as TooLarge because it checks the flag first. With a 10-byte cap and 8 bytes held, a 4-byte
// chunk stops the fetch.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body->size() + bytes > transfer->cap) {
    transfer->tooLarge = true;
    return 0;  // stops the transfer
  }
  transfer->body->append(data, bytes);
  return bytes;
}

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(const HttpOptions& options) : m_options(options) { InitCurlOnce(); }

  HttpResponse Get(const std::string& url) override {
    HttpResponse response;
    if (!IsWebAddress(url)) {
      response.failure = FetchFailure::BadAddress;
      response.error = "not an http or https address";
      return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
      response.failure = FetchFailure::Unreachable;
      response.error = "no connection could be prepared";
      return response;
    }
    Transfer transfer{&response.body, m_options.maxBodyBytes, false};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, m_options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_options.totalTimeoutMs);
    // Keeps curl's time-outs from relying on signals, which matters when fetches run off the main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Rejects early a body whose announced length exceeds the cap; WriteBody also catches bodies
    // that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(m_options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // An empty string lets curl offer every encoding it supports and decode it, so the cap counts
    // decoded bytes.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Zarvo/" ZARVO_VERSION_TEXT);
    // Read only: no cookie jar is set, so the file is never written.
    if (!m_options.cookieFile.empty()) {
      curl_easy_setopt(curl, CURLOPT_COOKIEFILE, m_options.cookieFile.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    // The status is read even after a failed transfer; it stays 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    Classify(code, transfer.tooLarge, response);
    if (!response.Ok()) response.body.clear();
    return response;
  }

 private:
  // The order matters: a cap hit also shows up as a curl error, and a transport error outranks the
  // status. So "HTTP 404" is named only when the transfer itself succeeded.
  static void Classify(CURLcode code, bool tooLarge, HttpResponse& response) {
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.failure = FetchFailure::TooLarge;
      response.error = "the page is too large";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      response.failure = FetchFailure::TimedOut;
      response.error = "timed out";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
      response.failure = FetchFailure::HttpStatus;
      response.error = "too many redirects";
    } else if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL) {
      response.failure = FetchFailure::BadAddress;
      response.error = "not an http or https address";
    } else if (code != CURLE_OK) {
      response.failure = FetchFailure::Unreachable;
      response.error = curl_easy_strerror(code);
    } else if (response.status >= 400) {
      response.failure = FetchFailure::HttpStatus;
      response.error = "HTTP " + std::to_string(response.status);
    }
  }

  HttpOptions m_options;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpOptions& options) {
  return std::make_unique<CurlHttpClient>(options);
}

std::string FailureText(const HttpResponse& response) {
  return response.Ok() ? std::string("ok") : response.error;
}

}  // namespace zarvo::web
