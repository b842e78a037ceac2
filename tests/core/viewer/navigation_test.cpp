/*
 * Checks the list of rows that the viewer steps through. SetUp loads TNavigationList from the
 * tables.pbn database, and each test then moves its current row with SetCurrentID, StepForward and
 * StepBack, or searches it by ID and by date. Row indices start at 0 while IDs start at 1.
 * NormaliseDate is tested on its own as the reader of dotted dates.
 */
#include "viewer/navigation.h"

#include <gtest/gtest.h>

#include "viewer_test_support.h"

namespace zarvo::viewer {
namespace {

class NavigationTest : public testing::ViewerFixtureTest {
 protected:
  // SetUp loads all seven rows of tables.pbn, IDs 1 to 7, before each test.
  void SetUp() override {
    OpenPbnFixture("tables.pbn");
    nav.Load(*db);
  }
  std::string CurrentID() const { return nav.Current() ? nav.Current()->idText : "<none>"; }

  TNavigationList nav;
};

TEST_F(NavigationTest, LoadsEveryRowInIDOrderAndStartsOnTheFirst) {
  ASSERT_EQ(nav.Count(), 7);
  EXPECT_EQ(CurrentID(), "1");
  // Indices start at 0, so rows 1 and 4 are IDs 2 and 5. These are two tables of the same board
  // and share a deal.
  EXPECT_EQ(nav.Row(1).deal, nav.Row(4).deal);
  EXPECT_EQ(nav.Row(5).date, "2024.02.01");
  EXPECT_EQ(nav.IndexOf("5"), 4);
  EXPECT_EQ(nav.IndexOf("99"), -1);
  EXPECT_EQ(nav.IndexOf("x"), -1);
}

TEST_F(NavigationTest, ForwardSkipsTheOtherTablesOfTheBoard) {
  // IDs 2..5 are four tables of board 2.
  nav.SetCurrentID("1");
  // From ID 1 the next row already has a different deal. From ID 2, rows 3 to 5 share its deal and
  // are passed over.
  nav.StepForward(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "2");
  nav.StepForward(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "6");
  nav.SetCurrentID("4");
  nav.StepForward(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "6");
  nav.StepForward(nav.Current()->deal, true);
  EXPECT_EQ(CurrentID(), "7");
  // Nothing follows the last row: the list stays on it.
  nav.StepForward(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "7");
}

TEST_F(NavigationTest, BackwardStopsOnTheFirstDifferentDealOrTheFirstRow) {
  nav.SetCurrentID("6");
  nav.StepBack(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "5");
  nav.StepBack(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "1");
  nav.StepBack(nav.Current()->deal, false);
  EXPECT_EQ(CurrentID(), "1");
  nav.SetCurrentID("7");
  // With true, StepBack goes straight to the first row instead of stopping at ID 6.
  nav.StepBack(nav.Current()->deal, true);
  EXPECT_EQ(CurrentID(), "1");
}

TEST_F(NavigationTest, FindsRowsByIDAndByDate) {
  EXPECT_EQ(nav.FirstAtOrAbove(3), 2);
  EXPECT_EQ(nav.FirstAtOrAbove(8), -1);
  EXPECT_EQ(nav.FirstOnOrAfterDate("2024.01.10"), 0);
  // Rows 0 to 4 are dated before 2024.01.11, so the first match is ID 6 at index 5.
  EXPECT_EQ(nav.FirstOnOrAfterDate("2024.01.11"), 5);
  EXPECT_EQ(nav.FirstOnOrAfterDate("2024.03.05"), 6);
  EXPECT_EQ(nav.FirstOnOrAfterDate("2024.03.06"), -1);
  EXPECT_EQ(nav.LastDate(), "2024.03.05");
}

TEST(NormaliseDateTest, ReadsCalendarDatesOnly) {
  EXPECT_EQ(NormaliseDate("2024.02.29"), "2024.02.29");
  // Spaces are trimmed and a one-digit month or day is padded to two digits. 2023 is not a leap
  // year, so 29 February is refused.
  EXPECT_EQ(NormaliseDate(" 2024.3.5 "), "2024.03.05");
  EXPECT_EQ(NormaliseDate("2023.02.29"), std::nullopt);
  EXPECT_EQ(NormaliseDate("2024.13.01"), std::nullopt);
  EXPECT_EQ(NormaliseDate("2024-03-05"), std::nullopt);
  EXPECT_EQ(NormaliseDate("0"), std::nullopt);
  EXPECT_EQ(NormaliseDate(""), std::nullopt);
  EXPECT_EQ(NormaliseDate("24.03.05"), std::nullopt);
}

}  // namespace
}  // namespace zarvo::viewer
