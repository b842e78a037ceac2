/*
 * Paints the table of maximum double-dummy tricks per strain and side on a white panel. SetState
 * stores the state and lets DisplayWidget resize only when the size hint changes. Measure derives
 * every width and height from the scaled fonts and the current texts. Both sizeHint and paintEvent
 * call it, so the painted grid matches the widget's size. The grid is a header band and five
 * strain rows under a centred title.
 */
#include "controls/dd_table_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace zarvo::gui {

namespace {

// Pixel sizes at zoom 100, scaled by ScaledFont.
constexpr qreal kTitleFont = 13, kCellFont = 15, kSymbolFont = 17;

}  // namespace

DDTablePanel::DDTablePanel(QWidget* parent) : DisplayWidget(parent) {}

void DDTablePanel::SetState(const viewer::DDTableState& state) {
  m_state = state;
  StateChanged();
}

QString DDTablePanel::CellText(int row, int column) const {
  // Without a valid table every cell shows "-".
  if (!m_state.valid) return QStringLiteral("-");
  // Column 0 asks the state for North and column 1 for East; the row is turned into a strain, so
  // row 0 is no-trump.
  return ToQString(m_state.CellText(column == 0 ? viewer::kNorth : viewer::kEast, StrainOfRow(row)));
}

DDTablePanel::Metrics DDTablePanel::Measure() const {
  const QFontMetricsF title(ScaledFont(kTitleFont, true));
  const QFontMetricsF cell(ScaledFont(kCellFont, true));
  const QFontMetricsF symbol(ScaledFont(kSymbolFont, true));
  Metrics m{};
  m.pad = Px(8);
  m.title = title.height() * 1.5;
  // The line height fits both the cell font and the larger symbol font, with 22% spacing.
  m.line = std::max(cell.height(), symbol.height()) * 1.22;
  // The label column fits the widest of the five strain labels, the no-trump word included.
  for (int strain = 0; strain < 5; ++strain)
    m.label = std::max(m.label,
                       symbol.horizontalAdvance(SuitSymbolText(strain, ToQString(Look().noTrumpWord))));
  m.label += Px(12);
  // The column fits a two-number sample, both side titles and, below, every actual cell, each plus
  // 16 px scaled.
  m.column = std::max({cell.horizontalAdvance(QStringLiteral("13 - 13")),
                       title.horizontalAdvance(ToQString(m_state.nsTitle)),
                       title.horizontalAdvance(ToQString(m_state.ewTitle))}) +
             Px(16);
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 2; ++column)
      m.column = std::max(m.column, cell.horizontalAdvance(CellText(row, column)) + Px(16));
  // The title may be wider than the grid; the columns share the difference.
  const qreal titleWidth = title.horizontalAdvance(ToQString(m_state.title)) + Px(8);
  // With label 30 and columns of 50 the grid is 130 wide; a title needing 170 widens each column
  // to 70.
  if (m.label + 2 * m.column < titleWidth) m.column = (titleWidth - m.label) / 2;
  return m;
}

QSize DDTablePanel::sizeHint() const {
  const Metrics m = Measure();
  // Height is the title plus six lines: one header band and five strains.
  return PanelSizeHint(2 * m.pad + m.label + 2 * m.column, 2 * m.pad + m.title + 6 * m.line);
}

void DDTablePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = PanelRect();
  PaintPanel(painter, panel, Qt::white);
  const Metrics m = Measure();
  const qreal left = panel.left() + m.pad;
  qreal y = panel.top() + m.pad;

  const QFont titleFont = ScaledFont(kTitleFont, true);
  painter.setFont(titleFont);
  painter.setPen(Ink());
  // The title is centred over the whole panel, not just the grid.
  painter.drawText(QRectF(panel.left(), y, panel.width(), m.title), Qt::AlignCenter,
                   ToQString(m_state.title));
  y += m.title;

  const QRectF grid(left, y, m.label + 2 * m.column, 6 * m.line);
  // PaintBand leaves the pen in BandInk, so the two side titles stay readable on a dark scheme's
  // band.
  PaintBand(painter, QRectF(grid.left(), y, grid.width(), m.line));
  painter.drawText(QRectF(left + m.label, y, m.column, m.line), Qt::AlignCenter,
                   ToQString(m_state.nsTitle));
  painter.drawText(QRectF(left + m.label + m.column, y, m.column, m.line), Qt::AlignCenter,
                   ToQString(m_state.ewTitle));
  y += m.line;

  const QFont cellFont = ScaledFont(kCellFont, true);
  const QFont symbolFont = ScaledFont(kSymbolFont, true);
  for (int row = 0; row < 5; ++row) {
    const qreal top = y + row * m.line;
    // Odd rows get their stripe before their text is drawn.
    PaintRowStripe(painter, QRectF(grid.left(), top, grid.width(), m.line), row);
    const int strain = StrainOfRow(row);
    painter.setFont(symbolFont);
    painter.setPen(SuitColour(strain, Look().fourColours));
    painter.drawText(QRectF(left, top, m.label, m.line), Qt::AlignCenter,
                     SuitSymbolText(strain, ToQString(Look().noTrumpWord)));
    painter.setFont(cellFont);
    // The pen goes back to Ink after the suit-coloured label.
    painter.setPen(Ink());
    for (int column = 0; column < 2; ++column)
      painter.drawText(QRectF(left + m.label + column * m.column, top, m.column, m.line),
                       Qt::AlignCenter, CellText(row, column));
  }
  // The separators are drawn last so the band and stripes don't cover them: one after the label
  // column and one between the two sides.
  painter.setPen(QPen(QColor(200, 200, 200), 1));
  painter.drawLine(QPointF(left + m.label, grid.top()), QPointF(left + m.label, grid.bottom()));
  painter.drawLine(QPointF(left + m.label + m.column, grid.top()),
                   QPointF(left + m.label + m.column, grid.bottom()));
}

}  // namespace zarvo::gui
