/*
 * Checks how folders are resolved from a table of environment variables: overrides set up by
 * TempHome, the XDG defaults, the downloads entry of user-dirs.dirs, and the program folder.
 * EnsureDataFolder is checked to create the data folder once while announcing the options file
 * path. It is also checked to fail with a single message when a file blocks the path.
 */
#include "settings/folders.h"

#include <gtest/gtest.h>

#include "settings_test_env.h"
#include "support/scripted_host.h"

namespace zarvo::settings {
namespace {

namespace fs = std::filesystem;

TEST(Folders, OverridesNameTheDataAndDocumentsFolders) {
  testing::TempHome home;
  const TFolders folders = ResolveFolders(home.Env());
  EXPECT_EQ(folders.data, home.root / "data");
  EXPECT_EQ(folders.documents, home.root / "docs");
  EXPECT_EQ(folders.OptionsFile(), home.root / "data" / "Zarvo12 Options.INI");
  EXPECT_EQ(folders.downloads, home.root / "home" / "Downloads");
  EXPECT_FALSE(fs::exists(folders.data)) << "resolving creates nothing";
}

TEST(Folders, WithoutOverridesFollowXdg) {
  const auto folders = ResolveFolders(TableEnvironment({{"HOME", "/h"}}));
  EXPECT_EQ(folders.data, fs::path("/h/.local/share/Zarvo"));
  EXPECT_EQ(folders.documents, fs::path("/h/Documents/Zarvo"));

  const auto xdg = ResolveFolders(TableEnvironment({{"HOME", "/h"}, {"XDG_DATA_HOME", "/x/d"}}));
  EXPECT_EQ(xdg.data, fs::path("/x/d/Zarvo"));
  // A relative XDG_DATA_HOME is invalid and ignored.
  const auto relative = ResolveFolders(TableEnvironment({{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}}));
  EXPECT_EQ(relative.data, fs::path("/h/.local/share/Zarvo"));
}

TEST(Folders, DownloadsFolderComesFromTheUserDirsFile) {
  testing::TempHome home;
  // $HOME in the file is replaced by the environment's HOME, and non-ASCII folder names are kept
  // as written.
  home.MakeFile("home/.config/user-dirs.dirs",
                "# written by xdg-user-dirs-update\n"
                "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
  EXPECT_EQ(DownloadsFolder(home.Env()), home.root / "home" / "Téléchargements");

  home.MakeFile("cfg/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/srv/dl\"\n");
  // XDG_CONFIG_HOME moves the lookup to cfg/user-dirs.dirs, and an absolute path found there is
  // used as it stands.
  home.vars["XDG_CONFIG_HOME"] = (home.root / "cfg").string();
  EXPECT_EQ(DownloadsFolder(home.Env()), fs::path("/srv/dl"));

  // The home folder itself means "not set".
  home.MakeFile("cfg/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
  EXPECT_EQ(DownloadsFolder(home.Env()), home.root / "home" / "Downloads");
}

TEST(Folders, ProgramFolderIsTheExecutablesFolder) {
  // Both sides are made canonical so that symbolic links or a trailing separator cannot make the
  // same folder compare unequal.
  EXPECT_EQ(fs::canonical(ProgramFolder()), fs::canonical(ZARVO_BIN_DIR));
}

TEST(Folders, FirstStartCreatesTheDataFolderAndSaysSo) {
  testing::TempHome home;
  const TFolders folders = ResolveFolders(home.Env());
  host::ScriptedHost host;
  ASSERT_TRUE(EnsureDataFolder(folders, host));
  EXPECT_TRUE(fs::is_directory(folders.data));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "File created: " + folders.OptionsFile().string());

  ASSERT_TRUE(EnsureDataFolder(folders, host));
  EXPECT_EQ(host.messages.size(), 1u) << "an existing folder is not announced";
}

TEST(Folders, ADataFolderThatCannotBeCreatedStopsTheProgram) {
  testing::TempHome home;
  // A plain file named blocker sits where a folder is needed, so blocker/Zarvo cannot be created.
  home.MakeFile("blocker");
  home.vars["ZARVO_DATA_DIR"] = (home.root / "blocker" / "Zarvo").string();
  host::ScriptedHost host;
  EXPECT_FALSE(EnsureDataFolder(ResolveFolders(home.Env()), host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Cannot create " + (home.root / "blocker" / "Zarvo").string());
}

}  // namespace
}  // namespace zarvo::settings
