/*
 * Runs the options command against an options file in a temporary data folder. Setting a key by
 * its bare name, in any letter case, stores it under its section, and get reads it back. list
 * prints 101 lines, and the file written also holds the other keys of its sections. Values the
 * file would not keep exit 1; unknown keys and flags exit 2.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

/// Points zarvo-cli's data folder and home at a temporary folder for one test.
class OptionsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-cli-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern string must be writable; the old HOME
    // is kept so TearDown can restore it.
    m_root = mkdtemp(pattern.data());
    if (const char* home = getenv("HOME")) m_oldHome = home;
    setenv("HOME", m_root.c_str(), 1);
    setenv("ZARVO_DATA_DIR", (m_root / "data").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZARVO_DATA_DIR");
    if (m_oldHome) setenv("HOME", m_oldHome->c_str(), 1);
    std::filesystem::remove_all(m_root);
  }
  std::filesystem::path m_root;
  std::optional<std::string> m_oldHome;
};

TEST_F(OptionsCliTest, SetsGetsAndListsKeysOfTheOptionsFile) {
  const CliResult path = RunCli("options --path");
  EXPECT_EQ(path.exitCode, 0);
  EXPECT_EQ(path.out, (m_root / "data" / "Zarvo12 Options.INI").string() + "\n");

  // The answer shows the lookup: lower-case autoplay resolves to the key AutoPlay in section
  // Options.
  EXPECT_EQ(RunCli("options --set autoplay=True").out, "Options.AutoPlay=True\n");
  EXPECT_EQ(RunCli("options --set 'Windows.Form=1,2,300,400'").exitCode, 0);
  EXPECT_EQ(RunCli("options --get AutoPlay").out, "True\n");
  EXPECT_EQ(RunCli("options --get Windows.Form").out, "1,2,300,400\n");

  const CliResult list = RunCli("options --list");
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 101);
  EXPECT_NE(list.out.find("Options.AutoPlay=True\n"), std::string::npos);

  std::ifstream file(m_root / "data" / "Zarvo12 Options.INI");
  const std::string text(std::istreambuf_iterator<char>(file), {});
  EXPECT_NE(text.find("[Windows]\nComments=10,10,100,100\nContract=10,10,100,100\n"),
            std::string::npos);
}

TEST_F(OptionsCliTest, RefusesWhatTheFileWouldNotKeep) {
  const std::pair<const char*, int> cases[] = {
      {"options --set CardStyle=9", 1},
      {"options --set Zooming=yes", 1},
      {"options --set DDCardsOn=False", 1},
      {"options --set Nope=1", 2},
      {"options --get", 2},
      {"options --frobnicate", 2},
  };
  for (const auto& [args, code] : cases) EXPECT_EQ(RunCli(args).exitCode, code) << args;
  // The refused CardStyle=9 left the stored value in place, which still reads 2.
  EXPECT_EQ(RunCli("options --get CardStyle").out, "2\n");
}

}  // namespace
}  // namespace zarvo::cli::testing
