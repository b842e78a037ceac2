#include "window_rect.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace zarvo::gui {

namespace {

/// What a frame and title bar add around a window that has not been shown yet.
constexpr QSize kFrameAllowance(16, 48);

/// The screen area a stored rectangle lies on; none when the screen it was stored on is gone.
const QScreen* ScreenOf(const QRect& rect) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().intersects(rect)) return screen;
  }
  return nullptr;
}

}  // namespace

bool RestoreWindowRect(QWidget& window, const settings::OptionsStore& options,
                       settings::TWindow which, QSize minimum) {
  const settings::TRect rect = options.WindowRect(which);
  if (rect == settings::kDefaultRect) return false;
  const QRect wanted(rect.left, rect.top, rect.Width(), rect.Height());
  const QScreen* screen = ScreenOf(wanted);
  if (screen == nullptr) return false;
  QSize size = wanted.size().expandedTo(minimum);
  size = size.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
  window.move(wanted.topLeft());
  window.resize(size);
  return true;
}

void StoreWindowRect(const QWidget& window, settings::OptionsStore& options,
                     settings::TWindow which) {
  // A maximised window keeps the place it returns to.
  const bool full = window.isMaximized() || window.isFullScreen();
  const QRect normal = window.normalGeometry();
  const QPoint p = full ? normal.topLeft() : window.pos();
  const QSize s = full ? normal.size() : window.size();
  const settings::TRect rect{p.x(), p.y(), p.x() + s.width(), p.y() + s.height()};
  if (!(rect == options.WindowRect(which))) options.StoreWindowRect(which, rect);
}

void ResizeWithinScreen(QWidget& window, QSize wanted) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    wanted = wanted.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
  }
  window.resize(wanted.expandedTo(window.minimumSize()));
}

}  // namespace zarvo::gui
