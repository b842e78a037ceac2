/*
 * Checks the seat and layout arithmetic behind the viewer's display state: mapping seats to screen
 * places around the bottom seat, bidding columns that end with the bottom seat, placing calls or a
 * bare contract into the bidding grid, DD cell text and a hand's card count. Round-trip loops over
 * all four bottom seats check that each mapping and its inverse agree.
 */
#include "viewer/display_state.h"

#include <gtest/gtest.h>

namespace zarvo::viewer {
namespace {

// Each case turns the table one seat clockwise; South at the bottom puts West to the left, North
// at the top and East to the right.
TEST(DisplayStateTest, SeatsFollowClockwiseFromTheBottom) {
  struct Case {
    int bottom, left, top, right;
  };
  for (const Case& c : {Case{kSouth, kWest, kNorth, kEast}, Case{kEast, kSouth, kWest, kNorth},
                        Case{kNorth, kEast, kSouth, kWest}, Case{kWest, kNorth, kEast, kSouth}}) {
    EXPECT_EQ(SeatAtPlace(c.bottom, Place::Bottom), c.bottom);
    EXPECT_EQ(SeatAtPlace(c.bottom, Place::Left), c.left);
    EXPECT_EQ(SeatAtPlace(c.bottom, Place::Top), c.top);
    EXPECT_EQ(SeatAtPlace(c.bottom, Place::Right), c.right);
    // Checks that PlaceOfSeat inverts SeatAtPlace for every seat.
    for (int seat = 0; seat < 4; ++seat)
      EXPECT_EQ(SeatAtPlace(c.bottom, PlaceOfSeat(c.bottom, seat)), seat);
  }
}

TEST(DisplayStateTest, BiddingColumnsEndWithTheBottomSeat) {
  // South at the bottom: West, North, East, South.
  EXPECT_EQ(BiddingColumnSeat(kSouth, 0), kWest);
  EXPECT_EQ(BiddingColumnSeat(kSouth, 1), kNorth);
  EXPECT_EQ(BiddingColumnSeat(kSouth, 3), kSouth);
  // For any bottom seat, column 3 is that seat and the two column mappings invert each other.
  for (int bottom = 0; bottom < 4; ++bottom) {
    EXPECT_EQ(BiddingColumnSeat(bottom, 3), bottom);
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(BiddingColumnOfSeat(bottom, BiddingColumnSeat(bottom, column)), column);
  }
}

TEST(DisplayStateTest, CallsStartInTheDealersColumn) {
  BiddingGridState grid;
  // East at the bottom: columns South, West, North, East; North deals.
  grid.PlaceCalls(kEast, kNorth, {"1!C", "Pass", "1!H", "Pass", "2!N"});
  ASSERT_EQ(grid.calls.size(), 2u);
  EXPECT_EQ(grid.calls[0][0], "");
  EXPECT_EQ(grid.calls[0][1], "");
  EXPECT_EQ(grid.calls[0][2], "1!C");
  EXPECT_EQ(grid.calls[0][3], "Pass");
  EXPECT_EQ(grid.calls[1][0], "1!H");
  EXPECT_EQ(grid.calls[1][2], "2!N");

  // The bottom seat deals: its calls are the last cell of each row.
  grid.PlaceCalls(kSouth, kSouth, {"1!S", "Pass"});
  ASSERT_EQ(grid.calls.size(), 2u);
  EXPECT_EQ(grid.calls[0][3], "1!S");
  EXPECT_EQ(grid.calls[1][0], "Pass");

  grid.PlaceCalls(kSouth, kWest, {});
  EXPECT_TRUE(grid.calls.empty());
}

TEST(DisplayStateTest, ContractWithoutAuctionStandsInTheDeclarersColumn) {
  BiddingGridState grid;
  // With South at the bottom North is column 1; kNoSeat leaves the single row blank.
  grid.PlaceContract(kSouth, kNorth, "4!S");
  ASSERT_EQ(grid.calls.size(), 1u);
  EXPECT_EQ(grid.calls[0][1], "4!S");
  grid.PlaceContract(kSouth, kNoSeat, "4!S");
  EXPECT_EQ(grid.calls[0], (std::array<std::string, 4>{}));
}

// CellText joins a side's two numbers with " - " only when they differ.
TEST(DisplayStateTest, DDCellSplitsWhenPartnersDiffer) {
  DDTableState dd;
  dd.tricks[kNorth][2] = 10;
  dd.tricks[kSouth][2] = 9;
  dd.tricks[kEast][4] = 3;
  dd.tricks[kWest][4] = 3;
  EXPECT_EQ(dd.CellText(kNorth, 2), "10 - 9");
  EXPECT_EQ(dd.CellText(kEast, 4), "3");
}

TEST(DisplayStateTest, HandCountsOnlyRanks) {
  HandState hand;
  hand.cards = {0x7FFCu, 0, 0, 1u | (1u << 14)};  // thirteen clubs, the ace of spades, bit 0
  // 0x7FFC sets bits 2 to 14, which are thirteen ranks; the spade bit 0 is not counted, so the
  // total is 13 + 1 = 14.
  EXPECT_EQ(hand.CardCount(), 14);
}

}  // namespace
}  // namespace zarvo::viewer
