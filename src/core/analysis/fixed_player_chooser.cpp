/*
 * Keeps the chooser's name grid and its choice. Setup fills the rows and sorts them most played
 * first, then picks the starting radio index and row. ClickColumn re-sorts using the sort column
 * and direction stored from the last sort. Choose maps the final radio index and row to the stored
 * BottomSeat and FixedPlayer.
 */
#include "analysis/fixed_player_chooser.h"

#include <algorithm>

#include "analysis/fixed_player.h"
#include "analysis/player_table.h"
#include "model/ascii_text.h"
#include "model/cards.h"

namespace zarvo::analysis {

int NameGridCompareCells(const NameGridRow& a, const NameGridRow& b, int column, bool descending) {
  int result = 0;
  if (column == ngPlayed) {
    result = a.played < b.played ? -1 : a.played > b.played ? 1 : 0;
    // Equal counts compare names reversed, so the default descending sort lists "Ann" before
    // "Bob".
    if (result == 0) result = b.name.compare(a.name);
  } else {
    const std::string left = model::UpperAscii(a.name);
    const std::string right = model::UpperAscii(b.name);
    result = left.compare(right);
  }
  // Only the sign is kept so that negating it gives the reverse order.
  result = result < 0 ? -1 : result > 0 ? 1 : 0;
  return descending ? -result : result;
}

void FixedPlayerChooser::Setup(const std::vector<std::pair<std::string, int>>& names,
                               int bottomSeat, const std::string& builtFor,
                               const std::string& fixedPlayer) {
  m_rows.clear();
  for (const auto& [name, count] : names) m_rows.push_back({name, count});
  m_confirmAtOnce = false;
  if (m_rows.empty()) {
    // Without names any bottomSeat outside 0..3 becomes South.
    m_initialSeat = bottomSeat >= 0 && bottomSeat < 4 ? bottomSeat : model::South;
    m_initialRow = -1;
    return;
  }
  m_initialSeat = kBottomNamedPlayer;
  SortBy(ngPlayed, true);
  // Row 0 is the most played name once sorted, kept unless builtFor is found.
  m_initialRow = 0;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    if (!builtFor.empty() && m_rows[row].name == builtFor) {
      m_initialRow = static_cast<int>(row);
      // Confirms at once only when builtFor is found and FixedPlayer differs.
      m_confirmAtOnce = fixedPlayer != builtFor;
      break;
    }
  }
}

void FixedPlayerChooser::SortBy(int column, bool descending) {
  m_sortColumn = column;
  m_descending = descending;
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const NameGridRow& a, const NameGridRow& b) {
    return NameGridCompareCells(a, b, column, descending) < 0;
  });
}

int FixedPlayerChooser::ClickColumn(int column, int selectedRow) {
  const bool descending = column == m_sortColumn ? !m_descending : false;
  const bool valid = selectedRow >= 0 && selectedRow < static_cast<int>(m_rows.size());
  // The name is taken before sorting because row indices change. A duplicate name maps to its
  // first row.
  const std::string selected = valid ? m_rows[selectedRow].name : std::string();
  SortBy(column, descending);
  if (!valid) return selectedRow;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    if (m_rows[row].name == selected) return static_cast<int>(row);
  }
  return selectedRow;
}

FixedPlayerChoice FixedPlayerChooser::Choose(int seat, int row,
                                             const std::string& fixedPlayer) const {
  FixedPlayerChoice choice;
  // Negative or too-large indices, and name choices without a grid, become South.
  if (seat < 0 || seat > kBottomDeclarer || (seat > 3 && !HasNames())) seat = model::South;
  choice.bottomSeat = seat;
  if (seat < 4) {
    choice.fixedPlayer = SeatAsFixedPlayer(seat);
  } else if (seat == kBottomNamedPlayer) {
    const bool valid = row >= 0 && row < static_cast<int>(m_rows.size());
    // An invalid row keeps the current FixedPlayer.
    choice.fixedPlayer = valid ? m_rows[row].name : fixedPlayer;
  } else {
    choice.fixedPlayer = fixedPlayer;
  }
  return choice;
}

}  // namespace zarvo::analysis
