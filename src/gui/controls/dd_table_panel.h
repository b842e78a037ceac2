#pragma once

#include "controls/display_widget.h"

namespace zarvo::gui {

/// "Maximum DD tricks": rows no-trump, spades, hearts, diamonds, clubs labelled with their
/// symbols; columns N-S and E-W, a cell showing the first seat's tricks or "10 - 9" when the
/// partners differ.
class DDTablePanel : public DisplayWidget {
  Q_OBJECT

 public:
  explicit DDTablePanel(QWidget* parent = nullptr);

  void SetState(const viewer::DDTableState& state);
  const viewer::DDTableState& State() const { return m_state; }
  QSize sizeHint() const override;

  /// Strain of a row (0 no-trump at the top .. 4 clubs).
  static int StrainOfRow(int row) { return 4 - row; }
  /// Text of a cell: column 0 N-S, 1 E-W; "-" without a table.
  QString CellText(int row, int column) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Metrics {
    qreal title, line, label, column, pad;
  };
  Metrics Measure() const;

  viewer::DDTableState m_state;
};

}  // namespace zarvo::gui
