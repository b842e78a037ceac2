/*
 * Keeps a deal collection in an SQLite file and gives field access to it. Deals live in a Game
 * table (one row per ID), keyed extra values in a Data table (ID, Key), and per-deal analysis
 * columns in an optional Player table joined on IDNo. The constructor derives the .sql path and
 * then creates or upgrades the file; a converted file is rebuilt, and its old copy is kept aside
 * for RestorePreviousAnalysis to copy analysis columns back from. A transaction is left open
 * between calls: Commit and Compact end by beginning a new one, and the destructor finally commits
 * it (rolls it back when read-only). Reads use cached statements that are reset after each use so
 * they can be bound again.
 */
#include "files/deal_database.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "files/deal_record.h"
#include "host/tr.h"

namespace zarvo::files {

namespace fs = std::filesystem;

namespace {

using model::LowerAscii;

// Both sides go through LowerAscii, so only ASCII case is ignored; an empty part always matches.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  return LowerAscii(text).find(LowerAscii(part)) != std::string::npos;
}

/// Runs of two or more blanks become one blank.
std::string CollapseBlanks(std::string_view text) {
  // Only ' ' counts as a blank: "a   b" gives "a b", "  x" gives " x", and tabs stay.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

/// The Game table's statement under a given name: ID int, the other columns without a type
/// and with COLLATE NOCASE (Auction VARCHAR(1000)), primary key ID.
std::string GameTableSql(std::string_view table) {
  // The table name is pasted in unquoted, so only fixed names ("Game", "TempGame") are passed.
  // Columns follow kGameColumnNames from gcEvent to gcLead, the same order StoreGame binds its
  // parameters in.
  std::string sql = "CREATE TABLE " + std::string(table) + " (ID int";
  for (int pos = gcEvent; pos <= gcLead; ++pos) {
    sql += ", ";
    sql += kGameColumnNames[pos];
    sql += pos == gcAuction ? " VARCHAR(1000) COLLATE NOCASE" : " COLLATE NOCASE";
  }
  sql += ", PRIMARY KEY (ID))";
  return sql;
}

std::string GameColumnList() {
  std::string list;
  // Includes ID and has no spaces; RebuildGameTable puts it on both sides of INSERT ... SELECT, so
  // values are copied by column name, not by position.
  for (int pos = gcID; pos <= gcLead; ++pos) {
    if (!list.empty()) list += ",";
    list += kGameColumnNames[pos];
  }
  return list;
}

// The primary key (ID, Key) lets SetData's INSERT OR REPLACE overwrite the one value a deal has
// for a key.
constexpr std::string_view kDataTableSql =
    "CREATE TABLE Data (ID int, Key,Value COLLATE NOCASE, PRIMARY KEY (ID,Key));";

constexpr std::array<std::string_view, 14> kPlayerColumns = {
    "Bottom",     "Partner", "Opp1",      "Opp2",   "FPResult", "FPScore",     "FPIMPs",
    "FPParScore", "FPVsPar", "DDBidding", "DDPlay", "FP",       "FilterCodes", "DecAdv"};

std::string PlayerTableSql() {
  std::string sql = "CREATE TABLE Player (IDNo int";
  for (std::string_view column : kPlayerColumns) {
    sql += ", ";
    sql += column;
    sql += " COLLATE NOCASE";
  }
  sql += ", PRIMARY KEY (IDNo))";
  return sql;
}

/// Our own table names are the only ones statements are composed with.
bool IsPlainName(std::string_view name) {
  // The cast to unsigned char keeps isalnum defined for bytes above 127. CountRows and DropTable
  // check names with this before quoting them into a statement.
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::vector<std::string> ColumnNames(SqliteDb& db, std::string_view table) {
  std::vector<std::string> names;
  // table_info returns one row per column; its column 1 is the column's name.
  Statement info = db.Prepare("PRAGMA table_info(" + QuoteIdentifier(table) + ")");
  while (info.Step()) names.push_back(info.Text(1));
  return names;
}

}  // namespace

TBDB::TBDB(app::AppState& app, const std::string& fileName, bool checkDuplicatesOnOpen,
           FileUse use)
    : CheckDuplicatesOnOpen(checkDuplicatesOnOpen), m_app(app) {
  // EqualNoCase makes "deals.SQL" a SQL source too. Only a SQL source can be read-only; a
  // converted file is always written.
  std::string ext = fs::path(fileName).extension().string();
  IsSQLSource = EqualNoCase(ext, ".sql");
  m_readOnly = IsSQLSource && use == FileUse::ReadOnly;
  // Must run first: OpenDatabase and the error message both use SQLPath.
  SetFileNames(fileName);
  try {
    // A failure is shown to the user, not thrown, so the caller still gets an object, whose
    // connection is closed.
    OpenDatabase();
  } catch (const std::exception& e) {
    m_db.Close();
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot open the deal database %1:\r\n%2"), {SQLPath, e.what()}));
  }
}

TBDB::~TBDB() {
  try {
    // Read-only files roll back, since their work must not reach the file.
    if (m_db.InTransaction()) {
      m_db.ClearCache();
      m_db.Exec(m_readOnly ? "ROLLBACK" : "COMMIT");
    }
  } catch (const std::exception&) {
    // Nothing sensible is left to do while closing; the engine rolls the rest back.
  }
  // The held statements are released before Close so none outlives the connection.
  m_setData = Statement();
  m_insertGame = Statement();
  m_db.Close();
  // A file set aside by OpenDatabase and never consumed by RestorePreviousAnalysis is deleted
  // here; removal errors are ignored.
  if (!m_previousFile.empty()) {
    std::error_code ec;
    fs::remove(m_previousFile, ec);
  }
}

void TBDB::RestorePreviousAnalysis() {
  if (m_previousFile.empty()) return;
  // The member is cleared first, so a second call and the destructor find nothing left to remove.
  const std::string previous = std::exchange(m_previousFile, std::string());
  if (IsOpen()) {
    try {
      m_db.ClearCache();
      // SQLite refuses ATTACH inside a transaction, so the open one is committed first.
      if (m_db.InTransaction()) m_db.Exec("COMMIT");
      Statement attach = m_db.Prepare("ATTACH DATABASE ? AS previous");
      attach.Bind(1, previous).Run();
      attach = Statement();
      try {
        m_db.Exec("BEGIN");
        // A table is the deal's alone; par also depends on who deals and who is vulnerable.
        m_db.Exec(
            "UPDATE Game SET OptimumResultTable = p.T FROM (SELECT Deal, "
            "max(OptimumResultTable) AS T FROM previous.Game WHERE "
            "length(OptimumResultTable) >= 18 GROUP BY Deal) AS p WHERE Game.Deal = p.Deal AND "
            "length(ifnull(Game.OptimumResultTable, '')) < 18");
        // Run after the table copy: a row qualifies only when its OptimumResultTable equals the
        // old one, and "=" never matches NULL. SQLite takes the bare columns T and S from the row
        // holding max(OptimumResult). Vulnerable and Dealer are compared with IS, so NULL matches
        // NULL.
        m_db.Exec(
            "UPDATE Game SET OptimumResult = p.R, OptimumScore = p.S FROM (SELECT Deal, "
            "Vulnerable, Dealer, OptimumResultTable AS T, max(OptimumResult) AS R, "
            "OptimumScore AS S FROM previous.Game WHERE OptimumScore LIKE 'N%' AND "
            "length(OptimumResult) >= 4 GROUP BY Deal, Vulnerable, Dealer) AS p WHERE "
            "Game.Deal = p.Deal AND Game.Vulnerable IS p.Vulnerable AND Game.Dealer IS "
            "p.Dealer AND Game.OptimumResultTable = p.T AND (ifnull(Game.OptimumScore, '') "
            "NOT LIKE 'N%' OR length(ifnull(Game.OptimumResult, '')) < 4)");
        // Only a verdict of '0', '1' or '2' is copied, and only onto rows that do not hold one
        // already; contract, declarer and play must match because the verdict depends on them.
        m_db.Exec(
            "UPDATE Game SET Lead = p.L FROM (SELECT Deal, Contract, Declarer, Play, max(Lead) "
            "AS L FROM previous.Game WHERE Lead IN ('0', '1', '2') GROUP BY Deal, Contract, "
            "Declarer, Play) AS p WHERE Game.Deal = p.Deal AND Game.Contract IS p.Contract AND "
            "Game.Declarer IS p.Declarer AND Game.Play IS p.Play AND (Game.Lead IS NULL OR "
            "Game.Lead NOT IN ('0', '1', '2'))");
        m_db.Exec("COMMIT");
      } catch (const DbError&) {
        // An old file of another shape gives nothing back; the solver fills the gaps.
        if (m_db.InTransaction()) m_db.Exec("ROLLBACK");
      }
      m_db.Exec("DETACH DATABASE previous");
    } catch (const DbError&) {
    }
    // Whatever failed, a transaction is open again when this returns, as every other method
    // expects.
    if (!m_db.InTransaction()) m_db.Exec("BEGIN");
  }
  std::error_code ec;
  // The aside file is deleted even when nothing could be copied from it.
  fs::remove(previous, ec);
}

void TBDB::SetFileNames(const std::string& path) {
  std::string normalised = path;
  // Backslashes become slashes so fs::path splits Windows paths on any platform:
  // "C:\deals\club.pbn" gives SQLPath "C:/deals/club.sql" and SQLFileName "club.sql".
  std::replace(normalised.begin(), normalised.end(), '\\', '/');
  fs::path p(normalised);
  p.replace_extension(".sql");
  SQLFileName = p.filename().string();
  SQLPath = p.string();
}

void TBDB::OpenDatabase() {
  std::error_code ec;
  bool exists = fs::exists(SQLPath, ec);
  if (exists && !IsSQLSource) {
    // A converted file is always rebuilt from its source. The old one is kept aside for its
    // analysis, unless a journal says it was left halfway through a change. A journal left
    // beside it would be rolled into the new file, so it goes too.
    bool whole = true;
    // fs::remove reports no error for a file that is not there, so only a real removal failure
    // throws.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      if (fs::exists(SQLPath + suffix, ec)) whole = false;
      fs::remove(SQLPath + suffix, ec);
      if (ec) throw DbError(ec.message(), 0);
    }
    if (whole) {
      std::string aside = SQLPath + ".previous";
      // Tries "x.sql.previous", then "x.sql.previous2", "x.sql.previous3", ... until a name is
      // free.
      for (int n = 2; fs::exists(aside, ec); ++n) aside = SQLPath + ".previous" + std::to_string(n);
      // If the rename fails, m_previousFile stays empty and the remove below deletes the old file,
      // so no analysis is restored.
      fs::rename(SQLPath, aside, ec);
      if (!ec) m_previousFile = aside;
    }
    fs::remove(SQLPath, ec);
    if (ec) throw DbError(ec.message(), 0);
    exists = false;
  }
  m_db.Open(SQLPath, !exists);
  if (m_db.IsReadOnly()) throw DbError("the file cannot be written", 0);
  m_changed = false;
  // Reading the schema first finds a file that is no database before anything is written.
  m_db.Exec("SELECT count(*) FROM sqlite_master");
  // Creation or upgrade runs in one transaction; the Commit below begins the next one.
  m_db.Exec("BEGIN");
  if (!exists) {
    CreateTables();
  } else {
    UpgradeDatabase();
  }
  Commit();
}

void TBDB::CreateTables() {
  m_db.Exec(GameTableSql("Game"));
  // aDeal serves the lookups and joins by Deal, such as those of RestorePreviousAnalysis.
  m_db.Exec("CREATE INDEX aDeal ON Game(Deal)");
  m_db.Exec(kDataTableSql);
  Commit();
}

void TBDB::UpgradeDatabase() {
  // 1. A Player table of an older build, or one with classification codes of another length,
  // is dropped, and par is recomputed with the new analysis.
  if (TableExists("Player")) {
    std::vector<std::string> columns = ColumnNames(m_db, "Player");
    auto has = [&](std::string_view name) {
      return std::any_of(columns.begin(), columns.end(),
                         [&](const std::string& c) { return EqualNoCase(c, name); });
    };
    // The Player table is kept only with Bottom, FilterCodes and IDNo columns and a first
    // positive-IDNo row whose FilterCodes is 47 long; a table with no such row is kept.
    bool keep = has("Bottom");
    if (keep) {
      if (has("FilterCodes") && has("IDNo")) {
        Statement first = m_db.Prepare(
            "SELECT length(FilterCodes) FROM Player WHERE IDNo > 0 ORDER BY IDNo LIMIT 1");
        if (first.Step()) keep = first.Int(0) == 47;
      } else {
        keep = false;
      }
    }
    if (!keep) {
      if (TableExists("Game")) {
        Statement reset = m_db.Prepare("UPDATE Game SET OptimumScore = ?, OptimumResult = ?");
        // "?" is what FetchGameStr treats as no value, so every par reads as missing until it is
        // recomputed.
        reset.Bind(1, "?").Bind(2, "?").Run();
      }
      m_db.Exec("DROP TABLE Player");
      Commit();
    }
  }

  bool hasGame = TableExists("Game");
  if (hasGame) {
    // 2a, 2b. Dates become yyyy.mm.dd; mm.dd.yyyy is read month first.
    m_db.Exec(
        "UPDATE Game SET Date = replace(Date, '-', '.') WHERE Date GLOB "
        "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'");
    // Changes() counts the rows of the last statement only, so m_changed is set only when a date
    // was converted.
    if (m_db.Changes() > 0) m_changed = true;
    // "MM.DD.YYYY": substr(7, 4) takes YYYY and substr(1, 5) takes MM.DD, giving YYYY.MM.DD.
    m_db.Exec(
        "UPDATE Game SET Date = substr(Date, 7, 4) || '.' || substr(Date, 1, 5) WHERE Date GLOB "
        "'[0-9][0-9].[0-9][0-9].[0-9][0-9][0-9][0-9]'");
    if (m_db.Changes() > 0) m_changed = true;

    // 2c. The lead verdict column holds one character per deal.
    std::vector<std::string> columns = ColumnNames(m_db, "Game");
    bool hasLead = std::any_of(columns.begin(), columns.end(),
                               [](const std::string& c) { return EqualNoCase(c, "Lead"); });
    if (!hasLead) {
      m_db.Exec("ALTER TABLE Game ADD COLUMN Lead COLLATE NOCASE");
      m_db.Exec("UPDATE Game SET Lead = 'X'");
      m_changed = true;
    } else {
      Statement longLead = m_db.Prepare("SELECT 1 FROM Game WHERE length(Lead) > 1 LIMIT 1");
      if (longLead.Step()) {
        // The read is reset before the UPDATE so it is no longer active on Game. Any longer value
        // resets the whole column, one-character values too.
        longLead.Reset();
        m_db.Exec("UPDATE Game SET Lead = 'X'");
        m_changed = true;
      }
    }

    // 2d, 2e.
    if (CheckDuplicatesOnOpen) FindDuplicates();
    // Compact's VACUUM ends the transaction, so the changes so far are committed here.
    Compact();
  }

  // 3. Text comparisons must ignore case everywhere; an old Game table is rebuilt.
  if (hasGame) {
    Statement sqlText =
        m_db.Prepare("SELECT sql FROM sqlite_master WHERE type='table' AND name='Game'");
    std::string text = sqlText.Step() ? sqlText.Text(0) : std::string();
    // Reset before a rebuild, since SQLite cannot drop a table while a statement still reads it.
    // With no stored SQL the text is empty and the table is rebuilt.
    sqlText.Reset();
    if (!ContainsNoCase(text, "NOCASE")) RebuildGameTable();
  }

  // 4.
  if (m_changed) Commit();
}

void TBDB::RebuildGameTable() {
  // Cached statements may use Game and would block the DROP.
  m_db.ClearCache();
  // Removes a TempGame left by a rebuild that did not finish.
  m_db.Exec("DROP TABLE IF EXISTS TempGame");
  m_db.Exec(GameTableSql("TempGame"));
  std::string columns = GameColumnList();
  // Works because step 2c has already added Lead, so every listed column exists in the old table.
  m_db.Exec("INSERT INTO TempGame (" + columns + ") SELECT " + columns + " FROM Game");
  m_db.Exec("DROP TABLE Game");
  m_db.Exec("ALTER TABLE TempGame RENAME TO Game");
  // Dropping Game took its index with it.
  m_db.Exec("CREATE INDEX IF NOT EXISTS aDeal ON Game(Deal)");
  m_changed = true;
}

void TBDB::FindDuplicates() {
  // Rows are duplicates when Deal, Date and South are equal without regard to case, and so are
  // the contract, declarer, result, auction and play: the rooms of one board with unknown date
  // and names share Deal, Date and South, but are different results, not copies. One row of
  // each group stays, the others are listed. Grouping once in memory gives the same list as
  // repeating the grouping query until no group is left.
  m_duplicates.assign(1, "-999");
  // Key: the eight compared columns, lower-cased, each ended by '\0'; NULL becomes "\x01" so it
  // differs from an empty text. Rows come in ID order, so the lowest ID of each group is kept.
  std::unordered_map<std::string, bool> seen;
  Statement rows = m_db.Prepare(
      "SELECT ID, Deal, Date, South, Contract, Declarer, Result, Auction, Play FROM Game "
      "ORDER BY ID");
  while (rows.Step()) {
    std::string key;
    for (int column = 1; column <= 8; ++column) {
      key += rows.IsNull(column) ? std::string("\x01") : LowerAscii(rows.Text(column));
      key += '\0';
    }
    if (!seen.emplace(std::move(key), true).second) m_duplicates.push_back(rows.Text(0));
  }
  // The list starts with one fixed entry, so the count of duplicates is its size minus one.
  size_t n = m_duplicates.size() - 1;
  if (n == 0) return;
  std::string question = host::Fill(host::Tr("%1 duplicate deals in this SQL file.\r\n\r\n"
                                             "Do you want to delete those duplicates?"),
                                    {std::to_string(n)});
  if (m_app.host.AskDeleteDuplicates(static_cast<int>(n), question)) {
    DeleteDeals(m_duplicates);
    m_changed = true;
  }
}

bool TBDB::TableExists(const std::string& name) {
  return IsOpen() && m_db.HasTable(name);
}

int TBDB::CountRows(const std::string& table) {
  if (!IsOpen() || !IsPlainName(table) || !TableExists(table)) return 0;
  // The name was checked by IsPlainName above and is quoted as well.
  Statement& st = m_db.Cached("SELECT Count(*) FROM " + QuoteIdentifier(table));
  int count = st.Step() ? static_cast<int>(st.Int(0)) : 0;
  st.Reset();
  return count;
}

std::string TBDB::GetLastID() {
  if (!IsOpen()) return "0";
  Statement& st =
      m_db.Cached("SELECT ID FROM Game WHERE typeof(ID) = 'integer' ORDER BY ID DESC LIMIT 1");
  std::string id = st.Step() && !st.IsNull(0) ? st.Text(0) : "0";
  st.Reset();
  return id;
}

void TBDB::LoadFirstLast() {
  // Cleared first, so a closed or empty database leaves them empty with GameCount 0.
  FirstID.clear();
  FirstDeal.clear();
  LastID.clear();
  LastDeal.clear();
  GameCount = 0;
  if (!IsOpen()) return;
  Statement first = m_db.Prepare("SELECT ID, Deal FROM Game ORDER BY ID ASC LIMIT 1");
  if (first.Step()) {
    FirstID = first.Text(0);
    FirstDeal = first.Text(1);
  }
  Statement last = m_db.Prepare("SELECT ID, Deal FROM Game ORDER BY ID DESC LIMIT 1");
  if (last.Step()) {
    LastID = last.Text(0);
    LastDeal = last.Text(1);
  }
  GameCount = CountRows("Game");
}

std::string TBDB::FetchGameStr(const std::string& id, const std::string& key,
                               const std::string& def) {
  if (!IsOpen()) return def;
  // An unknown key, or an ID out of range, returns def rather than failing.
  int pos = GameColumnIndex(key.empty() ? "0" : key);
  if (pos < gcID || pos > gcLead) return def;
  Statement& st =
      m_db.Cached("SELECT " + std::string(kGameColumnNames[pos]) + " FROM Game WHERE ID=?");
  st.BindID(1, id.empty() ? "0" : id);
  std::string value = st.Step() ? st.Text(0) : std::string();
  st.Reset();
  // A missing row, an empty value and "?" all give def.
  if (value.empty() || value == "?") return def;
  return value;
}

std::string TBDB::TotalScoreTable() {
  if (!TableExists("Data")) return {};
  Statement st = m_db.Prepare(
      "SELECT Value FROM Data WHERE lower(Key) = 'totalscoretable' AND trim(Value) <> '' "
      "AND Value <> '?' AND ID > 0 ORDER BY (ID = 1) DESC, ID ASC LIMIT 1");
  return st.Step() ? st.Text(0) : std::string();
}

std::string TBDB::FetchData(const std::string& id, const std::string& key, const std::string& def) {
  if (!IsOpen() || id.empty()) return def;
  // Key is matched lower-cased on both sides, so its case is ignored; no row leaves def.
  Statement& st = m_db.Cached("SELECT Value FROM Data WHERE ID=? AND lower(Key)=?");
  st.BindID(1, id).Bind(2, LowerAscii(key));
  std::string value = def;
  if (st.Step()) value = st.Text(0);
  st.Reset();
  return value;
}

void TBDB::FetchAllData(const std::string& id, DataList& list) {
  list.clear();
  if (!IsOpen()) return;
  Statement& st = m_db.Cached("SELECT Key, Value FROM Data WHERE ID=?");
  st.BindID(1, id);
  while (st.Step()) list.emplace_back(st.Text(0), st.Text(1));
  st.Reset();
}

void TBDB::StoreAllData(const std::string& id, const DataList& list) {
  for (const auto& [key, value] : list) SetData(id, key, value);
}

void TBDB::SetData(const std::string& id, const std::string& key, const std::string& value) {
  if (!IsOpen()) return;
  // Prepared once and rebound on each call.
  if (!m_setData.Valid()) m_setData = m_db.Prepare("INSERT OR REPLACE INTO Data VALUES(?,?,?)");
  Statement& st = m_setData;
  st.BindID(1, id).Bind(2, key);
  // An empty value is stored as "?"; score tables lose repeated blanks, so "1  2   3" is stored as
  // "1 2 3".
  if (value.empty()) {
    st.Bind(3, "?");
  } else if (EqualNoCase(key, "ScoreTable") || EqualNoCase(key, "TotalScoreTable")) {
    st.Bind(3, CollapseBlanks(value));
  } else {
    st.Bind(3, value);
  }
  st.Run();
}

void TBDB::UpdateGame(const std::string& id, const std::string& column, const std::string& value) {
  if (!IsOpen()) return;
  int pos = GameColumnIndex(column);
  // Unlike FetchGameStr, an unknown column throws; the SQL uses the column name from
  // kGameColumnNames, never the text passed in.
  if (pos < gcID || pos > gcLead) throw DbError("no such Game column: " + column, 0);
  Statement& st =
      m_db.Cached("UPDATE Game SET " + std::string(kGameColumnNames[pos]) + "=? WHERE ID=?");
  st.Bind(1, value).BindID(2, id).Run();
}

void TBDB::DeleteData(const std::string& id, const std::string& key) {
  if (!IsOpen()) return;
  Statement& st = m_db.Cached("DELETE FROM Data WHERE ID=? AND Key=?");
  st.BindID(1, id).Bind(2, key).Run();
}

void TBDB::StoreGame(const std::string& id, const GameRow& row) {
  if (!IsOpen()) return;
  if (!m_insertGame.Valid()) {
    m_insertGame = m_db.Prepare(
        "INSERT OR REPLACE INTO Game "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  }
  Statement& st = m_insertGame;
  st.BindID(1, id);
  // Parameter n takes row[n] and ID is parameter 1, so the numbering of the gc constants must
  // match the table's column order and the 28 marks.
  for (int pos = gcEvent; pos <= gcLead; ++pos) st.Bind(pos, row[pos]);
  st.Run();
}

bool TBDB::FetchGameRow(const std::string& id, GameRow& row, DataList& playerValues) {
  if (!IsOpen()) return false;
  // A deal without a Player row (appended after the analysis) is still read from Game alone.
  auto readRow = [&](Statement& st) {
    st.BindID(1, id);
    const bool found = st.Step();
    if (found) {
      // Statement column pos - 1 goes to row[pos]; the columns from kGameColumnCount on are
      // Player's and are appended, never cleared, to playerValues with their names.
      for (int pos = gcID; pos <= gcLead && pos - 1 < st.ColumnCount(); ++pos) {
        row[pos] = st.Text(pos - 1);
      }
      for (int column = kGameColumnCount; column < st.ColumnCount(); ++column) {
        playerValues.emplace_back(st.ColumnName(column), st.Text(column));
      }
    }
    st.Reset();
    return found;
  };
  if (TableExists("Player") &&
      readRow(m_db.Cached("SELECT * From Game INNER JOIN Player ON ID = IDNo WHERE ID =?"))) {
    return true;
  }
  return readRow(m_db.Cached("SELECT * From Game WHERE ID =?"));
}

void TBDB::ReadDeal(const std::string& id, TFillRecord& record, bool skipData) {
  // Data rows of another deal must not be read as this deal's score tables.
  if (skipData) {
    record.Data.clear();
  } else {
    FetchAllData(id, record.Data);
  }
  record.Load(id, *this);
}

void TBDB::SetFixedPlayer(const std::string& name, bool commit) {
  if (IsOpen()) {
    Statement& st = m_db.Cached("INSERT OR REPLACE INTO Data VALUES(?,?,?)");
    // File-wide values are stored under ID 0; m_app.fixedPlayer is set even when no file is open.
    st.Bind(1, 0).Bind(2, "FixedPlayer").Bind(3, name).Run();
    if (commit) Commit();
  }
  m_app.fixedPlayer = name;
}

void TBDB::DeleteDeals(const std::vector<std::string>& ids) {
  if (!IsOpen()) return;
  host::BusyScope busy(m_app.host);
  bool hasData = TableExists("Data");
  bool hasPlayer = TableExists("Player");
  // One statement per table and batch of IDs, the IDs bound as parameters.
  constexpr size_t kBatch = 500;
  for (size_t start = 0; start < ids.size(); start += kBatch) {
    size_t count = std::min(kBatch, ids.size() - start);
    std::string marks;
    for (size_t i = 0; i < count; ++i) marks += i ? ",?" : "?";
    auto run = [&](const std::string& table, const std::string& key) {
      Statement st = m_db.Prepare("DELETE FROM " + table + " WHERE " + key + " IN (" + marks + ")");
      for (size_t i = 0; i < count; ++i) st.BindID(static_cast<int>(i + 1), ids[start + i]);
      st.Run();
    };
    run("Game", "ID");
    if (hasData) run("Data", "ID");
    if (hasPlayer) run("Player", "IDNo");
  }
  // One Commit after every table and batch.
  Commit();
}

void TBDB::DropTable(const std::string& name) {
  if (!IsOpen()) return;
  // Commits even when the name is then rejected.
  Commit();
  if (!IsPlainName(name)) return;
  // Cached statements may read the table and would block the DROP.
  m_db.ClearCache();
  m_db.Exec("DROP TABLE IF EXISTS " + QuoteIdentifier(name));
}

void TBDB::CreatePlayerTable() {
  if (!IsOpen()) return;
  m_db.ClearCache();
  m_db.Exec("DROP TABLE IF EXISTS Player");
  m_db.Exec(PlayerTableSql());
  LastID = "0";
}

void TBDB::CheckDeclarers() {
  if (!IsOpen()) return;
  Statement st = m_db.Prepare(
      "SELECT ID FROM Game WHERE ifnull(Declarer,'') = '' AND ifnull(Contract,'') <> '' AND "
      "Contract <> 'Pass' ORDER BY ID");
  std::string ids;
  while (st.Step()) {
    if (!ids.empty()) ids += ", ";
    ids += st.Text(0);
  }
  if (!ids.empty()) {
    m_app.host.ShowMessage(host::Fill(
        host::Tr("A Contract exists but no Declarer for these ID numbers:\r\n%1"), {ids}));
  }
}

bool TBDB::BackupDatabase(const std::string& file) {
  if (!IsOpen()) return false;
  try {
    // The copy takes what is committed; the open transaction goes in first.
    Commit();
    m_db.BackupTo(file);
    return true;
  } catch (const DbError& e) {
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot write the backup %1:\r\n%2"), {file, e.what()}));
    return false;
  }
}

std::string TBDB::GetBackupSQLFileName(const std::string& aFile) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return GetBackupSQLFileName(aFile, local.tm_mon + 1, local.tm_mday);
}

std::string TBDB::GetBackupSQLFileName(const std::string& aFile, int month, int day) {
  // For file "club.sql", month 3 and day 7: base "club [Backup 3-7", name "club [Backup 3-7].sql".
  // If aFile already has the tag, the base is aFile cut before its first "]".
  std::string tag = "[Backup " + std::to_string(month) + "-" + std::to_string(day);
  std::string base;
  if (aFile.find(tag) != std::string::npos) {
    base = aFile.substr(0, aFile.find(']'));
  } else {
    // Drops the last four characters, the ".sql" of the name.
    base = aFile.substr(0, aFile.size() >= 4 ? aFile.size() - 4 : 0) + " " + tag;
  }
  std::string name = base + "].sql";
  std::error_code ec;
  // Letters a, b, c, ... after the base; after z two letters (aa, ab, ...).
  for (int n = 1; fs::exists(name, ec); ++n) {
    std::string letters;
    for (int k = n; k > 0; k = (k - 1) / 26)
      letters.insert(letters.begin(), char('a' + (k - 1) % 26));
    name = base + letters + "].sql";
  }
  return name;
}

void TBDB::Commit() {
  // A read-only file never commits; its transaction is rolled back in the destructor.
  if (!IsOpen() || m_readOnly) return;
  if (m_db.InTransaction()) m_db.Exec("COMMIT");
  m_db.Exec("BEGIN");
}

void TBDB::Compact() {
  if (!IsOpen() || m_readOnly) return;
  m_db.ClearCache();
  // VACUUM fails inside a transaction or while statements are pending, hence the cache clear and
  // the END; BEGIN then restores the open transaction.
  if (m_db.InTransaction()) m_db.Exec("END TRANSACTION");
  m_db.Exec("VACUUM");
  m_db.Exec("BEGIN TRANSACTION");
}

}  // namespace zarvo::files
