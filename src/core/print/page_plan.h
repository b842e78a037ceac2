#pragma once

#include <string>
#include <vector>

#include "print/sheet.h"

namespace zarvo::print {

/// The printable area of the paper in the device's pixels and the device's resolution.
struct TPaper {
  int widthDots = 0;
  int heightDots = 0;
  double dpi = 600;
};

/// One row of the sheet on a page; `top` in screen units from the page's top edge.
struct TPlacedRow {
  int row = 0;
  double top = 0;
};

struct TPage {
  int number = 1;
  /// Whether the page begins with the header (title and "Page n") at the top margin.
  bool header = false;
  /// Device pixels per screen unit on this page: the device's resolution over 96, smaller
  /// when the page's rows would run off the paper.
  double scale = 1;
  std::vector<TPlacedRow> rows;
};

/// Where the sheet goes on paper, in screen units (the grid's pixels) that each page scales
/// to the device. A row whose column-0 cell is "." starts a page: its header is drawn at the
/// top margin and the row's other cells two rows below it, so a block's play header is not
/// lost. Empty rows at the end of the sheet are left out.
struct TPagePlan {
  static constexpr double kLeftMargin = 40;
  static constexpr double kTopMargin = 60;
  static constexpr double kRowHeight = 16;
  /// Text sizes in points on paper.
  static constexpr int kTitleSize = 12;
  static constexpr int kCellSize = 8;

  /// Left edge of columns 0..n-1, and the right end of the table.
  std::vector<double> columnLeft;
  std::vector<double> columnWidth;
  double tableRight = kLeftMargin;
  std::vector<TPage> pages;
};

/// The pages of a sheet on paper; no pages for a sheet without text.
TPagePlan PlanPages(const TSheet& sheet, const TPaper& paper);

/// "Page " + n.
std::string PageHeaderText(int number);

}  // namespace zarvo::print
