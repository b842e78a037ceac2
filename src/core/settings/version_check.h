#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/value_encoding.h"

namespace zarvo::settings {

class OptionsStore;

/// The maker's download page, on the maker's web site.
inline constexpr std::string_view kDownloadPageName = "downloadDD.html";
/// A new version is looked for at most this often (three days).
inline constexpr int kUpdateCheckMinutes = 4320;

/// Whether at least three days have passed since the last check.
bool UpdateCheckDue(TDateTime lastCheck, TDateTime now);

/// The version the download page publishes: among its lines 100 to 199 (counted from
/// 0) the first holding the setup link `href="Zarvo%2012%20Setup.exe"`; the line after
/// it must hold "Version", and the version is the text from the eighth character after
/// the start of "Version" up to the next "<". Nothing when the page does not say.
std::optional<std::string> PublishedVersion(std::string_view page);

/// Whether the published version is newer: the program's version text compares lower,
/// as text.
bool IsNewerVersion(std::string_view ownVersion, std::string_view publishedVersion);

/// What the new-version notice (TNewVersionForm) shows.
struct TNewVersionNotice {
  std::string caption;           ///< "Zarvo " + own version
  std::string versionLine;       ///< "Version" + " " + own version
  std::string publishedVersion;  ///< followed by availableText
  std::string availableText = "Now available for download at";
  std::string url;  ///< the download page, shown as a link that opens it
};

/// Fetches a web address as text; nothing when the fetch failed.
using PageFetcher = std::function<std::optional<std::string>(const std::string& url)>;

/// The new-version check run when the main window is first shown. When a check is due,
/// fetches `pageUrl`; when the page publishes a version, LastUpdateCheck becomes now
/// (written at once), and when that version is newer than `ownVersion` the notice to
/// show is returned.
std::optional<TNewVersionNotice> RunVersionCheck(OptionsStore& store, const PageFetcher& fetch,
                                                 const std::string& pageUrl,
                                                 std::string_view ownVersion = ZARVO_VERSION_TEXT);

}  // namespace zarvo::settings
