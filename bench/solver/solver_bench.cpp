// zarvo_solver_bench [tables|replay|batch|verify] [--deals N] [--seed S] [--threads T]
// zarvo_solver_bench file PATH [--deals N] [--trie]
// zarvo_solver_bench probes DEAL
//
//   tables  full 20-result tables of seeded random deals on one thread: per-table median,
//           90th percentile and maximum milliseconds, and the nodes searched (default);
//   replay  SolveBoard with all card values at the opening lead of each deal;
//   batch   the same tables through CalcAllTablesPBN, 32 deals a call, with T threads;
//   verify  the engine with every speed-up against the bare search on seeded positions
//           of seven to nine cards a hand (slow; the unit tests use smaller ones);
//   file    the tables of the deals in PATH (deal TAB table TAB reference ms, a line; the first
//           N only with --deals) on one thread, each checked against the file's table: per
//           deal the nodes, the processor milliseconds of the solving thread and their ratio
//           to the reference time, then totals and percentiles (the wall clock's too); exit
//           status 1 when a table is wrong; --trie: with the trie table instead of the
//           compact one, to compare the two;
//   probes  for one deal (PBN text), per strain and leader: the value for the leader's side
//           and the nodes of each null-window probe from one below to two above it, each from
//           an empty table, which shows which side's proofs cost the search most.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "pbn_deal.h"
#include "table_file.h"
#include "zarvo_solver.h"

using namespace zarvo::solver;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Deal {
  Holding hands[4][4];
};

std::vector<Deal> MakeDeals(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Deal> deals(count);
  for (auto& d : deals) {
    int deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = i;
    std::shuffle(deck, deck + 52, rng);
    std::memset(d.hands, 0, sizeof(d.hands));
    for (int i = 0; i < 52; ++i) d.hands[i / 13][deck[i] / 13] |= Holding(1u << (deck[i] % 13 + 2));
  }
  return deals;
}

std::string PbnText(const Deal& d) {
  std::string text = "N:";
  const char* ranks = "23456789TJQKA";
  for (int h = 0; h < 4; ++h) {
    if (h) text += ' ';
    for (int s = 0; s < 4; ++s) {
      if (s) text += '.';
      for (int r = 14; r >= 2; --r)
        if (d.hands[h][s] & (1u << r)) text += ranks[r - 2];
    }
  }
  return text;
}

void Summary(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double total = 0;
  for (double m : ms) total += m;
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, size_t(q * (ms.size() - 1) + 0.5))];
  };
  std::printf("%s: %zu, total %.2f s, median %.1f ms, p90 %.1f ms, max %.1f ms\n", what, ms.size(),
              total / 1000, at(0.5), at(0.9), ms.back());
}

// Processor time of this thread: on a shared, busy machine it says more than the clock.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
}

int File(const std::string& path, int limit, const EngineOptions& options) {
  int bad = 0;
  auto deals = ReadTableFile(path, &bad);
  if (deals.empty()) {
    std::fprintf(stderr, "no deals in %s\n", path.c_str());
    return 2;
  }
  if (bad) std::printf("%d lines of %s not read\n", bad, path.c_str());
  if (limit > 0 && size_t(limit) < deals.size()) deals.resize(size_t(limit));
  Engine engine(Engine::kDefaultTableBytes, options);
  std::vector<double> ms, wall, refMs, ratios;
  uint64_t totalNodes = 0;
  int wrong = 0, over3 = 0;
  std::printf("deal\tnodes\tcpu_ms\tref_ms\tratio\ttable\n");
  for (size_t i = 0; i < deals.size(); ++i) {
    const TableFileDeal& d = deals[i];
    Holding hands[4][4];
    if (ParsePbnDeal(d.deal.c_str(), int(d.deal.size()), hands) != 1) {
      std::printf("%zu\tunreadable deal %s\n", i + 1, d.deal.c_str());
      ++wrong;
      continue;
    }
    const uint64_t before = engine.Nodes();
    bool right = true;
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    for (int strain = 0; strain < 5; ++strain) {
      int tricks[4];
      engine.ClearTable();
      engine.SolveStrain(hands, strain, tricks);
      for (int seat = 0; seat < 4; ++seat) right = right && tricks[seat] == d.table[strain][seat];
    }
    const double took = ThreadCpuMs() - cpuStart;
    wall.push_back(Ms(Clock::now() - start));
    const uint64_t nodes = engine.Nodes() - before;
    totalNodes += nodes;
    ms.push_back(took);
    wrong += !right;
    if (d.referenceMs > 0) {
      refMs.push_back(d.referenceMs);
      ratios.push_back(took / d.referenceMs);
      over3 += took > 3 * d.referenceMs;
      std::printf("%zu\t%llu\t%.1f\t%.0f\t%.2f\t%s\n", i + 1, (unsigned long long)nodes, took,
                  d.referenceMs, took / d.referenceMs, right ? "ok" : "WRONG");
    } else {
      std::printf("%zu\t%llu\t%.1f\t-\t-\t%s\n", i + 1, (unsigned long long)nodes, took,
                  right ? "ok" : "WRONG");
    }
    if (!right) std::printf("  wrong table: %s\n", d.deal.c_str());
    std::fflush(stdout);
  }
  double total = 0, refTotal = 0;
  for (double m : ms) total += m;
  for (double m : refMs) refTotal += m;
  std::printf("deals %zu, wrong tables %d, nodes %llu\n", ms.size(), wrong,
              (unsigned long long)totalNodes);
  std::printf("wall:      total %.2f s, median %.1f ms, p90 %.1f ms, max %.1f ms\n",
              std::accumulate(wall.begin(), wall.end(), 0.0) / 1000, Percentile(wall, 0.5),
              Percentile(wall, 0.9), Percentile(wall, 1));
  std::printf("engine:    total %.2f s, median %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              total / 1000, Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99),
              Percentile(ms, 1));
  if (!refMs.empty()) {
    std::printf("reference: total %.2f s, median %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                refTotal / 1000, Percentile(refMs, 0.5), Percentile(refMs, 0.9),
                Percentile(refMs, 0.99), Percentile(refMs, 1));
    std::printf("ratio: total %.2f; per deal median %.2f, best %.2f, worst %.2f; %d deals over 3x\n",
                total / refTotal, Percentile(ratios, 0.5), Percentile(ratios, 0),
                Percentile(ratios, 1), over3);
  }
  return wrong ? 1 : 0;
}

int Probes(const std::string& text) {
  Holding hands[4][4];
  if (ParsePbnDeal(text.c_str(), int(text.size()), hands) != 1) {
    std::fprintf(stderr, "probes: unreadable deal %s\n", text.c_str());
    return 2;
  }
  Engine engine;
  Position p;
  std::memcpy(p.hands, hands, sizeof(hands));
  const char* strains[5] = {"S", "H", "D", "C", "NT"};
  const char* seats = "NESW";
  for (int strain = 0; strain < 5; ++strain) {
    p.trump = strain;
    for (int leader = 0; leader < 4; ++leader) {
      p.leader = leader;
      engine.ClearTable();
      const int value = engine.BestScore(p);
      std::printf("%-2s %c leads: %2d", strains[strain], seats[leader], value);
      for (int target = std::max(1, value - 1); target <= std::min(13, value + 2); ++target) {
        engine.ClearTable();
        const uint64_t before = engine.Nodes();
        const bool reaches = engine.Reaches(p, target);
        std::printf("  %d%s %llu", target, reaches ? "+" : "-",
                    (unsigned long long)(engine.Nodes() - before));
      }
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  return 0;
}

int Tables(const std::vector<Deal>& deals) {
  Engine engine;
  std::vector<double> ms;
  uint64_t nodes = 0;
  for (const auto& d : deals) {
    auto start = Clock::now();
    for (int strain = 0; strain < 5; ++strain) {
      int tricks[4];
      engine.ClearTable();
      engine.SolveStrain(d.hands, strain, tricks);
    }
    ms.push_back(Ms(Clock::now() - start));
  }
  nodes = engine.Nodes();
  Summary("tables", ms);
  std::printf("nodes searched: %llu\n", (unsigned long long)nodes);
  return 0;
}

int Replay(const std::vector<Deal>& deals) {
  std::vector<double> ms;
  uint64_t nodes = 0;
  std::mt19937 rng(7);
  for (const auto& d : deals) {
    deal dl{};
    dl.trump = int(rng() % 5);
    dl.first = int(rng() % 4);
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) dl.remainCards[h][s] = d.hands[h][s];
    futureTricks fut{};
    auto start = Clock::now();
    int rc = SolveBoard(dl, -1, 3, 1, &fut, 0);
    ms.push_back(Ms(Clock::now() - start));
    if (rc != 1) std::printf("SolveBoard failed: %d\n", rc);
    nodes += uint64_t(fut.nodes);
  }
  Summary("opening leads (solutions 3)", ms);
  std::printf("nodes searched: %llu\n", (unsigned long long)nodes);
  return 0;
}

int Batch(const std::vector<Deal>& deals, int threads) {
  SetMaxThreads(threads);
  auto start = Clock::now();
  for (size_t first = 0; first < deals.size(); first += ZARVO_MAX_TABLES) {
    ddTableDealsPBN in{};
    in.noOfTables = int(std::min<size_t>(ZARVO_MAX_TABLES, deals.size() - first));
    for (int i = 0; i < in.noOfTables; ++i)
      std::snprintf(in.deals[i].cards, sizeof(in.deals[i].cards), "%s",
                    PbnText(deals[first + i]).c_str());
    int filter[5] = {0, 0, 0, 0, 0};
    ddTablesRes out{};
    int rc = CalcAllTablesPBN(&in, -1, filter, &out, nullptr);
    if (rc != 1) std::printf("CalcAllTablesPBN failed: %d\n", rc);
  }
  double seconds = Ms(Clock::now() - start) / 1000;
  std::printf("batch: %zu tables, %d threads, %.2f s, %.2f tables/s\n", deals.size(), threads,
              seconds, double(deals.size()) / seconds);
  return 0;
}

int Verify(unsigned seed, int count) {
  std::mt19937 rng(seed);
  Engine fast, plain(Engine::kDefaultTableBytes, EngineOptions{false, false, false, false, false});
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    const int cards = 7 + i % 3;
    Deal d = MakeDeals(1, unsigned(rng()))[0];
    // Keep `cards` random cards of each hand.
    Position p;
    for (int h = 0; h < 4; ++h) {
      std::vector<std::pair<int, int>> held;
      for (int s = 0; s < 4; ++s)
        for (int r = 2; r <= 14; ++r)
          if (d.hands[h][s] & (1u << r)) held.emplace_back(s, r);
      std::shuffle(held.begin(), held.end(), rng);
      for (int c = 0; c < cards; ++c) p.hands[h][held[c].first] |= Holding(1u << held[c].second);
    }
    p.trump = int(rng() % 5);
    p.leader = int(rng() % 4);
    auto start = Clock::now();
    const int a = fast.BestScore(p);
    const double fastMs = Ms(Clock::now() - start);
    start = Clock::now();
    const int b = plain.BestScore(p);
    const double plainMs = Ms(Clock::now() - start);
    std::printf("%d cards: %d vs %d  (%.1f ms vs %.1f ms)%s\n", cards, a, b, fastMs, plainMs,
                a == b ? "" : "  MISMATCH");
    failures += a != b;
  }
  std::printf("%d positions, %d mismatches\n", count, failures);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = "tables", path;
  int count = 20, threads = 1;
  bool countGiven = false;
  EngineOptions options;
  unsigned seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--deals" && i + 1 < argc) {
      count = std::atoi(argv[++i]);
      countGiven = true;
    } else if ((what == "file" || what == "probes") && path.empty() && a[0] != '-')
      path = a;
    else if (a == "--seed" && i + 1 < argc)
      seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--threads" && i + 1 < argc)
      threads = std::atoi(argv[++i]);
    else if (a == "--trie")
      options.compactTable = false;
    else if (a[0] != '-')
      what = a;
    else {
      std::fprintf(stderr,
                   "usage: zarvo_solver_bench [tables|replay|batch|verify] [--deals N] [--seed S] "
                   "[--threads T]\n       zarvo_solver_bench file PATH [--deals N] [--trie]\n"
                   "       zarvo_solver_bench probes DEAL\n");
      return 2;
    }
  }
  if (what == "verify") return Verify(seed, count);
  if (what == "file") {
    if (path.empty()) {
      std::fprintf(stderr, "file: which file of deals?\n");
      return 2;
    }
    return File(path, countGiven ? count : 0, options);
  }
  if (what == "probes") {
    if (path.empty()) {
      std::fprintf(stderr, "probes: which deal?\n");
      return 2;
    }
    return Probes(path);
  }
  auto deals = MakeDeals(count, seed);
  if (what == "tables") return Tables(deals);
  if (what == "replay") return Replay(deals);
  if (what == "batch") return Batch(deals, threads);
  std::fprintf(stderr, "unknown benchmark '%s'\n", what.c_str());
  return 2;
}
