// libFuzzer target: any bytes as LIN text must convert without a crash, a hang or undefined
// behaviour, and every board the reader begins is stored or left open on purpose.
// Seeds: the LIN fixtures and corpus files; lin_reader_fuzz.dict holds the commands, e.g.
//   lin_reader_fuzz -max_total_time=600 -max_len=4096 -dict=fuzz/lin_reader_fuzz.dict WORK SEEDS
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/lin_reader.h"
#include "support/scripted_host.h"

namespace {

class DiscardingTarget : public zarvo::files::LinTarget {
 public:
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    if (id <= 0 || tag.empty()) __builtin_trap();
    bytes += value.size();
  }
  void UpdateEarlier(int id, const std::string&, const std::string&) override {
    if (id <= 0) __builtin_trap();
  }
  void Finish(int) override {}
  std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zarvo::host::ScriptedHost host;
  DiscardingTarget target;
  zarvo::files::LinSource source;
  source.fileName = "fuzz.lin";
  source.date = "2024.03.17";
  source.fixedPlayer = "b";
  const auto result = zarvo::files::ReadLin(text, source, target, host);
  if (result.invalid > result.deals || result.messages.size() < host.messages.size()) {
    __builtin_trap();
  }
  (void)zarvo::files::DateFromFileName(text);
  return 0;
}
