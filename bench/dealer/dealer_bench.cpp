// Deals per second of the custom dealer's completion under four patterns (no pattern; North
// AKxx in spades; South void in hearts; a tight one: two voids and a fixed seven-card suit),
// each counted once and then dealt many times, and the time to store 1,000 tight deals into a
// ".sql" as "Save Deal" stores them. Targets: 100,000 deals a second free, 10,000 tight,
// 1,000 tight deals stored within a second.
//
//   bench_dealer [deals] [folder]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "common/timing.h"
#include "dealer/custom_deal.h"
#include "dealer/deal_completion.h"
#include "dealer/hand_pattern.h"
#include "files/deal_database.h"
#include "support/scripted_host.h"

using namespace zarvo;

namespace {

dealer::HandPattern Pattern(const char* north, const char* east, const char* south,
                            const char* west) {
  dealer::HandPattern pattern;
  const char* hands[] = {north, east, south, west};
  for (int seat = 0; seat < 4; ++seat) dealer::PlaceHandText(pattern, seat, hands[seat]);
  return pattern;
}

/// Deals per second (processor time) of one pattern; the counting time is reported apart.
void Measure(const char* name, const dealer::HandPattern& pattern, int deals) {
  bench::Timer count;
  const dealer::DealCompleter completer(pattern.Hands());
  const double countMs = count.Cpu() * 1000;
  dealer::DealRandom random(1);
  unsigned checksum = 0;
  bench::Timer timer;
  for (int i = 0; i < deals; ++i) checksum += completer.Deal(random)[0][0];
  const double cpu = timer.Cpu();
  std::printf("%-28s %10.0f deals/s  (counting %.1f ms, checksum %u)\n", name, deals / cpu, countMs,
              checksum);
}

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 200000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  const dealer::HandPattern free = Pattern("", "", "", "");
  const dealer::HandPattern akxx = Pattern("AKxx...", "", "", "");
  const dealer::HandPattern voidHearts = Pattern("", "", ".v..", "");
  const dealer::HandPattern tight = Pattern("AKQJ987..v.", "", ".v..", "");
  Measure("no pattern", free, deals);
  Measure("North AKxx", akxx, deals);
  Measure("South void in hearts", voidHearts, deals);
  Measure("tight (2 voids, 7 spades)", tight, deals);

  host::ScriptedHost host;
  app::AppState app(host);
  const std::filesystem::path file = folder / "zarvo-bench-dealer.sql";
  std::filesystem::remove(file);
  bench::Timer store;
  {
    const dealer::DealCompleter completer(tight.Hands());
    dealer::DealRandom random(2);
    files::TBDB db(app, file.string(), false);
    int board = 1;
    for (int i = 0; i < 1000; ++i) {
      dealer::CustomDeal deal;
      deal.board = board;
      const model::BoardInfo info = model::BoardDealerVul(board);
      deal.dealer = info.dealer;
      deal.vul = info.vul;
      deal.holdings = completer.Deal(random);
      dealer::SaveCustomDeal(db, deal, false);
      board = dealer::BoardUp(board);
    }
    db.Commit();
  }
  std::printf("1,000 tight deals into a .sql: %.3f s wall, %.3f s processor\n", store.Wall(),
              store.Cpu());
  std::filesystem::remove(file);
  return 0;
}
