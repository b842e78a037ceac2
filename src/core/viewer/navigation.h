#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvo::files {
class TBDB;
}

namespace zarvo::viewer {

/// One Game row as navigation sees it.
struct TNavRow {
  std::int64_t id = 0;
  std::string idText;
  std::string deal;
  std::string date;
};

/// The navigation list of the open file: every Game row ordered by ID, with a current row.
///
/// Held in memory (ID, Deal and Date of each row, read with one query) so that moving through
/// a file of ten thousand deals costs no query at all; the deal record is loaded separately
/// for the row that is shown. Reload after anything that adds or deletes deals.
class TNavigationList {
 public:
  /// Reads the rows of db's Game table; the current row becomes the first (none when empty).
  void Load(files::TBDB& db);
  /// Reads the deals of a list statement (columns ID, Date, Deal; params bound in order) in
  /// ID order, so that Next, Prior and Jump walk that list. Every Game row is read instead
  /// when the statement fails or lists no deal.
  void Load(files::TBDB& db, const std::string& sql, const std::vector<std::string>& params);
  void Clear();

  bool Empty() const { return m_rows.empty(); }
  int Count() const { return static_cast<int>(m_rows.size()); }
  const TNavRow& Row(int index) const { return m_rows[index]; }
  const std::vector<TNavRow>& Rows() const { return m_rows; }
  /// Index of the current row, -1 when the list is empty.
  int CurrentIndex() const { return m_current; }
  /// The current row; null when the list is empty.
  const TNavRow* Current() const { return m_current >= 0 ? &m_rows[m_current] : nullptr; }

  /// Index of the row with this ID, -1 when there is none.
  int IndexOf(const std::string& id) const;
  /// Makes the row with this ID current; false (nothing changes) when there is none.
  bool SetCurrentID(const std::string& id);
  void SetCurrentIndex(int index);

  /// Next: with ctrl the last row, otherwise the next row whose Deal differs from startDeal.
  /// When no such row follows, the last row.
  void StepForward(const std::string& startDeal, bool ctrl);
  /// Prior: with ctrl the first row, otherwise back until the Deal differs from startDeal or
  /// the first row is reached.
  void StepBack(const std::string& startDeal, bool ctrl);

  /// The first row with an ID at or above id; -1 when there is none.
  int FirstAtOrAbove(std::int64_t id) const;
  /// The first row, ordered by Date then ID, whose Date is a date at or after date
  /// ("yyyy.mm.dd"); -1 when there is none. Rows without a date ("?", empty) never match.
  int FirstOnOrAfterDate(const std::string& date) const;
  /// The latest Date of the file ("" when no row has one).
  std::string LastDate() const;

 private:
  std::vector<TNavRow> m_rows;
  int m_current = -1;
};

/// A date typed as "yyyy.mm.dd" (month and day may have one digit) in the stored form
/// "yyyy.mm.dd"; nothing when it is no calendar date (31 February included).
std::optional<std::string> NormaliseDate(const std::string& text);

}  // namespace zarvo::viewer
