/*
 * Fills the Game and Player tables of an open session with made-up rows for timing the results
 * views. One fixed deal serves every row, and only contracts, scores, names, results and codes
 * vary. FillPlayerFile creates the Player table first and then prepares its insert, so that order
 * must stay. The Player row reuses the contract, the declarer's score and the names drawn for its
 * Game row, so the two tables agree per ID. Everything is committed once, at the end.
 */
#pragma once

// A synthetic deal file for the results benchmarks: Game and Player rows written directly (no
// solver), a fifth of them matchpoint deals, a link on every tenth, 400 player names, and
// random classification codes (each category a value of its own list, or "-").

#include <array>
#include <cstdio>
#include <random>
#include <string>

#include "analysis/classification.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"

namespace zarvo::bench {

// Categories with no values stay '-'. Otherwise a draw from -1 to values-1 picks '-' for -1 or a
// letter: with 3 values, each of '-', 'A', 'B' and 'C' comes out about a quarter of the time.
inline std::string RandomCodes(std::mt19937& rng) {
  std::string codes(analysis::kFilterCodeCount, '-');
  for (int k = 0; k < analysis::kFilterCodeCount; ++k) {
    const int values = analysis::FilterValueCount(k);
    if (values == 0) continue;
    const int v = std::uniform_int_distribution<int>(-1, values - 1)(rng);
    if (v >= 0) codes[k] = static_cast<char>('A' + v);
  }
  return codes;
}

// The same deal text goes into every Game row, so row-to-row differences come only from the other
// columns.
inline constexpr const char* kDeal =
    "N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432";

inline void FillPlayerFile(files::TBridgeINI& session, int count) {
  std::mt19937 rng(20261215);
  // The classification codes draw from a generator of their own.
  std::mt19937 codeRng(47);
  std::uniform_int_distribution<int> level(1, 7), strain(0, 4), score(-1400, 1400), imps(-17, 17),
      pct(0, 10000), verdict(-1, 22), name(0, 399), fp(0, 4);
  const char* strains = "CDHSN";
  session.CreatePlayerTable();
  files::Statement game = session.Db().Prepare(
      "INSERT INTO Game (ID, Event, Date, Board, North, East, South, West, Dealer, Vulnerable, "
      "Deal, Scoring, Declarer, Contract, Result, Auction, Score, OptimumResult, OptimumScore, "
      "Lead) VALUES (?1, 'Bench', ?2, ?3, ?4, ?5, ?6, ?7, 'N', 'None', ?8, ?9, 'S', ?10, '9', "
      "'N,1NT,Pass,3NT,Pass,Pass,Pass', ?11, ?12, ?13, '1')");
  files::Statement player = session.Db().Prepare(
      "INSERT INTO Player VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?15,?14)");
  for (int id = 1; id <= count; ++id) {
    const bool mp = id % 5 == 0;
    const std::string contract = std::to_string(level(rng)) + strains[strain(rng)];
    const std::string par = std::to_string(level(rng)) + strains[strain(rng)] + " NS";
    const std::array<std::string, 4> names = {
        "P" + std::to_string(name(rng)), "P" + std::to_string(name(rng)),
        "P" + std::to_string(name(rng)), "P" + std::to_string(name(rng))};
    char date[16];
    // Month and day come from the ID alone: 1 + id % 12 stays in 1..12 and 1 + id % 28 stays in
    // 1..28, so every date is a real one.
    std::snprintf(date, sizeof date, "2026.%02d.%02d", 1 + id % 12, 1 + id % 28);
    const int s = score(rng);
    game.Bind(1, id).Bind(2, date).Bind(3, std::to_string(1 + id % 36));
    for (int k = 0; k < 4; ++k) game.Bind(4 + k, names[k]);
    game.Bind(8, kDeal).Bind(9, mp ? "MP" : "IMP").Bind(10, contract).Bind(11, std::to_string(s));
    game.Bind(12, par).Bind(13, "NS " + std::to_string(score(rng)));
    game.Run();
    char result[16];
    if (mp) {
      // A draw of 5025 from pct becomes "50.25%"; the IMP branch writes a whole number with ".00",
      // such as "-3.00".
      std::snprintf(result, sizeof result, "%.2f%%", pct(rng) / 100.0);
    } else {
      std::snprintf(result, sizeof result, "%d.00", imps(rng));
    }
    char bidding[8];
    const int v = verdict(rng);
    // A verdict of -1 is written "-01" and any other as two digits, 7 becoming "07".
    std::snprintf(bidding, sizeof bidding, v < 0 ? "-01" : "%02d", v);
    // The Player row names the seats in the order South, North, West, East, taken from the Game
    // row's North, East, South, West draws.
    player.Bind(1, id).Bind(2, names[2]).Bind(3, names[0]).Bind(4, names[3]).Bind(5, names[1]);
    // Every seventeenth deal has "-" as its contract; the rest repeat the Game contract with
    // declarer South making exactly.
    player.Bind(6, id % 17 == 0 ? "-" : contract + " S =").Bind(7, std::to_string(s));
    player.Bind(8, result).Bind(9, std::to_string(score(rng))).Bind(10, std::to_string(imps(rng)));
    player.Bind(11, bidding).Bind(12, "-").Bind(13, std::to_string(fp(rng))).Bind(14, "0");
    player.Bind(15, RandomCodes(codeRng));
    player.Run();
    if (id % 10 == 0) session.SetData(std::to_string(id), "Link", std::to_string(id) + "-17000");
  }
  session.Commit();
}

}  // namespace zarvo::bench
