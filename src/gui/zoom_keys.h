#pragma once

class QKeyEvent;

namespace zarvo::gui {

/// The font scale of a window's zoom setting (a step in percent above or below 100), never
/// below 30 %.
double ZoomScale(int zoom);

/// Ctrl with "+" (or "=", the same key unshifted) or "-", on the main keyboard or the keypad:
/// +1 or -1; 0 for any other key.
int ZoomKeyStep(const QKeyEvent& event);

}  // namespace zarvo::gui
