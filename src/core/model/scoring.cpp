/*
 * Scores duplicate bridge contracts and turns results into IMPs and printed figures. DeclarerScore
 * works from level, strain, doubling, tricks and vulnerability using tables indexed by strain or
 * by vulnerability (0 not, 1 vulnerable), and ContractScore turns that to North-South's view; the
 * other functions convert or format finished scores.
 */
#include "model/scoring.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zarvo::model {

namespace {

constexpr std::array<int, 5> kTrickValue{20, 20, 30, 30, 30};
constexpr std::array<int, 2> kDoubledOvertrick{100, 200};
constexpr std::array<int, 2> kSmallSlam{500, 750};
constexpr std::array<int, 2> kGrandSlam{1000, 1500};
constexpr std::array<int, 2> kGame{300, 500};
constexpr int kPartScore = 50;
constexpr std::array<int, 25> kImpThresholds{20,   50,   90,   130,  170,  220,  270,  320,  370,
                                             430,  500,  600,  750,  900,  1100, 1300, 1500, 1750,
                                             2000, 2250, 2500, 3000, 3500, 4000, 99999};

}  // namespace

int DeclarerScore(TBid contract, handtype /*declarer*/, int tricks, bool vulnerable) {
  const int level = BidLevel(contract);
  if (contract < 0 || level == 0) return 0;
  const tTrump strain = BidStrain(contract);
  const int x = BidDoubling(contract);
  const int v = vulnerable ? 1 : 0;
  const int over = tricks - (level + 6);

  if (over >= 0) {
    // No trump adds 10 to the first trick, so 3NT reaches 100 and earns the game bonus.
    int contractPoints = level * kTrickValue[strain] + (strain == NoTrump ? 10 : 0);
    if (x > 0) contractPoints *= 2 * x;
    // The 50 for making a doubled contract rides in with the overtricks: 2S doubled just made, not
    // vulnerable, scores 120 + 50 + 300 = 470.
    const int overtricks =
        x == 0 ? over * kTrickValue[strain] : (over * kDoubledOvertrick[v] + 50) * x;
    int bonus = contractPoints >= 100 ? kGame[v] : kPartScore;
    if (level == 6) bonus += kSmallSlam[v];
    if (level == 7) bonus += kGrandSlam[v];
    return contractPoints + overtricks + bonus;
  }

  const int n = -over;
  int penalty;
  if (x == 0) {
    penalty = (vulnerable ? 100 : 50) * n;
  } else {
    // Doubled undertricks not vulnerable cost 100, then 200 each, then 300 from the fourth: down
    // four is 400 + 300 + 100 = 800.
    penalty = vulnerable ? 200 * n + 100 * std::max(0, n - 1)
                         : 100 * n + 100 * std::max(0, n - 1) + 100 * std::max(0, n - 3);
    if (x == 2) penalty *= 2;
  }
  return -penalty;
}

int ContractScore(TBid contract, handtype declarer, int tricks, bool vulnerable) {
  const int score = DeclarerScore(contract, declarer, tricks, vulnerable);
  return declarer == East || declarer == West ? -score : score;
}

bool IsVulnerable(TVul vul, handtype seat) {
  switch (vul) {
    case VulBoth:
      return true;
    case VulNS:
      return seat == North || seat == South;
    case VulEW:
      return seat == East || seat == West;
    default:
      return false;
  }
}

int IMPsFromDiff(int diff) {
  // Counts thresholds not above the difference: 100 passes 20, 50 and 90 and stops at 130, giving
  // 3 IMPs; llabs on a long long avoids overflow for the lowest int.
  const long long d = std::llabs(static_cast<long long>(diff));
  // The last threshold only closes the table: 24 IMPs is the most a difference gives.
  int i = 0;
  while (i < 24 && kImpThresholds[i] <= d) ++i;
  return diff < 0 ? -i : i;
}

std::string FormatTwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string s = buffer;
  // A value that rounds to zero is written without its sign.
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string GetIMPandStr(double aScore, bool flip) {
  return FormatTwoDecimals(flip ? -aScore : aScore);
}

std::string GetMPandStr(double aScore, bool flip) {
  return FormatTwoDecimals(flip ? 100 - aScore : aScore) + "%";
}

double MatchpointPercentNS(double mpNS, double mpEW) {
  const double sum = mpNS + mpEW;
  return sum > 0 ? mpNS * 100 / sum : 0;
}

}  // namespace zarvo::model
