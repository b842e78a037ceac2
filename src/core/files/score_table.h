#pragma once

// The score tables a deal may carry in its Data rows: "ScoreTable" (every table's result of
// the board), "TotalScoreTable" (the event's final ranking) and the rows of an HTML results
// page. The fixed player's row of such a table fills the deal's contract, result, scores,
// lead and names.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "files/game_columns.h"

namespace zarvo::files {

/// One pair of the event's final ranking ("TotalScoreTable"): its ID and the players' names.
struct ScorePair {
  std::string id;
  std::vector<std::string> names;
  /// The pair's TotalPercentage from the ranking (a "bye" row takes it).
  std::string percentage;
};

/// A results table: column names and rows of values.
struct ScoreTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

/// Index of a score-table column name in the known list, without regard to case; that of
/// "?END?" (49) when unknown.
int ScoreColumnIndex(std::string_view name);

/// Reads a table section: a header line of "Name\format" entries separated by ";", then one
/// row per line, values separated by blanks (a quoted value may hold blanks). Empty rows go.
ScoreTable ParseScoreTable(std::string_view text);

/// Reads the pair list of a TotalScoreTable into pairs; false when the table has no column for
/// "PairID" or "PlayerID".
bool ReadPairList(std::string_view totalTable, std::vector<ScorePair>& pairs);

/// The names a row of a results table gives the four seats (North..West), from its name
/// columns ("A - B" pairs) and from the pair list by its ID columns; empty where it gives none.
std::array<std::string, 4> RowSeatNames(const ScoreTable& table, const std::vector<std::string>& row,
                                        const std::vector<ScorePair>& pairs);

/// The ID of the fixed player's pair in the pair list (a name equal without regard to case;
/// the last such pair); "" when none.
std::string FixedPlayerPairID(const std::vector<ScorePair>& pairs, std::string_view fixed);

/// What a results table shows for one deal: its column names, each row as one line of text,
/// and the fixed player's row (empty when the player is not found).
struct ScoreTableView {
  std::vector<std::string>& columns;
  std::vector<std::string>& rows;
  std::vector<std::string>& fixedPlayerRow;
};

/// Looks up the fixed player's row of a results table (by name, or by the pair ID the pair
/// list gives the name) and takes contract, result, scores, lead and names from it into the
/// deal's tags; tricks receives the result. percentFormat writes the percentage ("%5.2f" for
/// ScoreTable, "%5.4f" for HTML scores). The last matching row is used.
void ApplyScoreTable(const ScoreTable& table, const char* percentFormat,
                     std::string_view fixedPlayer, const std::vector<ScorePair>& pairs,
                     GameRow& tags, int& tricks, ScoreTableView view);

}  // namespace zarvo::files
