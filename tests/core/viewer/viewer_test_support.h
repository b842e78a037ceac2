#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace zarvo::viewer::testing {

/// A temporary folder with a copy of the viewer fixtures, a scripted host and its AppState.
class ViewerFixtureTest : public ::testing::Test {
 protected:

  /// Copies a fixture of tests/fixtures/viewer into the folder; its path there.
  std::string Fixture(const std::string& name) const {
    const auto target = m_dir / name;
    std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "viewer" / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.string();
  }

  /// Copies a PBN fixture into the folder and reads it into `db`.
  void OpenPbnFixture(const std::string& name) {
    const std::string pbn = Fixture(name);
    db = std::make_unique<files::TBDB>(app, pbn, false);
    files::ReadPbnFile(pbn, *db, app);
  }

  support::TempFolder m_folder{"zarvo-viewer"};
  const std::filesystem::path& m_dir = m_folder.Dir();
  host::ScriptedHost host;
  app::AppState app{host};
  std::unique_ptr<files::TBDB> db;
};

}  // namespace zarvo::viewer::testing
