/*
 * Wraps a SQLite connection and its prepared statements in owning types that throw DbError on
 * failure. Statement owns one prepared statement, finalizes it on destruction and can be moved but
 * not copied; it binds parameters, steps rows and reads columns of the current row. SqliteDb owns
 * the connection, opens and closes it, runs plain SQL, and keeps a cache of statements keyed by
 * their SQL text that hands back a reset statement on each request. Close and ClearCache finalize
 * the cached statements, so references from Cached must not be used after either call.
 */
#include "files/sqlite_db.h"

#include <sqlite3.h>

#include <charconv>

namespace zarvo::files {

namespace {

// The message reads "context: engine message"; without a connection the text comes from the result
// code alone.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view context) {
  std::string message(context);
  if (!message.empty()) message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw DbError(message, code);
}

}  // namespace

// The SQL text is passed as the error context, so a failing prepare names its statement.
Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    // m_stmt may be null after a failed prepare; finalizing null does nothing.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    Fail(db, rc, sql);
  }
}

Statement::~Statement() {
  sqlite3_finalize(m_stmt);
}

// The moved-from statement keeps a null handle, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt), m_db(other.m_db) {
  other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held so far is finalized before the other one is taken; the self-move check
    // keeps a statement from finalizing itself.
    sqlite3_finalize(m_stmt);
    m_stmt = other.m_stmt;
    m_db = other.m_db;
    other.m_stmt = nullptr;
  }
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the viewed
  // string may end before Step.
  int rc = sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Fail(m_db, rc, "bind");
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  int rc = sqlite3_bind_int64(m_stmt, index, value);
  if (rc != SQLITE_OK) Fail(m_db, rc, "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  int rc = sqlite3_bind_null(m_stmt, index);
  if (rc != SQLITE_OK) Fail(m_db, rc, "bind");
  return *this;
}

// "42" binds as the integer 42 and "-7" as -7; "", "42a" or " 42" bind as text.
Statement& Statement::BindID(int index, std::string_view id) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (ec == std::errc() && end == id.data() + id.size() && !id.empty()) return Bind(index, value);
  return Bind(index, id);
}

bool Statement::Step() {
  int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The SQL text is copied before the reset, which leaves the statement ready to step again after
  // the throw.
  std::string sql = sqlite3_sql(m_stmt) ? sqlite3_sql(m_stmt) : "";
  sqlite3_reset(m_stmt);
  Fail(m_db, rc, sql);
}

void Statement::Run() {
  // Rows are discarded; Reset then clears the bindings as well.
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  // sqlite3_reset keeps bound values; clearing the bindings sets them all to NULL so none carry
  // into the next use.
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

int Statement::ColumnCount() const {
  return sqlite3_column_count(m_stmt);
}

std::string Statement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(m_stmt, column);
  return name ? name : "";
}

std::string Statement::Text(int column) const {
  // The text is fetched before the byte count, which then measures the converted text. NULL gives
  // "", like empty text; IsNull tells the two apart.
  const unsigned char* text = sqlite3_column_text(m_stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_stmt, column));
}

int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(m_stmt, column);
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

SqliteDb::~SqliteDb() {
  Close();
}

void SqliteDb::Open(const std::string& path, bool create) {
  // Reopening first releases the current connection and its cached statements.
  Close();
  // A connection is used by one thread only (the user-interface thread), so the engine need
  // not lock around every call.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
  // SQLite may hand back a connection even when opening fails, and it must be closed.
  if (rc != SQLITE_OK) {
    std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    sqlite3_close(m_db);
    m_db = nullptr;
    throw DbError(message, rc);
  }
  // Another program holding the file briefly (a backup, a second window) should not fail
  // the first statement at once.
  sqlite3_busy_timeout(m_db, 2000);
  // A conversion of thousands of deals runs in one transaction; a larger page cache keeps it
  // from spilling to the file before the commit.
  sqlite3_exec(m_db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
  // With extended codes off, DbError carries primary result codes.
  sqlite3_extended_result_codes(m_db, 0);
}

void SqliteDb::Close() {
  // The cache is cleared first so its statements are finalized before the connection closes;
  // otherwise sqlite3_close_v2 would keep the connection alive until they were.
  m_cache.clear();
  if (m_db) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

bool SqliteDb::IsReadOnly() const {
  // sqlite3_db_readonly gives -1 when there is no "main" database; only 1 counts as read-only.
  return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqliteDb::Exec(std::string_view sql) {
  std::string text(sql);
  char* error = nullptr;
  // sqlite3_exec runs each statement in the text in turn and stops at the first failure;
  // statements before it stay applied.
  int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = text + ": " + (error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    throw DbError(message, rc);
  }
}

Statement SqliteDb::Prepare(std::string_view sql) {
  return Statement(m_db, sql);
}

Statement& SqliteDb::Cached(const std::string& sql) {
  auto it = m_cache.find(sql);
  if (it == m_cache.end()) {
    // The first use prepares and keeps the statement; a later use resets it and clears its
    // bindings, so the caller must bind again each time.
    it = m_cache.emplace(sql, std::make_unique<Statement>(m_db, sql)).first;
  } else {
    it->second->Reset();
  }
  return *it->second;
}

void SqliteDb::ClearCache() {
  m_cache.clear();
}

bool SqliteDb::HasTable(const std::string& name) const {
  // With a null column name the call only checks that the table exists in "main".
  return m_db && sqlite3_table_column_metadata(m_db, "main", name.c_str(), nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDb::InTransaction() const {
  // Autocommit is off while an explicit transaction is open.
  return m_db && sqlite3_get_autocommit(m_db) == 0;
}

int64_t SqliteDb::Changes() const {
  return sqlite3_changes64(m_db);
}

std::string SqliteDb::ErrorMessage() const {
  return m_db ? sqlite3_errmsg(m_db) : "";
}

void SqliteDb::BackupTo(const std::string& path) {
  sqlite3* target = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = path + ": " + (target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
    sqlite3_close(target);
    throw DbError(message, rc);
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main");
  if (!backup) {
    std::string message = path + ": " + sqlite3_errmsg(target);
    sqlite3_close(target);
    throw DbError(message, SQLITE_ERROR);
  }
  // -1 copies all pages in one step; the step's result is not checked, and finish reports any
  // error.
  sqlite3_backup_step(backup, -1);
  rc = sqlite3_backup_finish(backup);
  if (rc != SQLITE_OK) {
    std::string message = path + ": " + sqlite3_errmsg(target);
    sqlite3_close(target);
    throw DbError(message, rc);
  }
  sqlite3_close(target);
}

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // An embedded quote is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace zarvo::files
