/*
 * Turns HTML into text in two ways. ExtractFromHtml decodes the input to UTF-8 and feeds it in
 * chunks to libxml2's push HTML parser, with SAX callbacks that share one Extraction. Text between
 * tags is trimmed and ended with '|', br tags and closing p, div and tr tags add line breaks, and
 * script and button content and anything after </html> are dropped. ReadHTMLTable instead scans
 * tags by hand up to the first closing table tag, putting header texts by column span and cell
 * texts into a bounded HtmlTable. MakeHtmlScoresReader wraps that table into a callback that fills
 * header and row vectors.
 */
#include "web/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "formats/text_encoding.h"
#include "model/ascii_text.h"
#include "web/web_text.h"

namespace zarvo::web {

namespace {

/// The state of one extraction, handed to the tokenizer's callbacks.
struct Extraction {
  std::string out;
  std::string run;  ///< the text run being gathered (the tokenizer may deliver it in pieces)
  bool skipping = false;

  // Called at every tag and comment, so a run never spans elements. The run is cleared even while
  // skipping.
  void FlushRun() {
    if (!skipping) {
      std::string text = THtmlTextExtractor::CleanWhiteSpace(run);
      // A run that is only whitespace adds nothing, not even a '|'.
      if (!text.empty()) {
        out += THtmlTextExtractor::FixHtmlEntities(text);
        out += '|';
      }
    }
    run.clear();
  }
};

bool NameIs(const xmlChar* name, const char* wanted) {
  // Case-insensitive, and a null name never matches.
  return name != nullptr && model::EqualNoCase(reinterpret_cast<const char*>(name), wanted);
}

void OnStart(void* ctx, const xmlChar* name, const xmlChar** /*attrs*/) {
  auto& x = *static_cast<Extraction*>(ctx);
  // Flushing first gives the text before the tag its own piece.
  x.FlushRun();
  // A new html element turns output back on after an earlier </html> turned it off.
  if (NameIs(name, "html")) {
    x.skipping = false;
  } else if (NameIs(name, "script") || NameIs(name, "button")) {
    x.skipping = true;
  } else if (!x.skipping && NameIs(name, "br")) {
    x.out += "\r\n";
  }
}

void OnEnd(void* ctx, const xmlChar* name) {
  auto& x = *static_cast<Extraction*>(ctx);
  x.FlushRun();
  if (NameIs(name, "script") || NameIs(name, "button")) {
    x.skipping = false;
  } else if (NameIs(name, "html")) {
    x.skipping = true;
  } else if (!x.skipping && (NameIs(name, "p") || NameIs(name, "div") || NameIs(name, "tr"))) {
    x.out += "\r\n";
  }
}

void OnText(void* ctx, const xmlChar* text, int len) {
  auto& x = *static_cast<Extraction*>(ctx);
  // Text inside a skipped element is never gathered, so the next flush has nothing to add.
  if (!x.skipping) x.run.append(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
}

void OnComment(void* ctx, const xmlChar* /*text*/) {
  // A comment splits the text around it into two pieces.
  static_cast<Extraction*>(ctx)->FlushRun();
}

// Swallows libxml2's warnings and errors.
void Silent(void*, const char*, ...) {}

}  // namespace

std::string THtmlTextExtractor::CleanWhiteSpace(std::string_view text) {
  return model::Trim(text);
}

std::string THtmlTextExtractor::FixHtmlEntities(std::string_view text) {
  return ReplaceAll(std::string(text), "\xC2\xA0", " ");
}

std::string THtmlTextExtractor::ExtractFromHtml(std::string_view html) {
  const std::string utf8 = formats::DecodeText(html);
  Extraction x;
  htmlSAXHandler sax;
  // Zeroing the handler leaves every callback not set below as null.
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = OnStart;
  sax.endElement = OnEnd;
  sax.characters = OnText;
  sax.cdataBlock = OnText;
  sax.comment = OnComment;
  sax.warning = Silent;
  sax.error = Silent;
  // A push parser created with no initial bytes and an encoding of UTF-8; if it cannot be made,
  // the result is empty.
  htmlParserCtxtPtr parser =
      htmlCreatePushParserCtxt(&sax, &x, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
  if (parser == nullptr) return {};
  // NONET keeps the parser off the network; NOERROR and NOWARNING quiet its reports.
  htmlCtxtUseOptions(parser, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  // Chunks of 1048576 bytes keep each length within the int the parser takes.
  constexpr size_t kChunk = 1 << 20;
  for (size_t pos = 0; pos < utf8.size(); pos += kChunk) {
    const size_t n = std::min(kChunk, utf8.size() - pos);
    htmlParseChunk(parser, utf8.data() + pos, static_cast<int>(n), 0);
  }
  // The terminating call makes the parser handle the last bytes and deliver the end events.
  htmlParseChunk(parser, nullptr, 0, 1);
  htmlFreeParserCtxt(parser);
  // Flushes text that no later tag or comment closed.
  x.FlushRun();
  return x.out;
}

std::vector<std::string> HtmlLines(std::string_view html) {
  THtmlTextExtractor extractor;
  return formats::SplitLines(extractor.ExtractFromHtml(html));
}

std::string DeQuote(std::string_view text) {
  // Drops the first and last character when the text starts with a quote: "\"3\"" gives "3".
  if (text.size() > 1 && text.front() == '"') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// Tags are removed up to their '>', and a '<' with no '>' ends the text. Line breaks become spaces
// and runs of spaces shrink to one: "a<b>\n\n c" gives "a c".
std::string CleanInnerText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    const char c = text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

namespace {

/// The span of a TH, TD or TR tag: the digit after "COLSPAN=", else 1.
int TagSpan(const std::string& upperTag) {
  const size_t at = upperTag.find("COLSPAN");
  if (at == std::string::npos) return 1;
  // Only the twelve characters from COLSPAN are looked at, and only the first digit of the value
  // counts: COLSPAN="3" gives 3.
  const std::string part = upperTag.substr(at, 12);
  const size_t eq = part.find('=');
  if (eq == std::string::npos) return 1;
  const std::string value = DeQuote(part.substr(eq + 1, 5));
  if (value.empty() || value[0] < '1' || value[0] > '9') return 1;
  return value[0] - '0';
}

std::string TableText(std::string_view html) {
  std::string text(html);
  // Entities and red spans are replaced before the tags are scanned, so suit symbols reach the
  // cells as letters.
  text = ReplaceAll(std::move(text), "&nbsp;", "");
  text = ReplaceAll(std::move(text), "&thinsp;", "");
  text = ReplaceAll(std::move(text), "&hearts;", "H");
  text = ReplaceAll(std::move(text), "&spades;", "S");
  text = ReplaceAll(std::move(text), "&diams;", "D");
  text = ReplaceAll(std::move(text), "&clubs;", "C");
  text = ReplaceAll(std::move(text), "<span style=\"color: red\">", "");
  text = ReplaceAll(std::move(text), "</span>", "");
  text = ReplaceAll(std::move(text), "&minus;", "-");
  return ReplaceAll(std::move(text), "&times;", "X");
}

class TableReading {
 public:
  explicit TableReading(HtmlTable& table) : m_table(table) {}

  void Header(const std::string& raw, int span) {
    const std::string cell = model::Trim(CleanInnerText(raw));
    // Empty, "N-S" and "E-W" headers are skipped without moving the column, so they take up no
    // column.
    if (cell.empty() || cell == "N-S" || cell == "E-W") return;
    const std::string clean = CleanInnerText(raw);
    if (!clean.empty() && clean != " ") {
      SetHeader(m_column, clean);
      // A two-column header names both columns; a three-column "Contract" names the next two
      // "Declarer" and "Result".
      if (span == 2) SetHeader(m_column + 1, clean);
      if (span == 3 && cell == "Contract") {
        SetHeader(m_column + 1, "Declarer");
        SetHeader(m_column + 2, "Result");
      }
    }
    m_column += span;
  }

  void Cell(const std::string& raw) {
    // Rows are added only as cells reach them, each kMaxColumns wide. A cell beyond the limits
    // sets tooMany but still moves the column.
    if (m_row < HtmlTable::kMaxRows && m_column < HtmlTable::kMaxColumns) {
      while (static_cast<int>(m_table.rows.size()) <= m_row) {
        m_table.rows.emplace_back(HtmlTable::kMaxColumns);
      }
      m_table.rows[m_row][m_column] = CleanInnerText(raw);
    } else {
      m_table.tooMany = true;
    }
    ++m_column;
  }

  void NewRow() { m_column = 0; }
  void EndRow() { ++m_row; }
  // Counts every ended row, including rows past kMaxRows.
  int Rows() const { return m_row; }

 private:
  void SetHeader(int column, const std::string& text) {
    if (column < HtmlTable::kMaxColumns) m_table.headers[column] = text;
  }

  HtmlTable& m_table;
  int m_row = 0;
  int m_column = 0;
};

}  // namespace

HtmlTable ReadHTMLTable(std::string_view html) {
  HtmlTable table;
  // Reading stops at the table's end: nothing after it needs preparing.
  size_t end = std::string_view::npos;
  // Cuts at the first closing table tag in any of the three spellings.
  for (const char* close : {"</table", "</TABLE", "</Table"}) end = std::min(end, html.find(close));
  if (end != std::string_view::npos) html = html.substr(0, html.find('>', end) + 1);
  const std::string text = TableText(html);
  TableReading reading(table);
  std::string lastCell;
  size_t cellStart = 0;
  int span = 1;
  size_t pos = 0;
  while (true) {
    const size_t open = text.find('<', pos);
    if (open == std::string::npos) break;
    const size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    // The tag text is upper-cased and trimmed; its name runs to the first blank.
    const std::string tag = model::UpperAscii(model::Trim(text.substr(open + 1, close - open - 1)));
    const std::string name = tag.substr(0, tag.find(' '));
    pos = close + 1;
    // TR and TD spans are read too, but only Header uses the span, and it is reset after each
    // header cell.
    if (name == "TH" || name == "TD" || name == "TR") span = TagSpan(tag);
    if (name == "TR") {
      reading.NewRow();
    } else if (name == "/TR") {
      // A row whose last cell was a header does not advance the row count, so header rows take no
      // data row.
      if (lastCell != "TH") reading.EndRow();
    } else if (name == "TD" || name == "TH") {
      lastCell = name;
      cellStart = pos;
    } else if (name == "/TH") {
      // The cell text runs from after the opening tag to this closing tag, inner tags included;
      // the min keeps the length from wrapping below zero.
      reading.Header(text.substr(cellStart, open - std::min(cellStart, open)), span);
      span = 1;
    } else if (name == "/TD") {
      reading.Cell(text.substr(cellStart, open - std::min(cellStart, open)));
    } else if (name == "/TABLE") {
      break;
    }
  }
  table.rowCount = reading.Rows();
  // rowCount keeps the full count, while rows is cut or padded to at most kMaxRows.
  table.rows.resize(std::min(table.rowCount, HtmlTable::kMaxRows),
                    std::vector<std::string>(HtmlTable::kMaxColumns));
  return table;
}

HtmlScoresReader MakeHtmlScoresReader(std::function<void(const std::string&)> show) {
  return [show](const std::string& html, std::vector<std::string>& header,
                std::vector<std::vector<std::string>>& rows) {
    const HtmlTable table = ReadHTMLTable(html);
    // A table that overflowed is reported once through show.
    if (table.tooMany && show) show(host::Tr(kTooManyCellsMessage));
    header.clear();
    for (const std::string& h : table.headers) header.push_back(model::Trim(h));
    while (!header.empty() && header.back().empty()) header.pop_back();
    rows.clear();
    for (const auto& row : table.rows) {
      std::vector<std::string> cells;
      for (size_t i = 0; i < row.size() && i < std::max<size_t>(header.size(), 1); ++i) {
        cells.push_back(model::Trim(row[i]));
      }
      rows.push_back(std::move(cells));
    }
    // Returns true only when at least one row was read.
    return !rows.empty();
  };
}

}  // namespace zarvo::web
