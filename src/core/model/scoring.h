#pragma once

#include <string>

#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::model {

/// Two decimals with "." whatever the locale ("#0.00"); a value that rounds to zero has no
/// sign.
std::string FormatTwoDecimals(double value);

/// Duplicate score for the declaring side; 0 for a passed-out deal and unreadable contracts.
int DeclarerScore(TBid contract, handtype declarer, int tricks, bool vulnerable);
/// Duplicate score from North-South's point of view.
int ContractScore(TBid contract, handtype declarer, int tricks, bool vulnerable);
/// Whether the seat is vulnerable under vul.
bool IsVulnerable(TVul vul, handtype seat);
/// IMPs of a score difference, signed like it.
int IMPsFromDiff(int diff);
/// "##0.00" of aScore (negated when flip); no negative zero.
std::string GetIMPandStr(double aScore, bool flip);
/// "##0.00%" of a percentage (100 - aScore when flip).
std::string GetMPandStr(double aScore, bool flip);
/// North-South's percentage from both pairs' matchpoints; 0 when their sum is not positive.
double MatchpointPercentNS(double mpNS, double mpEW);

}  // namespace zarvo::model
