#pragma once

#include "controls/display_widget.h"

class QLineEdit;

namespace zarvo::gui {

/// The auction: four columns (the bottom seat last), a row of seat titles (marked red for a
/// vulnerable side), a row of short names, then the calls in display form with their suit
/// symbols. A double-click on a call cell asks for an edit (EditRequested); BeginEdit lays an
/// editor over the cell, and Enter or leaving it writes the text into the cell's call.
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

  /// Opens the editor over a call cell (row 2 on), ending an edit under way first.
  void BeginEdit(int row, int column);
  /// Writes the editor's text, trimmed, into the edited cell and closes the editor; nothing
  /// while no edit is under way.
  void FinishEdit();
  /// Closes the editor without writing its text (the deal is left, or the grid resized).
  void HideEditor();
  bool Editing() const;

 signals:
  /// A call cell was double-clicked.
  void EditRequested(int row, int column);
  /// An edit ended and its text is in the grid's calls.
  void EditFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qreal ColumnWidth() const;
  qreal RowHeight(int row) const;
  qreal RowTop(int row) const;

  viewer::BiddingGridState m_state;
  QLineEdit* m_editor = nullptr;
  int m_editRow = -1;
  int m_editColumn = -1;
};

}  // namespace zarvo::gui
