#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/environment.h"

namespace zarvo::settings {

/// One entry of the language list: its two-letter code (also the name of its
/// translation file) and its English name.
struct TLanguage {
  std::string_view code;
  std::string_view name;
};

/// The language list, indexed by the language number. Entry 24 "NoLanguage" only
/// stands for an unusable setting and reads back as English.
inline constexpr std::array<TLanguage, 25> kLanguages{{
    {"en", "English"},    {"da", "Danish"},   {"no", "Norwegian"}, {"fr", "French"},
    {"sv", "Swedish"},    {"de", "German"},   {"gb", "British"},   {"it", "Italian"},
    {"is", "Icelandic"},  {"nl", "Dutch"},    {"es", "Spanish"},   {"pt", "Portuguese"},
    {"tr", "Turkish"},    {"pl", "Polish"},   {"ru", "Russian"},   {"bg", "Bulgarian"},
    {"cn", "Chinese"},    {"ro", "Romanian"}, {"cz", "Czech"},     {"gr", "Greek"},
    {"rs", "Serbian"},    {"fi", "Finnish"},  {"hu", "Hungarian"}, {"he", "Hebrew"},
    {"xx", "NoLanguage"},
}};

/// The number of the first of entries 0-23 named `name`; 0 (English) when none is,
/// so "NoLanguage" also gives English.
int LanguageNumberFromName(std::string_view name);

/// The list's code for a POSIX locale name such as "fr_FR.UTF-8" or "en_GB"
/// ("gb" for British English, "cn" for Chinese, "cz" for Czech, ...); empty for
/// "C", "POSIX" or anything the list does not know.
std::string LanguageCodeFromLocale(std::string_view locale);

/// The language chosen for this installation: the first set of LC_ALL, LC_MESSAGES and
/// LANG, mapped to the language list, and the matching entry's name; "English" when
/// none is set or the language is not in the list.
std::string GetSetupLanguage(const EnvLookup& env);

}  // namespace zarvo::settings
