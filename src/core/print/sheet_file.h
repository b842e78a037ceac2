#pragma once

#include <optional>
#include <string>

#include "host/ui_host.h"
#include "print/sheet.h"
#include "print/sheet_text.h"

namespace zarvo::print {

enum class TSheetFormat { Ods, Xlsx };

/// Where a sheet goes: the file and its format.
struct TSheetTarget {
  std::string path;
  TSheetFormat format = TSheetFormat::Ods;
};

/// The target of a chosen file name: ".ods" an OpenDocument spreadsheet, ".xlsx" an Office
/// Open XML workbook; ".xls" is written as ".xlsx" (there is no writer of the old binary
/// format); any other name gets ".ods" added.
TSheetTarget SheetTarget(const std::string& chosen);

/// Writes the sheet as an OpenDocument spreadsheet (".ods"): each cell's runs, size, bold,
/// italic, underline, colour, alignment and borders, the column widths and row height, no
/// grid lines, a page break before every marked row but the first. The file is replaced only
/// once the new one is whole; false, with the reason, when it could not be written.
bool WriteOds(const TSheet& sheet, const std::string& path, std::string* reason = nullptr);
/// The same as an ".xlsx" workbook.
bool WriteXlsx(const TSheet& sheet, const std::string& path, std::string* reason = nullptr);

/// What writing a sheet to a chosen file gave: the file, and the message for the user
/// (".ODS file written", CR LF and the file's name; or the failure naming the file).
struct TSheetCopy {
  bool written = false;
  std::string path;
  std::string message;
};

/// Writes the sheet to the chosen file in the format its extension names (SheetTarget),
/// replacing an existing file; on failure nothing is written.
TSheetCopy WriteSheetFile(const TSheet& sheet, const std::string& chosen, const TSheetWords& words);

/// "Copy to spreadsheet": WriteSheetFile, then its message shown. Returns the file written.
std::optional<std::string> CopySheetToFile(const TSheet& sheet, const std::string& chosen,
                                           host::UiHost& host, const TSheetWords& words);

}  // namespace zarvo::print
