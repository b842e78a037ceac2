#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "files/deal_database.h"

namespace zarvo::files {

class TBridgeINI;

/// One chosen file in the merge dialog's grid.
struct TMergeFileInfo {
  std::string title;         ///< the file name without folder and extension
  int deals = 0;             ///< rows of its Game table
  std::string date;          ///< its latest Date ("" when none)
  std::string path;          ///< the full path (a hidden column)
  std::string bottomPlayer;  ///< its FixedPlayer, "----" when missing
};

/// Columns of the merge grid.
enum TMergeColumn : int { mcFile = 0, mcDeals = 1, mcDate = 2, mcPath = 3, mcBottomPlayer = 4 };

/// The merge dialog's grid: the chosen files, sorted by Date at first. The first row is the
/// file the merged file starts from; the others are merged into it in row order.
class TMergeGrid {
 public:
  std::vector<TMergeFileInfo> rows;
  int sortColumn = mcDate;
  bool descending = false;

  /// Stable sort by a column (Deals by number, the others as text).
  void SortBy(int column, bool descending);
  /// A click on a column title: ascending for another column or after a descending sort,
  /// otherwise descending.
  void ClickColumn(int column);
};

/// What opening a file asks of the layers above this one (the fixed-player chooser, the DD
/// tables of a file, the main window). Every hook may be left empty: an empty hook skips its
/// step.
struct SessionHooks {
  /// DD tables and par of every deal that lacks them. Runs when an opened file has no
  /// analysis yet (no Player rows), before the chooser; false when the user stopped it.
  std::function<bool(TBridgeINI&)> completeDDTables;
  /// The fixed-player chooser: builds the Player table. False when it was not confirmed or
  /// Escape was pressed during its work; the file is then shown without its analysis.
  std::function<bool(TBridgeINI&)> chooseFixedPlayer;
  /// The merge dialog: shows the grid (the user may re-sort it) and lets the user edit the
  /// proposed name; the confirmed name, or nothing when cancelled. Without it the proposal
  /// is taken as it stands and a refused replacement cancels.
  std::function<std::optional<std::string>(TMergeGrid& grid, const std::string& proposedName)>
      mergeDialog;
  /// The file is open and its first deal loaded (TBridgeINI::FillRecord): show the deal
  /// count, enable the file commands, show the deal.
  std::function<void(TBridgeINI&)> fileReady;
  /// The Open command, run when the last deal of the file has been deleted.
  std::function<void()> openCommand;
};

/// The file-level operations the main window drives (File menu, Open button, dropped files,
/// recent files, the command line), with every question and message going through the host.
/// The session they open is app.session. User-interface thread only.
class TFileFlows {
 public:
  explicit TFileFlows(app::AppState& app) : m_app(app) {}

  SessionHooks hooks;
  /// How an opened `.sql` file and the files merged into a new one are opened: ReadOnly
  /// for callers that only read them, so the opening checks never change them.
  FileUse sourceUse = FileUse::Update;

  /// Opens one file, or merges several ".sql" files into a new one and opens that. False
  /// when nothing is open afterwards.
  bool OpenFiles(const std::vector<std::string>& files);
  /// What follows a successful open: recent files, the analysis steps, the ID list, PtType,
  /// the first deal. False when the file was closed again or a step was stopped or not
  /// confirmed; in the latter case the file is open and shown all the same.
  bool FileWasOpened();
  /// The deal list in ID order, the file's evaluation figure and its first deal loaded: what
  /// a window needs to show the file (also while its analysis is still being made).
  static void LoadDealList(TBridgeINI& session);
  /// An entry of the recent-files list.
  bool OpenRecentFile(const std::string& path);
  /// Files dropped on the window: ".pbn", ".sql" and ".lin" are taken, others reported; the
  /// taken files are opened (merged) only when there are more than one.
  bool DropFiles(const std::vector<std::string>& files);
  /// File > Sort SQL file by Date: asks for the new file, writes it and opens it.
  bool SortOnDate();
  /// After deals were deleted elsewhere: the ID to show (shownId when it still exists, else
  /// the first), loaded as the current deal; "" when no deal remains and the file was closed.
  std::string AfterDeletions(const std::string& shownId);

  /// The merge grid of the chosen files (sorted by Date); nothing, after "Only .sql files may
  /// be merged.", when one of them is not a ".sql" file.
  std::optional<TMergeGrid> ReadMergeGrid(const std::vector<std::string>& files);
  /// The proposed name of a merged file: the longest common part of the chosen names, or a
  /// new "DD Merge " name in folder.
  static std::string ProposedMergeName(const std::vector<std::string>& files,
                                       const std::string& folder);

 private:
  bool OpenOne(const std::string& file);
  bool Merge(const std::vector<std::string>& files);
  bool MergeInto(TMergeGrid& grid, const std::string& target);

  app::AppState& m_app;
};

}  // namespace zarvo::files
