// zarvo_solver_bench [tables|replay|batch|verify] [--deals N] [--seed S] [--threads T]
//
//   tables  full 20-result tables of seeded random deals on one thread: per-table median,
//           90th percentile and maximum milliseconds, and the nodes searched (default);
//   replay  SolveBoard with all card values at the opening lead of each deal;
//   batch   the same tables through CalcAllTablesPBN, 32 deals a call, with T threads;
//   verify  the engine with every speed-up against the bare search on seeded positions
//           of seven to nine cards a hand (slow; the unit tests use smaller ones).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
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
  std::string what = "tables";
  int count = 20, threads = 1;
  unsigned seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--deals" && i + 1 < argc)
      count = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc)
      seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--threads" && i + 1 < argc)
      threads = std::atoi(argv[++i]);
    else if (a[0] != '-')
      what = a;
    else {
      std::fprintf(stderr,
                   "usage: zarvo_solver_bench [tables|replay|batch|verify] [--deals N] [--seed S] "
                   "[--threads T]\n");
      return 2;
    }
  }
  if (what == "verify") return Verify(seed, count);
  auto deals = MakeDeals(count, seed);
  if (what == "tables") return Tables(deals);
  if (what == "replay") return Replay(deals);
  if (what == "batch") return Batch(deals, threads);
  std::fprintf(stderr, "unknown benchmark '%s'\n", what.c_str());
  return 2;
}
