// Reads the biggest web pages of the corpus over and over and prints MB per second: the page
// reduced to lines (ExtractFromHtml) and the ACBL Live recap reader.
//
//   bench_web_import [seconds per measurement] [corpus folder]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/timing.h"
#include "formats/text_encoding.h"
#include "web/acbl_live.h"
#include "web/html_text.h"

using namespace zarvo;

namespace {

class NullSink : public formats::DealSink {
 public:
  void SetValue(int, const std::string& key, const std::string& value) override {
    bytes += key.size() + value.size();
  }
  std::size_t bytes = 0;
};

std::string Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Runs `work` over the pages until `seconds` have passed; prints MB/s of processor time.
template <typename Work>
void Measure(const char* name, const std::vector<std::string>& pages, double seconds, Work work) {
  bench::Timer timer;
  std::size_t bytes = 0;
  int rounds = 0;
  while (timer.Cpu() < seconds || rounds == 0) {
    for (const std::string& page : pages) {
      work(page);
      bytes += page.size();
    }
    ++rounds;
  }
  const double mb = double(bytes) / 1e6;
  std::printf("%-28s %8.2f MB  %6d rounds  %8.2f MB/s (processor)  %8.2f MB/s (wall)\n", name, mb,
              rounds, mb / timer.Cpu(), mb / timer.Wall());
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const std::filesystem::path corpus = argc > 2 ? argv[2] : ZARVO_CORPUS_DIR;
  const char* extractPages[] = {
      "html/acblscore_club_recap_2017-01-09.html", "html/acbl_live_pair_scorecard_sample.html",
      "html/acbl_live_scores_NABC242_sample.html", "html/myhands_traveller_1607_2013.html"};
  const char* recapPages[] = {"html/acbl_live_pair_scorecard_sample.html",
                              "html/acbl_live_scores_NABC242_sample.html"};
  std::vector<std::string> pages;
  for (const char* name : extractPages) pages.push_back(Load(corpus / name));
  std::vector<std::string> recaps;
  for (const char* name : recapPages) recaps.push_back(Load(corpus / name));
  if (pages.front().empty() || recaps.front().empty()) {
    std::fprintf(stderr, "corpus pages missing below %s\n", corpus.string().c_str());
    return 1;
  }
  Measure("ExtractFromHtml", pages, seconds, [](const std::string& page) {
    web::THtmlTextExtractor extractor;
    if (extractor.ExtractFromHtml(page).empty()) std::abort();
  });
  Measure("ReadHTMLTable (every table)", {pages.front()}, seconds, [](const std::string& page) {
    // Each results table of the club recap, read from its start as the deal record would.
    int tables = 0;
    for (size_t at = page.find("<table class=bcst"); at != std::string::npos;
         at = page.find("<table class=bcst", at + 1)) {
      if (web::ReadHTMLTable(std::string_view(page).substr(at)).rowCount > 0) ++tables;
    }
    if (tables == 0) std::abort();
  });
  Measure("ACBL Live recap reader", recaps, seconds, [](const std::string& page) {
    NullSink sink;
    // As the import reads it: the lines of the saved page, hands from the viewer links.
    const web::AcblRead read = web::ReadAcblRecap(formats::SplitLines(page), sink, {});
    if (read.deals != 26) std::abort();
  });
  return 0;
}
