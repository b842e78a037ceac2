#pragma once

#include <QSize>
#include <QWidget>

#include "settings/options_store.h"

namespace zarvo::gui {

/// Puts a window where the options file last saw it: its left and top, and its stored size
/// but no smaller than `minimum` and no larger than the screen. False, and nothing moved, for
/// a window never stored or stored on a screen that is gone.
bool RestoreWindowRect(QWidget& window, const settings::OptionsStore& options,
                       settings::TWindow which, QSize minimum = {});

/// Stores the window's place and size (a maximised window's normal ones) in the options file
/// when they changed.
void StoreWindowRect(const QWidget& window, settings::OptionsStore& options,
                     settings::TWindow which);

/// Gives a window the size it wants, as far as its screen's free area (task bars aside) lets
/// the whole window with its frame show.
void ResizeWithinScreen(QWidget& window, QSize wanted);

}  // namespace zarvo::gui
