// The ".xlsx" writer, over libxlsxwriter.
#include <xlsxwriter.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "print/sheet_file.h"
#include "settings/replace_file.h"

namespace zarvo::print {

namespace {

lxw_color_t Colour(const TRgb& c) {
  return (static_cast<lxw_color_t>(c.r) << 16) | (static_cast<lxw_color_t>(c.g) << 8) | c.b;
}

/// The formats of a workbook, one per distinct cell or run look.
class Formats {
 public:
  // Formats are created with workbook_add_format and belong to the workbook; the maps only cache
  // their pointers, so a Formats must not be used after workbook_close.
  explicit Formats(lxw_workbook* workbook) : m_workbook(workbook) {}

  /// The whole cell: font, colour, alignment and borders.
  lxw_format* Cell(const TCell& cell, const TRgb& colour) {
    TCell look = cell;
    // The key uses the colour actually drawn, so a single-run cell with its own colour gets a
    // format of its own.
    look.colour = colour;
    // This is a reference into the map. A first lookup inserts null, so the format is built once
    // and later cells with the same look reuse it.
    lxw_format*& format = m_cells[look.LookKey()];
    if (!format) {
      format = Font(cell, colour);
      format_set_align(format, cell.align == TAlign::Centre  ? LXW_ALIGN_CENTER
                               : cell.align == TAlign::Right ? LXW_ALIGN_RIGHT
                                                             : LXW_ALIGN_LEFT);
      format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
      if (cell.borderTop) format_set_top(format, LXW_BORDER_THIN);
      if (cell.borderBottom) format_set_bottom(format, LXW_BORDER_THIN);
      if (cell.borderLeft) format_set_left(format, LXW_BORDER_THIN);
      if (cell.borderRight) format_set_right(format, LXW_BORDER_THIN);
    }
    return format;
  }
  /// The font of one run of a rich cell.
  lxw_format* Run(const TCell& cell, const TRgb& colour) {
    // A run's font: the cell's look without alignment and borders.
    TCell look;
    look.size = cell.size;
    look.bold = cell.bold;
    look.italic = cell.italic;
    look.underline = cell.underline;
    look.colour = colour;
    lxw_format*& format = m_runs[look.LookKey()];
    if (!format) format = Font(cell, colour);
    return format;
  }

 private:
  lxw_format* Font(const TCell& cell, const TRgb& colour) {
    lxw_format* format = workbook_add_format(m_workbook);
    format_set_font_size(format, cell.size);
    format_set_font_color(format, Colour(colour));
    if (cell.bold) format_set_bold(format);
    if (cell.italic) format_set_italic(format);
    if (cell.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    return format;
  }

  lxw_workbook* m_workbook;
  std::unordered_map<std::uint64_t, lxw_format*> m_cells;
  // Run formats have their own map because a run key can equal the key of a plain cell, whose
  // format also carries vertical centring and borders that a run must not have.
  std::unordered_map<std::uint64_t, lxw_format*> m_runs;
};

lxw_error WriteCell(lxw_worksheet* sheet, int row, int column, const TCell& cell,
                    Formats& formats) {
  // An empty cell is still written as a blank with its format, so its borders appear.
  if (cell.Empty())
    return worksheet_write_blank(sheet, row, column, formats.Cell(cell, cell.colour));
  // A single run is written as a plain string, with the run's colour folded into the cell format.
  if (cell.runs.size() == 1) {
    const TRun& run = cell.runs.front();
    const TRgb colour = run.hasColour ? run.colour : cell.colour;
    return worksheet_write_string(sheet, row, column, run.text.c_str(), formats.Cell(cell, colour));
  }
  std::vector<lxw_rich_string_tuple> tuples;
  for (const TRun& run : cell.runs) {
    if (run.text.empty()) continue;
    tuples.push_back({formats.Run(cell, run.hasColour ? run.colour : cell.colour),
                      const_cast<char*>(run.text.c_str())});
  }
  std::vector<lxw_rich_string_tuple*> list;
  for (auto& tuple : tuples) list.push_back(&tuple);
  // worksheet_write_rich_string reads the list up to a null pointer; the tuples and the run texts
  // must stay alive until it returns.
  list.push_back(nullptr);
  return worksheet_write_rich_string(sheet, row, column, list.data(),
                                     formats.Cell(cell, cell.colour));
}

/// A folder in memory for scratch files: the user's runtime folder, else /dev/shm; empty
/// when neither is there (the writer then uses the system's temporary folder).
std::string ScratchFolder() {
  std::error_code ec;
  const char* const candidates[] = {std::getenv("XDG_RUNTIME_DIR"), "/dev/shm"};
  for (const char* candidate : candidates) {
    if (candidate != nullptr && *candidate != '\0' &&
        std::filesystem::is_directory(candidate, ec) && access(candidate, W_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

lxw_error WriteSheet(lxw_workbook* workbook, const TSheet& sheet) {
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, "Sheet1");
  if (!worksheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  worksheet_gridlines(worksheet, LXW_HIDE_ALL_GRIDLINES);
  // The grid's rows are 22 pixels: 16.5 points.
  worksheet_set_default_row(worksheet, TSheet::kRowHeight * 0.75, LXW_FALSE);
  // Widths are set for every column that either holds a cell or has a width of its own, whichever
  // reaches further.
  const int columns = std::max<int>(sheet.ColumnCount(), sheet.ColumnWidths().size());
  for (int column = 0; column < columns; ++column) {
    worksheet_set_column_pixels(worksheet, column, column, sheet.ColumnWidth(column), nullptr);
  }
  Formats formats(workbook);
  std::vector<lxw_row_t> breaks;
  for (int row = 0; row < sheet.RowCount(); ++row) {
    // A mark in row 0 needs no break, since that row already starts the first page.
    if (row > 0 && sheet.IsPageMark(row)) breaks.push_back(row);
    const std::vector<TCell>& cells = sheet.Row(row);
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      // Cells equal to a default TCell are not written at all, not even as blanks.
      if (cells[column] == TCell{}) continue;
      if (lxw_error error = WriteCell(worksheet, row, column, cells[column], formats)) {
        return error;
      }
    }
  }
  // Excel holds at most 1023 manual breaks.
  if (breaks.size() > 1023) breaks.resize(1023);
  // libxlsxwriter reads the break list up to a 0. Every stored break row is above 0, so more than
  // one entry means at least one break.
  breaks.push_back(0);
  if (breaks.size() > 1) return worksheet_set_h_pagebreaks(worksheet, breaks.data());
  return LXW_NO_ERROR;
}

}  // namespace

bool WriteXlsx(const TSheet& sheet, const std::string& path, std::string* reason) {
  // The workbook is written at file.TempPath(), and Commit runs only after the workbook has closed
  // without error.
  settings::ReplaceFile file(path);
  // The writer makes a scratch file for every cell of mixed runs; a folder in memory keeps
  // that cheap where the system has one.
  std::string scratch = ScratchFolder();
  lxw_workbook_options options{};
  options.tmpdir = scratch.empty() ? nullptr : scratch.data();
  lxw_workbook* workbook = workbook_new_opt(file.TempPath().c_str(), &options);
  if (!workbook) {
    if (reason) *reason = "the workbook could not be created";
    return false;
  }
  lxw_error error = WriteSheet(workbook, sheet);
  // The workbook is closed even after a write error so that it is freed; the write error, if any,
  // takes precedence over the close result.
  const lxw_error closed = workbook_close(workbook);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) {
    if (reason) *reason = lxw_strerror(error);
    return false;
  }
  try {
    // A std::system_error from Commit becomes the reason, and the call reports failure.
    file.Commit();
  } catch (const std::system_error& e) {
    if (reason) *reason = e.what();
    return false;
  }
  return true;
}

}  // namespace zarvo::print
