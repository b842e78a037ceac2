// Team pairing of a synthetic file: 10,000 deals, two tables of each board (open and closed
// room, random North-South scores), Inc and ScoreIMP unset. Prints the time of pairing them
// all and of filling the score card of a 32-board match.
// Targets: pairing well under 1 s; the card at once (under 0.1 s).
//
//   bench_teams [deals]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "analysis/team_scores.h"
#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "support/scripted_host.h"

using namespace zarvo;

namespace {

constexpr int kBoardsPerMatch = 32;

void FillFile(files::TBridgeINI& session, int count) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> score(-140, 140);
  files::Statement game = session.Db().Prepare(
      "INSERT INTO Game (ID, Event, Date, Board, North, East, South, West, Dealer, Vulnerable, "
      "Deal, Scoring, Declarer, Contract, Result, Room, Score, ScoreIMP, Inc) VALUES (?1, ?2, "
      "'2026.12.15', ?3, 'Ann', 'Bob', 'Cy', 'Di', 'N', 'None', ?4, 'IMP', 'N', '3NT', '9', ?5, "
      "?6, '?', '?')");
  std::string deal;
  for (int id = 1; id <= count; ++id) {
    const int board = (id - 1) / 2;
    if (id % 2 == 1) deal = bench::RandomDeal(rng);
    game.Bind(1, id).Bind(2, "Match " + std::to_string(board / kBoardsPerMatch));
    game.Bind(3, std::to_string(1 + board % kBoardsPerMatch)).Bind(4, deal);
    game.Bind(5, id % 2 == 1 ? "Open" : "Closed").Bind(6, "NS " + std::to_string(10 * score(rng)));
    game.Run();
  }
  session.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zarvo-bench-teams-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  host::ScriptedHost host;
  app::AppState app(host);
  app.session = std::make_shared<files::TBridgeINI>(app, (folder / "bench.sql").string(), false);
  FillFile(*app.session, deals);

  bench::Timer pair;
  const analysis::PairingSummary summary = analysis::PairTables(*app.session);
  std::printf("deals %d: paired %d, alone %d: %.3f s wall, %.3f s cpu (target < 1)\n", deals,
              summary.paired, summary.alone, pair.Wall(), pair.Cpu());

  const analysis::TMatch match{"2026.12.15", "Match 0", "2026.12.15   -   Match 0"};
  bench::Timer fill;
  const analysis::TTeamCard card = analysis::FillTeamCard(*app.session, match);
  std::printf("card of %zu rows: %.3f s wall, %.3f s cpu (target < 0.1)\n", card.rows.size(),
              fill.Wall(), fill.Cpu());
  app.session.reset();
  std::filesystem::remove_all(folder);
  return summary.paired == deals ? 0 : 1;
}
