/*
 * Decides when to look for a newer release and reads the release's version from a fetched download
 * page. RunVersionCheck ties these together: it reads the store's clock and last check time, then
 * fetches the page through the caller's fetcher. The check is recorded in the store only when the
 * page yields a version, so a failed fetch or an unreadable page leaves the next run due again.
 */
#include "settings/version_check.h"

#include <vector>

#include "settings/options_store.h"

namespace zarvo::settings {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A trailing carriage return is dropped, so CRLF pages match the same way.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    // A text ending in a newline yields no empty last line, because the loop stops on empty text.
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

bool UpdateCheckDue(TDateTime lastCheck, TDateTime now) {
  // For example, a check 4319 minutes ago is not due, while one 4320 minutes ago is.
  return now - lastCheck >= std::chrono::minutes(kUpdateCheckMinutes);
}

std::optional<std::string> PublishedVersion(std::string_view page) {
  const auto lines = SplitLines(page);
  constexpr std::string_view kSetupLink = "href=\"Zarvo%2012%20Setup.exe\"";
  for (size_t i = 100; i < 200 && i < lines.size(); ++i) {
    if (lines[i].find(kSetupLink) == std::string_view::npos) continue;
    // Only the first setup-link line in range counts. If the line after it lacks a version, the
    // search does not go on.
    if (i + 1 >= lines.size()) return std::nullopt;
    const std::string_view next = lines[i + 1];
    const auto at = next.find("Version");
    // "Version" has seven characters, so at + 8 also skips the character after it: "Version
    // 1.2.3</td>" gives "1.2.3". When nothing follows that character, the empty version gives
    // nothing.
    if (at == std::string_view::npos || at + 8 > next.size()) return std::nullopt;
    const std::string_view rest = next.substr(at + 8);
    const std::string_view version = rest.substr(0, rest.find('<'));
    if (version.empty()) return std::nullopt;
    return std::string(version);
  }
  return std::nullopt;
}

bool IsNewerVersion(std::string_view ownVersion, std::string_view publishedVersion) {
  return ownVersion < publishedVersion;
}

std::optional<TNewVersionNotice> RunVersionCheck(OptionsStore& store, const PageFetcher& fetch,
                                                 const std::string& pageUrl,
                                                 std::string_view ownVersion) {
  // now is taken once and serves both as the due test and as the recorded check time.
  const TDateTime now = store.clock();
  if (!UpdateCheckDue(store.Options().LastUpdateCheck, now)) return std::nullopt;
  const auto page = fetch(pageUrl);
  if (!page) return std::nullopt;
  const auto published = PublishedVersion(*page);
  if (!published) return std::nullopt;
  // Written before the comparison, so a page without a newer version still restarts the three-day
  // wait.
  store.Change([&](TOption& option) { option.LastUpdateCheck = now; });
  if (!IsNewerVersion(ownVersion, *published)) return std::nullopt;
  TNewVersionNotice notice;
  notice.caption = "Zarvo " + std::string(ownVersion);
  notice.versionLine = "Version " + std::string(ownVersion);
  notice.publishedVersion = *published;
  notice.url = pageUrl;
  return notice;
}

}  // namespace zarvo::settings
