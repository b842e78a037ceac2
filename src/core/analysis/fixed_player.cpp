/*
 * Finds where a file's fixed player sits in a deal and turns a seat back into the fixed-player
 * text. FixedPlayerSeat reads the four names with PlayerNames, hands them to FindFixedPlayer and
 * falls back to South.
 */
#include "analysis/fixed_player.h"

#include <cctype>

#include "files/game_columns.h"
#include "model/ascii_text.h"

namespace zarvo::analysis {

TFixedPlayerSeat FindFixedPlayer(const std::array<std::string, 4>& names,
                                 const std::string& fixedPlayer) {
  if (fixedPlayer.empty()) return {};
  // The length check guarantees a third character. Only that letter decides: "**East**" gives 'E',
  // index 1; an unknown letter gives North.
  if (fixedPlayer.size() > 4 && fixedPlayer.compare(0, 2, "**") == 0) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(fixedPlayer[2])));
    const std::string letters = "NESW";
    const size_t seat = letters.find(letter);
    return {true, seat == std::string::npos ? model::North : static_cast<int>(seat)};
  }
  // Seats are tried North to West, so when two seats share the name the first wins.
  for (int seat = 0; seat < 4; ++seat) {
    if (model::EqualNoCase(names[seat], fixedPlayer)) return {true, seat};
  }
  return {};
}

std::array<std::string, 4> PlayerNames(const files::TFillRecord& record) {
  std::array<std::string, 4> names;
  const int columns[4] = {files::gcNorth, files::gcEast, files::gcSouth, files::gcWest};
  for (int seat = 0; seat < 4; ++seat) {
    const std::string& name = record.Tag(columns[seat]);
    // A "?" tag becomes empty and so can never match, since an empty fixed player returns early.
    names[seat] = name == "?" ? std::string() : name;
  }
  return names;
}

int FixedPlayerSeat(const files::TFillRecord& record, const std::string& fixedPlayer) {
  const TFixedPlayerSeat found = FindFixedPlayer(PlayerNames(record), fixedPlayer);
  return found.found ? found.seat : model::South;
}

std::string SeatAsFixedPlayer(int seat) {
  static constexpr const char* kNames[4] = {"North", "East", "South", "West"};
  // "& 3" keeps any int inside the table: 5 gives "**East**".
  return std::string("**") + kNames[seat & 3] + "**";
}

}  // namespace zarvo::analysis
