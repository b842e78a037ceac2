#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/color_schemes.h"

namespace zarvo::print {

using settings::TRgb;

inline constexpr TRgb kBlack{0x00, 0x00, 0x00};
/// The red of hearts and diamonds on a sheet.
inline constexpr TRgb kSuitRed{0xA9, 0x1C, 0x22};

/// A piece of a cell's text in one colour. Without a colour of its own a run takes the cell's.
struct TRun {
  std::string text;
  bool hasColour = false;
  TRgb colour = kBlack;

  bool operator==(const TRun&) const = default;
};

enum class TAlign { Left, Centre, Right };

/// One cell of the sheet: its text as coloured runs, and the cell's own font size (points),
/// style, colour, alignment and borders.
struct TCell {
  std::vector<TRun> runs;
  int size = kDefaultSize;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TRgb colour = kBlack;
  TAlign align = TAlign::Left;
  bool borderTop = false;
  bool borderLeft = false;
  bool borderRight = false;
  bool borderBottom = false;

  /// The grid's font size, for cells the layout gives no size.
  static constexpr int kDefaultSize = 10;

  /// The runs joined.
  std::string Text() const;
  bool Empty() const { return runs.empty() || Text().empty(); }
  /// Replaces the runs by one run of plain text.
  TCell& SetText(std::string text);
  /// Whether any run has a colour of its own.
  bool HasColouredRuns() const;
  bool HasBorder() const { return borderTop || borderLeft || borderRight || borderBottom; }
  /// The cell's look (size, style, colour, alignment, borders) as one number; equal looks
  /// give equal keys.
  std::uint64_t LookKey() const;

  bool operator==(const TCell&) const = default;
};

/// The worksheet of the deal formatter: rows of cells, with the column widths in screen
/// pixels. Rows and columns count from 0; a row whose column-0 cell is "." marks the start
/// of a printed page.
class TSheet {
 public:
  /// The default row height and column width of the grid, in screen pixels.
  static constexpr int kRowHeight = 22;
  static constexpr int kDefaultColumnWidth = 64;
  /// The page-break mark of column 0.
  static constexpr const char* kPageMark = ".";

  void Clear();
  /// Makes the sheet at least `rows` rows long.
  void EnsureRows(int rows);
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  /// Columns up to the last one that holds a cell in any row.
  int ColumnCount() const;

  /// The cell at (row, column), created (with the rows before it) when missing.
  TCell& At(int row, int column);
  /// The cell at (row, column), or null when there is none.
  const TCell* Find(int row, int column) const;
  /// The text at (row, column); empty when there is no cell.
  std::string Text(int row, int column) const;
  /// The cells of a row by column (a row may be shorter than ColumnCount()).
  const std::vector<TCell>& Row(int row) const { return m_rows[row]; }

  bool IsPageMark(int row) const { return Text(row, 0) == kPageMark; }

  void SetColumnWidths(std::vector<int> widths) { m_widths = std::move(widths); }
  /// Width of a column in screen pixels (the default beyond the set widths).
  int ColumnWidth(int column) const;
  const std::vector<int>& ColumnWidths() const { return m_widths; }

 private:
  std::vector<std::vector<TCell>> m_rows;
  std::vector<int> m_widths;
};

}  // namespace zarvo::print
