#pragma once

#include <QWidget>

#include "controls/card_painter.h"
#include "controls/suit_text.h"
#include "controls/table_colours.h"
#include "qt_text.h"
#include "viewer/display_state.h"

namespace zarvo::gui {

/// Base of the display controls: the shared look (card style, four colours, letters,
/// colour scheme) and the zoom. Sizes are given for zoom 100 and scaled by the zoom.
class DisplayWidget : public QWidget {
  Q_OBJECT

 public:
  explicit DisplayWidget(QWidget* parent = nullptr);

  void SetLook(const viewer::DisplayLook& look);
  const viewer::DisplayLook& Look() const { return m_look; }
  /// Percentage, 100 the normal size; kept between 25 and 400.
  void SetZoom(int percent);
  int Zoom() const { return m_look.zoom; }

  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  /// Called after the look or the zoom changed; the default asks for a new layout and paint.
  virtual void LookChanged();
  /// After new state: a new layout (a new size only when the content asks for one) and paint.
  void StateChanged(bool forceResize = false);

  double Scale() const { return m_look.zoom / 100.0; }
  /// A length at zoom 100 in pixels, scaled.
  qreal Px(qreal base) const { return base * Scale(); }
  /// The widget's font at the given pixel size (at zoom 100), scaled.
  QFont ScaledFont(qreal basePixels, bool bold = false) const;
  TableColours Colours() const { return ColoursOfScheme(m_look.colourScheme); }
  SuitTextStyle TextStyle() const;
  CardLook CardLookOf() const;
  /// A rounded panel with a faint border.
  void PaintPanel(QPainter& painter, const QRectF& rect, const QColor& fill) const;

  /// The text colour of the panels.
  static QColor Ink() { return QColor(25, 25, 25); }
  /// The size of a panel of `width` x `height` with room for its shadow.
  QSize PanelSizeHint(qreal width, qreal height) const;
  /// The widget less the room for the panel's shadow.
  QRectF PanelRect() const;
  /// A grid's title band; leaves the pen in the colour for text on it.
  void PaintBand(QPainter& painter, const QRectF& band) const;
  /// Text on the title band: white on a dark scheme's band.
  QColor BandInk() const;
  /// A grid row, every second one striped.
  static void PaintRowStripe(QPainter& painter, const QRectF& row, int index);

 private:
  viewer::DisplayLook m_look;
};

}  // namespace zarvo::gui
