#include "viewer/change_contract.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_flows.h"
#include "files/file_session.h"
#include "files/game_columns.h"
#include "viewer/viewer_session.h"
#include "viewer_test_support.h"

namespace zarvo::viewer {
namespace {

// The fixture contracts.pbn: board 1 passed out; board 2 1NT by South making 13 (NS vul);
// board 3 4H by East making 5 (EW vul); board 4 3NT by North making 9, not vulnerable, with
// two recorded tricks led by East (D7 first).
class ChangeContractTest : public testing::ViewerFixtureTest {
 protected:
  void Open(const std::string& path) {
    flows.hooks.fileReady = [this](files::TBridgeINI&) { viewer.FileOpened(); };
    ASSERT_TRUE(flows.OpenFiles({path}));
    ASSERT_TRUE(viewer.HasFile());
  }
  void OpenFixture() {
    const auto target = m_dir / "contracts.pbn";
    std::filesystem::copy_file(
        std::filesystem::path(ZARVO_FIXTURES_DIR) / "contract" / "contracts.pbn", target,
        std::filesystem::copy_options::overwrite_existing);
    Open(target.string());
  }
  void Show(const std::string& id) {
    viewer.ShowID(id);
    ASSERT_EQ(viewer.ShownID, id);
  }
  files::TFillRecord& Record() { return app.session->FillRecord; }
  std::string Stored(const std::string& column) {
    return app.session->FetchGameStr("4", column, "<none>");
  }

  files::TFileFlows flows{app};
  TViewerSession viewer{app};
};

TEST_F(ChangeContractTest, InitialValuesFollowTheShownDeal) {
  OpenFixture();
  struct Case {
    const char* id;
    TContractChoice expected;
  };
  const Case cases[] = {
      // Passed out: one club, and "=" since there is no result.
      {"1", {0, model::Clubs, model::NoSeat, 0, kResultMade}},
      // 13 tricks in a one-level contract: "+4", not an index past the list.
      {"2", {0, model::NoTrump, model::South, 0, 8}},
      // Five down: "-4".
      {"3", {3, model::Hearts, model::East, 0, 0}},
      {"4", {2, model::NoTrump, model::North, 0, kResultMade}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Show(c.id);
    TContractChoice choice = InitialValues(Record());
    // The passed-out deal names no declarer; whichever seat the record guessed is kept.
    if (c.expected.declarer == model::NoSeat) choice.declarer = model::NoSeat;
    EXPECT_EQ(choice, c.expected);
    EXPECT_EQ(BoardLabel(Record()), std::string("Board ") + c.id);
  }
}

TEST_F(ChangeContractTest, InitialValuesOfADoubledContractAndOfOneWithoutResult) {
  host::ScriptedHost host;
  app::AppState state{host};
  files::TFillRecord record(state);
  record.SetContract(model::StrToBid("6DXX"));
  record.Declarer = model::West;
  record.Tag(files::gcResult) = "?";
  EXPECT_EQ(InitialValues(record), (TContractChoice{5, model::Diamonds, model::West, 2, 4}));
  record.Tag(files::gcResult) = "11";
  EXPECT_EQ(InitialValues(record).result, 3);
  // An unreadable contract offers one club, like a passed-out deal.
  record.SetContract(model::kBidNone);
  EXPECT_EQ(InitialValues(record), (TContractChoice{0, model::Clubs, model::West, 0, 4}));
}

TEST_F(ChangeContractTest, ChoicesScoreForTheDeclarersVulnerability) {
  struct Case {
    TContractChoice choice;
    model::TVul vul;
    const char* contract;
    const char* declarer;
    int tricks;
    int score;
  };
  const Case cases[] = {
      {{3, model::Spades, model::South, 1, 5}, model::VulNone, "4SX", "S", 11, 690},
      {{3, model::Spades, model::South, 1, 5}, model::VulNS, "4SX", "S", 11, 990},
      // East-West vulnerability does not touch a North-South declarer.
      {{3, model::Spades, model::South, 1, 5}, model::VulEW, "4SX", "S", 11, 690},
      {{2, model::NoTrump, model::East, 0, 4}, model::VulNone, "3NT", "E", 9, -400},
      {{0, model::Clubs, model::West, 0, 0}, model::VulEW, "1C", "W", 3, 400},
      {{1, model::Hearts, model::North, 1, 3}, model::VulBoth, "2HX", "N", 7, -200},
      // Seven-level overtricks cannot be taken: 13 tricks at most.
      {{6, model::NoTrump, model::North, 2, 8}, model::VulNone, "7NTXX", "N", 13, 2280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contract + std::string(" vul ") + std::to_string(c.vul));
    const TNewContract result = ContractOfChoice(c.choice, c.vul);
    EXPECT_EQ(result.contractText, c.contract);
    EXPECT_EQ(result.declarerText, c.declarer);
    EXPECT_EQ(result.tricks, c.tricks);
    EXPECT_EQ(result.resultText, std::to_string(c.tricks));
    EXPECT_EQ(result.score, c.score);
    EXPECT_EQ(result.scoreText, std::to_string(c.score));
  }
  // Indexes outside their groups are brought into range rather than read past the lists.
  const TNewContract wild = ContractOfChoice({-3, 9, 7, 5, 40}, model::VulNone);
  EXPECT_EQ(wild.contractText, "1NTXX");
  EXPECT_EQ(wild.declarerText, "W");
  EXPECT_EQ(wild.tricks, 11);
  EXPECT_EQ(MaxResultIndex(0), 8);
  EXPECT_EQ(MaxResultIndex(4), 6);
  EXPECT_EQ(MaxResultIndex(6), kResultMade);
}

TEST_F(ChangeContractTest, SaveInFileWritesTheFourColumnsAndTheDealReopensWithThem) {
  OpenFixture();
  Show("4");
  const std::string sqlPath = app.session->SQLPath;
  ASSERT_TRUE(ApplyContractChange(viewer, app, {3, model::Spades, model::South, 1, 5},
                                  TContractApply::SaveInFile));
  EXPECT_EQ(Stored("Contract"), "4SX");
  EXPECT_EQ(Stored("Declarer"), "S");
  EXPECT_EQ(Stored("Result"), "11");
  EXPECT_EQ(Stored("Score"), "690");
  // Nothing else of the row moves.
  EXPECT_EQ(Stored("Board"), "4");
  EXPECT_EQ(Stored("Play").substr(0, 1), "E");
  EXPECT_EQ(viewer.Display().score.actualContract, "4!SX S +1");
  EXPECT_TRUE(host.messages.empty());

  // Committed: the deal database opened afresh holds the new contract.
  ASSERT_TRUE(flows.OpenFiles({sqlPath}));
  Show("4");
  EXPECT_EQ(Record().Contract, model::StrToBid("4SX"));
  EXPECT_EQ(Record().Declarer, model::South);
  EXPECT_EQ(Record().Tricks, 11);
  EXPECT_EQ(Record().Score, 690);
  EXPECT_EQ(InitialValues(Record()), (TContractChoice{3, model::Spades, model::South, 1, 5}));
}

TEST_F(ChangeContractTest, OkChangesTheViewButNotTheFile) {
  OpenFixture();
  Show("4");
  ASSERT_TRUE(ApplyContractChange(viewer, app, {3, model::Spades, model::South, 1, 5},
                                  TContractApply::View));
  EXPECT_EQ(Record().Contract, model::StrToBid("4SX"));
  EXPECT_EQ(Record().Declarer, model::South);
  EXPECT_EQ(Record().Tricks, 11);
  EXPECT_EQ(Record().Score, 690);
  const TDealDisplay shown = viewer.Display();
  EXPECT_EQ(shown.score.actualContract, "4!SX S +1");
  EXPECT_EQ(shown.score.made, "11");
  EXPECT_EQ(shown.score.score, "+690");
  EXPECT_EQ(viewer.ShownID, "4");

  EXPECT_EQ(Stored("Contract"), "3NT");
  EXPECT_EQ(Stored("Declarer"), "N");
  EXPECT_EQ(Stored("Result"), "9");
  EXPECT_EQ(Stored("Score"), "400");

  // Showing the deal again loads what the file holds.
  viewer.ShowCurrentRow();
  EXPECT_EQ(Record().Contract, model::StrToBid("3NT"));
  EXPECT_EQ(Record().Declarer, model::North);
  EXPECT_EQ(viewer.Display().score.actualContract, "3!N N =");
}

TEST_F(ChangeContractTest, TheReplayRestartsUnderTheNewContract) {
  OpenFixture();
  Show("4");
  ASSERT_NE(viewer.Play(), nullptr);
  viewer.Play()->ActualTrick();
  ASSERT_EQ(viewer.Play()->CardsPlayed(), 4);

  // Same declarer and strain: the recorded play still belongs to the contract.
  ApplyContractChange(viewer, app, {3, model::NoTrump, model::North, 0, 4}, TContractApply::View);
  const CardPlay* play = viewer.Play();
  EXPECT_EQ(play->CardsPlayed(), 0);
  EXPECT_EQ(play->Contract(), model::StrToBid("4NT"));
  EXPECT_EQ(play->TricksRequired(), 10);
  EXPECT_EQ(play->ToPlay(), model::East);
  EXPECT_TRUE(play->RecordedPlayApplies());
  EXPECT_EQ(play->NextActual(), model::CardFromStr("D7"));

  // Another declarer: the opening lead moves and the recorded play no longer applies.
  ApplyContractChange(viewer, app, {3, model::Spades, model::South, 1, 5}, TContractApply::View);
  play = viewer.Play();
  EXPECT_EQ(play->Declarer(), model::South);
  EXPECT_EQ(play->Strain(), model::Spades);
  EXPECT_EQ(play->ToPlay(), model::West);
  EXPECT_FALSE(play->RecordedPlayApplies());
  EXPECT_EQ(play->NextActual(), 0);
}

TEST_F(ChangeContractTest, APassedOutDealCanBeGivenAContractToPlay) {
  OpenFixture();
  Show("1");
  ASSERT_TRUE(viewer.Play()->PassedOut());
  const TContractChoice choice = InitialValues(Record());
  ASSERT_TRUE(ApplyContractChange(viewer, app, choice, TContractApply::View));
  EXPECT_FALSE(viewer.Play()->PassedOut());
  EXPECT_EQ(viewer.Play()->Contract(), model::kBid1C);
  EXPECT_EQ(Record().Tricks, 7);
}

TEST_F(ChangeContractTest, AFileThatCannotBeWrittenIsReportedNotSaved) {
  auto db = std::make_unique<files::TBDB>(app, (m_dir / "broken.sql").string(), false);
  db->Db().Exec("INSERT INTO Game (ID, Contract) VALUES (1, '3NT')");
  db->Db().Exec("ALTER TABLE Game RENAME TO Elsewhere");
  const TNewContract contract =
      ContractOfChoice({3, model::Spades, model::South, 1, 5}, model::VulNone);
  EXPECT_FALSE(SaveToFile(*db, "1", contract));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("Cannot write " + db->SQLPath, 0), 0u);
}

TEST_F(ChangeContractTest, NothingHappensWithoutAFile) {
  EXPECT_FALSE(ApplyContractChange(viewer, app, {}, TContractApply::SaveInFile));
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zarvo::viewer
