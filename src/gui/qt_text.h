#pragma once

#include <QString>
#include <string>

namespace zarvo::gui {

/// A text of the core (UTF-8) as a QString.
inline QString ToQString(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace zarvo::gui
