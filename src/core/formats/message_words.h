#pragma once

#include <functional>
#include <string>

namespace zarvo::formats {

/// Puts the English phrases of a reader's messages into the user's language. The readers
/// cannot reach the program's catalogue, so whoever starts a read hands one over (the
/// importer does); without one the messages stay English. Values (file names, board numbers,
/// quoted lines) are joined between whole phrases, so no translation has to place one.
struct MessageWords {
  /// Translates an English phrase; null leaves it English.
  std::function<std::string(const std::string&)> translate;

  std::string Tr(const std::string& english) const {
    return translate ? translate(english) : english;
  }
};

}  // namespace zarvo::formats
