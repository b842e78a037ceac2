/*
 * Turns a file name the user chose into a target and writes the sheet there. SheetTarget picks the
 * format from the extension, ignoring case. WriteSheetFile calls the matching writer and builds
 * the user's message. CopySheetToFile shows that message and returns the path only when the file
 * was written.
 */
#include "print/sheet_file.h"

#include <filesystem>

#include "model/ascii_text.h"

namespace zarvo::print {

TSheetTarget SheetTarget(const std::string& chosen) {
  namespace fs = std::filesystem;
  const std::string ext = model::LowerAscii(fs::path(chosen).extension().string());
  if (ext == ".xlsx") return {chosen, TSheetFormat::Xlsx};
  // "deal.xls" becomes "deal.xlsx"; "deal.txt" falls through to "deal.txt.ods".
  if (ext == ".xls") return {chosen + "x", TSheetFormat::Xlsx};
  if (ext == ".ods") return {chosen, TSheetFormat::Ods};
  return {chosen + ".ods", TSheetFormat::Ods};
}

TSheetCopy WriteSheetFile(const TSheet& sheet, const std::string& chosen,
                          const TSheetWords& words) {
  const TSheetTarget target = SheetTarget(chosen);
  TSheetCopy copy;
  copy.path = target.path;
  std::string reason;
  copy.written = target.format == TSheetFormat::Xlsx ? WriteXlsx(sheet, target.path, &reason)
                                                     : WriteOds(sheet, target.path, &reason);
  if (!copy.written) {
    copy.message = "Could not write " + target.path + (reason.empty() ? "" : ": " + reason);
    return copy;
  }
  std::string message = words.Tr("PBN file written");
  const std::size_t at = message.find("PBN");
  const std::string ext =
      model::UpperAscii(std::filesystem::path(target.path).extension().string());
  // The "PBN" in the translated phrase is swapped for the upper-cased extension, e.g. ".ODS file
  // written"; a translation without "PBN" is used unchanged.
  if (at != std::string::npos) message.replace(at, 3, ext);
  copy.message = message + "\r\n" + target.path;
  return copy;
}

std::optional<std::string> CopySheetToFile(const TSheet& sheet, const std::string& chosen,
                                           host::UiHost& host, const TSheetWords& words) {
  const TSheetCopy copy = WriteSheetFile(sheet, chosen, words);
  host.ShowMessage(copy.message);
  if (!copy.written) return std::nullopt;
  return copy.path;
}

}  // namespace zarvo::print
