/*
 * Judges a deal's auction against double dummy results and turns the judgement into a verdict
 * number, its translated label and its two-digit code. VerdictDealOf checks a loaded record and
 * copies what the rules need into a TVerdictDeal. DDBiddingVerdict then builds a VerdictRules: its
 * constructor derives every figure once (side offsets, scores as played, each side's best and
 * highest makeable contract), and Judge runs Main. Main handles a passed-out deal or a par result
 * itself, and otherwise hands over to FellShort or LetThemReachPar; each records the rule it
 * stopped at in the verdict's step.
 */
#include "analysis/dd_bidding.h"

#include <cstdio>
#include <cstdlib>

#include "files/game_columns.h"
#include "host/tr.h"
#include "model/scoring.h"

namespace zarvo::analysis {

using model::handtype;
using model::TBid;

namespace {

constexpr TBid k3NT = 17;
constexpr TBid k1NT = 7;
// Adding this to a bid index gives the doubled form of the same contract, the form TVerdictDeal's
// contract stores.
constexpr int kDoubled = 36;

// One side's trick count in a strain and the hand of that side that takes them.
struct PairTricks {
  int tricks = 0;
  handtype seat = model::North;
};

// The rules of the verdict over one deal; every name follows the terms of the rules.
class VerdictRules {
 public:
  // The constructor fixes every figure the rules read, so the rule methods stay const; all scores
  // are seen from the declarer's side.
  VerdictRules(const TVerdictDeal& deal, int bottomSeat) : m_deal(deal) {
    D = deal.declarer;
    E = model::NextSeat(D);
    C = deal.contract;
    X = model::BaseBid(C);
    L = model::BidLevel(X);
    S = model::BidStrain(X);
    doubling = model::BidDoubling(C);
    vulD = model::IsVulnerable(deal.vulnerability, D);
    vulE = model::IsVulnerable(deal.vulnerability, E);
    T = deal.table[D][S];
    // The stored par score is North-South's; it is kept when SideCode(D) is 1 and negated
    // otherwise, so that it is read from the declarer's side like act.
    par = model::SideCode(D) == 1 ? deal.parScoreNS : -deal.parScoreNS;
    PC = deal.parContract;
    PX = model::BaseBid(PC);
    pdSide = model::ArePartners(D, deal.parDeclarer);
    // offD is added to a verdict blamed on the declaring side and offE to one blamed on the
    // defenders: 0 selects the "We" labels 1..11 and 11 the "They" labels 12..22, so 11 + 2 gives
    // 13, "They missed game".
    offD = model::ArePartners(D, bottomSeat) ? 0 : 11;
    offE = 11 - offD;

    const bool passed = X == model::kBidPass;
    // act scores a failing undoubled contract as if doubled: at level 4 (L 4) with T 9, 9 < 10, so
    // C + kDoubled is scored. actAsBid keeps the score as bid, and a passed-out deal scores 0 in
    // both.
    const TBid actual = !passed && doubling == 0 && T < L + 6 ? C + kDoubled : C;
    act = passed ? 0 : Score(actual, D, T, vulD);
    actAsBid = passed ? 0 : Score(C, D, T, vulD);
    declaring = SideOf(D, vulD);
    defending = SideOf(E, vulE);
  }

  TVerdict Judge() {
    TVerdict verdict;
    verdict.value = Main(verdict.step);
    // Only the "defend 2f" step returns kNoVerdict, and only it marks the deal undecided.
    verdict.undecided = verdict.step == "defend 2f";
    verdict.tricks = T;
    verdict.par = par;
    verdict.act = act;
    verdict.actAsBid = actAsBid;
    verdict.declaring = declaring;
    verdict.defending = defending;
    return verdict;
  }

 private:
  static int Score(TBid contract, handtype seat, int tricks, bool vul) {
    return model::DeclarerScore(contract, seat, tricks, vul);
  }

  // The larger of two partners' tricks; the partner of `seat` only when strictly more.
  PairTricks Pair(handtype seat, int strain) const {
    const handtype partner = model::PartnerSeat(seat);
    const int own = m_deal.table[seat][strain];
    const int other = m_deal.table[partner][strain];
    // On equal tricks `seat` itself is kept.
    return other > own ? PairTricks{other, partner} : PairTricks{own, seat};
  }

  // For each strain in which the side takes at least 7 tricks, it bids the level those tricks make
  // (10 tricks in a strain gives level 4) and scores it from the better hand. best uses >=, so a
  // later strain wins a tied score, and high is the largest bid index. A side with no such strain
  // keeps pass and 0.
  TSideContracts SideOf(handtype seat, bool vul) const {
    TSideContracts side;
    bool any = false;
    for (int strain = model::Clubs; strain <= model::NoTrump; ++strain) {
      const PairTricks p = Pair(seat, strain);
      if (p.tricks < 7) continue;
      const TBid c = model::MakeBid(p.tricks - 6, strain);
      const int e = Score(c, p.seat, p.tricks, vul);
      if (!any || e >= side.bestScore) side.best = c, side.bestScore = e;
      if (!any || c > side.high) side.high = c, side.highScore = e;
      any = true;
    }
    return side;
  }

  // Ranks a bid index so that contracts can be compared. The last test reads the doubling of the
  // contract played, not that of `index`, so a doubled contract lifts most low indexes to rank 1.
  int Class(TBid index) const {
    if (index >= 33 && index <= 37) return 3;
    if (index >= 28 && index <= 32) return 2;
    if (index == k3NT || (index >= 20 && index <= 27)) return 1;
    if ((doubling == 1 && index >= 10) || (doubling == 2 && index != 3 && index != 4)) return 1;
    return 0;
  }

  // Returns the verdict before the offset is added. It gives 5 (missed best contract) when the
  // declaring side made a plus score within 80 of par in a contract of the same rank as its best.
  // It gives 9 (wrong side) when the side's best and highest contract was played, scored against
  // the side, and D took fewer tricks than D's partner in S. Otherwise the index ranges pick 2
  // game, 3 small slam, 4 grand slam or 1 partial.
  int MissedKind(TBid index, bool declaringSide) const {
    if (declaringSide && std::abs(par - act) <= 80 && X != model::kBidPass &&
        Class(X) == Class(declaring.best) && act > 0) {
      return 5;
    }
    const TSideContracts& side = declaringSide ? declaring : defending;
    const bool actAgainst = declaringSide ? act < 0 : act > 0;
    if (actAgainst && side.best == X && X >= side.high && side.high > 22 &&
        side.highScore == side.bestScore && T < m_deal.table[model::PartnerSeat(D)][S]) {
      return 9;
    }
    if (index == k3NT || (index >= 20 && index <= 27)) return 2;
    if (index >= 28 && index <= 32) return 3;
    if (index >= 33 && index <= 37) return 4;
    return 1;
  }

  // Each bid is scored from D with the declaring side's double dummy tricks in its own strain;
  // equal bids match at once.
  bool SameScore(TBid a, TBid b) const {
    if (a == b) return true;
    const int strainA = model::BidStrain(a), strainB = model::BidStrain(b);
    return Score(a, D, Pair(D, strainA).tricks, vulD) == Score(b, D, Pair(D, strainB).tricks, vulD);
  }

  // The played contract's doubling picks 7, "overbid - doubled", or 6, "overbid - undoubled".
  int Overbid() const { return offD + (doubling > 0 ? 7 : 6); }

  // The strain in which E's side takes the most tricks among strains first..NoTrump (a later
  // strain wins a tie).
  int BestStrainOfE(int first) const {
    int best = first;
    for (int strain = first; strain <= model::NoTrump; ++strain) {
      if (Pair(E, strain).tricks >= Pair(E, best).tricks) best = strain;
    }
    return best;
  }

  // Asks whether the defenders gain by outbidding C in their best strain and going down doubled. n
  // is the trick count that outbids C, one level higher for a strain ranking at or below S. Past
  // 13, only a higher strain at the same level is tried, and nothing ranks above no-trump.
  // Example: act 620, sacrifice scoring -300 for them; -300 > -620, so it pays.
  bool DefendersProfitableSacrifice() const {
    if (!(doubling == 0 || par >= act)) return false;
    int strain = BestStrainOfE(model::Clubs);
    // A strain ranking below or with C's own must go one level higher to outbid it.
    int n = strain <= S ? L + 7 : L + 6;
    if (n >= 14) {
      if (S == model::NoTrump) return false;
      strain = BestStrainOfE(S + 1);
      n = L + 6;
    }
    const PairTricks p = Pair(E, strain);
    // A side that takes more than n tricks would make its contract, so it is not sacrificing.
    if (n < p.tricks) return false;
    const TBid sacrifice = model::MakeBid(n - 6, strain, 1);
    return Score(sacrifice, p.seat, p.tricks, vulE) > -act;
  }

  bool CheapSacrifice() const {
    // Needs C below index 7 (k1NT), defenders with no making contract, act over 100 and defenders
    // not vulnerable. Any call from just above C up to 1NT in which the defenders take exactly 6
    // tricks then counts.
    if (!(X < 7 && defending.best == model::kBidPass && act > 100 && !vulE)) return false;
    for (TBid call = C + 1; call <= k1NT; ++call) {
      if (Pair(E, model::BidStrain(call)).tricks == 6) return true;
    }
    return false;
  }

  // Tries the declaring side in the five calls above X, or every call up to index 36 when X is at
  // the seven level. Each is scored doubled when it would go down, and one that beats both act and
  // the defenders' best score counts.
  bool SacrificeUp() const {
    const TBid last = L < 7 ? X + 5 : 36;
    for (TBid call = X + 1; call <= last; ++call) {
      const PairTricks p = Pair(D, model::BidStrain(call));
      const TBid c = p.tricks < model::BidLevel(call) + 6 ? call + kDoubled : call;
      const int score = Score(c, p.seat, p.tricks, vulD);
      if (score > act && score > -defending.bestScore) return true;
    }
    return false;
  }

  // Bids on in the strain of the side's highest makeable contract, at the first level that outbids
  // C, scored doubled with that contract's tricks. It pays only when it beats the defenders' best
  // and reaches par. It is refused past the seven level and when par lies in that strain at a
  // lower level.
  bool HigherSacrificePays() const {
    const TBid h = declaring.high;
    const int lh = model::BidLevel(h);
    const int sh = model::BidStrain(h);
    const int d = sh > S ? L : L + 1;
    if (d > 7) return false;
    if (model::IsContractBid(PX) && model::BidStrain(PX) == sh && model::BidLevel(PX) < d)
      return false;
    const int f = Score(model::MakeBid(d, sh, 1), D, lh + 6, vulD);
    return f > -defending.bestScore && f >= par;
  }

  int Main(std::string& step) const {
    if (X == model::kBidPass) {
      step = "main 1";
      if (par == 0) return 0;
      // The side is held to have missed its contract when both sides share a best contract or the
      // defenders' highest lies below the declaring side's. The missed contract is that side's 3NT
      // when it is its best and the other side cannot reach 3NT; otherwise it is its highest.
      const bool ours = declaring.best == defending.best || defending.high < declaring.high;
      const TSideContracts& side = ours ? declaring : defending;
      const TSideContracts& other = ours ? defending : declaring;
      const int offset = ours ? offD : offE;
      if (side.best == k3NT && other.high < k3NT) return offset + MissedKind(side.best, ours);
      return offset + MissedKind(side.high, ours);
    }
    // Par was reached when act equals par, is plus or doubled, the defenders could make nothing as
    // high as X and had no profitable sacrifice. Even then, a missed cheap sacrifice gives offE +
    // 8.
    if (act == par && (act > 0 || doubling > 0) && defending.high < X &&
        !DefendersProfitableSacrifice()) {
      step = "main 2";
      return CheapSacrifice() ? offE + 8 : 0;
    }
    // Scoring below par as bid means the declaring side fell short; otherwise the defenders let
    // them reach par or better.
    return actAsBid < par ? FellShort(step) : LetThemReachPar(step);
  }

  // The steps run in order and the first that fits decides, so reordering them changes verdicts.
  int FellShort(std::string& step) const {
    const int offset = offD;
    const PairTricks pd = Pair(D, S);
    if (pd.seat != D) {
      // D's partner takes more tricks in S, so the contract is scored from partner, doubled when
      // it would fail. Wrong side (9) follows when that reaches both act and par and the side had
      // no better-scoring higher best.
      const TBid c = pd.tricks >= L + 6 ? X : (doubling == 0 ? C + kDoubled : C);
      const int a = Score(c, pd.seat, pd.tricks, vulD);
      if (a >= act && a >= par && !(declaring.bestScore > a && declaring.best > X)) {
        step = "short 1";
        return offset + 9;
      }
    }
    const TBid best = declaring.best, high = declaring.high;
    if (pdSide && (X == PX || X == best || SameScore(best, X))) {
      step = "short 2";
      // When the highest contract beats act by more than 80 and X is not par, X at or above best
      // is an overbid; below best, it missed best.
      if (declaring.highScore - act > 80 && X != PX) {
        return X >= best ? Overbid() : offset + MissedKind(best, true);
      }
      return offset + MissedKind(high, true);
    }
    if (SameScore(best, high) && best <= X && X < high) {
      step = "short 3";
      return offset + MissedKind(high, true);
    }
    if (X < best) {
      step = "short 4";
      return offset + MissedKind(best, true);
    }
    if (X <= high) {
      step = "short 5";
      if (Class(X) < Class(best)) return offset + MissedKind(best, true);
      return offset + MissedKind(PX < X ? PX : high, true);
    }
    // Steps 6a to 6c give a missed sacrifice (8) when par is negative for the declaring side and
    // bidding on would have paid.
    if (par < 0 && X < PX && pdSide) {
      step = "short 6a";
      return offset + 8;
    }
    if (par < 0 && X < PX && (-defending.bestScore < act || SacrificeUp())) {
      step = "short 6b";
      return offset + 8;
    }
    if (pdSide && par < 0 && HigherSacrificePays()) {
      step = "short 6c";
      return offset + 8;
    }
    if (!pdSide && best < X && X < PX && act > 0) {
      step = "short 6d";
      return offset + MissedKind(best, true);
    }
    // When no earlier step fits, the contract counts as an overbid.
    step = "short 6e";
    return Overbid();
  }

  int LetThemReachPar(std::string& step) const {
    const int offset = offE;
    // A doubled contract that still scores plus for the declarer: the defenders doubled a making
    // contract.
    if (doubling > 0 && act >= 1) {
      step = "defend 1";
      return offset + 11;
    }
    // An undoubled contract whose penalty, -act, exceeds anything the defenders could score
    // themselves: they missed a double.
    if (!(doubling > 0 || defending.bestScore >= -act)) {
      step = "defend 3";
      return offset + 10;
    }
    if (X < defending.best) {
      step = "defend 2a";
      return offset + MissedKind(defending.best, false);
    }
    if (X < defending.high) {
      step = "defend 2b";
      // A doubled contract that made par as the par contract counts as par, even though the
      // defenders could bid higher.
      if (doubling > 0 && act == par && PC == C) return 0;
      if (defending.highScore < -act) return offset + 10;
      return offset + MissedKind(defending.high, false);
    }
    if (DefendersProfitableSacrifice()) {
      step = "defend 2c";
      return offset + 8;
    }
    if (act > par && par > 0) {
      step = "defend 2d";
      return offset + 8;
    }
    if (defending.best < X) {
      step = "defend 2e";
      return offset + 10;
    }
    // The rules give no verdict here; claiming "Par was bid" would be wrong.
    step = "defend 2f";
    return kNoVerdict;
  }

  const TVerdictDeal& m_deal;
  handtype D, E;
  TBid C, X, PC, PX;
  int L, S, doubling, T, par, act, actAsBid, offD, offE;
  bool vulD, vulE, pdSide;
  TSideContracts declaring, defending;
};

// One cell outside 0..13 and the deal is not judged.
bool TableKnown(const formats::DDTableArray& table) {
  for (const auto& seat : table) {
    for (int tricks : seat) {
      if (tricks < 0 || tricks > 13) return false;
    }
  }
  return true;
}

bool Missing(const std::string& value) {
  return value.empty() || value == "?";
}

}  // namespace

std::string VerdictLabel(int verdict) {
  static constexpr const char* kLabels[kVerdictCount] = {
      host::TrNoop("Par was bid"),
      host::TrNoop("We missed partial"),
      host::TrNoop("We missed game"),
      host::TrNoop("We missed small slam"),
      host::TrNoop("We missed grand slam"),
      host::TrNoop("We missed best contract"),
      host::TrNoop("We overbid - undoubled"),
      host::TrNoop("We overbid - doubled"),
      host::TrNoop("We missed sacrifice"),
      host::TrNoop("We wrong-side contract"),
      host::TrNoop("We missed double"),
      host::TrNoop("We doubled making contract"),
      host::TrNoop("They missed partial"),
      host::TrNoop("They missed game"),
      host::TrNoop("They missed small slam"),
      host::TrNoop("They missed grand slam"),
      host::TrNoop("They missed best contract"),
      host::TrNoop("They overbid - undoubled"),
      host::TrNoop("They overbid - doubled"),
      host::TrNoop("They missed sacrifice"),
      host::TrNoop("They wrong-side contract"),
      host::TrNoop("They missed double"),
      host::TrNoop("They doubled making contract"),
  };
  return verdict >= 0 && verdict < kVerdictCount ? host::Tr(kLabels[verdict]) : "-";
}

std::string VerdictCode(int verdict) {
  char text[8];
  // "%2.2d" prints at least two digits: 7 gives "07", and the -1 fallback gives "-01".
  std::snprintf(text, sizeof text, "%2.2d", verdict >= 0 && verdict < kVerdictCount ? verdict : -1);
  return text;
}

TVerdict DDBiddingVerdict(const TVerdictDeal& deal, int bottomSeat) {
  return VerdictRules(deal, bottomSeat).Judge();
}

// The checks run in this order, so a deal that fails several reports the first. deal is written
// only when the result is None.
TUnjudged VerdictDealOf(const files::TFillRecord& record, TVerdictDeal& deal) {
  if (!record.Valid) return TUnjudged::Invalid;
  const bool passed = record.Contract == model::kBidPass;
  // A contract "-" reads as a pass but says that the deal has none.
  const std::string& contract = record.Tag(files::gcContract);
  if (record.ResultText == "-" || contract == "-" || contract == "?" ||
      (!passed && !model::IsContractBid(record.Contract)))
    return TUnjudged::NoContract;
  if (!TableKnown(record.DDTable)) return TUnjudged::TableUnknown;
  if (record.ParText.empty() || Missing(record.Tag(files::gcOptimumScore)))
    return TUnjudged::ParUnknown;
  deal.contract = record.Contract;
  deal.declarer = record.Declarer;
  deal.vulnerability = record.Vulnerability;
  deal.table = record.DDTable;
  deal.parContract = record.ParContract;
  deal.parDeclarer = record.ParDeclarer;
  deal.parScoreNS = record.ParScore;
  return TUnjudged::None;
}

TVerdict DDBiddingVerdict(const files::TFillRecord& record, int bottomSeat) {
  TVerdictDeal deal;
  // A refused record gives a default TVerdict: kNoVerdict with an empty step.
  if (VerdictDealOf(record, deal) != TUnjudged::None) return {};
  return DDBiddingVerdict(deal, bottomSeat);
}

std::string UndecidedMessage(const std::string& id) {
  return host::Fill(host::Tr("Shouldn' get here. Deal #: %1"), {id});
}

}  // namespace zarvo::analysis
