#pragma once

// The event's final ranking ("TotalScoreTable" of a PBN file) as the total score window
// shows it: the columns it knows, their titles, the rows, sorting by a title click and the
// fixed player's row.

#include <string>
#include <string_view>
#include <vector>

namespace zarvo::files {
class TBDB;
}

namespace zarvo::analysis {

/// The kinds of score-table column, in the order of the known header names (files::
/// ScoreColumnIndex gives the same numbers); tcEnd for any other name.
enum tCols : int {
  tcContract,
  tcDec,
  tcResult,
  tcScore_NS,
  tcScore_EW,
  tcMP_NS,
  tcMP_EW,
  tcIMP_NS,
  tcIMP_S,
  tcIMP_EW,
  tcLead,
  tcMade,
  tcScores,
  tcScore,
  tcMP,
  tcMP_S,
  tcMP_E,
  tcNames,
  tcName,
  tcNames_NS,
  tcNames_EW,
  tcPlayerID,
  tcPlayerID_N,
  tcPlayerID_E,
  tcPlayerID_S,
  tcPlayerID_W,
  tcPairID_NS,
  tcPairID_EW,
  tcPairs,
  tcPair,
  tcPairID,
  tcSect,
  tcRank,
  tcTable,
  tcBoards,
  tcClub,
  trDir,
  tcTotMP,
  tcTotIMP,
  tcTotPct,
  tcStrata,
  tcPlace,
  tcPris,
  tcHCP1,
  tcHCP2,
  tcScoreHCP,
  tcRankNoHCP,
  tcMPScoreNoHCP,
  tcPctNoHCP,
  tcEnd
};

enum class tSortOrder { Numeric, Contract, Text };

/// The kind of a header name: without regard to case, cut at its first "\".
tCols ColumnKind(std::string_view headerName);
/// The grid title of a kind ("Rnk", "Tot_%", ...; "?End?" for tcEnd).
const char* ColumnTitle(tCols kind);
bool ColumnShown(tCols kind);
tSortOrder ColumnSortOrder(tCols kind);

/// Blanks inside quotes become "^", so that a quoted value stays one field. The quotes are
/// the whole characters '"', '“' and '”' (not their bytes: a letter such as "М" must not
/// open a quote); an open quote ends with its line.
std::string Delimit(std::string_view text);

/// A numeric cell: thousands commas ignored, a value that is not a number 0.
double CellNumber(std::string_view text);

/// What the total score window shows.
class TotalScoreTable {
 public:
  /// Reads a TotalScoreTable value: Delimit, then the header's known and shown names become
  /// the columns and every non-empty later line a row (unknown fields skipped, short rows
  /// left with empty cells, the excess of long ones dropped). An empty text gives nothing.
  void Display(std::string_view totalScoreTable);

  const std::vector<tCols>& Kinds() const { return m_kinds; }
  std::vector<std::string> Titles() const;
  const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }
  /// The remembered grid columns, -1 when the table has none.
  int PairIDColumn() const { return m_pairID; }
  int PlayerIDColumn() const { return m_playerID; }
  int NamesColumn() const { return m_names; }
  int TotalPercentageColumn() const { return m_totalPct; }

  /// A title click: the rows sorted by the column's order, the direction alternating with
  /// every sort whatever the column, starting ascending.
  void HeaderClick(int column);
  /// The column sorted last (-1 before any sort) and whether that sort was ascending.
  int SortedColumn() const { return m_sortedColumn; }
  bool SortedAscending() const { return m_sortedAscending; }

  /// The fixed player's row: its pair-ID or player-ID cell equals fixedID, or its names cell
  /// contains the built-for name without regard to case. Empty IDs and names mark no row.
  bool IsFixedPlayerRow(int row, const std::string& fixedID, const std::string& builtFor) const;
  /// The first such row, -1 for none.
  int FixedPlayerRow(const std::string& fixedID, const std::string& builtFor) const;

 private:
  std::vector<tCols> m_kinds;
  std::vector<std::vector<std::string>> m_rows;
  int m_pairID = -1;
  int m_playerID = -1;
  int m_names = -1;
  int m_totalPct = -1;
  int m_sortedColumn = -1;
  bool m_sortedAscending = true;
  int m_sorts = 0;
};

/// The file's TotalScoreTable: deal 1's, else that of the lowest ID holding one ("" for none).
std::string ReadTotalScoreTable(files::TBDB& db);

/// The ID the pair list of a TotalScoreTable gives the fixed player (a name of a pair, without
/// regard to case); "" when none.
std::string FixedPlayerScoreID(std::string_view totalScoreTable, const std::string& fixedPlayer);

}  // namespace zarvo::analysis
