// libFuzzer target: any bytes as a PBN file must be read without a crash, a hang or undefined
// behaviour, and what the reader stores must hold together (IDs in order and within the deals
// it counts, no empty keys).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/pbn_reader.h"
#include "files/text_encoding.h"

namespace {

constexpr int kFirstId = 3;

class CheckingTarget : public zarvo::files::PbnTarget {
 public:
  void StoreValue(int id, const std::string& key, const std::string& value) override {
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
  zarvo::files::PbnReader reader(target, "fuzz.pbn", kFirstId);
  reader.Read(zarvo::files::SplitLines(zarvo::files::DecodeText(bytes)));
  const zarvo::files::PbnReadResult& result = reader.Result();
  if (result.invalid < 0 || result.invalid > result.deals) __builtin_trap();
  if (result.lastId - result.firstId + 1 != result.deals) __builtin_trap();
  if (target.lastId > result.lastId) __builtin_trap();

  // The small parsers the reader leans on, on the raw text as well.
  (void)zarvo::files::CorrectCall(bytes);
  if (zarvo::files::DDTextFromDoubleDummyTricks(bytes).size() % 20 != 0) __builtin_trap();
  if (zarvo::files::DDTextFromAbility(bytes).size() % 20 != 0) __builtin_trap();
  return 0;
}
