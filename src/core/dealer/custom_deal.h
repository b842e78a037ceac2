#pragma once

#include <optional>
#include <string>

#include "dealer/bidding_box.h"
#include "files/deal_database.h"
#include "host/tr.h"
#include "model/cards.h"

namespace zarvo::dealer {

/// The board number control: up from 31 gives 1, down stops at 1.
int BoardUp(int board);
int BoardDown(int board);
/// The first board of a target: the Board of its last deal, moved up once (1 when empty).
int FirstBoard(files::TBDB& db);

/// What "Save Deal" stores of the window.
struct CustomDeal {
  int board = 1;
  model::handtype dealer = model::North;
  model::TVul vul = model::VulNone;
  bool matchPoints = false;
  model::THandSuitArray holdings{};
  /// The auction with its alert texts; no calls means no auction.
  BiddingBox bidding;
  /// The opening lead; 0 for none.
  model::TCard lead = 0;
  /// The Date value; today (YYYY.MM.DD) when empty.
  std::string date;
};

inline constexpr const char* kMsgInvalidDeal = host::TrNoop("Invalid deal - file not saved.");

/// Today as the Date value: "2026.12.14".
std::string TodayText();

/// The Game row of a custom deal: a cleared row ("?") with the deal's values.
files::GameRow CustomDealRow(const CustomDeal& deal);

/// Saves a deal under the database's last ID + 1 with its alert texts as Data rows "Note" + k,
/// drops the Player table (the fixed-player analysis no longer matches) and commits. Returns
/// the new ID; nothing, after "Invalid deal - file not saved." through the host, when the
/// hands are not a complete deal. Without `commit` the caller commits (many deals at once).
std::optional<std::string> SaveCustomDeal(files::TBDB& db, const CustomDeal& deal,
                                          bool commit = true);

}  // namespace zarvo::dealer
