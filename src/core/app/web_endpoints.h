#pragma once

#include <string>

namespace zarvo::app {

/// The web addresses the program reaches: the online bridge service's pages and the sites the
/// download window's buttons open. `baseOverride`, when set (tests, zarvo-cli --base-url),
/// re-bases every request: the scheme, host and port of an address are replaced by it.
struct WebEndpoints {
  /// The service's home page; its hand-list endpoint is "myhands/hands.php" below it.
  std::string service = "https://www.bridgebase.com/";
  /// The site of double-dummy problems linked from the download window.
  std::string ddProblems = "https://www.doubledummy.net/";
  /// The maker's web site, whose download page tells the newest version; empty: the
  /// program looks for no new version.
  std::string maker;
  std::string baseOverride;

  /// The address with its scheme, host and port replaced by baseOverride (when set).
  std::string Rebase(const std::string& url) const {
    if (baseOverride.empty()) return url;
    const auto scheme = url.find("://");
    std::string path = "/";
    if (scheme != std::string::npos) {
      const auto slash = url.find('/', scheme + 3);
      if (slash != std::string::npos) path = url.substr(slash);
    }
    std::string base = baseOverride;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
  }
  /// An address below the service's home page ("myhands/hands.php?..."), re-based.
  std::string ServiceUrl(const std::string& pathAndQuery) const {
    return Rebase(service + pathAndQuery);
  }
};

}  // namespace zarvo::app
