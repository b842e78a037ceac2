#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/ascii_text.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zarvo::files {

/// A failure reported by the database engine: a statement that does not prepare, a constraint,
/// a full disk, a file that is not a database. Carries the engine's message and result code.
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& what, int code) : std::runtime_error(what), m_code(code) {}
  int Code() const { return m_code; }

 private:
  int m_code;
};

/// One prepared statement. Values from files, users and the web go in through Bind*, never
/// into the statement text. Reusable: Reset() clears the bindings and rewinds it.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return m_stmt != nullptr; }

  /// Parameter indexes start at 1, as in the engine.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, const std::string& text) {
    return Bind(index, std::string_view(text));
  }
  Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  Statement& BindNull(int index);
  /// Binds a deal ID given as text: as an integer when it reads as one, otherwise as the text.
  Statement& BindID(int index, std::string_view id);

  /// Advances to the next row; false when the statement is done. Throws DbError on failure.
  bool Step();
  /// Runs a statement that returns no rows (or ignores them) and resets it.
  void Run();
  /// Rewinds the statement and clears its bindings for the next use.
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  /// The column's value as text; NULL reads as the empty text. Columns start at 0.
  std::string Text(int column) const;
  int64_t Int(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* m_stmt = nullptr;
  sqlite3* m_db = nullptr;
};

/// The connection to one SQLite file. Thin RAII over the C API: opening, direct execution of
/// the program's own statements, prepared statements (cached by text for the hot paths).
class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  /// Opens (creating when asked) the file; throws DbError naming the engine's reason.
  void Open(const std::string& path, bool create);
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  /// True when the engine could open the file only for reading.
  bool IsReadOnly() const;

  /// Executes statement text without parameters: only the program's own fixed statements.
  void Exec(std::string_view sql);
  /// A new prepared statement.
  Statement Prepare(std::string_view sql);
  /// A prepared statement kept for reuse, keyed by its text; reset before it is handed out.
  Statement& Cached(const std::string& sql);
  /// Drops the cached statements (needed before VACUUM or schema changes of their tables).
  void ClearCache();

  /// Whether the schema holds a table of that name (any case); no statement is run.
  bool HasTable(const std::string& name) const;
  bool InTransaction() const;
  int64_t Changes() const;
  std::string ErrorMessage() const;
  sqlite3* Handle() const { return m_db; }

  /// Copies the whole "main" database into the file at path with the online-backup facility.
  void BackupTo(const std::string& path);

 private:
  sqlite3* m_db = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Statement>> m_cache;
};

/// Table, column and tag names are compared without regard to ASCII case, the way the
/// engine's NOCASE does, whatever the locale.
using model::AsciiLower;
using model::EqualNoCase;

/// Quotes an identifier (table or column name) for statement text: "name" with inner quotes
/// doubled. Only used for names the program itself chose or checked.
std::string QuoteIdentifier(std::string_view name);

}  // namespace zarvo::files
