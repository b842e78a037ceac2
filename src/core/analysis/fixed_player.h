#pragma once

// Whose deal it is: the fixed player of a file, found among the four players of a deal.

#include <array>
#include <string>

#include "files/deal_record.h"
#include "model/cards.h"

namespace zarvo::analysis {

/// Where FindFixedPlayer finds the fixed player of a deal.
struct TFixedPlayerSeat {
  bool found = false;
  int seat = model::South;
};

/// The fixed player in a deal: "**" + seat name + "**" names a seat (its third character;
/// any other letter gives North); otherwise the first of North, East, South, West whose name
/// equals the fixed player's without regard to case. An empty fixed player is never found.
TFixedPlayerSeat FindFixedPlayer(const std::array<std::string, 4>& names,
                                 const std::string& fixedPlayer);

/// The player names of a deal by seat (North..West); "?" read as empty.
std::array<std::string, 4> PlayerNames(const files::TFillRecord& record);

/// The seat of the fixed player in the deal of the record, South when the fixed player does
/// not play it: the seat the analysis of the deal is seen from.
int FixedPlayerSeat(const files::TFillRecord& record, const std::string& fixedPlayer);

/// "**North**" .. "**West**": the fixed player that names a seat (0..3).
std::string SeatAsFixedPlayer(int seat);

}  // namespace zarvo::analysis
