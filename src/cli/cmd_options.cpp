// zarvo-cli options: shows and changes the settings in the options file.
#include <iostream>
#include <optional>

#include "command.h"
#include "settings/option_keys.h"

namespace zarvo::cli {
namespace {

// Implements "options". The options store is opened first, and a failed Open ends with 1. Then one
// action runs: --path prints the file's path, no --get or --set lists every key, and --get prints
// one encoded value. --set checks the key and the value before SetValue writes the file. Keys are
// found by FindOptionKey and values are shown through each key's encode.
constexpr const char* kAbout =
    "Shows or changes the settings in the options file (created with its defaults when\n"
    "missing). KEY is Section.Key, or just Key for section Options, e.g. AutoPlay,\n"
    "Windows.Form, RecentFiles.0; values are written as the file holds them: True/False,\n"
    "decimal integers, rectangles as left,top,right,bottom, date-times as\n"
    "\"yyyy-mm-dd hh:nn:ss\".";

struct Args {
  bool list = false;
  std::optional<std::string> get;
  std::optional<std::string> set;
  bool path = false;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("ZARVO_DATA_DIR names another data folder (where the options file lives).");
  std::vector<CLI::Option*> actions = {
      cli.add_flag("--list", args.list, "every key with its value (the default)"),
      cli.add_option("--get", args.get, "the value of one key")->type_name("KEY"),
      cli.add_option("--set", args.set,
                     "changes one key and writes the file; prints the value kept")
          ->type_name("KEY=VALUE"),
      cli.add_flag("--path", args.path, "the options file's path")};
  // Each action excludes every other, so at most one is given; none at all falls through to the
  // listing.
  for (CLI::Option* action : actions) {
    for (CLI::Option* other : actions) {
      if (other != action) action->excludes(other);
    }
  }
}

int Run(const Args& args, app::AppState& app) {
  settings::OptionsStore& store = app.options;
  if (!store.Open(app.host)) return 1;

  if (args.path) {
    std::cout << store.OptionsFile().string() << "\n";
    return 0;
  }
  if (!args.get && !args.set) {
    for (const auto& key : settings::OptionKeys()) {
      std::cout << key.FullName() << "=" << key.encode(store.Options()) << "\n";
    }
    return 0;
  }

  // For --set the text splits at the first "=". "Windows.Form=0,0,800,600" gives the name
  // "Windows.Form" and the value "0,0,800,600"; any later "=" stays in the value.
  std::string name = args.get ? *args.get : *args.set;
  std::string value;
  if (args.set) {
    const auto eq = name.find('=');
    if (eq == std::string::npos) return UsageError("options", "--set needs KEY=VALUE");
    value = name.substr(eq + 1);
    name = name.substr(0, eq);
  }
  const settings::TOptionKey* key = settings::FindOptionKey(name);
  if (key == nullptr) {
    std::cerr << "zarvo-cli options: unknown key '" << name << "'\n";
    // An unknown key returns 2 directly, not through UsageError.
    return 2;
  }
  if (args.get) {
    std::cout << key->encode(store.Options()) << "\n";
    return 0;
  }

  // A key whose ReadBack is false is refused before its value is examined.
  if (!key->ReadBack()) {
    std::cerr << "zarvo-cli options: " << key->FullName() << " is written by the program only\n";
    return 1;
  }
  // The file reads any text but "True" as false; here a typo should not pass silently.
  if (key->kind == settings::TOptionKind::Boolean && value != "True" && value != "False") {
    std::cerr << "zarvo-cli options: " << key->FullName() << " takes True or False\n";
    return 1;
  }
  // Decoding into a copy tests the value without changing the store; the typed text itself is then
  // handed to SetValue.
  settings::TOption check = store.Options();
  if (!key->decode(check, value)) {
    std::cerr << "zarvo-cli options: '" << value << "' is not a valid value for " << key->FullName()
              << "\n";
    return 1;
  }
  if (!store.SetValue(key->FullName(), value)) return 1;
  // The store is read again after the write, so the line shows what it now holds, encoded as the
  // listing shows it.
  std::cout << key->FullName() << "=" << key->encode(store.Options()) << "\n";
  return 0;
}

static CommandRegistrar reg({"options",
                             host::TrNoop("show or change the settings in the options file"),
                             [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
