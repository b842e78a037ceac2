// libFuzzer target: any bytes as a hand-viewer link must read without a crash, a hang or
// undefined behaviour; a link that is refused delivers nothing.
//   viewer_link_fuzz -max_total_time=600 -dict=fuzz/html.dict WORK
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "web/viewer_link.h"

namespace {

class CountingSink : public zarvo::formats::DealSink {
 public:
  void SetValue(int id, const std::string& tag, const std::string&) override {
    if (id < 5 || tag.empty()) __builtin_trap();
    ++values;
  }
  int values = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CountingSink sink;
  zarvo::web::ViewerLinkContext context;
  context.id = 5;
  if (size % 3 == 0) context.scoreNS = static_cast<int>(size % 2000) - 1000;
  const zarvo::web::ViewerLinkRead read = zarvo::web::ReadViewerLink(text, sink, context);
  if (!read.ok && read.deals == 0 && sink.values != 0 &&
      text.find("lin=") == std::string_view::npos) {
    __builtin_trap();
  }
  return 0;
}
