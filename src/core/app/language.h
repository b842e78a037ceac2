#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "model/notation.h"
#include "settings/environment.h"
#include "settings/folders.h"
#include "settings/po_catalogue.h"

namespace zarvo::app {

/// Name of the folder that holds the translation files.
inline constexpr const char* kLanguagesFolderName = "languages";

/// The folders a translation file is looked up in, in order: ZARVO_LANGUAGES_DIR when set,
/// the data folder's "languages" (a user's own corrections), then the program's own:
/// "languages" beside the executable and in its shared files folder.
std::vector<std::filesystem::path> LanguageFolders(const settings::EnvLookup& env,
                                                   const settings::TFolders& folders);

/// The translation file of a language code: the first of the folders that holds
/// "<code>.po"; where the program's own would be when none does.
std::filesystem::path FindLanguageFile(const std::string& code,
                                       const std::vector<std::filesystem::path>& folders);

/// The folders of the options store of `app` (LanguageFolders), and the file the
/// current language is read from (or would be).
std::vector<std::filesystem::path> LanguageFoldersOf(const AppState& app);
std::filesystem::path CurrentLanguageFile(const AppState& app);

/// The notation of a language with the words of the current translation: pass word,
/// seat names and seat letters (one character each, else English) and the language's
/// honour letters.
model::Notation TranslatedNotation(int language);

/// Makes language `language` (0-24; anything else is English) current for the run without
/// touching the options: reads its translation file from `folders` for Tr(), rebuilds the
/// notation and counts the change (AppState::languageCounter), so cached labels are
/// rebuilt. A missing or unusable file gives English texts; the language still sets the
/// honour letters and the no-trump word. Returns the load with its problems.
settings::CatalogueLoad SetLanguage(AppState& app, int language,
                                    const std::vector<std::filesystem::path>& folders);

/// The language change of the program: SetLanguage from the folders of the options,
/// `Language` and `HonorLetters` written as the language's name, and one message naming
/// the file and its first five problems when it has any.
settings::CatalogueLoad LanguageChange(AppState& app, int language);

/// The language (0-23) a code ("de") or an English name ("German") names, in any case;
/// nothing when none does.
std::optional<int> LanguageFromArgument(std::string_view text);
/// The usage error for an unknown language, listing the codes.
std::string UnknownLanguageText(std::string_view text);

/// Applies a language for one run of a command without saving it: the folders are
/// worked out from the environment and the program folder.
settings::CatalogueLoad SetLanguageForRun(AppState& app, int language);

/// The language number of the `Language` option (English for an unknown name).
int OptionLanguage(const AppState& app);

/// Whether the translation notice is due at start: a language other than English whose
/// number is not in `Nomsg`.
bool TranslationNoticeDue(const AppState& app);

}  // namespace zarvo::app
