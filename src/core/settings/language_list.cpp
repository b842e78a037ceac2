/*
 * Maps language names and POSIX locale names onto the language list and picks the setup language
 * from the locale variables.
 */
#include "settings/language_list.h"

#include <map>

namespace zarvo::settings {

int LanguageNumberFromName(std::string_view name) {
  for (int i = 0; i < 24; ++i) {
    // Names are compared exactly, case included, so "english" gives 0 only through the fallback.
    if (kLanguages[i].name == name) return i;
  }
  return 0;
}

std::string LanguageCodeFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  const auto underscore = locale.find('_');
  std::string language(locale.substr(0, underscore));
  const std::string territory(underscore == std::string_view::npos ? std::string_view()
                                                                   : locale.substr(underscore + 1));
  for (auto& c : language) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (language == "en" && territory == "GB") return "gb";
  // The list's codes are partly country codes; map the ISO 639 language codes to them.
  static const std::map<std::string, std::string> kAliases = {
      {"zh", "cn"}, {"cs", "cz"}, {"el", "gr"}, {"sr", "rs"},
      {"nb", "no"}, {"nn", "no"}, {"iw", "he"},
  };
  if (auto it = kAliases.find(language); it != kAliases.end()) language = it->second;
  for (const auto& entry : kLanguages) {
    if (entry.code == language) return language;
  }
  return {};
}

std::string GetSetupLanguage(const EnvLookup& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = env(name);
    if (!value || value->empty()) continue;
    // Only the first non-empty variable decides: an unknown locale there gives English without
    // trying the later variables.
    const std::string code = LanguageCodeFromLocale(*value);
    for (const auto& entry : kLanguages) {
      if (!code.empty() && entry.code == code) return std::string(entry.name);
    }
    return "English";
  }
  return "English";
}

}  // namespace zarvo::settings
