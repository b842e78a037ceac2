/*
 * Tests IniFile, which parses INI text into sections and keys that Read looks up without regard to
 * case, builds values through Write, and saves to and loads from disk. Each test fills an IniFile
 * with Parse or Write, then checks it through Read, SectionNames, or a second IniFile that parses
 * the first one's Text.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include "settings_test_env.h"

namespace zarvo::settings {
namespace {

// A key above every header belongs to no section and is dropped. Lines without '=' and ';'
// comments are ignored, blanks around a key are trimmed, and a second header spelled '[options]'
// merges into the existing section instead of adding one.
TEST(IniFile, MatchesSectionsAndKeysWithoutCaseAndKeepsTheFirstOfRepeatedKeys) {
  IniFile ini;
  ini.Parse(
      "\xEF\xBB\xBF"
      "stray=1\r\n"
      "[Options]\r\n"
      "; a comment\r\n"
      "AskFileEXT=False\r\n"
      "  Language =French\r\n"
      "Language=German\r\n"
      "no equals sign\r\n"
      "Empty=\r\n"
      "[options]\n"
      "NoMsg=3,5\n");
  EXPECT_EQ(ini.Read("OPTIONS", "askfileext"), "False");
  EXPECT_EQ(ini.Read("Options", "Language"), "French");
  EXPECT_EQ(ini.Read("Options", "Nomsg"), "3,5");
  EXPECT_EQ(ini.Read("Options", "Empty"), "");
  EXPECT_FALSE(ini.Read("Options", "stray").has_value());
  EXPECT_FALSE(ini.Read("Windows", "Form").has_value());
  EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"Options"});
}

TEST(IniFile, ValuesKeepTheirBlanksAndCannotStartLinesOfTheirOwn) {
  IniFile ini;
  ini.Write("Options", "FixedPlayer", " bob ");
  ini.Write("Options", "InitDir", "x\r\n[Windows]\nForm=1,2,3,4");
  IniFile back;
  back.Parse(ini.Text());
  EXPECT_EQ(back.Read("Options", "FixedPlayer"), " bob ");
  // Each CR and each LF becomes one blank, so the CRLF gives two blanks and the fake header stays
  // inside the one InitDir value; the blanks around bob are kept.
  EXPECT_EQ(back.Read("Options", "InitDir"), "x  [Windows] Form=1,2,3,4");
  EXPECT_EQ(back.SectionNames(), std::vector<std::string>{"Options"});
}

TEST(IniFile, SavesThroughATemporaryFileAndReportsFailure) {
  testing::TempHome home;
  IniFile ini;
  ini.Write("A", "k", "v");
  const auto path = home.root / "a.ini";
  ASSERT_TRUE(ini.SaveFile(path));
  IniFile back;
  ASSERT_TRUE(back.LoadFile(path));
  EXPECT_EQ(back.Read("a", "K"), "v");
  // TempHome creates a home folder, so two entries mean the save left nothing besides a.ini in the
  // folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.root), {}), 2);  // home, a.ini

  EXPECT_FALSE(ini.SaveFile(home.root / "missing" / "a.ini"));
  EXPECT_FALSE(back.LoadFile(home.root / "missing.ini"));
  EXPECT_TRUE(back.SectionNames().empty());
}

}  // namespace
}  // namespace zarvo::settings
