#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "support/scripted_host.h"

namespace zarvo::viewer::testing {

/// A temporary folder with a copy of the viewer fixtures, a scripted host and its AppState.
class ViewerFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            ("zarvo-viewer-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  /// Copies a fixture of tests/fixtures/viewer into the folder; its path there.
  std::string Fixture(const std::string& name) const {
    const auto target = m_dir / name;
    std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "viewer" / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.string();
  }

  std::filesystem::path m_dir;
  host::ScriptedHost host;
  host::AppState app{host};
};

}  // namespace zarvo::viewer::testing
