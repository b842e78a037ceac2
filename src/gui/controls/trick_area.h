#pragma once

#include <array>

#include "controls/display_widget.h"

namespace zarvo::gui {

/// The centre of the table: a compass of seat letters turned with the table, the cards of
/// the current trick in front of their seats, and below them a strip for the note of the card
/// played last.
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
  /// A seat whose card is still on its way to the table is not drawn yet.
  void SetSeatHidden(int seat, bool hidden);
  bool SeatHidden(int seat) const { return seat >= 0 && seat < 4 && m_hidden[seat]; }

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSizeF CardSize() const;
  qreal NoteHeight() const;
  /// The cards' area, above the note strip.
  QRectF TrickRect() const;

  viewer::TrickState m_state;
  int m_bottomSeat = viewer::kSouth;
  std::array<bool, 4> m_hidden{};
};

}  // namespace zarvo::gui
