#include "par.h"

#include <algorithm>
#include <array>
#include <set>

namespace zarvo::solver {

namespace {

constexpr int kBids = 35;
constexpr char kStrainLetters[] = "CDHSN";
constexpr const char* kSeatLetters[] = {"N", "E", "S", "W"};

// Bids are numbered 1..35 from 1C to 7NT; strain 0 clubs .. 4 no-trump.
int LevelOf(int bid) {
  return (bid - 1) / 5 + 1;
}
int StrainOf(int bid) {
  return (bid - 1) % 5;
}
// The table's strain order is spades, hearts, diamonds, clubs, no-trump.
int TableStrain(int strain) {
  return strain == 4 ? 4 : 3 - strain;
}

bool SideVulnerable(int side, int vulnerable) {
  return vulnerable == 1 || (vulnerable == 2 && side == 0) || (vulnerable == 3 && side == 1);
}

class ParSearch {
 public:
  ParSearch(const int tricks[5][4], int vulnerable) : m_tricks(tricks), m_vulnerable(vulnerable) {
    for (auto& v : m_memo) v = kUnknown;
  }

  int SideTricks(int bid, int side) const {
    int strain = TableStrain(StrainOf(bid));
    return std::max(m_tricks[strain][side], m_tricks[strain][side + 2]);
  }

  // The final contract's score from North-South's view.
  int Outcome(int bid, int side) const {
    int score = ParContractScore(LevelOf(bid), StrainOf(bid), SideTricks(bid, side),
                                 SideVulnerable(side, m_vulnerable));
    return side == 0 ? score : -score;
  }

  // The auction so far: highest bid (0 none) by `side`, `turn` to call, `passes` since.
  int Value(int bid, int side, int turn, int passes) {
    if (bid == 0 && passes == 4) return 0;
    if (bid > 0 && passes == 3) return Outcome(bid, side);
    int& memo = m_memo[Index(bid, side, turn, passes)];
    if (memo != kUnknown) return memo;
    const int mover = turn & 1;
    int best = Value(bid, side, (turn + 1) & 3, passes + 1);
    for (int next = bid + 1; next <= kBids; ++next) {
      int v = Value(next, mover, (turn + 1) & 3, 0);
      best = mover == 0 ? std::max(best, v) : std::min(best, v);
    }
    return memo = best;
  }

  // Collects the final contracts of every auction in which each call is optimal.
  void Collect(int bid, int side, int turn, int passes, std::set<std::pair<int, int>>& finals) {
    if ((bid == 0 && passes == 4) || (bid > 0 && passes == 3)) {
      finals.insert({bid, side});
      return;
    }
    if (!m_visited.insert(Index(bid, side, turn, passes)).second) return;
    const int value = Value(bid, side, turn, passes);
    const int mover = turn & 1;
    if (Value(bid, side, (turn + 1) & 3, passes + 1) == value)
      Collect(bid, side, (turn + 1) & 3, passes + 1, finals);
    for (int next = bid + 1; next <= kBids; ++next)
      if (Value(next, mover, (turn + 1) & 3, 0) == value)
        Collect(next, mover, (turn + 1) & 3, 0, finals);
  }

  // A doubled contract is a sacrifice only when it outbids a contract that would score
  // more for the other side, and the other side has nothing higher that would. An auction
  // can also end in a cheaper doubled contract that merely costs the same (the other side
  // gives up outbidding it because the sacrifice would follow anyway): no par contract.
  bool IsSacrifice(int bid, int side) const {
    const int penalty = -ParContractScore(LevelOf(bid), StrainOf(bid), SideTricks(bid, side),
                                          SideVulnerable(side, m_vulnerable));
    const int other = 1 - side;
    auto beats = [&](int contract) {
      const int tricks = SideTricks(contract, other);
      return tricks >= LevelOf(contract) + 6 &&
             ParContractScore(LevelOf(contract), StrainOf(contract), tricks,
                              SideVulnerable(other, m_vulnerable)) > penalty;
    };
    bool outbids = false;
    for (int lower = 1; lower < bid; ++lower) outbids = outbids || beats(lower);
    for (int higher = bid + 1; higher <= kBids; ++higher)
      if (beats(higher)) return false;
    return outbids;
  }

  bool Makes(int bid, int side) const { return SideTricks(bid, side) >= LevelOf(bid) + 6; }

  std::string Text(int bid, int side) const {
    const int strain = TableStrain(StrainOf(bid));
    const int first = m_tricks[strain][side], second = m_tricks[strain][side + 2];
    const int tricks = std::max(first, second);
    const int need = LevelOf(bid) + 6;
    std::string text = std::to_string(LevelOf(bid)) + kStrainLetters[StrainOf(bid)];
    if (tricks < need) text += "*";
    text += "-";
    if (first == second)
      text += side == 0 ? "NS" : "EW";
    else
      text += kSeatLetters[first > second ? side : side + 2];
    if (tricks != need) {
      text += tricks > need ? '+' : '-';
      text += std::to_string(tricks > need ? tricks - need : need - tricks);
    }
    return text;
  }

 private:
  static constexpr int kUnknown = 1 << 30;
  static int Index(int bid, int side, int turn, int passes) {
    return ((bid * 2 + side) * 4 + turn) * 5 + passes;
  }

  const int (*m_tricks)[4];
  int m_vulnerable;
  std::array<int, (kBids + 1) * 2 * 4 * 5> m_memo;
  std::set<int> m_visited;
};

}  // namespace

int ParContractScore(int level, int strain, int tricks, bool vulnerable) {
  const int need = level + 6;
  if (tricks < need) {
    const int down = need - tricks;
    if (vulnerable) return -(200 + 300 * (down - 1));
    if (down <= 3) return -(down == 1 ? 100 : down == 2 ? 300 : 500);
    return -(500 + 300 * (down - 3));
  }
  const int perTrick = strain <= 1 ? 20 : 30;
  const int trickPoints = strain == 4 ? 40 + 30 * (level - 1) : perTrick * level;
  int score = trickPoints + (trickPoints >= 100 ? (vulnerable ? 500 : 300) : 50);
  if (level == 6) score += vulnerable ? 750 : 500;
  if (level == 7) score += vulnerable ? 1500 : 1000;
  return score + (tricks - need) * perTrick;
}

ParOutcome DealerParOutcome(const int tricks[5][4], int dealer, int vulnerable) {
  ParSearch search(tricks, vulnerable);
  ParOutcome outcome;
  outcome.score = search.Value(0, 0, dealer, 0);
  std::set<std::pair<int, int>> finals;
  search.Collect(0, 0, dealer, 0, finals);
  // Keep the lowest level of each strain and side: a higher one scores the same only by
  // bidding what would have been overtricks.
  std::set<std::pair<int, int>> seen;  // (strain, side)
  for (bool strict : {true, false}) {
    for (auto [bid, side] : finals) {
      if (bid == 0) continue;
      if (strict && !search.Makes(bid, side) && !search.IsSacrifice(bid, side)) continue;
      if (!seen.insert({StrainOf(bid), side}).second) continue;
      outcome.contracts.push_back(search.Text(bid, side));
    }
    if (!outcome.contracts.empty()) break;
  }
  if (outcome.contracts.empty()) outcome.contracts.push_back("pass");
  return outcome;
}

}  // namespace zarvo::solver
