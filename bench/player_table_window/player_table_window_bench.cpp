// The Player table build under the progress window against zarvo-cli player-table, on a file
// of merged corpus deals (MergeCorpusFiles) whose DD tables and lead verdicts were completed
// once beforehand, so that both runs do the same work: the fixed player stored, the tables
// paired, the rows written. Each round copies that file twice and builds one copy with
// `zarvo-cli player-table COPY --seat S` and the other in this process through
// RunPlayerTableBuild (offscreen, the window shown and painted), the two taking turns. Prints
// each round and the ratio of the medians; the window is to stay within 10 % of the command.
//
//   bench_player_table_window [deals] [rounds] [corpus folder]

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/player_table.h"
#include "app/app_state.h"
#include "common/merged_corpus.h"
#include "common/timing.h"
#include "dd/solver_client.h"
#include "dialogs/player_table_form.h"
#include "files/file_session.h"
#include "support/scripted_host.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The command on a copy of the file; its wall time, or a negative value when it failed.
double RunCommand(const fs::path& file) {
  const std::string command = std::string(ZARVO_BIN_DIR) + "/zarvo-cli player-table '" +
                              file.string() + "' --seat S >/dev/null 2>&1";
  bench::Timer timer;
  return std::system(command.c_str()) == 0 ? timer.Wall() : -1;
}

// The same build in this process: the file opened, then the progress window's build.
double RunWindow(const fs::path& file, dd::SolverClient& solver) {
  host::ScriptedHost host;
  app::AppState app(host);
  bench::Timer timer;
  app.session = std::make_shared<files::TBridgeINI>(app, file.string(), false);
  const bool built = gui::RunPlayerTableBuild(app, &solver, 2, "**South**", nullptr);
  const double seconds = timer.Wall();
  return built ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
  const fs::path corpus = argc > 3 ? fs::path(argv[3]) : fs::path(ZARVO_CORPUS_DIR);
  const bench::MergedCorpus merged = bench::MergeCorpusInTemp(corpus, "zarvo-bench-player-table-window", deals);
  if (merged.deals == 0) return 1;
  const fs::path& folder = merged.folder;
  const fs::path& pbn = merged.pbn;
  const int written = merged.deals;

  host::ScriptedHost host;
  host.defaultAnswer = false;  // repeated deals are kept
  dd::SolverClient solver(host);
  if (!solver.Load(ZARVO_BIN_DIR)) {
    std::printf("no solver library\n");
    return 1;
  }
  fs::path prepared;
  {
    app::AppState app(host);
    files::TBridgeINI session(app, pbn.string(), true);
    bench::Timer timer;
    const analysis::ScoreboardSummary first =
        analysis::SetupScoreboard(session, solver, 2, "**South**", {}, false);
    prepared = session.SQLPath;
    std::printf("file: %d deals; DD tables, leads and a first build %.2f s (%d leads judged)\n",
                written, timer.Wall(), first.leads.judged);
  }

  std::vector<double> command, window;
  for (int round = 1; round <= rounds; ++round) {
    const fs::path a = folder / "command.sql", b = folder / "window.sql";
    fs::copy_file(prepared, a, fs::copy_options::overwrite_existing);
    fs::copy_file(prepared, b, fs::copy_options::overwrite_existing);
    // Alternate which goes first, so that neither always finds the disk cache warm.
    const bool commandFirst = round % 2 == 1;
    double c = 0, w = 0;
    if (commandFirst) c = RunCommand(a);
    w = RunWindow(b, solver);
    if (!commandFirst) c = RunCommand(a);
    if (c < 0 || w < 0) {
      std::printf("round %d failed (command %s, window %s)\n", round, c < 0 ? "failed" : "ok",
                  w < 0 ? "failed" : "ok");
      return 1;
    }
    command.push_back(c);
    window.push_back(w);
    std::printf("round %d: command %.2f s, window %.2f s\n", round, c, w);
  }
  const double ratio = Median(window) / Median(command);
  std::printf("median: command %.2f s, window %.2f s, window / command %.3f (aim <= 1.10)\n",
              Median(command), Median(window), ratio);
  fs::remove_all(folder);
  return ratio <= 1.10 ? 0 : 1;
}
