/*
 * Draws a print::TSheet on screen or on paged devices, and both paths share one cell renderer.
 * SheetCellPainter caches fonts by size and style, then paints a cell's borders and its coloured
 * text runs. PaintSheetPages asks print::PlanPages for a page layout and sends each placed row's
 * cells through that renderer; PrintSheetToPdf sets up a PDF printer and calls it. SheetView sizes
 * itself to the sheet's column widths and row count, repaints only the rows inside the dirty
 * rectangle, and maps points back to cells with the same arithmetic.
 */
#include "controls/sheet_painter.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "print/page_plan.h"

namespace zarvo::gui {

namespace {

QColor ToQColor(const print::TRgb& c) {
  return QColor(c.r, c.g, c.b);
}

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

/// The widest column count of the sheet's rows and widths.
int Columns(const print::TSheet& sheet) {
  // A sheet may list more widths than any row has cells, or the reverse, so the larger count is
  // used and every sized or filled column is walked.
  return std::max<int>(sheet.ColumnCount(), sheet.ColumnWidths().size());
}

/// Text and borders are drawn this far inside the cell.
constexpr double kPadding = 2;

}  // namespace

const SheetCellPainter::Font& SheetCellPainter::FontOf(const print::TCell& cell, double pointSize) {
  // Sizes are keyed in hundredths of a point and truncated, so 7.999 and 7.99 both give 799 and
  // share one font.
  const auto key =
      std::make_tuple(static_cast<int>(pointSize * 100), cell.bold, cell.italic, cell.underline);
  auto it = m_fonts.find(key);
  if (it == m_fonts.end()) {
    // A new font starts from the painter's font at its first use, so it takes the family and other
    // settings the painter held then.
    QFont font = m_painter.font();
    font.setPointSizeF(pointSize);
    font.setBold(cell.bold);
    font.setItalic(cell.italic);
    font.setUnderline(cell.underline);
    // std::map never moves its elements, so the returned reference stays valid while later fonts
    // are added.
    it = m_fonts.emplace(key, Font{font, QFontMetricsF(font, m_painter.device())}).first;
  }
  return it->second;
}

void SheetCellPainter::Paint(const print::TCell& cell, const QRectF& rect, double pointSize) {
  if (cell.HasBorder()) {
    // A pen of width 0 is Qt's cosmetic pen: it is one device pixel wide whatever the painter's
    // scale.
    m_painter.setPen(QPen(Qt::black, 0));
    if (cell.borderTop) m_painter.drawLine(rect.topLeft(), rect.topRight());
    if (cell.borderBottom) m_painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (cell.borderLeft) m_painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (cell.borderRight) m_painter.drawLine(rect.topRight(), rect.bottomRight());
  }
  // An empty cell still gets the borders drawn above.
  if (cell.Empty()) return;
  const Font& font = FontOf(cell, pointSize);
  m_painter.setFont(font.font);
  // All runs are measured first, because right and centre alignment need the width of the whole
  // line.
  double width = 0;
  for (const print::TRun& run : cell.runs) {
    width += font.metrics.horizontalAdvance(ToQString(run.text));
  }
  double x = rect.left() + kPadding;
  // Right alignment keeps the padding from the right edge; centring ignores the padding.
  if (cell.align == print::TAlign::Right) x = rect.right() - kPadding - width;
  if (cell.align == print::TAlign::Centre) x = rect.center().x() - width / 2;
  // Centres the glyph box in the cell: with ascent 10 and descent 3, the baseline sits 3.5 below
  // the cell's middle.
  const double baseline = rect.center().y() + (font.metrics.ascent() - font.metrics.descent()) / 2;
  // Text longer than its cell runs on into the next ones, as in a spreadsheet.
  for (const print::TRun& run : cell.runs) {
    const QString text = ToQString(run.text);
    m_painter.setPen(ToQColor(run.hasColour ? run.colour : cell.colour));
    m_painter.drawText(QPointF(x, baseline), text);
    // Each run advances by its own width, which matches the total measured above.
    x += font.metrics.horizontalAdvance(text);
  }
}

int PaintSheetPages(QPagedPaintDevice& device, const print::TSheet& sheet, const QString& title) {
  // The printable area in device pixels becomes the paper that the planner lays rows onto. A plan
  // with no pages, or a device the painter cannot open, returns 0.
  const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
  print::TPaper paper{page.width(), page.height(), static_cast<double>(device.logicalDpiY())};
  const print::TPagePlan plan = print::PlanPages(sheet, paper);
  if (plan.pages.empty()) return 0;

  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // A page is drawn in screen units that the painter scales to the device (and shrinks with
  // the page); text sizes in points are given at that scale.
  const double toScreen = 96.0 / device.logicalDpiY();
  for (std::size_t k = 0; k < plan.pages.size(); ++k) {
    const print::TPage& p = plan.pages[k];
    // Each page after the first needs newPage first. The painter state is saved and restored
    // around each page so the scale does not build up.
    if (k > 0) device.newPage();
    painter.save();
    painter.scale(p.scale, p.scale);
    SheetCellPainter cells(painter);
    if (p.header) {
      QFont font = painter.font();
      font.setPointSizeF(print::TPagePlan::kTitleSize * toScreen);
      font.setBold(true);
      painter.setFont(font);
      painter.setPen(Qt::black);
      // The title and the page header text share one band, one and a half rows tall, from the left
      // margin to the table's right edge; the title is left aligned and the header text right
      // aligned.
      const QRectF line(print::TPagePlan::kLeftMargin, print::TPagePlan::kTopMargin,
                        plan.tableRight - print::TPagePlan::kLeftMargin,
                        print::TPagePlan::kRowHeight * 1.5);
      painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, title);
      painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                       ToQString(print::PageHeaderText(p.number)));
    }
    for (const print::TPlacedRow& placed : p.rows) {
      const std::vector<print::TCell>& row = sheet.Row(placed.row);
      const bool marked = sheet.IsPageMark(placed.row);
      for (int column = 0; column < static_cast<int>(row.size()); ++column) {
        // A page-mark row's first cell is not drawn.
        if (marked && column == 0) continue;
        // Cells past the planned columns are dropped for the rest of the row.
        if (column >= static_cast<int>(plan.columnLeft.size())) break;
        const QRectF rect(plan.columnLeft[column], placed.top, plan.columnWidth[column],
                          print::TPagePlan::kRowHeight);
        cells.Paint(row[column], rect, print::TPagePlan::kCellSize * toScreen);
      }
    }
    painter.restore();
  }
  painter.end();
  return static_cast<int>(plan.pages.size());
}

int PrintSheetToPdf(const print::TSheet& sheet, const QString& title, const QString& path) {
  // The page count comes from PaintSheetPages and is 0 when nothing was painted.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(title);
  printer.setCreator("Zarvo");
  return PaintSheetPages(printer, sheet, title);
}

SheetView::SheetView(QWidget* parent) : QWidget(parent) {
  setObjectName("Grid");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void SheetView::SetSheet(const print::TSheet* sheet) {
  m_sheet = sheet;
  // The view is fixed to the sheet's full size. The sheet is held only by pointer.
  setFixedSize(sizeHint());
  update();
}

QSize SheetView::sizeHint() const {
  // Without a sheet the view asks for 400 by 300; a sheet with no rows still gets one row's
  // height.
  if (!m_sheet) return QSize(400, 300);
  int width = 0;
  for (int column = 0; column < Columns(*m_sheet); ++column) width += m_sheet->ColumnWidth(column);
  return QSize(width, std::max(1, m_sheet->RowCount()) * print::TSheet::kRowHeight);
}

QPoint SheetView::CellAt(const QPoint& point) const {
  // The row comes from integer division by the row height. The column comes from adding widths
  // until the running right edge passes x, so with widths 50 and 80 an x of 60 falls in column 1.
  // Points below the last row or right of the last column give (-1, -1).
  if (!m_sheet || point.x() < 0 || point.y() < 0) return QPoint(-1, -1);
  const int row = point.y() / print::TSheet::kRowHeight;
  int x = 0;
  for (int column = 0; column < Columns(*m_sheet); ++column) {
    x += m_sheet->ColumnWidth(column);
    if (point.x() < x && row < m_sheet->RowCount()) return QPoint(column, row);
  }
  return QPoint(-1, -1);
}

void SheetView::paintEvent(QPaintEvent* event) {
  if (!m_sheet) return;
  QPainter painter(this);
  const QRect dirty = event->rect();
  // Only rows that touch the dirty rectangle are painted; with no rows, last is -1 and the loop
  // does not run.
  const int first = std::max(0, dirty.top() / print::TSheet::kRowHeight);
  const int last = std::min(m_sheet->RowCount() - 1, dirty.bottom() / print::TSheet::kRowHeight);
  // Screen points: the grid's 96 pixels to the inch.
  const double toScreen = 96.0 / logicalDpiY();
  SheetCellPainter painterOfCells(painter);
  for (int row = first; row <= last; ++row) {
    const std::vector<print::TCell>& cells = m_sheet->Row(row);
    double x = 0;
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      const double width = m_sheet->ColumnWidth(column);
      const QRectF rect(x, row * print::TSheet::kRowHeight, width, print::TSheet::kRowHeight);
      // Each cell uses its own point size here, unlike the printed pages, which use one cell size
      // for all.
      painterOfCells.Paint(cells[column], rect, cells[column].size * toScreen);
      x += width;
    }
  }
}

}  // namespace zarvo::gui
