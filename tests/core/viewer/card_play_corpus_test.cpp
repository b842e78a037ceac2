#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "support/scripted_host.h"
#include "viewer/card_play.h"

namespace zarvo::viewer {
namespace {

namespace fs = std::filesystem;

/// What replaying every recorded play of one file gave.
struct ReplayTally {
  int deals = 0;
  int complete = 0;  ///< plays of 52 cards with a result to compare
  int mismatches = 0;
  std::vector<std::string> failures;
};

/// Replays every deal of an open database card by card with Actual Play and compares
/// complete plays with the recorded result.
ReplayTally ReplayAll(files::TBDB& db, app::AppState& app, host::ScriptedHost& host) {
  ReplayTally tally;
  std::vector<std::string> ids;
  {
    files::Statement st = db.Db().Prepare("SELECT ID FROM Game ORDER BY ID");
    while (st.Step()) ids.push_back(st.Text(0));
  }
  files::TFillRecord record(app);
  CardPlay play(app, record);
  for (const std::string& id : ids) {
    db.ReadDeal(id, record, false);
    host.messages.clear();
    play.NewDeal();
    play.AfterEachCard(true);
    // A file fault shows while the deal is prepared; replaying then stops at the same card.
    const bool faulty = !host.messages.empty();
    while (play.ActualPlayOne()) {
    }
    ++tally.deals;
    if (play.CardsPlayed() != play.RecordedCards() ||
        play.DeclarerTricks() != play.RecordedDeclarerTricks()) {
      tally.failures.push_back(id + ": replay differs from the silent run");
    }
    if (faulty) continue;
    const std::string result = record.Tag(files::gcResult);
    if (play.CardsPlayed() == 52 && !result.empty() && result != "?") {
      ++tally.complete;
      if (play.DeclarerTricks() != record.Tricks) {
        ++tally.mismatches;
        tally.failures.push_back(id + ": " + std::to_string(play.DeclarerTricks()) +
                                 " tricks, recorded " + result);
      }
    }
  }
  return tally;
}

/// Converts every file of a corpus folder with `read` and replays all its deals; returns
/// the number of complete plays compared with their results.
template <typename Read>
int ReplayFolder(const std::string& folder, Read read) {
  const fs::path dir = fs::path(ZARVO_CORPUS_DIR) / folder;
  std::random_device rd;
  const fs::path temp = fs::temp_directory_path() /
                        ("zarvo-play-corpus-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(temp);
  int complete = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    host::ScriptedHost host;
    app::AppState app(host);
    // The readers convert into a database beside the source; work on a copy.
    const fs::path copy = temp / entry.path().filename();
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    auto db = std::make_unique<files::TBDB>(app, copy.string(), false);
    if (!db->IsOpen()) {
      ADD_FAILURE() << "cannot open the database";
      continue;
    }
    read(copy, *db, app);
    ReplayTally tally = ReplayAll(*db, app, host);
    complete += tally.complete;
    for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
  }
  std::error_code ec;
  fs::remove_all(temp, ec);
  return complete;
}

TEST(CardPlayCorpusTest, LinPlaysReplayToTheirRecordedResults) {
  if (!fs::is_directory(fs::path(ZARVO_CORPUS_DIR) / "lin")) GTEST_SKIP() << "no corpus";
  int complete =
      ReplayFolder("lin", [](const fs::path& path, files::TBDB& db, app::AppState& app) {
        files::ReadLinFile(path.string(), db, app);
      });
  EXPECT_GT(complete, 0);
}

TEST(CardPlayCorpusTest, PbnPlaysReplayToTheirRecordedResults) {
  if (!fs::is_directory(fs::path(ZARVO_CORPUS_DIR) / "pbn")) GTEST_SKIP() << "no corpus";
  int complete =
      ReplayFolder("pbn", [](const fs::path& path, files::TBDB& db, app::AppState& app) {
        files::ReadPbnFile(path, db, app);
      });
  EXPECT_GT(complete, 0);
}

}  // namespace
}  // namespace zarvo::viewer
