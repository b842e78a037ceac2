// zarvo-cli options: shows and changes the settings in the options file.
#include <iostream>

#include "command.h"
#include "settings/option_keys.h"

namespace zarvo::cli {
namespace {

constexpr const char* kUsage =
    "Usage: zarvo-cli options [--list | --get KEY | --set KEY=VALUE | --path]\n"
    "\n"
    "Shows or changes the settings in the options file (created with its defaults when\n"
    "missing). KEY is Section.Key, or just Key for section Options, e.g. AutoPlay,\n"
    "Windows.Form, RecentFiles.0; values are written as the file holds them: True/False,\n"
    "decimal integers, rectangles as left,top,right,bottom, date-times as\n"
    "\"yyyy-mm-dd hh:nn:ss\".\n"
    "\n"
    "  --list           every key with its value (the default)\n"
    "  --get KEY        the value of one key\n"
    "  --set KEY=VALUE  changes one key and writes the file; prints the value kept\n"
    "  --path           the options file's path\n"
    "\n"
    "ZARVO_DATA_DIR names another data folder (where the options file lives).\n";

int Run(const std::vector<std::string>& args, host::AppState& app) {
  if (args.size() > 2) return UsageError("options", "too many arguments");
  const std::string action = args.empty() ? "--list" : args[0];
  const bool needsValue = action == "--get" || action == "--set";
  if (needsValue != (args.size() == 2)) {
    return UsageError("options", needsValue ? action + " needs a value" : "unexpected argument");
  }
  if (action != "--list" && action != "--path" && !needsValue) {
    return UsageError("options", "unknown option '" + action + "'");
  }

  settings::OptionsStore& store = app.options;
  if (!store.Open(app.host)) return 1;

  if (action == "--path") {
    std::cout << store.OptionsFile().string() << "\n";
    return 0;
  }
  if (action == "--list") {
    for (const auto& key : settings::OptionKeys()) {
      std::cout << key.FullName() << "=" << key.encode(store.Options()) << "\n";
    }
    return 0;
  }

  std::string name = args[1];
  std::string value;
  if (action == "--set") {
    const auto eq = name.find('=');
    if (eq == std::string::npos) return UsageError("options", "--set needs KEY=VALUE");
    value = name.substr(eq + 1);
    name = name.substr(0, eq);
  }
  const settings::TOptionKey* key = settings::FindOptionKey(name);
  if (key == nullptr) {
    std::cerr << "zarvo-cli options: unknown key '" << name << "'\n";
    return 2;
  }
  if (action == "--get") {
    std::cout << key->encode(store.Options()) << "\n";
    return 0;
  }

  if (!key->ReadBack()) {
    std::cerr << "zarvo-cli options: " << key->FullName() << " is written by the program only\n";
    return 1;
  }
  // The file reads any text but "True" as false; here a typo should not pass silently.
  if (key->kind == settings::TOptionKind::Boolean && value != "True" && value != "False") {
    std::cerr << "zarvo-cli options: " << key->FullName() << " takes True or False\n";
    return 1;
  }
  settings::TOption check = store.Options();
  if (!key->decode(check, value)) {
    std::cerr << "zarvo-cli options: '" << value << "' is not a valid value for " << key->FullName()
              << "\n";
    return 1;
  }
  if (!store.SetValue(key->FullName(), value)) return 1;
  std::cout << key->FullName() << "=" << key->encode(store.Options()) << "\n";
  return 0;
}

static CommandRegistrar reg({"options", "show or change the settings in the options file", kUsage,
                             Run});

}  // namespace
}  // namespace zarvo::cli
