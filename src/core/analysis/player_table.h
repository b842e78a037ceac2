#pragma once

// The Player table: every deal of the open file seen from the fixed player (or a fixed seat,
// or each deal's declarer), one row per deal, rebuilt as a whole. The scoreboard, the
// statistics and the team score card only read it.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/lead_verdicts.h"
#include "analysis/team_scores.h"
#include "dd/dd_file.h"
#include "files/deal_record.h"

namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::analysis {

/// BottomSeat 0..3 fixes a seat, 4 names a player, 5 takes each deal's declarer.
inline constexpr int kBottomNamedPlayer = 4;
inline constexpr int kBottomDeclarer = 5;

/// The fifteen columns of a Player row, in table order (IDNo first).
inline constexpr int kPlayerColumnCount = 15;
using PlayerRow = std::array<std::string, kPlayerColumnCount>;
enum tPlayerColumn : int {
  pcIDNo,
  pcBottom,
  pcPartner,
  pcOpp1,
  pcOpp2,
  pcFPResult,
  pcFPScore,
  pcFPIMPs,
  pcFPParScore,
  pcFPVsPar,
  pcDDBidding,
  pcDDPlay,
  pcFP,
  pcFilterCodes,
  pcDecAdv,
};
/// "IDNo", "Bottom", ... "DecAdv".
const std::array<std::string, kPlayerColumnCount>& PlayerColumnTitles();

/// A deal's row and what building it found out.
struct TPlayerDeal {
  PlayerRow row;
  /// The seat the deal is seen from (the classification's bottom seat).
  int seat = 2;
  bool flip = false;
  bool bye = false;
  /// The classification's contract index was above 7 no-trump.
  bool contractError = false;
  /// The verdict rules found no verdict: UndecidedMessage is to be shown.
  bool undecided = false;
};

/// The Player row of a loaded, valid deal. A pure function: it shows nothing.
TPlayerDeal MakePlayerRow(const files::TFillRecord& record, int bottomSeat,
                          const std::string& fixedPlayer);

/// What a build of the table did.
struct PlayerTableSummary {
  int deals = 0;             ///< Game rows with ID > 0
  int rows = 0;              ///< Player rows written
  int fixedPlayerDeals = 0;  ///< rows with FP 1..4
  int invalid = 0;           ///< records that did not read (skipped)
  int byes = 0;              ///< rows whose score is "Bye"
  bool aborted = false;      ///< stopped by Escape
};

/// The parts of the program the build tells when it is done with a step; each may be empty.
struct PlayerTableHooks {
  std::function<void()> clearCachedHands;   ///< the viewer's hand displays
  std::function<void()> clearStatistics;    ///< the cached statistics
  std::function<void()> reloadDealList;     ///< the deal list after the list query changed
};

/// Builds the Player table of the open file: a new empty table, unset Scoring read as "IMP",
/// one row per deal with ID > 0 in ascending ID order, byes given the average result, the
/// version stored, the file compacted, the list query back to its default. Invalid records
/// are skipped ("Invalid game record on # " + ID shown for the first three). Escape stops
/// after the current deal; the rows written stay.
PlayerTableSummary BuildPlayerTable(files::TBridgeINI& session, int bottomSeat,
                                    const std::string& fixedPlayer,
                                    const PlayerTableHooks& hooks = {}, bool progress = true);

/// Gives the bye rows the average FPIMPs of the scored rows; Game ScorePercentage of byes
/// too. Nothing changes when no row has a score. Returns the average text ("" for none).
std::string FixByes(files::TBridgeINI& session);

/// What the whole run (DD results, leads, table) did.
struct ScoreboardSummary {
  dd::RecalcSummary recalc;
  LeadSummary leads;
  PairingSummary pairing;
  PlayerTableSummary table;
  bool aborted = false;
  /// The built-for name (BuiltForName) once the table step has started; the caller keeps it
  /// for the run to tell whether the table is still the chosen player's.
  std::string builtFor;
};

/// The steps of a Player table build: the fixed player stored in the file, the missing DD
/// tables and par completed, the opening leads judged, the built-for name remembered, the two
/// tables of each board paired (team IMPs), the table built. A deal the solver cannot read is
/// marked and the run goes on.
ScoreboardSummary SetupScoreboard(files::TBridgeINI& session, dd::SolverClient& solver,
                                  int bottomSeat, const std::string& fixedPlayer,
                                  const PlayerTableHooks& hooks = {}, bool progress = true);

/// The steps after the solver's: the built-for name remembered, the progress text "Creating
/// Player Table  -  " + the fixed player, the missing team IMPs filled by pairing the two
/// tables of each board, the viewer's cached hands cleared, the table built. Fills those
/// parts of `summary`. Also the whole build of a program without the solver library.
void FinishScoreboard(files::TBridgeINI& session, int bottomSeat, const std::string& fixedPlayer,
                      const PlayerTableHooks& hooks, bool progress, ScoreboardSummary& summary);

/// The built-for name of a choice: "Declarer" for BottomSeat 5, else the fixed player.
std::string BuiltForName(int bottomSeat, const std::string& fixedPlayer);

/// The player names of the file with their number of deals, most played first (names equal
/// without regard to case merged; "?" and empty left out). From the score tables when the
/// Data rows hold them, else from the four seat columns of Game.
std::vector<std::pair<std::string, int>> PlayerNameCounts(files::TBridgeINI& session);

/// Renames a player in every seat column of Game (the columns compare without regard to
/// case). Returns the message: "Please insert both Current and New Names" when a name is
/// empty (nothing changed), else the count and "name records now = 'New'".
std::string RenamePlayer(files::TBridgeINI& session, const std::string& current,
                         const std::string& renamed);

}  // namespace zarvo::analysis
