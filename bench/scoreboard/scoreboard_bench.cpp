// The scoreboard of a synthetic file: 10,000 deals with Game and Player rows written directly
// (no solver), a fifth of them matchpoint deals, a link on every tenth. Prints the time of
// opening the list (rows, widths, totals), of one sort of each kind, and of both CSV files.
// Targets: open under 0.5 s, a sort under 0.3 s, a CSV file under 1 s.
//
//   bench_scoreboard [deals]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "analysis/deals_csv.h"
#include "analysis/list_query.h"
#include "analysis/scoreboard.h"
#include "app/app_state.h"
#include "common/synthetic_player_file.h"
#include "common/timing.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "support/scripted_host.h"

using namespace zarvo;

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zarvo-bench-scoreboard-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  host::ScriptedHost host;
  app::AppState app(host);
  app.lastFolder = folder.string();
  app.session = std::make_shared<files::TBridgeINI>(app, (folder / "bench.sql").string(), false);
  bench::FillPlayerFile(*app.session, deals);

  analysis::ListQuery query;
  analysis::ScoreboardSetup setup{4, "P7", "P7"};
  bench::Timer open;
  analysis::Scoreboard board(app, query, setup);
  board.Load();
  const analysis::GridCells widest = board.WidestValues();
  std::printf("deals %d, rows %zu, totals rows %zu (widest date '%s')\n", deals,
              board.Rows().size(), board.Totals().size(), widest[analysis::gfDate].c_str());
  std::printf("open (rows, widths, totals): %.3f s wall, %.3f s cpu (target < 0.5)\n", open.Wall(),
              open.Cpu());
  struct Kind {
    const char* name;
    int column;
  };
  for (const Kind kind :
       {Kind{"integer (Board)", analysis::gfBoard}, Kind{"text (North)", analysis::gfNorth},
        Kind{"percentage (IMPs or MPs)", analysis::gfFPIMPs},
        Kind{"contract (Result)", analysis::gfFPResult}}) {
    bench::Timer sort;
    board.SortBy(kind.column);
    std::printf("sort %-26s %.3f s wall, %.3f s cpu (target < 0.3)\n", kind.name, sort.Wall(),
                sort.Cpu());
  }
  bench::Timer list;
  const bool listWritten =
      analysis::WriteListCSV(app, (folder / "list.csv").string(), board.Titles(), board.Rows());
  std::printf("list CSV %s: %.3f s wall, %.3f s cpu (target < 1)\n",
              listWritten ? "written" : "FAILED", list.Wall(), list.Cpu());
  bench::Timer deal;
  const analysis::DealsCsvResult dealsCsv =
      analysis::WriteDealsCSV(app, *app.session, (folder / "deals.csv").string());
  std::printf("deals CSV %s (%d deals): %.3f s wall, %.3f s cpu (target < 1)\n",
              dealsCsv.written ? "written" : "FAILED", dealsCsv.deals, deal.Wall(), deal.Cpu());
  app.session.reset();
  std::filesystem::remove_all(folder);
  return listWritten && dealsCsv.written ? 0 : 1;
}
