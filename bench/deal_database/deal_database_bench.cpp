// Writes 10,000 realistic deals through the readers' path (the importer inside the open
// transaction, all 28 Game columns and eight Data rows per deal), then loads every deal record
// by ID. Prints deals per second for both; the targets are 20,000 per second each.
//
//   bench_deal_database [deals] [folder]

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "support/scripted_host.h"

using namespace zarvo;

int main(int argc, char** argv) {
  int deals = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  std::filesystem::path file = folder / "zarvo-bench-deals.pbn";

  host::ScriptedHost host;
  app::AppState app(host);
  // A fixed seed makes every run store the same deals.
  std::mt19937 rng(12345);
  const char* seats = "NESW";
  // Indexed by n % 7, so the contracts cycle, including a doubled one and a passed-out deal.
  const char* contracts[] = {"4S", "3NT", "2H", "6D", "1NT", "5CX", "Pass"};
  // The same two-row score table with column widths is stored for each deal.
  const std::string scoreTable =
      "Table\\2R;PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R;"
      "Score_NS\\6R;Score_EW\\6R;MP_NS\\4R;MP_EW\\4R\n"
      " 1 1 4 \"3NT\" S 10 430 - 3.0 1.0\n 2 2 3 \"4S\" N 10 420 - 2.0 2.0";

  double writeSeconds = 0;
  double writeCpu = 0;
  {
    files::TBDB db(app, file.string(), false);
    files::DatabaseImporter importer(db);
    std::vector<std::string> dealTexts;
    // The deals are shuffled before the timer starts, so only the importer's work is measured.
    for (int n = 1; n <= deals; ++n) dealTexts.push_back(bench::RandomDeal(rng));
    bench::Timer timer;
    for (int n = 1; n <= deals; ++n) {
      const std::string id = std::to_string(n);
      auto set = [&](const char* key, const std::string& value) {
        importer.SetValue(n, key, value);
      };
      set("Event", "Club championship");
      set("Site", "Zarvo Bridge Club");
      set("Date", "2024.03.14");
      set("Board", std::to_string((n - 1) % 28 + 1));
      set("West", "Wendy West");
      set("North", "Nils North");
      set("East", "Erik East");
      set("South", "Sara South");
      set("Dealer", std::string(1, seats[(n - 1) % 4]));
      set("Vulnerable", "None");
      set("Deal", dealTexts[n - 1]);
      set("Scoring", "MP");
      set("Declarer", std::string(1, seats[n % 4]));
      set("Contract", contracts[n % 7]);
      set("Result", "10");
      set("Auction", "N,1S,Pass,2S,Pass,4S,Pass,Pass,Pass");
      set("Play", "E,HA,H2,H3,H4,D5,D6,D7,D8,C9,CT,CJ,CQ");
      set("Room", "Open");
      set("Score", "420");
      set("ScoreIMP", "?");
      set("ScoreMP", "12");
      set("ScorePercentage", "55.5");
      set("Inc", "?");
      set("OptimumResult", "4S NS");
      set("OptimumScore", "NS 420");
      set("OptimumResultTable", "99ABC4432199ABC44321");
      set("Lead", "X");
      set("Note1", "15-17");
      set("Note2", "transfer");
      set("_Auction", "{comment}");
      set("PlayNoteSA", "a note");
      set("TeamNS", "Home");
      set("TeamEW", "Away");
      set("Link", "https://example.org/hand?id=" + id);
      set("ScoreTable", scoreTable);
    }
    // Finishing the import and the commit both count toward the write time.
    importer.Finish(deals);
    db.Commit();
    writeSeconds = timer.Wall();
    writeCpu = timer.Cpu();
  }

  double readSeconds = 0;
  double readCpu = 0;
  {
    files::TBDB db(app, (folder / "zarvo-bench-deals.sql").string(), false);
    // One record is reused for every load, so the timing does not include building records.
    files::TFillRecord record(app);
    bench::Timer timer;
    int valid = 0;
    for (int n = 1; n <= deals; ++n) {
      db.ReadDeal(std::to_string(n), record, false);
      // The count checks that every ID came back; fewer than `deals` prints a warning but still
      // reports the speeds.
      valid += record.Valid;
    }
    readSeconds = timer.Wall();
    readCpu = timer.Cpu();
    if (valid != deals) std::printf("warning: %d of %d deals read as valid\n", valid, deals);
  }
  // Only the .sql is removed.
  std::filesystem::remove(folder / "zarvo-bench-deals.sql");

  std::printf("deal database: %d deals\n", deals);
  // Rates use both clocks: 10,000 deals in 0.5 s gives 20,000 deals a second, exactly the target.
  std::printf("  write (importer): wall %.3f s, %.0f deals/s; cpu %.3f s, %.0f deals/s\n",
              writeSeconds, deals / writeSeconds, writeCpu, deals / writeCpu);
  std::printf(
      "  load record by ID (ReadDeal): wall %.3f s, %.0f deals/s; cpu %.3f s, %.0f deals/s\n",
      readSeconds, deals / readSeconds, readCpu, deals / readCpu);
  // The exit status is 0 whether or not the targets are met.
  return 0;
}
