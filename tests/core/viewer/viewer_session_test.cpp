/*
 * Drives TViewerSession through the file flow. Open sets the fixed player, routes the fileReady
 * hook to FileOpened and opens a fixture. The tests then click Next, Prior and Next table, jump by
 * ID or date, edit auctions and toggle the DD views, and they check ShownID, Enabling and Display
 * after each step. The file lives in app.session, so a deletion made there or a reset of it
 * reaches the viewer. Messages for the user collect in host.messages.
 */
#include "viewer/viewer_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dd/solver_client.h"
#include "files/file_flows.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "viewer_test_support.h"

namespace zarvo::viewer {
namespace {

// The fixture: ID 1 board 1; IDs 2..5 board 2 at four tables (Zoe sits East at ID 4);
// ID 6 board 3 (2024.02.01); ID 7 board 4 without an auction (2024.03.05).
class ViewerSessionTest : public testing::ViewerFixtureTest {
 protected:
  // Sets app.fixedPlayer before the file opens. The fileReady hook is how the opened file reaches
  // FileOpened.
  void Open(const std::string& fixedPlayer = "") {
    app.fixedPlayer = fixedPlayer;
    flows.hooks.fileReady = [this](files::TBridgeINI&) { viewer.FileOpened(); };
    ASSERT_TRUE(flows.OpenFiles({Fixture("tables.pbn")}));
    ASSERT_TRUE(viewer.HasFile());
  }
  std::string Shown() const { return viewer.ShownID; }
  std::string StoredAuction(const std::string& id) {
    return app.session->FetchGameStr(id, "Auction", "<none>");
  }

  files::TFileFlows flows{app};
  TViewerSession viewer{app};
};

TEST_F(ViewerSessionTest, OpeningShowsTheFirstDealWithItsEnabling) {
  Open();
  EXPECT_EQ(Shown(), "1");
  // With no file open, the caption drops back to the program name alone, as shown below.
  EXPECT_EQ(viewer.Caption(), "Zarvo 12.99N -  Fixture Teams  -  tables");
  // Compared with the value at the last row in CtrlGoesToTheLastAndFirstDeal, the first two flags
  // swap between the first and last rows. Board 1 has only one table.
  EXPECT_EQ(viewer.Enabling(), (TNavEnabling{false, true, false, true}));
  EXPECT_EQ(viewer.InvalidDeals(), 0);
  EXPECT_EQ(viewer.InvalidDealsText(), "");
  // The display puts " # " in front of the ID.
  EXPECT_EQ(viewer.Display().board.idText, " # 1");
}

TEST_F(ViewerSessionTest, NextSkipsTheFourTablesAndNextTableCyclesThem) {
  Open();
  viewer.NextDealClick(true, false);
  EXPECT_EQ(Shown(), "2");
  EXPECT_TRUE(viewer.CameByNextPrior);
  EXPECT_TRUE(viewer.Enabling().nextTable);
  // Next table runs through the tables of board 2 in ID order, wraps from ID 5 back to ID 2, and
  // clears CameByNextPrior each time.
  for (const char* expected : {"3", "4", "5", "2", "3"}) {
    viewer.NextTableClick();
    EXPECT_EQ(Shown(), expected);
    EXPECT_FALSE(viewer.CameByNextPrior);
  }
  viewer.NextDealClick(true, false);
  EXPECT_EQ(Shown(), "6");
  EXPECT_FALSE(viewer.Enabling().nextTable);
  // Back: the last table of board 2, then past its other tables to board 1.
  viewer.NextDealClick(false, false);
  // Back from ID 6 stops at ID 5, the last table of board 2, rather than its first. A second Back
  // passes over IDs 4 to 2 to reach board 1.
  EXPECT_EQ(Shown(), "5");
  viewer.NextDealClick(false, false);
  EXPECT_EQ(Shown(), "1");
  EXPECT_FALSE(viewer.Enabling().prior);
}

TEST_F(ViewerSessionTest, NextAndPriorChooseTheFixedPlayersTable) {
  Open("Zoe");
  viewer.NextDealClick(true, false);
  // With Zoe fixed, Next picks the table of board 2 where she sits (ID 4) instead of the first
  // table, and Back from ID 6 returns there. The navigation list's current row follows the shown
  // row.
  EXPECT_EQ(Shown(), "4");
  EXPECT_EQ(viewer.Navigation().Current()->idText, "4");
  viewer.NextDealClick(true, false);
  EXPECT_EQ(Shown(), "6");
  viewer.NextDealClick(false, false);
  EXPECT_EQ(Shown(), "4");
}

TEST_F(ViewerSessionTest, CtrlGoesToTheLastAndFirstDeal) {
  Open();
  // A second argument of true goes to the last row and sets NavShift. With a first argument of
  // false it goes to the first row.
  viewer.NextDealClick(true, true);
  EXPECT_EQ(Shown(), "7");
  EXPECT_TRUE(viewer.NavShift);
  EXPECT_EQ(viewer.Enabling(), (TNavEnabling{true, false, false, true}));
  viewer.NextDealClick(false, true);
  EXPECT_EQ(Shown(), "1");
}

TEST_F(ViewerSessionTest, ABoardThatComesAgainLastDoesNotLockNext) {
  flows.hooks.fileReady = [this](files::TBridgeINI&) { viewer.FileOpened(); };
  ASSERT_TRUE(flows.OpenFiles({Fixture("repeated.pbn")}));
  // In repeated.pbn the board of ID 1 comes again at ID 3. So Next table is on at ID 1, and at ID
  // 3 it wraps back to ID 1, while Next still reaches ID 3.
  EXPECT_EQ(viewer.Enabling(), (TNavEnabling{false, true, true, true}));
  viewer.NextDealClick(true, false);
  EXPECT_EQ(Shown(), "2");
  viewer.NextDealClick(true, false);
  EXPECT_EQ(Shown(), "3");
  EXPECT_EQ(viewer.Enabling(), (TNavEnabling{true, false, true, true}));
  viewer.NextTableClick();
  EXPECT_EQ(Shown(), "1");
}

TEST_F(ViewerSessionTest, JumpByIDOrDateWithItsMessages) {
  Open();
  EXPECT_TRUE(viewer.JumpToDeal("3", ""));
  EXPECT_EQ(Shown(), "3");
  // ID 0 is taken as a jump by date.
  EXPECT_TRUE(viewer.JumpToDeal("0", "2024.02.01"));
  EXPECT_EQ(Shown(), "6");
  // An empty ID also means a jump by date. The date is normalised to 2024.01.11, and the first row
  // on or after it is ID 6.
  EXPECT_TRUE(viewer.JumpToDeal("", "2024.1.11"));
  EXPECT_EQ(Shown(), "6");
  EXPECT_TRUE(host.messages.empty());

  // Each failure returns false, keeps ID 6 shown and adds one message. The three failures are an
  // ID outside 1 to 7, a date that NormaliseDate refuses, and a date after the last row's date.
  EXPECT_FALSE(viewer.JumpToDeal("99", ""));
  EXPECT_FALSE(viewer.JumpToDeal("0", "2024.13.01"));
  EXPECT_FALSE(viewer.JumpToDeal("0", "2024.03.06"));
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Outside the 1 to 7 range in this file.",
                                                     "2024.13.01 is an illegal date",
                                                     "Beyond last date in file: 2024.03.05"}));
  EXPECT_EQ(Shown(), "6");
}

TEST_F(ViewerSessionTest, EastAtTheBottom) {
  Open();
  app.options.Change([](settings::TOption& o) { o.BottomSeat = kEast; });
  // Changing the option does not redraw by itself. ShowCurrentRow reads BottomSeat again and
  // copies it to app.bottomSeat.
  viewer.ShowCurrentRow();
  EXPECT_EQ(viewer.BottomSeat(), kEast);
  EXPECT_EQ(app.bottomSeat, kEast);
  const TDealDisplay display = viewer.Display();
  EXPECT_TRUE(display.board.horizontal);
  // The bottom seat takes the last bidding column, index 3.
  EXPECT_EQ(display.bidding.seatTitles[3], "East");
  EXPECT_EQ(display.table.bottomSeat, kEast);
}

TEST_F(ViewerSessionTest, OtherTableOnlyForTwoTables) {
  Open();
  viewer.NextDealClick(true, false);
  // With four tables there is no single other table, so otherContract stays empty.
  EXPECT_EQ(viewer.Display().score.otherContract, "");
  // Leave two tables of board 2.
  app.session->DeleteDeals({"4", "5"});
  // ReloadNavigation rebuilds the row list after the deletion and shows ID 2 again. With two
  // tables left, each table shows the other's contract.
  viewer.ReloadNavigation("2");
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(viewer.Display().score.otherContract, "4!SX N -1");
  viewer.NextTableClick();
  EXPECT_EQ(viewer.Display().score.otherContract, "2!S N +1");
}

TEST_F(ViewerSessionTest, DDTableToggleIsKeptFromDealToDeal) {
  Open();
  EXPECT_FALSE(viewer.Display().dd.shown);
  viewer.ToggleDDTable();
  viewer.NextDealClick(true, false);
  // The DD table flag belongs to the session, not to the deal, so it stays on after Next.
  EXPECT_TRUE(viewer.Display().dd.shown);
  viewer.ToggleDDTable();
  EXPECT_FALSE(viewer.Display().dd.shown);
}

TEST_F(ViewerSessionTest, AnEditedAuctionIsStoredBeforeTheNextDeal) {
  Open();
  // Next runs this hook before leaving a deal with a pending edit. Storing the grid then clears
  // PendingAuctionEdit.
  viewer.storePendingEdit = [this] {
    // West, North, East, South columns with South at the bottom; North deals.
    viewer.StoreAuctionEdit({{"", "1!N", "Pass", "3!N(2)"}, {"Pass", "Pass", "Pass", ""}});
  };
  viewer.BeginAuctionEdit();
  // BeginAuctionEdit records the ID of the deal being edited.
  EXPECT_EQ(viewer.PendingAuctionEdit, "1");
  viewer.NextDealClick(true, false);
  EXPECT_EQ(viewer.PendingAuctionEdit, "");
  // The dealer comes first, 1!N is stored as 1NT, and the note mark (2) becomes =2=.
  EXPECT_EQ(StoredAuction("1"), "N,1NT,Pass,3NT=2=,Pass,Pass,Pass");
}

TEST_F(ViewerSessionTest, AnIllegalEditIsRefusedAndNothingStored) {
  Open();
  viewer.BeginAuctionEdit();
  // The message quotes the refused cell, the stored auction keeps its old value, and the pending
  // edit is cleared.
  EXPECT_FALSE(viewer.StoreAuctionEdit({{"", "1!N", "8!S", ""}}));
  EXPECT_EQ(host.messages, (std::vector<std::string>{"8!S\nIllegal Bid - file not updated."}));
  EXPECT_EQ(StoredAuction("1"), "N,1C=1=,Pass,1S,Pass,4S,Pass,Pass,Pass");
  EXPECT_EQ(viewer.PendingAuctionEdit, "");
}

TEST(AuctionFromGridTest, ReadsTheCellsInBiddingOrder) {
  const model::Notation& english = model::EnglishNotation();
  // East at the bottom: columns South, West, North, East.
  auto list = TViewerSession::AuctionFromGrid({{"", "1\u2665", "X", "XX"}, {"pass", "", "", ""}},
                                              kEast, english);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<std::string>{"W", "1H", "X", "XX", "Pass"}));
  // An empty grid gives an empty auction, not a failure.
  list = TViewerSession::AuctionFromGrid({}, kSouth, english);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  std::string bad;
  // The optional last argument receives the cell that could not be read.
  EXPECT_FALSE(TViewerSession::AuctionFromGrid({{"1Z", "", "", ""}}, kSouth, english, &bad));
  EXPECT_EQ(bad, "1Z");
}

TEST_F(ViewerSessionTest, ClosingTheFileLeavesNothingToShow) {
  Open();
  // Resetting app.session closes the file under the viewer. Clicks then do nothing, every enabling
  // flag is off, and the caption loses its event and file name.
  app.session.reset();
  EXPECT_FALSE(viewer.HasFile());
  viewer.NextDealClick(true, false);
  EXPECT_EQ(viewer.Enabling(), TNavEnabling{});
  EXPECT_EQ(viewer.Caption(), "Zarvo 12.99N");
  // FileClosed clears ShownID.
  viewer.FileClosed();
  EXPECT_EQ(Shown(), "");
}

// ddplay.pbn: 4S by South, a heart lead holds declarer to ten; East's club switch at trick 2
// of the recorded play gives the eleventh trick.
TEST_F(ViewerSessionTest, DDTricksGridIsTheSessionsAndGivesWayToCardsAndTheDDTable) {
  // The solver is loaded from the build's bin folder, and the test fails if that load fails.
  dd::SolverClient solver{host};
  ASSERT_TRUE(solver.Load(ZARVO_BIN_DIR));
  flows.hooks.fileReady = [this](files::TBridgeINI&) { viewer.FileOpened(); };
  ASSERT_TRUE(flows.OpenFiles({Fixture("ddplay.pbn")}));
  // Without the solver the DD commands stay off.
  EXPECT_FALSE(viewer.Commands().buttons.ddPlay);
  EXPECT_FALSE(viewer.DDTricksEnabled());

  // SetSolver hands the solver to the viewer. ResetDeal then puts the DD result of 10 tricks in
  // the score.
  viewer.SetSolver(&solver);
  ASSERT_NE(viewer.DD(), nullptr);
  viewer.Play()->ResetDeal();
  EXPECT_TRUE(viewer.Commands().buttons.ddPlay);
  EXPECT_EQ(viewer.Display().score.ddResult, "10");
  ASSERT_TRUE(viewer.Play()->ActualPlayOne());
  // One card of the recorded play has to be played before the DD tricks grid can be turned on.
  ASSERT_TRUE(viewer.DDTricksEnabled());
  viewer.ToggleDDTricks();
  ASSERT_TRUE(viewer.DDTricksShown());
  // The deal starts again under the grid.
  EXPECT_EQ(viewer.Play()->CardsPlayed(), 0);
  const DDTricksState grid = viewer.Display().ddTricks;
  EXPECT_TRUE(grid.shown);
  EXPECT_EQ(grid.cells[0][0], "!HJ");
  // Row 1 is trick 2, where East's club switch gives up a trick, so that cell is marked nonDD. The
  // opening lead of the heart jack is not marked.
  EXPECT_TRUE(grid.nonDD[1][2]);
  EXPECT_FALSE(grid.nonDD[0][0]);

  // The DD table and the grid cannot be shown together: showing one hides the other. Playing a
  // recorded card closes the grid.
  viewer.ToggleDDTable();
  EXPECT_FALSE(viewer.DDTricksShown());
  viewer.ToggleDDTricks();
  EXPECT_TRUE(viewer.DDTricksShown());
  EXPECT_FALSE(viewer.DDTableShown);
  ASSERT_TRUE(viewer.Play()->ActualPlayOne());
  EXPECT_FALSE(viewer.DDTricksShown());
  EXPECT_FALSE(viewer.Display().ddTricks.shown);
}

TEST_F(ViewerSessionTest, AFileErrorInThePlayIsShownOnceOverItsOwnDeal) {
  // Board 7 of this file has a recorded card its hand does not hold.
  const auto file = m_dir / "replays.pbn";
  std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "card_play" /
                                 "replays.pbn",
                             file);
  flows.hooks.fileReady = [this](files::TBridgeINI&) { viewer.FileOpened(); };
  ASSERT_TRUE(flows.OpenFiles({file.string()}));
  size_t messagesWhenShown = 0;
  // afterShowDeal runs once the deal has been drawn. The message count it records shows whether
  // the error came before or after the drawing.
  viewer.afterShowDeal = [&] { messagesWhenShown = host.messages.size(); };
  const std::vector<std::string> once(1, "Error in Bridge file - card not found in hand!");
  // Board 7 is visited twice, and its error message must appear only on the first visit.
  for (int pass = 0; pass < 2; ++pass) {
    while (app.session->FillRecord.Tag(files::gcBoard) != "7") viewer.NextDealClick(true, false);
    if (pass == 0) {
      EXPECT_EQ(messagesWhenShown, 0u);  // the deal was drawn before the message
      EXPECT_EQ(host.messages, once);
    }
    // Ctrl with Prior goes to the first deal, so the next pass walks up to board 7 again.
    viewer.NextDealClick(false, true);  // to the first deal, then back to board 7
  }
  EXPECT_EQ(host.messages, once);
}

}  // namespace
}  // namespace zarvo::viewer
