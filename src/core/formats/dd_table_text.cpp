/*
 * Writes and reads the 20-character double-dummy text, in which the count for declarer seat and
 * strain sits at index 5*seat+strain.
 */
#include "formats/dd_table_text.h"

namespace zarvo::formats {

std::string DDTableText(const DDTableArray& table) {
  static constexpr char kDigits[] = "0123456789ABCD";
  std::string text;
  text.reserve(20);
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      const int tricks = table[seat][strain];
      // Example: 10 is written 'A' and 13 'D'; -1 or 14 is written '-'.
      text += tricks >= 0 && tricks <= 13 ? kDigits[tricks] : '-';
    }
  }
  return text;
}

bool ReadDDTableText(std::string_view text, DDTableArray& table) {
  // The table is filled with -1 before the length check, so a text of the wrong length leaves
  // every count unknown.
  for (auto& seat : table) seat.fill(-1);
  if (text.size() != 20) return false;
  bool complete = true;
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      const char c = text[5 * seat + strain];
      if (c >= '0' && c <= '9') {
        table[seat][strain] = c - '0';
      } else if (c >= 'A' && c <= 'D') {
        table[seat][strain] = 10 + (c - 'A');
      } else {
        complete = false;
      }
    }
  }
  return complete;
}

}  // namespace zarvo::formats
