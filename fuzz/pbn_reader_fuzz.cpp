// libFuzzer target: any bytes as a PBN file must be read without a crash, a hang or undefined
// behaviour, and what the reader stores must hold together (IDs in order and within the deals
// it counts, no empty keys).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/pbn_reader.h"
#include "formats/text_encoding.h"

namespace {

constexpr int kFirstId = 3;

class CheckingTarget : public zarvo::formats::DealSink {
 public:
  void SetValue(int id, const std::string& key, const std::string& value) override {
    // Comments after the last deal may go back to it; otherwise IDs never go down.
    if (id < kFirstId || key.empty() || id < lastId - 1) __builtin_trap();
    if (id > lastId) lastId = id;
    bytes += value.size();
  }
  int lastId = kFirstId - 1;
  std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckingTarget target;
  zarvo::formats::PbnReader reader(target, "fuzz.pbn", kFirstId);
  reader.Read(zarvo::formats::SplitLines(zarvo::formats::DecodeText(bytes)));
  const zarvo::formats::ReadResult& result = reader.Result();
  if (result.invalid < 0 || result.invalid > result.deals) __builtin_trap();
  if (result.lastId - result.firstId + 1 != result.deals) __builtin_trap();
  if (target.lastId > result.lastId) __builtin_trap();

  // The small parsers the reader leans on, on the raw text as well.
  (void)zarvo::formats::CorrectCall(bytes);
  if (zarvo::formats::DDTextFromDoubleDummyTricks(bytes).size() % 20 != 0) __builtin_trap();
  if (zarvo::formats::DDTextFromAbility(bytes).size() % 20 != 0) __builtin_trap();
  return 0;
}
