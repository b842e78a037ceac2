/*
 * Builds the SQL text of the deal list: the WHERE condition from the view mode and the filter, the
 * session's ID list statement, the scoreboard grid statement with its sort keys, and the IMP or MP
 * totals statement. Every statement is built on Condition(), so the grid, the totals and the
 * session's list cover the same deals, and filterParams bind to each of them in the same order.
 * ApplyTo writes the ID list and its values into the session. The sort keys come from
 * ColumnSortKind through SortExpression, and Game.ID ASC is always appended last.
 */
#include "analysis/list_query.h"

#include <array>

#include "files/file_session.h"

namespace zarvo::analysis {

namespace {

// The INNER JOIN keeps only Game rows that have a matching Player row, so deals not yet in the
// Player table are never listed.
constexpr const char* kFrom = " From Game INNER JOIN Player ON ID = IDNo";

// The field each grid column sorts by; the name columns sort by the Game seat columns.
constexpr std::array<const char*, kGridColumnCount> kSortFields = {
    "Game.ID",       "Date",       "Board",    "Game.North", "Game.South",
    "Game.East",     "Game.West",  "FPResult", "FPScore",    "FPIMPs",
    "OptimumResult", "FPParScore", "FPVsPar",  "DDBidding",  "DDPlay"};

std::string Direction(bool descending) {
  return descending ? " DESC" : " ASC";
}

// Three keys: the level (empty contract -2, pass 0, else the first character as a number), then
// the strain ranked C 1 to N 5 (0 for anything else), then the text from the fourth character on.
// For example "4S" gives level 4 and strain 4. The third key has no direction, so it sorts
// ascending.
std::string ContractKeys(const std::string& f, const std::string& d) {
  return "CASE WHEN ifnull(" + f + ",'')='' THEN -2 WHEN substr(" + f +
         ",1,1)='P' THEN 0 ELSE Cast(substr(" + f + ",1,1) as Integer) END" + d + ", CASE substr(" +
         f +
         ",2,1) WHEN 'C' THEN 1 WHEN 'D' THEN 2 WHEN 'H' THEN 3 WHEN 'S' THEN 4 WHEN 'N' THEN 5 "
         "ELSE 0 END" +
         d + ", substr(" + f + ",4)";
}

}  // namespace

std::string ListQuery::Condition() const {
  // FP is compared as text: '0' lets every FP value "0".."4" through, while '1' drops rows whose
  // FP is "0", where the fixed player was not found.
  std::string where = bottomOnly ? "FP>='1'" : "FP>='0'";
  // The filter is bracketed so that an OR inside it cannot bind with the FP test.
  if (!filterCondition.empty()) where += " AND (" + filterCondition + ")";
  return where;
}

std::string ListQuery::IDListSQL() const {
  if (IsDefault()) return files::kDefaultIDListSQL;
  return std::string("SELECT ID,Date,Deal") + kFrom + " WHERE " + Condition() + " ORDER BY ID ASC";
}

std::string ListQuery::GridSQL(int sortColumn, bool descending) const {
  std::string sql =
      "SELECT Game.ID, Date, Board, Game.North, Game.South, Game.East, Game.West, FPResult, "
      "FPScore, FPIMPs, OptimumResult, FPParScore, FPVsPar, DDBidding, DDPlay, FP, "
      "(SELECT Value FROM Data WHERE Data.ID = Game.ID AND lower(Data.Key) = 'link' LIMIT 1), "
      "Bottom, Partner, Opp1, Opp2";
  // The sort keys come first and Game.ID ASC last, so rows with equal keys stay in ID order;
  // column -1 gives no keys and sorts by ID alone.
  sql += std::string(kFrom) + " WHERE " + Condition() + " ORDER BY ";
  const std::string keys = SortExpression(sortColumn, descending);
  if (!keys.empty()) sql += keys + ", ";
  return sql + "Game.ID ASC";
}

// FPIMPs has its '%' stripped so that matchpoint percentages sum as numbers, and rows whose
// FPResult is '-' (unplayed) are left out of the count and the sums.
std::string ListQuery::TotalsSQL(bool matchpoints) const {
  return std::string(
             "SELECT COUNT(ID), SUM(Cast(replace(FPIMPs,'%','') as Real)), "
             "SUM(Cast(FPVsPar as Integer))") +
         kFrom + " WHERE " + Condition() + " and SUBSTR(Scoring,1,1)" + (matchpoints ? "=" : "<>") +
         "'M' and (FPResult<>'-')";
}

void ListQuery::ApplyTo(files::TBridgeINI& session) const {
  session.IDListSQL = IDListSQL();
  session.IDListParams = filterParams;
}

void ListQuery::ClearFilter() {
  filterCondition.clear();
  filterParams.clear();
}

SortKind ColumnSortKind(int column) {
  switch (column) {
    case gfID:
    case gfBoard:
    case gfFPScore:
    case gfFPParScore:
    case gfFPVsPar:
    case gfDDPlay:
      return SortKind::Integer;
    case gfFPResult:
    case gfOptimumResult:
      return SortKind::Contract;
    case gfFPIMPs:
      return SortKind::Percentage;
    default:
      return SortKind::Text;
  }
}

std::string SortExpression(int column, bool descending) {
  if (column < 0 || column >= kGridColumnCount) return "";
  const std::string f = kSortFields[column];
  const std::string d = Direction(descending);
  switch (ColumnSortKind(column)) {
    case SortKind::Integer:
      return "Cast(" + f + " as Integer)" + d;
    case SortKind::Contract:
      return ContractKeys(f, d);
    case SortKind::Percentage:
      // Values with a percent sign after the others, whatever the direction.
      return "(instr(" + f + ",'%')>0) ASC, Cast(" + f + " as Real)" + d;
    case SortKind::Text:
      break;
  }
  // Text columns sort case-insensitively.
  return f + " COLLATE NOCASE" + d;
}

}  // namespace zarvo::analysis
