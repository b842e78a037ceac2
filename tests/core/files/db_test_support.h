#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/sqlite_db.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace zarvo::files::testing {

/// Stores one deal's (tag, value) pairs under id through the importer, as a reader would.
template <typename TagList>
void StoreDeal(TBDB& db, int id, const TagList& tags) {
  DatabaseImporter importer(db);
  for (const auto& [tag, value] : tags) importer.SetValue(id, tag, value);
  importer.Flush();
}

/// A fresh temporary folder per test, removed afterwards; a scripted host and its AppState.
class TempFolderTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return m_folder.Path(name); }

  /// Runs statements on a file with a connection of its own (to build old-style files and
  /// to look at what was stored).
  static void Raw(const std::string& path, const std::string& sql) {
    SqliteDb db;
    db.Open(path, true);
    db.Exec(sql);
  }
  static std::string RawValue(const std::string& path, const std::string& sql) {
    SqliteDb db;
    db.Open(path, false);
    Statement st = db.Prepare(sql);
    return st.Step() ? st.Text(0) : std::string("<none>");
  }

  support::TempFolder m_folder{"zarvo-files"};
  const std::filesystem::path& m_dir = m_folder.Dir();
  host::ScriptedHost host;
  app::AppState app{host};
};

/// A temporary folder with an empty deal database "deals.sql" in it.
class TempDatabaseTest : public TempFolderTest {
 protected:
  void SetUp() override {
    db = std::make_unique<TBDB>(app, Path("deals.sql"), false);
    ASSERT_TRUE(db->IsOpen());
  }
  void TearDown() override { db.reset(); }

  std::unique_ptr<TBDB> db;
};

}  // namespace zarvo::files::testing
