/*
 * Paints one row per Bar: a label, a count bar scaled against the largest count, and a signed
 * per-board bar to the left or right of a zero line. SetBars replaces the rows and repaints. With
 * no rows nothing is drawn over the white background.
 */
#include "controls/filter_chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/suit_text.h"

namespace zarvo::gui {

FilterChart::FilterChart(QWidget* parent) : QWidget(parent) {
  setMinimumWidth(220);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void FilterChart::SetBars(std::vector<Bar> bars) {
  m_bars = std::move(bars);
  update();
}

void FilterChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_bars.empty()) return;
  const int lines = static_cast<int>(m_bars.size());
  // The row height shares out the space below the 24 px header and is kept between 4 and 22.
  const double step = std::max(4.0, std::min(22.0, (height() - 24.0) / lines));
  // At width 400 the label is 110 and the count area 139; values start at 261 with halves of 67,
  // so zero is at 328.
  const int labelWidth = std::min(width() / 3, 110);
  const int countWidth = (width() - labelWidth - 12) / 2;
  const int valueLeft = labelWidth + countWidth + 12;
  const int valueHalf = (width() - valueLeft - 4) / 2;
  const int zero = valueLeft + valueHalf;
  // Both maxima start above zero so the divisions below never divide by zero; only rows with deals
  // set the value scale.
  int maxCount = 1;
  double maxValue = 0.01;
  for (const Bar& bar : m_bars) {
    maxCount = std::max(maxCount, bar.count);
    if (bar.count > 0) maxValue = std::max(maxValue, std::abs(bar.perBoard));
  }
  QFont small = font();
  small.setPointSizeF(std::max(6.0, std::min(font().pointSizeF(), step * 0.55)));
  painter.setFont(small);
  painter.setPen(Qt::gray);
  painter.drawText(QRect(labelWidth + 4, 2, countWidth, 16), Qt::AlignLeft, tr("Deals"));
  painter.drawText(QRect(valueLeft, 2, 2 * valueHalf, 16), Qt::AlignCenter, tr("per Board"));
  painter.drawLine(zero, 20, zero, height() - 2);
  double y = 20;
  for (const Bar& bar : m_bars) {
    const QRectF line(0, y, width(), step);
    y += step;
    // Gap rows keep their height but draw nothing.
    if (bar.gap) continue;
    // A positive mark tints the row green and a negative one red; 0 leaves it plain.
    if (bar.mark != 0) {
      painter.fillRect(line, bar.mark > 0 ? QColor(210, 245, 210) : QColor(250, 215, 215));
    }
    painter.setPen(Qt::black);
    DrawSuitTextInRect(painter, QRectF(2, line.top(), labelWidth - 4, step),
                       Qt::AlignLeft | Qt::AlignVCenter, bar.label);
    const double countLength = countWidth * double(bar.count) / maxCount;
    painter.fillRect(QRectF(labelWidth + 4, line.top() + 2, countLength, step - 4),
                     QColor(70, 110, 180));
    // Rows without deals show no value bar.
    if (bar.count == 0) continue;
    const double valueLength = valueHalf * bar.perBoard / maxValue;
    // A negative length starts left of zero: -1.5 against a maximum of 3 with half 67 gives a red
    // bar 33.5 wide ending at zero.
    const QRectF valueBar =
        valueLength >= 0 ? QRectF(zero, line.top() + 2, valueLength, step - 4)
                         : QRectF(zero + valueLength, line.top() + 2, -valueLength, step - 4);
    painter.fillRect(valueBar, valueLength >= 0 ? QColor(60, 160, 80) : QColor(200, 70, 60));
  }
}

}  // namespace zarvo::gui
