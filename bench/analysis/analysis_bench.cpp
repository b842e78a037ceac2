// The double-dummy bidding verdict over a file of loaded deal records: 10,000 random deals
// with random (but plausible) DD tables, the par of each from the engine, random contracts
// and results. Prints the verdicts per second; the target is at least 200,000.
//
//   bench_analysis [deals] [file.sql]
//
// With a file name the database is kept there, for timing `zarvo-cli dd-bidding` on it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analysis/dd_bidding.h"
#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "dd/dd_file.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "formats/dd_table_text.h"
#include "model/bids.h"
#include "support/scripted_host.h"
#include "zarvo_solver.h"

using namespace zarvo;

namespace {

// A table where partners differ by at most a trick and the sides share about 13 tricks.
std::string RandomTable(std::mt19937& rng) {
  formats::DDTableArray table{};
  std::uniform_int_distribution<int> tricks(2, 11), near(-1, 1);
  for (int strain = 0; strain < 5; ++strain) {
    const int north = tricks(rng);
    table[model::North][strain] = north;
    table[model::South][strain] = std::clamp(north + near(rng), 0, 13);
    table[model::East][strain] = std::clamp(13 - north + near(rng), 0, 13);
    table[model::West][strain] = std::clamp(13 - north + near(rng), 0, 13);
  }
  std::string text;
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) text += "0123456789ABCD"[table[seat][strain]];
  }
  return text;
}

void FillFile(files::TBDB& db, int count) {
  std::mt19937 rng(20261214);
  std::uniform_int_distribution<int> level(1, 7), strain(0, 4), seat(0, 3), doubling(0, 5),
      result(5, 13), vul(0, 3);
  static const char* kVul[] = {"None", "NS", "EW", "Both"};
  files::Statement insert = db.Db().Prepare(
      "INSERT INTO Game (ID, Deal, Dealer, Vulnerable, Declarer, Contract, Result, Score, "
      "OptimumResultTable, OptimumResult, OptimumScore) VALUES (?, ?, ?, ?, ?, ?, ?, '?', ?, "
      "'none', '?')");
  for (int id = 1; id <= count; ++id) {
    std::string contract = "Pass";
    if (id % 20 != 0) {
      const int x = doubling(rng);
      contract = model::FinalBidStrXX(model::MakeBid(level(rng), strain(rng), x == 5 ? 2 : x == 4));
    }
    insert.Bind(1, id)
        .Bind(2, bench::RandomDeal(rng))
        .Bind(3, std::string(1, "NESW"[seat(rng)]))
        .Bind(4, kVul[vul(rng)])
        .Bind(5, std::string(1, "NESW"[seat(rng)]))
        .Bind(6, contract)
        .Bind(7, std::to_string(result(rng)))
        .Bind(8, RandomTable(rng))
        .Run();
  }
  db.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const bool keep = argc > 2;
  const std::filesystem::path file =
      keep ? std::filesystem::path(argv[2])
           : std::filesystem::temp_directory_path() / "zarvo_bench_analysis.sql";
  std::filesystem::remove(file);
  host::ScriptedHost host;
  host::AppState app(host);
  files::TBDB db(app, file.string(), false);
  FillFile(db, count);

  bench::Timer parTimer;
  dd::DDTableFunctions engine{&::CalcAllTablesPBN, &::DealerPar};
  const dd::RecalcSummary summary = dd::RecalcDD(db, engine, false);
  std::printf("deals: %d, pars computed: %d (%.2f s)\n", count, summary.parsWritten,
              parTimer.Wall());

  bench::Timer loadTimer;
  std::vector<files::TFillRecord> records;
  records.reserve(count);
  for (int id = 1; id <= count; ++id) {
    records.emplace_back(app);
    db.ReadDeal(std::to_string(id), records.back(), true);
  }
  std::printf("records loaded: %d (%.2f s)\n", count, loadTimer.Wall());

  const int rounds = 20;
  int judged = 0;
  long checksum = 0;
  bench::Timer timer;
  for (int round = 0; round < rounds; ++round) {
    for (const files::TFillRecord& record : records) {
      const analysis::TVerdict verdict = analysis::DDBiddingVerdict(record, round % 4);
      checksum += verdict.value;
      judged += verdict.value != analysis::kNoVerdict;
    }
  }
  const double cpu = timer.Cpu(), wall = timer.Wall();
  const double verdicts = double(rounds) * count;
  std::printf("verdicts: %.0f (%d judged, checksum %ld)\n", verdicts, judged, checksum);
  std::printf("verdicts per second: %.0f (processor), %.0f (wall); target 200000\n", verdicts / cpu,
              verdicts / wall);
  if (!keep) std::filesystem::remove(file);
  return verdicts / cpu >= 200000 ? 0 : 1;
}
