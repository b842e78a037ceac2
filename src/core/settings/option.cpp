/*
 * Helpers for the settings record: keeping a most-recent-first list, editing the comma list of
 * language numbers and naming the bottom seat.
 */
#include "settings/option.h"

#include <vector>

namespace zarvo::settings {

namespace {

std::vector<std::string> SplitComma(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const auto comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    // Items are trimmed of blanks and empty ones dropped: "1, 5,,7" gives 1, 5 and 7.
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return items;
}

}  // namespace

bool AddToRecentList(tOptArray& list, const std::string& name) {
  if (name.empty()) return false;
  tOptArray updated{};
  updated[0] = name;
  size_t next = 1;
  for (const auto& entry : list) {
    if (next == updated.size()) break;
    // Example: with b, a, c in the list, adding "a" gives a, b, c; a new name pushes the eighth
    // entry out.
    if (entry != name) updated[next++] = entry;
  }
  const bool changed = updated != list;
  list = updated;
  return changed;
}

bool NomsgHas(std::string_view nomsg, int language) {
  const std::string wanted = std::to_string(language);
  for (const auto& item : SplitComma(nomsg)) {
    // Items are compared as decimal text, so "03" does not count as language 3.
    if (item == wanted) return true;
  }
  return false;
}

std::string NomsgWith(std::string_view nomsg, int language, bool on) {
  const std::string wanted = std::to_string(language);
  std::string out;
  for (const auto& item : SplitComma(nomsg)) {
    if (item == wanted) continue;
    out += (out.empty() ? "" : ",") + item;
  }
  // The rebuilt text has no blanks and the added number goes last: "1, 5" with 3 on gives "1,5,3".
  if (on) out += (out.empty() ? "" : ",") + wanted;
  return out;
}

std::string BottomSeatText(int bottomSeat, const std::string& fixedPlayer,
                           const std::array<std::string, 4>& seatNames) {
  if (bottomSeat >= 0 && bottomSeat <= 3) return "**" + seatNames[bottomSeat] + "**";
  if (bottomSeat == 4) return fixedPlayer;
  return "Declarer";
}

}  // namespace zarvo::settings
