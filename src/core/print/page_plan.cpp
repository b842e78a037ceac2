/*
 * Lays a sheet out on paper. PlanPages places the columns side by side from the left margin and
 * drops trailing rows that have neither text nor a border. It stacks the remaining rows on pages,
 * opening a page with a header at each page-mark row. Rows before the first mark fall on a first
 * page without a header. FitToPaper then sets each page's device scale.
 */
#include "print/page_plan.h"

#include <algorithm>

namespace zarvo::print {

namespace {

constexpr double kScreenDpi = 96;

bool RowHasText(const TSheet& sheet, int row) {
  const std::vector<TCell>& cells = sheet.Row(row);
  return std::any_of(cells.begin(), cells.end(),
                     [](const TCell& c) { return !c.Empty() || c.HasBorder(); });
}

/// Shrinks a page whose rows or table would run off the paper.
void FitToPaper(TPage& page, const TPagePlan& plan, const TPaper& paper) {
  const double base = paper.dpi / kScreenDpi;
  page.scale = base;
  if (paper.widthDots <= 0 || paper.heightDots <= 0) return;
  double bottom = TPagePlan::kTopMargin + TPagePlan::kRowHeight;
  if (!page.rows.empty()) bottom = page.rows.back().top + TPagePlan::kRowHeight;
  const double right = plan.tableRight + 4;
  // Example at 600 dpi (base 6.25): a last row at top 700 gives bottom 716, which is 4475 dots. On
  // 4000 dots of height, fit is about 0.894, so the scale is about 5.59.
  const double fit =
      std::min({1.0, paper.heightDots / (bottom * base), paper.widthDots / (right * base)});
  page.scale = base * fit;
}

}  // namespace

std::string PageHeaderText(int number) {
  return "Page " + std::to_string(number);
}

TPagePlan PlanPages(const TSheet& sheet, const TPaper& paper) {
  TPagePlan plan;
  double x = TPagePlan::kLeftMargin;
  const int columns = std::max<int>(sheet.ColumnCount(), sheet.ColumnWidths().size());
  for (int column = 0; column < columns; ++column) {
    plan.columnLeft.push_back(x);
    plan.columnWidth.push_back(sheet.ColumnWidth(column));
    x += sheet.ColumnWidth(column);
  }
  plan.tableRight = x;

  int last = sheet.RowCount() - 1;
  while (last >= 0 && !RowHasText(sheet, last)) --last;

  double position = TPagePlan::kTopMargin;
  for (int row = 0; row <= last; ++row) {
    if (sheet.IsPageMark(row)) {
      TPage page;
      page.number = static_cast<int>(plan.pages.size()) + 1;
      page.header = true;
      plan.pages.push_back(page);
      // The mark row sits two rows below the top margin, leaving room for the header; each
      // following row adds one row height.
      position = TPagePlan::kTopMargin + 2 * TPagePlan::kRowHeight;
    } else {
      if (plan.pages.empty()) plan.pages.emplace_back();
      position += TPagePlan::kRowHeight;
    }
    plan.pages.back().rows.push_back(TPlacedRow{row, position});
  }
  for (TPage& page : plan.pages) FitToPaper(page, plan, paper);
  return plan;
}

}  // namespace zarvo::print
