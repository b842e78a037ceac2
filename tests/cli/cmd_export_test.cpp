/*
 * Runs zarvo-cli export on a PBN fixture that is copied for each test into a new folder made by
 * mkdtemp and removed afterwards. Export passes that fixture, an output name and extra flags. Text
 * reads a file in binary mode, so the CRLF line ends are kept. Count counts the matches of a
 * string. The tests check which deals are written, that exporting an exported file or a database
 * gives the same text, when an existing file may be replaced, and which argument faults give exit
 * 2 and which give exit 1.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

class ExportCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zarvo-cli-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is held in a
    // writable string.
    m_root = mkdtemp(pattern.data());
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "pbn_export" / "club_pairs.pbn",
                  m_root / "club_pairs.pbn");
  }
  void TearDown() override { fs::remove_all(m_root); }

  // The single quotes keep the path as one word for the shell.
  std::string Quoted(const std::string& name) const { return "'" + (m_root / name).string() + "'"; }
  CliResult Export(const std::string& out, const std::string& flags) {
    return RunCli("export " + Quoted("club_pairs.pbn") + " " + Quoted(out) + " " + flags);
  }
  std::string Text(const std::string& name) const {
    std::ifstream file(m_root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  int Count(const std::string& text, const std::string& part) const {
    int n = 0;
    // Searching again from pos + 1 also counts overlapping matches, so "aa" is found twice in
    // "aaa".
    for (std::size_t pos = text.find(part); pos != std::string::npos;
         pos = text.find(part, pos + 1)) {
      ++n;
    }
    return n;
  }
  fs::path m_root;
};

TEST_F(ExportCliTest, WritesAllDealsOneDealOrTheListedDeals) {
  CliResult all = Export("all.pbn", "");
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(Line(all.out, "Deals written"), "3");
  const std::string text = Text("all.pbn");
  // An export starts with these three header lines, each ending in CRLF.
  EXPECT_EQ(text.rfind("% PBN 2.1\r\n% EXPORT\r\n% Zarvo 12.99N \"\"\r\n", 0), 0u);
  EXPECT_EQ(Count(text, "[Board "), 3);
  EXPECT_EQ(Count(text, "[Event \"##Club Pairs\"]"), 1);
  // The source is converted elsewhere: nothing is left beside it.
  EXPECT_FALSE(fs::exists(m_root / "club_pairs.sql"));

  CliResult one = Export("one.pbn", "--deal 2");
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_EQ(Line(one.out, "Deals written"), "1");
  EXPECT_EQ(Count(Text("one.pbn"), "[Board \"2\"]"), 1);
  EXPECT_EQ(Count(Text("one.pbn"), "[Board "), 1);

  CliResult listed = Export("listed.pbn", "--ids 3,1");
  EXPECT_EQ(Line(listed.out, "Deals written"), "2");
  const std::string listedText = Text("listed.pbn");
  // --ids 3,1 still writes board 1 before board 3.
  EXPECT_LT(listedText.find("[Board \"1\"]"), listedText.find("[Board \"3\"]"));

  CliResult jack = Export("jack.pbn", "--jack");
  EXPECT_EQ(jack.exitCode, 0);
  // --jack writes a different layout, one without ScoreTable tags.
  EXPECT_EQ(Count(Text("jack.pbn"), "N  N  9\r\n"), 1);
  EXPECT_EQ(Count(Text("jack.pbn"), "[ScoreTable"), 0);
}

TEST_F(ExportCliTest, ReadsExportsAndDatabasesAndReplacesAFileOnlyWhenAllowed) {
  ASSERT_EQ(Export("first.pbn", "").exitCode, 0);
  // A PBN file written by the export is a source like any other.
  ASSERT_EQ(RunCli("export " + Quoted("first.pbn") + " " + Quoted("second.pbn")).exitCode, 0);
  const std::string first = Text("first.pbn");
  // Exporting the export gives the same bytes.
  EXPECT_EQ(Text("second.pbn"), first);

  // A deal database (made by zarvo-cli open beside its source) is exported as it stands.
  ASSERT_EQ(RunCli("open --quiet " + Quoted("club_pairs.pbn")).exitCode, 0);
  ASSERT_EQ(RunCli("export " + Quoted("club_pairs.sql") + " " + Quoted("third.pbn")).exitCode, 0);
  // The database made by open exports to those same bytes.
  EXPECT_EQ(Text("third.pbn"), first);

  EXPECT_EQ(Export("first.pbn", "--deal 1").exitCode, 1);  // not a terminal: answered No
  // The refused run left the file's bytes as they were.
  EXPECT_EQ(Text("first.pbn"), first);
  EXPECT_EQ(Export("first.pbn", "--deal 1 --yes").exitCode, 0);
  // With --yes, the one-deal export replaces the file.
  EXPECT_NE(Text("first.pbn"), first);
}

TEST_F(ExportCliTest, RefusesWhatItCannotDo) {
  // Exit 2 is for argument faults: missing paths, an output that is not .pbn, --deal together with
  // --ids, a bad ID list, --deal without a number, or an unknown flag. Exit 1 is for a missing
  // source, a deal that is absent, or a folder that does not exist.
  const std::pair<std::string, int> cases[] = {
      {"export", 2},
      {"export " + Quoted("club_pairs.pbn"), 2},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("out.txt"), 2},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("out.pbn") + " --deal 1 --ids 2", 2},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("out.pbn") + " --ids 1,x", 2},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("out.pbn") + " --deal", 2},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("out.pbn") + " --bogus", 2},
      {"export " + Quoted("missing.pbn") + " " + Quoted("out.pbn"), 1},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("out.pbn") + " --deal 9", 1},
      {"export " + Quoted("club_pairs.pbn") + " " + Quoted("no/such/dir/out.pbn"), 1},
  };
  for (const auto& [args, code] : cases) EXPECT_EQ(RunCli(args).exitCode, code) << args;
  // None of the failing cases created out.pbn.
  EXPECT_FALSE(fs::exists(m_root / "out.pbn"));
  // Asking for help counts as a success and exits with 0.
  EXPECT_EQ(RunCli("export --help").exitCode, 0);
}

}  // namespace
}  // namespace zarvo::cli::testing
