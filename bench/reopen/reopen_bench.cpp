// Opens a PBN file as the program does (its database rebuilt from the source), completes the
// DD tables and par with the engine, then opens it again the same way. Prints the time of each
// open and what the second needed of the solver: the aim is no solver call at all.
//
//   bench_reopen [FILE.pbn | deals] [folder]
//
// Without a file, a PBN file of random deals (200 by default) is written to the folder.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "dd/dd_file.h"
#include "files/file_session.h"
#include "support/scripted_host.h"
#include "zarvo_solver.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

struct OpenRun {
  double openSeconds = 0;
  double completeSeconds = 0;
  dd::RecalcSummary summary;
};

OpenRun OpenAndComplete(app::AppState& app, const fs::path& file) {
  OpenRun run;
  auto start = std::chrono::steady_clock::now();
  files::TBridgeINI session(app, file.string(), false);
  if (!session.IsOpen()) {
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    std::exit(1);
  }
  run.openSeconds = bench::Seconds(start);
  start = std::chrono::steady_clock::now();
  run.summary = dd::RecalcDD(session, {&::CalcAllTablesPBN, &::DealerPar}, false);
  run.completeSeconds = bench::Seconds(start);
  return run;
}

void Print(const char* what, const OpenRun& run) {
  std::printf("%-8s open %8.3f s  completion %8.3f s  solver calls %4d  deals solved %5d\n", what,
              run.openSeconds, run.completeSeconds, run.summary.libraryCalls,
              run.summary.dealsSolved);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "200";
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "zarvo_reopen";
  fs::create_directories(folder);
  fs::path file;
  if (first.size() > 4 && first.substr(first.size() - 4) == ".pbn") {
    // A copy, so that the database lands in our folder and not beside the original.
    file = folder / fs::path(first).filename();
    fs::copy_file(first, file, fs::copy_options::overwrite_existing);
  } else {
    file = folder / "random.pbn";
    std::ofstream out(file, std::ios::binary);
    std::mt19937 rng(2026);
    const int deals = std::atoi(first.c_str());
    for (int board = 1; board <= deals; ++board) {
      out << "[Board \"" << board << "\"]\n[Dealer \"" << "NESW"[board % 4]
          << "\"]\n[Vulnerable \"None\"]\n[Deal \"" << bench::RandomDeal(rng) << "\"]\n\n";
    }
  }
  fs::remove(fs::path(file).replace_extension(".sql"));

  host::ScriptedHost host;
  app::AppState app(host);
  const OpenRun firstRun = OpenAndComplete(app, file);
  const OpenRun again = OpenAndComplete(app, file);
  Print("first", firstRun);
  Print("reopen", again);
  std::printf("reopen / first: %.4f\n", (again.openSeconds + again.completeSeconds) /
                                            (firstRun.openSeconds + firstRun.completeSeconds));
  return again.summary.libraryCalls == 0 ? 0 : 1;
}
