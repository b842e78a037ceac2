/*
 * Builds the filter statistics from the FilterCodes text each Player row stores. TFilterData keeps
 * one row per value of each category (one per name for partners and opponents), with Include and
 * Exclude marks and the counts last computed. ExSQL turns the marks into a WHERE condition and its
 * bound parameters. FilterStats::Compute calls SetupStorage and then fills the counts for one page
 * of categories; Grid formats those rows, and CSVText recomputes every page in turn for the
 * export.
 */
#include "analysis/filter_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "analysis/classification.h"
#include "app/app_state.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::analysis {

namespace {

// Each entry holds the first category, the last category, and the category whose rows are summed
// into a Totals line (-1 for none). Categories 40 to 43 lie on no page.
constexpr std::array<TFilterPageInfo, kFilterPageCount> kPages = {{
    {0, 7, 7},
    {8, 8, -1},
    {9, 9, -1},
    {10, 11, 11},
    {12, 14, 12},
    {15, 17, 15},
    {18, 21, 18},
    {22, 22, 22},
    {23, 23, 23},
    {24, 24, 24},
    {25, 28, 25},
    {29, 32, 29},
    {33, 33, 33},
    {34, 38, 34},
    {39, 39, 39},
    {44, 46, 44},
}};

// Same order as kPages; PageCaption swaps "HCP" in three of these for the points measure.
constexpr std::array<const char*, kFilterPageCount> kCaptions = {
    host::TrNoop("Summary"),
    host::TrNoop("Partners"),
    host::TrNoop("Opponents"),
    host::TrNoop("Opening Bids"),
    host::TrNoop("Vul Status"),
    host::TrNoop("Final Contracts"),
    host::TrNoop("Overcalls"),
    host::TrNoop("Opener's HCP"),
    host::TrNoop("Opener's ZAR"),
    host::TrNoop("Responder's HCP"),
    host::TrNoop("Opener's Length"),
    host::TrNoop("Responder's Length"),
    host::TrNoop("Offense HCP"),
    host::TrNoop("Opening Leads"),
    host::TrNoop("IMPs"),
    host::TrNoop("Par Results"),
};

bool IsNamePage(int page) {
  return page == tfpPart || page == tfpOpp;
}

bool IsNameCategory(int category) {
  return category == tfcPartners || category == tfcOpponents;
}

// "1,234" style: digits grouped by three, decimals as asked.
std::string Grouped(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // Negative zero loses its sign: -0.04 with one decimal prints "-0.0", which holds only '-', '0'
  // and '.', so it becomes "0.0".
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    if (text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  }
  const size_t sign = text[0] == '-' ? 1 : 0;
  size_t point = text.find('.');
  if (point == std::string::npos) point = text.size();
  // Commas go in leftwards from the decimal point and stop before the sign: -1234.5 with one
  // decimal gives "-1,234.5".
  for (size_t at = point; at > sign + 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

std::string Percent(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", value);
  return buffer;
}

// "?" repeated for a list of values: "?,?,?".
std::string Placeholders(size_t n) {
  std::string text;
  for (size_t k = 0; k < n; ++k) text += k ? ",?" : "?";
  return text;
}

// Binds in order from position `first`, so params must follow the order of the "?" marks in the
// SQL.
void BindAll(files::Statement& st, const std::vector<std::string>& params, int first = 1) {
  for (size_t k = 0; k < params.size(); ++k) st.Bind(first + static_cast<int>(k), params[k]);
}

// The name rows of one side (include or exclude) of a name category.
std::vector<std::string> MarkedNames(const std::vector<TFilterRec>& rows, bool include) {
  std::vector<std::string> names;
  for (const TFilterRec& row : rows) {
    if (include ? row.include : row.exclude) names.push_back(row.label);
  }
  return names;
}

// Nothing is added when no name is marked on that side. An opponent list appears twice in the
// text, so its names are pushed twice to keep the parameters aligned.
void AddNameCondition(int category, bool include, const std::vector<TFilterRec>& rows,
                      std::vector<std::string>& parts, std::vector<std::string>& params) {
  const std::vector<std::string> names = MarkedNames(rows, include);
  if (names.empty()) return;
  const std::string list = "(" + Placeholders(names.size()) + ")";
  const std::string negate = include ? "" : "NOT ";
  if (category == tfcPartners) {
    parts.push_back("(" + negate + "(Partner IN " + list + "))");
    params.insert(params.end(), names.begin(), names.end());
  } else {
    parts.push_back("(" + negate + "((Opp1 IN " + list + ") OR (Opp2 IN " + list + ")))");
    params.insert(params.end(), names.begin(), names.end());
    params.insert(params.end(), names.begin(), names.end());
  }
}

// The condition of one ordinary category: (any Include) AND NOT (each Exclude).
std::string CategoryCondition(int category, const std::vector<TFilterRec>& rows) {
  std::string includes;
  std::vector<std::string> parts;
  for (size_t v = 0; v < rows.size(); ++v) {
    const std::string pattern = "'" + CodePattern(category, static_cast<int>(v)) + "'";
    if (rows[v].include) {
      includes += (includes.empty() ? "" : " OR ") + std::string("FilterCodes LIKE ") + pattern;
    } else if (rows[v].exclude) {
      parts.push_back("FilterCodes NOT LIKE " + pattern);
    }
  }
  if (!includes.empty()) parts.insert(parts.begin(), "(" + includes + ")");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " AND ") + part;
  return text.empty() ? text : "(" + text + ")";
}

std::string CsvLine(const std::vector<std::string>& values) {
  std::string line;
  // Every value passes through Fmt, which also strips commas so each value stays in one column.
  for (size_t k = 0; k < values.size(); ++k) line += (k ? "," : "") + Fmt(values[k]);
  return line + "\r\n";
}

}  // namespace

const TFilterPageInfo& PageInfo(int page) {
  // A page out of range is clamped to the first or last page.
  return kPages[std::clamp(page, 0, kFilterPageCount - 1)];
}

std::string PointsCaption(int ptType) {
  switch (ptType) {
    case model::kPtKaplanRubens:
      return "K-R";
    case model::kPtHcp:
      return "HCP";
    case model::kPtLosers:
      return "LTC";
    default:
      return "TP";
  }
}

std::string PageCaption(int page, int ptType) {
  std::string caption = host::Tr(kCaptions[std::clamp(page, 0, kFilterPageCount - 1)]);
  if (page == tfpHCP || page == tfpHCPr || page == tfpDecHCP) {
    const size_t at = caption.find("HCP");
    if (at != std::string::npos) caption.replace(at, 3, PointsCaption(ptType));
  }
  return caption;
}

// Gives -1 for a category on no page, such as 40 to 43.
int PageOfCategory(int category) {
  for (int page = 0; page < kFilterPageCount; ++page) {
    if (category >= kPages[page].first && category <= kPages[page].last) return page;
  }
  return -1;
}

std::string CodePattern(int category, int value) {
  // '_' matches any one character in LIKE, so only the category's position is tested: category 1,
  // value 2 gives "_C" followed by 45 '_'.
  std::string pattern(kFilterCodeCount, '_');
  pattern[category] = static_cast<char>('A' + value);
  return pattern;
}

// --- TFilterData -----------------------------------------------------------------------------

void TFilterData::SetupStorage() {
  // Built once until Clear. Name categories start empty and gain rows from SetName and
  // ComputeNames.
  if (m_built) return;
  for (int k = 0; k < kFilterCodeCount; ++k) {
    m_rows[k].clear();
    if (IsNameCategory(k)) continue;
    for (int v = 0; v < FilterValueCount(k); ++v)
      m_rows[k].push_back({false, false, FilterValueLabel(k, v)});
  }
  m_built = true;
}

void TFilterData::Clear() {
  for (auto& rows : m_rows) rows.clear();
  m_built = false;
  marksChanged = false;
}

bool TFilterData::Toggle(int category, int row, bool include) {
  if (category < 0 || category >= kFilterCodeCount) return false;
  auto& rows = m_rows[category];
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  TFilterRec& rec = rows[row];
  // Include and Exclude exclude each other: setting one clears the other, and toggling the same
  // mark again removes it.
  if (include) {
    rec.include = !rec.include;
    rec.exclude = false;
  } else {
    rec.exclude = !rec.exclude;
    rec.include = false;
  }
  // Declarer, level, made and doubled do not apply to passed-out deals.
  if (rec.include && category >= tfcDeclarer && category <= tfcDbl && m_rows[tfcWho].size() > 2) {
    m_rows[tfcWho][2].exclude = true;
    m_rows[tfcWho][2].include = false;
  }
  marksChanged = true;
  return true;
}

bool TFilterData::Set(int category, int row, bool include) {
  if (category < 0 || category >= kFilterCodeCount) return false;
  const auto& rows = m_rows[category];
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  // Set never removes a mark: one already set returns true without toggling.
  if (include ? rows[row].include : rows[row].exclude) return true;
  return Toggle(category, row, include);
}

bool TFilterData::SetName(int category, const std::string& name, bool include) {
  if (!IsNameCategory(category) || name.empty()) return false;
  auto& rows = m_rows[category];
  auto found = std::find_if(rows.begin(), rows.end(), [&](const TFilterRec& rec) {
    return model::EqualNoCase(rec.label, name);
  });
  // Names match without regard to case; an unknown name is appended as a new row and then marked.
  if (found == rows.end()) found = rows.insert(rows.end(), TFilterRec{false, false, name});
  return Set(category, static_cast<int>(found - rows.begin()), include);
}

void TFilterData::ClearPage(int page) {
  const TFilterPageInfo& info = PageInfo(page);
  for (int k = info.first; k <= info.last; ++k) {
    for (TFilterRec& rec : m_rows[k]) {
      // marksChanged is set only when a mark was actually removed.
      if (rec.include || rec.exclude) marksChanged = true;
      rec.include = rec.exclude = false;
    }
  }
}

void TFilterData::ClearAll() {
  for (int page = 0; page < kFilterPageCount; ++page) ClearPage(page);
}

bool TFilterData::PageMarked(int page) const {
  const TFilterPageInfo& info = PageInfo(page);
  for (int k = info.first; k <= info.last; ++k) {
    for (const TFilterRec& rec : m_rows[k]) {
      if (rec.include || rec.exclude) return true;
    }
  }
  return false;
}

bool TFilterData::AnyMarked() const {
  for (int page = 0; page < kFilterPageCount; ++page) {
    if (PageMarked(page)) return true;
  }
  return false;
}

TFilterCondition TFilterData::ExSQL() const {
  TFilterCondition result;
  std::vector<std::string> parts;
  // The name conditions come first, then the categories in order. Parameters are appended in the
  // same order as the parts, so the "?" positions line up. The sql stays empty when nothing is
  // marked.
  AddNameCondition(tfcPartners, false, m_rows[tfcPartners], parts, result.params);
  AddNameCondition(tfcPartners, true, m_rows[tfcPartners], parts, result.params);
  AddNameCondition(tfcOpponents, false, m_rows[tfcOpponents], parts, result.params);
  AddNameCondition(tfcOpponents, true, m_rows[tfcOpponents], parts, result.params);
  for (int k = 0; k < kFilterCodeCount; ++k) {
    if (IsNameCategory(k)) continue;
    const std::string text = CategoryCondition(k, m_rows[k]);
    if (!text.empty()) parts.push_back(text);
  }
  for (const std::string& part : parts) result.sql += (result.sql.empty() ? "" : " AND ") + part;
  return result;
}

std::string TFilterData::MarksText() const {
  std::string text;
  auto add = [&](const std::string& mark) { text += (text.empty() ? "" : " ") + mark; };
  // All includes come first, then all excludes: "+3:1" is category 3, value 1; "+P:" and "-O:"
  // carry a partner's or an opponent's name.
  for (const bool include : {true, false}) {
    const std::string sign = include ? "+" : "-";
    for (int k = 0; k < kFilterCodeCount; ++k) {
      for (size_t v = 0; v < m_rows[k].size(); ++v) {
        const TFilterRec& rec = m_rows[k][v];
        if (!(include ? rec.include : rec.exclude)) continue;
        if (k == tfcPartners) {
          add(sign + "P:" + rec.label);
        } else if (k == tfcOpponents) {
          add(sign + "O:" + rec.label);
        } else {
          add(sign + std::to_string(k) + ":" + std::to_string(v));
        }
      }
    }
  }
  return text;
}

// --- FilterStats -----------------------------------------------------------------------------

std::string FilterStats::ValueColumn() const {
  switch (compared) {
    case Compared::VsPar:
      return "Cast(FPVsPar as Real)";
    case Compared::DecAdv:
      return "Cast(DecAdv as Real)";
    case Compared::Actual:
      break;
  }
  // For the actual score, any '%' in FPIMPs (a match-point percentage) is removed before the cast.
  return "Cast(replace(FPIMPs,'%','') as Real)";
}

void FilterStats::Compute(int page) {
  m_data.SetupStorage();
  const TFilterCondition filter = m_data.ExSQL();
  const TFilterPageInfo& info = PageInfo(page);
  if (IsNamePage(page)) {
    ComputeNames(info.first, filter);
  } else {
    ComputeCategories(info.first, info.last, filter);
  }
  // A names page ends sorted by deal count, because column 3 falls to SortNames' default.
  if (IsNamePage(page)) SortNames(page, 3);
}

// One pass over the selected rows counts every category of a page: the same figures as a
// query per value row, in one scan of the table.
void FilterStats::ComputeCategories(int first, int last, const TFilterCondition& filter) {
  for (int k = first; k <= last; ++k) {
    for (TFilterRec& rec : m_data.Rows(k)) rec.count = 0, rec.total = 0;
  }
  // Only codes of the full 47 characters are read, so codes[k] is always in range.
  std::string sql = "SELECT FilterCodes, " + ValueColumn() +
                    " FROM Game INNER JOIN Player ON ID = IDNo WHERE (FP >= ?) AND "
                    "(length(FilterCodes) = " +
                    std::to_string(kFilterCodeCount) + ")";
  if (!filter.sql.empty()) sql += " AND (" + filter.sql + ")";
  files::Statement st = m_session.Db().Prepare(sql);
  // bottomOnly binds "1" rather than "0" as the lower bound for FP.
  st.Bind(1, bottomOnly ? "1" : "0");
  BindAll(st, filter.params, 2);
  while (st.Step()) {
    const std::string codes = st.Text(0);
    // A value text that does not read as a number counts as 0.
    const double value = std::strtod(st.Text(1).c_str(), nullptr);
    for (int k = first; k <= last; ++k) {
      auto& rows = m_data.Rows(k);
      // A '-' code gives a negative v and is skipped; an excluded value is never counted.
      const int v = model::AsciiUpper(codes[k]) - 'A';
      if (v < 0 || v >= static_cast<int>(rows.size()) || rows[v].exclude) continue;
      ++rows[v].count;
      rows[v].total += value;
    }
  }
}

// Names count only the fixed player's deals, whatever the view mode. An opponent's row holds
// the deals where the name sits in either seat; a deal where both opponents have the name
// counts once.
void FilterStats::ComputeNames(int category, const TFilterCondition& filter) {
  // The filter sits inside the CASE sums rather than in WHERE, so every name still forms a group.
  // `when` appears twice, so the parameters are bound twice, the second set after the first.
  const std::string when = "FP >= '1'" + (filter.sql.empty() ? "" : " AND (" + filter.sql + ")");
  const std::string sums = "TOTAL(CASE WHEN " + when + " THEN 1 ELSE 0 END), TOTAL(CASE WHEN " +
                           when + " THEN " + ValueColumn() + " ELSE 0.0 END)";
  std::string from;
  if (category == tfcPartners) {
    from = "(SELECT Player.*, Partner AS OP FROM Player INNER JOIN Game ON ID = IDNo)";
  } else {
    // An opponent is listed once per seat; the second seat is dropped when both names match
    // ignoring case, so such a deal counts once.
    from =
        "(SELECT Player.*, Opp1 AS OP FROM Player INNER JOIN Game ON ID = IDNo UNION ALL SELECT "
        "Player.*, Opp2 AS OP FROM Player INNER JOIN Game ON ID = IDNo WHERE Opp2 <> Opp1 "
        "COLLATE NOCASE)";
  }
  // With min() in the result, OP is the name as written in the group's first deal.
  const std::string sql =
      "SELECT OP, " + sums + ", min(IDNo) FROM " + from + " GROUP BY OP COLLATE NOCASE ORDER BY 4";
  files::Statement st = m_session.Db().Prepare(sql);
  BindAll(st, filter.params, 1);
  BindAll(st, filter.params, 1 + static_cast<int>(filter.params.size()));
  auto& rows = m_data.Rows(category);
  for (TFilterRec& rec : rows) rec.count = 0, rec.total = 0;
  while (st.Step()) {
    const std::string name = st.Text(0);
    const int count = static_cast<int>(st.Int(1));
    // TOTAL gives 0.0 for an empty group, and empty text is read as "0".
    const double total = std::stod(st.Text(2).empty() ? "0" : st.Text(2));
    auto found = std::find_if(rows.begin(), rows.end(), [&](const TFilterRec& rec) {
      return model::EqualNoCase(rec.label, name);
    });
    // Existing rows, such as marked names, take the counts. A new name with at least one deal is
    // appended in the order of its first deal (ORDER BY 4).
    if (found != rows.end()) {
      found->count += count;
      found->total += total;
    } else if (!name.empty() && count > 0) {
      rows.push_back({false, false, name, count, total});
    }
  }
}

// Column 2 sorts by name, ignoring case, ascending; 4 by total, 5 by total per deal, and any other
// column by count, all descending. The sort is stable, so ties keep their earlier order.
void FilterStats::SortNames(int page, int column) {
  if (!IsNamePage(page)) return;
  auto& rows = m_data.Rows(PageInfo(page).first);
  auto perBoard = [](const TFilterRec& r) { return r.total / std::max(r.count, 1); };
  std::stable_sort(rows.begin(), rows.end(), [&](const TFilterRec& a, const TFilterRec& b) {
    switch (column) {
      case 2:
        return model::LowerAscii(a.label) < model::LowerAscii(b.label);
      case 4:
        return a.total > b.total;
      case 5:
        return perBoard(a) > perBoard(b);
      default:
        return a.count > b.count;
    }
  });
}

bool FilterStats::OnlyMatchPoints() const {
  const auto& rows = m_data.Rows(tfcIMPs);
  if (rows.size() < 2) return false;
  // Row 0 is read as IMPs and row 1 as match points, as ValueTitle labels them. It is match points
  // only when a mark points to them and none points to IMPs.
  const bool imp = rows[0].include || rows[1].exclude;
  const bool mp = rows[1].include || rows[0].exclude;
  return mp && !imp;
}

bool FilterStats::MixedScoring() const {
  const auto& rows = m_data.Rows(tfcIMPs);
  // Reads the counts of the last Compute that covered the IMPs page.
  return rows.size() >= 2 && rows[0].count > 0 && rows[1].count > 0;
}

std::string FilterStats::ValueTitle() const {
  switch (compared) {
    case Compared::VsPar:
      return host::Tr("Average IMPs vs. Par");
    case Compared::DecAdv:
      return host::Tr("Declarer Advantage");
    case Compared::Actual:
      break;
  }
  const auto& rows = m_data.Rows(tfcIMPs);
  if (rows.size() >= 2) {
    const bool imp = rows[0].include || rows[1].exclude;
    const bool mp = rows[1].include || rows[0].exclude;
    if (imp && !mp) return host::Tr("Actual IMPs");
    if (mp && !imp) return host::Tr("MP %");
  }
  return host::Tr("Actual Score");
}

std::string FilterStats::PerBoardTitle() const {
  return ValueTitle() + " " + host::Tr("per Board");
}

std::string FilterStats::Hint(int page) const {
  if (compared == Compared::DecAdv) {
    return host::Tr(
        "Declarer advantage = Tricks won by actual declarer less tricks won by DD declarer");
  }
  return IsNamePage(page) ? host::Tr("Click column title to sort") : std::string();
}

std::vector<std::string> FilterStats::Titles(int page) const {
  return {host::Tr("Include"), host::Tr("Exclude"), PageCaption(page, ptType),
          host::Tr("Deals"),   ValueTitle(),        PerBoardTitle()};
}

std::vector<TFilterGridRow> FilterStats::Grid(int page) const {
  const bool percent = compared == Compared::Actual && OnlyMatchPoints();
  // A row with no deals shows only its count "0", leaving total and per board empty; 4 deals
  // totalling 10 show "10.0" and "2.50".
  auto fill = [&](TFilterGridRow& line, int count, double total) {
    line.count = Grouped(count, 0);
    if (count == 0) return;
    const double each = total / std::max(count, 1);
    line.total = percent ? Percent(total) : Grouped(total, 1);
    line.perBoard = percent ? Percent(each) : Grouped(each, 2);
  };
  std::vector<TFilterGridRow> grid;
  const TFilterPageInfo& info = PageInfo(page);
  for (int k = info.first; k <= info.last; ++k) {
    const auto& rows = m_data.Rows(k);
    for (size_t v = 0; v < rows.size(); ++v) {
      TFilterGridRow line;
      line.category = k;
      line.row = static_cast<int>(v);
      line.key = IsNameCategory(k) ? rows[v].label : std::to_string(k) + ":" + std::to_string(v);
      line.include = rows[v].include ? "1" : "0";
      line.exclude = rows[v].exclude ? "1" : "0";
      line.label = IsNameCategory(k) ? rows[v].label : host::Tr(rows[v].label);
      fill(line, rows[v].count, rows[v].total);
      grid.push_back(line);
    }
    // An empty row follows each category; its empty label makes CSVText skip it.
    grid.push_back({});
  }
  if (info.totals >= 0) {
    int count = 0;
    double total = 0;
    // The Totals line sums the counts and values of every row of the page's totals category.
    for (const TFilterRec& rec : m_data.Rows(info.totals)) count += rec.count, total += rec.total;
    TFilterGridRow line;
    line.label = host::Tr("Totals");
    fill(line, count, total);
    grid.push_back(line);
  }
  return grid;
}

bool FilterStats::MakeList(ListQuery& query) const {
  const TFilterCondition filter = m_data.ExSQL();
  query.bottomOnly = bottomOnly;
  query.filterCondition = filter.sql;
  query.filterParams = filter.params;
  files::Statement st = m_session.Db().Prepare(
      "SELECT Count(*) FROM Game INNER JOIN Player ON ID = IDNo WHERE " + query.Condition());
  BindAll(st, query.Params());
  // When no deal matches, the query's filter is cleared and false is returned.
  if (st.Step() && st.Int(0) > 0) return true;
  query.ClearFilter();
  return false;
}

std::vector<std::string> FilterStats::ListIDs(const ListQuery& query) const {
  files::Statement st = m_session.Db().Prepare(query.IDListSQL());
  // A default query has no parameters to bind.
  if (!query.IsDefault()) BindAll(st, query.Params());
  std::vector<std::string> ids;
  while (st.Step()) ids.push_back(st.Text(0));
  return ids;
}

std::string FilterStats::CSVText(int current) {
  std::string text = CsvLine({host::Tr("Filter Tab"), PageCaption(current, ptType),
                              host::Tr("Deals"), ValueTitle(), PerBoardTitle()});
  for (int page = 0; page < kFilterPageCount; ++page) {
    // Each Compute overwrites the counts, so the current page is computed again at the end to
    // match the screen.
    Compute(page);
    const std::string caption = PageCaption(page, ptType);
    for (const TFilterGridRow& line : Grid(page)) {
      if (line.label.empty()) continue;
      text += CsvLine({caption, line.label, line.count, line.total, line.perBoard});
    }
  }
  Compute(current);
  return text;
}

std::string Fmt(const std::string& value) {
  std::string text = value;
  // Only the first '~' or '!' followed by a suit letter becomes a suit symbol, as in "1!c"; later
  // marks stay as they are. Commas are then removed.
  for (size_t at = text.find_first_of("~!"); at != std::string::npos;
       at = text.find_first_of("~!", at + 1)) {
    if (at + 1 >= text.size() ||
        std::string_view("CDHSNcdhsn").find(text[at + 1]) == std::string_view::npos) {
      continue;
    }
    text.replace(at, 2, model::SuitSymbol(model::SuitFromChar(text.substr(at + 1, 1))));
    break;
  }
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

bool SaveFilterCSV(app::AppState& app, FilterStats& stats, int current) {
  namespace fs = std::filesystem;
  if (!app.session) return false;
  host::SaveFileRequest request;
  request.proposedName =
      fs::path(app.session->SQLPath).filename().replace_extension(".csv").string();
  request.folder = app.lastFolder;
  request.filter = host::Tr("CSV File") + "|*.csv";
  const std::optional<std::string> chosen = app.host.ChooseSaveFile(request);
  if (!chosen || chosen->empty()) return false;
  // The text is built before the file is opened, and building it recomputes the counts held by
  // stats.
  const std::string text = stats.CSVText(current);
  std::ofstream out(*chosen, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    app.host.ShowMessage(
        host::Tr("Error creating CSV file. Perhaps you need to close a file with the same name"));
    return false;
  }
  // Reuses the "PBN file written" translation with "PBN" replaced by "CSV".
  std::string written = host::Tr("PBN file written");
  const size_t at = written.find("PBN");
  if (at != std::string::npos) written.replace(at, 3, "CSV");
  app.host.ShowMessage(written + "\r\n" + *chosen);
  return true;
}

bool StorePointsMeasure(files::TBridgeINI& session, int ptType) {
  try {
    // Written under section "0" and read back to confirm; session.PtType changes even when the
    // read-back differs, and a DbError gives false.
    session.SetData("0", "PtType", std::to_string(ptType));
    session.PtType = ptType;
    return session.FetchData("0", "PtType", "") == std::to_string(ptType);
  } catch (const files::DbError&) {
    return false;
  }
}

}  // namespace zarvo::analysis
