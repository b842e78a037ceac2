#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/ui_host.h"
#include "settings/environment.h"
#include "settings/folders.h"
#include "settings/ini_file.h"
#include "settings/option.h"

namespace zarvo::settings {

/// The settings with every default, including those that depend on the machine:
/// DownloadFolder the downloads folder, InitDir the documents folder, Language the
/// setup language, HonorLetters the language, LastUpdateCheck `now`.
TOption DefaultOptions(const TFolders& folders, const EnvLookup& env, TDateTime now);

/// The settings an options file holds: the defaults, overridden by every key that is
/// present and reads, then the reading rules (ApplyReadingRules).
TOption ReadOptions(const IniFile& ini, const TFolders& folders, const EnvLookup& env,
                    TDateTime now);

/// Clears `ini` and writes every section and key of the options file, so that it holds
/// exactly that set. LastPlayed is written as it stands in `option`.
void WriteOptions(const TOption& option, IniFile& ini);

/// The rules the options are read under:
/// - DownloadFolder that is empty, holds "\\", ends in "\" or is no existing folder
///   becomes the downloads folder;
/// - InitDir loses trailing separators;
/// - Language "?" or empty becomes the setup language, an empty HonorLetters the
///   language;
/// - RecentFiles keeps only entries naming an existing file, moved up, the rest empty.
void ApplyReadingRules(TOption& option, const TFolders& folders, const EnvLookup& env);

/// The options file of the run and the settings record read from it. Opened once at
/// start-up; every change goes through Change() (or the helpers built on it), which
/// writes the whole file at once. Used from the user-interface thread only.
class OptionsStore {
 public:
  /// Start-up: works out the folders, creates the data folder when missing (telling the
  /// user), reads the options file and writes it with the defaults when there is none.
  /// False when the data folder cannot be created: the program must then stop.
  bool Open(host::UiHost& host, const EnvLookup& env = SystemEnvironment());
  bool IsOpen() const { return m_host != nullptr; }

  const TFolders& Folders() const { return m_folders; }
  /// The environment the folders and the setup language were worked out from.
  const EnvLookup& Env() const { return m_env; }
  const TOption& Options() const { return m_option; }
  std::filesystem::path OptionsFile() const { return m_folders.OptionsFile(); }

  /// Applies `change` and writes all settings. False when the file could not be
  /// written (the user is told once per run); the change is kept in memory either way.
  bool Change(const std::function<void(TOption&)>& change);
  /// Writes all settings, LastPlayed being the current time.
  bool Save();

  /// Sets one key ("Section.Key", or "Key" of section "Options") from text as the file
  /// would hold it, under the reading rules, and writes all settings. False, changing
  /// nothing, for an unknown key, a key that is never read, or a value that does not
  /// read as the key's kind; false also when the file could not be written (the
  /// change is then kept in memory).
  bool SetValue(std::string_view name, std::string_view value);
  /// The text the file holds for a key; nothing for an unknown key.
  std::optional<std::string> GetValue(std::string_view name) const;

  TRect WindowRect(TWindow window) const { return m_option.Window(window); }
  bool StoreWindowRect(TWindow window, const TRect& rect);

  int Zoom(TZoom zoom) const { return m_option.Zoom(zoom); }
  /// Ctrl with "+" (direction +1) or "-" (-1): changes the zoom value by 10 and writes
  /// all settings. Nothing, and no change, when Zooming is off.
  std::optional<int> ChangeZoom(TZoom zoom, int direction);

  /// Puts a name first in BBONames (most recent first); an empty name changes nothing.
  bool AddBBOName(const std::string& name) { return AddToList(&TOption::BBONames, name); }
  /// Puts a file first in RecentFiles.
  bool AddRecentFile(const std::string& path) { return AddToList(&TOption::RecentFiles, path); }
  /// Puts `name` first in one of the eight-entry lists and writes all settings when the
  /// list changed.
  bool AddToList(tOptArray TOption::*list, const std::string& name);

  /// The time source of LastPlayed and of the default LastUpdateCheck.
  std::function<TDateTime()> clock = NowSeconds;

 private:
  host::UiHost* m_host = nullptr;
  EnvLookup m_env;
  TFolders m_folders;
  TOption m_option;
  bool m_toldWriteFailure = false;
};

}  // namespace zarvo::settings
