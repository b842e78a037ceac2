// libFuzzer target: any bytes as a translation file must read without a crash, a hang or
// undefined behaviour; every problem has a line inside the file, and the catalogue and
// the check hold only what the reader kept.
// Seeds: the shipped languages/*.po files; po.dict holds the keywords, e.g.
//   po_reader_fuzz -max_total_time=600 -max_len=4096 -dict=fuzz/po.dict WORK languages
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/po_catalogue.h"
#include "settings/po_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = zarvo::settings::ParsePo(bytes);
  const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                     std::count(bytes.begin(), bytes.end(), '\r') + 1);
  for (const auto& problem : file.problems) {
    if (problem.line < 1 || problem.line > lines) __builtin_trap();
  }
  const zarvo::settings::TCatalogue catalogue(file);
  if (catalogue.Size() > file.entries.size()) __builtin_trap();
  for (const auto& [key, text] : catalogue.Texts()) {
    if (text.empty() || !zarvo::settings::TranslationMismatch(key.second, text).empty())
      __builtin_trap();
  }
  (void)zarvo::settings::CheckPo(file, zarvo::settings::KeysOf(file));
  return 0;
}
