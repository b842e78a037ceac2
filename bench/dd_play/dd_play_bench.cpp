// Replays deals of a bridge file the way the viewer does with DD values on: every card is
// followed by the solve of the new position and the values of the hand to play. Recorded
// cards are played while there are some, the solver's cards after that. Prints the time per
// card (median and 95th percentile); the values must appear without a visible pause
// (target: median under 50 ms, 95th percentile under 200 ms).
//
//   bench_dd_play file.pbn [deals] [library folder]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "dd/solver_client.h"
#include "files/file_flows.h"
#include "files/file_session.h"
#include "support/scripted_host.h"
#include "viewer/dd_replay.h"
#include "viewer/viewer_session.h"

using namespace zarvo;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_dd_play file.pbn [deals] [library folder]\n");
    return 2;
  }
  const int wanted = argc > 2 ? std::atoi(argv[2]) : 100;
  const std::string folder = argc > 3 ? argv[3] : "";

  host::ScriptedHost host;
  app::AppState app(host);
  dd::SolverClient solver(host);
  if (!solver.Load(folder)) {
    std::fprintf(stderr, "libzarvo.so not loaded\n");
    return 1;
  }
  files::TFileFlows flows(app);
  viewer::TViewerSession viewer(app);
  flows.hooks.fileReady = [&](files::TBridgeINI&) { viewer.FileOpened(); };
  if (!flows.OpenFiles({argv[1]}) || viewer.Play() == nullptr) {
    std::fprintf(stderr, "could not open %s\n", argv[1]);
    return 1;
  }
  viewer::CardPlay& play = *viewer.Play();
  viewer::DDReplay dd(solver, play, app.session->FillRecord, app);

  std::vector<double> perCard;
  // Cards slower than 200 ms, by their place in the play (0 = the opening lead).
  std::vector<int> slow(52, 0);
  int deals = 0;
  for (bool more = true; more && deals < wanted;) {
    dd.NewDeal();
    play.ResetDeal();
    if (!play.PassedOut()) {
      ++deals;
      while (play.CardsPlayed() < 52) {
        const auto start = std::chrono::steady_clock::now();
        model::TCard card = play.NextActual();
        if (card == 0) card = dd.BestCard();
        if (card == 0 || !play.PlayCard(card, true)) break;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        perCard.push_back(ms);
        if (ms > 200) slow[play.CardsPlayed() - 1] += 1;
      }
    }
    if (!play.PassedOut()) {
      std::fprintf(stderr, "deal %d: %zu cards timed\n", deals, perCard.size());
    }
    // Every table of a board, then the next board.
    const viewer::TNavEnabling enabling = viewer.Enabling();
    more = enabling.nextTable || enabling.next;
    if (enabling.nextTable) {
      viewer.NextTableClick();
    } else if (enabling.next) {
      viewer.NextDealClick(true, false);
    }
  }
  for (size_t i = 0; i < host.messages.size() && i < 5; ++i) {
    std::fprintf(stderr, "message: %s\n", host.messages[i].c_str());
  }
  if (perCard.empty()) {
    std::fprintf(stderr, "no card played\n");
    return 1;
  }
  std::sort(perCard.begin(), perCard.end());
  const double median = perCard[perCard.size() / 2];
  const double p95 = perCard[std::min(perCard.size() - 1, perCard.size() * 95 / 100)];
  std::printf(
      "%d deals, %zu cards: median %.2f ms, 95th percentile %.2f ms, max %.2f ms "
      "(targets 50 / 200 ms)\n",
      deals, perCard.size(), median, p95, perCard.back());
  std::printf("slower than 200 ms, by card number:");
  for (int i = 0; i < 52; ++i) {
    if (slow[i] > 0) std::printf(" %d:%d", i + 1, slow[i]);
  }
  std::printf("\n");
  return 0;
}
