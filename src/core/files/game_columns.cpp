#include "files/game_columns.h"

#include <cctype>

namespace zarvo::files {

int GameColumnIndex(std::string_view tag) {
  for (int pos = 0; pos < static_cast<int>(kGameColumnNames.size()) - 1; ++pos) {
    std::string_view name = kGameColumnNames[pos];
    if (name.size() != tag.size()) continue;
    bool equal = true;
    for (size_t i = 0; i < name.size() && equal; ++i) {
      equal = std::tolower(static_cast<unsigned char>(name[i])) ==
              std::tolower(static_cast<unsigned char>(tag[i]));
    }
    if (equal) return pos;
  }
  return gcData;
}

}  // namespace zarvo::files
