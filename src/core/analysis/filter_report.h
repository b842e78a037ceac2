#pragma once

// The statistics pages and the deal filter: per category value of the classification, how
// many of the fixed player's deals have it and what the fixed player scored in them; the
// Include/Exclude marks of the rows become the condition of the results windows' deal list.

#include <array>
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

/// The sixteen pages, in tab order.
enum tFilterPage : int {
  tfpSum,
  tfpPart,
  tfpOpp,
  tfpOpen,
  tfpStatus,
  tfpFinal,
  tfpOver,
  tfpHCP,
  tfpOpenZAR,
  tfpHCPr,
  tfpOpLen,
  tfpRespLen,
  tfpDecHCP,
  tfpLeads,
  tfpIMPPage,
  tfpResults,
};
inline constexpr int kFilterPageCount = 16;

/// The categories a page shows (first..last) and the one its "Totals" row sums (-1: none).
struct TFilterPageInfo {
  int first;
  int last;
  int totals;
};
const TFilterPageInfo& PageInfo(int page);
/// The page's caption, translated; "HCP" in the three point pages becomes the measure's
/// caption (ptType 0 "TP", 2 "K-R", 3 "HCP", 4 "LTC").
std::string PageCaption(int page, int ptType);
/// The caption of a points measure.
std::string PointsCaption(int ptType);
/// The page that shows a category (-1 for 40..43).
int PageOfCategory(int category);

/// What the value columns add up.
enum class Compared { Actual, VsPar, DecAdv };

/// One row of a category: a value, or for partners and opponents a name.
struct TFilterRec {
  bool include = false;
  bool exclude = false;
  std::string label;  ///< English label of a value (translated when shown), or the name
  int count = 0;
  double total = 0;
};

/// A condition with "?" for every value, and those values in order.
struct TFilterCondition {
  std::string sql;
  std::vector<std::string> params;
};

/// The rows and marks of the open file, kept while the program runs; dropped whenever the
/// Player table is rebuilt.
class TFilterData {
 public:
  /// Builds the rows of every category (names come with the first computation); a no-op
  /// when they exist.
  void SetupStorage();
  bool HasRows() const { return m_built; }
  /// Drops rows and marks.
  void Clear();

  std::vector<TFilterRec>& Rows(int category) { return m_rows[category]; }
  const std::vector<TFilterRec>& Rows(int category) const { return m_rows[category]; }

  /// A click in a mark cell: toggles that mark and clears the other one; an Include in
  /// categories 2..5 also excludes "Pass Out". False for a row that does not exist.
  bool Toggle(int category, int row, bool include);
  /// Sets a mark (the command line's marks): as Toggle, but a set mark stays set.
  bool Set(int category, int row, bool include);
  /// Sets a mark on the name row of a partner or opponent (any case); a name without a row
  /// gets one. False for another category.
  bool SetName(int category, const std::string& name, bool include);
  void ClearPage(int page);
  void ClearAll();
  bool PageMarked(int page) const;
  bool AnyMarked() const;
  /// Set by every change of marks; the window clears it after a computation.
  bool marksChanged = false;

  /// The filter condition of all marks (empty sql when nothing is marked). Names are bound.
  TFilterCondition ExSQL() const;
  /// The marks as "+3:1 -0:2 +P:Name -O:Name" (categories in order, then names).
  std::string MarksText() const;

 private:
  std::array<std::vector<TFilterRec>, 47> m_rows;
  bool m_built = false;
};

/// The LIKE pattern of a category value: 47 "_" with the value's letter at the category.
std::string CodePattern(int category, int value);

/// One line of a page's grid. Empty lines (after each category) have category -1 and no
/// label; the "Totals" line has category -1 and a label.
struct TFilterGridRow {
  int category = -1;
  int row = -1;
  std::string key;  ///< "K:V", the name on the name pages, empty otherwise
  std::string include, exclude, label, count, total, perBoard;
};

/// The computations of the statistics window over the open file's Player table.
class FilterStats {
 public:
  FilterStats(files::TBridgeINI& session, TFilterData& data) : m_session(session), m_data(data) {}

  /// "Bottom Player": only the fixed player's deals on ordinary pages.
  bool bottomOnly = true;
  Compared compared = Compared::Actual;
  int ptType = 0;

  /// Computes a page's counts and totals (GetFil); builds the rows first when needed.
  void Compute(int page);
  /// The grid of the page as last computed (name pages sorted as last asked).
  std::vector<TFilterGridRow> Grid(int page) const;
  /// The value column title and its "per Board" title.
  std::string ValueTitle() const;
  std::string PerBoardTitle() const;
  /// The grid's hint for the page ("" for none).
  std::string Hint(int page) const;
  /// Column titles: "Include", "Exclude", caption, "Deals", value title, per-board title.
  std::vector<std::string> Titles(int page) const;
  /// Sorts the name rows of a name page by a grid column (2 label, 3 count, 4 total,
  /// 5 per board); counts and values most first, labels A to Z.
  void SortNames(int page, int column);
  /// The Summary's IMP and MP rows both hold deals (the mixture note's condition).
  bool MixedScoring() const;
  /// Only matchpoint deals are selected (values shown as percentages).
  bool OnlyMatchPoints() const;

  /// The list query of the marks; false (and the query's filter left empty) when it lists
  /// no deal. The view mode follows bottomOnly.
  bool MakeList(ListQuery& query) const;
  /// The deal IDs a list query selects, in order.
  std::vector<std::string> ListIDs(const ListQuery& query) const;

  /// The CSV text of all sixteen pages; `current` gives the header line's caption.
  std::string CSVText(int current);

 private:
  std::string ValueColumn() const;
  void ComputeCategories(int first, int last, const TFilterCondition& filter);
  void ComputeNames(int category, const TFilterCondition& filter);

  files::TBridgeINI& m_session;
  TFilterData& m_data;
};

/// A CSV value: the first "~" or "!" with a suit letter becomes the suit's symbol, and every
/// "," (thousands separators) is removed.
std::string Fmt(const std::string& value);

/// "Save to Spreadsheet (CSV) File": asks for the file (the open file's name with ".csv"),
/// writes all pages and tells the result. False when nothing was written.
bool SaveFilterCSV(app::AppState& app, FilterStats& stats, int current);

/// Stores a new points measure (Data (0, "PtType")) in the file. False when the file cannot
/// be written (read-only); the Player table is then left as it was.
bool StorePointsMeasure(files::TBridgeINI& session, int ptType);

}  // namespace zarvo::analysis
