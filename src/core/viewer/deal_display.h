#pragma once

// Filling the display areas of the main window from the deal record and the play state.
// Everything here is plain data in, plain data out, so the rules (rotation, face-up hands,
// the score panel's point of view) are tested without a display.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/deal_record.h"
#include "model/notation.h"
#include "viewer/display_state.h"

namespace zarvo::viewer {

class CardPlay;

/// The seat drawn at the bottom for a deal under option BottomSeat: 0..3 that seat, 4 the
/// fixed player's seat (South when the fixed player does not play the deal), any other value
/// the declarer.
int ViewerBottomSeat(int bottomSeatOption, const files::TFillRecord& record,
                     const std::string& fixedPlayer);

/// Show4Hands off: the bottom hand is always face up, the top hand when its partnership
/// declares, a side hand when it is dummy; dummy stays face down until the opening lead.
bool HandFaceUp(int seat, int bottomSeat, int declarer, bool passedOut, bool dummyFaceUp,
                bool showAllHands);

/// A player's short name for the bidding grid: the first word, or the last word when the
/// first is an initial ("A", "A."); at most ten characters.
std::string ShortName(const std::string& name);

/// What the display areas depend on besides the record.
struct TDisplayContext {
  int bottomSeat = kSouth;
  const model::Notation* notation = nullptr;  ///< null: English
  bool showAllHands = true;
  bool displayHCP = true;
  /// HCP of the four hands as dealt; empty when not known.
  std::optional<std::array<int, 4>> hcp;
  std::string fixedPlayer;
  /// The play state of the deal; null shows the hands as dealt.
  const CardPlay* play = nullptr;
  /// "Other Table": the other table's contract and result, when the board has two tables.
  std::string otherTable;
  bool ddTableShown = false;
  /// The deal has no recorded contract and is replayed in its par contract.
  bool contractFromPar = false;
};

/// Everything the window paints for one deal.
struct TDealDisplay {
  BoardPanelState board;
  TableState table;
  BiddingGridState bidding;
  ScorePanelState score;
  ParPanelState par;
  DDTableState dd;
  DDTricksState ddTricks;
};

BoardPanelState MakeBoardPanel(const files::TFillRecord& record, const TDisplayContext& context);
TableState MakeTable(const files::TFillRecord& record, const TDisplayContext& context);
BiddingGridState MakeBiddingGrid(const files::TFillRecord& record, const TDisplayContext& context);
ScorePanelState MakeScorePanel(const files::TFillRecord& record, const TDisplayContext& context);
ParPanelState MakeParPanel(const files::TFillRecord& record, const TDisplayContext& context);
DDTableState MakeDDTable(const files::TFillRecord& record, const TDisplayContext& context);
TDealDisplay MakeDealDisplay(const files::TFillRecord& record, const TDisplayContext& context);

/// "Other Table" text of a recorded contract, declarer and declarer's tricks ("4!HX E -2");
/// "-" when the contract does not read.
std::string OtherTableText(const std::string& contract, const std::string& declarer, int tricks,
                           const model::Notation& notation);

/// The vulnerability word of a deal: "None", "N-S", "E-W", "Both".
std::string VulnerabilityText(model::TVul vul);

}  // namespace zarvo::viewer
