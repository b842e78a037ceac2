/*
 * Finds a tag's position in the fixed Game column list, without regard to case, or gcData.
 */
#include "files/game_columns.h"

#include "files/sqlite_db.h"

namespace zarvo::files {

int GameColumnIndex(std::string_view tag) {
  // The last name, "Data", is not scanned; such a tag still ends at gcData below.
  for (int pos = 0; pos < static_cast<int>(kGameColumnNames.size()) - 1; ++pos) {
    if (EqualNoCase(kGameColumnNames[pos], tag)) return pos;
  }
  return gcData;
}

}  // namespace zarvo::files
