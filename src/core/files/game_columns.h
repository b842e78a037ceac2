#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zarvo::files {

/// Positions in the fixed Game column list. 1..28 are the columns of table Game in their stored
/// order; gcHeading (0) and gcData (29) are not columns: a tag named "Heading" has position 0,
/// and any tag outside the list goes to table Data.
enum GameColumn : int {
  gcHeading = 0,
  gcID,
  gcEvent,
  gcSite,
  gcDate,
  gcBoard,
  gcWest,
  gcNorth,
  gcEast,
  gcSouth,
  gcDealer,
  gcVulnerable,
  gcDeal,
  gcScoring,
  gcDeclarer,
  gcContract,
  gcResult,
  gcAuction,
  gcPlay,
  gcRoom,
  gcScore,
  gcScoreIMP,
  gcScoreMP,
  gcScorePercentage,
  gcInc,
  gcOptimumResult,
  gcOptimumScore,
  gcOptimumResultTable,
  gcLead,
  gcData
};

/// Number of columns of table Game.
inline constexpr int kGameColumnCount = 28;

/// One deal's values by Game column position 1..28 (index 0 unused).
using GameRow = std::array<std::string, kGameColumnCount + 1>;

/// Names of positions 0..29; 1..28 are the Game column names as stored.
inline constexpr std::array<std::string_view, 30> kGameColumnNames = {
    "Heading",      "ID",
    "Event",        "Site",
    "Date",         "Board",
    "West",         "North",
    "East",         "South",
    "Dealer",       "Vulnerable",
    "Deal",         "Scoring",
    "Declarer",     "Contract",
    "Result",       "Auction",
    "Play",         "Room",
    "Score",        "ScoreIMP",
    "ScoreMP",      "ScorePercentage",
    "Inc",          "OptimumResult",
    "OptimumScore", "OptimumResultTable",
    "Lead",         "Data"};

/// Position of a tag in the Game column list, without regard to case; gcData (29) when the tag
/// is not a Game column (`GameColumnIndex`).
int GameColumnIndex(std::string_view tag);

}  // namespace zarvo::files
