/*
 * Tests the update check: PublishedVersion pulls the version from the line after the setup link on
 * a download page, IsNewerVersion compares versions as text, and RunVersionCheck fetches the page
 * when a check is due and returns a notice only for a newer version. The last test injects a clock
 * into OptionsStore and a fetcher that counts calls, so each step advances `now` before calling
 * RunVersionCheck.
 */
#include "settings/version_check.h"

#include <gtest/gtest.h>

#include "settings/options_store.h"
#include "settings_test_env.h"
#include "support/scripted_host.h"

namespace zarvo::settings {
namespace {

/// A download page whose setup link stands on line `linkLine` (from 0), followed by
/// `versionLine`.
std::string Page(size_t linkLine, const std::string& versionLine = "<b>Version 13.01</b><br>") {
  std::string page;
  for (size_t i = 0; i < linkLine; ++i) page += "<p>line " + std::to_string(i) + "</p>\r\n";
  // The version line follows the link on the very next line, after the CRLF.
  page += "<a href=\"Zarvo%2012%20Setup.exe\">Zarvo 12 Setup</a>\r\n" + versionLine + "\r\n";
  return page + "</html>\r\n";
}

TEST(VersionCheck, PublishedVersionIsReadFromTheLineAfterTheSetupLink) {
  EXPECT_EQ(PublishedVersion(Page(120)), "13.01");
  EXPECT_EQ(PublishedVersion(Page(100)), "13.01");
  EXPECT_EQ(PublishedVersion(Page(199)), "13.01");
  EXPECT_EQ(PublishedVersion(Page(150, "Version:12.99Q")), "12.99Q");
  EXPECT_FALSE(PublishedVersion(Page(99)).has_value());
  EXPECT_FALSE(PublishedVersion(Page(200)).has_value());
  // Without the word "Version" the line gives no version, and an empty text after it gives none
  // either.
  EXPECT_FALSE(PublishedVersion(Page(120, "<b>13.01</b>")).has_value());
  EXPECT_FALSE(PublishedVersion(Page(120, "Version ")).has_value());
  EXPECT_FALSE(PublishedVersion("").has_value());
}

TEST(VersionCheck, VersionsCompareAsText) {
  EXPECT_TRUE(IsNewerVersion("12.99N", "12.99P"));
  EXPECT_TRUE(IsNewerVersion("12.99N", "13.01"));
  EXPECT_FALSE(IsNewerVersion("12.99N", "12.99N"));
  // Text comparison: '1' sorts before '9', so "12.100" counts as older than "12.99N".
  EXPECT_FALSE(IsNewerVersion("12.99N", "12.100"));
}

TEST(VersionCheck, RunsEveryThreeDaysAndShowsNewerVersions) {
  testing::TempHome home;
  host::ScriptedHost host;
  OptionsStore store;
  TDateTime now = *IniToDateTime("2024-06-01 12:00:00");
  store.clock = [&] { return now; };
  ASSERT_TRUE(store.Open(host, home.Env()));

  int fetches = 0;
  std::string page = Page(120);
  const PageFetcher fetch = [&](const std::string& url) -> std::optional<std::string> {
    ++fetches;
    EXPECT_EQ(url, "https://example.invalid/downloadDD.html");
    if (page.empty()) return std::nullopt;
    return page;
  };
  const std::string url = "https://example.invalid/downloadDD.html";

  now += std::chrono::minutes(kUpdateCheckMinutes - 1);
  // One minute short of the interval, no fetch happens at all.
  EXPECT_FALSE(RunVersionCheck(store, fetch, url, "12.99N").has_value());
  EXPECT_EQ(fetches, 0);

  now += std::chrono::minutes(1);
  page.clear();  // the fetch fails: nothing happens, the check stays due
  EXPECT_FALSE(RunVersionCheck(store, fetch, url, "12.99N").has_value());
  EXPECT_EQ(fetches, 1);

  page = Page(120);
  const auto notice = RunVersionCheck(store, fetch, url, "12.99N");
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->caption, "Zarvo 12.99N");
  EXPECT_EQ(notice->versionLine, "Version 12.99N");
  EXPECT_EQ(notice->publishedVersion, "13.01");
  EXPECT_EQ(notice->availableText, "Now available for download at");
  EXPECT_EQ(notice->url, url);
  // The check time is stamped only once a page was read.
  EXPECT_EQ(store.Options().LastUpdateCheck, now);

  OptionsStore reread;
  ASSERT_TRUE(reread.Open(host, home.Env()));
  EXPECT_EQ(reread.Options().LastUpdateCheck, now) << "written at once";

  // Three days on, the page names an older version: checked, but no notice.
  now += std::chrono::minutes(kUpdateCheckMinutes);
  // "12.50" sorts before "12.99N", so no notice, yet the check is still stamped.
  page = Page(120, "Version 12.50<");
  EXPECT_FALSE(RunVersionCheck(store, fetch, url, "12.99N").has_value());
  EXPECT_EQ(store.Options().LastUpdateCheck, now);
}

}  // namespace
}  // namespace zarvo::settings
