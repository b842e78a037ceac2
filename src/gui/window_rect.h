#pragma once

#include <QSize>
#include <QWidget>

#include "settings/options_store.h"

namespace zarvo::gui {

/// Puts a window where the options file last saw it: its left and top, and its stored size
/// but no smaller than `minimum`. False, and nothing moved, for a window never stored.
bool RestoreWindowRect(QWidget& window, const settings::OptionsStore& options,
                       settings::TWindow which, QSize minimum = {});

/// Stores the window's place and size in the options file when they changed.
void StoreWindowRect(const QWidget& window, settings::OptionsStore& options,
                     settings::TWindow which);

}  // namespace zarvo::gui
