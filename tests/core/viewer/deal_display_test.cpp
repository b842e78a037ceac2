/*
 * Checks that the viewer's display builders turn a deal record into panel, bidding-grid, table,
 * score, par and DD-table state, each shaped by the bottom seat and other flags in a
 * TDisplayContext. Before each test the fixture opens tables.pbn, and Load reads one deal by ID
 * into the fixture's single record. Each test then fills a context, calls a Make function and
 * compares the strings and flags it returns. Some tests drive a CardPlay attached to the record,
 * so that face-up hands, card counts and the current trick follow the cards played. Free helpers
 * for hand visibility, other-table text, short names and the bottom seat are tested directly.
 */
#include "viewer/deal_display.h"

#include <gtest/gtest.h>

#include "viewer/card_play.h"
#include "viewer_test_support.h"

namespace zarvo::viewer {
namespace {

class DealDisplayTest : public testing::ViewerFixtureTest {
 protected:
  // Runs before every test, so each one reads its deals from the same fixture data.
  void SetUp() override {
    OpenPbnFixture("tables.pbn");
  }
  // Always fills the same record member, so a second Load replaces the first deal;
  // ParAndDDTableFromTheRecord relies on this when it switches to deal 2.
  files::TFillRecord& Load(const std::string& id) {
    db->ReadDeal(id, record, false);
    return record;
  }

  // Built from app and shared by every Make call in a test, so it must be loaded before any panel
  // is built.
  files::TFillRecord record{app};
};

// With East at the bottom the bidding titles run South, West, North, East, so the last column is
// always the bottom seat.
TEST_F(DealDisplayTest, EastAtTheBottomGivesTheHorizontalPanelAndEastLast) {
  Load("1");
  TDisplayContext context;
  context.bottomSeat = kEast;
  const BoardPanelState board = MakeBoardPanel(record, context);
  EXPECT_TRUE(board.horizontal);
  EXPECT_EQ(board.idText, " # 1");
  EXPECT_EQ(board.boardText, "1");
  EXPECT_EQ(board.dealerText, "N");
  EXPECT_EQ(board.vulText, "None");
  EXPECT_EQ(board.dateText, "2024.01.10");

  const BiddingGridState grid = MakeBiddingGrid(record, context);
  EXPECT_EQ(grid.seatTitles, (std::array<std::string, 4>{"South", "West", "North", "East"}));
  EXPECT_EQ(grid.shortNames[3], "Ben");
  // North deals: its column is the third; the note mark is shown in brackets.
  ASSERT_EQ(grid.calls.size(), 3u);
  EXPECT_EQ(grid.calls[0][2], "1!C(1)");
  EXPECT_EQ(grid.calls[0][3], "Pass");
  EXPECT_EQ(grid.calls[1][0], "1!S");

  // East and West at the bottom give a horizontal panel; South does not.
  context.bottomSeat = kSouth;
  EXPECT_FALSE(MakeBoardPanel(record, context).horizontal);
  EXPECT_EQ(MakeBiddingGrid(record, context).seatTitles,
            (std::array<std::string, 4>{"West", "North", "East", "South"}));
  context.bottomSeat = kWest;
  EXPECT_TRUE(MakeBoardPanel(record, context).horizontal);
}

TEST_F(DealDisplayTest, WithoutAnAuctionTheContractStandsInTheDeclarersColumn) {
  Load("7");
  TDisplayContext context;
  context.bottomSeat = kSouth;
  const BiddingGridState grid = MakeBiddingGrid(record, context);
  ASSERT_EQ(grid.calls.size(), 1u);
  // With South at the bottom the columns are West, North, East, South, so East's column is 2 and
  // the other cells of that single row stay empty.
  EXPECT_EQ(grid.calls[0][BiddingColumnOfSeat(kSouth, kEast)], "3!N");
  EXPECT_EQ(grid.calls[0][0], "");
  const BoardPanelState board = MakeBoardPanel(record, context);
  EXPECT_EQ(board.vulText, "Both");
  EXPECT_TRUE(board.nsVulnerable && board.ewVulnerable);
}

TEST_F(DealDisplayTest, Show4HandsOffWithNorthDeclaring) {
  Load("1");  // 4S by North; South at the bottom
  CardPlay play(app, record);
  play.NewDeal();
  TDisplayContext context;
  context.bottomSeat = kSouth;
  context.showAllHands = false;
  context.play = &play;
  // Rebuilds the whole table on each call and reads the context by reference, so it sees both the
  // cards played so far and any later change to bottomSeat.
  auto faceUp = [&](int seat) { return MakeTable(record, context).hands[seat].faceUp; };
  // Before the lead: the bottom hand and declarer; dummy (South) is the bottom hand anyway.
  EXPECT_TRUE(faceUp(kSouth));
  EXPECT_TRUE(faceUp(kNorth));
  EXPECT_FALSE(faceUp(kEast));
  EXPECT_FALSE(faceUp(kWest));
  // East leads the D7, which makes dummy visible from then on.
  ASSERT_TRUE(play.PlayCard(model::CardFromStr("D7"), false));
  EXPECT_TRUE(faceUp(kNorth));
  EXPECT_FALSE(faceUp(kEast));

  // East at the bottom: North declares, so South is dummy at the side after the lead.
  context.bottomSeat = kEast;
  EXPECT_TRUE(faceUp(kEast));
  EXPECT_FALSE(faceUp(kWest));
  EXPECT_FALSE(faceUp(kNorth));
  EXPECT_TRUE(faceUp(kSouth));
}

// In these cases the arguments are the seat asked about, the bottom seat and the declarer, then
// three flags: a true fourth flag marks a passed-out deal, and the fifth is true once the lead has
// been made.
TEST(HandFaceUpTest, DummyStaysDownUntilTheOpeningLead) {
  // South at the bottom declares: North (top) is dummy.
  EXPECT_FALSE(HandFaceUp(kNorth, kSouth, kSouth, false, false, false));
  EXPECT_TRUE(HandFaceUp(kNorth, kSouth, kSouth, false, true, false));
  // West declares: East is a side dummy; the top hand stays down.
  EXPECT_FALSE(HandFaceUp(kEast, kSouth, kWest, false, false, false));
  EXPECT_TRUE(HandFaceUp(kEast, kSouth, kWest, false, true, false));
  EXPECT_FALSE(HandFaceUp(kNorth, kSouth, kWest, false, true, false));
  EXPECT_FALSE(HandFaceUp(kWest, kSouth, kWest, false, true, false));
  // Passed out: only the bottom hand.
  EXPECT_FALSE(HandFaceUp(kNorth, kSouth, kNorth, true, true, false));
  EXPECT_TRUE(HandFaceUp(kSouth, kSouth, kNorth, true, true, false));
  // The bottom seat is South and the deal is passed out, yet West shows because the sixth flag is
  // set.
  EXPECT_TRUE(HandFaceUp(kWest, kSouth, kNorth, true, false, true));
}

TEST_F(DealDisplayTest, HandsCarryNamesPointsAndTheRemainingCards) {
  Load("1");
  CardPlay play(app, record);
  play.NewDeal();
  TDisplayContext context;
  // Hand points are taken from this array by seat index; the test expects North to show 17.
  context.hcp = std::array<int, 4>{17, 3, 15, 5};
  context.play = &play;
  TableState table = MakeTable(record, context);
  EXPECT_EQ(table.hands[kNorth].playerName, "Ann");
  EXPECT_EQ(table.hands[kNorth].hcpText, "17");
  EXPECT_EQ(table.hands[kEast].CardCount(), 13);
  EXPECT_TRUE(table.hands[kEast].toPlay);
  EXPECT_EQ(table.trick.toPlay, kEast);
  ASSERT_TRUE(play.PlayCard(model::CardFromStr("D7"), false));
  table = MakeTable(record, context);
  EXPECT_EQ(table.hands[kEast].CardCount(), 12);
  // CardRef{1, 7} is the D7: suit 1 is diamonds, between clubs 0 and hearts 2, and 7 is the card's
  // rank.
  EXPECT_EQ(table.trick.bySeat[kEast].card, (CardRef{1, 7}));
  // Clearing displayHCP blanks the text even though the point counts stay set.
  context.displayHCP = false;
  EXPECT_EQ(MakeTable(record, context).hands[kNorth].hcpText, "");
}

// Signs and captions are turned to the bottom seat's side: the same +450 for North-South reads
// -450 from East.
TEST_F(DealDisplayTest, ScorePanelTurnsToTheBottomSidesView) {
  Load("1");  // 4S N made 11: NS +450, NS +1 IMP
  TDisplayContext context;
  context.bottomSeat = kSouth;
  context.fixedPlayer = "Cid";  // South
  ScorePanelState score = MakeScorePanel(record, context);
  EXPECT_EQ(score.actualContract, "4!S N +1");
  EXPECT_EQ(score.sideCaption, "Cid");
  EXPECT_EQ(score.made, "11");
  EXPECT_EQ(score.score, "+450");
  EXPECT_EQ(score.imps, "+1");
  EXPECT_EQ(score.impsCaption, "IMPs");

  context.bottomSeat = kEast;
  context.fixedPlayer = "Ben";  // East
  score = MakeScorePanel(record, context);
  EXPECT_EQ(score.sideCaption, "Ben");
  EXPECT_EQ(score.score, "-450");
  EXPECT_EQ(score.imps, "-1");

  // The bottom player is not the fixed player: the teammates' view, turned for N-S.
  context.bottomSeat = kSouth;
  context.fixedPlayer = "Zoe";
  score = MakeScorePanel(record, context);
  EXPECT_EQ(score.sideCaption, "Teammates");
  EXPECT_EQ(score.score, "-450");
}

TEST_F(DealDisplayTest, HandRecordReplayedInParSaysSo) {
  Load("1");
  // Clearing the score and rebuilding ResultText from the contract leaves the panel with no played
  // result to show.
  record.Tag(files::gcScore).clear();
  record.ResultText = record.GetResultString(record.Contract);
  TDisplayContext context;
  EXPECT_EQ(MakeScorePanel(record, context).actualContract, "-");
  // Only with contractFromPar set does the panel say so instead of showing a dash.
  context.contractFromPar = true;
  const ScorePanelState score = MakeScorePanel(record, context);
  EXPECT_EQ(score.actualContract, "Par contract");
  EXPECT_EQ(score.made, "-");
  EXPECT_EQ(score.score, "-");
}

TEST_F(DealDisplayTest, ParAndDDTableFromTheRecord) {
  Load("1");
  TDisplayContext context;
  const ParPanelState par = MakeParPanel(record, context);
  EXPECT_EQ(par.contractText, "4!S N");
  EXPECT_EQ(par.scoreText, "NS   450");
  EXPECT_EQ(par.verdictText, "-");

  // MakeDDTable reports shown only when the context asks for it.
  context.ddTableShown = true;
  const DDTableState dd = MakeDDTable(record, context);
  EXPECT_TRUE(dd.shown);
  ASSERT_TRUE(dd.valid);
  EXPECT_EQ(dd.nsTitle, "N-S");
  // North 10 and South 11 tricks in spades.
  EXPECT_EQ(dd.CellText(kNorth, 3), "10 - 11");
  // When both hands of a side take the same number of tricks the cell holds that number alone.
  EXPECT_EQ(dd.CellText(kNorth, 4), "9");

  // Deal 2 has no DD data, so the table is invalid and the par contract is a dash.
  Load("2");
  EXPECT_FALSE(MakeDDTable(record, context).valid);
  EXPECT_EQ(MakeParPanel(record, context).contractText, "-");
}

// With option 4 the name is matched regardless of case ("zoe" finds East), an unknown name falls
// back to South, and "**West**" picks West.
TEST_F(DealDisplayTest, BottomSeatFollowsTheOption) {
  Load("4");  // West declares; Zoe sits East
  EXPECT_EQ(ViewerBottomSeat(1, record, ""), kEast);
  EXPECT_EQ(ViewerBottomSeat(4, record, "zoe"), kEast);
  EXPECT_EQ(ViewerBottomSeat(4, record, "Nobody"), kSouth);
  EXPECT_EQ(ViewerBottomSeat(4, record, "**West**"), kWest);
  EXPECT_EQ(ViewerBottomSeat(5, record, "Zoe"), kWest);
}

// 4SX needs 6 + 4 = 10 tricks, so 9 shows as -1; 3NT needs 9, so 9 shows as "="; Pass stays, and
// an empty contract gives a dash.
TEST(DealDisplayTextTest, OtherTable) {
  const model::Notation& english = model::EnglishNotation();
  EXPECT_EQ(OtherTableText("4SX", "N", 9, english), "4!SX N -1");
  EXPECT_EQ(OtherTableText("3NT", "W", 9, english), "3!N W =");
  EXPECT_EQ(OtherTableText("Pass", "", 0, english), "Pass");
  EXPECT_EQ(OtherTableText("", "", 0, english), "-");
}

// The cases keep the first word but skip a lone initial such as "A", "J." or "É", then cut at ten
// characters rather than bytes: "Łukasiewic" is ten letters although Ł takes two bytes in UTF-8.
TEST(DealDisplayTextTest, ShortNames) {
  const struct {
    const char* name;
    const char* shortName;
  } cases[] = {
      {"Annabel Featherstonehaugh", "Annabel"},
      {"Bartholomew_the_second", "Bartholome"},
      {"A BAKER", "BAKER"},
      {"J. R. Smith", "Smith"},
      {"J.R. Smith", "J.R."},
      {"É Łukasiewicz", "Łukasiewic"},
      {"A", "A"},
      {" Zoe  Ng", "Zoe"},
      {"A Featherstonehaugh", "Feathersto"},
      {"Al Baker", "Al"},
      {"", ""},
  };
  // The name is streamed into any failure message so the failing case can be seen.
  for (const auto& c : cases) EXPECT_EQ(ShortName(c.name), c.shortName) << c.name;
}

}  // namespace
}  // namespace zarvo::viewer
