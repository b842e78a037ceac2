#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/app_state.h"
#include "files/deal_importer.h"
#include "files/sqlite_db.h"
#include "support/scripted_host.h"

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
  void SetUp() override {
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            ("zarvo-files-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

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

  std::filesystem::path m_dir;
  host::ScriptedHost host;
  host::AppState app{host};
};

}  // namespace zarvo::files::testing
