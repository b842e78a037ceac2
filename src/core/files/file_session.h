#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/deal_record.h"

namespace zarvo::settings {
class ReplaceFile;
}

namespace zarvo::files {

/// The deals of the fixed player, in ID order: the default of TBridgeINI::IDListSQL. The
/// statistics filter replaces it while a filter is active.
inline constexpr const char* kDefaultIDListSQL =
    "SELECT ID,Date,Deal From Game INNER JOIN Player ON ID = IDNo WHERE FP>=\"0\" ORDER BY ID "
    "ASC";

/// Which deals a save or an append takes.
enum TSaveMode : int {
  smCurrentDeal = 0,  ///< the deal on view
  smFiltered = 1,     ///< the deals listed by IDListSQL
  smAllDeals = 2,     ///< every deal in ID order
  smIDList = 4,       ///< the IDs handed over by the caller
};

/// What SaveDealsDialog did.
enum TSaveResult : int {
  srNothing = 0,  ///< nothing was written (the user has been told why)
  srWritten = 1,  ///< written or appended
  srRefused = 2,  ///< cancelled by the user or refused
};

/// The one open bridge file of the program (held in app::AppState::session): a deal database
/// with the current deal, the tables of the current board, the file's reader errors and note
/// lists, and the file-level operations (convert, copy, append, save, merge, sort).
///
/// Long operations (SaveAllAsSQL, SaveListAsSQL, MergeFile, SortByDate) let pending events run
/// between deals, move the progress and stop when AppState::abort is set; the deals copied so
/// far stay in the target. Database failures inside them are thrown as DbError to the caller
/// (the flows of file_flows.h report them). User-interface thread only.
class TBridgeINI : public TBDB {
 public:
  /// Opens fileName's deal database; a source that is not a ".sql" file is converted
  /// (ConvertSourceFile) into the ".sql" file of the same name.
  TBridgeINI(app::AppState& app, const std::string& fileName, bool checkDuplicatesOnOpen,
             FileUse use = FileUse::Update);
  ~TBridgeINI() override = default;

  /// The current deal.
  TFillRecord FillRecord;
  /// The source file name without folder, cut at its first ".".
  std::string SourceTitle;
  /// Messages of the PBN reader, shown once by ShowErrors.
  std::vector<std::string> Errors;
  /// Auction notes of the current deal: "nn=text", nn the note number with two digits.
  std::vector<std::string> Notes;
  /// Play notes of the current deal: "card=text", sorted.
  std::vector<std::string> PlayNotes;
  /// The statement listing the deals of a filtered save (ID first); see kDefaultIDListSQL.
  std::string IDListSQL = kDefaultIDListSQL;
  /// The values bound to IDListSQL's parameters ("?"), in order.
  std::vector<std::string> IDListParams;
  /// The last file chosen in a save dialog.
  std::string SaveFileName;
  /// The ID a navigation command asks the viewer to show next.
  std::string JumpTargetID;
  /// Set while the PBN export for Jack runs.
  bool ForJack = false;
  /// Saves without the closing "... file written" message.
  bool WriteSilently = false;

  // The tables of the current board (FindTables).
  /// The Deal text the table list was built for.
  std::string TableDeal;
  /// IDs of the Game rows holding exactly this Deal, in ID order.
  std::vector<std::string> TableIDs;
  /// One name per table whose room AssignRooms set (the North player, or the table's index);
  /// "Open" alone for a board of one table.
  std::vector<std::string> TableNames;
  /// Position of the current ID in TableIDs (-1 when it is not there).
  int TableIndex = -1;
  /// The two team names in display order (the fixed player's team first when known).
  std::array<std::string, 2> TeamNames;
  /// Data values TeamNS and TeamEW of the current deal ("" when missing).
  std::string TeamNS;
  std::string TeamEW;

  /// The other table of a board of two tables (LoadOtherTable).
  struct TOtherTable {
    std::string ID;
    std::string Contract;
    std::string Declarer;
    int Result = 0;
  };
  TOtherTable OtherTable;

  /// The file had a Player table when it was opened (refreshed by the file flows).
  bool HasPlayerTable = false;
  /// The current deal has a ScoreTable row: the score-table view is offered.
  bool ScoreTableOffered = false;
  /// The contract for play is the par contract (nothing was recorded).
  bool ContractFromPar = false;
  /// Data (0, PtType) as an integer, for the results analysis.
  int PtType = 0;

  /// What the last conversion read: deals stored, those without a complete deal, and every
  /// message of the reader (PBN and LIN alike).
  struct TReadSummary {
    int deals = 0;
    int invalid = 0;
    std::vector<std::string> messages;
  };
  TReadSummary LastRead;

  /// Fills the database from a PBN or LIN file; reports a missing file and other extensions.
  void ConvertSourceFile(const std::string& fileName);
  /// Builds the error summary and shows it (target null) or appends it to target, then clears
  /// Errors. Nothing when there are no errors.
  void ShowErrors(std::vector<std::string>* target = nullptr);
  /// Event "  -  " SourceTitle (or SourceTitle alone), then "  -  " and the record's suffix.
  std::string GetTitle() const;

  /// Rebuilds the table list for the record's Deal and ID; AssignRooms for several tables.
  void FindTables();
  void AssignRooms();
  /// The other table's contract, declarer and result into OtherTable; true when the board
  /// has exactly two tables.
  bool LoadOtherTable();
  void LoadNotes();
  void LoadPlayNotes();
  void LoadTeams();

  /// Loads deal id as the current deal. byNextPrior: the user moved to another board, so the
  /// fixed player's table of it is chosen. Returns the ID loaded.
  std::string ProcessDeal(const std::string& id, bool byNextPrior);

  /// Appends deal id with its Data rows to target under target's last ID + 1; the new ID, or
  /// "" when there is no such deal.
  std::string CopyDealTo(const std::string& id, TBDB& target);
  /// Appends deals (mode: smCurrentDeal, smFiltered, otherwise every deal) to the ".sql" file
  /// fileName; the number of deals appended, or -1 (the user has been told why, and nothing
  /// was appended) when the target cannot be opened or written or has a deal ID that is not
  /// a number.
  int AppendDealsTo(const std::string& fileName, int mode);
  /// A new ".sql" file (an old one of that name is replaced once the new one is complete)
  /// with every deal, renumbered
  /// 1, 2, 3, ... and without the Player table. False when nothing could be written or the
  /// copy was stopped.
  bool SaveAllAsSQL(const std::string& fileName, bool progress = true);
  /// A new ".sql" file with the listed deals, renumbered in list order.
  bool SaveListAsSQL(const std::string& fileName, const std::vector<std::string>& ids,
                     bool progress);
  /// Appends every deal of the ".sql" file fileName to this file under ID + this file's last
  /// ID. False when stopped by the abort flag (the deals so far stay) or when fileName is
  /// missing or could not be opened (the user has been told).
  bool MergeFile(const std::string& fileName, bool progress, FileUse use = FileUse::Update);
  /// A new ".sql" file with the deals in the order of Date, then ID, renumbered from 1, with
  /// their Data and Player rows.
  bool SortByDate(const std::string& fileName, bool progress);
  /// The save dialog and the writing of Save Deal / Save Filtered / Save entire file: see
  /// TSaveMode and TSaveResult. fileName proposes a name (else GetNewFileName(last folder,
  /// baseName + " ", extension)); noPrompt replaces an existing file without asking.
  int SaveDealsDialog(int mode, const std::string& fileName, bool noPrompt,
                      const std::vector<std::string>& ids, const std::string& baseName,
                      const std::string& extension);

  /// IDs listed by a statement of the program (first column), params bound to its "?" in
  /// order; empty when it fails (e.g. a filter over a file without the analysis).
  std::vector<std::string> ListIDs(const std::string& sql,
                                   const std::vector<std::string>& params = {});
  /// Every Game ID in ID order.
  std::vector<std::string> AllIDs();
  /// True when path names this session's database file.
  bool IsOwnFile(const std::string& path) const;

  /// A file name not yet used: folder + header + "m-d" (today) + extension, then with a, b, c,
  /// ... after the date.
  static std::string GetNewFileName(const std::string& folder, const std::string& header,
                                    const std::string& extension);
  static std::string GetNewFileName(const std::string& folder, const std::string& header,
                                    const std::string& extension, int month, int day);
  /// A PBN table section (column list, then rows) as plain text: the column names
  /// each followed by a blank, then the rows without line feeds and double quotes.
  static std::string ReadFixedTable(const std::string& s);

 private:
  /// Copies the Game row source id of `from` into `to` under newId, with its Data rows
  /// (unless source id is 0) and, when asked, its Player row.
  static void CopyRow(TBDB& from, const std::string& id, TBDB& to, const std::string& newId,
                      bool withPlayer);
  /// Writes deals into a new ".sql" file in the order given, renumbered from 1, after the
  /// file's own Data rows (ID 0) of fileData. False when nothing could be written (the
  /// user has been told) or the abort flag stopped the copy.
  bool WriteNewFile(const std::string& fileName, const std::vector<std::string>& ids,
                    bool withPlayer, const DataList& fileData, bool progress);
  /// The ".pbn" branch of SaveDealsDialog.
  int WritePbn(const std::string& fileName, int mode, const std::vector<std::string>& ids,
               bool append = false);
  /// Moves the progress and lets events run; false when the user pressed Escape.
  bool Step(int position, int maximum, bool progress);
};

/// The auction notes of a deal's Data rows: "nn=text", nn the note number with two digits,
/// sorted.
std::vector<std::string> AuctionNotes(const DataList& data);

/// The file name cut at its first "." ("club.2024.pbn" gives "club").
std::string RemoveFileEXT(std::string_view name);

/// Deletes the journal files beside a database file (a journal left beside a file that is
/// replaced would be rolled into the new one).
void RemoveDatabaseJournals(const std::string& path);

/// Puts a newly written database (the temporary file of `replace`) in the place of its target
/// and opens it as app.session. The current session closes first, so that no connection stays
/// on a replaced file; when the new file cannot be put in place, the previous file is opened
/// again and the error is thrown. False when the new file does not open.
bool OpenReplacedDatabase(app::AppState& app, settings::ReplaceFile& replace);

/// Deletes a database file and the journal files beside it; false when it could not go.
bool RemoveDatabaseFile(const std::string& path);

/// The path with ".sql" added unless it already ends in ".sql" (any case).
std::string WithSQLExtension(const std::string& path);

}  // namespace zarvo::files
