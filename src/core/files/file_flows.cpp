#include "files/file_flows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "settings/replace_file.h"

namespace zarvo::files {

namespace fs = std::filesystem;

namespace {

using model::TrimBlanks;
using model::UpperAscii;

fs::path PathOf(const std::string& name) {
  std::string normalised = name;
  std::replace(normalised.begin(), normalised.end(), '\\', '/');
  return fs::path(normalised);
}

std::string ExtensionUpper(const std::string& file) {
  return UpperAscii(PathOf(file).extension().string());
}

std::string FolderOf(const std::string& file) {
  fs::path p = PathOf(file);
  return p.has_parent_path() ? p.parent_path().string() : std::string();
}

/// The longest text that every name contains (the leftmost one of the first name on ties).
std::string LongestCommonPart(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  const std::string& first = names[0];
  for (size_t length = first.size(); length > 0; --length) {
    for (size_t start = 0; start + length <= first.size(); ++start) {
      std::string_view part(first.data() + start, length);
      bool everywhere = std::all_of(names.begin() + 1, names.end(), [&](const std::string& n) {
        return n.find(part) != std::string::npos;
      });
      if (everywhere) return std::string(part);
    }
  }
  return "";
}


}  // namespace

void TMergeGrid::SortBy(int column, bool descendingOrder) {
  sortColumn = column;
  descending = descendingOrder;
  auto key = [column](const TMergeFileInfo& row) -> const std::string& {
    switch (column) {
      case mcFile:
        return row.title;
      case mcPath:
        return row.path;
      case mcBottomPlayer:
        return row.bottomPlayer;
      default:
        return row.date;
    }
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const TMergeFileInfo& a, const TMergeFileInfo& b) {
    if (column == mcDeals) return descendingOrder ? a.deals > b.deals : a.deals < b.deals;
    return descendingOrder ? key(a) > key(b) : key(a) < key(b);
  });
}

void TMergeGrid::ClickColumn(int column) {
  SortBy(column, column == sortColumn && !descending);
}

bool TFileFlows::OpenFiles(const std::vector<std::string>& files) {
  // Whatever was open closes first.
  m_app.session.reset();
  if (files.empty()) return false;
  std::string folder = FolderOf(files.front());
  if (!folder.empty()) m_app.lastFolder = folder;
  try {
    // One file is opened as it is; several are merged into a new file first.
    bool opened = files.size() == 1 ? OpenOne(files.front()) : Merge(files);
    if (!opened || !m_app.session) {
      m_app.session.reset();
      return false;
    }
    if (m_app.session->CountRows("Game") == 0) {
      m_app.host.ShowMessage(host::Tr("No hand records in this file!"));
      m_app.session.reset();
      return false;
    }
    return FileWasOpened();
  } catch (const std::exception& e) {
    const std::string file = m_app.session ? m_app.session->SQLPath : files.front();
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot open the deal database %1:\r\n%2"), {file, e.what()}));
    m_app.session.reset();
    return false;
  }
}

bool TFileFlows::OpenOne(const std::string& file) {
  // Refused before the database is touched: opening a source rebuilds the ".sql" file of
  // its name, which must not happen for a missing file or a file of another kind.
  std::string ext = ExtensionUpper(file);
  std::error_code ec;
  if (!fs::is_regular_file(PathOf(file), ec)) {
    m_app.host.ShowMessage(host::Fill(host::Tr("File not found:  %1"), {file}));
    return false;
  }
  if (ext != ".SQL" && ext != ".PBN" && ext != ".LIN") {
    m_app.host.ShowMessage(host::Tr("Only .PBN, .LIN and .SQL files can be read."));
    return false;
  }
  {
    host::BusyScope busy(m_app.host);
    m_app.session.reset(new TBridgeINI(m_app, file, true, sourceUse));
  }
  if (!m_app.session->IsOpen()) return false;
  std::string fixedPlayer = m_app.session->FetchData("0", "FixedPlayer", "");
  if (!fixedPlayer.empty() && fixedPlayer != "?") {
    m_app.fixedPlayer = fixedPlayer;
    m_app.options.Change([&](settings::TOption& o) { o.FixedPlayer = fixedPlayer; });
  }
  return true;
}

bool TFileFlows::FileWasOpened() {
  TBridgeINI* session = m_app.session.get();
  if (!session) return false;
  m_app.options.AddRecentFile(session->SQLPath);
  std::string folder = FolderOf(session->SQLPath);
  if (!folder.empty()) m_app.lastFolder = folder;
  if (session->CountRows("Game") == 0) {
    m_app.host.ShowMessage(host::Tr("No bridge deals in this file!"));
    m_app.session.reset();
    return false;
  }
  // A file without its analysis gets it now. Stopped or not confirmed, the file still opens
  // (with the tables finished so far), so the window never shows the previous file's state.
  bool analysed = true;
  if (session->CountRows("Player") == 0) {
    analysed = (!hooks.completeDDTables || hooks.completeDDTables(*session)) &&
               (!hooks.chooseFixedPlayer || hooks.chooseFixedPlayer(*session));
    if (!m_app.session || m_app.session.get() != session) return false;
  }
  session->HasPlayerTable = session->TableExists("Player");
  LoadDealList(*session);
  if (hooks.fileReady) hooks.fileReady(*session);
  return analysed;
}

void TFileFlows::LoadDealList(TBridgeINI& session) {
  // The deal list in ID order, and the evaluation figure the file was analysed with.
  session.IDListSQL = kDefaultIDListSQL;
  session.IDListParams.clear();
  session.LoadFirstLast();
  std::string ptType = session.FetchData("0", "PtType", "0");
  int value = 0;
  auto [end, ec] = std::from_chars(ptType.data(), ptType.data() + ptType.size(), value);
  session.PtType = ec == std::errc() && end == ptType.data() + ptType.size() ? value : 0;
  // The first deal is shown.
  session.ProcessDeal(session.FirstID, false);
}

bool TFileFlows::OpenRecentFile(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(PathOf(path), ec)) {
    m_app.host.ShowMessage(host::Tr("File no longer exists!"));
    return false;
  }
  return OpenFiles({path});
}

bool TFileFlows::DropFiles(const std::vector<std::string>& files) {
  std::vector<std::string> chosen;
  for (const std::string& file : files) {
    std::string ext = ExtensionUpper(file);
    if (ext == ".PBN" || ext == ".SQL" || ext == ".LIN") {
      chosen.push_back(file);
    } else {
      m_app.host.ShowMessage(host::Fill(
          host::Tr("Only .sql, .pbn, and .lin files can be dropped: \r\n\r\n%1 will be ignored"),
          {file}));
    }
  }
  if (chosen.size() <= 1) return false;
  return OpenFiles(chosen);
}

std::optional<TMergeGrid> TFileFlows::ReadMergeGrid(const std::vector<std::string>& files) {
  TMergeGrid grid;
  for (const std::string& file : files) {
    if (ExtensionUpper(file) != ".SQL") {
      m_app.host.ShowMessage(host::Tr("Only .sql files may be merged."));
      return std::nullopt;
    }
    TMergeFileInfo info;
    fs::path path = PathOf(file);
    info.title = path.stem().string();
    info.path = path.string();
    info.bottomPlayer = "----";
    // Every file is checked before anything is written: a merge never drops a file it
    // cannot read, nor creates one that is missing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      m_app.host.ShowMessage(host::Fill(host::Tr("File not found:  %1"), {info.path}));
      return std::nullopt;
    }
    // A look without the opening checks: nothing is written before the user confirms.
    try {
      SqliteDb db;
      db.Open(info.path, false);
      Statement count = db.Prepare(
          "SELECT count(*), max(CASE WHEN Date <> '?' THEN Date END) "
          "FROM Game");
      if (count.Step()) {
        info.deals = static_cast<int>(count.Int(0));
        info.date = count.Text(1);
      }
      Statement player =
          db.Prepare("SELECT Value FROM Data WHERE ID=0 AND lower(Key)='fixedplayer'");
      if (player.Step() && !player.Text(0).empty() && player.Text(0) != "?") {
        info.bottomPlayer = player.Text(0);
      }
    } catch (const DbError& e) {
      m_app.host.ShowMessage(
          host::Fill(host::Tr("Cannot open the deal database %1:\r\n%2"), {info.path, e.what()}));
      return std::nullopt;
    }
    grid.rows.push_back(std::move(info));
  }
  grid.SortBy(mcDate, false);
  return grid;
}

std::string TFileFlows::ProposedMergeName(const std::vector<std::string>& files,
                                          const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(PathOf(file).stem().string());
  std::string common = TrimBlanks(LongestCommonPart(names));
  if (!common.empty()) return common;
  return PathOf(TBridgeINI::GetNewFileName(folder, "DD Merge ", ".sql")).stem().string();
}

bool TFileFlows::Merge(const std::vector<std::string>& files) {
  std::optional<TMergeGrid> grid = ReadMergeGrid(files);
  if (!grid) return false;
  std::string proposed = ProposedMergeName(files, m_app.lastFolder);
  std::string target;
  while (true) {
    std::optional<std::string> name =
        hooks.mergeDialog ? hooks.mergeDialog(*grid, proposed) : std::optional(proposed);
    if (!name || TrimBlanks(*name).empty()) return false;
    // The merged file goes beside the first file of the grid.
    fs::path folder = PathOf(grid->rows.front().path).parent_path();
    target = (folder / PathOf(WithSQLExtension(TrimBlanks(*name)))).string();
    std::error_code ec;
    if (fs::exists(target, ec) && !m_app.host.AskYesNo(host::Tr("Replace this existing file"))) {
      if (!hooks.mergeDialog) return false;
      proposed = *name;
      continue;
    }
    break;
  }
  return MergeInto(*grid, target);
}

bool TFileFlows::MergeInto(TMergeGrid& grid, const std::string& target) {
  // The merged file is built beside the target and takes its place at the end, so that a
  // target that is one of the chosen files is read whole before it is replaced, and an old
  // target stays as it was when the merge fails.
  fs::path targetPath = PathOf(target);
  std::error_code exists;
  const bool replacing = fs::exists(targetPath, exists);
  settings::ReplaceFile replace(targetPath.string());
  const fs::path work = PathOf(replace.TempPath());
  // 2.
  try {
    fs::copy_file(PathOf(grid.rows.front().path), work, fs::copy_options::overwrite_existing);
    // The copy is ours to write, whatever the permissions of the file it came from.
    fs::permissions(work, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  } catch (const fs::filesystem_error& e) {
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot write %1:\r\n%2"), {target, e.code().message()}));
    return false;
  }
  // 3.
  m_app.abort = false;
  bool failed = false;
  try {
    TBridgeINI merged(m_app, work.string(), false);
    failed = !merged.IsOpen();
    for (size_t i = 1; i < grid.rows.size() && !m_app.abort && !failed; ++i) {
      // A file that could not be merged (the user has been told) ends the merge.
      failed = !merged.MergeFile(grid.rows[i].path, true, sourceUse) && !m_app.abort;
    }
    if (!failed) merged.Commit();
  } catch (const std::exception& e) {
    m_app.host.ShowMessage(host::Fill(host::Tr("Cannot write %1:\r\n%2"), {target, e.what()}));
    failed = true;
  }
  if (failed) return false;
  if (m_app.abort && replacing) {
    // A stopped merge holds only part of the deals; it never takes an existing file's place
    // (which may be one of the merged files).
    m_app.host.ShowMessage(host::Fill(host::Tr("Merge stopped: %1 is unchanged."), {target}));
    return false;
  }
  try {
    RemoveDatabaseJournals(targetPath.string());
    replace.Commit();
  } catch (const std::system_error& e) {
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot write %1:\r\n%2"), {target, e.code().message()}));
    return false;
  }
  // 4. Results of the separate events and the old analysis do not hold for the merged file.
  m_app.session.reset(new TBridgeINI(m_app, targetPath.string(), true));
  TBridgeINI& session = *m_app.session;
  if (!session.IsOpen()) return false;
  Statement clean = session.Db().Prepare(
      "DELETE FROM Data WHERE lower(Key) IN ('totalscoretable','scoretable','htmlscores',"
      "'_header')");
  clean.Run();
  session.DropTable("Player");
  session.HasPlayerTable = false;
  session.Compact();
  return true;
}

bool TFileFlows::SortOnDate() {
  TBridgeINI* session = m_app.session.get();
  if (!session) return false;
  host::SaveFileRequest request;
  request.proposedName = session->SourceTitle + " by date";
  request.folder = m_app.lastFolder;
  request.filter = host::Tr("Bridge Files (*.sql)") + "|*.sql";
  std::string target;
  while (true) {
    std::optional<std::string> chosen = m_app.host.ChooseSaveFile(request);
    if (!chosen || chosen->empty()) return false;
    target = WithSQLExtension(*chosen);
    std::error_code ec;
    if (fs::exists(PathOf(target), ec) &&
        !m_app.host.AskYesNo(host::Tr("Replace this existing file"))) {
      continue;
    }
    break;
  }
  try {
    if (session->IsOwnFile(target)) {
      // Sorting a file onto itself: written beside it, then put in its place once closed.
      settings::ReplaceFile replace(PathOf(target).string());
      if (!session->SortByDate(replace.TempPath(), true)) {
        // Only part of the deals would take the file's place: it stays as it was.
        if (m_app.abort) {
          m_app.host.ShowMessage(host::Fill(host::Tr("Sorting stopped: %1 is unchanged."), {target}));
        }
        return false;
      }
      m_app.session.reset();
      RemoveDatabaseJournals(replace.Target());
      replace.Commit();
    } else if (!session->SortByDate(target, true) && !m_app.abort) {
      return false;
    }
  } catch (const std::exception& e) {
    m_app.host.ShowMessage(host::Fill(host::Tr("Cannot write %1:\r\n%2"), {target, e.what()}));
    return false;
  }
  return OpenFiles({target});
}

std::string TFileFlows::AfterDeletions(const std::string& shownId) {
  TBridgeINI* session = m_app.session.get();
  if (!session) return "";
  session->LoadFirstLast();
  if (session->GameCount == 0) {
    m_app.host.ShowMessage(host::Tr("No deals remain in this file. Open new bridge file."));
    m_app.session.reset();
    if (hooks.openCommand) hooks.openCommand();
    return "";
  }
  // The board's tables may have changed.
  session->TableDeal.clear();
  session->TableIDs.clear();
  std::string id = session->FetchGameStr(shownId, "ID", "").empty() ? session->FirstID : shownId;
  return session->ProcessDeal(id, false);
}

}  // namespace zarvo::files
