#pragma once

#include "controls/display_widget.h"

namespace zarvo::gui {

/// The board panel: "#" and ID, board, dealer, vulnerability as text and as red (vulnerable)
/// or grey bars on a compass turned with the table, and the date. Vertical, or in one wide
/// low form when the state asks for it (East or West at the bottom).
class BoardPanel : public DisplayWidget {
  Q_OBJECT

 public:
  explicit BoardPanel(QWidget* parent = nullptr);

  void SetState(const viewer::BoardPanelState& state);
  const viewer::BoardPanelState& State() const { return m_state; }
  QSize sizeHint() const override;

  /// Colour of a compass bar: red for a vulnerable side, grey otherwise.
  static QColor BarColour(bool vulnerable);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Metrics {
    qreal line, pad, gap, caption, value, full, compass;
  };
  Metrics Measure() const;
  void PaintCompass(QPainter& painter, const QRectF& box) const;

  viewer::BoardPanelState m_state;
};

}  // namespace zarvo::gui
