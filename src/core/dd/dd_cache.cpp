/*
 * Keeps double-dummy table texts keyed by deal in one SQLite table, inside a transaction that the
 * constructor begins, Commit closes and reopens, and the destructor commits. Any exception in
 * opening, Find, Store or Commit closes the database through TurnOff, after which every method
 * returns at once because IsOpen is false.
 */
#include "dd/dd_cache.h"

namespace zarvo::dd {

DDTableCache::DDTableCache(const std::filesystem::path& file) {
  try {
    m_db.Open(file.string(), true);
    m_db.Exec("CREATE TABLE IF NOT EXISTS DDTable (Deal TEXT PRIMARY KEY, Tbl TEXT NOT NULL)");
    // Small stays small: the oldest deals make room.
    files::Statement trim =
        m_db.Prepare("DELETE FROM DDTable WHERE rowid <= (SELECT max(rowid) FROM DDTable) - ?");
    // With a highest rowid of 200500 and kMaxDeals 200000, rows with rowid up to 500 are deleted,
    // keeping the newest 200000.
    trim.Bind(1, kMaxDeals).Run();
    m_db.Exec("BEGIN");
  } catch (const std::exception&) {
    TurnOff();
  }
}

DDTableCache::~DDTableCache() {
  if (!IsOpen()) return;
  try {
    m_db.Exec("COMMIT");
  } catch (const std::exception&) {
  }
}

std::optional<std::string> DDTableCache::Find(const std::string& plainDeal) {
  if (!IsOpen()) return std::nullopt;
  try {
    files::Statement& find = m_db.Cached("SELECT Tbl FROM DDTable WHERE Deal = ?");
    find.Bind(1, plainDeal);
    std::optional<std::string> table;
    if (find.Step()) table = find.Text(0);
    find.Reset();
    return table;
  } catch (const std::exception&) {
    TurnOff();
    return std::nullopt;
  }
}

void DDTableCache::Store(const std::string& plainDeal, const std::string& tableText) {
  if (!IsOpen()) return;
  try {
    // Replaced rows get a new rowid, so a deal met again counts as new.
    files::Statement& store = m_db.Cached("REPLACE INTO DDTable (Deal, Tbl) VALUES (?, ?)");
    store.Bind(1, plainDeal).Bind(2, tableText).Run();
  } catch (const std::exception&) {
    TurnOff();
  }
}

void DDTableCache::Commit() {
  if (!IsOpen()) return;
  try {
    m_db.Exec("COMMIT");
    // A new transaction starts at once, so later Stores stay batched until the next Commit or the
    // destructor.
    m_db.Exec("BEGIN");
  } catch (const std::exception&) {
    TurnOff();
  }
}

void DDTableCache::TurnOff() {
  try {
    m_db.Close();
  } catch (const std::exception&) {
  }
}

}  // namespace zarvo::dd
