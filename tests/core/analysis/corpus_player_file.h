#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analysis/player_table.h"
#include "core/files/db_test_support.h"
#include "files/file_session.h"

namespace zarvo::analysis::testing {

/// A corpus PBN file converted in a temporary folder, with its Player table built for its
/// most played name (that name is the fixed player, so a deal's score-table row is its).
class CorpusPlayerFileTest : public files::testing::TempFolderTest {
 protected:
  /// False when the corpus file is missing.
  bool Open(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(ZARVO_CORPUS_DIR) / "pbn" / name;
    if (!fs::exists(source)) return false;
    fs::copy_file(source, m_dir / name);
    app.session = std::make_shared<files::TBridgeINI>(app, (m_dir / name).string(), false);
    EXPECT_TRUE(app.session->IsOpen());
    player = PlayerNameCounts(*app.session).at(0).first;
    app.session->SetFixedPlayer(player, true);
    BuildPlayerTable(*app.session, kBottomNamedPlayer, player, {}, false);
    return true;
  }

  std::string player;
};

}  // namespace zarvo::analysis::testing
