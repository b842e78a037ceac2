#include "zoom_keys.h"

#include <QKeyEvent>
#include <algorithm>

namespace zarvo::gui {

double ZoomScale(int zoom) {
  return std::max(0.3, 1.0 + zoom / 100.0);
}

int ZoomKeyStep(const QKeyEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) return 0;
  if (event.key() == Qt::Key_Plus || event.key() == Qt::Key_Equal) return 1;
  if (event.key() == Qt::Key_Minus) return -1;
  return 0;
}

}  // namespace zarvo::gui
