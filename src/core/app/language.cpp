/*
 * Finds, loads and applies translation catalogues. LanguageFolders lists the search folders in
 * priority order, and FindLanguageFile picks the first one holding the language's .po file.
 * SetLanguage resets the translator to English, installs a loaded non-empty catalogue, then renews
 * the notation and the language counter in AppState. LanguageChange adds storing the choice in the
 * options and showing catalogue problems, while SetLanguageForRun takes its folders from the
 * system environment instead of the options. Command-line text is matched against the first 24
 * language entries.
 */
#include "app/language.h"

#include <system_error>

#include "host/tr.h"
#include "settings/language_list.h"
#include "settings/option.h"

namespace zarvo::app {

namespace fs = std::filesystem;
using host::Tr;

// The order is the priority: ZARVO_LANGUAGES_DIR when set and not empty, then the data folder,
// then the program folder and its shared files folder. Empty folders are left out.
std::vector<fs::path> LanguageFolders(const settings::EnvLookup& env,
                                      const settings::TFolders& folders) {
  std::vector<fs::path> list;
  if (const auto dir = env("ZARVO_LANGUAGES_DIR"); dir && !dir->empty()) list.emplace_back(*dir);
  if (!folders.data.empty()) list.push_back(folders.data / kLanguagesFolderName);
  if (!folders.program.empty()) {
    list.push_back(folders.program / kLanguagesFolderName);
    list.push_back(settings::SharedFilesFolder(folders.program) / kLanguagesFolderName);
  }
  return list;
}

fs::path FindLanguageFile(const std::string& code, const std::vector<fs::path>& folders) {
  const std::string name = code + ".po";
  // The error_code overload keeps is_regular_file from throwing on a folder that cannot be read.
  std::error_code ec;
  for (const auto& folder : folders) {
    if (fs::is_regular_file(folder / name, ec)) return folder / name;
  }
  // When no folder holds the file, its path in the last folder is returned, or the bare name when
  // there are no folders.
  return folders.empty() ? fs::path(name) : folders.back() / name;
}

namespace {

/// Whether `text` is exactly one UTF-8 character.
bool IsOneCharacter(const std::string& text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The length comes from the lead byte alone: below 0x80 one byte, 0xF0 and up four, 0xE0 and up
  // three, otherwise two. For example, "N" passes and "NO" does not.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return text.size() == length;
}

}  // namespace

model::Notation TranslatedNotation(int language) {
  model::Notation n = model::Notation::ForLanguage(language);
  n.passWord = Tr("Pass");
  n.seatNames = {Tr("North"), Tr("East"), Tr("South"), Tr("West")};
  const std::array<std::string, 4> letters{Tr("seat letter", "N"), Tr("seat letter", "E"),
                                           Tr("seat letter", "S"), Tr("seat letter", "W")};
  for (int seat = 0; seat < 4; ++seat) {
    // A translated seat letter replaces the language's default only when it is one character; a
    // longer translation keeps the default.
    if (IsOneCharacter(letters[seat])) n.seatLetters[seat] = letters[seat];
  }
  return n;
}

settings::CatalogueLoad SetLanguage(AppState& app, int language,
                                    const std::vector<fs::path>& folders) {
  // A number out of range falls back to 0.
  if (language < 0 || language >= static_cast<int>(settings::kLanguages.size())) language = 0;
  settings::CatalogueLoad load;
  // Resetting before the load means a missing or empty catalogue leaves English, never the
  // previous language.
  host::SetTranslator(nullptr);  // back to English first
  // Languages 0 and 24 load no catalogue, so the returned load stays default-constructed.
  if (language != 0 && language != 24) {
    load = settings::LoadCatalogue(
        FindLanguageFile(std::string(settings::kLanguages[language].code), folders));
    if (load.catalogue && load.catalogue->Size() > 0) host::SetTranslator(load.catalogue);
  }
  app.language = language;
  app.notation = TranslatedNotation(language);
  // The counter is bumped on every call, even when the language is unchanged, so translated-label
  // caches are rebuilt.
  ++app.languageCounter;
  return load;
}

std::vector<fs::path> LanguageFoldersOf(const AppState& app) {
  const settings::EnvLookup& env = app.options.Env();
  settings::TFolders folders = app.options.Folders();
  // An empty program folder falls back to ProgramFolder, and a missing environment lookup falls
  // back to the system environment.
  if (folders.program.empty()) folders.program = settings::ProgramFolder();
  return LanguageFolders(env ? env : settings::SystemEnvironment(), folders);
}

fs::path CurrentLanguageFile(const AppState& app) {
  return FindLanguageFile(std::string(settings::kLanguages[app.language].code),
                          LanguageFoldersOf(app));
}

settings::CatalogueLoad LanguageChange(AppState& app, int language) {
  auto load = SetLanguage(app, language, LanguageFoldersOf(app));
  // The choice is recorded only when the options store is open; Language and HonorLetters both
  // take the language's name.
  if (app.options.IsOpen()) {
    const std::string name(settings::kLanguages[app.language].name);
    app.options.Change([&name](settings::TOption& o) {
      o.Language = name;
      o.HonorLetters = name;
    });
  }
  if (const std::string message = settings::CatalogueProblemsMessage(load); !message.empty()) {
    app.host.ShowMessage(message);
  }
  return load;
}

std::optional<int> LanguageFromArgument(std::string_view text) {
  const auto lower = [](std::string_view s) {
    std::string out(s);
    // Only ASCII letters are lowered, so codes and names match without regard to case.
    for (auto& c : out) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
  };
  const std::string wanted = lower(text);
  for (int i = 0; i < 24; ++i) {
    const auto& entry = settings::kLanguages[i];
    if (lower(entry.code) == wanted || lower(entry.name) == wanted) return i;
  }
  return std::nullopt;
}

std::string UnknownLanguageText(std::string_view text) {
  std::string codes;
  for (int i = 0; i < 24; ++i) {
    codes += (i ? ", " : "") + std::string(settings::kLanguages[i].code);
  }
  return "unknown language '" + std::string(text) + "'; the codes are " + codes;
}

settings::CatalogueLoad SetLanguageForRun(AppState& app, int language) {
  const settings::EnvLookup env = settings::SystemEnvironment();
  settings::TFolders folders = settings::ResolveFolders(env);
  folders.program = settings::ProgramFolder();
  return SetLanguage(app, language, LanguageFolders(env, folders));
}

int OptionLanguage(const AppState& app) {
  return settings::LanguageNumberFromName(app.options.Options().Language);
}

bool TranslationNoticeDue(const AppState& app) {
  // A notice is due for a translated language (neither 0 nor 24) that the user's Nomsg setting has
  // not silenced.
  return app.language > 0 && app.language != 24 &&
         !settings::NomsgHas(app.options.Options().Nomsg, app.language);
}

}  // namespace zarvo::app
