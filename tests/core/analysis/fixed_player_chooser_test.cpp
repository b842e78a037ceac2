// The rules of the fixed-player chooser's grid and of a confirmed choice.
#include "analysis/fixed_player_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zarvo::analysis {
namespace {

// Four names with counts: "Bo" and "Cy" tie at 3, so their order shows how ties break, and the
// lower-case "ann" checks that names sort without regard to case.
const std::vector<std::pair<std::string, int>> kNames = {
    {"Bo", 3}, {"ann", 7}, {"Cy", 3}, {"Dee", 12}};

// Lists the names of the chooser's rows in their current grid order, so a sort can be checked as
// one vector.
std::vector<std::string> Order(const FixedPlayerChooser& chooser) {
  std::vector<std::string> names;
  for (const NameGridRow& row : chooser.Rows()) names.push_back(row.name);
  return names;
}

// Each case gives the expected sign of NameGridCompareCells(a, b, column, descending). On a tie in
// the played column, ascending puts "B" before "A" and descending puts "A" before "B".
TEST(NameGridCompareCellsTest, Cases) {
  struct Case {
    NameGridRow a, b;
    int column;
    bool descending;
    int expected;
  } cases[] = {
      {{"A", 9}, {"B", 10}, ngPlayed, false, -1},  // numerically, not as text
      {{"A", 3}, {"B", 3}, ngPlayed, false, 1},    // a tie: the names in reverse order
      {{"A", 3}, {"B", 3}, ngPlayed, true, -1},
      {{"ann", 1}, {"Bo", 9}, ngName, false, -1},  // names without regard to case
      {{"ANN", 1}, {"ann", 9}, ngName, false, 0},
      {{"ann", 1}, {"Bo", 9}, ngName, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameGridCompareCells(c.a, c.b, c.column, c.descending), c.expected)
        << c.a.name << " " << c.b.name << " column " << c.column;
  }
}

// Played counts sort descending: Dee 12, ann 7, then the tie Bo and Cy in name order. The row of
// the last argument, Dee, is row 0. With a names grid there are 6 seat choices, and the initial
// seat is 4 even though seat 1 was passed.
TEST(FixedPlayerChooserTest, OpensMostPlayedFirstWithBottomPlayerChosen) {
  FixedPlayerChooser chooser;
  chooser.Setup(kNames, 1, "", "Dee");
  EXPECT_EQ(Order(chooser), (std::vector<std::string>{"Dee", "ann", "Bo", "Cy"}));
  EXPECT_EQ(chooser.SeatChoices(), 6);
  EXPECT_EQ(chooser.InitialSeat(), 4);
  EXPECT_EQ(chooser.InitialRow(), 0);
  EXPECT_FALSE(chooser.ConfirmAtOnce());
}

// In the order Dee, ann, Bo, Cy, row 2 is "Bo", the third argument. ConfirmAtOnce turns true only
// when the fourth argument names a different player.
TEST(FixedPlayerChooserTest, TheBuiltForRowIsSelectedAndConfirmedWhenFixedPlayerDiffers) {
  FixedPlayerChooser chooser;
  chooser.Setup(kNames, 4, "Bo", "Bo");
  EXPECT_EQ(chooser.InitialRow(), 2);
  EXPECT_FALSE(chooser.ConfirmAtOnce());
  chooser.Setup(kNames, 4, "Bo", "Someone else");
  EXPECT_EQ(chooser.InitialRow(), 2);
  EXPECT_TRUE(chooser.ConfirmAtOnce());
}

// With no names there are 4 seat choices. A seat of 3 stays 3, but a seat of 4 opens on 2.
TEST(FixedPlayerChooserTest, WithoutNamesOnlyTheSeats) {
  FixedPlayerChooser chooser;
  chooser.Setup({}, 3, "", "");
  EXPECT_FALSE(chooser.HasNames());
  EXPECT_EQ(chooser.SeatChoices(), 4);
  EXPECT_EQ(chooser.InitialSeat(), 3);
  chooser.Setup({}, 4, "", "");
  EXPECT_EQ(chooser.InitialSeat(), 2);  // South
  // A named player without a grid falls back to South.
  const FixedPlayerChoice choice = chooser.Choose(4, -1, "Dee");
  EXPECT_EQ(choice.bottomSeat, 2);
  EXPECT_EQ(choice.fixedPlayer, "**South**");
}

// Seats 1 to 3 store a fixed-seat text whatever the row. Seat 4 takes the name of the given row
// (row 1 is "ann" in the order Dee, ann, Bo, Cy). Seat 5 takes the third argument of Choose and
// ignores the row.
TEST(FixedPlayerChooserTest, ChoicesStoreSeatAndFixedPlayer) {
  FixedPlayerChooser chooser;
  chooser.Setup(kNames, 4, "", "Dee");
  struct Case {
    int seat, row;
    int bottomSeat;
    const char* fixedPlayer;
  } cases[] = {
      {1, 0, 1, "**East**"},
      {3, 2, 3, "**West**"},
      {4, 1, 4, "ann"},
      {5, 1, 5, "Dee"},
  };
  for (const Case& c : cases) {
    const FixedPlayerChoice choice = chooser.Choose(c.seat, c.row, "Dee");
    EXPECT_EQ(choice.bottomSeat, c.bottomSeat) << c.seat;
    EXPECT_EQ(choice.fixedPlayer, c.fixedPlayer) << c.seat;
  }
}

// ClickColumn returns the new index of the row that was selected before the click. Trace: ann
// moves from row 1 to row 0 in the name sort, and to row 3 once the second click reverses it. The
// played sort then puts the tie Cy before Bo, as ascending ties go in reverse name order.
TEST(FixedPlayerChooserTest, TitleClicksSortAndKeepTheSelectedName) {
  FixedPlayerChooser chooser;
  chooser.Setup(kNames, 4, "", "");
  int selected = chooser.ClickColumn(ngName, 1);  // "ann" selected
  EXPECT_EQ(Order(chooser), (std::vector<std::string>{"ann", "Bo", "Cy", "Dee"}));
  EXPECT_EQ(selected, 0);
  selected = chooser.ClickColumn(ngName, selected);
  EXPECT_EQ(Order(chooser), (std::vector<std::string>{"Dee", "Cy", "Bo", "ann"}));
  EXPECT_EQ(selected, 3);
  chooser.ClickColumn(ngPlayed, selected);
  EXPECT_EQ(Order(chooser), (std::vector<std::string>{"Cy", "Bo", "ann", "Dee"}));
}

}  // namespace
}  // namespace zarvo::analysis
