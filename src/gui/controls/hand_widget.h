#pragma once

#include <vector>

#include "controls/display_widget.h"

namespace zarvo::gui {

/// One hand: a label with seat, player and high-card points, and the cards in the card
/// style of the look. At the bottom and top the cards lie in one row; at the sides they lie
/// in four suit rows so that the table stays compact. In the letters style every hand is
/// four rows of honour letters. The size does not depend on the cards held, so the table
/// keeps its layout from deal to deal.
class HandWidget : public DisplayWidget {
  Q_OBJECT

 public:
  explicit HandWidget(viewer::Place place = viewer::Place::Bottom, QWidget* parent = nullptr);

  void SetPlace(viewer::Place place);
  viewer::Place PlaceOnTable() const { return m_place; }
  void SetState(const viewer::HandState& state);
  const viewer::HandState& State() const { return m_state; }

  QSize sizeHint() const override;
  /// The face-up card under a point, or none.
  viewer::CardRef CardAt(const QPoint& point) const;
  /// Where a card is drawn (empty when it is not shown).
  QRectF CardRect(const viewer::CardRef& card) const;
  /// Where a card's DD value badge is drawn (empty without a value or in the letters style).
  QRectF BadgeRect(const viewer::CardRef& card) const;

 signals:
  void CardClicked(int suit, int rank);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Spot {
    viewer::CardRef card;  ///< no card for a card back
    QRectF rect;           ///< the card, or the letter with its value in the letters style
    qreal strip = 0;       ///< visible width of an overlapped card
  };

  bool Letters() const { return Look().cardStyle == viewer::CardStyle::Letters; }
  bool SideRows() const;
  QSizeF CardSize() const;
  qreal HeaderHeight() const;
  QRectF CardsArea() const;
  /// Suits in drawing order: one row alternates the colours, rows go spades to clubs.
  std::vector<int> SuitOrder() const;
  std::vector<Spot> Spots() const;
  std::vector<Spot> CardSpots() const;
  std::vector<Spot> LetterSpots() const;
  qreal LetterGap() const;
  qreal WidestLetter() const;
  bool HasDDValues() const;
  QRectF BadgeRect(const Spot& spot, const QFontMetricsF& metrics) const;

  void PaintHeader(QPainter& painter) const;
  void PaintCards(QPainter& painter) const;
  void PaintLetters(QPainter& painter) const;

  viewer::Place m_place;
  viewer::HandState m_state;
};

}  // namespace zarvo::gui
