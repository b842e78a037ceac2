#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/ui_host.h"
#include "settings/environment.h"

namespace zarvo::settings {

/// Name of the options file in the data folder.
inline constexpr const char* kOptionsFileName = "Zarvo12 Options.INI";

/// The folders the program uses, fixed at start-up before the options are read.
struct TFolders {
  std::filesystem::path program;    ///< folder of the running executable
  std::filesystem::path data;       ///< per-user data folder; holds the options file
  std::filesystem::path documents;  ///< default of InitDir
  std::filesystem::path downloads;  ///< the system's downloads folder

  std::filesystem::path OptionsFile() const { return data / kOptionsFileName; }
};

/// Works the folders out (none is created):
/// - data: ZARVO_DATA_DIR, else $XDG_DATA_HOME/Zarvo, else ~/.local/share/Zarvo;
/// - documents: ZARVO_DOCUMENTS_DIR, else ~/Documents/Zarvo;
/// - downloads: the XDG user folder DOWNLOAD (user-dirs.dirs), else ~/Downloads.
TFolders ResolveFolders(const EnvLookup& env);

/// The folder of the running executable (empty when the system does not say).
std::filesystem::path ProgramFolder();

/// The folders the solver library is looked up in, in order: the program folder (the build
/// tree keeps the library beside the programs), then the installed program's private
/// library folder, found relative to the program folder (bin/../lib/zarvo).
std::vector<std::filesystem::path> LibraryFolders(const std::filesystem::path& programFolder);

/// The folder of the program's own read-only files (the user guide, the translations),
/// relative to the program folder (bin/../share/zarvo); the build tree mirrors it.
std::filesystem::path SharedFilesFolder(const std::filesystem::path& programFolder);

/// The XDG downloads folder, as `xdg-user-dir DOWNLOAD` reports it, read from
/// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config) without running a program.
std::filesystem::path DownloadsFolder(const EnvLookup& env);

/// Creates the data folder when it does not exist and tells the user
/// ("File created: " + options file). When it cannot be created, shows
/// "Cannot create " + folder and returns false: the program must then stop.
bool EnsureDataFolder(const TFolders& folders, host::UiHost& host);

}  // namespace zarvo::settings
