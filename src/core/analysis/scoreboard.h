#pragma once

// The scoreboard: the deals of the list query, one row each with the fixed player's result,
// score, IMPs or matchpoints, par comparison and DD verdicts, a strip of totals, highlighted
// deals, the links of the deals' pages, deleting or saving the highlighted deals and the list
// as a CSV file. The window only draws this state and hands clicks to it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/list_query.h"

namespace zarvo::app {
struct AppState;
}
namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::analysis {

using GridCells = std::array<std::string, kGridColumnCount>;

/// Whose deals the list is seen from.
struct ScoreboardSetup {
  /// BottomSeat 0..3 (a fixed seat), 4 (a named player) or 5 (each deal's declarer).
  int bottomSeat = 4;
  /// FixedPlayer: the name, or "**" + seat name + "**".
  std::string fixedPlayer;
  /// The name the Player table was built for (BuiltForName).
  std::string builtFor;
  /// North, East, South, West in the current language.
  std::array<std::string, 4> seatNames{"North", "East", "South", "West"};
  /// The host of the live-results site whose links are always active.
  std::string liveResultsHost = "live.acbl.org";
};

/// The setup of a file whose Player table exists: its stored FixedPlayer ("**North**" and the
/// like fix a seat; "Declarer" or an empty value each deal's declarer).
ScoreboardSetup SetupFromFile(files::TBridgeINI& session);

/// One row of the list.
struct ScoreboardRow {
  std::string id;
  /// The field values in grid order, as stored.
  GridCells fields;
  /// The texts the grid shows (names under their seats, verdict labels, "PBN Error").
  GridCells cells;
  /// Bit k set: grid column k holds the fixed player's name (drawn bold).
  unsigned boldColumns = 0;
  /// OptimumResult is "?": "PBN Error" in red bold.
  bool pbnError = false;
  /// The deal's Data "Link" ("" when none).
  std::string link;
};

/// One row of the totals strip: eleven cells.
using TotalsRow = std::array<std::string, 11>;

/// What a click on a row asks for.
struct ClickResult {
  enum Kind { None, Highlighted, OpenLink, Select } kind = None;
  std::string id;
  std::string url;
};

enum class ClickModifier { None, Ctrl, Shift };

/// The highlighted deals: Ctrl toggles one and makes it the anchor; a first Shift sets the
/// anchor and highlights it, the second highlights the range in grid order and clears it.
class Highlights {
 public:
  bool Has(const std::string& id) const;
  bool Empty() const { return m_ids.empty(); }
  int Count() const { return static_cast<int>(m_ids.size()); }
  /// In ID order.
  std::vector<std::string> IDs() const;
  const std::string& Anchor() const { return m_anchor; }
  void CtrlClick(const std::string& id);
  void ShiftClick(const std::string& id, const std::vector<std::string>& gridOrder);
  void Clear();

 private:
  std::vector<std::string> m_ids;
  std::string m_anchor;
};

/// Whether a deal's link opens a page, and which: a link to the live-results site (an http or
/// https address on that host) always, opened unchanged; another link only while the deal's
/// date is at most 90 days before today, as the service's hand-record page ("traveller="
/// and the link, percent-encoded). Nothing when the link is empty or inactive.
std::optional<std::string> LinkTarget(const std::string& link, const std::string& date,
                                      const std::string& today, const std::string& liveHost,
                                      const std::string& serviceUrl);

/// Days from date to today, both "yyyy.mm.dd" ("-" read as "."); nothing when one is not a date.
std::optional<int> DaysBefore(const std::string& date, const std::string& today);

class Scoreboard {
 public:
  Scoreboard(app::AppState& app, ListQuery& query, ScoreboardSetup setup);

  /// Reads the rows in the current sort order and the totals; writes the list query into the
  /// session. An empty list when no file with a Player table is open.
  void Load();
  /// Show "Bottom Player" (true) or "All", then Load.
  void SetBottomOnly(bool bottomOnly);
  /// A title click: ascending unless the column was the last sorted ascending; then Load.
  void SortBy(int column);
  int SortColumn() const { return m_sortColumn; }
  bool SortDescending() const { return m_descending; }

  const std::vector<ScoreboardRow>& Rows() const { return m_rows; }
  const std::vector<TotalsRow>& Totals() const { return m_totals; }
  /// The row of a deal, -1 when it is not listed.
  int RowOf(const std::string& id) const;
  /// The IDs in grid order.
  std::vector<std::string> GridOrder() const;

  /// The column titles (the fixed player text before Result, Score and Par Score).
  GridCells Titles() const;
  /// The widest shown value of each column (the verdict labels that occur for DD Bidding).
  GridCells WidestValues() const;
  /// "Showing <built-for>  -   <file>" or "Showing all  -   <file>".
  std::string Caption() const;
  /// FixedPlayerText: "**" + seat + "**", the name, or "Declarer".
  std::string FixedPlayerText() const;

  Highlights highlights;

  /// The page a click on the row's Date opens ("yyyy.mm.dd" today); nothing: a jump.
  std::optional<std::string> DateLink(int row, const std::string& today) const;
  /// A row click with a modifier; today is "yyyy.mm.dd".
  ClickResult Click(int row, int column, ClickModifier modifier, const std::string& today);

  /// "Delete highlighted deals": asks, backs the file up into folder, deletes. The backup's
  /// path when deals were deleted; nothing when declined or when backup or deletion failed
  /// (the user has been told, nothing deleted). The highlights are cleared after deleting.
  std::optional<std::string> DeleteHighlighted(const std::string& folder);
  /// "Save highlighted deals": asks, then the save dialog proposing the dated backup name.
  /// On success the highlights are cleared and the list shows every deal again.
  bool SaveHighlighted();
  /// "Save to spreadsheet file (CSV)": the save dialog ("DD m-d.csv" in the last folder),
  /// then WriteListCSV with its messages. True when written.
  bool SaveListCSV();

 private:
  void LoadTotals();
  ScoreboardRow MakeRow(const std::vector<std::string>& values) const;

  app::AppState& m_app;
  ListQuery& m_query;
  ScoreboardSetup m_setup;
  std::vector<ScoreboardRow> m_rows;
  std::vector<TotalsRow> m_totals;
  int m_sortColumn = -1;
  bool m_descending = false;
};

/// The list as a CSV file: the titles (a line break inside one read as a blank) each
/// followed by ",", then one line per row with every value's "," turned into ":" and
/// followed by ","; CR LF line ends. Names are written as the grid shows them. Progress through
/// the host. False on any failure (nothing is shown).
bool WriteListCSV(app::AppState& app, const std::string& path, const GridCells& titles,
                  const std::vector<ScoreboardRow>& rows);

/// The totals strip of the counts and sums: an IMP row when n > 0, a matchpoint row when
/// m > 0, one blank row when both are 0; title in the first row's first cell.
std::vector<TotalsRow> MakeTotals(const std::string& title, int n, double impSum, double impVsPar,
                                  int m, double mpSum, double mpVsPar);

/// Formats with "." decimals and, for thousands, "," separators ("%.2n": 1,234.50).
std::string FormatNumber(double value, int decimals, bool thousands);

}  // namespace zarvo::analysis
