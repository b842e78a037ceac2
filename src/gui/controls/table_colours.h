#pragma once

#include <QColor>

namespace zarvo::gui {

/// The four colours of a colour scheme (option BackgroundColor) as the controls use them.
struct TableColours {
  QColor panel;   ///< colour 1: panels
  QColor panel2;  ///< colour 2: second panel colour (title rows)
  QColor felt;    ///< colour 3: window background, the table's felt
  QColor light;   ///< colour 4: light fill
};

inline constexpr int kColourSchemeCount = 7;
/// Scheme 0..6 ("Gray", "Green", "Teal", "Sky blue", "Tan", "Lilac", "Taupe"); other values
/// give the default scheme 6.
TableColours ColoursOfScheme(int scheme);
/// The scheme's name, untranslated.
const char* SchemeName(int scheme);

}  // namespace zarvo::gui
