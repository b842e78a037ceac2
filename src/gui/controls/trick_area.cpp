/*
 * Draws the centre of the table: a compass square with each seat's letter placed by where that
 * seat sits relative to the bottom seat, the played cards of the trick in front of their seats, an
 * optional message box over the middle, and a note strip along the bottom edge. SetState stores
 * the trick and the bottom seat and repaints, and SetSeatHidden keeps a seat's card undrawn while
 * a slide is still bringing it in. All sizes pass through Px, so the layout follows the table's
 * zoom. CardRectOfSeat and the painting both work inside TrickRect, the area above the note strip.
 */
#include "controls/trick_area.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace zarvo::gui {

namespace {

using viewer::Place;

constexpr qreal kCardWidth = 58;  // as in the hands
constexpr qreal kMargin = 4;

}  // namespace

TrickArea::TrickArea(QWidget* parent) : DisplayWidget(parent) {}

void TrickArea::SetState(const viewer::TrickState& state, int bottomSeat) {
  m_state = state;
  m_bottomSeat = bottomSeat;
  update();
}

QSizeF TrickArea::CardSize() const {
  return {Px(kCardWidth), Px(kCardWidth) * kCardAspect};
}

qreal TrickArea::NoteHeight() const {
  return Px(20);
}

QSize TrickArea::sizeHint() const {
  const QSizeF card = CardSize();
  // Leaves room for the left and right cards plus the compass across, and for the top and bottom
  // cards down, then adds the margins and the note strip; at a Px scale of 1 the width is 58 × 3.3
  // + 8 = 199.4, which toSize rounds to 199.
  return QSizeF(card.width() * 3.3 + 2 * Px(kMargin),
                card.height() * 2.65 + 2 * Px(kMargin) + NoteHeight())
      .toSize();
}

QRectF TrickArea::TrickRect() const {
  // Only the bottom edge moves up, by the note height, so the cards and the compass never overlap
  // the note strip.
  return QRectF(rect()).adjusted(0, 0, 0, -NoteHeight());
}

void TrickArea::SetSeatHidden(int seat, bool hidden) {
  // A seat outside 0..3, or a flag that is already set that way, returns without a repaint.
  if (seat < 0 || seat > 3 || m_hidden[seat] == hidden) return;
  m_hidden[seat] = hidden;
  update();
}

QRectF TrickArea::CardRectOfSeat(int seat) const {
  const QSizeF card = CardSize();
  // Each card touches one inset edge and is centred along it, so the bottom card sits on the lower
  // edge, halfway across.
  const QRectF area = TrickRect().adjusted(Px(kMargin), Px(kMargin), -Px(kMargin), -Px(kMargin));
  const QPointF c = area.center();
  switch (viewer::PlaceOfSeat(m_bottomSeat, seat)) {
    case Place::Bottom:
      return QRectF(QPointF(c.x() - card.width() / 2, area.bottom() - card.height()), card);
    case Place::Top:
      return QRectF(QPointF(c.x() - card.width() / 2, area.top()), card);
    case Place::Left:
      return QRectF(QPointF(area.left(), c.y() - card.height() / 2), card);
    case Place::Right:
      return QRectF(QPointF(area.right() - card.width(), c.y() - card.height() / 2), card);
  }
  // Reached only if PlaceOfSeat gives a value outside the four cases; the result is an empty
  // rectangle.
  return {};
}

void TrickArea::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release becomes Clicked; every other button goes on to DisplayWidget's handler.
  if (event->button() == Qt::LeftButton) {
    emit Clicked();
    event->accept();  // the table must not count the same click again
    return;
  }
  DisplayWidget::mouseReleaseEvent(event);
}

void TrickArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  // The compass: a small square, each seat's letter on its side.
  const qreal side = Px(50);
  // The compass is centred in the trick area, never in the whole widget, so the note strip does
  // not push it down.
  const QRectF compass(TrickRect().center() - QPointF(side / 2, side / 2), QSizeF(side, side));
  QColor fill = Colours().felt.lighter(135);
  painter.setPen(QPen(Colours().felt.lighter(170), Px(1.2)));
  painter.setBrush(fill);
  painter.drawRoundedRect(compass, Px(6), Px(6));
  const QFont font = ScaledFont(12, true);
  painter.setFont(font);
  const QString letters = ToQString(m_state.seatLetters);
  for (int seat = 0; seat < 4; ++seat) {
    // The square is split into a 3 × 3 grid and each letter takes the middle cell of its side;
    // with side 50 a cell is about 16.7, so the bottom letter spans x from left + 16.7 to left +
    // 33.3 in the lowest row.
    const qreal cell = side / 3;
    QRectF box;
    switch (viewer::PlaceOfSeat(m_bottomSeat, seat)) {
      case Place::Bottom:
        box = QRectF(compass.left() + cell, compass.bottom() - cell, cell, cell);
        break;
      case Place::Top:
        box = QRectF(compass.left() + cell, compass.top(), cell, cell);
        break;
      case Place::Left:
        box = QRectF(compass.left(), compass.top() + cell, cell, cell);
        break;
      case Place::Right:
        box = QRectF(compass.right() - cell, compass.top() + cell, cell, cell);
        break;
    }
    // The seat to play gets a filled circle behind a dark letter, while the other seats' letters
    // are white.
    if (seat == m_state.toPlay) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 214, 96));
      painter.drawEllipse(box.adjusted(Px(1), Px(1), -Px(1), -Px(1)));
      painter.setPen(QColor(25, 25, 25));
    } else {
      painter.setPen(Qt::white);
    }
    // Letters are indexed by seat, and a string shorter than four shows "?" for each missing
    // letter.
    painter.drawText(box, Qt::AlignCenter, seat < letters.size() ? QString(letters[seat]) : "?");
  }

  const CardLook look = CardLookOf();
  for (int seat = 0; seat < 4; ++seat) {
    const viewer::PlayedCard& played = m_state.bySeat[seat];
    // Empty slots are skipped, and so is any seat whose card is still sliding in.
    if (!played.card.IsCard() || m_hidden[seat]) continue;
    PaintCardFace(painter, CardRectOfSeat(seat), played.card.suit, played.card.rank, look,
                  played.tinted ? QColor(255, 205, 205) : QColor(Qt::white));
  }

  if (!m_state.message.empty()) {
    const QFont messageFont = ScaledFont(13, true);
    const QString message = ToQString(m_state.message);
    const QFontMetricsF metrics(messageFont);
    // The box is the text width plus 16 px of padding, capped at the widget width, and 1.5 line
    // heights tall, centred on the trick area; elidedText shortens any text that still does not
    // fit.
    const qreal w = std::min(metrics.horizontalAdvance(message) + Px(16), qreal(width()));
    const QRectF box(TrickRect().center() - QPointF(w / 2, metrics.height() * 0.75),
                     QSizeF(w, metrics.height() * 1.5));
    PaintPanel(painter, box, QColor(255, 248, 220));
    painter.setFont(messageFont);
    painter.setPen(QColor(25, 25, 25));
    painter.drawText(box, Qt::AlignCenter,
                     metrics.elidedText(message, Qt::ElideRight, box.width()));
  }

  if (!m_state.note.empty()) {
    // The note of the card played last, on a light strip under the trick; a long note is
    // cut short rather than pushing the table apart.
    const QFont noteFont = ScaledFont(11);
    const QFontMetricsF metrics(noteFont);
    const SuitTextStyle style = TextStyle();
    const qreal room = width() - Px(8);
    QString note = ToQString(m_state.note);
    // Widths come from SuitTextWidth because suit codes are drawn differently from plain text.
    // Characters are dropped one at a time until the text plus the trailing mark and padding fits
    // the room, stopping at one character.
    if (SuitTextWidth(metrics, note, style) + Px(12) > room) {
      while (note.size() > 1 &&
             SuitTextWidth(metrics, note + QChar(0x2026), style) + Px(12) > room) {
        note.chop(1);
      }
      note += QChar(0x2026);
    }
    const qreal w = SuitTextWidth(metrics, note, style) + Px(12);
    // The strip starts 2 px below the top of the note area and is 3 px shorter than it, centred
    // across the widget.
    const QRectF box(QPointF((width() - w) / 2, height() - NoteHeight() + Px(2)),
                     QSizeF(w, NoteHeight() - Px(3)));
    PaintPanel(painter, box, QColor(255, 248, 220));
    painter.setFont(noteFont);
    painter.setPen(QColor(25, 25, 25));
    DrawSuitTextInRect(painter, box, Qt::AlignCenter, note, style);
  }
}

}  // namespace zarvo::gui
