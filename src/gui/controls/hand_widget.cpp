/*
 * Draws one hand as a header line (seat, player, high-card points) above either overlapping card
 * faces or rows of rank letters, and maps mouse clicks back to cards. Every drawing and
 * hit-testing method works from the same list of spots (card, rectangle, visible strip) built
 * afresh from the current state by CardSpots or LetterSpots, so what is painted and what a click
 * finds cannot drift apart. SetState stores the state and repaints; SetPlace switches between the
 * one-row and four-row layouts and calls LookChanged. sizeHint depends on the place and the look
 * only, never on the cards held.
 */
#include "controls/hand_widget.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zarvo::gui {

namespace {

using viewer::CardRef;
using viewer::CardStyle;
using viewer::Place;

constexpr qreal kMargin = 3;   // room for the panels' shadow
constexpr qreal kHeader = 24;  // the label line
constexpr qreal kHeaderGap = 4;
constexpr qreal kTopPad = 24;  // above the cards: lifted card, value badges
constexpr qreal kCardWidth = 58;
constexpr qreal kSuitGap = 8;      // between suits in one row
// Visible height of a suit row at the sides: the card's index, and below it room for the value
// badges of the next row.
constexpr qreal kRowShare = 0.6;
constexpr qreal kLetterPad = 6;
constexpr int kSideCards = 8;    // cards of a side row without squeezing
constexpr int kLetterCards = 8;  // letters of a row without squeezing

const QColor kTint(255, 205, 205);
const QColor kBack(158, 36, 48);
const QColor kSelected(40, 110, 230);
const QColor kSelectedBest(20, 160, 60);
const QColor kToPlay(255, 214, 96);
const QColor kDimmed(128, 128, 128);

// A card set keeps one bit per rank, bit 2 for the two up to bit 14 for the ace.
bool Holds(std::uint32_t set, int rank) {
  return (set >> rank) & 1u;
}

// Ranks held, highest first; bits outside 2 to 14 are ignored. A set with bits 14 and 3 gives {14,
// 3}.
std::vector<int> RanksDown(std::uint32_t set) {
  std::vector<int> ranks;
  for (int r = 14; r >= 2; --r)
    if (Holds(set, r)) ranks.push_back(r);
  return ranks;
}

}  // namespace

HandWidget::HandWidget(Place place, QWidget* parent) : DisplayWidget(parent), m_place(place) {
  setMouseTracking(false);
}

void HandWidget::SetPlace(Place place) {
  m_place = place;
  LookChanged();
}

void HandWidget::SetState(const viewer::HandState& state) {
  m_state = state;
  update();
}

bool HandWidget::SideRows() const {
  return m_place == Place::Left || m_place == Place::Right;
}

QSizeF HandWidget::CardSize() const {
  return {Px(kCardWidth), Px(kCardWidth) * kCardAspect};
}

qreal HandWidget::HeaderHeight() const {
  return Px(kHeader);
}

qreal HandWidget::LetterGap() const {
  return Px(7);
}

// Width of the broadest rank letter under the current honour letters, so that the size hint holds
// whichever ranks a hand holds.
qreal HandWidget::WidestLetter() const {
  const QFontMetricsF letters(ScaledFont(15, true));
  qreal widest = 0;
  for (int r = 2; r <= 14; ++r)
    widest =
        std::max(widest, letters.horizontalAdvance(LetterRankText(r, ToQString(Look().honourLetters))));
  return widest;
}

QSize HandWidget::sizeHint() const {
  const qreal top = Px(kMargin) + HeaderHeight() + Px(kHeaderGap);
  // Letters: room for the suit symbol, eight letters with their gaps and four values (kLetterCards
  // / 2 is integer division), and four lines at 1.2 line heights. The width of DDSuperscript(-1)
  // stands for one value.
  if (Letters()) {
    const QFontMetricsF letters(ScaledFont(15, true));
    const qreal symbol = QFontMetricsF(ScaledFont(16)).horizontalAdvance(QChar(0x2660)) + Px(6);
    // Room for a row of eight letters, half of them with a value; longer rows close up.
    const qreal value = QFontMetricsF(ScaledFont(15)).horizontalAdvance(DDSuperscript(-1));
    const qreal width = 2 * Px(kMargin) + 2 * Px(kLetterPad) + symbol +
                        kLetterCards * (WidestLetter() + LetterGap()) + kLetterCards / 2 * value;
    const qreal height = top + 2 * Px(kLetterPad) + 4 * letters.height() * 1.2 + Px(kMargin);
    return QSizeF(width, height).toSize() + QSize(1, 1);
  }
  const QSizeF card = CardSize();
  const qreal step = card.width() * kCardStripShare;
  qreal width = 0, height = top + Px(kTopPad) + card.height() + Px(kMargin);
  // Side places: eight cards before a row must close up, and in height one full card plus three
  // more rows showing kRowShare of a card each, as CardSpots stacks them.
  if (SideRows()) {
    width = (kSideCards - 1) * step + card.width();
    height += 3 * card.height() * kRowShare;
  } else {
    // Thirteen cards in four suits take twelve steps, three suit gaps and one full card, exactly
    // the total that CardSpots centres, so a full hand fits the hinted width.
    width = 12 * step + 3 * Px(kSuitGap) + card.width();
  }
  return QSizeF(width + 2 * Px(kMargin), height).toSize() + QSize(1, 1);
}

QRectF HandWidget::CardsArea() const {
  qreal top = Px(kMargin) + HeaderHeight() + Px(kHeaderGap);
  // Cards get kTopPad above them for the lifted selected card and the value badges; the letters
  // panel starts right under the header.
  if (!Letters()) top += Px(kTopPad);
  return QRectF(Px(kMargin), top, width() - 2 * Px(kMargin), height() - top - Px(kMargin));
}

std::vector<int> HandWidget::SuitOrder() const {
  // Side rows, letters and four-colour faces keep the order 3, 2, 1, 0; a single row of two-colour
  // faces swaps the last two suits.
  if (SideRows() || Letters() || Look().fourColours) return {3, 2, 1, 0};
  return {3, 2, 0, 1};
}

// True as soon as any rank of any suit has a value.
bool HandWidget::HasDDValues() const {
  for (const auto& suit : m_state.ddValues)
    for (const auto& value : suit)
      if (value) return true;
  return false;
}

std::vector<HandWidget::Spot> HandWidget::Spots() const {
  return Letters() ? LetterSpots() : CardSpots();
}

std::vector<HandWidget::Spot> HandWidget::CardSpots() const {
  std::vector<Spot> spots;
  const QRectF area = CardsArea();
  const QSizeF card = CardSize();
  const qreal step = card.width() * kCardStripShare;

  // The cards of each row, as ranks by suit; backs are suit -1.
  std::vector<std::vector<CardRef>> rows;
  if (m_state.faceUp) {
    for (int suit : SuitOrder()) {
      std::vector<CardRef> group;
      for (int rank : RanksDown(m_state.cards[suit])) group.push_back({suit, rank});
      // Side places keep a row for an empty suit, so each suit stays on its own line; the single
      // row drops it, so no stray gap appears.
      if (SideRows() || !group.empty()) rows.push_back(group);
    }
  } else {
    // Face down, the hand is one group of CardCount() default card references, each painted as a
    // back.
    rows.push_back(std::vector<CardRef>(m_state.CardCount()));
  }

  if (SideRows() && !m_state.faceUp) {
    // Backs say nothing about the suits: one fan across the middle of the place.
    const size_t n = rows[0].size();
    // The step closes up only when the fan would pass the area: for instance 9 backs, card width
    // 58, area width 200 and a step of 20 give min(20, 142 / 8) = 17.75.
    const qreal fanStep = n > 1 ? std::min(step, (area.width() - card.width()) / (n - 1)) : step;
    // The fan sits halfway down the height the four suit rows would take.
    const qreal top = area.top() + (3 * card.height() * kRowShare) / 2;
    for (size_t k = 0; k < n; ++k)
      spots.push_back({{}, QRectF(QPointF(area.left() + k * fanStep, top), card), fanStep});
  } else if (SideRows()) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      const qreal top = area.top() + i * card.height() * kRowShare;
      qreal rowStep = step;
      if (row.size() > 1)
        rowStep = std::min(step, (area.width() - card.width()) / (row.size() - 1));
      for (size_t k = 0; k < row.size(); ++k) {
        // The last card of a row is not overlapped, so its whole width is visible.
        const qreal strip = k + 1 == row.size() ? card.width() : rowStep;
        spots.push_back({row[k], QRectF(QPointF(area.left() + k * rowStep, top), card), strip});
      }
    }
  } else {
    // One row, suits apart by a gap (backs make one group), centred.
    size_t cards = 0;
    for (const auto& row : rows) cards += row.size();
    // An empty face-up hand has no spots; returning here also keeps cards - 1 and groups - 1 from
    // wrapping below zero.
    if (cards == 0) return spots;
    const size_t groups =
        std::count_if(rows.begin(), rows.end(), [](const auto& row) { return !row.empty(); });
    const qreal total = (cards - 1) * step + (groups - 1) * Px(kSuitGap) + card.width();
    qreal x = area.center().x() - total / 2;
    for (size_t g = 0; g < rows.size(); ++g) {
      for (size_t k = 0; k < rows[g].size(); ++k) {
        const bool lastOfGroup = k + 1 == rows[g].size();
        // spots holds only this row's cards so far, so its size counts the cards already placed.
        const bool lastOfHand = lastOfGroup && spots.size() + 1 == cards;
        // The last card of a suit shows its step plus the gap after it; only the hand's final card
        // shows its full width.
        const qreal strip = lastOfHand ? card.width() : step + (lastOfGroup ? Px(kSuitGap) : 0);
        spots.push_back({rows[g][k], QRectF(QPointF(x, area.top()), card), strip});
        x += step;
      }
      // The gap follows a suit only when it has cards, matching the groups - 1 gaps in total.
      if (!rows[g].empty()) x += Px(kSuitGap);
    }
  }
  for (Spot& spot : spots)
    if (spot.card.IsCard() && spot.card == m_state.selected) spot.rect.translate(0, -Px(7));
  return spots;
}

std::vector<HandWidget::Spot> HandWidget::LetterSpots() const {
  std::vector<Spot> spots;
  // Face down, letters show no spots; PaintLetters draws a single back instead.
  if (!m_state.faceUp) return spots;
  const QRectF area =
      CardsArea().adjusted(Px(kLetterPad), Px(kLetterPad), -Px(kLetterPad), -Px(kLetterPad));
  const qreal lineHeight = QFontMetricsF(ScaledFont(15, true)).height() * 1.2;
  const qreal symbol = QFontMetricsF(ScaledFont(16)).horizontalAdvance(QChar(0x2660)) + Px(6);
  const QFontMetricsF letters(ScaledFont(15, true));
  const QFontMetricsF values(ScaledFont(15));
  const std::vector<int> order = SuitOrder();
  for (size_t row = 0; row < order.size(); ++row) {
    const int suit = order[row];
    const std::vector<int> ranks = RanksDown(m_state.cards[suit]);
    // An empty suit gets no spots but keeps its line, since the top comes from the row index.
    if (ranks.empty()) continue;
    std::vector<qreal> widths;
    qreal total = 0;
    for (int rank : ranks) {
      qreal w = letters.horizontalAdvance(LetterRankText(rank, ToQString(Look().honourLetters)));
      if (const auto& value = m_state.ddValues[suit][rank])
        w += values.horizontalAdvance(DDSuperscript(*value));
      widths.push_back(w);
      // total also carries a gap after the last letter.
      total += w + LetterGap();
    }
    const qreal left = area.left() + symbol;
    // A suit too long for the row closes up evenly.
    const qreal squeeze = std::min(1.0, (area.right() - left) / total);
    qreal x = left;
    for (size_t k = 0; k < ranks.size(); ++k) {
      const QRectF rect(x, area.top() + row * lineHeight, widths[k], lineHeight);
      spots.push_back({{suit, ranks[k]}, rect, rect.width()});
      x += (widths[k] + LetterGap()) * squeeze;
    }
  }
  return spots;
}

CardRef HandWidget::CardAt(const QPoint& point) const {
  const std::vector<Spot> spots = Spots();
  // Later spots are drawn on top, so searching from the back finds the card the user sees at that
  // point.
  for (auto it = spots.rbegin(); it != spots.rend(); ++it) {
    if (!it->card.IsCard()) continue;
    // An overlapped card is only reachable by its visible part.
    QRectF visible = it->rect;
    // In the card style an overlapped card answers only over its visible strip; letters answer
    // over their whole rectangle.
    if (!Letters()) visible.setWidth(it->strip);
    if (visible.contains(point)) return it->card;
  }
  return {};
}

QRectF HandWidget::CardRect(const CardRef& card) const {
  if (!card.IsCard()) return {};
  for (const Spot& spot : Spots())
    if (spot.card == card) return spot.rect;
  return {};
}

void HandWidget::mouseReleaseEvent(QMouseEvent* event) {
  const CardRef card = CardAt(event->position().toPoint());
  // Only a left release over a face-up card counts; anything else, backs included, goes to
  // DisplayWidget.
  if (event->button() == Qt::LeftButton && card.IsCard()) {
    emit CardClicked(card.suit, card.rank);
    // A card click is no click on the table: passed on, it would start the next trick.
    event->accept();
    return;
  }
  DisplayWidget::mouseReleaseEvent(event);
}

void HandWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintHeader(painter);
  if (Letters())
    PaintLetters(painter);
  else
    PaintCards(painter);
}

void HandWidget::PaintHeader(QPainter& painter) const {
  const QRectF rect(Px(kMargin), Px(kMargin), width() - 2 * Px(kMargin), HeaderHeight());
  // The header turns kToPlay while this hand is to play.
  PaintPanel(painter, rect, m_state.toPlay ? kToPlay : Colours().panel);
  QRectF inner = rect.adjusted(Px(7), 0, -Px(4), 0);

  if (!m_state.hcpText.empty()) {
    const QFont font = ScaledFont(12, true);
    const QString hcp = ToQString(m_state.hcpText);
    // The points badge is at least Px(22) wide so short texts keep a round shape.
    const qreal w = std::max(QFontMetricsF(font).horizontalAdvance(hcp) + Px(10), Px(22));
    const QRectF badge(inner.right() - w, rect.top() + Px(3), w, rect.height() - Px(6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colours().felt);
    painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, hcp);
    // The seat and name text stop short of the badge.
    inner.setRight(badge.left() - Px(4));
  }

  const QFont seatFont = ScaledFont(13, true);
  painter.setFont(seatFont);
  painter.setPen(Ink());
  const QString seat = ToQString(m_state.seatName);
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, seat);
  const qreal used = QFontMetricsF(seatFont).horizontalAdvance(seat) + Px(8);
  // The player name follows the seat only if room is left, cut with an ellipsis to what remains.
  if (!m_state.playerName.empty() && used < inner.width()) {
    const QFont nameFont = ScaledFont(13);
    painter.setFont(nameFont);
    const QRectF nameRect = inner.adjusted(used, 0, 0, 0);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(nameFont).elidedText(ToQString(m_state.playerName), Qt::ElideRight,
                                                        nameRect.width()));
  }
}

void HandWidget::PaintCards(QPainter& painter) const {
  const CardLook look = CardLookOf();
  bool anyPlayable = false;
  for (std::uint32_t set : m_state.playable) anyPlayable |= set != 0;
  // Other cards are dimmed only when the hand is to play and some card is marked playable, so a
  // hand with no playable marks is not greyed entirely.
  const bool dimOthers = m_state.toPlay && anyPlayable;
  const std::vector<Spot> spots = Spots();
  const qreal radius = CardSize().width() * 0.08;

  for (const Spot& spot : spots) {
    if (!spot.card.IsCard()) {
      PaintCardBack(painter, spot.rect, kBack);
      continue;
    }
    const auto [suit, rank] = spot.card;
    PaintCardFace(painter, spot.rect, suit, rank, look,
                  Holds(m_state.nonDDTint[suit], rank) ? kTint : QColor(Qt::white));
    // A translucent overlay with the card's corner radius greys a card that may not be played.
    if (dimOthers && !Holds(m_state.playable[suit], rank)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(60, 60, 60, 70));
      painter.drawRoundedRect(spot.rect, radius, radius);
    }
    if (spot.card == m_state.selected) {
      painter.setPen(QPen(m_state.selectedIsBest ? kSelectedBest : kSelected, Px(2.5)));
      painter.setBrush(Qt::NoBrush);
      // The frame is inset so its stroke stays inside the card outline.
      painter.drawRoundedRect(spot.rect.adjusted(Px(1), Px(1), -Px(1), -Px(1)), radius, radius);
    }
  }

  // Values on badges just above each card's visible strip, clear of its rank and suit.
  const QFont font = ScaledFont(10, true);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  // Badges come in a second pass so no later card face is painted over them.
  for (const Spot& spot : spots) {
    if (!spot.card.IsCard()) continue;
    const std::optional<int>& value = m_state.ddValues[spot.card.suit][spot.card.rank];
    if (!value) continue;
    const QString text = DDBadgeText(*value);
    const QRectF badge = BadgeRect(spot, metrics);
    const qreal h = badge.height();
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    // A badge takes the same tint as its card face.
    painter.setBrush(Holds(m_state.nonDDTint[spot.card.suit], spot.card.rank) ? kTint
                                                                              : QColor(Qt::white));
    painter.drawRoundedRect(badge, h / 3, h / 3);
    painter.setPen(Ink());
    painter.drawText(badge, Qt::AlignCenter, text);
  }
}

QRectF HandWidget::BadgeRect(const Spot& spot, const QFontMetricsF& metrics) const {
  const std::optional<int>& value = m_state.ddValues[spot.card.suit][spot.card.rank];
  if (!value) return {};
  const qreal w = std::max(metrics.horizontalAdvance(DDBadgeText(*value)) + Px(5), Px(14));
  const qreal h = metrics.height() + Px(1);
  // The badge centres over the visible strip, or the whole card when the strip is wider.
  const qreal centre = spot.rect.left() + std::min(spot.strip, spot.rect.width()) / 2;
  // A squeezed row's first badge would stick out at the edge.
  const qreal left = std::clamp(centre - w / 2, qreal(0), std::max(qreal(0), width() - w));
  // The badge sits just above the card's top, inside the space kTopPad keeps free.
  return QRectF(left, spot.rect.top() - h - Px(1), w, h);
}

QRectF HandWidget::BadgeRect(const viewer::CardRef& card) const {
  // Letters show the value beside the letter, so there is no badge rectangle to report.
  if (Letters() || !card.IsCard()) return {};
  const QFontMetricsF metrics(ScaledFont(10, true));
  for (const Spot& spot : Spots())
    if (spot.card == card) return BadgeRect(spot, metrics);
  return {};
}

void HandWidget::PaintLetters(QPainter& painter) const {
  const QRectF panel = CardsArea();
  PaintPanel(painter, panel, QColor(252, 252, 248));
  if (!m_state.faceUp) {
    // A face-down hand is one back filling the panel's height between the pads, with the card's
    // aspect; nothing is drawn for an empty hand.
    const qreal h = panel.height() - 2 * Px(kLetterPad);
    const QRectF back(panel.center().x() - h / kCardAspect / 2, panel.top() + Px(kLetterPad),
                      h / kCardAspect, h);
    if (m_state.CardCount() > 0) PaintCardBack(painter, back, kBack);
    return;
  }

  const QFont letterFont = ScaledFont(15, true);
  const QFont valueFont = ScaledFont(15);
  const QFont symbolFont = ScaledFont(16);
  const QFontMetricsF letters(letterFont);
  const qreal lineHeight = letters.height() * 1.2;
  const QRectF area = panel.adjusted(Px(kLetterPad), Px(kLetterPad), -Px(kLetterPad), 0);
  // Offset from a line's top to its baseline that centres the text vertically in the 1.2 line
  // height.
  const qreal baselineShift = (lineHeight - letters.height()) / 2 + letters.ascent();

  const std::vector<int> order = SuitOrder();
  for (size_t row = 0; row < order.size(); ++row) {
    const int suit = order[row];
    const qreal baseline = area.top() + row * lineHeight + baselineShift;
    painter.setFont(symbolFont);
    painter.setPen(SuitColour(suit, Look().fourColours));
    painter.drawText(QPointF(area.left(), baseline), SuitSymbolText(suit));
    // All four suit symbols are drawn; an empty suit shows a dimmed dash where its letters would
    // be.
    if (m_state.cards[suit] == 0) {
      const qreal x =
          area.left() + QFontMetricsF(symbolFont).horizontalAdvance(QChar(0x2660)) + Px(6);
      painter.setFont(letterFont);
      painter.setPen(kDimmed);
      painter.drawText(QPointF(x, baseline), QString(QChar(0x2014)));
    }
  }

  bool anyPlayable = false;
  for (std::uint32_t set : m_state.playable) anyPlayable |= set != 0;
  const bool dimOthers = m_state.toPlay && anyPlayable;
  for (const Spot& spot : LetterSpots()) {
    const auto [suit, rank] = spot.card;
    const QRectF box = spot.rect.adjusted(-Px(2), Px(1), 0, -Px(1));
    const bool selected = spot.card == m_state.selected;
    // A tinted or selected letter gets a box, reaching a little left of the letter; the selection
    // adds a frame in the colour chosen by selectedIsBest.
    if (Holds(m_state.nonDDTint[suit], rank) || selected) {
      painter.setPen(selected ? QPen(m_state.selectedIsBest ? kSelectedBest : kSelected, Px(2))
                              : QPen(Qt::NoPen));
      painter.setBrush(Holds(m_state.nonDDTint[suit], rank) ? kTint : QColor(Qt::white));
      painter.drawRoundedRect(box, Px(3), Px(3));
    }
    const qreal baseline = spot.rect.top() + baselineShift;
    const QString letter = LetterRankText(rank, ToQString(Look().honourLetters));
    painter.setFont(letterFont);
    painter.setPen(dimOthers && !Holds(m_state.playable[suit], rank) ? kDimmed : Ink());
    painter.drawText(QPointF(spot.rect.left(), baseline), letter);
    if (const std::optional<int>& value = m_state.ddValues[suit][rank]) {
      painter.setFont(valueFont);
      painter.setPen(QColor(0, 0, 150));
      // The value follows the letter's own advance, in the plain value font and a fixed blue.
      painter.drawText(QPointF(spot.rect.left() + letters.horizontalAdvance(letter), baseline),
                       DDSuperscript(*value));
    }
  }
}

}  // namespace zarvo::gui
