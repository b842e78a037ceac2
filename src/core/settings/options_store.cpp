/*
 * Builds the settings record from the machine's defaults and the options file, writes it back as a
 * whole, and keeps it in an OptionsStore. Reading and writing both walk OptionKeys(), so the file
 * always holds every key in table order. Every value read from the file or set by name passes
 * through ApplyReadingRules. Open must succeed before Save, Change or the list helpers write
 * anything, because Save refuses while no host is set.
 */
#include "settings/options_store.h"

#include <system_error>

#include "host/tr.h"
#include "settings/language_list.h"
#include "settings/option_keys.h"

namespace zarvo::settings {

namespace fs = std::filesystem;

TOption DefaultOptions(const TFolders& folders, const EnvLookup& env, TDateTime now) {
  TOption option;
  option.DownloadFolder = folders.downloads.string();
  option.InitDir = folders.documents.string();
  option.LastUpdateCheck = now;
  option.Language = GetSetupLanguage(env);
  option.HonorLetters = option.Language;
  return option;
}

TOption ReadOptions(const IniFile& ini, const TFolders& folders, const EnvLookup& env,
                    TDateTime now) {
  TOption option = DefaultOptions(folders, env, now);
  // Cleared so that ApplyReadingRules fills them: a file that names a Language but no HonorLetters
  // then gets HonorLetters equal to that Language, not to the setup language.
  option.Language.clear();
  option.HonorLetters.clear();
  for (const auto& key : OptionKeys()) {
    if (!key.ReadBack()) continue;
    if (const auto raw = ini.Read(key.section, key.key)) key.decode(option, *raw);
  }
  ApplyReadingRules(option, folders, env);
  return option;
}

void WriteOptions(const TOption& option, IniFile& ini) {
  ini.Clear();
  for (const auto& key : OptionKeys()) ini.Write(key.section, key.key, key.encode(option));
}

void ApplyReadingRules(TOption& option, const TFolders& folders, const EnvLookup& env) {
  std::error_code ec;
  const std::string& download = option.DownloadFolder;
  // The empty test comes first, so back() is never called on an empty string.
  if (download.empty() || download.find("\\\\") != std::string::npos || download.back() == '\\' ||
      !fs::is_directory(download, ec)) {
    option.DownloadFolder = folders.downloads.string();
  }

  std::string& initDir = option.InitDir;
  // Keeps at least one character, so "\" or "/" alone stays; "C:\Docs\\" becomes "C:\Docs".
  while (initDir.size() > 1 && (initDir.back() == '\\' || initDir.back() == '/')) {
    initDir.pop_back();
  }

  if (option.Language.empty() || option.Language == "?") option.Language = GetSetupLanguage(env);
  if (option.HonorLetters.empty()) option.HonorLetters = option.Language;

  // Compacts the list: {"a", "-", "b"}, with both files present, becomes {"a", "b", "", ...}. next
  // cannot pass the end because kept has the same size as RecentFiles.
  tOptArray kept{};
  size_t next = 0;
  for (const auto& entry : option.RecentFiles) {
    if (entry.empty() || entry == "-") continue;
    if (fs::is_regular_file(entry, ec)) kept[next++] = entry;
  }
  option.RecentFiles = kept;
}

bool OptionsStore::Open(host::UiHost& host, const EnvLookup& env) {
  m_env = env;
  m_folders = ResolveFolders(env);
  if (!EnsureDataFolder(m_folders, host)) return false;
  // Set only after the data folder exists, so IsOpen stays false when Open fails; it must be set
  // before the Save below, which needs IsOpen.
  m_host = &host;

  IniFile ini;
  std::error_code ec;
  const bool exists = fs::exists(OptionsFile(), ec);
  if (exists) ini.LoadFile(OptionsFile());
  m_option = ReadOptions(ini, m_folders, m_env, clock());
  // A first start leaves the file with every key and its default, ready to be edited.
  if (!exists) Save();
  return true;
}

bool OptionsStore::Save() {
  if (!IsOpen()) return false;
  m_option.LastPlayed = clock();
  IniFile ini;
  WriteOptions(m_option, ini);
  if (ini.SaveFile(OptionsFile())) return true;
  // The message is shown at most once per store; later failures only return false.
  if (!m_toldWriteFailure) {
    m_toldWriteFailure = true;
    m_host->ShowMessage(host::Fill(host::Tr("Cannot write %1"), {OptionsFile().string()}));
  }
  return false;
}

bool OptionsStore::Change(const std::function<void(TOption&)>& change) {
  change(m_option);
  return Save();
}

bool OptionsStore::SetValue(std::string_view name, std::string_view value) {
  const TOptionKey* key = FindOptionKey(name);
  if (key == nullptr || !key->ReadBack()) return false;
  // Decoding into a copy means a value that does not read leaves m_option untouched.
  TOption changed = m_option;
  if (!key->decode(changed, value)) return false;
  // Falls back to SystemEnvironment() when no environment was stored, as happens before Open.
  ApplyReadingRules(changed, m_folders, m_env ? m_env : SystemEnvironment());
  m_option = changed;
  return Save();
}

std::optional<std::string> OptionsStore::GetValue(std::string_view name) const {
  const TOptionKey* key = FindOptionKey(name);
  // Keys without a decoder still answer here, because every key has an encoder.
  if (key == nullptr) return std::nullopt;
  return key->encode(m_option);
}

bool OptionsStore::StoreWindowRect(TWindow window, const TRect& rect) {
  return Change([&](TOption& o) { o.Window(window) = rect; });
}

std::optional<int> OptionsStore::ChangeZoom(TZoom zoom, int direction) {
  if (!m_option.Zooming || direction == 0) return std::nullopt;
  // The result of the write is ignored; the new zoom is returned either way.
  Change([&](TOption& o) { o.Zoom(zoom) += direction > 0 ? kZoomStep : -kZoomStep; });
  return m_option.Zoom(zoom);
}

bool OptionsStore::AddToList(tOptArray TOption::*list, const std::string& name) {
  if (!AddToRecentList(m_option.*list, name)) return false;
  // The result of Save is ignored, so the answer is true whenever the list changed, written or
  // not.
  Save();
  return true;
}

}  // namespace zarvo::settings
