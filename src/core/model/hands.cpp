/*
 * Evaluates bridge hands: TSuitData answers questions about one suit's rank bits, and THands keeps
 * four of them with the seat's neighbours and a set of evaluation figures. SetHoldings and
 * FillHands copy holdings in and call Evaluate, which recounts lengths first because the pattern,
 * ZAR and suit-choice helpers read the cached lengths. The trump field must be set before
 * Evaluate, since losers and the key count depend on it. The free functions score single suits and
 * move holdings between a whole deal and the four hands.
 */
#include "model/hands.h"

#include <algorithm>
#include <functional>

namespace zarvo::model {

namespace {

bool Has(Holding h, int rank) {
  return (h >> rank) & 1u;
}

int CountOf(Holding h, std::initializer_list<int> ranks) {
  int n = 0;
  for (int r : ranks) n += Has(h, r) ? 1 : 0;
  return n;
}

}  // namespace

int TSuitData::CountAbove(int rank) const {
  int n = 0;
  // Starting no lower than rank 2 keeps bits 0 and 1 out; with AKT42, CountAbove(10) is 2.
  for (int r = std::max(rank + 1, 2); r <= kAce; ++r) n += Holds(r) ? 1 : 0;
  return n;
}

int TSuitData::LowestRank() const {
  for (int r = 2; r <= kAce; ++r)
    if (Holds(r)) return r;
  return 0;
}

Holding TSuitData::LowestCardBit() const {
  const int r = LowestRank();
  return r == 0 ? 0 : Holding{1} << r;
}

int TSuitData::Hcp() const {
  return 4 * Holds(kAce) + 3 * Holds(kKing) + 2 * Holds(kQueen) + Holds(kJack);
}

int TSuitData::Recount() {
  length = HoldingLength(holding);
  return length;
}

double SuitLosers(Holding h, bool trump) {
  const int n = HoldingLength(h);
  // Losers start at the length capped at three: Qxx off trump drops by 0.5 to 2.5, KQx by 2 to 1,
  // and a singleton king keeps its one loser.
  double losers = std::min(n, 3);
  if (Has(h, kAce)) losers -= 1;
  if (Has(h, kKing) && n >= 2) losers -= 1;
  if (Has(h, kQueen) && n >= 2) {
    if (trump) {
      losers -= 1;
    } else if (n >= 3) {
      // A queen in three or more cards counts fully when the ten, jack, king or ace is also held,
      // else half.
      losers -= CountOf(h, {10, kJack, kKing, kAce}) > 0 ? 1 : 0.5;
    }
  }
  return losers;
}

double KaplanRubensSuit(Holding h) {
  const int n = HoldingLength(h);
  const bool ace = Has(h, kAce), king = Has(h, kKing), queen = Has(h, kQueen), jack = Has(h, kJack),
             ten = Has(h, 10), nine = Has(h, 9), eight = Has(h, 8);
  const int topThree = CountOf(h, {kQueen, kKing, kAce});
  const int topFour = topThree + (jack ? 1 : 0);

  // Quality is honour points plus half the ten, with bonuses for supported spot cards and, in
  // suits over six cards, for a missing queen or jack.
  double quality = 4 * ace + 3 * king + 2 * queen + jack + 0.5 * ten;
  if (n >= 2 && n <= 6) {
    if (ten && (jack || topThree >= 2)) quality += 0.5;
    if (nine && (eight || ten || topFour == 2)) quality += 0.5;
  }
  if (n >= 4 && n <= 6 && nine && !eight && !ten && topFour == 3) quality += 0.5;
  if (n > 6) {
    if (!queen || !jack) quality += 1;
    if (n > 7 && !queen) quality += 1;
    if (n > 8 && !queen && !jack) quality += 1;
  }

  // Example AK432: quality 7, so 5 × 7 / 10 = 3.5, plus 3 for the ace and 2 for the king gives
  // 8.5. A void scores 3 from the shortness step alone.
  double value = n * quality / 10;
  if (ace) value += 3;
  if (king) value += n == 1 ? 0.5 : 2;
  if (queen) {
    if (n >= 3)
      value += ace || king ? 1 : 0.75;
    else if (n == 2)
      value += ace || king ? 0.5 : 0.25;
  }
  if (jack) {
    if (topThree == 2)
      value += 0.5;
    else if (topThree == 1)
      value += 0.25;
  }
  if (ten && (topFour == 2 || (topFour == 1 && nine))) value += 0.25;
  if (n == 0)
    value += 3;
  else if (n == 1)
    value += 2;
  else if (n == 2)
    value += 1;
  return value;
}

THands::THands(handtype s)
    : seat(s),
      partner(PartnerSeat(s)),
      next(NextSeat(s)),
      prev(PrevSeat(s)),
      side(SideCode(s)),
      nextSide(SideCode(NextSeat(s))) {
  for (int suit = 0; suit < 4; ++suit) {
    suits[suit].suit = suit;
    suits[suit].letter = StrainLetter(suit)[0];
  }
}

void THands::Clear() {
  for (auto& s : suits) {
    s.holding = 0;
    s.length = 0;
  }
  // Seat fields and trump are kept; only holdings, lengths and figures reset.
  pattern = hcp = aces = kings = controls = zar = keyCount = 0;
  lengthPoints = hcpPlusLength = losers = kaplanRubens = chosenFigure = 0;
}

void THands::SetHoldings(const std::array<Holding, 4>& holdings, int ptType) {
  for (int suit = 0; suit < 4; ++suit) suits[suit].holding = holdings[suit];
  Evaluate(ptType);
}

void THands::RecountLengths() {
  for (auto& s : suits) s.Recount();
}

void THands::Evaluate(int ptType) {
  RecountLengths();

  std::array<int, 4> sorted{};
  for (int i = 0; i < 4; ++i) sorted[i] = suits[i].length;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  pattern = 0;
  // A length of ten or more takes two digits: 10-3-0-0 builds 10, 103, 1030, 10300.
  for (int len : sorted) pattern = pattern * (len >= 10 ? 100 : 10) + len;

  hcp = 0;
  lengthPoints = 0;
  losers = 0;
  kaplanRubens = 0;
  for (const auto& s : suits) {
    hcp += s.Hcp();
    lengthPoints += std::max(0, s.length - 4);
    // Only the suit equal to trump is scored as trump, so with NoTrump every suit is a side suit.
    losers += SuitLosers(s.holding, s.suit == trump);
    kaplanRubens += KaplanRubensSuit(s.holding);
  }
  hcpPlusLength = hcp + lengthPoints;
  // The flat 4333 pattern loses half a point, every other pattern one.
  kaplanRubens -= pattern == 4333 ? 0.5 : 1;

  aces = SuitsHoldingRank(kAce);
  kings = SuitsHoldingRank(kKing);
  controls = 2 * aces + kings;

  // Example: 12 HCP, 4 controls and pattern 5431 give 12 + 4 + 2 × 5 + 4 − 1 = 29.
  zar = hcp + controls + 2 * suits[LongestSuit()].length + suits[SecondLongestSuit()].length -
        suits[ShortestSuit()].length;

  keyCount = aces + kings;
  // The trump queen joins aces and kings only when trump is a suit.
  if (trump >= Clubs && trump <= Spades && suits[trump].Holds(kQueen)) ++keyCount;

  // Comes last because it picks among the figures just computed.
  chosenFigure = ChosenFigure(ptType);
}

double THands::ChosenFigure(int ptType) const {
  switch (ptType) {
    case kPtKaplanRubens:
      return kaplanRubens;
    case kPtHcp:
      return hcp;
    case kPtLosers:
      return losers;
    default:
      return hcpPlusLength;
  }
}

int THands::SuitsNotVoid() const {
  return static_cast<int>(
      std::count_if(suits.begin(), suits.end(), [](const TSuitData& s) { return s.length > 0; }));
}

TSuit THands::LongestSuit() const {
  TSuit best = Spades;
  // Scanning from spades with a strict comparison gives ties to the higher-ranking suit.
  for (int suit = Spades; suit >= Clubs; --suit)
    if (suits[suit].length > suits[best].length) best = suit;
  return best;
}

TSuit THands::SecondLongestSuit() const {
  const TSuit longest = LongestSuit();
  std::array<int, 4> sorted{};
  for (int i = 0; i < 4; ++i) sorted[i] = suits[i].length;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  // With spades and hearts both four long, spades is the longest and hearts, met first from clubs
  // up, the second.
  for (int suit = Clubs; suit <= Spades; ++suit)
    if (suit != longest && suits[suit].length == sorted[1]) return suit;
  return longest == Clubs ? Diamonds : Clubs;  // not reached: some other suit has sorted[1]
}

TSuit THands::ShortestSuit() const {
  TSuit best = Clubs;
  // A strict comparison from clubs up gives ties to the lower-ranking suit.
  for (int suit = Diamonds; suit <= Spades; ++suit)
    if (suits[suit].length < suits[best].length) best = suit;
  return best;
}

int THands::SuitsHoldingRank(int rank) const {
  return static_cast<int>(std::count_if(suits.begin(), suits.end(),
                                        [rank](const TSuitData& s) { return s.Holds(rank); }));
}

int THands::NthHighestRank(TSuit suit, int n) const {
  if (suit < 0 || suit > 3) return 2;
  return model::NthHighestRank(suits[suit].holding, n);
}

void FillHands(std::array<THands, 4>& hands, const THandSuitArray& deal, int ptType) {
  for (int seat = 0; seat < 4; ++seat) hands[seat].SetHoldings(deal[seat], ptType);
}

std::array<THands, 4> MakeHands() {
  // Each hand gets the seat of its index, so hands[seat].seat agrees with the index FillHands and
  // HoldingsOf use.
  return {THands(North), THands(East), THands(South), THands(West)};
}

THandSuitArray HoldingsOf(const std::array<THands, 4>& hands) {
  THandSuitArray deal{};
  for (int seat = 0; seat < 4; ++seat)
    for (int suit = 0; suit < 4; ++suit) deal[seat][suit] = hands[seat].suits[suit].holding;
  return deal;
}

int NthHighestRank(const std::array<THands, 4>& hands, handtype seat, TSuit suit, int n) {
  if (seat < 0 || seat > 3) return 2;
  return hands[seat].NthHighestRank(suit, n);
}

}  // namespace zarvo::model
