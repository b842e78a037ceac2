// Replacing a file never loses the old one: every write that replaces or creates a file
// goes through settings::ReplaceFile, tested here with a write failure injected at its end.
#include "settings/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/session_test_support.h"
#include "files/file_flows.h"
#include "files/file_session.h"
#include "files/pbn_export.h"
#include "settings/ini_file.h"

namespace zarvo::files {
namespace {

namespace fs = std::filesystem;
using testing::Column;
using testing::FileBuilder;
using testing::RawFile;

// Builds on TempFolderTest, whose m_dir and Path give the folder each test writes into; tests here
// turn on an injected replacement failure and check that no old file changes and no stray file is
// left.
class ReplaceTest : public testing::TempFolderTest {
 protected:
  void TearDown() override {
    // The empty hook is set before the base TearDown, so a failure turned on by one test never
    // reaches the next.
    settings::SetReplaceFailureForTests({});
    TempFolderTest::TearDown();
  }
  /// Every later replacement fails as on a full disk.
  static void FailEveryReplacement() {
    // The predicate ignores its argument and always answers true, so every replacement reports
    // failure whatever it is passed.
    settings::SetReplaceFailureForTests([](const std::string&) { return true; });
  }
  /// The names in the folder: nothing but the files a test made may be left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the names are sorted to compare with a sorted
    // literal; any leftover partial file would show up as an extra name.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Open(const std::string& name, int first, int last) {
    { FileBuilder(app, Path(name)).Deals(first, last); }
    // Replaces any session already open with one over the file just written.
    app.session = std::make_unique<TBridgeINI>(app, Path(name), false);
    return Path(name);
  }
};

TEST_F(ReplaceTest, WholeFileIsReplacedOnlyWhenComplete) {
  const std::string path = Path("options.ini");
  ASSERT_TRUE(settings::WriteWholeFile(path, "old"));
  // The file gets owner read/write only, so the check after the rewrite shows the replacement kept
  // exactly those permission bits.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(settings::WriteWholeFile(path, "new"));
  EXPECT_EQ(RawFile(path), "new");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  FailEveryReplacement();
  std::string reason;
  // A failed replacement returns false, fills the reason, and leaves the old content "new" in
  // place.
  EXPECT_FALSE(settings::WriteWholeFile(path, "lost", &reason));
  EXPECT_NE(reason, "");
  EXPECT_EQ(RawFile(path), "new");
  // Creating a file that does not exist yet also goes through replacement, so it fails too and
  // fresh.ini never appears.
  EXPECT_FALSE(settings::WriteWholeFile(Path("fresh.ini"), "x"));
  settings::IniFile ini;
  ini.Parse("[A]\nk=v\n");
  // IniFile::SaveFile goes through the same replacement, so it fails and options.ini still holds
  // "new".
  EXPECT_FALSE(ini.SaveFile(Path("options.ini")));
  EXPECT_EQ(RawFile(path), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"options.ini"});
}

TEST_F(ReplaceTest, FailedSaveKeepsTheOldFile) {
  Open("big.sql", 1, 30);
  { FileBuilder(app, Path("prev.sql")).Deals(1, 4); }
  FailEveryReplacement();
  host.savePaths = {Path("prev.sql"), Path("prev.pbn")};
  // big.sql (30 deals) is the open session and prev.sql (4 deals) the target; the save returns
  // srNothing and prev.sql still counts 4 games.
  EXPECT_EQ(app.session->SaveDealsDialog(smAllDeals, Path("prev.sql"), true, {}, "DD", ".sql"),
            srNothing);
  EXPECT_EQ(Column(Path("prev.sql"), "SELECT count(*) FROM Game"),
            std::vector<std::string>{"4"});
  EXPECT_FALSE(app.session->SortByDate(Path("sorted.sql"), false));

  const std::string pbn = Path("prev.pbn");
  // prev.pbn is written directly with ofstream, outside the replacement path, so it exists before
  // the failed PBN save and must keep its one line.
  std::ofstream(pbn) << "[Board \"1\"]\n";
  EXPECT_EQ(app.session->SaveDealsDialog(smAllDeals, pbn, true, {}, "DD", ".pbn"), srNothing);
  EXPECT_EQ(RawFile(pbn), "[Board \"1\"]\n");
  // Resetting the session closes big.sql before the folder is listed.
  app.session.reset();
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.sql", "prev.pbn", "prev.sql"}));

  // Once the disk has room again the same save replaces it.
  settings::SetReplaceFailureForTests({});
  app.session = std::make_unique<TBridgeINI>(app, Path("big.sql"), false);
  host.savePaths = {Path("prev.sql")};
  // With the hook cleared the same save returns srWritten, and prev.sql now holds all 30 deals of
  // big.sql.
  EXPECT_EQ(app.session->SaveDealsDialog(smAllDeals, Path("prev.sql"), true, {}, "DD", ".sql"),
            srWritten);
  EXPECT_EQ(Column(Path("prev.sql"), "SELECT count(*) FROM Game"),
            std::vector<std::string>{"30"});
}

TEST_F(ReplaceTest, FailedMergeAndSortOntoItselfKeepTheOldFiles) {
  { FileBuilder(app, Path("a.sql")).Deals(1, 3); }
  { FileBuilder(app, Path("b.sql")).Deals(1, 2, 50); }
  { FileBuilder(app, Path("out.sql")).Deals(1, 1, 90); }
  TFileFlows flows(app);
  // The merge hook answers "out"; after the failed OpenFiles, out.sql still holds its single game.
  flows.hooks.mergeDialog = [](TMergeGrid&, const std::string&) {
    return std::optional<std::string>("out");
  };
  FailEveryReplacement();
  EXPECT_FALSE(flows.OpenFiles({Path("a.sql"), Path("b.sql")}));
  EXPECT_EQ(Column(Path("out.sql"), "SELECT count(*) FROM Game"),
            std::vector<std::string>{"1"});

  app.session = std::make_unique<TBridgeINI>(app, Path("a.sql"), false);
  host.savePaths.push_back(Path("a.sql"));
  // Sorting a.sql onto itself, with its own path added to savePaths, fails as well and a.sql keeps
  // its 3 games.
  EXPECT_FALSE(flows.SortOnDate());
  app.session.reset();
  EXPECT_EQ(Column(Path("a.sql"), "SELECT count(*) FROM Game"), std::vector<std::string>{"3"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.sql", "b.sql", "out.sql"}));
}

}  // namespace
}  // namespace zarvo::files
