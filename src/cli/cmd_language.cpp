// zarvo-cli language: the languages of the interface and the check of translation files.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/language.h"
#include "command.h"
#include "settings/language_list.h"
#include "settings/po_check.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAbout =
    "list: every language with its number, code, name, the translation file found for it\n"
    "and how many of its texts are translated.\n"
    "check: lists, with file and line, the malformed lines, untranslated, fuzzy and stale\n"
    "entries and the translations whose placeholders or suit escapes differ from the English\n"
    "of a translation file (a path, or a language code looked up as the program would).\n"
    "Exit status 0 when nothing is malformed (with --complete: nothing untranslated either).";

struct Args {
  std::string action;
  std::string target;
  bool complete = false;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(
      "Translation files are looked up in ZARVO_LANGUAGES_DIR, the data folder's languages\n"
      "folder, then the program's own. Stale entries are those the template zarvo.pot beside\n"
      "the file no longer has.");
  cli.add_option("ACTION", args.action, "list or check")
      ->required()
      ->check(CLI::IsMember({"list", "check"}));
  cli.add_option("FILE", args.target, "check: a .po file or a language code");
  cli.add_flag("--complete", args.complete, "check: every text must be translated");
}

// The resolved folders get their program folder from ProgramFolder before app::LanguageFolders
// builds the search folders from them and the environment.
std::vector<fs::path> Folders() {
  const settings::EnvLookup env = settings::SystemEnvironment();
  settings::TFolders folders = settings::ResolveFolders(env);
  folders.program = settings::ProgramFolder();
  return app::LanguageFolders(env, folders);
}

int List() {
  const auto folders = Folders();
  std::cout << "No.  Code  Name        Texts  File\n";
  // Entry 0 is never loaded, so its row always shows "-" and 0 texts.
  for (int i = 0; i < 24; ++i) {
    const auto& language = settings::kLanguages[i];
    std::string found = "-";
    std::size_t translated = 0;
    if (i != 0) {
      const auto load =
          settings::LoadCatalogue(app::FindLanguageFile(std::string(language.code), folders));
      if (load.found) found = load.path.string();
      if (load.catalogue) translated = load.catalogue->Size();
    }
    std::string name(language.name);
    // Names shorter than 11 characters are padded with blanks so the columns line up; longer names
    // are kept whole and shift the rest of the row.
    name.resize(std::max<std::size_t>(name.size(), 11), ' ');
    // Numbers below 10 get a leading blank so the two-digit number column stays aligned.
    std::cout << (i < 10 ? " " : "") << i << "   " << language.code << "    " << name << " "
              << translated << "  " << found << "\n";
  }
  return 0;
}

// The result is nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Check(const Args& args) {
  if (args.target.empty()) return UsageError("language", "check needs a FILE or a language code");
  fs::path path = args.target;
  // Any target without the ".po" extension is taken as a language argument. An unknown one is a
  // usage error and no file is read.
  if (path.extension() != ".po") {
    const auto number = app::LanguageFromArgument(args.target);
    if (!number) return UsageError("language", app::UnknownLanguageText(args.target));
    path = app::FindLanguageFile(std::string(settings::kLanguages[*number].code), Folders());
  }
  const auto bytes = ReadFile(path);
  if (!bytes) return CommandFailed("language", "Cannot read " + path.string());
  std::optional<settings::PoKeys> keys;
  // Without a zarvo.pot beside the file, keys stays empty and CheckPo gets no template keys.
  if (const auto pot = ReadFile(path.parent_path() / "zarvo.pot")) {
    keys = settings::KeysOf(settings::ParsePo(*pot));
  }
  // An oversized file or one holding a NUL byte counts as malformed, but it is still parsed and
  // its findings listed.
  bool malformed =
      bytes->size() > settings::kMaxPoFileBytes || bytes->find('\0') != std::string::npos;
  if (malformed) std::cout << path.string() << ": not a translation file (too large or binary)\n";
  bool incomplete = false;
  for (const auto& f : settings::CheckPo(settings::ParsePo(*bytes), keys)) {
    std::cout << path.string() << ":" << f.line << ": " << settings::PoFindingName(f.kind) << ": "
              << f.text << "\n";
    malformed |= f.kind == settings::PoFindingKind::Malformed;
    incomplete |= f.kind == settings::PoFindingKind::Untranslated ||
                  f.kind == settings::PoFindingKind::Fuzzy ||
                  f.kind == settings::PoFindingKind::Mismatch;
  }
  // For example, a file whose only findings are fuzzy entries exits 0 without --complete and 1
  // with it.
  return (malformed || (args.complete && incomplete)) ? 1 : 0;
}

// ACTION is limited to list or check by the option's check, so anything but "list" here is
// "check".
int Run(const Args& args, app::AppState&) {
  return args.action == "list" ? List() : Check(args);
}

static CommandRegistrar reg({"language",
                             host::TrNoop("list the languages or check a translation file"),
                             [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
