/*
 * Paints the recorded play as a grid of thirteen tricks by four seats under a title. Measure sizes
 * rows and columns from the scaled fonts and a sample card text, so the grid does not depend on
 * the deal. sizeHint widens only for a long title. SetState stores the state and asks
 * DisplayWidget for a new layout and paint. Cells flagged in nonDD get a light red background
 * under their text.
 */
#include "controls/dd_tricks_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace zarvo::gui {

namespace {

constexpr qreal kTitleFont = 12, kCellFont = 11;
const QColor kNonDD(255, 205, 205);
// All thirteen rows always: the panel keeps its size from deal to deal.
constexpr int kTricks = 13;

}  // namespace

DDTricksPanel::DDTricksPanel(QWidget* parent) : DisplayWidget(parent) {}

void DDTricksPanel::SetState(const viewer::DDTricksState& state) {
  m_state = state;
  StateChanged();
}

DDTricksPanel::Metrics DDTricksPanel::Measure() const {
  const QFontMetricsF title(ScaledFont(kTitleFont, true));
  const QFontMetricsF cell(ScaledFont(kCellFont, true));
  Metrics m{};
  m.pad = Px(5);
  m.title = title.height() * 1.3;
  m.line = cell.height() * 1.12;
  // The number column fits "13", the highest trick number.
  m.number = cell.horizontalAdvance(QStringLiteral("13")) + Px(8);
  // Each seat column fits the sample suit text measured in the current style, plus 12 px scaled.
  m.column = SuitTextWidth(cell, QStringLiteral("!S10"), TextStyle()) + Px(12);
  return m;
}

QSize DDTricksPanel::sizeHint() const {
  const Metrics m = Measure();
  const qreal width = std::max(
      m.number + 4 * m.column,
      QFontMetricsF(ScaledFont(kTitleFont, true)).horizontalAdvance(ToQString(m_state.title)) + Px(8));
  // Height is the title, the seat header and thirteen trick rows; a line of 14 gives 14 x 14 = 196
  // below the title.
  return PanelSizeHint(2 * m.pad + width, 2 * m.pad + m.title + (kTricks + 1) * m.line);
}

void DDTricksPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = PanelRect();
  PaintPanel(painter, panel, Qt::white);
  const Metrics m = Measure();
  const qreal left = panel.left() + m.pad;
  qreal y = panel.top() + m.pad;

  painter.setFont(ScaledFont(kTitleFont, true));
  painter.setPen(Ink());
  painter.drawText(QRectF(panel.left(), y, panel.width(), m.title), Qt::AlignCenter,
                   ToQString(m_state.title));
  y += m.title;

  const qreal gridWidth = m.number + 4 * m.column;
  const QFont cellFont = ScaledFont(kCellFont, true);
  painter.setFont(cellFont);
  // The seat titles use the pen PaintBand leaves, BandInk.
  PaintBand(painter, QRectF(left, y, gridWidth, m.line));
  for (int column = 0; column < 4; ++column) {
    painter.drawText(QRectF(left + m.number + column * m.column, y, m.column, m.line),
                     Qt::AlignCenter, ToQString(m_state.seatTitles[column]));
  }
  y += m.line;

  const SuitTextStyle style = TextStyle();
  for (int trick = 0; trick < kTricks; ++trick) {
    const qreal top = y + trick * m.line;
    PaintRowStripe(painter, QRectF(left, top, gridWidth, m.line), trick);
    // Trick numbers are grey; the pen is set back to Ink for each cell.
    painter.setPen(QColor(120, 120, 120));
    painter.drawText(QRectF(left, top, m.number, m.line), Qt::AlignCenter,
                     QString::number(trick + 1));
    for (int column = 0; column < 4; ++column) {
      const QRectF cell(left + m.number + column * m.column, top, m.column, m.line);
      if (m_state.nonDD[trick][column]) {
        // The flag fill is inset by 1 px at the sides and half a pixel top and bottom (scaled), so
        // flagged neighbours stay apart.
        painter.fillRect(cell.adjusted(Px(1), Px(0.5), -Px(1), -Px(0.5)), kNonDD);
      }
      painter.setPen(Ink());
      DrawSuitTextInRect(painter, cell, Qt::AlignCenter, ToQString(m_state.cells[trick][column]), style);
    }
  }
  painter.setPen(QPen(QColor(200, 200, 200), 1));
  const qreal bottom = y + kTricks * m.line;
  // One separator after the number column, from the top of the header band to the last row.
  painter.drawLine(QPointF(left + m.number, y - m.line), QPointF(left + m.number, bottom));
}

}  // namespace zarvo::gui
