/*
 * Works out the program's folders from an EnvLookup and the running executable's path.
 * ResolveFolders prefers a program variable, then an XDG variable, then a folder under the home
 * folder, and DownloadsFolder reads the XDG user-dirs file itself. EnsureDataFolder is the step
 * that creates a folder, reporting through the UI host.
 */
#include "settings/folders.h"

#include <fstream>
#include <system_error>

#include "host/tr.h"

namespace zarvo::settings {

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to empty both give an empty string, so callers only test for
// emptiness.
std::string NonEmpty(const EnvLookup& env, const std::string& name) {
  auto value = env(name);
  return value ? *value : std::string();
}

fs::path Home(const EnvLookup& env) {
  const std::string home = NonEmpty(env, "HOME");
  // With no usable HOME the root folder stands in, so derived paths such as /.local/share/Zarvo
  // stay absolute.
  return home.empty() ? fs::path("/") : fs::path(home);
}

// user-dirs.dirs holds shell assignments such as XDG_DOWNLOAD_DIR="$HOME/Downloads";
// only "$HOME/..." and absolute paths are valid there.
std::optional<fs::path> UserDir(const EnvLookup& env, const std::string& which) {
  std::string config = NonEmpty(env, "XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is ignored in favour of ~/.config.
  const fs::path configDir =
      (config.empty() || config[0] != '/') ? Home(env) / ".config" : fs::path(config);
  std::ifstream in(configDir / "user-dirs.dirs");
  const std::string prefix = "XDG_" + which + "_DIR=";
  std::string line;
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(start + prefix.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    // Only double-quoted values count; a line that fails a check is skipped, and a later matching
    // line may still give the folder.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      const std::string rest = value.substr(5);
      // xdg-user-dir treats a folder equal to the home folder as not set.
      if (rest.empty() || rest == "/") return std::nullopt;
      // The remainder is appended as text, so "$HOME/Downloads" with HOME /home/u gives
      // /home/u/Downloads.
      return fs::path(Home(env).string() + rest);
    }
    if (!value.empty() && value[0] == '/') return fs::path(value);
  }
  return std::nullopt;
}

}  // namespace

fs::path ProgramFolder() {
  std::error_code ec;
  // On Linux /proc/self/exe links to the running executable; any error gives an empty path rather
  // than an exception.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// The build sets both from the install layout; these are the layout's defaults.
#ifndef ZARVO_LIBRARY_FROM_PROGRAM
#define ZARVO_LIBRARY_FROM_PROGRAM "../lib/zarvo"
#endif
#ifndef ZARVO_SHARED_FROM_PROGRAM
#define ZARVO_SHARED_FROM_PROGRAM "../share/zarvo"
#endif

std::vector<fs::path> LibraryFolders(const fs::path& programFolder) {
  // lexically_normal folds the "..": a program in /usr/bin gives /usr/bin and /usr/lib/zarvo.
  return {programFolder, (programFolder / ZARVO_LIBRARY_FROM_PROGRAM).lexically_normal()};
}

fs::path SharedFilesFolder(const fs::path& programFolder) {
  return (programFolder / ZARVO_SHARED_FROM_PROGRAM).lexically_normal();
}

fs::path DownloadsFolder(const EnvLookup& env) {
  if (auto dir = UserDir(env, "DOWNLOAD")) return *dir;
  return Home(env) / "Downloads";
}

TFolders ResolveFolders(const EnvLookup& env) {
  TFolders folders;
  folders.program = ProgramFolder();

  if (const std::string data = NonEmpty(env, "ZARVO_DATA_DIR"); !data.empty()) {
    // ZARVO_DATA_DIR is taken as given, relative or not, while XDG_DATA_HOME must be absolute to
    // be used.
    folders.data = data;
  } else if (const std::string xdg = NonEmpty(env, "XDG_DATA_HOME");
             !xdg.empty() && xdg[0] == '/') {
    folders.data = fs::path(xdg) / "Zarvo";
  } else {
    folders.data = Home(env) / ".local" / "share" / "Zarvo";
  }

  if (const std::string docs = NonEmpty(env, "ZARVO_DOCUMENTS_DIR"); !docs.empty()) {
    folders.documents = docs;
  } else {
    folders.documents = Home(env) / "Documents" / "Zarvo";
  }

  folders.downloads = DownloadsFolder(env);
  return folders;
}

bool EnsureDataFolder(const TFolders& folders, host::UiHost& host) {
  std::error_code ec;
  if (fs::is_directory(folders.data, ec)) return true;
  // Errors go into ec instead of throwing; the second directory test confirms the folder exists
  // afterwards.
  fs::create_directories(folders.data, ec);
  if (ec || !fs::is_directory(folders.data)) {
    host.ShowMessage(host::Fill(host::Tr("Cannot create %1"), {folders.data.string()}));
    return false;
  }
  host.ShowMessage(host::Fill(host::Tr("File created: %1"), {folders.OptionsFile().string()}));
  return true;
}

}  // namespace zarvo::settings
