// The double-dummy bidding verdict and the classification over a file of loaded deal records:
// 10,000 random deals with random (but plausible) DD tables, the par of each from the engine,
// random contracts, results and opening leads. Prints the verdicts per second (target at least
// 200,000) and the classified deals per second (verdict included; target at least 100,000);
// then the opening leads of the first 100 deals judged by the solver library, apart.
//
//   bench_analysis [deals] [file.sql]
//
// With a file name the database is kept there (leads judged only for those 100 deals), for
// timing `zarvo-cli dd-bidding` and `zarvo-cli classify` on it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analysis/classification.h"
#include "analysis/dd_bidding.h"
#include "analysis/lead_verdicts.h"
#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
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
      "OptimumResultTable, OptimumResult, OptimumScore, Auction, Play, Lead) VALUES (?, ?, ?, "
      "?, ?, ?, ?, '?', ?, 'none', '?', ?, ?, ?)");
  for (int id = 1; id <= count; ++id) {
    std::string contract = "Pass";
    if (id % 20 != 0) {
      const int x = doubling(rng);
      contract = model::FinalBidStrXX(model::MakeBid(level(rng), strain(rng), x == 5 ? 2 : x == 4));
    }
    const model::THandSuitArray holdings = bench::RandomHoldings(rng);
    const int dealer = seat(rng), declarer = seat(rng);
    // The leader's lowest card of a random suit it holds.
    const int leader = (declarer + 1) % 4;
    int suit = strain(rng) % 4;
    while (holdings[leader][suit] == 0) suit = (suit + 1) % 4;
    int rank = 2;
    while (!((holdings[leader][suit] >> rank) & 1)) ++rank;
    const std::string lead = model::PBNCardtoStr(model::MakeCard(suit, rank));
    // An auction of an opening, an overcall and the contract.
    const std::string auction = std::string(1, "NESW"[dealer]) + ",1C,1H,2S,Pass," +
                                (contract == "Pass" ? "Pass,Pass" : contract) + ",AP";
    insert.Bind(1, id)
        .Bind(2, model::SetupDealStr(model::North, holdings))
        .Bind(3, std::string(1, "NESW"[dealer]))
        .Bind(4, kVul[vul(rng)])
        .Bind(5, std::string(1, "NESW"[declarer]))
        .Bind(6, contract)
        .Bind(7, std::to_string(result(rng)))
        .Bind(8, RandomTable(rng))
        .Bind(9, auction)
        .Bind(10, std::string(1, "NESW"[leader]) + "," + lead)
        .Bind(11, id > 100 ? std::string("1") : std::string("?"))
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
  app::AppState app(host);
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

  int coded = 0;
  bench::Timer classifyTimer;
  for (int round = 0; round < rounds; ++round) {
    for (const files::TFillRecord& record : records) {
      const analysis::TClassification classification = analysis::ClassifyDeal(record, round % 4);
      coded += classification.codes[analysis::tfcDDBidding] != '-';
    }
  }
  const double classifyCpu = classifyTimer.Cpu(), classifyWall = classifyTimer.Wall();
  std::printf("classified: %.0f (%d with a verdict)\n", verdicts, coded);
  std::printf("classified deals per second: %.0f (processor), %.0f (wall); target 100000\n",
              verdicts / classifyCpu, verdicts / classifyWall);

  // Lead judging is solver work: the 100 deals whose Lead is no verdict yet.
  dd::SolverClient client(host);
  if (client.Load()) {
    bench::Timer leadTimer;
    const analysis::LeadSummary leads = analysis::JudgeOpeningLeads(db, client, false);
    const double leadWall = leadTimer.Wall();
    std::printf("leads judged: %d in %.2f s (%.1f per second)\n", leads.judged, leadWall,
                leads.judged / leadWall);
  } else {
    std::printf("leads not judged: no libzarvo.so beside the benchmark\n");
  }
  if (!keep) std::filesystem::remove(file);
  return verdicts / cpu >= 200000 && verdicts / classifyCpu >= 100000 ? 0 : 1;
}
