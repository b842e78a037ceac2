/*
 * Maps Ctrl with plus, equals or minus to a step of one of a window's zoom options, and a zoom
 * step in percent to a font scale.
 */
#include "zoom_keys.h"

#include <QKeyEvent>
#include <algorithm>

#include "settings/options_store.h"

namespace zarvo::gui {

double ZoomScale(int zoom) {
  // For example, zoom 25 gives 1.25, and zoom -80 gives 0.2, which is raised to 0.3.
  return std::max(0.3, 1.0 + zoom / 100.0);
}

int ZoomKeyStep(const QKeyEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) return 0;
  if (event.key() == Qt::Key_Plus || event.key() == Qt::Key_Equal) return 1;
  if (event.key() == Qt::Key_Minus) return -1;
  return 0;
}

bool StepZoomByKey(QKeyEvent& event, settings::OptionsStore& options, settings::TZoom zoom) {
  const int direction = ZoomKeyStep(event);
  if (direction == 0 || !options.ChangeZoom(zoom, direction)) return false;
  event.accept();
  return true;
}

}  // namespace zarvo::gui
