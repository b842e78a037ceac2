#pragma once

#include "settings/option.h"

class QKeyEvent;

namespace zarvo::settings {
class OptionsStore;
}

namespace zarvo::gui {

/// The font scale of a window's zoom setting (a step in percent above or below 100), never
/// below 30 %.
double ZoomScale(int zoom);

/// Ctrl with "+" (or "=", the same key unshifted) or "-", on the main keyboard or the keypad:
/// +1 or -1; 0 for any other key.
int ZoomKeyStep(const QKeyEvent& event);

/// Ctrl +/- in a window with a zoom setting of its own: steps that setting and accepts the
/// event. False, with the event untouched, for any other key or a zoom at its limit.
bool StepZoomByKey(QKeyEvent& event, settings::OptionsStore& options, settings::TZoom zoom);

}  // namespace zarvo::gui
