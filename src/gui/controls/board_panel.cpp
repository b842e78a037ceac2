/*
 * Draws the board panel: captioned values for board, dealer and vulnerability, plus id and date
 * lines and a compass square. The compass shows each seat's letter beside a bar coloured by that
 * side's vulnerability. Measure derives the line height and all column widths from the current
 * fonts and state. sizeHint and paintEvent both use Measure, so their horizontal and vertical
 * layouts must keep the same arithmetic. SetState tells StateChanged whether the orientation
 * flipped.
 */
#include "controls/board_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace zarvo::gui {

namespace {

constexpr qreal kText = 13;

}  // namespace

BoardPanel::BoardPanel(QWidget* parent) : DisplayWidget(parent) {}

void BoardPanel::SetState(const viewer::BoardPanelState& state) {
  // The flag passed to StateChanged is true only when horizontal changes.
  const bool reshaped = state.horizontal != m_state.horizontal;
  m_state = state;
  StateChanged(reshaped);
}

QColor BoardPanel::BarColour(bool vulnerable) {
  // Bars are red for a vulnerable side and grey otherwise.
  return vulnerable ? QColor(206, 32, 41) : QColor(168, 168, 168);
}

BoardPanel::Metrics BoardPanel::Measure() const {
  const QFontMetricsF text(ScaledFont(kText));
  const QFontMetricsF bold(ScaledFont(kText, true));
  // Metrics is value-initialised so the max loops below start from zero widths.
  Metrics m{};
  m.line = text.height() * 1.2;
  m.pad = Px(8);
  m.gap = Px(8);
  // caption is the widest plain caption and value the widest bold value, so all three pairs line
  // up in two columns.
  for (const std::string* s : {&m_state.boardCaption, &m_state.dealerCaption, &m_state.vulCaption})
    m.caption = std::max(m.caption, text.horizontalAdvance(ToQString(*s)));
  for (const std::string* s : {&m_state.boardText, &m_state.dealerText, &m_state.vulText})
    m.value = std::max(m.value, bold.horizontalAdvance(ToQString(*s)));
  // full covers the single-line id (bold) and date (plain).
  m.full = std::max(bold.horizontalAdvance(ToQString(m_state.idText)),
                    text.horizontalAdvance(ToQString(m_state.dateText)));
  // The horizontal compass is as tall as three text lines; the vertical one is a fixed Px(64).
  m.compass = m_state.horizontal ? 3 * m.line : Px(64);
  return m;
}

QSize BoardPanel::sizeHint() const {
  const Metrics m = Measure();
  const qreal pair = m.caption + m.gap + m.value;
  qreal w = 0, h = 0;
  if (m_state.horizontal) {
    w = m.pad + m.compass + m.gap + std::max(m.full, pair) + 2 * m.gap + pair + m.pad;
    h = 2 * m.pad + 3 * m.line;
  } else {
    // Vertical: one column as wide as the widest of pair, full and compass. The height covers five
    // text lines, the compass and its two Px(4) gaps, matching the walk in paintEvent.
    w = 2 * m.pad + std::max({pair, m.full, m.compass});
    h = 2 * m.pad + 5 * m.line + m.compass + 2 * Px(4);
  }
  return PanelSizeHint(w, h);
}

void BoardPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = PanelRect();
  PaintPanel(painter, panel, Colours().panel);
  const Metrics m = Measure();
  const QFont textFont = ScaledFont(kText);
  const QFont boldFont = ScaledFont(kText, true);

  // line draws one left-aligned, vertically centred text of height m.line. pair puts the plain
  // caption in the caption column and the bold value after the gap, one unit wider.
  auto line = [&](qreal x, qreal y, qreal w, const QString& text, bool bold) {
    painter.setFont(bold ? boldFont : textFont);
    painter.setPen(Ink());
    painter.drawText(QRectF(x, y, w, m.line), Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  auto pair = [&](qreal x, qreal y, const std::string& caption, const std::string& value) {
    line(x, y, m.caption, ToQString(caption), false);
    line(x + m.caption + m.gap, y, m.value + 1, ToQString(value), true);
  };

  const qreal x = panel.left() + m.pad;
  qreal y = panel.top() + m.pad;
  // Horizontal layout: the compass sits at the left, id, board and date go in column a, and dealer
  // and vulnerability in column b. The return skips the vertical layout.
  if (m_state.horizontal) {
    PaintCompass(painter, QRectF(x, y, m.compass, m.compass));
    const qreal a = x + m.compass + m.gap;
    const qreal aWidth = std::max(m.full, m.caption + m.gap + m.value);
    line(a, y, aWidth, ToQString(m_state.idText), true);
    pair(a, y + m.line, m_state.boardCaption, m_state.boardText);
    line(a, y + 2 * m.line, aWidth, ToQString(m_state.dateText), false);
    const qreal b = a + aWidth + 2 * m.gap;
    pair(b, y, m_state.dealerCaption, m_state.dealerText);
    pair(b, y + m.line, m_state.vulCaption, m_state.vulText);
    return;
  }
  const qreal w = panel.width() - 2 * m.pad;
  line(x, y, w, ToQString(m_state.idText), true);
  // y advances inside each call before drawing, so each row sits one line below the last.
  pair(x, y += m.line, m_state.boardCaption, m_state.boardText);
  y += m.line + Px(4);
  // The compass is centred horizontally in the panel.
  PaintCompass(painter, QRectF(panel.center().x() - m.compass / 2, y, m.compass, m.compass));
  y += m.compass + Px(4);
  pair(x, y, m_state.dealerCaption, m_state.dealerText);
  pair(x, y += m.line, m_state.vulCaption, m_state.vulText);
  line(x, y += m.line, w, ToQString(m_state.dateText), false);
}

void BoardPanel::PaintCompass(QPainter& painter, const QRectF& box) const {
  // Bars are 17% of the box width. The space between two bars is split into three cells, and each
  // letter sits in the middle cell beside its own bar.
  const qreal bar = box.width() * 0.17;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(box, Px(3), Px(3));
  const QString letters = ToQString(m_state.seatLetters);
  // The font follows the box size, converted back to unscaled points by dividing by Scale(), with
  // a floor of 9.
  const QFont font = ScaledFont(std::max(9.0, box.width() / Scale() * 0.19), true);
  for (int seat = 0; seat < 4; ++seat) {
    // Even seats take the NS vulnerability flag and odd seats the EW flag.
    const bool vulnerable = seat % 2 == 0 ? m_state.nsVulnerable : m_state.ewVulnerable;
    QRectF barRect, letterBox;
    const qreal cell = (box.width() - 2 * bar) / 3;
    // PlaceOfSeat places each seat relative to bottomSeat, so the compass turns with the view.
    switch (viewer::PlaceOfSeat(m_state.bottomSeat, seat)) {
      case viewer::Place::Bottom:
        barRect = QRectF(box.left(), box.bottom() - bar, box.width(), bar);
        letterBox = QRectF(box.center().x() - cell / 2, barRect.top() - cell, cell, cell);
        break;
      case viewer::Place::Top:
        barRect = QRectF(box.left(), box.top(), box.width(), bar);
        letterBox = QRectF(box.center().x() - cell / 2, barRect.bottom(), cell, cell);
        break;
      case viewer::Place::Left:
        barRect = QRectF(box.left(), box.top(), bar, box.height());
        letterBox = QRectF(barRect.right(), box.center().y() - cell / 2, cell, cell);
        break;
      case viewer::Place::Right:
        barRect = QRectF(box.right() - bar, box.top(), bar, box.height());
        letterBox = QRectF(barRect.left() - cell, box.center().y() - cell / 2, cell, cell);
        break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(BarColour(vulnerable));
    painter.drawRect(barRect);
    painter.setFont(font);
    if (seat == m_state.dealer) {
      // The dealer's letter stands out on a dark disc.
      painter.setBrush(Colours().felt);
      painter.drawEllipse(letterBox.adjusted(-Px(1), -Px(1), Px(1), Px(1)));
      painter.setPen(Qt::white);
    } else {
      painter.setPen(Ink());
    }
    // "?" is shown when seatLetters has fewer than four letters.
    painter.drawText(letterBox, Qt::AlignCenter,
                     seat < letters.size() ? QString(letters[seat]) : "?");
  }
  // The outline is drawn last, so it lies over the bar edges.
  painter.setPen(QPen(QColor(110, 110, 110), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
}

}  // namespace zarvo::gui
