/*
 * Tests how language names map to numbers, and how the setup language is chosen from locale
 * variables supplied as a table through TableEnvironment instead of the real environment.
 */
#include "settings/language_list.h"

#include <gtest/gtest.h>

namespace zarvo::settings {
namespace {

TEST(LanguageList, NumberFromNameFallsBackToEnglish) {
  EXPECT_EQ(LanguageNumberFromName("British"), 6);
  EXPECT_EQ(LanguageNumberFromName("Hebrew"), 23);
  EXPECT_EQ(LanguageNumberFromName("NoLanguage"), 0);
  // The lookup is case-sensitive: lowercase 'french' is unknown and falls back to 0, the same as
  // the empty name.
  EXPECT_EQ(LanguageNumberFromName("french"), 0);
  EXPECT_EQ(LanguageNumberFromName(""), 0);
}

TEST(LanguageList, SetupLanguageComesFromTheLocale) {
  // LC_ALL wins over LC_MESSAGES and LANG, but an empty LC_ALL is passed over so LC_MESSAGES
  // decides. en_GB gives British while en_US gives English, 'xx' gives NoLanguage, and ja_JP, C
  // and POSIX give English.
  const std::pair<std::map<std::string, std::string>, const char*> cases[] = {
      {{}, "English"},
      {{{"LANG", "fr_FR.UTF-8"}}, "French"},
      {{{"LANG", "en_GB.UTF-8"}}, "British"},
      {{{"LANG", "en_US.UTF-8"}}, "English"},
      {{{"LANG", "de_AT@euro"}}, "German"},
      {{{"LANG", "zh_CN.UTF-8"}}, "Chinese"},
      {{{"LANG", "cs_CZ"}}, "Czech"},
      {{{"LANG", "el_GR"}}, "Greek"},
      {{{"LANG", "nb_NO.UTF-8"}}, "Norwegian"},
      {{{"LANG", "sr_RS"}}, "Serbian"},
      {{{"LANG", "xx"}}, "NoLanguage"},
      {{{"LANG", "ja_JP.UTF-8"}}, "English"},
      {{{"LANG", "C.UTF-8"}}, "English"},
      {{{"LANG", "POSIX"}}, "English"},
      {{{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "Italian"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "German"},
  };
  for (const auto& [vars, expected] : cases) {
    // std::map sorts its keys, so LANG comes before LC_ALL and every case shown labels a failure
    // with its LANG value.
    EXPECT_EQ(GetSetupLanguage(TableEnvironment(vars)), expected)
        << (vars.empty() ? "(none)" : vars.begin()->second);
  }
}

}  // namespace
}  // namespace zarvo::settings
