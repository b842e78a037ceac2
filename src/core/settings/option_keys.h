#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/option.h"

namespace zarvo::settings {

enum class TOptionKind { Boolean, Integer, Colour, Text, DateTime, Rect, ListEntry };

/// One key of the options file and how it maps onto TOption. The table of these is
/// the single description of the file: the reader, the writer and zarvo-cli all walk it.
struct TOptionKey {
  std::string section;
  std::string key;
  TOptionKind kind;
  /// The value as the file holds it.
  std::function<std::string(const TOption&)> encode;
  /// Takes a value read from the file; false (option unchanged) when it does not read.
  /// Empty for keys that are written but never read (DDCardsOn, LastPlayed).
  std::function<bool(TOption&, std::string_view)> decode;

  bool ReadBack() const { return static_cast<bool>(decode); }
  /// "Section.Key", the name zarvo-cli uses.
  std::string FullName() const { return section + "." + key; }
};

/// Every key of the options file in the order it is written.
const std::vector<TOptionKey>& OptionKeys();

/// The key named "Section.Key", or just "Key" for section "Options"; without regard to
/// case. Null when there is none.
const TOptionKey* FindOptionKey(std::string_view name);

}  // namespace zarvo::settings
