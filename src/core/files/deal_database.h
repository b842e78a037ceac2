#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "files/game_columns.h"
#include "files/sqlite_db.h"
#include "formats/dd_table_text.h"
#include "model/cards.h"

namespace zarvo::files {

class TFillRecord;

/// A deal's Data rows as (key, value) pairs, in key order when read from the file.
using DataList = std::vector<std::pair<std::string, std::string>>;

/// Tricks per seat (North, East, South, West) and strain (clubs .. no-trump); -1 is unknown.
using formats::DDTableArray;

/// How a `.sql` file is opened. `ReadOnly` is for commands that only read the file: the opening
/// checks (date forms, the Lead column, an old Player table, compacting) still apply to what
/// this connection reads, but nothing is ever committed; the file is left exactly as it was.
/// A file built from a PBN or LIN source is always written.
enum class FileUse { Update, ReadOnly };

/// One open deal database: a SQLite file with the tables Game, Data and Player.
///
/// One transaction is held open from creation to destruction and committed at named points
/// (Commit), so converting thousands of deals writes no journal per row. Every value that
/// comes from a file, the user or the web is bound as a statement parameter; statement text is
/// composed only from the program's own fragments and checked identifiers.
///
/// Engine failures after opening (full disk, file removed, ...) are thrown as DbError to the
/// caller. Failures while opening are reported to the user through the host naming the file;
/// the object then stays closed (IsOpen() false), every read returns its default and the file
/// is left as it was. Use from the user-interface thread only.
class TBDB {
 public:
  /// Opens (or creates) the deal database of fileName: the ".sql" file of the same folder and
  /// base name. A source that is not a ".sql" file gets its ".sql" rebuilt from scratch.
  TBDB(app::AppState& app, const std::string& fileName, bool checkDuplicatesOnOpen,
       FileUse use = FileUse::Update);
  virtual ~TBDB();
  TBDB(const TBDB&) = delete;
  TBDB& operator=(const TBDB&) = delete;

  /// False when the file could not be opened (the user has been told why).
  bool IsOpen() const { return m_db.IsOpen(); }

  /// Full path and file name (with ".sql") of the database file.
  std::string SQLPath;
  std::string SQLFileName;
  /// The path given at creation ended in ".sql" (any case).
  bool IsSQLSource = false;
  bool CheckDuplicatesOnOpen = false;
  /// Filled by LoadFirstLast.
  std::string FirstID;
  std::string LastID;
  std::string FirstDeal;
  std::string LastDeal;
  int GameCount = 0;

  /// Sets SQLPath/SQLFileName from a path: extension replaced by ".sql"; a path without a
  /// folder is taken relative to the working folder.
  void SetFileNames(const std::string& path);

  bool TableExists(const std::string& name);
  /// Rows of a table; 0 when closed or when the table is missing.
  int CountRows(const std::string& table);
  /// The highest numeric ID in Game as text, "0" when Game has none.
  std::string GetLastID();
  void LoadFirstLast();

  /// Column key of deal id; def when there is no such row or column, or the value is empty
  /// or "?". An empty id or key is taken as "0".
  std::string FetchGameStr(const std::string& id, const std::string& key, const std::string& def);
  /// Value of the Data row (id, key), keys compared in lower case; def when missing.
  std::string FetchData(const std::string& id, const std::string& key, const std::string& def);
  /// All Data rows of a deal (the list is cleared first).
  void FetchAllData(const std::string& id, DataList& list);
  /// The file's final ranking: the non-empty TotalScoreTable of deal 1, else of the lowest
  /// ID that has one; "" for none.
  std::string TotalScoreTable();
  void StoreAllData(const std::string& id, const DataList& list);
  /// Insert or replace a Data row; an empty value is stored as "?", and runs of blanks in
  /// ScoreTable and TotalScoreTable values are collapsed to one.
  void SetData(const std::string& id, const std::string& key, const std::string& value);
  /// Updates one Game column of one deal (column must be a Game column name).
  void UpdateGame(const std::string& id, const std::string& column, const std::string& value);
  void DeleteData(const std::string& id, const std::string& key);

  /// Writes (or replaces) the Game row of deal id: columns Event..Lead from row.
  void StoreGame(const std::string& id, const GameRow& row);
  /// The Game row of deal id by column position (ID..Lead; the Auction whole, whatever the
  /// declared width), joined with its Player row when the file has a Player table: the Player
  /// columns go to playerValues as (name, value). False, and row and playerValues untouched,
  /// when there is no such deal.
  bool FetchGameRow(const std::string& id, GameRow& row, DataList& playerValues);
  /// Loads a deal into the record: its Data rows (unless skipData), then its Game row.
  void ReadDeal(const std::string& id, TFillRecord& record, bool skipData);

  /// Stores Data (0, FixedPlayer) and makes name the program-wide fixed player.
  void SetFixedPlayer(const std::string& name, bool commit);
  /// Deletes deals from Game, Data and Player, then commits.
  void DeleteDeals(const std::vector<std::string>& ids);
  /// Commits, then drops the table when it exists (name: one of the program's tables).
  void DropTable(const std::string& name);
  /// A new empty Player table (an old one is dropped); LastID becomes "0".
  void CreatePlayerTable();
  /// Reports the IDs of deals that have a contract but no declarer.
  void CheckDeclarers();
  /// Copies the open database into file with the online-backup facility; false (and a
  /// message) when the copy failed.
  bool BackupDatabase(const std::string& file);
  /// A free backup name for aFile: "x [Backup m-d].sql", then "...a]", "...b]", ...
  static std::string GetBackupSQLFileName(const std::string& aFile);
  /// The same with the date given (month 1..12, day 1..31).
  static std::string GetBackupSQLFileName(const std::string& aFile, int month, int day);

  /// After a PBN or LIN source has been read into a rebuilt file: the DD tables, par results
  /// and lead verdicts of the file it replaced go to the rows of the same deals that lack them
  /// (tables by deal; par also by vulnerability and dealer; lead verdicts by contract,
  /// declarer and play), so reopening a source costs no solver call. The old file goes then.
  void RestorePreviousAnalysis();

  /// Commits the open transaction and starts the next one.
  void Commit();
  /// "End Transaction", "Vacuum", "Begin Transaction": compacts the file.
  void Compact();

  /// The connection, for subsystems that read and write the tables with their own statements.
  SqliteDb& Db() { return m_db; }
  app::AppState& App() { return m_app; }

 protected:
  void OpenDatabase();
  void CreateTables();
  void UpgradeDatabase();
  void RebuildGameTable();
  void FindDuplicates();

  app::AppState& m_app;
  SqliteDb m_db;
  /// The duplicates list of FindDuplicates (starts with the sentinel "-999").
  std::vector<std::string> m_duplicates;

 private:
  /// The two statements every reader runs once per tag or deal.
  Statement m_setData;
  Statement m_insertGame;
  bool m_changed = false;
  bool m_readOnly = false;  ///< FileUse::ReadOnly on a .sql file: nothing is committed
  /// The file a rebuild replaced, kept aside until RestorePreviousAnalysis (or closing).
  std::string m_previousFile;
};

}  // namespace zarvo::files
