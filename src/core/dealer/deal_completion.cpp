/*
 * Counts and draws the completions of a hand pattern. The constructor checks each hand's card
 * count and works out, for every suit, which hands may take more cards. PlanSuit then lists every
 * way of sharing that suit's undealt cards, and CountDeals fills the table of deal counts over
 * need vectors; a zero count marks the pattern impossible. Deal walks the suits in the same order
 * and picks options by weights read from that table, so it needs a constructor that ended with
 * kOk. FinishDealing runs both steps and turns a failed status into its message.
 */
#include "dealer/deal_completion.h"

#include <algorithm>

namespace zarvo::dealer {

namespace {

// Each hand needs 0..13 cards, so a need vector is a four-digit number in base 14: needs {3,0,1,2}
// give 3 + 14*(0 + 14*(1 + 14*2)) = 5687.
constexpr int kBase = 14;
// 14^4 = 38416 entries in each suit's table.
constexpr int kNeedVectors = kBase * kBase * kBase * kBase;

int NeedIndex(const std::array<int, 4>& need) {
  return need[0] + kBase * (need[1] + kBase * (need[2] + kBase * need[3]));
}

// The inverse of NeedIndex, least significant digit first, so digits[0] is seat 0's need.
std::array<int, 4> NeedDigits(int index) {
  std::array<int, 4> digits{};
  for (int& d : digits) {
    d = index % kBase;
    index /= kBase;
  }
  return digits;
}

// Called only with counts up to 13 here, well within 128 bits.
DealCount Factorial(int n) {
  DealCount f = 1;
  for (int i = 2; i <= n; ++i) f *= static_cast<DealCount>(i);
  return f;
}

// An option fits only when no hand takes more of the suit than it still needs.
bool Fits(const std::array<int, 4>& length, const std::array<int, 4>& need) {
  for (int h = 0; h < 4; ++h) {
    if (length[h] > need[h]) return false;
  }
  return true;
}

}  // namespace

DealCompleter::DealCompleter(const PatternHands& pattern) : m_pattern(pattern) {
  std::array<int, 4> need{};
  std::array<bool, 4> hasUntouched{};
  for (int seat = 0; seat < 4; ++seat) {
    int count = 0;
    // Only fixed cards are subtracted, so a hand's need still includes its "x" cards, which are
    // dealt from the undealt cards.
    need[seat] = 13;
    for (const SuitPattern& p : pattern[seat]) {
      count += p.Count();
      need[seat] -= model::HoldingLength(p.fixed);
      if (!p.isVoid && !p.Touched()) hasUntouched[seat] = true;
    }
    // The check stops at the first overfull seat; m_ways stays empty, so Completions() returns 0.
    if (count > 13) {
      m_status = CompletionStatus::kTooManyCards;
      overfullSeat = seat;
      return;
    }
  }
  m_unbound = true;
  for (int suit = 0; suit < 4; ++suit) {
    int held = 0;
    bool everyHand = true;
    for (int seat = 0; seat < 4; ++seat) {
      held += pattern[seat][suit].Count();
      everyHand = everyHand && pattern[seat][suit].Touched();
    }
    // In an open suit every hand has touched it but cards remain, so any hand that is not void
    // there may take them.
    const bool open = everyHand && held < 13;
    std::array<bool, 4> freeHands{};
    std::array<int, 4> smallCounts{};
    for (int seat = 0; seat < 4; ++seat) {
      const SuitPattern& p = pattern[seat][suit];
      // A free hand may take any number of the suit's undealt cards; a bound hand takes exactly
      // its "x" count and nothing more.
      freeHands[seat] = !p.isVoid && (!p.Touched() || open || !hasUntouched[seat]);
      smallCounts[seat] = p.small;
      // Any bound hand or any "x" card rules out the single-shuffle draw.
      if (!freeHands[seat] || p.small > 0) m_unbound = false;
    }
    PlanSuit(suit, freeHands, smallCounts);
  }
  // Deals start from the full needs, so m_ways[0][m_start] is the total count.
  m_start = NeedIndex(need);
  CountDeals();
  if (Completions() == 0) m_status = CompletionStatus::kImpossible;
}

void DealCompleter::PlanSuit(model::TSuit suit, const std::array<bool, 4>& freeHands,
                             const std::array<int, 4>& smallCounts) {
  SuitPlan& plan = m_suits[suit];
  model::Holding held = 0;
  for (int seat = 0; seat < 4; ++seat) held |= m_pattern[seat][suit].fixed;
  // Undealt ranks 2..10 are the cards an "x" may stand for; J..A go to otherCards.
  for (int rank = 2; rank <= model::kAce; ++rank) {
    if ((held >> rank) & 1u) continue;
    (rank <= 10 ? plan.smallCards : plan.otherCards).push_back(rank);
  }
  const int smalls = static_cast<int>(plan.smallCards.size());
  const int others = static_cast<int>(plan.otherCards.size());
  const int undealt = smalls + others;
  const DealCount smallWays = Factorial(smalls);
  const DealCount otherWays = Factorial(others);

  // Every length vector summing to the undealt cards, and within it every split of the small
  // cards: a bound hand takes exactly its "x" cards, a free one at least them.
  std::array<int, 4> length{};
  std::array<int, 4> small{};
  // ways is a multinomial count: all orders of the small cards times all orders of the others,
  // divided by the orders within each hand. For 3 small and 1 other card with lengths {2,2,0,0}
  // and small {2,1,0,0}, it is 3!*1!/(2!*0!*1!*1!) = 3.
  auto addSplits = [&](Option& option, auto&& self, int seat, int smallLeft, int otherLeft) {
    if (seat == 4) {
      if (smallLeft != 0 || otherLeft != 0) return;
      DealCount ways = smallWays * otherWays;
      for (int h = 0; h < 4; ++h) ways /= Factorial(small[h]) * Factorial(length[h] - small[h]);
      option.splits.push_back({small, ways});
      option.ways += ways;
      return;
    }
    const int low = smallCounts[seat];
    const int high = freeHands[seat] ? length[seat] : smallCounts[seat];
    // A free hand may take more small cards than its "x" count as part of its length; the rest of
    // its length must come from the other cards.
    for (int k = low; k <= high && k <= smallLeft; ++k) {
      const int rest = length[seat] - k;
      if (rest > otherLeft) continue;
      small[seat] = k;
      self(option, self, seat + 1, smallLeft - k, otherLeft - rest);
    }
  };
  auto addLengths = [&](auto&& self, int seat, int left) -> void {
    if (seat == 4) {
      if (left != 0) return;
      Option option;
      option.length = length;
      option.index = NeedIndex(length);
      addSplits(option, addSplits, 0, smalls, others);
      // Length vectors with no valid split are dropped.
      if (option.ways > 0) plan.options.push_back(std::move(option));
      return;
    }
    const int low = smallCounts[seat];
    const int high = freeHands[seat] ? std::min(13, left) : smallCounts[seat];
    for (int n = low; n <= high && n <= left; ++n) {
      length[seat] = n;
      self(self, seat + 1, left - n);
    }
  };
  addLengths(addLengths, 0, undealt);
}

void DealCompleter::CountDeals() {
  // The base case: after the last suit, only the all-zero need vector (index 0) has one way.
  m_ways[4].assign(kNeedVectors, 0);
  m_ways[4][0] = 1;
  int remaining = 0;
  // Suits are counted from 3 down, so m_ways[suit + 1] is filled before m_ways[suit] reads it.
  for (int suit = 3; suit >= 0; --suit) {
    remaining +=
        static_cast<int>(m_suits[suit].smallCards.size() + m_suits[suit].otherCards.size());
    std::vector<DealCount>& ways = m_ways[suit];
    const std::vector<DealCount>& next = m_ways[suit + 1];
    ways.assign(kNeedVectors, 0);
    // Only need vectors whose cards add up to the undealt cards of suits s..3 can occur.
    for (int a = 0; a <= 13; ++a) {
      for (int b = 0; b <= 13 && a + b <= remaining; ++b) {
        for (int c = 0; c <= 13 && a + b + c <= remaining; ++c) {
          const int d = remaining - a - b - c;
          if (d > 13) continue;
          const std::array<int, 4> need = {a, b, c, d};
          const int index = NeedIndex(need);
          DealCount total = 0;
          for (const Option& option : m_suits[suit].options) {
            // Subtracting option.index gives the index of need minus the option's lengths; no
            // digit borrows because Fits keeps every digit non-negative.
            if (Fits(option.length, need)) total += option.ways * next[index - option.index];
          }
          ways[index] = total;
        }
      }
    }
  }
}

model::THandSuitArray DealCompleter::Deal(DealRandom& random) const {
  model::THandSuitArray deal{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) deal[seat][suit] = m_pattern[seat][suit].fixed;
  }
  // Every hand is free in every suit and no "x" card is pending, so any order of the undealt cards
  // is a valid deal, each equally likely.
  if (m_unbound) {
    // Every hand takes any of the undealt cards: one shuffle deals them.
    std::array<model::TCard, 52> cards{};
    int count = 0;
    for (int suit = 0; suit < 4; ++suit) {
      for (int rank : m_suits[suit].smallCards) cards[count++] = model::MakeCard(suit, rank);
      for (int rank : m_suits[suit].otherCards) cards[count++] = model::MakeCard(suit, rank);
    }
    random.Shuffle(cards.data(), count);
    // Hands take consecutive runs of the shuffled cards in seat order, each run as long as the
    // hand's need.
    std::array<int, 4> need = NeedDigits(m_start);
    int next = 0;
    for (int seat = 0; seat < 4; ++seat) {
      for (int i = 0; i < need[seat]; ++i) {
        const model::TCard card = cards[next++];
        deal[seat][model::CardSuit(card)] |= model::Holding{1} << model::CardRank(card);
      }
    }
    return deal;
  }
  int index = m_start;
  for (int suit = 0; suit < 4; ++suit) {
    const SuitPlan& plan = m_suits[suit];
    const std::array<int, 4> need = NeedDigits(index);
    const std::vector<DealCount>& next = m_ways[suit + 1];
    // pick falls within the total for the current needs. Each option claims a slice of option.ways
    // times the deals it leaves, so every complete deal is equally likely.
    DealCount pick = random.Below(m_ways[suit][index]);
    const Option* chosen = nullptr;
    for (const Option& option : plan.options) {
      if (!Fits(option.length, need)) continue;
      const DealCount weight = option.ways * next[index - option.index];
      if (pick < weight) {
        chosen = &option;
        break;
      }
      pick -= weight;
    }
    if (!chosen) break;  // cannot happen while the counts are right
    // A second draw picks the split by its own ways; the last split is the fallback.
    DealCount splitPick = random.Below(chosen->ways);
    const Split* split = &chosen->splits.back();
    for (const Split& s : chosen->splits) {
      if (splitPick < s.ways) {
        split = &s;
        break;
      }
      splitPick -= s.ways;
    }
    std::array<int, 13> smalls{};
    std::array<int, 13> others{};
    std::copy(plan.smallCards.begin(), plan.smallCards.end(), smalls.begin());
    std::copy(plan.otherCards.begin(), plan.otherCards.end(), others.begin());
    // Shuffling and then dealing in seat order gives every card assignment of the split the same
    // chance.
    random.Shuffle(smalls.data(), static_cast<int>(plan.smallCards.size()));
    random.Shuffle(others.data(), static_cast<int>(plan.otherCards.size()));
    int nextSmall = 0;
    int nextOther = 0;
    for (int seat = 0; seat < 4; ++seat) {
      for (int i = 0; i < split->small[seat]; ++i)
        deal[seat][suit] |= model::Holding{1} << smalls[nextSmall++];
      for (int i = split->small[seat]; i < chosen->length[seat]; ++i)
        deal[seat][suit] |= model::Holding{1} << others[nextOther++];
    }
    // What remains are the needs for the later suits.
    index -= chosen->index;
  }
  return deal;
}

std::string DealCompleter::Message() const {
  switch (m_status) {
    case CompletionStatus::kTooManyCards:
      return "Error: More than 13 cards dealt to  " + model::SeatName(overfullSeat);
    case CompletionStatus::kImpossible:
      return "Use a less restrictive hand pattern";
    default:
      return "";
  }
}

// A new completer is built on each call, so the counting is redone every time.
FinishResult FinishDealing(const PatternHands& pattern, DealRandom& random) {
  FinishResult result;
  const DealCompleter completer(pattern);
  if (completer.Status() != CompletionStatus::kOk) {
    result.message = completer.Message();
    return result;
  }
  result.ok = true;
  result.deal = completer.Deal(random);
  return result;
}

}  // namespace zarvo::dealer
