// libFuzzer target: any bytes as LIN text must convert without a crash, a hang or undefined
// behaviour, and every board the reader begins is stored or left open on purpose.
// Seeds: the LIN fixtures and corpus files; lin_reader_fuzz.dict holds the commands, e.g.
//   lin_reader_fuzz -max_total_time=600 -max_len=4096 -dict=fuzz/lin_reader_fuzz.dict WORK SEEDS
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lin_reader.h"

namespace {

class DiscardingTarget : public zarvo::formats::DealSink {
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
  std::vector<std::string> shown;
  DiscardingTarget target;
  zarvo::formats::LinSource source;
  source.fileName = "fuzz.lin";
  source.date = "2024.03.17";
  source.fixedPlayer = "b";
  source.showMessage = [&shown](const std::string& message) { shown.push_back(message); };
  const auto result = zarvo::formats::ReadLin(text, source, target);
  if (result.invalid > result.deals || result.messages.size() < shown.size()) {
    __builtin_trap();
  }
  (void)zarvo::formats::DateFromFileName(text);
  return 0;
}
