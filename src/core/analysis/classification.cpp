/*
 * Turns one deal record into a string of filter codes, one character per category: 'A' plus n
 * picks the n-th label of that category, and '-' means no value. A Classifier built on the record
 * and the bottom seat runs once. Run checks for a contract, reads the auction for the opener,
 * responder and first overcall, then sets hand, lead, scoring and double-dummy categories, several
 * of which use fields set earlier. The label lists in AllLabels fix how many values each category
 * has, which bounds both Set and FilterValueCount.
 */
#include "analysis/classification.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "files/game_columns.h"
#include "host/tr.h"
#include "model/bids.h"
#include "model/cards.h"
#include "model/scoring.h"

namespace zarvo::analysis {

using model::handtype;
using model::TBid;

namespace {

using Labels = std::vector<std::string>;

// Calls label with 0 to count − 1 in order.
Labels Range(int count, const std::function<std::string(int)>& label) {
  Labels labels;
  for (int v = 0; v < count; ++v) labels.push_back(label(v));
  return labels;
}

// " 0" .. " 9", "10" .. "22", "23+".
Labels HcpLabels() {
  // 0 to 22 points each get their own label, single digits padded to two characters; index 23
  // collects the rest.
  return Range(24, [](int v) {
    if (v == 23) return std::string("23+");
    return (v < 10 ? " " : "") + std::to_string(v);
  });
}

Labels LengthLabels(char suit) {
  return Range(8, [suit](int v) {
    return (v == 7 ? std::string("7+") : std::to_string(v)) + "!" + std::string(1, suit);
  });
}

Labels ImpLabels() {
  // Index v shows v − 12 IMPs, so index 15 reads " 3" and index 9 reads "-3"; the two ends gather
  // everything beyond ±12.
  return Range(25, [](int v) {
    const int imps = v - 12;
    if (v == 0) return std::string("<=-12");
    if (v == 24) return std::string(">=12");
    if (imps > 0) return " " + std::to_string(imps);
    return std::to_string(imps);
  });
}

const std::vector<Labels>& AllLabels() {
  // Built once on first use. A category with no list here, such as tfcPartners or tfcAuction, has
  // zero values, so Set writes '-' for it.
  static const std::vector<Labels> labels = [] {
    std::vector<Labels> all(kFilterCodeCount);
    all[tfcWho] = {host::TrNoop("We Open"), host::TrNoop("They Open"), host::TrNoop("Pass Out")};
    all[tfcScores] = {host::TrNoop("With scores"), host::TrNoop("Without scores")};
    all[tfcDeclarer] = {host::TrNoop("We Declare"), host::TrNoop("They Declare")};
    all[tfcPGS] = {host::TrNoop("Partial bid"), host::TrNoop("Game bid"), host::TrNoop("Slam bid")};
    all[tfcMade] = {host::TrNoop("Contract Made"), host::TrNoop("Contract Defeated")};
    all[tfcDbl] = {host::TrNoop("Undoubled"), host::TrNoop("I double"),
                   host::TrNoop("Partner doubles"), host::TrNoop("They double")};
    all[tfcIMPs] = {host::TrNoop("IMPs"), host::TrNoop("Match Points")};
    all[tfcWhere] = {host::TrNoop("Master Bridge Club"), host::TrNoop("BBO Tournament"),
                     host::TrNoop("Team Game"), host::TrNoop("Other")};
    all[tfcOpens] = {host::TrNoop("I open"), host::TrNoop("Partner opens"),
                     host::TrNoop("LHO opens"), host::TrNoop("RHO opens")};
    all[tfcBids] = {host::TrNoop("Passout"),
                    "1!c",
                    "1!d",
                    "1!h",
                    "1!s",
                    "1!N",
                    "2!c",
                    "2!d",
                    "2!h",
                    "2!s",
                    "2!N",
                    host::TrNoop("3 level"),
                    host::TrNoop("4 level & up")};
    all[tfcOpenPos] = {host::TrNoop("Open in 1st Position"), host::TrNoop("Open in 2nd Position"),
                       host::TrNoop("Open in 3rd Position"), host::TrNoop("Open in 4th Position")};
    all[tfcVul] = {host::TrNoop("We NV vs. NV"), host::TrNoop("We NV vs. Vul"),
                   host::TrNoop("We Vul vs. NV"), host::TrNoop("We Vul vs Vul")};
    all[tfcDecVul] = {host::TrNoop("Declarer NV vs. NV"), host::TrNoop("Declarer NV vs. Vul"),
                      host::TrNoop("Declarer Vul vs. NV"), host::TrNoop("Declarer Vul vs Vul")};
    all[tfcFinalDec] = {host::TrNoop("Passout"), host::TrNoop("I declare"),
                        host::TrNoop("Partner declares"), host::TrNoop("LHO declares"),
                        host::TrNoop("RHO declares")};
    all[tfcContract] = {host::TrNoop("Passout"),
                        "< 1!N",
                        "1!N",
                        host::TrNoop("2 level"),
                        host::TrNoop("3 suit"),
                        "3!N",
                        host::TrNoop("4 minor"),
                        host::TrNoop("4 Major"),
                        "4!N",
                        host::TrNoop("5 minor"),
                        host::TrNoop("5 Major"),
                        "5!N",
                        host::TrNoop("6 level"),
                        host::TrNoop("7 level")};
    all[tfcResult] = {host::TrNoop("Down 3+"),      host::TrNoop("Down 2"),
                      host::TrNoop("Down 1"),       host::TrNoop("Made"),
                      host::TrNoop("1 overtrick"),  host::TrNoop("2 overtricks"),
                      host::TrNoop("3+ overtricks")};
    all[tfcOC] = {host::TrNoop("I overcall"), host::TrNoop("Partner overcalls"),
                  host::TrNoop("LHO overcalls"), host::TrNoop("RHO overcalls")};
    all[tfcOCType] = {host::TrNoop("No overcall"),
                      host::TrNoop("Suit overcall"),
                      host::TrNoop("Jump suit overcall"),
                      host::TrNoop("Double jump+ suit overcall"),
                      host::TrNoop("NT overcall"),
                      host::TrNoop("Jump NT overcall"),
                      host::TrNoop("Double jump+ NT overcall"),
                      host::TrNoop("Cue bid"),
                      host::TrNoop("Jump cue bid"),
                      host::TrNoop("Double jump + cue bid"),
                      host::TrNoop("Non-penalty double"),
                      host::TrNoop("Penalty double")};
    all[tfcOCDec] = {host::TrNoop("They O.C./We declare"), host::TrNoop("They O.C./They declare"),
                     host::TrNoop("We O.C./We declare"), host::TrNoop("We O.C./They declare")};
    all[tfcSeat] = {host::TrNoop("Sandwich overcalls"), host::TrNoop("Balancing seat overcalls"),
                    host::TrNoop("Unpassed hand overcalls"), host::TrNoop("Passed hand overcalls")};
    all[tfcOHCP] = HcpLabels();
    all[tfcRHCP] = HcpLabels();
    // Index 0 covers up to 19, index v from 1 to 24 stands for v + 19, and 25 covers 44 and more;
    // SetHands maps points the same way.
    all[tfcOZar] = Range(26, [](int v) {
      if (v == 0) return std::string("0-19");
      if (v == 25) return std::string("44+");
      return std::to_string(v + 19);
    });
    const char suits[4] = {'C', 'D', 'H', 'S'};
    for (int suit = 0; suit < 4; ++suit) {
      // Relies on each hand's four suit-length categories following one another in club, diamond,
      // heart, spade order.
      all[tfcOLenC + suit] = LengthLabels(suits[suit]);
      all[tfcRlenC + suit] = LengthLabels(suits[suit]);
    }
    // Same scheme for combined points: index v from 1 to 26 reads v + 10.
    all[tfcOFFHCP] = Range(28, [](int v) {
      if (v == 0) return std::string("0-10");
      if (v == 27) return std::string("37+");
      return std::to_string(v + 10);
    });
    all[tfcLeadSuit] = {host::TrNoop("!N Contracts"), host::TrNoop("Suit Contracts")};
    all[tfcDDLead] = {host::TrNoop("No play records"), host::TrNoop("Opening lead was DD"),
                      host::TrNoop("Opening lead not DD")};
    all[tfcLeadNT] = {host::TrNoop("Non-trump leads"), host::TrNoop("Trump leads")};
    all[tfcLen] = {host::TrNoop("Singleton"), host::TrNoop("Doubleton"), "3", "4", "5+"};
    all[tfcLeadType] = {host::TrNoop("Honor from Ace high sequence"),
                        host::TrNoop("Other high sequence"),
                        host::TrNoop("Other touching honors"),
                        host::TrNoop("Interior sequence"),
                        host::TrNoop("Other A leads"),
                        host::TrNoop("Other K leads"),
                        host::TrNoop("Other Q leads"),
                        host::TrNoop("Other J leads"),
                        host::TrNoop("Low from A"),
                        host::TrNoop("Low from K"),
                        host::TrNoop("Low from Q"),
                        host::TrNoop("Low from J"),
                        host::TrNoop("Other")};
    all[tfcIMPtable] = ImpLabels();
    all[tfcOurResult] = {
        host::TrNoop("Our actual result > par"), host::TrNoop("Our actual result = par"),
        host::TrNoop("Our actual result = par +-10"), host::TrNoop("Our actual result < par")};
    all[tfcDDBidding] = Range(kVerdictCount, [](int v) { return VerdictLabel(v); });
    all[tfcDDPlay] = {host::TrNoop("Passout"), host::TrNoop("Played to DD result"),
                      host::TrNoop("We underplay DD"), host::TrNoop("They underplay DD")};
    return all;
  }();
  return labels;
}

bool Missing(const std::string& value) {
  return value.empty() || value == "?";
}

bool StartsWith(const std::string& text, char letter) {
  return !text.empty() && text[0] == letter;
}

// Where a seat sits from the bottom seat: 0 the bottom seat, 1 its partner, 2 its LHO, 3 its
// RHO.
int RelativeSeat(handtype seat, int bottomSeat) {
  // Any seat that is not the bottom seat, its partner or its LHO reads as RHO.
  if (seat == bottomSeat) return 0;
  if (seat == model::PartnerSeat(bottomSeat)) return 1;
  if (seat == model::NextSeat(bottomSeat)) return 2;
  return 3;
}

// One call of the auction as the walk reads it.
struct Call {
  TBid bid = model::kBidPass;
  bool allPass = false;  // "AP": the passes that end the auction
};

class Classifier {
 public:
  Classifier(const files::TFillRecord& record, int bottomSeat) : r(record), bottom(bottomSeat) {}

  TClassification Run() {
    // Without a usable contract only tfcScores is set, to "Without scores".
    if (NoContract()) {
      Set(tfcScores, 1);
      return m_result;
    }
    passed = r.Contract == model::kBidPass;
    weDeclare = model::ArePartners(r.Declarer, bottom);
    // Scores are negated when the bottom seat's side code is 2, so ourScore and ourPar are read
    // from the bottom seat's side; IMPs get the same flip below.
    const bool flip = model::SideCode(bottom) == 2;
    ourScore = flip ? -r.Score : r.Score;
    ourPar = flip ? -r.ParScore : r.ParScore;
    index = model::BaseBid(r.Contract);
    // A passed-out deal has no declarer and strain to look up, so its double-dummy trick count
    // stays 0.
    ddTricks = passed ? 0 : r.DDTable[r.Declarer][r.Strain];

    if (passed) {
      for (int k : {tfcFinalDec, tfcContract, tfcBids, tfcOCType}) Set(k, 0);
    } else {
      WalkAuction();
      Set(tfcFinalDec, 1 + RelativeSeat(r.Declarer, bottom));
      Set(tfcDecVul, 2 * Vul(r.Declarer) + Vul(model::NextSeat(r.Declarer)));
      SetContract();
      // Tricks against the contract, shifted by 3: eight tricks in a 3-level contract give 8 − 9 +
      // 3 = 2, "Down 1"; three or more down land on 0 and three or more over on 6.
      Set(tfcResult, std::clamp(r.Tricks - (r.Level + 6) + 3, 0, 6));
      SetHands();
      SetLead();
    }
    if (!Missing(r.Tag(files::gcAuction))) {
      // Set only when the auction tag is present; for a played deal it uses opener as WalkAuction
      // left it.
      Set(tfcWho, passed ? 2 : (model::ArePartners(opener, bottom) ? 0 : 1));
    }
    Set(tfcScores, WithoutScores() ? 1 : 0);
    if (!passed) SetPlayedContract();
    const std::string scoring = Scoring();
    Set(tfcIMPs, StartsWith(scoring, 'M') || scoring == "BAM" ? 1 : 0);
    Set(tfcWhere, Where());
    if (StartsWith(scoring, 'I')) {
      const double imps = model::SideCode(bottom) == 2 ? -r.IMPScore : r.IMPScore;
      // IMPs are truncated toward zero before the shift: −3.7 gives −3 + 12 = 9, label "-3"; 15
      // gives 27, clamped to 24, ">=12".
      Set(tfcIMPtable, std::clamp(static_cast<int>(std::trunc(imps)) + 12, 0, 24));
    }
    m_result.verdict = DDBiddingVerdict(r, bottom);
    // When DDBiddingVerdict returns kNoVerdict, tfcDDBidding stays unset, but the verdict is still
    // kept in the result.
    if (m_result.verdict.value != kNoVerdict) Set(tfcDDBidding, m_result.verdict.value);
    SetAgainstParAndDD();
    return m_result;
  }

 private:
  // Writes "A" + v, or "-" for a value outside the category's list.
  void Set(int category, int value) {
    const bool inList = value >= 0 && value < FilterValueCount(category);
    // Set(tfcMade, 1) writes 'B'; a value of 5 in a two-label category writes '-'.
    m_result.codes[category] = inList ? static_cast<char>('A' + value) : '-';
  }

  bool NoContract() const {
    const std::string& contract = r.Tag(files::gcContract);
    // Also true when the contract field holds something that is neither a pass nor a contract bid.
    return contract == "-" || contract == "?" || r.Contract == model::kBidNone ||
           r.ResultText == "-" ||
           (r.Contract != model::kBidPass && !model::IsContractBid(r.Contract));
  }

  int Vul(handtype seat) const { return model::IsVulnerable(r.Vulnerability, seat) ? 1 : 0; }

  // An empty or unknown scoring is IMPs, as the player table stores it.
  std::string Scoring() const {
    const std::string& scoring = r.Tag(files::gcScoring);
    return Missing(scoring) ? "IMP" : scoring;
  }

  // BidList[0] names the first caller by its leading seat letter, falling back to the dealer. The
  // calls start at BidList[1], so call i belongs to seat (first + i) mod 4.
  std::vector<Call> Calls(handtype& first) const {
    std::vector<Call> calls;
    first = r.Dealer;
    if (r.BidList.empty()) return calls;
    const std::string& lead = r.BidList[0];
    if (!lead.empty() && model::SeatIndex(lead[0]) >= 0) first = model::SeatIndex(lead[0]);
    for (size_t i = 1; i < r.BidList.size(); ++i) {
      std::string text = r.BidList[i];
      Call call;
      // The closing all-pass marker is kept as a pass with allPass set, so PenaltyDouble can see
      // that it ends the auction.
      call.allPass = text == "AP" || text == "ap" || text == "Ap";
      call.bid = call.allPass ? model::kBidPass : model::StrToBid(text);
      calls.push_back(call);
    }
    return calls;
  }

  void WalkAuction() {
    // These defaults stand when the auction holds no real bid: the declarer's side counts as
    // opener and responder.
    opener = r.Declarer;
    responder = model::PartnerSeat(r.Declarer);
    handtype first = r.Dealer;
    const std::vector<Call> calls = Calls(first);
    bool opened = false, overcalled = false;
    TBid lastBid = model::kBidPass;
    bool suits[4] = {false, false, false, false};
    for (size_t i = 0; i < calls.size(); ++i) {
      const TBid call = calls[i].bid;
      // Passes, redoubles and calls that do not read move only the turn.
      if (call == model::kBidPass || call == model::kBidRedouble || call >= model::kBidNone)
        continue;
      const int n = static_cast<int>(i) + 1;
      // n is the 1-based position of the call; the seat steps round the table from the first
      // caller.
      const handtype seat = (first + n - 1) % 4;
      if (!opened) {
        opened = true;
        Opening(n, seat, call);
      } else if (!overcalled && seat != opener && seat != responder) {
        overcalled = true;
        Overcall(calls, n, seat, call, lastBid, suits);
      }
      const bool suitBid = call >= model::kBid1C && model::BidStrain(call) != model::NoTrump;
      // Strains the opening side has bid are remembered, so a later overcall in one of them is
      // classed as a cue bid; lastBid, doubles included, is the base for jump sizes.
      if (suitBid && (seat == opener || seat == responder)) suits[model::BidStrain(call)] = true;
      lastBid = call;
    }
  }

  void Opening(int n, handtype seat, TBid call) {
    opener = seat;
    responder = model::PartnerSeat(seat);
    Set(tfcOpens, RelativeSeat(seat, bottom));
    const int ours = Vul(bottom), theirs = Vul(model::NextSeat(bottom));
    Set(tfcVul, 2 * ours + theirs);
    // A 3rd-call opening gives value 2, "Open in 3rd Position".
    Set(tfcOpenPos, n - 1);
    // Calls up to 12 map to call − 2 so each gets its own label; 13 to 17 share value 11, and
    // higher calls get 12.
    Set(tfcBids, call <= 12 ? call - 2 : (call <= 17 ? 11 : 12));
    Set(tfcOCType, 0);
  }

  void Overcall(const std::vector<Call>& calls, int n, handtype seat, TBid call, TBid lastBid,
                const bool suits[4]) {
    Set(tfcOC, RelativeSeat(seat, bottom));
    // A bid below the last one (an auction that breaks the rules) is no jump.
    const int jump = std::clamp((call - lastBid - 1) / 5, 0, 2);
    int type;
    if (call == model::kBidDouble) {
      type = PenaltyDouble(calls, n, lastBid) ? 11 : 10;
    } else if (model::BidStrain(call) == model::NoTrump) {
      type = 4 + jump;
    } else if (suits[model::BidStrain(call)]) {
      type = 7 + jump;
    } else {
      type = 1 + jump;
    }
    Set(tfcOCType, type);
    const bool theyOvercall = !model::ArePartners(seat, bottom);
    // They overcall and we declare gives 0; we overcall and they declare gives 3.
    Set(tfcOCDec, theyOvercall ? (weDeclare ? 0 : 1) : (weDeclare ? 2 : 3));
    // Calls that do not read count as passes.
    const auto isPass = [&](int position) {
      if (position < 1) return false;
      const TBid bid = calls[position - 1].bid;
      // kBidNone also counts as a pass here; an AP entry already holds a pass.
      return bid == model::kBidPass || bid == model::kBidNone;
    };
    int seatType;
    // Order matters. Two passes just before the overcall make it balancing, even at call 4.
    // Otherwise, a 4th call with the dealer as opener follows bids by both opener and responder,
    // so it is a sandwich. Calls after the 4th come from a passed hand.
    if (n > 3 && isPass(n - 1) && isPass(n - 2)) {
      seatType = 1;
    } else if (n == 4 && opener == r.Dealer) {
      seatType = 0;
    } else {
      seatType = n > 4 ? 3 : 2;
    }
    Set(tfcSeat, seatType);
  }

  // The double at position n is for penalties when the contract is that bid doubled, or when
  // the next two calls are passes (an "AP" is all of them); a double with fewer than two calls
  // after it is judged by the first test alone.
  bool PenaltyDouble(const std::vector<Call>& calls, int n, TBid lastBid) const {
    // The contract was doubled and its base bid equals the bid the double followed.
    if (r.Doubling == 1 && index == lastBid) return true;
    // The double sits at index n − 1, so index n is the call after it.
    const size_t next = static_cast<size_t>(n);
    if (next < calls.size() && calls[next].allPass) return true;
    if (next + 1 >= calls.size()) return false;
    return calls[next].bid == model::kBidPass &&
           (calls[next + 1].bid == model::kBidPass || calls[next + 1].allPass);
  }

  void SetContract() {
    // The loop counts the kFirst entries at or below index: index 8 passes 3, 7 and 8, stops at 13
    // and gives 3, "2 level".
    static constexpr int kFirst[] = {3, 7, 8, 13, 17, 18, 20, 22, 23, 25, 27, 28, 33, 38};
    // A base bid above 37 is flagged in contractError and classed as 0.
    if (index > 37) {
      m_result.contractError = true;
      Set(tfcContract, 0);
      return;
    }
    int value = 0;
    while (value < 13 && index >= kFirst[value]) ++value;
    Set(tfcContract, value);
  }

  static int HcpValue(int points) { return points < 0 || points > 22 ? 23 : points; }

  void SetHands() {
    const handtype declarer = r.Declarer, dummy = model::PartnerSeat(r.Declarer);
    const int offense = r.HandFigure[declarer] + r.HandFigure[dummy];
    // Declarer's and dummy's points: 25 gives 15, labelled "25"; 10 or fewer give 0, and 37 or
    // more give 27.
    Set(tfcOFFHCP, offense <= 10 ? 0 : (offense >= 37 ? 27 : offense - 10));
    Set(tfcOHCP, HcpValue(r.HandFigure[opener]));
    Set(tfcRHCP, HcpValue(r.HandFigure[responder]));
    const int zar = r.ZarPoints[opener];
    Set(tfcOZar, zar <= 19 ? 0 : (zar >= 44 ? 25 : zar - 19));
    for (int suit = 0; suit < 4; ++suit) {
      Set(tfcOLenC + suit, std::min(model::HoldingLength(r.Holdings[opener][suit]), 7));
      Set(tfcRlenC + suit, std::min(model::HoldingLength(r.Holdings[responder][suit]), 7));
    }
  }

  // The first card of the play, when it is a two-character card.
  model::TCard LeadCard() const {
    // The lead is the text between the first and second comma of the play tag, cut at any '=' and
    // stripped of spaces. Anything but two characters gives card 0.
    const std::string& play = r.Tag(files::gcPlay);
    if (Missing(play)) return 0;
    const size_t comma = play.find(',');
    if (comma == std::string::npos) return 0;
    std::string card = play.substr(comma + 1, play.find(',', comma + 1) - comma - 1);
    if (const size_t mark = card.find('='); mark != std::string::npos) card.erase(mark);
    card.erase(std::remove(card.begin(), card.end(), ' '), card.end());
    if (card.size() != 2) return 0;
    return model::CardFromStr(card);
  }

  void SetLead() {
    const model::TCard card = LeadCard();
    // Without a lead card only tfcDDLead is set, to "No play records".
    if (card == 0) {
      Set(tfcDDLead, 0);
      return;
    }
    const handtype leader = model::NextSeat(r.Declarer);
    const model::TSuit suit = model::CardSuit(card);
    const int rank = model::CardRank(card);
    Set(tfcLeadSuit, r.Strain == model::NoTrump ? 0 : 1);
    int lead = 0;
    const std::string& verdict = r.Tag(files::gcLead);
    // Only a single-digit tag is read; a digit past the label count makes Set write '-'.
    if (verdict.size() == 1 && verdict[0] >= '0' && verdict[0] <= '9') lead = verdict[0] - '0';
    Set(tfcDDLead, lead);
    Set(tfcLeadNT, r.Strain != model::NoTrump && suit == r.Strain ? 1 : 0);
    const model::Holding holding = r.Holdings[leader][suit];
    // A card the leader does not hold says nothing about the leader's length.
    if (holding & (model::Holding{1} << rank)) {
      // Length 1 gives 0, "Singleton"; five or more give 4, "5+".
      Set(tfcLen, std::min(model::HoldingLength(holding), 5) - 1);
    }
    Set(tfcLeadType, LeadType(rank, holding));
  }

  static int LeadType(int r, model::Holding holding) {
    const int h1 = model::NthHighestRank(holding, 1), h2 = model::NthHighestRank(holding, 2),
              h3 = model::NthHighestRank(holding, 3), h4 = model::NthHighestRank(holding, 4),
              h5 = model::NthHighestRank(holding, 5);
    using model::kAce, model::kJack, model::kKing, model::kQueen;
    // Tests run in order and the first match wins, so a card that fits a sequence is never classed
    // as a plain honour lead; h1 to h5 are the holding's ranks from the highest down.
    if ((r == kKing || r == kAce) && h2 == kKing) return 0;
    if ((r == kQueen && h3 == kQueen) || (r == kJack && h4 == kJack) || (r == 10 && h5 == 10))
      return 0;
    if (h1 >= 10 && h2 == h1 - 1 && h3 >= h1 - 3 && r >= h2) return 1;
    if (h1 >= 10 && h2 == h1 - 1 && h3 == h1 - 2 && r >= h3) return 1;
    if (h1 >= 11 && h2 == h1 - 1 && r >= h2) return 2;
    if (h1 >= 12 && r == h2 && h3 == r - 1 && r >= 10) return 3;
    if (h1 >= 12 && r == h3 && h2 == r + 1 && r >= 9) return 3;
    if (r > 9 && r == h3 && h2 == r + 1 && h1 == h2 + 2) return 3;
    if (r == kAce) return 4;
    if (r == kKing) return 5;
    if (r == kQueen) return 6;
    if (r == kJack) return 7;
    // Reached only with a card below the jack; a holding topped by a jack or better gives 22 − h1.
    if (h1 >= r && h1 >= kJack) return 22 - h1;
    return 12;
  }

  bool WithoutScores() const {
    const std::string scoring = Scoring();
    const std::string& imp = r.Tag(files::gcScoreIMP);
    const std::string& mp = r.Tag(files::gcScoreMP);
    const std::string& percentage = r.Tag(files::gcScorePercentage);
    // Checked in order: BAM scoring, a missing score for the scoring in use, no score columns at
    // all, then a missing main score tag.
    if (scoring == "BAM") return true;
    if (StartsWith(scoring, 'M') && mp == "?" && percentage == "?") return true;
    if (StartsWith(scoring, 'I') && imp == "?") return true;
    if (imp.empty() && mp.empty() && percentage.empty()) return true;
    return Missing(r.Tag(files::gcScore));
  }

  void SetPlayedContract() {
    Set(tfcDeclarer, weDeclare ? 0 : 1);
    int pgs;
    // A doubled base bid from 10 to 19, or a redoubled one from 5 to 19, counts as "Game bid", as
    // do 17 and 20 to 27 undoubled. Any other base bid of 28 or more gives "Slam bid".
    if ((r.Doubling == 1 && index >= 10 && index <= 19) ||
        (r.Doubling == 2 && index >= 5 && index <= 19)) {
      pgs = 1;
    } else if (index == 17 || (index >= 20 && index <= 27)) {
      pgs = 1;
    } else {
      pgs = index >= 28 ? 2 : 0;
    }
    Set(tfcPGS, pgs);
    // 1 is "Contract Defeated": fewer tricks than the level plus six.
    Set(tfcMade, r.Tricks < r.Level + 6 ? 1 : 0);
    int dbl = 0;
    // When we declare any double is theirs (3); otherwise the last doubler decides between me (1)
    // and partner (2).
    if (r.Doubling > 0) dbl = weDeclare ? 3 : (LastDoubler() == bottom ? 1 : 2);
    Set(tfcDbl, dbl);
  }

  handtype LastDoubler() const {
    handtype first = r.Dealer;
    const std::vector<Call> calls = Calls(first);
    handtype doubler = model::NoSeat;
    for (size_t i = 0; i < calls.size(); ++i) {
      // Same seat arithmetic as WalkAuction; a later double overwrites an earlier one.
      if (calls[i].bid == model::kBidDouble) doubler = (first + static_cast<int>(i)) % 4;
    }
    return doubler;
  }

  int Where() const {
    const std::string& event = r.Tag(files::gcEvent);
    const std::string& site = r.Tag(files::gcSite);
    // An event naming Teams counts as a team game even on a tournament site.
    if (event.find("Teams") != std::string::npos) return 2;
    if (event == "BBO Tourney" || site == "Tourney") return 1;
    if (site == "On line") return 0;
    return 3;
  }

  void SetAgainstParAndDD() {
    if (!r.ParText.empty() && !Missing(r.Tag(files::gcOptimumScore))) {
      // Exactly par gives 1, and a difference of exactly 10 gives 2, before above or below par
      // decides: 420 against 430 is 2, 400 against 430 is 3.
      int value = ourScore > ourPar ? 0 : 3;
      if (ourScore == ourPar)
        value = 1;
      else if (std::abs(ourScore - ourPar) == 10)
        value = 2;
      Set(tfcOurResult, value);
    }
    if (passed) {
      Set(tfcDDPlay, 0);
      return;
    }
    // An unknown double-dummy table leaves tfcDDPlay unset.
    if (!TableKnown()) return;
    int value = 1;
    if (r.Tricks != ddTricks) {
      const bool fewer = r.Tricks < ddTricks;
      // Falling short of double dummy is our underplay when we declare. Taking more than double
      // dummy is our underplay when they declare, since the defence gave tricks away. Both give 2.
      value = weDeclare == fewer ? 2 : 3;
    }
    Set(tfcDDPlay, value);
  }

  bool TableKnown() const {
    for (const auto& seat : r.DDTable) {
      for (int tricks : seat) {
        if (tricks < 0 || tricks > 13) return false;
      }
    }
    return true;
  }

  const files::TFillRecord& r;
  const int bottom;
  TClassification m_result;
  bool passed = false;
  bool weDeclare = false;
  int ourScore = 0, ourPar = 0, index = 0, ddTricks = 0;
  handtype opener = model::North, responder = model::South;
};

}  // namespace

std::string FilterCodeName(int category) {
  static constexpr const char* kNames[kFilterCodeCount] = {
      "tfcWho",     "tfcScores", "tfcDeclarer",  "tfcPGS",       "tfcMade",     "tfcDbl",
      "tfcIMPs",    "tfcWhere",  "tfcPartners",  "tfcOpponents", "tfcOpens",    "tfcBids",
      "tfcOpenPos", "tfcVul",    "tfcDecVul",    "tfcFinalDec",  "tfcContract", "tfcResult",
      "tfcOC",      "tfcOCType", "tfcOCDec",     "tfcSeat",      "tfcOHCP",     "tfcOZar",
      "tfcRHCP",    "tfcOLenC",  "tfcOLenD",     "tfcOLenH",     "tfcOLenS",    "tfcRlenC",
      "tfcRlenD",   "tfcRlenH",  "tfcRlenS",     "tfcOFFHCP",    "tfcLeadSuit", "tfcDDLead",
      "tfcLeadNT",  "tfcLen",    "tfcLeadType",  "tfcIMPtable",  "tfcAuction",  "tfcPass",
      "tfcPrior",   "tfcLater",  "tfcOurResult", "tfcDDBidding", "tfcDDPlay"};
  return category >= 0 && category < kFilterCodeCount ? kNames[category] : "";
}

int FilterValueCount(int category) {
  if (category < 0 || category >= kFilterCodeCount) return 0;
  return static_cast<int>(AllLabels()[category].size());
}

std::string FilterValueLabel(int category, int value) {
  if (value < 0 || value >= FilterValueCount(category)) return {};
  return AllLabels()[category][value];
}

TClassification ClassifyDeal(const files::TFillRecord& record, int bottomSeat) {
  return Classifier(record, bottomSeat).Run();
}

int CodeValue(const std::string& codes, int category) {
  // Reverses Set: −1 for a category past the end of the string or a '-' code, otherwise the
  // letter's distance from 'A'.
  if (category < 0 || category >= static_cast<int>(codes.size())) return -1;
  const char c = codes[category];
  return c == '-' ? -1 : c - 'A';
}

}  // namespace zarvo::analysis
