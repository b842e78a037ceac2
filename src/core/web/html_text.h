#pragma once

// The small HTML helpers of the web readers: a page reduced to lines of "|"-terminated cells,
// and a results table read into headers and rows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/tr.h"

namespace zarvo::web {

/// Reduces an HTML page to lines of text. The page goes through libxml2's HTML tokenizer;
/// every text run outside <script> and <button> (and outside anything after </html>) is
/// trimmed, dropped when empty, and otherwise appended with a "|" after it. <br>, </p>,
/// </div> and </tr> end a line (CR LF), so each table row becomes one line of cells.
class THtmlTextExtractor {
 public:
  std::string ExtractFromHtml(std::string_view html);

  /// The text without blanks and control characters around it.
  static std::string CleanWhiteSpace(std::string_view text);
  /// The text with the no-break spaces the tokenizer decoded turned into blanks; the
  /// tokenizer itself decodes every other entity.
  static std::string FixHtmlEntities(std::string_view text);
};

/// ExtractFromHtml split into its lines (CR LF between them).
std::vector<std::string> HtmlLines(std::string_view html);

/// A results table as ReadHTMLTable reads it.
struct HtmlTable {
  static constexpr int kMaxRows = 50;
  static constexpr int kMaxColumns = 16;
  /// kMaxColumns headers, "" where the table names none.
  std::vector<std::string> headers = std::vector<std::string>(kMaxColumns);
  /// The data rows read (at most kMaxRows), each with kMaxColumns cells.
  std::vector<std::vector<std::string>> rows;
  /// The number of data rows of the table, also those beyond kMaxRows.
  int rowCount = 0;
  /// A cell or a header lay beyond the 50 rows or the 16 columns and was dropped.
  bool tooMany = false;
};

inline constexpr const char* kTooManyCellsMessage = host::TrNoop("Too many cols or rows");

/// Reads the first results table of the HTML (up to "</table>" or the end): headers from
/// the heading rows ("Contract" over three columns names "Declarer" and "Result" too; an
/// empty, "N-S" or "E-W" heading takes no column), data cells cleaned by CleanInnerText.
HtmlTable ReadHTMLTable(std::string_view html);

/// ReadHTMLTable as the deal record's HTMLScores reader: headers and cells trimmed, the rows
/// read; "Too many cols or rows" is shown through `show` once per reading. False when the
/// table has no data rows.
using HtmlScoresReader =
    std::function<bool(const std::string& html, std::vector<std::string>& header,
                       std::vector<std::vector<std::string>>& rows)>;
HtmlScoresReader MakeHtmlScoresReader(std::function<void(const std::string&)> show);

/// Without the first and the last character when the text is longer than one character and
/// begins with a double quote.
std::string DeQuote(std::string_view text);

/// Tags removed, CR and LF turned into blanks and runs of blanks collapsed to one; not
/// trimmed.
std::string CleanInnerText(std::string_view text);

}  // namespace zarvo::web
