#include "print/page_plan.h"

#include <gtest/gtest.h>

#include "print_test_support.h"

namespace zarvo::print {
namespace {

using testing::SheetTest;

TEST_F(SheetTest, TwentyFiveDealsMakeThirteenPages) {
  OpenGenerated(30);
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  // Letter paper at 600 dpi without margins of the device.
  const TPagePlan plan = PlanPages(layout.Sheet(), TPaper{5100, 6600, 600});
  ASSERT_EQ(plan.pages.size(), 13u);
  for (const TPage& page : plan.pages) {
    EXPECT_TRUE(page.header);
    EXPECT_DOUBLE_EQ(page.scale, 600.0 / 96);  // two blocks fit: no shrinking
    // The marked row is placed two rows below the top margin, the rows after it one by one.
    ASSERT_FALSE(page.rows.empty());
    EXPECT_TRUE(layout.Sheet().IsPageMark(page.rows.front().row));
    EXPECT_DOUBLE_EQ(page.rows.front().top, TPagePlan::kTopMargin + 2 * TPagePlan::kRowHeight);
    EXPECT_DOUBLE_EQ(page.rows[1].top, page.rows.front().top + TPagePlan::kRowHeight);
  }
  EXPECT_EQ(plan.pages.back().number, 13);
  EXPECT_EQ(PageHeaderText(13), "Page 13");
  EXPECT_DOUBLE_EQ(plan.tableRight, TPagePlan::kLeftMargin + 766);
  EXPECT_DOUBLE_EQ(plan.columnLeft[7], TPagePlan::kLeftMargin + 18 + 19 + 24 + 29 + 55 + 15 + 19);
}

TEST(PagePlan, ResolutionAndShrinking) {
  TSheet sheet;
  sheet.SetColumnWidths({100, 100});
  sheet.At(0, 0).SetText(".");
  sheet.At(0, 1).SetText("header row");
  for (int row = 1; row < 60; ++row) sheet.At(row, 1).SetText("row");
  sheet.EnsureRows(100);  // trailing empty rows are left out

  const TPagePlan at300 = PlanPages(sheet, TPaper{2550, 3300, 300});
  ASSERT_EQ(at300.pages.size(), 1u);
  EXPECT_EQ(at300.pages[0].rows.size(), 60u);
  // 60 rows run to 60 + 2 * 16 + 60 * 16 = 1052 screen units: 3287 dots at 300 dpi fit.
  EXPECT_DOUBLE_EQ(at300.pages[0].scale, 300.0 / 96);

  // A shorter paper shrinks the page to fit.
  const TPagePlan small = PlanPages(sheet, TPaper{2550, 2000, 300});
  EXPECT_NEAR(small.pages[0].scale * (small.pages[0].rows.back().top + TPagePlan::kRowHeight), 2000,
              1e-6);

  // Rows before any mark make a first page without header.
  TSheet plain;
  plain.At(0, 0).SetText("x");
  const TPagePlan noMark = PlanPages(plain, TPaper{5100, 6600, 600});
  ASSERT_EQ(noMark.pages.size(), 1u);
  EXPECT_FALSE(noMark.pages[0].header);
  EXPECT_TRUE(PlanPages(TSheet{}, TPaper{5100, 6600, 600}).pages.empty());
}

}  // namespace
}  // namespace zarvo::print
