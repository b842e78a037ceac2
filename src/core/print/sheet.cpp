/*
 * Stores the sheet as ragged rows of cells. At grows the rows, and the row it addresses, on
 * demand, while Find and Text return null or empty beyond what exists. ColumnWidth falls back to
 * the default past the set widths. LookKey packs a cell's look into one integer that serves as a
 * format-cache key.
 */
#include "print/sheet.h"

#include <algorithm>

namespace zarvo::print {

std::string TCell::Text() const {
  std::string text;
  for (const TRun& run : runs) text += run.text;
  return text;
}

TCell& TCell::SetText(std::string text) {
  runs.clear();
  runs.push_back(TRun{std::move(text)});
  return *this;
}

bool TCell::HasColouredRuns() const {
  return std::any_of(runs.begin(), runs.end(), [](const TRun& run) { return run.hasColour; });
}

std::uint64_t TCell::LookKey() const {
  std::uint64_t key = static_cast<std::uint8_t>(size);
  for (bool flag : {bold, italic, underline, borderTop, borderLeft, borderRight, borderBottom}) {
    key = key << 1 | flag;
  }
  key = key << 2 | static_cast<std::uint64_t>(align);
  // Layout from the top bits down: 8 bits of size, the 7 style and border flags, 2 bits of
  // alignment (Left 0, Centre 1, Right 2), then 24 bits of RGB. The text is not part of the key.
  return key << 24 | (std::uint64_t{colour.r} << 16 | std::uint64_t{colour.g} << 8 | colour.b);
}

void TSheet::Clear() {
  m_rows.clear();
}

void TSheet::EnsureRows(int rows) {
  if (rows > RowCount()) m_rows.resize(rows);
}

int TSheet::ColumnCount() const {
  std::size_t count = 0;
  for (const auto& row : m_rows) count = std::max(count, row.size());
  return static_cast<int>(count);
}

TCell& TSheet::At(int row, int column) {
  EnsureRows(row + 1);
  std::vector<TCell>& cells = m_rows[row];
  // Only the addressed row is widened; other rows stay as short as they were.
  if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
  return cells[column];
}

const TCell* TSheet::Find(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return nullptr;
  const std::vector<TCell>& cells = m_rows[row];
  return column < static_cast<int>(cells.size()) ? &cells[column] : nullptr;
}

std::string TSheet::Text(int row, int column) const {
  const TCell* cell = Find(row, column);
  return cell ? cell->Text() : std::string();
}

int TSheet::ColumnWidth(int column) const {
  if (column >= 0 && column < static_cast<int>(m_widths.size())) return m_widths[column];
  return kDefaultColumnWidth;
}

}  // namespace zarvo::print
