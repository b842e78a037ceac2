// The statistics of a synthetic file (the scoreboard's 10,000 deals with random classification
// codes): the time of computing each page, of all sixteen pages as the CSV text, and of the
// filtered list with five marks and two names.
// Targets: a page under 0.25 s, all pages under 2 s, the list under 0.1 s.
//
//   bench_stats [deals]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/classification.h"
#include "analysis/filter_report.h"
#include "analysis/list_query.h"
#include "app/app_state.h"
#include "common/synthetic_player_file.h"
#include "common/timing.h"
#include "files/file_session.h"
#include "support/scripted_host.h"

using namespace zarvo;

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarvo-bench-stats-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  host::ScriptedHost host;
  app::AppState app(host);
  app.session = std::make_shared<files::TBridgeINI>(app, (folder / "bench.sql").string(), false);
  bench::FillPlayerFile(*app.session, deals);

  analysis::TFilterData data;
  analysis::FilterStats stats(*app.session, data);
  double slowest = 0;
  for (int page = 0; page < analysis::kFilterPageCount; ++page) {
    bench::Timer timer;
    stats.Compute(page);
    const size_t lines = stats.Grid(page).size();
    slowest = std::max(slowest, timer.Wall());
    std::printf("page %2d %-20s %3zu lines: %.3f s wall, %.3f s cpu (target < 0.25)\n", page,
                analysis::PageCaption(page, 0).c_str(), lines, timer.Wall(), timer.Cpu());
  }
  bench::Timer all;
  const std::string csv = stats.CSVText(analysis::tfpSum);
  std::printf("all pages (CSV text, %zu bytes): %.3f s wall, %.3f s cpu (target < 2)\n", csv.size(),
              all.Wall(), all.Cpu());

  data.Set(analysis::tfcPGS, 1, true);  // also excludes Pass Out
  data.Set(analysis::tfcIMPs, 0, true);
  data.Set(analysis::tfcVul, 2, false);
  data.Set(analysis::tfcContract, 5, true);
  data.Set(analysis::tfcContract, 7, true);
  data.SetName(analysis::tfcPartners, "P7", false);
  data.SetName(analysis::tfcOpponents, "P12", false);
  analysis::ListQuery query;
  bench::Timer list;
  const bool listed = stats.MakeList(query);
  const size_t ids = listed ? stats.ListIDs(query).size() : 0;
  std::printf("list with marks %s: %zu deals, %.3f s wall, %.3f s cpu (target < 0.1)\n",
              data.MarksText().c_str(), ids, list.Wall(), list.Cpu());
  std::printf("slowest page %.3f s\n", slowest);
  app.session.reset();
  std::filesystem::remove_all(folder);
  return listed ? 0 : 1;
}
