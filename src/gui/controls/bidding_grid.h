#pragma once

#include "controls/display_widget.h"

namespace zarvo::gui {

/// The auction: four columns (the bottom seat last), a row of seat titles (marked red for a
/// vulnerable side), a row of short names, then the calls in display form with their suit
/// symbols. Read-only; CellRect and CellAt are there for an editor laid over a cell.
class BiddingGrid : public DisplayWidget {
  Q_OBJECT

 public:
  explicit BiddingGrid(QWidget* parent = nullptr);

  void SetState(const viewer::BiddingGridState& state);
  const viewer::BiddingGridState& State() const { return m_state; }
  QSize sizeHint() const override;

  /// Rows shown: the two title rows and the call rows, at least the state's minimum.
  int RowCount() const;
  /// Text of a cell; row 0 the titles, row 1 the short names, then the calls.
  QString CellText(int row, int column) const;
  QRectF CellRect(int row, int column) const;
  /// Row and column under a point, or (-1, -1).
  std::pair<int, int> CellAt(const QPointF& point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal ColumnWidth() const;
  qreal RowHeight(int row) const;
  qreal RowTop(int row) const;

  viewer::BiddingGridState m_state;
};

}  // namespace zarvo::gui
