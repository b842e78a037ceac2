// libFuzzer target: any bytes as the value of a hand list's movie cell (URL-encoded LIN) must
// read without a crash, a hang or undefined behaviour, all under the one deal ID given.
//   movie_reader_fuzz -max_total_time=600 -dict=fuzz/lin_reader_fuzz.dict WORK tests/fixtures/lin
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "web/hand_list_reader.h"

namespace {

class CheckingSink : public zarvo::formats::DealSink {
 public:
  void SetValue(int id, const std::string& tag, const std::string&) override {
    if (id != 3 || tag.empty()) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckingSink sink;
  zarvo::web::MovieReader movie(sink, [](const std::string&) {});
  movie.StartDeal();
  movie.SetCellTricks(static_cast<int>(size % 14));
  movie.Read(3, text);
  return 0;
}
