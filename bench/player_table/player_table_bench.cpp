// The Player table build of a large file: the corpus's PBN files whose deals carry their DD
// tables merged into one file of at least the given number of deals (MergeCorpusFiles),
// opened, then built from South as the progress window builds it. Prints deals per second
// for each step (DD results, DD leads, the rows) and builds a second time, which must call
// the solver for no deal. Target: the row step under 10 s for 10,000 deals on 2 cores.
//
//   bench_player_table [deals] [corpus folder]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/player_table.h"
#include "app/app_state.h"
#include "common/merged_corpus.h"
#include "common/timing.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "support/scripted_host.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Notes the time at which each step's text first shows.
class StepHost : public host::ScriptedHost {
 public:
  struct Step {
    std::string text;
    std::chrono::steady_clock::time_point start;
  };
  std::vector<Step> steps;

  void SetProgress(int position, int maximum, const std::string& status) override {
    ScriptedHost::SetProgress(position, maximum, status);
    if (status.empty() || (!steps.empty() && steps.back().text == status)) return;
    if (status.rfind("Calculating", 0) == 0 || status.rfind("Creating", 0) == 0)
      steps.push_back({status, std::chrono::steady_clock::now()});
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);  // each figure as soon as it is known
  const int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  const fs::path corpus = argc > 2 ? fs::path(argv[2]) : fs::path(ZARVO_CORPUS_DIR);
  const bench::MergedCorpus merged = bench::MergeCorpusInTemp(corpus, "zarvo-bench-player-table", deals);
  if (merged.deals == 0) return 1;
  const fs::path& folder = merged.folder;
  const fs::path& pbn = merged.pbn;
  const int written = merged.deals;

  StepHost host;
  host.defaultAnswer = false;  // repeated deals are kept
  app::AppState app(host);
  dd::SolverClient solver(host);
  if (!solver.Load(ZARVO_BIN_DIR)) {
    std::printf("no solver library\n");
    return 1;
  }
  bench::Timer open;
  files::TBridgeINI session(app, pbn.string(), true);
  std::printf("file: %d deals written, opened in %.2f s\n", written, open.Wall());

  for (int run = 1; run <= 2; ++run) {
    host.steps.clear();
    bench::Timer total;
    const analysis::ScoreboardSummary summary =
        analysis::SetupScoreboard(session, solver, 2, "**South**");
    const auto end = std::chrono::steady_clock::now();
    const int rows = summary.table.deals;
    std::printf(
        "build %d: %d rows, %d leads judged, DD tables needed %d, %d solver calls for tables, "
        "%d tables paired, %.2f s wall, %.2f s processor\n",
        run, summary.table.rows, summary.leads.judged, summary.recalc.tablesNeeded,
        summary.recalc.libraryCalls, summary.pairing.paired, total.Wall(), total.Cpu());
    for (size_t k = 0; k < host.steps.size(); ++k) {
      const auto stop = k + 1 < host.steps.size() ? host.steps[k + 1].start : end;
      const double seconds = std::chrono::duration<double>(stop - host.steps[k].start).count();
      std::printf("  %-40s %8.2f s  %10.0f deals/s\n", host.steps[k].text.c_str(), seconds,
                  seconds > 0 ? rows / seconds : 0.0);
    }
  }
  fs::remove_all(folder);
  return 0;
}
