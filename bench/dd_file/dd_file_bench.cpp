// Recalculates the DD tables and par of a file of random deals from scratch, with one and with
// two solver threads, and times the solver's own batch calls on the same deals. Prints deals
// per second; the targets: two threads at least 1.8 times one thread, and the whole file
// within 15 % of the library's batch time for the same deals.
//
//   bench_dd_file [deals] [folder] [threads...]
//
// With thread counts given (say "2"), only those runs are made; the ratio needs 1 and 2.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "dd/dd_file.h"
#include "files/deal_database.h"
#include "support/scripted_host.h"
#include "zarvo_solver.h"

using namespace zarvo;

namespace {

/// The file machinery: a fresh database of the deals, recalculated from scratch.
double FileRun(app::AppState& app, const std::filesystem::path& file,
               const std::vector<std::string>& deals) {
  std::filesystem::remove(file);
  files::TBDB db(app, file.string(), false);
  files::Statement insert = db.Db().Prepare(
      "INSERT INTO Game (ID, Deal, Dealer, Vulnerable, OptimumResult, OptimumScore, "
      "OptimumResultTable) VALUES (?, ?, ?, ?, '?', '?', '?')");
  static const char* kVul[] = {"None", "NS", "EW", "Both"};
  for (size_t i = 0; i < deals.size(); ++i) {
    insert.Bind(1, static_cast<int>(i + 1))
        .Bind(2, deals[i])
        .Bind(3, std::string(1, "NESW"[i % 4]));
    insert.Bind(4, kVul[i % 4]).Run();
  }
  db.Commit();
  auto start = std::chrono::steady_clock::now();
  dd::RecalcSummary summary = dd::RecalcDD(db, {&::CalcAllTablesPBN, &::DealerPar}, true);
  double seconds = bench::Seconds(start);
  if (summary.dealsSolved != static_cast<int>(deals.size())) {
    std::fprintf(stderr, "only %d of %zu deals solved\n", summary.dealsSolved, deals.size());
    std::exit(1);
  }
  return seconds;
}

/// The library alone: the same deals, 32 per CalcAllTablesPBN call.
double LibraryRun(const std::vector<std::string>& deals) {
  auto start = std::chrono::steady_clock::now();
  for (size_t first = 0; first < deals.size(); first += ZARVO_MAX_TABLES) {
    ddTableDealsPBN batch{};
    batch.noOfTables = static_cast<int>(std::min<size_t>(ZARVO_MAX_TABLES, deals.size() - first));
    for (int i = 0; i < batch.noOfTables; ++i) {
      std::strncpy(batch.deals[i].cards, deals[first + i].c_str(), ZARVO_PBN_LENGTH - 1);
    }
    int filter[5] = {0, 0, 0, 0, 0};
    ddTablesRes results{};
    allParResults par{};
    if (CalcAllTablesPBN(&batch, -1, filter, &results, &par) != 1) std::exit(1);
  }
  return bench::Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / "zarvo-bench-dd-file.sql";

  std::mt19937 rng(2024);
  std::vector<std::string> deals;
  for (int i = 0; i < count; ++i) deals.push_back(bench::RandomDeal(rng));

  host::ScriptedHost host;
  app::AppState app(host);

  std::vector<int> threadCounts;
  for (int i = 3; i < argc; ++i) threadCounts.push_back(std::max(1, std::atoi(argv[i])));
  if (threadCounts.empty()) threadCounts = {1, 2};

  std::printf("%d deals\n", count);
  double oneThread = 0;
  for (int threads : threadCounts) {
    SetMaxThreads(threads);
    FreeMemory();
    const double library = LibraryRun(deals);
    FreeMemory();
    const double whole = FileRun(app, file, deals);
    if (threads == 1) oneThread = whole;
    std::printf(
        "threads %d: file %.1f deals/s (%.2f s), library alone %.1f deals/s (%.2f s), file "
        "overhead %+.1f %%\n",
        threads, count / whole, whole, count / library, library, 100.0 * (whole / library - 1));
    if (threads == 2 && oneThread > 0)
      std::printf("two threads / one thread: %.2f\n", oneThread / whole);
    std::fflush(stdout);
  }
  std::filesystem::remove(file);
  return 0;
}
