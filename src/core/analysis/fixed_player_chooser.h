#pragma once

// The rules of the fixed-player chooser: its name grid (sorting, the row selected when it
// opens) and what a confirmed choice stores. The window only draws this state.

#include <string>
#include <utility>
#include <vector>

namespace zarvo::analysis {

/// One row of the name grid.
struct NameGridRow {
  std::string name;
  int played = 0;
};

/// The grid's columns: "Name" and "Hands Played".
enum tNameGridColumn : int { ngName = 0, ngPlayed = 1 };

/// The order of two rows by a column: "Hands Played" numerically, ties by the names in
/// reverse order; "Name" without regard to case. Negative, 0 or positive; a descending sort
/// negates it.
int NameGridCompareCells(const NameGridRow& a, const NameGridRow& b, int column, bool descending);

/// What a confirmed choice stores: the BottomSeat option and FixedPlayer.
struct FixedPlayerChoice {
  int bottomSeat = 2;
  std::string fixedPlayer;
};

class FixedPlayerChooser {
 public:
  /// The grid from the file's names with their counts (PlayerNameCounts), sorted most played
  /// first. The seat choice: with names "Bottom Player", the row of the built-for name when
  /// there is one (confirmed at once when FixedPlayer differs from it); without names the
  /// BottomSeat option when it is a seat, else South.
  void Setup(const std::vector<std::pair<std::string, int>>& names, int bottomSeat,
             const std::string& builtFor, const std::string& fixedPlayer);

  const std::vector<NameGridRow>& Rows() const { return m_rows; }
  bool HasNames() const { return !m_rows.empty(); }
  /// 4 seats, plus "Bottom Player" and "Declarer" when the file has names.
  int SeatChoices() const { return HasNames() ? 6 : 4; }
  /// The radio group's index at the start.
  int InitialSeat() const { return m_initialSeat; }
  /// The grid row selected at the start (-1 without names).
  int InitialRow() const { return m_initialRow; }
  /// The window confirms the initial choice by itself as soon as it is set up.
  bool ConfirmAtOnce() const { return m_confirmAtOnce; }

  /// A click on a column title: the same column again reverses the order, another column
  /// sorts ascending. Returns the row index that `selectedRow` moved to.
  int ClickColumn(int column, int selectedRow);
  void SortBy(int column, bool descending);
  int SortColumn() const { return m_sortColumn; }
  bool Descending() const { return m_descending; }

  /// The choice of the radio group's index `seat` and grid row `row`: a named player without
  /// a grid falls back to South; Declarer keeps FixedPlayer as it is.
  FixedPlayerChoice Choose(int seat, int row, const std::string& fixedPlayer) const;

 private:
  std::vector<NameGridRow> m_rows;
  int m_initialSeat = 2;
  int m_initialRow = -1;
  bool m_confirmAtOnce = false;
  int m_sortColumn = ngPlayed;
  bool m_descending = true;
};

}  // namespace zarvo::analysis
