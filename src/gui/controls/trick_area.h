#pragma once

#include "controls/display_widget.h"

namespace zarvo::gui {

/// The centre of the table: a compass of seat letters turned with the table, and the cards
/// of the current trick in front of their seats.
class TrickArea : public DisplayWidget {
  Q_OBJECT

 public:
  explicit TrickArea(QWidget* parent = nullptr);

  void SetState(const viewer::TrickState& state, int bottomSeat);
  const viewer::TrickState& State() const { return m_state; }
  int BottomSeat() const { return m_bottomSeat; }

  QSize sizeHint() const override;
  /// Where the card of a seat lies.
  QRectF CardRectOfSeat(int seat) const;

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSizeF CardSize() const;

  viewer::TrickState m_state;
  int m_bottomSeat = viewer::kSouth;
};

}  // namespace zarvo::gui
