#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <map>
#include <tuple>

#include "print/sheet.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace zarvo::gui {

/// Draws the cells of a deal sheet with one painter: each cell's runs in their colours (the
/// cell's colour where a run has none), in the cell's style and alignment, and its borders.
/// Text sizes are in points on the device before the painter's scaling, so that screen and
/// paper share this one drawing. Fonts are made once per look.
class SheetCellPainter {
 public:
  explicit SheetCellPainter(QPainter& painter) : m_painter(painter) {}
  void Paint(const print::TCell& cell, const QRectF& rect, double pointSize);

 private:
  struct Font {
    QFont font;
    QFontMetricsF metrics;
  };
  const Font& FontOf(const print::TCell& cell, double pointSize);

  QPainter& m_painter;
  std::map<std::tuple<int, bool, bool, bool>, Font> m_fonts;
};

/// Prints the sheet on the device as the deal formatter's pages (print::PlanPages): the
/// page header with the title and "Page n", then the rows in 8 point. Paper, PDF and the
/// print preview all go through here. Returns the number of pages.
int PaintSheetPages(QPagedPaintDevice& device, const print::TSheet& sheet, const QString& title);

/// Writes the sheet as a PDF file (A4); the number of pages, 0 when nothing could be written.
int PrintSheetToPdf(const print::TSheet& sheet, const QString& title, const QString& path);

/// The sheet on screen: the grid without grid lines, rows 22 and columns as the sheet says.
class SheetView : public QWidget {
  Q_OBJECT

 public:
  explicit SheetView(QWidget* parent = nullptr);
  /// The sheet shown; it must outlive the view or be replaced first.
  void SetSheet(const print::TSheet* sheet);
  /// The cell at a point of the view, (-1, -1) outside the sheet.
  QPoint CellAt(const QPoint& point) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const print::TSheet* m_sheet = nullptr;
};

}  // namespace zarvo::gui
