/*
 * Exercises DealCompleter and FinishDealing, which fill the rest of a deal from a HandPattern of
 * fixed cards, small-card counts and void marks. PatternOf builds a pattern from dot-separated
 * suit text, and the completer reports Status and Message at construction, before any card is
 * drawn. Completions counts the deals a pattern allows, and Deal draws one with a DealRandom. Many
 * draws are checked against the pattern's limits, counts against closed forms, one seed against
 * golden deals, and North's heart lengths against the hypergeometric law with a chi-square test.
 */
#include "dealer/deal_completion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zarvo::dealer {
namespace {

using model::Clubs;
using model::Diamonds;
using model::East;
using model::Hearts;
using model::North;
using model::South;
using model::Spades;
using model::West;

/// North's fixed cards and "x" counts per suit, as the command line writes them.
HandPattern PatternOf(const std::array<const char*, 4>& hands) {
  HandPattern pattern;
  // Array index is the seat, so {"", "", ".v..", ""} puts the void at South.
  for (int seat = 0; seat < 4; ++seat) {
    const std::string text = hands[seat];
    model::TSuit suit = Spades;
    // Each '.' steps to the next lower suit, starting at spades, so "AKxx..." touches spades only
    // and ".v.." marks hearts void.
    for (char c : text) {
      if (c == '.') {
        --suit;
        continue;
      }
      // 'v' places a void mark, 'x' a small card, and any other character the rank it names.
      const int button = c == 'v' ? kVoidMark : c == 'x' ? kSmallCard : model::RankFromChar(c);
      EXPECT_EQ(pattern.Place(seat, suit, button, false), PlaceResult::kPlaced) << text;
    }
  }
  return pattern;
}

// Counts the cards of one seat in one suit.
int Length(const model::THandSuitArray& deal, model::handtype seat, model::TSuit suit) {
  return model::HoldingLength(deal[seat][suit]);
}

// Every seat must hold exactly thirteen cards, besides DealIsComplete accepting the whole deal.
void ExpectWholeDeal(const model::THandSuitArray& deal) {
  ASSERT_TRUE(model::DealIsComplete(deal));
  for (int seat = 0; seat < 4; ++seat) {
    int cards = 0;
    for (int suit = 0; suit < 4; ++suit) cards += Length(deal, seat, suit);
    ASSERT_EQ(cards, 13) << seat;
  }
}

// Each pattern is drawn 300 times, both at North and at West.
TEST(FinishDealing, AKxxGivesExactlyFourSpadesTwoOfThemSmallAtEverySeat) {
  for (model::handtype seat : {North, West}) {
    std::array<const char*, 4> hands = {"", "", "", ""};
    hands[seat] = "AKxx...";
    const DealCompleter completer(PatternOf(hands).Hands());
    ASSERT_EQ(completer.Status(), CompletionStatus::kOk);
    DealRandom random(7);
    for (int i = 0; i < 300; ++i) {
      const model::THandSuitArray deal = completer.Deal(random);
      ExpectWholeDeal(deal);
      const model::Holding spades = deal[seat][Spades];
      ASSERT_EQ(model::HoldingLength(spades), 4) << seat;
      // Bit n holds rank n, so bits 14 and 13 are the fixed ace and king.
      ASSERT_EQ(spades & (1u << 14 | 1u << 13), (1u << 14 | 1u << 13));
      // Four spades with ace and king fixed and exactly two from ranks two to ten means each x
      // became a card from two to ten, never a jack or queen.
      ASSERT_EQ(model::HoldingLength(spades & 0x7FCu), 2);  // ranks 2..10
    }
  }
}

// ".v.." marks South void in hearts; over 1000 draws South must never get one.
TEST(FinishDealing, AVoidMarkIsNeverBroken) {
  const DealCompleter completer(PatternOf({"", "", ".v..", ""}).Hands());
  DealRandom random(3);
  for (int i = 0; i < 1000; ++i) {
    const model::THandSuitArray deal = completer.Deal(random);
    ExpectWholeDeal(deal);
    ASSERT_EQ(deal[South][Hearts], 0u);
  }
}

TEST(FinishDealing, OpenSuitsAndHandsWithoutAFreeSuitTakeMoreCards) {
  // Every hand has a spade: spades are open, so any hand may get more of them.
  const DealCompleter open(PatternOf({"A...", "K...", "Q...", "J..."}).Hands());
  // North touched every suit: it is filled in them.
  const DealCompleter bound(PatternOf({"A.A.A.A", "", "", ""}).Hands());
  // Both completers share one random source, so their draws interleave.
  DealRandom random(11);
  int longSpades = 0;
  int longNorth = 0;
  for (int i = 0; i < 200; ++i) {
    longSpades += Length(open.Deal(random), North, Spades) > 1 ? 1 : 0;
    const model::THandSuitArray b = bound.Deal(random);
    ExpectWholeDeal(b);
    longNorth += Length(b, North, Spades) > 1 ? 1 : 0;
  }
  // More than 50 of the 200 draws must give North a second spade in each pattern, so neither
  // pattern pins North to its placed cards.
  EXPECT_GT(longSpades, 50);
  EXPECT_GT(longNorth, 50);
}

TEST(FinishDealing, ImpossibleAndOverfullPatternsAreKnownBeforeAnyDraw) {
  // North void in diamonds and clubs, South all hearts, East all spades: North has nowhere to
  // take thirteen cards.
  const HandPattern impossible = PatternOf({"..v.v", "AKQJT98765432...", ".AKQJT98765432..", ""});
  // Status and Message are decided in the constructor, before any Deal call.
  DealCompleter completer(impossible.Hands());
  EXPECT_EQ(completer.Status(), CompletionStatus::kImpossible);
  EXPECT_EQ(completer.Message(), "Use a less restrictive hand pattern");

  // A hand can reach fourteen only through a pattern built outside the placing rules.
  PatternHands overfull{};
  // Thirteen fixed spades plus one small heart give East fourteen cards.
  overfull[East][Spades].fixed = model::kFullSuit;
  overfull[East][Hearts].small = 1;
  DealCompleter tooMany(overfull);
  EXPECT_EQ(tooMany.Status(), CompletionStatus::kTooManyCards);
  EXPECT_EQ(tooMany.Message(), "Error: More than 13 cards dealt to  East");

  DealRandom random(1);
  // FinishDealing reports the same refusal through ok and message, without a deal.
  const FinishResult failed = FinishDealing(impossible.Hands(), random);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, "Use a less restrictive hand pattern");
}

// With every card placed the completion returns the pattern unchanged, and exactly one deal is
// possible.
TEST(FinishDealing, AllFiftyTwoPlacedChangesNothing) {
  const HandPattern pattern =
      PatternOf({"AKQJT98765432...", ".AKQJT98765432..", "..AKQJT98765432.", "...AKQJT98765432"});
  DealRandom random(5);
  const FinishResult result = FinishDealing(pattern.Hands(), random);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.deal, pattern.Holdings());
  EXPECT_EQ(DealCompleter(pattern.Hands()).Completions(), 1u);
}

// Builds the decimal text by taking n % 10 and dividing by ten, inserting each digit at the front.
// The do-while makes zero print as "0". DealCount must hold the full-deck count of about 5.4e28,
// beyond 64 bits.
std::string Decimal(DealCount n) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n > 0);
  return text;
}

TEST(FinishDealing, CountsMatchClosedForms) {
  // No pattern: 52! / (13!)^4.
  EXPECT_EQ(Decimal(DealCompleter(PatternHands{}).Completions()), "53644737765488792839237440000");
  // North holds all spades: the other 39 cards shared freely, 39! / (13!)^3.
  const HandPattern spades = PatternOf({"AKQJT98765432...", "", "", ""});
  EXPECT_EQ(Decimal(DealCompleter(spades.Hands()).Completions()), "84478098072866400");
}

// Both deals come from one DealRandom, so the bound deal depends on how many draws the free deal
// used. Changing either deal's draws changes both golden strings.
TEST(FinishDealing, GoldenDealForSeedOne) {
  DealRandom random(1);
  const FinishResult free = FinishDealing(PatternHands{}, random);
  ASSERT_TRUE(free.ok);
  const HandPattern pattern = PatternOf({"AKxx...", "", ".v..", ""});
  const FinishResult bound = FinishDealing(pattern.Hands(), random);
  ASSERT_TRUE(bound.ok);
  EXPECT_EQ(model::SetupDealStr(North, free.deal),
            "N:96.AT9765.2.AT85 J742.Q8.QJ987.74 AQ5..AKT64.KQ963 KT83.KJ432.53.J2");
  EXPECT_EQ(model::SetupDealStr(North, bound.deal),
            "N:AK87.T52.A73.K62 JT2.7643.92.JT84 964..KQJT84.A973 Q53.AKQJ98.65.Q5");
}

/// Probability that North holds k hearts when South is void in them: North's 13 cards are a
/// sample of the 39 cards left, 13 of them hearts.
double Hypergeometric(int k) {
  // Computes C(n, r) as a running product in doubles. For C(4, 2), i = 1 gives 3 and i = 2 gives 3
  // * 4 / 2 = 6.
  auto choose = [](int n, int r) {
    double c = 1;
    for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
    return c;
  };
  return choose(13, k) * choose(26, 13 - k) / choose(39, 13);
}

TEST(FinishDealing, NorthsHeartsFollowTheHypergeometricLaw) {
  const HandPattern pattern = PatternOf({"", "", ".v..", ""});
  const DealCompleter completer(pattern.Hands());
  DealRandom random(20261214);
  constexpr int kDeals = 20000;
  std::array<int, 14> observed{};
  // observed[k] counts the deals in which North got k hearts, for k from 0 to 13.
  for (int i = 0; i < kDeals; ++i) ++observed[Length(completer.Deal(random), North, Hearts)];
  // Bins with an expectation under five are merged into their neighbours.
  std::vector<double> expected;
  std::vector<int> seen;
  double tailExpected = 0;
  int tailSeen = 0;
  for (int k = 0; k <= 13; ++k) {
    tailExpected += Hypergeometric(k) * kDeals;
    tailSeen += observed[k];
    // A bin closes once its expectation reaches five and the next length alone would too. With
    // 20000 deals, lengths 0 to 8 each get a bin, from about 26 for 0 to 208 for 8. Length 9
    // (about 26) cannot close because length 10 expects only about 1.8, so 9 to 13 close together
    // at k = 13. That gives ten bins and df 9.
    if (tailExpected >= 5 && (k == 13 || Hypergeometric(k + 1) * kDeals >= 5)) {
      expected.push_back(tailExpected);
      seen.push_back(tailSeen);
      tailExpected = 0;
      tailSeen = 0;
    }
  }
  // Folds into the last bin any remainder that never reached a closing condition.
  expected.back() += tailExpected;
  seen.back() += tailSeen;
  double chi = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    chi += (seen[i] - expected[i]) * (seen[i] - expected[i]) / expected[i];
  // 0.1 % critical values for the degrees of freedom that can occur here.
  const int df = static_cast<int>(expected.size()) - 1;
  const double critical[] = {0,     10.83, 13.82, 16.27, 18.47, 20.52, 22.46,
                             24.32, 26.12, 27.88, 29.59, 31.26, 32.91};
  // At least seven bins are required, so a merge that left too few would fail here rather than
  // pass a weak test.
  ASSERT_GE(df, 6);
  EXPECT_LT(chi, critical[df]) << "df " << df;
}

}  // namespace
}  // namespace zarvo::dealer
