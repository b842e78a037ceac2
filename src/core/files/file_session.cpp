/*
 * Opens a bridge file as a deal database session (TBDB plus a TFillRecord) and provides the
 * file-level work on it. A .PBN or .LIN source is converted into its database when the session is
 * built. ProcessDeal loads one deal into FillRecord, finds the other tables of the same board, and
 * reads notes and team names for the window. CopyRow is the single row copier behind appending,
 * merging, sorting and saving. New files are built at a ReplaceFile temporary path and moved into
 * place only at the end, and SaveDealsDialog decides between a PBN export, a new SQL file and
 * appending.
 */
#include "files/file_session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "files/deal_importer.h"
#include "files/game_columns.h"
#include "files/pbn_export.h"
#include "formats/lin_reader.h"
#include "formats/text_encoding.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "settings/replace_file.h"

namespace zarvo::files {

namespace fs = std::filesystem;

namespace {

using model::StartsWithNoCase;
using model::UpperAscii;

/// Windows-style names stored in older files use "\" between folders.
fs::path PathOf(const std::string& name) {
  // Every backslash becomes a slash before parsing, so "dir\x.pbn" gives the parent "dir" and the
  // file name "x.pbn" on any platform.
  std::string normalised = name;
  std::replace(normalised.begin(), normalised.end(), '\\', '/');
  return fs::path(normalised);
}

/// The database file a name stands for (the ".sql" of the same folder and base name).
std::string SqlPathOf(const std::string& fileName) {
  // Example: "games/week.pbn" gives "games/week.sql"; a name without an extension simply gets
  // ".sql".
  fs::path p = PathOf(fileName);
  p.replace_extension(".sql");
  return p.string();
}

// "?" is the value of an unset tag in a fresh record, so it counts as missing just like empty
// text.
bool IsMissing(const std::string& value) {
  return value.empty() || value == "?";
}

// The whole text must be a number, with no blanks: "12" gives 12, while "", " 12", "12a" and
// out-of-range values give def.
long long ToInt64(std::string_view text, long long def) {
  long long value = def;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return def;
  return value;
}

// Unlike ToInt64, spaces (not tabs) are trimmed at both ends first: " 7 " gives 7, but "+7" and
// "7x" give def, because from_chars accepts no plus sign.
int ToInt(std::string_view text, int def) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = def;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return def;
  return value;
}

/// The Game column list "ID,Event,...,Lead" for statements.
const std::string& GameColumnList() {
  // Built once, on first use. The order follows positions gcID through gcLead, so a SELECT and an
  // INSERT using this list line their columns up one to one.
  static const std::string list = [] {
    std::string text;
    for (int pos = gcID; pos <= gcLead; ++pos) {
      if (!text.empty()) text += ",";
      text += kGameColumnNames[pos];
    }
    return text;
  }();
  return list;
}

/// The Player table's analysis columns after IDNo.
constexpr std::array<std::string_view, 14> kPlayerColumns = {
    "Bottom",     "Partner", "Opp1",      "Opp2",   "FPResult", "FPScore",     "FPIMPs",
    "FPParScore", "FPVsPar", "DDBidding", "DDPlay", "FP",       "FilterCodes", "DecAdv"};

const std::string& PlayerColumnList() {
  // IDNo comes first, so column 0 of a row is the ID and columns 1..14 follow kPlayerColumns;
  // CopyRow relies on this numbering.
  static const std::string list = [] {
    std::string text = "IDNo";
    for (std::string_view column : kPlayerColumns) {
      text += ",";
      text += column;
    }
    return text;
  }();
  return list;
}

// Placeholders for an INSERT: Marks(3) gives "?,?,?", and Marks(0) gives "".
std::string Marks(int count) {
  std::string marks;
  for (int i = 0; i < count; ++i) marks += i ? ",?" : "?";
  return marks;
}

/// Copies column i of a row into parameter i + 1 of a statement, NULL kept as NULL.
void BindColumn(Statement& to, int parameter, const Statement& from, int column) {
  // Checking IsNull first keeps a NULL cell NULL in the copy, instead of binding its text form.
  if (from.IsNull(column)) {
    to.BindNull(parameter);
  } else {
    to.Bind(parameter, from.Text(column));
  }
}

// Uses the local calendar date; localtime_r is the POSIX thread-safe form, and tm_mon counts
// 0..11, hence the + 1.
void TodayMonthDay(int& month, int& day) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

/// "a".."z", then "aa", "ab", ...: the n-th (from 1) letter suffix of a new file name.
std::string LetterSuffix(int n) {
  // Bijective base 26. For n=1 the result is "a", and for 26 it is "z". For 27, (27-1)%26=0 gives
  // 'a', then k=1 gives another 'a', so "aa". For 28 the result is "ab". For n of 0 or less the
  // result is "".
  std::string letters;
  for (int k = n; k > 0; k = (k - 1) / 26)
    letters.insert(letters.begin(), char('a' + (k - 1) % 26));
  return letters;
}

}  // namespace

// Cuts at the first dot, not the last: "week.1.pbn" gives "week", and a name without a dot is
// returned whole.
std::string RemoveFileEXT(std::string_view name) {
  size_t dot = name.find('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// Deletes SQLite's rollback journal, WAL and shared-memory side files next to the database. Errors
// go to ec and are ignored, so files that are absent are no problem.
void RemoveDatabaseJournals(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

// The current session is closed before the commit, so the database is not held open while its file
// is replaced. If the commit throws, the previous file is reopened and the exception is passed on.
// On success the target is opened, and a target that fails to open leaves no session and returns
// false.
bool OpenReplacedDatabase(app::AppState& app, settings::ReplaceFile& replace) {
  const std::string previous = app.session ? app.session->SQLPath : std::string();
  app.session.reset();
  try {
    replace.Commit();
  } catch (const std::exception&) {
    if (!previous.empty()) app.session.reset(new TBridgeINI(app, previous, false));
    throw;
  }
  app.session.reset(new TBridgeINI(app, replace.Target(), true));
  if (app.session->IsOpen()) return true;
  app.session.reset();
  return false;
}

// A path that never existed also gives true, because remove then reports no error and exists is
// false afterwards.
bool RemoveDatabaseFile(const std::string& path) {
  RemoveDatabaseJournals(path);
  std::error_code ec;
  fs::remove(path, ec);
  return !ec && !fs::exists(path, ec);
}

// The last four characters are compared without case: "a.SQL" is kept, "a.pbn" becomes
// "a.pbn.sql", and "sql" (only three characters) becomes "sql.sql".
std::string WithSQLExtension(const std::string& path) {
  if (path.size() >= 4 && EqualNoCase(std::string_view(path).substr(path.size() - 4), ".sql")) {
    return path;
  }
  return path + ".sql";
}

// SourceTitle is the file name cut at its first dot ("week.pbn" gives "week"). Conversion and
// RestorePreviousAnalysis run only for a non-SQL source that opened. Commit runs in every case, so
// whatever the opening wrote is kept.
TBridgeINI::TBridgeINI(app::AppState& app, const std::string& fileName, bool checkDuplicatesOnOpen,
                       FileUse use)
    : TBDB(app, fileName, checkDuplicatesOnOpen, use), FillRecord(app) {
  SourceTitle = RemoveFileEXT(PathOf(fileName).filename().string());
  FillRecord.Clear();
  HasPlayerTable = TableExists("Player");
  if (!IsSQLSource && IsOpen()) {
    ConvertSourceFile(fileName);
    RestorePreviousAnalysis();
  }
  Commit();
}

// The whole source is read as lines first; a file that cannot be read or is empty returns before
// the busy indicator appears. The LIN lines are joined without separators, because the LIN reader
// takes one text.
void TBridgeINI::ConvertSourceFile(const std::string& fileName) {
  const fs::path path = PathOf(fileName);
  const std::string ext = UpperAscii(path.extension().string());
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    m_app.host.ShowMessage(host::Fill(host::Tr("File not found:  %1"), {fileName}));
    return;
  }
  // Reset first, so a read that fails early leaves an empty summary and not the previous file's.
  LastRead = TReadSummary{};
  std::optional<std::vector<std::string>> lines = formats::ReadTextFileLines(path);
  if (!lines || lines->empty()) return;
  host::BusyScope busy(m_app.host);
  if (ext == ".PBN") {
    // New deals follow the database's last ID: a last ID of "40" makes the first new deal 41, and
    // an empty or non-numeric last ID makes it 1.
    const int firstId = static_cast<int>(ToInt64(GetLastID(), 0)) + 1;
    formats::ReadResult result = ReadPbn(*lines, fileName, firstId, *this);
    LastRead = {result.deals, result.invalid, result.messages};
    // The reader's messages are kept and shown once, as a summary, with the first deal.
    Errors.insert(Errors.end(), result.messages.begin(), result.messages.end());
  } else if (ext == ".LIN") {
    std::string text;
    for (const std::string& line : *lines) text += line;
    // The LIN reader shows its few messages itself, as it meets them.
    formats::ReadResult result = ReadLinText(text, path.filename().string(),
                                             formats::LinFileDate(path.string()), *this, m_app);
    LastRead = {result.deals, result.invalid, result.messages};
  } else {
    m_app.host.ShowMessage(host::Tr("Only .PBN, .LIN and .SQL files can be read."));
  }
  Commit();
}

// Shows the count and at most the first four messages. With target the text is appended there
// instead of shown. Errors is cleared either way, so each batch is reported once.
void TBridgeINI::ShowErrors(std::vector<std::string>* target) {
  if (Errors.empty()) return;
  std::string text = host::Fill(host::Tr("%1 errors found in %2\r\n\r\n"),
                                {std::to_string(Errors.size()), SourceTitle});
  for (size_t i = 0; i < Errors.size() && i < 4; ++i) text += Errors[i] + "\r\n";
  if (target) {
    target->push_back(text);
  } else {
    m_app.host.ShowMessage(text);
  }
  Errors.clear();
}

// Example: Event "Club Pairs" and SourceTitle "week" give "Club Pairs  -  week"; a missing Event
// gives just "week". TitleSuffix, when present, is added the same way.
std::string TBridgeINI::GetTitle() const {
  const std::string& event = FillRecord.Tag(gcEvent);
  std::string title = IsMissing(event) ? SourceTitle : event + "  -  " + SourceTitle;
  if (!FillRecord.TitleSuffix.empty()) title += "  -  " + FillRecord.TitleSuffix;
  return title;
}

// The table list is cached by deal text and rebuilt only when the board's Deal differs from
// TableDeal or the list is empty. Moving between tables of one board therefore only recomputes
// TableIndex. ProcessDeal must set the Deal tag before calling this.
void TBridgeINI::FindTables() {
  const std::string& deal = FillRecord.Tag(gcDeal);
  const std::string& id = FillRecord.ID;
  if (deal != TableDeal || TableIDs.empty()) {
    TableDeal = deal;
    TableIDs.clear();
    if (IsMissing(deal)) {
      // Deals without a deal text are no tables of one board.
      if (!id.empty()) TableIDs.push_back(id);
    } else if (IsOpen()) {
      // "Exactly this Deal": the column compares without case, the board must not.
      Statement& st =
          m_db.Cached("SELECT ID FROM Game WHERE Deal=?1 AND Deal=?1 COLLATE BINARY ORDER BY ID");
      st.Bind(1, deal);
      while (st.Step()) TableIDs.push_back(st.Text(0));
      st.Reset();
    }
    // A board played at one table (or none) gets the single name "Open".
    if (TableIDs.size() > 1) {
      AssignRooms();
    } else {
      TableNames.assign(1, "Open");
    }
  }
  auto it = std::find(TableIDs.begin(), TableIDs.end(), id);
  // TableIndex is -1 when the record's ID is not among the tables found.
  TableIndex = it == TableIDs.end() ? -1 : static_cast<int>(it - TableIDs.begin());
}

// Only tables with an empty Room are named and written. The first gets "Open", later ones get
// "Closed", and each name is the North player, or the table's index when North is empty.
// TeamNames[1] ends up as the last such table's name. The Room is stored in the database and, for
// the shown deal, also in its tag.
void TBridgeINI::AssignRooms() {
  TableNames.clear();
  for (size_t i = 0; i < TableIDs.size(); ++i) {
    const std::string& tableId = TableIDs[i];
    if (!FetchGameStr(tableId, "Room", "").empty()) continue;
    std::string name = FetchGameStr(tableId, "North", "");
    if (name.empty()) name = std::to_string(i);
    TableNames.push_back(name);
    TeamNames[i == 0 ? 0 : 1] = name;
    const char* room = i == 0 ? "Open" : "Closed";
    UpdateGame(tableId, "Room", room);
    if (tableId == FillRecord.ID) FillRecord.Tag(gcRoom) = room;
  }
}

// Comparison data exists only for a board with exactly two tables. A missing or non-numeric Result
// reads as 0.
bool TBridgeINI::LoadOtherTable() {
  OtherTable = TOtherTable{};
  if (TableIDs.size() != 2) return false;
  OtherTable.ID = TableIDs[0] == FillRecord.ID ? TableIDs[1] : TableIDs[0];
  OtherTable.Contract = FetchGameStr(OtherTable.ID, "Contract", "");
  OtherTable.Declarer = FetchGameStr(OtherTable.ID, "Declarer", "");
  OtherTable.Result = ToInt(FetchGameStr(OtherTable.ID, "Result", "0"), 0);
  return true;
}

// "Note1" becomes "01=..." so that text sorting puts note 2 before note 10. A bare "Note" key is
// skipped. The prefix is matched without case, and numbers of three or more digits are left as
// they are.
std::vector<std::string> AuctionNotes(const DataList& data) {
  std::vector<std::string> notes;
  for (const auto& [key, value] : data) {
    if (!StartsWithNoCase(key, "Note") || key.size() <= 4) continue;
    std::string number = key.substr(4);
    if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
    notes.push_back(number + "=" + value);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

void TBridgeINI::LoadNotes() {
  Notes = AuctionNotes(FillRecord.Data);
}

// The text after "PlayNote" is used as it stands and sorted as text.
void TBridgeINI::LoadPlayNotes() {
  PlayNotes.clear();
  for (const auto& [key, value] : FillRecord.Data) {
    if (!StartsWithNoCase(key, "PlayNote") || key.size() <= 8) continue;
    PlayNotes.push_back(key.substr(8) + "=" + value);
  }
  std::sort(PlayNotes.begin(), PlayNotes.end());
}

// TeamNames lists the fixed player's side first: if the fixed player is found, without case, in
// the East or West tag, EW comes first. Otherwise, including when the player is not found, NS
// comes first.
void TBridgeINI::LoadTeams() {
  TeamNS = FillRecord.DataValue("TeamNS");
  TeamEW = FillRecord.DataValue("TeamEW");
  if (IsMissing(TeamNS)) TeamNS.clear();
  if (IsMissing(TeamEW)) TeamEW.clear();
  // Without team rows the names AssignRooms gave the tables stay.
  if (TeamNS.empty() && TeamEW.empty()) return;
  bool fixedSitsEW = false;
  if (!m_app.fixedPlayer.empty()) {
    for (int pos : {gcNorth, gcEast, gcSouth, gcWest}) {
      if (EqualNoCase(FillRecord.Tag(pos), m_app.fixedPlayer)) {
        fixedSitsEW = pos == gcEast || pos == gcWest;
        break;
      }
    }
  }
  TeamNames = fixedSitsEW ? std::array<std::string, 2>{TeamEW, TeamNS}
                          : std::array<std::string, 2>{TeamNS, TeamEW};
}

// Returns the ID actually loaded, which differs from id when step 2 moves to the fixed player's
// table. FindTables first runs for the requested id, and step 2 may then overwrite TableIndex.
std::string TBridgeINI::ProcessDeal(const std::string& id, bool byNextPrior) {
  std::string current = id;
  // 1. The board's tables.
  FillRecord.ID = current;
  FillRecord.Tag(gcDeal) = FetchGameStr(current, "Deal", "?");
  FindTables();
  // 2. Moving to another board shows the table where the fixed player sat.
  if (byNextPrior && TableIDs.size() > 1 && !m_app.fixedPlayer.empty()) {
    // Names are compared in upper case. The first table in TableIDs order where the fixed player
    // holds any seat is taken.
    std::string fixed = UpperAscii(m_app.fixedPlayer);
    for (size_t i = 0; i < TableIDs.size(); ++i) {
      bool found = false;
      for (const char* seat : {"West", "North", "East", "South"}) {
        if (UpperAscii(FetchGameStr(TableIDs[i], seat, "")) == fixed) found = true;
      }
      if (found) {
        current = TableIDs[i];
        TableIndex = static_cast<int>(i);
        break;
      }
    }
  }
  // 3. The deal itself, its hands counted by the file's points measure.
  FillRecord.PtType = PtType;
  // ReadDeal refills the whole record, including ParContract and ParDeclarer, which step 5 relies
  // on.
  ReadDeal(current, FillRecord, false);
  Notes.clear();
  PlayNotes.clear();
  LoadNotes();
  LoadPlayNotes();
  ScoreTableOffered = !FillRecord.DataValue("ScoreTable").empty();
  LoadTeams();
  // 4. Reader errors, once.
  ShowErrors();
  // 5. Without a recorded contract the deal is played in its par contract.
  const std::string& contract = FillRecord.Tag(gcContract);
  // A Contract tag of at most one character other than "P" (for example "?" or "") counts as
  // unrecorded, so SetContract takes the par contract and declarer.
  ContractFromPar = contract.size() <= 1 && contract != "P";
  if (ContractFromPar) {
    FillRecord.SetContract(FillRecord.ParContract);
    FillRecord.Declarer = FillRecord.ParDeclarer;
  }
  return current;
}

// Parameters bind from 1 in list order. A database error yields an empty list, not a partial one.
std::vector<std::string> TBridgeINI::ListIDs(const std::string& sql,
                                             const std::vector<std::string>& params) {
  std::vector<std::string> ids;
  if (!IsOpen()) return ids;
  try {
    Statement st = m_db.Prepare(sql);
    for (size_t k = 0; k < params.size(); ++k) st.Bind(static_cast<int>(k + 1), params[k]);
    while (st.Step()) ids.push_back(st.Text(0));
  } catch (const DbError&) {
    ids.clear();
  }
  return ids;
}

std::vector<std::string> TBridgeINI::AllIDs() {
  return ListIDs("SELECT ID FROM Game ORDER BY ID");
}

// When both paths exist, equivalent() recognises one file reached by different names. Otherwise
// the normalised path texts are compared, which also covers a target that does not exist yet.
bool TBridgeINI::IsOwnFile(const std::string& path) const {
  std::error_code ec;
  fs::path own(SQLPath);
  fs::path other = PathOf(path);
  if (fs::exists(own, ec) && fs::exists(other, ec)) return fs::equivalent(own, other, ec);
  return fs::weakly_canonical(own, ec) == fs::weakly_canonical(other, ec);
}

void TBridgeINI::CopyRow(TBDB& from, const std::string& id, TBDB& to, const std::string& newId,
                         bool withPlayer) {
  // Cached statements are kept per database and reused for every row, so each is Reset after use.
  // Column 0 (the ID) is replaced by newId.
  Statement& row = from.Db().Cached("SELECT " + GameColumnList() + " FROM Game WHERE ID=?");
  row.BindID(1, id);
  if (row.Step()) {
    // INSERT OR REPLACE: a row already holding newId in the target is overwritten.
    Statement& insert = to.Db().Cached("INSERT OR REPLACE INTO Game (" + GameColumnList() +
                                       ") VALUES(" + Marks(kGameColumnCount) + ")");
    insert.BindID(1, newId);
    for (int column = 1; column < kGameColumnCount; ++column) {
      BindColumn(insert, column + 1, row, column);
    }
    insert.Run();
  }
  row.Reset();
  // Data rows of ID 0 belong to the file (FixedPlayer, Version), not to a deal.
  if (id != "0") {
    DataList data;
    from.FetchAllData(id, data);
    to.StoreAllData(newId, data);
  }
  // The Player row is copied only when asked for and present; a deal without one gets none.
  if (withPlayer) {
    Statement& player =
        from.Db().Cached("SELECT " + PlayerColumnList() + " FROM Player WHERE IDNo=?");
    player.BindID(1, id);
    if (player.Step()) {
      Statement& insert =
          to.Db().Cached("INSERT OR REPLACE INTO Player (" + PlayerColumnList() + ") VALUES(" +
                         Marks(static_cast<int>(kPlayerColumns.size()) + 1) + ")");
      insert.BindID(1, newId);
      for (int column = 1; column <= static_cast<int>(kPlayerColumns.size()); ++column) {
        BindColumn(insert, column + 1, player, column);
      }
      insert.Run();
    }
    player.Reset();
  }
}

// The copy gets the target's last ID + 1 (1 for an empty target). A deal missing from this file,
// or a closed database, gives "".
std::string TBridgeINI::CopyDealTo(const std::string& id, TBDB& target) {
  if (!IsOpen() || !target.IsOpen() || id.empty()) return "";
  if (FetchGameStr(id, "ID", "").empty()) return "";
  std::string newId = std::to_string(ToInt64(target.GetLastID(), 0) + 1);
  CopyRow(*this, id, target, newId, false);
  return newId;
}

// Returns the number of deals copied, or -1 when the target could not be opened or refused. mode
// selects the shown deal, the filtered list (IDListSQL with its parameters) or every deal.
int TBridgeINI::AppendDealsTo(const std::string& fileName, int mode) {
  std::vector<std::string> ids;
  if (mode == smCurrentDeal) {
    if (!FillRecord.ID.empty()) ids.push_back(FillRecord.ID);
  } else if (mode == smFiltered) {
    ids = ListIDs(IDListSQL, IDListParams);
  } else {
    ids = AllIDs();
  }
  const std::string path = SqlPathOf(fileName);
  // Appending to this very file goes through our own connection: a second one would wait
  // for our open transaction.
  const bool own = IsOwnFile(path);
  std::optional<TBDB> other;
  if (!own) {
    other.emplace(m_app, fileName, true);
    if (!other->IsOpen()) return -1;
  }
  TBDB& target = own ? static_cast<TBDB&>(*this) : *other;
  try {
    // New IDs follow the largest numeric ID; a deal numbered otherwise could be overwritten.
    Statement named = target.Db().Prepare(
        "SELECT ID FROM Game WHERE typeof(ID) <> 'integer' ORDER BY ID LIMIT 1");
    // A single non-integer ID in the target refuses the whole append before anything is written.
    if (named.Step()) {
      const std::string id = named.Text(0);
      m_app.host.ShowMessage(host::Fill(
          host::Tr(
              "Cannot append to %1:\r\nits deal ID \"%2\" is not a number; nothing was appended."),
          {path, id}));
      return -1;
    }
    // Replaces the check statement with an empty one, ending it before the copy writes through the
    // same connection.
    named = Statement();
    int copied = 0;
    for (const std::string& id : ids) copied += CopyDealTo(id, target).empty() ? 0 : 1;
    target.Commit();
    return copied;
  } catch (const DbError& e) {
    // Nothing of a failed append stays in the target.
    try {
      // The cache is cleared before ROLLBACK. On this file's own connection a new BEGIN reopens
      // the transaction the session works inside.
      target.Db().ClearCache();
      if (target.Db().InTransaction()) target.Db().Exec("ROLLBACK");
      if (own) target.Db().Exec("BEGIN");
    } catch (const DbError&) {
    }
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot append to the deal database %1:\r\n%2"), {path, e.what()}));
    return -1;
  }
}

// ProcessEvents lets the interface run, and that is where abort can become set; false means stop.
bool TBridgeINI::Step(int position, int maximum, bool progress) {
  if (progress) m_app.host.SetProgress(position, maximum, "");
  m_app.host.ProcessEvents();
  return !m_app.abort;
}

// IDs are renumbered 1..n in list order. Writing onto the open file is refused. A run stopped by
// Step still commits and takes the file's place with the deals copied so far, but returns false.
bool TBridgeINI::WriteNewFile(const std::string& fileName, const std::vector<std::string>& ids,
                              bool withPlayer, const DataList& fileData, bool progress) {
  const std::string path = WithSQLExtension(PathOf(fileName).string());
  if (!IsOpen() || IsOwnFile(path)) return false;
  // The file is built beside its place and put there only when complete: an old file of
  // that name stays as it was until then, and whenever the writing fails.
  settings::ReplaceFile replace(path);
  m_app.abort = false;
  bool complete = true;
  {
    // The target lives only in this block, so its database is closed before replace moves the
    // file.
    TBDB target(m_app, replace.TempPath(), false);
    if (!target.IsOpen()) return false;
    if (withPlayer) target.CreatePlayerTable();
    target.StoreAllData("0", fileData);
    const int count = static_cast<int>(ids.size());
    for (int i = 0; i < count; ++i) {
      if (!Step(i, count, progress)) {
        complete = false;
        break;
      }
      CopyRow(*this, ids[i], target, std::to_string(i + 1), withPlayer);
    }
    // (0, 0) clears the progress display.
    if (progress) m_app.host.SetProgress(0, 0, "");
    target.Commit();
  }
  try {
    RemoveDatabaseJournals(path);
    replace.Commit();
  } catch (const std::system_error& e) {
    m_app.host.ShowMessage(
        host::Fill(host::Tr("Cannot write %1:\r\n%2"), {path, e.code().message()}));
    return false;
  }
  return complete;
}

bool TBridgeINI::SaveAllAsSQL(const std::string& fileName, bool progress) {
  return WriteNewFile(fileName, AllIDs(), false, {}, progress);
}

// IDs missing from this file are dropped, and for duplicates the first occurrence keeps its place
// in the order.
bool TBridgeINI::SaveListAsSQL(const std::string& fileName, const std::vector<std::string>& ids,
                               bool progress) {
  // Only deals of this file; an ID listed twice is written once.
  std::vector<std::string> present;
  for (const std::string& id : ids) {
    if (FetchGameStr(id, "ID", "").empty()) continue;
    if (std::find(present.begin(), present.end(), id) == present.end()) present.push_back(id);
  }
  return WriteNewFile(fileName, present, false, {}, progress);
}

// Source IDs are shifted past this file's last ID: with last ID 40, source IDs 1..12 become
// 41..52. A stop still commits the rows copied so far and returns false.
bool TBridgeINI::MergeFile(const std::string& fileName, bool progress, FileUse use) {
  if (!IsOpen()) return false;
  const long long base = ToInt64(GetLastID(), 0);
  std::error_code ec;
  if (!fs::is_regular_file(PathOf(fileName), ec)) {
    m_app.host.ShowMessage(host::Fill(host::Tr("File not found:  %1"), {fileName}));
    return false;
  }
  TBDB source(m_app, fileName, true, use);
  if (!source.IsOpen()) return false;
  const int count = source.CountRows("Game");

  // The analysis of both files holds only when it was made for the same fixed player.
  bool copyPlayer = false;
  // The Player table is dropped when the source lacks one or its FixedPlayer differs from the
  // program's current one, so no deal is left with an analysis made for another player.
  if (TableExists("Player")) {
    std::string sourcePlayer = source.FetchData("0", "FixedPlayer", "");
    if (sourcePlayer == m_app.fixedPlayer && source.TableExists("Player")) {
      copyPlayer = true;
    } else {
      DropTable("Player");
      HasPlayerTable = false;
    }
  }

  std::vector<long long> ids;
  {
    // IDs are read as integers so the shift is arithmetic.
    Statement st = source.Db().Prepare("SELECT ID FROM Game ORDER BY ID");
    while (st.Step()) ids.push_back(st.Int(0));
  }
  bool complete = true;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!Step(static_cast<int>(i), count, progress)) {
      complete = false;
      break;
    }
    CopyRow(source, std::to_string(ids[i]), *this, std::to_string(ids[i] + base), copyPlayer);
  }
  if (progress) m_app.host.SetProgress(0, 0, "");
  Commit();
  return complete;
}

// Deals are written in Date order, with ID breaking ties. The file's FixedPlayer, or else the
// program's, and the Version are stored under ID 0. Player rows are copied when this file has the
// table.
bool TBridgeINI::SortByDate(const std::string& fileName, bool progress) {
  if (!IsOpen()) return false;
  DataList fileData;
  std::string fixedPlayer = FetchData("0", "FixedPlayer", "");
  if (IsMissing(fixedPlayer)) fixedPlayer = m_app.fixedPlayer;
  if (!fixedPlayer.empty()) fileData.emplace_back("FixedPlayer", fixedPlayer);
  fileData.emplace_back("Version", ZARVO_VERSION_TEXT);
  return WriteNewFile(fileName, ListIDs("SELECT ID FROM Game ORDER BY Date, ID"),
                      TableExists("Player"), fileData, progress);
}

// Returns srRefused (cancelled, refused or stopped), srNothing (failed) or srWritten. The
// extension check is case-sensitive, so ".SQL" and ".PBN" are refused.
int TBridgeINI::SaveDealsDialog(int mode, const std::string& fileName, bool noPrompt,
                                const std::vector<std::string>& ids, const std::string& baseName,
                                const std::string& extension) {
  // 1, 2. The proposal and the dialog.
  std::string proposed =
      !fileName.empty() ? fileName : GetNewFileName(m_app.lastFolder, baseName + " ", extension);
  host::SaveFileRequest request;
  fs::path proposedPath = PathOf(proposed);
  request.proposedName = proposedPath.filename().string();
  request.folder =
      proposedPath.has_parent_path() ? proposedPath.parent_path().string() : m_app.lastFolder;
  if (extension == ".sql") {
    request.filter =
        host::Tr("SQL Bridge File") + "|*.sql|" + host::Tr("PBN Bridge File") + "|*.pbn";
  } else if (extension == ".pbn") {
    request.filter =
        host::Tr("PBN Bridge File") + "|*.pbn|" + host::Tr("SQL Bridge File") + "|*.sql";
  } else {
    request.filter = host::Tr("Bridge Files") + "|*.pbn;*.sql";
  }
  std::optional<std::string> chosen = m_app.host.ChooseSaveFile(request);
  if (!chosen || chosen->empty()) return srRefused;
  std::string path = *chosen;
  SaveFileName = path;

  // 3.
  fs::path chosenPath = PathOf(path);
  if (chosenPath.has_parent_path()) m_app.lastFolder = chosenPath.parent_path().string();
  std::string ext = chosenPath.extension().string();
  if (ext != ".sql" && ext != ".pbn") {
    m_app.host.ShowMessage(host::Tr("Only .sql or .pbn file types are allowed"));
    return srRefused;
  }
  const bool isSQL = ext == ".sql";

  // 4. An existing file is replaced or appended to.
  std::error_code ec;
  // For this session's own SQL file only appending is offered. With noPrompt any other existing
  // file is replaced without a question.
  if (fs::exists(chosenPath, ec)) {
    // The open file cannot be replaced under its own connection; it can only grow.
    bool own = isSQL && IsOwnFile(path);
    bool replace = noPrompt && !own;
    if (!noPrompt && !own) {
      replace =
          m_app.host.AskYesNo(host::Fill(host::Tr("Replace this existing file: %1?"), {path}));
    }
    if (!replace) {
      if (!m_app.host.AskYesNo(host::Fill(host::Tr("Append to the end of this file: %1?"), {path})))
        return srRefused;
      if (!isSQL) {
        // A PBN file grows by the deals written after its last one.
        const int written = WritePbn(path, mode, ids, true);
        if (written == srWritten) m_app.host.ShowMessage(host::Tr("Deal(s) appended to file"));
        return written;
      }
      const int appended = AppendDealsTo(path, mode);
      LoadFirstLast();
      if (appended < 0) return srNothing;
      m_app.host.ShowMessage(host::Tr("Deal(s) appended to file"));
      return srWritten;
    }
    // The old file is replaced only by a complete new one.
  }

  // 5, 6.
  bool written = false;
  try {
    // A PBN save returns the export's own code, and WritePbn handles its messages.
    if (!isSQL) return WritePbn(path, mode, ids);
    written = mode == smIDList ? SaveListAsSQL(path, ids, true) : SaveAllAsSQL(path, true);
  } catch (const DbError& e) {
    LoadFirstLast();
    m_app.host.ShowMessage(host::Fill(host::Tr("Cannot write %1:\r\n%2"), {path, e.what()}));
    return srNothing;
  }
  LoadFirstLast();
  // Stopped with Escape: the deals so far are in the file, without the closing message.
  if (!written) return m_app.abort ? srRefused : srNothing;
  if (!WriteSilently) m_app.host.ShowMessage(host::Fill(host::Tr("SQL file written: %1"), {path}));
  return srWritten;
}

// Returns srNothing when the export could not write (already reported), srRefused when stopped,
// and srWritten otherwise. The closing message is skipped for appends and with WriteSilently.
int TBridgeINI::WritePbn(const std::string& fileName, int mode, const std::vector<std::string>& ids,
                         bool append) {
  PbnExportOptions options;
  options.append = append;
  options.mode = mode;
  options.forJack = ForJack;
  options.shownID = FillRecord.ID;
  options.idListSQL = IDListSQL;
  options.idListParams = IDListParams;
  options.ids = ids;
  // The export reads every deal on its own, so the current deal stays as it is shown.
  const PbnExportResult result = ExportPBN(*this, fileName, options);
  LoadFirstLast();
  // A file that could not be written has been reported by the export; one stopped with
  // Escape keeps the deals so far, without the closing message.
  if (!result.written) return srNothing;
  if (result.aborted) return srRefused;
  if (!WriteSilently && !append)
    m_app.host.ShowMessage(host::Fill(host::Tr("PBN file written: %1"), {fileName}));
  return srWritten;
}

std::string TBridgeINI::GetNewFileName(const std::string& folder, const std::string& header,
                                       const std::string& extension) {
  int month = 1;
  int day = 1;
  TodayMonthDay(month, day);
  return GetNewFileName(folder, header, extension, month, day);
}

// Example: folder "x", header "DD Merge ", ".sql" on month 5, day 3 gives "x/DD Merge 5-3.sql". If
// that exists, "5-3a", "5-3b" and so on are tried until a free name is found. A separator is added
// only when the folder lacks one.
std::string TBridgeINI::GetNewFileName(const std::string& folder, const std::string& header,
                                       const std::string& extension, int month, int day) {
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  std::string base = dir + header + std::to_string(month) + "-" + std::to_string(day);
  std::string name = base + extension;
  std::error_code ec;
  for (int n = 1; fs::exists(PathOf(name), ec); ++n) name = base + LetterSuffix(n) + extension;
  return name;
}

// Lines are split at CR, and every LF and double quote is removed. The first line's ';'-separated
// columns are each cut at their first backslash and joined with trailing spaces: "Name\x;Score"
// gives "Name Score ". Non-empty later lines follow, each after CRLF. An empty s gives " ".
std::string TBridgeINI::ReadFixedTable(const std::string& s) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\r', start);
    std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    line.erase(
        std::remove_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '"'; }),
        line.end());
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (lines.empty()) return "";
  std::string header;
  size_t pos = 0;
  const std::string& columnList = lines[0];
  while (pos <= columnList.size()) {
    size_t end = columnList.find(';', pos);
    std::string column =
        columnList.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    header += column.substr(0, column.find('\\')) + " ";
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  std::string text = header;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    text += "\r\n" + lines[i];
  }
  return text;
}

}  // namespace zarvo::files
