#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "files/sqlite_db.h"

namespace zarvo::dd {

/// The DD tables of deals solved before, in any file: a deal's table depends on its cards
/// only (its par follows from the table, the vulnerability and the dealer without a search),
/// so a deal met again in another file costs no library call. Kept in a small database in the
/// data folder, keyed by the deal in the library's plain form ("N:AKQ.. ..."); the oldest
/// deals go when it holds more than kMaxDeals. A cache that cannot be used is simply off: it
/// never stops a recalculation.
class DDTableCache {
 public:
  static constexpr const char* kFileName = "ddcache.sqlite";
  static constexpr int kMaxDeals = 200000;

  /// Opens (creating) the cache file; off when it cannot be used.
  explicit DDTableCache(const std::filesystem::path& file);
  /// Writes what was stored.
  ~DDTableCache();
  DDTableCache(const DDTableCache&) = delete;
  DDTableCache& operator=(const DDTableCache&) = delete;
  bool IsOpen() const { return m_db.IsOpen(); }

  /// The table text of a deal (20 characters), or nothing.
  std::optional<std::string> Find(const std::string& plainDeal);
  /// Keeps (or replaces) a deal's table.
  void Store(const std::string& plainDeal, const std::string& tableText);
  /// Writes what was stored so far.
  void Commit();

 private:
  void TurnOff();

  files::SqliteDb m_db;
};

}  // namespace zarvo::dd
