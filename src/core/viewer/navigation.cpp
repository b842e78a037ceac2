/*
 * Keeps the open file's navigation list in memory and answers the viewer's moves over it. Both
 * Load forms read ID, Date and Deal through AppendRows, keep the rows in ascending ID order, and
 * set the current index to the first row, or -1 when nothing was read. IndexOf, FirstAtOrAbove and
 * SetCurrentID depend on that order for their binary search. StepForward and StepBack move the
 * current index past rows sharing the start deal. NormaliseDate turns a typed date into the stored
 * "yyyy.mm.dd" form, which FirstOnOrAfterDate compares as text.
 */
#include "viewer/navigation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "files/deal_database.h"
#include "model/ascii_text.h"

namespace zarvo::viewer {

namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Called only after AllDigits and the length checks, so the text has at most four digits and the
// parse cannot overflow.
int ToInt(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A stored date as the jump compares it: only rows whose Date reads as a date take part.
bool LooksLikeDate(const std::string& date) {
  // Only the length and the first character are checked: "2021.03.04" and "1999" take part, "?"
  // and "" do not.
  return date.size() >= 4 && std::isdigit(static_cast<unsigned char>(date[0])) != 0;
}

// The rows of a query whose columns are ID, Date and Deal.
void AppendRows(files::Statement& rows, std::vector<TNavRow>& out) {
  // Column 0 is read twice: as a number for ordering and searching, and as text to hand back to
  // the session.
  while (rows.Step()) {
    TNavRow row;
    row.id = rows.Int(0);
    row.idText = rows.Text(0);
    row.date = rows.Text(1);
    row.deal = rows.Text(2);
    out.push_back(std::move(row));
  }
}

}  // namespace

void TNavigationList::Load(files::TBDB& db) {
  Clear();
  if (!db.IsOpen()) return;
  files::Statement rows = db.Db().Prepare("SELECT ID, Date, Deal FROM Game ORDER BY ID");
  AppendRows(rows, m_rows);
  // The query's ORDER BY ID already gives the order that the binary searches need, so no sort is
  // done here.
  m_current = m_rows.empty() ? -1 : 0;
}

void TNavigationList::Load(files::TBDB& db, const std::string& sql,
                           const std::vector<std::string>& params) {
  Clear();
  if (!db.IsOpen()) return;
  try {
    files::Statement rows = db.Db().Prepare(sql);
    // Placeholders are numbered from 1, so params[0] binds the first one and the rest follow in
    // order.
    for (size_t k = 0; k < params.size(); ++k) rows.Bind(static_cast<int>(k + 1), params[k]);
    AppendRows(rows, m_rows);
  } catch (const files::DbError&) {
    // A statement that fails partway may already have appended rows; they are dropped so that the
    // fallback below applies.
    m_rows.clear();
  }
  // When the list statement fails or selects nothing, the file still gets every Game row, so it
  // stays navigable.
  if (m_rows.empty()) return Load(db);
  // IndexOf searches by ID.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [](const TNavRow& a, const TNavRow& b) { return a.id < b.id; });
  // At least one row is present here, so the first becomes current; stable_sort kept equal IDs in
  // the statement's order.
  m_current = 0;
}

void TNavigationList::Clear() {
  m_rows.clear();
  m_current = -1;
}

int TNavigationList::IndexOf(const std::string& id) const {
  std::int64_t number = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), number);
  // The whole text must be a number: "12a" and " 12" give -1 rather than a partial match.
  if (ec != std::errc() || end != id.data() + id.size()) return -1;
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), number,
                             [](const TNavRow& row, std::int64_t value) { return row.id < value; });
  // lower_bound finds the first row whose ID is not below number. With IDs 3, 5, 9, "5" gives
  // index 1 and "4" gives -1.
  if (it == m_rows.end() || it->id != number) return -1;
  return static_cast<int>(it - m_rows.begin());
}

bool TNavigationList::SetCurrentID(const std::string& id) {
  int index = IndexOf(id);
  if (index < 0) return false;
  m_current = index;
  return true;
}

void TNavigationList::SetCurrentIndex(int index) {
  // An index out of range is ignored and the current row stays as it was.
  if (index >= 0 && index < Count()) m_current = index;
}

void TNavigationList::StepForward(const std::string& startDeal, bool ctrl) {
  if (m_rows.empty()) return;
  const int last = Count() - 1;
  if (ctrl) {
    m_current = last;
    return;
  }
  int index = m_current;
  // Walks past rows whose Deal equals startDeal and stops on the first one that differs. With
  // Deals A, A, B from index 0 and startDeal A, it ends at index 2; if every later row shares the
  // Deal, it ends on the last row.
  while (index < last) {
    ++index;
    if (m_rows[index].deal != startDeal) break;
  }
  m_current = index;
}

void TNavigationList::StepBack(const std::string& startDeal, bool ctrl) {
  if (m_rows.empty()) return;
  if (ctrl) {
    m_current = 0;
    return;
  }
  int index = m_current;
  // Stops at the first earlier row with another Deal, or at row 0 even when that row has the same
  // Deal.
  while (index > 0) {
    --index;
    if (m_rows[index].deal != startDeal) break;
  }
  m_current = index;
}

int TNavigationList::FirstAtOrAbove(std::int64_t id) const {
  // With IDs 3, 5, 9, id 6 gives index 2 and id 10 gives -1.
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                             [](const TNavRow& row, std::int64_t value) { return row.id < value; });
  return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

int TNavigationList::FirstOnOrAfterDate(const std::string& date) const {
  // Rows are in ID order, so the first row of the smallest qualifying date is the answer.
  int best = -1;
  // Linear scan, since the rows are not in date order. With dates 2021.05.01, 2021.03.02,
  // 2021.03.02 and date 2021.03.01, the answer is index 1.
  for (int i = 0; i < Count(); ++i) {
    const std::string& rowDate = m_rows[i].date;
    if (!LooksLikeDate(rowDate) || rowDate < date) continue;
    if (best < 0 || rowDate < m_rows[best].date) best = i;
  }
  return best;
}

std::string TNavigationList::LastDate() const {
  std::string last;
  for (const TNavRow& row : m_rows) {
    // For the fixed "yyyy.mm.dd" form, comparing strings gives calendar order.
    if (LooksLikeDate(row.date) && row.date > last) last = row.date;
  }
  return last;
}

std::optional<std::string> NormaliseDate(const std::string& text) {
  const std::string trimmed = model::Trim(text);
  const size_t dot1 = trimmed.find('.');
  // Both dots are required: dot2 stays npos when the first dot is missing, so "2021-03-04" and
  // "2021.03" return nothing.
  const size_t dot2 = dot1 == std::string::npos ? dot1 : trimmed.find('.', dot1 + 1);
  if (dot2 == std::string::npos) return std::nullopt;
  const std::string year = trimmed.substr(0, dot1);
  const std::string month = trimmed.substr(dot1 + 1, dot2 - dot1 - 1);
  const std::string day = trimmed.substr(dot2 + 1);
  if (year.size() != 4 || month.empty() || month.size() > 2 || day.empty() || day.size() > 2 ||
      !AllDigits(year) || !AllDigits(month) || !AllDigits(day)) {
    return std::nullopt;
  }
  const int y = ToInt(year), m = ToInt(month), d = ToInt(day);
  // m is range-checked here, before kDays[m - 1] indexes the table.
  if (y < 1 || m < 1 || m > 12 || d < 1) return std::nullopt;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year and 1900 is not, so 2024.2.29 passes and 2023.2.29 fails.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int days = m == 2 && leap ? 29 : kDays[m - 1];
  if (d > days) return std::nullopt;
  char buffer[40];
  // Pads month and day: "2021.3.4" becomes "2021.03.04".
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", y, m, d);
  return std::string(buffer);
}

}  // namespace zarvo::viewer
