#include "window_rect.h"

#include <algorithm>

namespace zarvo::gui {

bool RestoreWindowRect(QWidget& window, const settings::OptionsStore& options,
                       settings::TWindow which, QSize minimum) {
  const settings::TRect rect = options.WindowRect(which);
  if (rect == settings::kDefaultRect) return false;
  window.move(rect.left, rect.top);
  window.resize(std::max(minimum.width(), rect.Width()), std::max(minimum.height(), rect.Height()));
  return true;
}

void StoreWindowRect(const QWidget& window, settings::OptionsStore& options,
                     settings::TWindow which) {
  const QPoint p = window.pos();
  const settings::TRect rect{p.x(), p.y(), p.x() + window.width(), p.y() + window.height()};
  if (!(rect == options.WindowRect(which))) options.StoreWindowRect(which, rect);
}

}  // namespace zarvo::gui
