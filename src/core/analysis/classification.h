#pragma once

// The classification of a deal seen from the fixed player: one value per category (who
// opened, what was bid, the opener's hand, the overcall, the lead, the result against par
// and double dummy), written as the 47-character FilterCodes text that the player table
// stores and the statistics filter with LIKE patterns.

#include <string>

#include "analysis/dd_bidding.h"
#include "files/deal_record.h"

namespace zarvo::analysis {

/// The categories, in the order of their characters in the code text.
enum tFilterCode : int {
  tfcWho,
  tfcScores,
  tfcDeclarer,
  tfcPGS,
  tfcMade,
  tfcDbl,
  tfcIMPs,
  tfcWhere,
  tfcPartners,
  tfcOpponents,
  tfcOpens,
  tfcBids,
  tfcOpenPos,
  tfcVul,
  tfcDecVul,
  tfcFinalDec,
  tfcContract,
  tfcResult,
  tfcOC,
  tfcOCType,
  tfcOCDec,
  tfcSeat,
  tfcOHCP,
  tfcOZar,
  tfcRHCP,
  tfcOLenC,
  tfcOLenD,
  tfcOLenH,
  tfcOLenS,
  tfcRlenC,
  tfcRlenD,
  tfcRlenH,
  tfcRlenS,
  tfcOFFHCP,
  tfcLeadSuit,
  tfcDDLead,
  tfcLeadNT,
  tfcLen,
  tfcLeadType,
  tfcIMPtable,
  tfcAuction,
  tfcPass,
  tfcPrior,
  tfcLater,
  tfcOurResult,
  tfcDDBidding,
  tfcDDPlay,
};
inline constexpr int kFilterCodeCount = 47;

/// The category's name in the code ("tfcWho").
std::string FilterCodeName(int category);
/// How many values a category has (0 for those that are always "-").
int FilterValueCount(int category);
/// The label of a category's value, in English: the text the translation catalogue is keyed
/// by and the statistics rows show ("We Open", "1!c", "23+"). Empty outside the list.
std::string FilterValueLabel(int category, int value);

/// The classification of one deal.
struct TClassification {
  /// 47 characters: "A" + value, or "-" where a category does not apply.
  std::string codes = std::string(kFilterCodeCount, '-');
  /// The DD bidding verdict that character tfcDDBidding holds.
  TVerdict verdict;
  /// The contract index was above 7 no-trump: "final contract error" is to be shown.
  bool contractError = false;
};

/// Classifies a loaded deal seen from bottomSeat (the fixed player's seat, South when the
/// fixed player does not play the deal). The hand figures are the record's (its PtType). The
/// lead category reads the Game Lead verdict ("0", "1", "2"). A pure function: it shows
/// nothing; its caller shows "final contract error" and the verdict's UndecidedMessage.
TClassification ClassifyDeal(const files::TFillRecord& record, int bottomSeat);

/// The value of a category in a code text; -1 for "-".
int CodeValue(const std::string& codes, int category);

}  // namespace zarvo::analysis
