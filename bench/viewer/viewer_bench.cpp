// Opens a PBN file of 10,000 deals (every tenth board played at two tables) the way the main
// window does, then moves through it: Next, Prior, Next Table and Jump, each followed by the
// filling of every display area. Prints the time to open and the time per move; moving must
// stay far below what a user notices (target: under 10 ms per move).
//
//   bench_viewer [deals] [folder]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "files/file_flows.h"
#include "files/file_session.h"
#include "support/scripted_host.h"
#include "viewer/viewer_session.h"

using namespace zarvo;

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / "zarvo-bench-viewer.pbn";
  {
    std::mt19937 rng(2024);
    std::ofstream out(file);
    out << "% PBN 2.1\n";
    std::string deal;
    bool again = false;
    for (int i = 0, board = 0; i < deals; ++i) {
      // Every tenth board is played at a second table right after the first.
      if (again) {
        again = false;
      } else {
        ++board;
        deal = bench::RandomDeal(rng);
        again = board % 10 == 0;
      }
      out << "[Event \"Bench\"]\n[Date \"2024." << (board % 12 + 10) % 12 + 1 << ".01\"]\n"
          << "[Board \"" << board << "\"]\n[West \"W" << i % 7 << "\"]\n[North \"N" << i % 5
          << "\"]\n[East \"E" << i % 3 << "\"]\n[South \"S" << i % 11 << "\"]\n"
          << "[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"" << deal << "\"]\n"
          << "[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"
          << "[Auction \"N\"]\nPass 1NT Pass 3NT\nPass Pass Pass\n\n";
    }
  }

  host::ScriptedHost host;
  app::AppState app(host);
  files::TFileFlows flows(app);
  viewer::TViewerSession viewer(app);
  flows.hooks.fileReady = [&](files::TBridgeINI&) { viewer.FileOpened(); };

  auto start = std::chrono::steady_clock::now();
  if (!flows.OpenFiles({file.string()})) {
    std::fprintf(stderr, "could not open %s\n", file.string().c_str());
    return 1;
  }
  const double open = bench::Seconds(start);
  std::printf("open %d deals (conversion included): %.2f s\n", viewer.Navigation().Count(), open);

  // The display filling is part of every move.
  size_t sink = 0;
  auto move = [&](auto&& step) {
    step();
    sink += viewer.Display().board.idText.size();
  };
  int moves = 0;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000 && viewer.Enabling().next; ++i, ++moves)
    move([&] { viewer.NextDealClick(true, false); });
  for (int i = 0; i < 1000 && viewer.Enabling().prior; ++i, ++moves)
    move([&] { viewer.NextDealClick(false, false); });
  for (int i = 0; i < 500; ++i, ++moves) {
    move([&] { viewer.JumpToDeal(std::to_string(1 + (i * 7919) % deals), ""); });
    if (viewer.Enabling().nextTable) move([&] { viewer.NextTableClick(); }), ++moves;
  }
  move([&] { viewer.NextDealClick(true, true); });
  ++moves;
  const double moving = bench::Seconds(start);
  std::printf("%d moves: %.3f ms per move (target < 10 ms) [%zu]\n", moves, 1000.0 * moving / moves,
              sink);
  std::filesystem::remove(file);
  std::filesystem::remove(folder / "zarvo-bench-viewer.sql");
  return 0;
}
