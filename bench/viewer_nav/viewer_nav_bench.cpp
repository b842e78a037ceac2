// Moving through a large file in the main window, as a user pressing Next Deal (F3) does: the
// time from the key to the new deal drawn on the window (median and 90th percentile), with
// DD Cards on and off, and the time until the deal's DD values are drawn too. The deal's
// search runs on the worker thread (the program's way); for comparison the same with the
// search made before the deal is drawn. Target: median under 30 ms from key to deal.
//
//   bench_viewer_nav [file] [presses]
//
// The default file is the 3,816-deal archive of the corpus; the window runs offscreen.

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/timing.h"
#include "dd/solver_client.h"
#include "main_window.h"
#include "settings/environment.h"
#include "support/scripted_host.h"

using namespace zarvo;

namespace {

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
  return values[index];
}

/// Processor time of the calling (window's) thread in milliseconds: on a loaded machine it
/// says what a move costs, the wall clock what the user waits.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1000.0 * t.tv_sec + t.tv_nsec / 1e6;
}

struct Figures {
  std::vector<double> drawnCpu;
  std::vector<double> drawn;
  std::vector<double> valued;
};

/// Presses Next `presses` times from the first deal; after each the deal is painted, then the
/// values are waited for (as a user reading the deal would).
Figures Walk(gui::TSolver& window, int presses) {
  Figures figures;
  QAction* next = window.Action("NextDeal");
  for (int i = 0; i < presses && next->isEnabled(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ThreadMs();
    next->trigger();
    window.repaint();
    figures.drawn.push_back(1000 * bench::Seconds(start));
    figures.drawnCpu.push_back(ThreadMs() - cpu);
    const viewer::DDReplay* dd = window.Viewer().DD();
    while (dd && dd->WaitingAside() && bench::Seconds(start) < 30) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    window.repaint();
    figures.valued.push_back(1000 * bench::Seconds(start));
  }
  return figures;
}

void Report(const char* what, const Figures& figures) {
  std::printf("%s (%zu presses)\n", what, figures.drawn.size());
  std::printf(
      "  key to deal drawn:     median %7.1f ms, p90 %7.1f ms (window thread's processor "
      "time: median %5.1f ms, p90 %5.1f ms)\n",
      Percentile(figures.drawn, 0.5), Percentile(figures.drawn, 0.9),
      Percentile(figures.drawnCpu, 0.5), Percentile(figures.drawnCpu, 0.9));
  std::printf("  key to DD values drawn: median %7.1f ms, p90 %7.1f ms\n",
              Percentile(figures.valued, 0.5), Percentile(figures.valued, 0.9));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  const std::string file =
      argc > 1 ? argv[1]
               : std::string(ZARVO_CORPUS_DIR) + "/pbn/rpbridge_archive_3816deals_large.pbn";
  const int presses = argc > 2 ? std::atoi(argv[2]) : 50;
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "no file %s\n", file.c_str());
    return 1;
  }
  QTemporaryDir dir;
  const std::filesystem::path copy = dir.filePath("nav.pbn").toStdString();
  std::filesystem::copy_file(file, copy);

  host::ScriptedHost host;
  app::AppState app(host);
  const std::string root = dir.path().toStdString();
  app.options.Open(host, settings::TableEnvironment({{"HOME", root},
                                                     {"ZARVO_DATA_DIR", root + "/data"},
                                                     {"ZARVO_DOCUMENTS_DIR", root}}));
  gui::TSolver window(app);
  window.Flows().hooks.chooseFixedPlayer = nullptr;
  window.resize(1040, 800);
  window.show();
  QCoreApplication::processEvents();

  bench::Timer open;
  // Opened before the library is loaded: the deals keep no DD tables, as a fresh file has.
  if (!window.OpenFiles({QString::fromStdString(copy.string())})) {
    std::fprintf(stderr, "could not open %s\n", copy.string().c_str());
    return 1;
  }
  std::printf("open %d deals: %.2f s\n", window.Viewer().Navigation().Count(), open.Wall());
  dd::SolverClient solver(host);
  if (!solver.Load(ZARVO_BIN_DIR)) return 1;
  window.SetSolver(&solver);

  for (bool ddCards : {true, false}) {
    app.options.Change([ddCards](settings::TOption& o) { o.ShowDDBidding = ddCards; });
    window.SetDDOnWorker(true);
    Report(ddCards ? "DD Cards on, search on worker" : "DD Cards off, search on worker",
           Walk(window, presses));
    window.SetDDOnWorker(false);
    Report(ddCards ? "DD Cards on, search before draw" : "DD Cards off, search before draw",
           Walk(window, std::max(1, presses / 5)));
  }
  return 0;
}
