#pragma once

// The deal list of the results windows: which deals the scoreboard, the statistics and the
// viewer's Next and Prior walk. One object for the run, kept by the main window and handed to
// each results window; it writes its statement into the file session (IDListSQL).

#include <string>
#include <vector>

namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::analysis {

/// The columns of ListQuery::GridSQL: the scoreboard's fifteen columns in grid order, then
/// FP, the deal's Data "Link" ("" when none) and the Player row's four names.
enum GridField : int {
  gfID,
  gfDate,
  gfBoard,
  gfNorth,
  gfSouth,
  gfEast,
  gfWest,
  gfFPResult,
  gfFPScore,
  gfFPIMPs,
  gfOptimumResult,
  gfFPParScore,
  gfFPVsPar,
  gfDDBidding,
  gfDDPlay,
  gfFP,
  gfLink,
  gfBottom,
  gfPartner,
  gfOpp1,
  gfOpp2,
  gfFieldCount,
};
inline constexpr int kGridColumnCount = 15;

/// How a column of the deal list sorts.
enum class SortKind { Text, Integer, Percentage, Contract };

/// The deals of the open file that the results windows list.
class ListQuery {
 public:
  /// "Bottom Player": only the fixed player's deals (FP >= '1'); otherwise "All".
  bool bottomOnly = false;
  /// The statistics filter: a condition composed of the program's own fragments and column
  /// names, with a "?" for every value; empty for none.
  std::string filterCondition;
  /// The values of filterCondition's "?", in order.
  std::vector<std::string> filterParams;

  /// All deals, no filter: the session's default list.
  bool IsDefault() const { return !bottomOnly && filterCondition.empty(); }
  /// The condition after WHERE, without ORDER BY (FP compared as text).
  std::string Condition() const;
  /// The session's list statement (ID, Date, Deal in ID order): files::kDefaultIDListSQL
  /// when IsDefault().
  std::string IDListSQL() const;
  /// The values to bind to every statement of this query, in order.
  const std::vector<std::string>& Params() const { return filterParams; }
  /// The listed deals' columns in GridField order, sorted by the given scoreboard column
  /// (-1: by ID); ties keep ID order.
  std::string GridSQL(int sortColumn, bool descending) const;
  /// Count, result sum and vs-par sum of the listed deals with a result, of the IMP deals
  /// (matchpoints false) or of the matchpoint deals.
  std::string TotalsSQL(bool matchpoints) const;
  /// Writes the statement and its values into the session (IDListSQL, IDListParams).
  void ApplyTo(files::TBridgeINI& session) const;
  /// "Remove all filters": the filter slot emptied, the view mode kept.
  void ClearFilter();
};

/// The sort kind of a scoreboard column (0..14).
SortKind ColumnSortKind(int column);
/// The ORDER BY keys of a column ("" for a column out of range).
std::string SortExpression(int column, bool descending);

}  // namespace zarvo::analysis
