#pragma once

#include <array>
#include <string>
#include <vector>

#include "dealer/deal_random.h"
#include "dealer/hand_pattern.h"
#include "model/cards.h"

namespace zarvo::dealer {

/// Whether a pattern can be completed.
enum class CompletionStatus {
  kOk,
  kTooManyCards,  ///< a hand has more than 13 cards (`overfullSeat`)
  kImpossible,    ///< no deal meets the pattern
};

/// Deals the rest of a hand pattern at random, every deal that meets it equally likely.
///
/// A deal meets the pattern when every hand keeps its fixed cards, gets exactly its "x" count
/// of further cards from 2 to 10 in a suit it has touched, nothing in a void-marked suit, and
/// further cards only in its free suits: the suits it has not touched, the open suits (every
/// hand touched them and they have fewer than 13 cards between them), and, for a hand without
/// an untouched suit that is not void, every suit that is not void-marked.
///
/// The deals are counted suit by suit once per pattern: for every suit the ways of sharing
/// its undealt cards among the hands with given lengths, and over the suits, by dynamic
/// programming on the cards each hand still needs, the number of deals. A deal is then drawn
/// by choosing each suit's lengths with the weight of the deals they leave, and the cards of
/// each suit by a shuffle. So the draw is exact, takes the same time for any pattern, and an
/// impossible pattern is known before any draw.
class DealCompleter {
 public:
  explicit DealCompleter(const PatternHands& pattern);

  CompletionStatus Status() const { return m_status; }
  model::handtype overfullSeat = model::North;
  /// The number of deals meeting the pattern.
  DealCount Completions() const { return m_ways[0].empty() ? 0 : m_ways[0][m_start]; }
  /// One deal; Status() must be kOk.
  model::THandSuitArray Deal(DealRandom& random) const;
  /// The message of a failed status: "Error: More than 13 cards dealt to  South" or "Use a
  /// less restrictive hand pattern"; empty for kOk.
  std::string Message() const;

 private:
  /// A way of sharing a suit's small (2..10) and other undealt cards: for each hand the small
  /// cards it takes, with the number of card assignments of that split.
  struct Split {
    std::array<int, 4> small{};
    DealCount ways = 0;
  };
  /// Lengths the hands take of a suit's undealt cards, with the splits giving them.
  struct Option {
    std::array<int, 4> length{};
    int index = 0;  ///< the lengths as a need vector index
    DealCount ways = 0;
    std::vector<Split> splits;
  };
  struct SuitPlan {
    std::vector<int> smallCards;  ///< undealt ranks 2..10
    std::vector<int> otherCards;  ///< undealt ranks J..A
    std::vector<Option> options;
  };

  void PlanSuit(model::TSuit suit, const std::array<bool, 4>& freeHands,
                const std::array<int, 4>& smallCounts);
  void CountDeals();

  PatternHands m_pattern;
  CompletionStatus m_status = CompletionStatus::kOk;
  std::array<SuitPlan, 4> m_suits;
  /// m_ways[s][v]: deals of suits s..3 when the hands still need the lengths of need vector v.
  std::array<std::vector<DealCount>, 5> m_ways;
  int m_start = 0;
  /// No hand is bound in any suit: a plain shuffle of the undealt cards is the same draw.
  bool m_unbound = false;
};

/// Finish Dealing: the deal of a pattern, or the message why there is none. The pattern is
/// never changed by a failure.
struct FinishResult {
  bool ok = false;
  model::THandSuitArray deal{};
  std::string message;
};
FinishResult FinishDealing(const PatternHands& pattern, DealRandom& random);

}  // namespace zarvo::dealer
