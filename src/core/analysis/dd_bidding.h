#pragma once

// The double-dummy verdict on a deal's auction: was the par contract reached, and if not,
// which side missed what (a partial, game, slam, sacrifice or penalty double), overbid, or
// played the right contract from the wrong hand. It compares the score that the contract
// would have given with double-dummy play with the par score and with the best contracts
// each side could have made.

#include <string>

#include "files/deal_record.h"
#include "formats/dd_table_text.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::analysis {

/// The number of verdicts: 0 "Par was bid", 1..11 for the fixed player's side, 12..22 the
/// same for the other side.
inline constexpr int kVerdictCount = 23;
/// No verdict (written "-01").
inline constexpr int kNoVerdict = -1;

/// The label of a verdict 0..22 in the current language; "-" outside the table.
std::string VerdictLabel(int verdict);
/// The verdict as the player table writes it: "00" .. "22", "-01" for none.
std::string VerdictCode(int verdict);

/// What a verdict is judged from: the contract as played and the double-dummy truth.
struct TVerdictDeal {
  /// Contract with its doubling (+36, +72); kBidPass when passed out.
  model::TBid contract = model::kBidPass;
  model::handtype declarer = model::North;
  model::TVul vulnerability = model::VulNone;
  /// Tricks per seat and strain; every cell known.
  formats::DDTableArray table{};
  /// The par contract (doubled for a sacrifice), its declarer and the North-South par score.
  model::TBid parContract = model::kBidPass;
  model::handtype parDeclarer = model::North;
  int parScoreNS = 0;
};

/// The contracts a side can make double dummy, each at the level its tricks allow.
struct TSideContracts {
  /// The best-scoring contract and the highest one; pass with score 0 when none makes.
  model::TBid best = model::kBidPass;
  int bestScore = 0;
  model::TBid high = model::kBidPass;
  int highScore = 0;
};

/// A verdict and the figures it was reached from (scores from the declarer's side).
struct TVerdict {
  /// 0..22, or kNoVerdict.
  int value = kNoVerdict;
  /// The rule that decided: "main 1" .. "main 3", "short 1" .. "short 6e", "defend 1" ..
  /// "defend 3"; empty when the deal could not be judged.
  std::string step;
  /// The rules found no verdict ("defend 2f"): the deal is reported, not judged.
  bool undecided = false;
  int tricks = 0;
  int par = 0;
  int act = 0;
  int actAsBid = 0;
  TSideContracts declaring;
  TSideContracts defending;
};

/// The verdict of a deal seen from bottomSeat (the fixed player's seat). A pure function:
/// it shows nothing.
TVerdict DDBiddingVerdict(const TVerdictDeal& deal, int bottomSeat);

/// Why a loaded deal cannot be judged.
enum class TUnjudged {
  None,
  Invalid,       ///< the deal does not read
  NoContract,    ///< no contract or no score (result text "-")
  TableUnknown,  ///< a cell of the DD table is unknown
  ParUnknown,    ///< no par result
};

/// Whether a loaded record can be judged; fills deal when it can.
TUnjudged VerdictDealOf(const files::TFillRecord& record, TVerdictDeal& deal);

/// The verdict of a loaded record; no verdict (with an empty step) when VerdictDealOf refuses.
TVerdict DDBiddingVerdict(const files::TFillRecord& record, int bottomSeat);

/// The message shown once for a deal the rules cannot judge.
std::string UndecidedMessage(const std::string& id);

}  // namespace zarvo::analysis
