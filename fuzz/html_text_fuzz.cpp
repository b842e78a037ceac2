// libFuzzer target: any bytes as a web page must reduce to lines and read as a results table
// without a crash, a hang or undefined behaviour; the table never holds more than 50 rows of
// 16 cells.
//   html_text_fuzz -max_total_time=600 -dict=fuzz/html.dict WORK tests/fixtures/web
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "web/html_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zarvo::web::THtmlTextExtractor extractor;
  extractor.ExtractFromHtml(text);
  const zarvo::web::HtmlTable table = zarvo::web::ReadHTMLTable(text);
  if (table.rows.size() > 50 || table.headers.size() != 16) __builtin_trap();
  for (const auto& row : table.rows) {
    if (row.size() != 16) __builtin_trap();
  }
  return 0;
}
