/*
 * Implements the base of the display controls. It keeps the look with its zoom clamped and turns
 * zoom-100 sizes into pixels. It also reserves room to the right and below for a drop shadow.
 * Subclasses measure with Px and ScaledFont, report PanelSizeHint, paint inside PanelRect and call
 * StateChanged after new content.
 */
#include "controls/display_widget.h"

#include <QPainter>
#include <algorithm>

namespace zarvo::gui {

namespace {
// Room right and below a panel for its shadow, at zoom 100.
constexpr qreal kShadow = 3;
}  // namespace

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent) {
  // With a fixed policy the widget takes exactly its size hint.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DisplayWidget::SetLook(const viewer::DisplayLook& look) {
  m_look = look;
  // Zoom 10 becomes 25 and 500 becomes 400.
  m_look.zoom = std::clamp(look.zoom, 25, 400);
  LookChanged();
}

void DisplayWidget::SetZoom(int percent) {
  viewer::DisplayLook look = m_look;
  look.zoom = percent;
  // Going through SetLook applies the clamp and any override of LookChanged.
  SetLook(look);
}

void DisplayWidget::LookChanged() {
  updateGeometry();
  // A new look always resizes; StateChanged resizes only when needed.
  adjustSize();
  update();
}

void DisplayWidget::StateChanged(bool forceResize) {
  updateGeometry();
  if (forceResize || sizeHint() != size()) adjustSize();
  update();
}

QFont DisplayWidget::ScaledFont(qreal basePixels, bool bold) const {
  QFont f = font();
  // Base 13 at zoom 150 is 19.5, rounded to 20; never below 1 px.
  f.setPixelSize(std::max(1, qRound(basePixels * Scale())));
  f.setBold(bold);
  return f;
}

SuitTextStyle DisplayWidget::TextStyle() const {
  SuitTextStyle style;
  style.fourColours = m_look.fourColours;
  style.noTrumpWord = ToQString(m_look.noTrumpWord);
  return style;
}

CardLook DisplayWidget::CardLookOf() const {
  return {m_look.cardStyle, m_look.fourColours, ToQString(m_look.honourLetters)};
}

QSize DisplayWidget::PanelSizeHint(qreal width, qreal height) const {
  // Width 200 at zoom 150: 200 + 4.5 = 204.5, rounded to 205, plus 1 gives 206.
  return QSizeF(width + Px(kShadow), height + Px(kShadow)).toSize() + QSize(1, 1);
}

QRectF DisplayWidget::PanelRect() const {
  return QRectF(rect()).adjusted(0, 0, -Px(kShadow), -Px(kShadow));
}

QColor DisplayWidget::BandInk() const {
  // A dark band (lightness below 140) gets white text.
  return Colours().panel2.lightness() < 140 ? QColor(Qt::white) : Ink();
}

void DisplayWidget::PaintBand(QPainter& painter, const QRectF& band) const {
  painter.fillRect(band, Colours().panel2);
  painter.setPen(BandInk());
}

void DisplayWidget::PaintRowStripe(QPainter& painter, const QRectF& row, int index) {
  if (index % 2 == 1) painter.fillRect(row, QColor(244, 244, 244));
}

void DisplayWidget::PaintPanel(QPainter& painter, const QRectF& rect, const QColor& fill) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = Px(6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 50));
  // The shadow is the same shape moved 1 px right and 2 px down (scaled), drawn first.
  painter.drawRoundedRect(rect.adjusted(Px(1), Px(2), Px(1), Px(2)), radius, radius);
  painter.setPen(QPen(fill.darker(135), 1));
  painter.setBrush(fill);
  // Inset by half a pixel so the 1 px border lines up with whole pixels.
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

}  // namespace zarvo::gui
