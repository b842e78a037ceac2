// The ".ods" writer: OpenDocument XML of our own in a zip written by libzip.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "print/sheet_file.h"
#include "settings/replace_file.h"

namespace zarvo::print {

namespace {

// Written uncompressed as the mimetype entry and as the media type of the manifest's root entry.
constexpr const char* kMimeType = "application/vnd.oasis.opendocument.spreadsheet";
// Shared attribute text for the root elements of the content, settings and styles parts.
constexpr const char* kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
    " office:version=\"1.2\"";

// Escapes XML specials for text and double-quoted attributes. Control characters other than tab
// and line feed are dropped, e.g. a carriage return disappears. Bytes at or above 0x80 pass
// unchanged, so UTF-8 text survives.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters other than tab and line feed are not allowed in XML.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

// For example {0x00, 0x30, 0x40} gives "#003040"; the buffer fits those seven chars plus the
// terminator.
std::string Hex(const TRgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// Converts at 96 pixels per inch: 18 pixels give "0.1875in".
std::string Inches(double pixels) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4fin", pixels / 96.0);
  return text;
}

/// The cell styles and the run colours of a sheet, each written once.
class StyleTable {
 public:
  // Cells with equal LookKey share one style, so the key must change with every field CellStyleXml
  // writes. A new key gets the next name (ce1, ce2 ...) and its XML is appended only then.
  std::string CellStyle(const TCell& cell) {
    auto [it, added] =
        m_cells.try_emplace(cell.LookKey(), "ce" + std::to_string(m_cells.size() + 1));
    if (added) m_xml << CellStyleXml(it->second, cell);
    return it->second;
  }
  // Keyed by the colour's hex text, so each colour gets one text style, named T1, T2 and so on.
  std::string RunStyle(const TRgb& colour) {
    auto [it, added] = m_runs.try_emplace(Hex(colour), "T" + std::to_string(m_runs.size() + 1));
    if (added) {
      m_xml << "<style:style style:name=\"" << it->second
            << "\" style:family=\"text\"><style:text-properties fo:color=\"" << Hex(colour)
            << "\"/></style:style>";
    }
    return it->second;
  }
  std::string Xml() const { return m_xml.str(); }

 private:
  // Every cell style fixes the alignment source and centres vertically; each set border adds its
  // own side.
  static std::string CellStyleXml(const std::string& name, const TCell& cell) {
    const char* border = "0.75pt solid #000000";
    std::ostringstream xml;
    xml << "<style:style style:name=\"" << name
        << "\" style:family=\"table-cell\"><style:table-cell-properties"
        << " style:text-align-source=\"fix\" style:vertical-align=\"middle\"";
    if (cell.borderTop) xml << " fo:border-top=\"" << border << "\"";
    if (cell.borderBottom) xml << " fo:border-bottom=\"" << border << "\"";
    if (cell.borderLeft) xml << " fo:border-left=\"" << border << "\"";
    if (cell.borderRight) xml << " fo:border-right=\"" << border << "\"";
    // Centre maps to "center", Right to "end", anything else to "start".
    const char* align = cell.align == TAlign::Centre  ? "center"
                        : cell.align == TAlign::Right ? "end"
                                                      : "start";
    xml << "/><style:paragraph-properties fo:text-align=\"" << align << "\"/>"
        << "<style:text-properties fo:font-size=\"" << cell.size << "pt\" fo:color=\""
        << Hex(cell.colour) << "\"";
    if (cell.bold) xml << " fo:font-weight=\"bold\"";
    if (cell.italic) xml << " fo:font-style=\"italic\"";
    if (cell.underline) {
      xml << " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\""
          << " style:text-underline-color=\"font-color\"";
    }
    xml << "/></style:style>";
    return xml.str();
  }

  std::unordered_map<std::uint64_t, std::string> m_cells;
  std::map<std::string, std::string> m_runs;
  std::ostringstream m_xml;
};

// Empty cells still reference a style, so borders on blank compass cells are written.
std::string CellXml(const TCell& cell, StyleTable& styles) {
  std::string xml = "<table:table-cell table:style-name=\"" + styles.CellStyle(cell) + "\"";
  if (cell.Empty()) return xml + "/>";
  xml += " office:value-type=\"string\"><text:p>";
  for (const TRun& run : cell.runs) {
    // Only runs that carry a colour get a span; others are written as escaped plain text.
    if (run.hasColour) {
      xml += "<text:span text:style-name=\"" + styles.RunStyle(run.colour) + "\">" +
             Escape(run.text) + "</text:span>";
    } else {
      xml += Escape(run.text);
    }
  }
  return xml + "</text:p></table:table-cell>";
}

// The table body is written first because cell styles are collected while cells are written, and
// the styles must precede the body in the document.
std::string ContentXml(const TSheet& sheet) {
  StyleTable styles;
  std::ostringstream table;
  // Takes whichever is larger, the sheet's columns or its widths, so every width gets a column
  // style.
  const int columns = std::max<int>(sheet.ColumnCount(), sheet.ColumnWidths().size());
  for (int column = 0; column < columns; ++column) {
    table << "<table:table-column table:style-name=\"co" << column << "\"/>";
  }
  for (int row = 0; row < sheet.RowCount(); ++row) {
    // A marked row starts a printed page; the first needs no break.
    const bool pageBreak = row > 0 && sheet.IsPageMark(row);
    table << "<table:table-row table:style-name=\"" << (pageBreak ? "ro2" : "ro1") << "\">";
    // Runs of default cells become one repeated cell, written only when a non-blank cell follows:
    // blank, blank, "A" gives a cell repeated 2 times, then "A". Trailing blanks are not written.
    int blanks = 0;
    for (const TCell& cell : sheet.Row(row)) {
      if (cell == TCell{}) {
        ++blanks;
        continue;
      }
      if (blanks > 0)
        table << "<table:table-cell table:number-columns-repeated=\"" << blanks << "\"/>";
      blanks = 0;
      table << CellXml(cell, styles);
    }
    // A row with no cells still gets one cell element.
    if (sheet.Row(row).empty()) table << "<table:table-cell/>";
    table << "</table:table-row>";
  }

  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content" << kNamespaces
      << "><office:automatic-styles>";
  for (int column = 0; column < columns; ++column) {
    xml << "<style:style style:name=\"co" << column
        << "\" style:family=\"table-column\"><style:table-column-properties"
        << " style:column-width=\"" << Inches(sheet.ColumnWidth(column)) << "\"/></style:style>";
  }
  // The two row styles differ only in the page break before ro2.
  for (const char* name : {"ro1", "ro2"}) {
    xml << "<style:style style:name=\"" << name
        << "\" style:family=\"table-row\"><style:table-row-properties style:row-height=\""
        << Inches(TSheet::kRowHeight) << "\" style:use-optimal-row-height=\"false\""
        << (std::string(name) == "ro2" ? " fo:break-before=\"page\"" : "") << "/></style:style>";
  }
  const std::string body = table.str();
  xml << styles.Xml() << "</office:automatic-styles><office:body><office:spreadsheet>"
      << "<table:table table:name=\"Sheet1\">" << body
      << "</table:table></office:spreadsheet></office:body></office:document-content>";
  return xml.str();
}

// Turns off the grid for Sheet1 and for the view as a whole.
std::string SettingsXml() {
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-settings" << kNamespaces
      << "><office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
      << "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
      << "<config:config-item config:name=\"ViewId\" config:type=\"string\">view1"
      << "</config:config-item><config:config-item-map-named config:name=\"Tables\">"
      << "<config:config-item-map-entry config:name=\"Sheet1\">"
      << "<config:config-item config:name=\"ShowGrid\" config:type=\"boolean\">false"
      << "</config:config-item></config:config-item-map-entry></config:config-item-map-named>"
      << "<config:config-item config:name=\"ShowGrid\" config:type=\"boolean\">false"
      << "</config:config-item></config:config-item-map-entry></config:config-item-map-indexed>"
      << "</config:config-item-set></office:settings></office:document-settings>";
  return xml.str();
}

std::string StylesXml() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles") +
         kNamespaces + "><office:styles/></office:document-styles>";
}

// Lists the document root and the three XML parts written by WriteOds.
std::string ManifestXml() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest"
             " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
             " manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\""
             " manifest:version=\"1.2\" manifest:media-type=\"") +
         kMimeType +
         "\"/><manifest:file-entry manifest:full-path=\"content.xml\""
         " manifest:media-type=\"text/xml\"/><manifest:file-entry"
         " manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
         "<manifest:file-entry manifest:full-path=\"settings.xml\""
         " manifest:media-type=\"text/xml\"/></manifest:manifest>";
}

/// A zip archive being written; discarded unless closed.
class ZipOut {
 public:
  // Truncates any existing file; on failure the archive handle stays null and the error code's
  // text is kept for Error.
  explicit ZipOut(const std::string& path) {
    int error = 0;
    m_zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_zip) {
      zip_error_t e;
      zip_error_init_with_code(&e, error);
      m_error = zip_error_strerror(&e);
      zip_error_fini(&e);
    }
  }
  // An archive that was never closed is discarded, so a failed write leaves no partial zip behind.
  ~ZipOut() {
    if (m_zip) zip_discard(m_zip);
  }
  ZipOut(const ZipOut&) = delete;
  ZipOut& operator=(const ZipOut&) = delete;

  // zip_source_buffer does not copy the data and libzip reads it at zip_close, so each content is
  // kept in m_contents until then; a list keeps earlier strings in place as more are added.
  bool Add(const char* name, std::string content, bool stored = false) {
    if (!m_zip) return false;
    m_contents.push_back(std::move(content));
    const std::string& data = m_contents.back();
    zip_source_t* source = zip_source_buffer(m_zip, data.data(), data.size(), 0);
    if (!source) return Failed();
    const zip_int64_t index = zip_file_add(m_zip, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // After a failed zip_file_add the source still belongs to the caller and is freed here.
      zip_source_free(source);
      return Failed();
    }
    // The sheet's XML is large and repetitive: the fastest deflate level packs it nearly as
    // well as the default, in a fraction of the time.
    if (zip_set_file_compression(m_zip, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored ? 0 : 1) < 0) {
      return Failed();
    }
    return true;
  }
  // On success the handle is cleared so the destructor does not discard the written archive; on
  // failure it stays set and is discarded.
  bool Close() {
    if (!m_zip) return false;
    if (zip_close(m_zip) < 0) return Failed();
    m_zip = nullptr;
    return true;
  }
  const std::string& Error() const { return m_error; }

 private:
  // Stores libzip's text for the last error on this archive; always returns false so callers can
  // return it directly.
  bool Failed() {
    if (m_zip) m_error = zip_strerror(m_zip);
    return false;
  }
  zip_t* m_zip = nullptr;
  std::string m_error;
  std::list<std::string> m_contents;
};

}  // namespace

// Writes into the ReplaceFile's temporary path and commits only after every part was added and the
// zip closed; reason is set only on failure.
bool WriteOds(const TSheet& sheet, const std::string& path, std::string* reason) {
  settings::ReplaceFile file(path);
  bool ok;
  std::string error;
  {
    // The inner scope destroys the zip before the commit; its error text is copied out before
    // then.
    ZipOut zip(file.TempPath());
    // The media type comes first and uncompressed, so that a reader knows the file by it.
    ok = zip.Add("mimetype", kMimeType, true) && zip.Add("content.xml", ContentXml(sheet)) &&
         zip.Add("styles.xml", StylesXml()) && zip.Add("settings.xml", SettingsXml()) &&
         zip.Add("META-INF/manifest.xml", ManifestXml()) && zip.Close();
    error = zip.Error();
  }
  if (ok) {
    try {
      // A failed commit throws; it is turned into a false result with the exception's text.
      file.Commit();
    } catch (const std::system_error& e) {
      ok = false;
      error = e.what();
    }
  }
  if (!ok && reason) *reason = error;
  return ok;
}

}  // namespace zarvo::print
