// libFuzzer target: any bytes as a hand list "BBO.ddb" must read without a crash, a hang or
// undefined behaviour; deals are delivered under IDs 1, 2, 3, ... and only after a deal began.
//   hand_list_reader_fuzz -max_total_time=600 -dict=fuzz/hand_list.dict WORK tests/fixtures/web
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "web/hand_list_reader.h"

namespace {

class CheckingSink : public zarvo::formats::DealSink {
 public:
  void SetValue(int id, const std::string& tag, const std::string&) override {
    if (id <= 0 || id < lastId || tag.empty()) __builtin_trap();
    lastId = id;
  }
  void Finish(int last) override {
    if (last < lastId) __builtin_trap();
  }
  int lastId = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckingSink sink;
  std::size_t reported = 0;
  const auto read = zarvo::web::ReadHandList(zarvo::web::HandListLines(text), sink,
                                             [&reported](const std::string&) { ++reported; });
  if (read.messages.size() != reported || (!read.header && read.deals > 0)) __builtin_trap();
  return 0;
}
