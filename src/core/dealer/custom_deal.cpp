/*
 * Builds and stores custom deals: board-number stepping, today's date text, the Game row of a
 * deal, and saving it. SaveCustomDeal checks that the holdings form a complete deal with 13 cards
 * in each hand. It then stores the row from CustomDealRow under the last ID plus one, writes each
 * alert text as a Data row, drops the Player table and, when asked, commits. CustomDealRow fills
 * the auction columns only when the bidding box has calls, and the play column only when the
 * contract is not passed out and a lead is set.
 */
#include "dealer/custom_deal.h"

#include <chrono>
#include <cstdio>

#include "host/tr.h"
#include "model/ascii_text.h"

namespace zarvo::dealer {

int BoardUp(int board) {
  // Board 31 or above, and anything below 1, wraps to 1: 5 gives 6, 31 gives 1, 0 gives 1.
  return board >= 31 || board < 1 ? 1 : board + 1;
}

int BoardDown(int board) {
  // Never goes below 1: both 1 and 0 give 1.
  return board > 1 ? board - 1 : 1;
}

int FirstBoard(files::TBDB& db) {
  const std::string last = db.GetLastID();
  // A last ID of "0" means the database holds no deals, so numbering starts at 1.
  if (last == "0") return 1;
  // A Board value that does not read as a number gives 0, which BoardUp turns into 1.
  return BoardUp(model::ReadInt(db.FetchGameStr(last, "Board", "0"), 0));
}

std::string TodayText() {
  // Flooring the system clock to whole days gives the UTC calendar date, not the local one.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd{today};
  char text[16];
  std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

files::GameRow CustomDealRow(const CustomDeal& deal) {
  using namespace files;
  static constexpr const char* kVulText[] = {"None", "NS", "EW", "All"};
  GameRow row;
  // Every column not set below keeps "?", the cleared value.
  row.fill("?");
  row[gcEvent] = "Custom Deal";
  row[gcSite] = "Zarvo Custom Hand Dealer";
  row[gcRoom] = "Open";
  row[gcDate] = deal.date.empty() ? TodayText() : deal.date;
  row[gcBoard] = std::to_string(deal.board);
  row[gcDealer] = model::HandtoStr(deal.dealer);
  // Masking to 0..3 keeps the table index in range.
  row[gcVulnerable] = kVulText[deal.vul & 3];
  row[gcScoring] = deal.matchPoints ? "MP" : "IMP";
  row[gcDeal] = model::SetupDealStr(deal.dealer, deal.holdings);
  row[gcNorth] = "North";
  row[gcEast] = "East";
  row[gcSouth] = "South";
  row[gcWest] = "West";
  if (!deal.bidding.HasCalls()) return row;
  const model::AuctionContract contract = deal.bidding.Contract();
  // A passed-out auction has no declarer, so Declarer and Play stay "?".
  const bool passedOut = model::BaseBid(contract.contract) == model::kBidPass;
  row[gcAuction] = deal.bidding.StoredAuction();
  row[gcContract] = passedOut ? "Pass" : model::FinalBidStrXX(contract.contract);
  if (!passedOut) {
    row[gcDeclarer] = model::HandtoStr(contract.declarer);
    if (deal.lead != 0) {
      // The seat after the declarer leads, and "*" closes the play record after that one card.
      row[gcPlay] = model::HandtoStr(model::NextSeat(contract.declarer)) + "," +
                    model::PBNCardtoStr(deal.lead) + ",*";
    }
  }
  return row;
}

std::optional<std::string> SaveCustomDeal(files::TBDB& db, const CustomDeal& deal, bool commit) {
  // Both checks show the same message and store nothing.
  if (!model::DealIsComplete(deal.holdings)) {
    db.App().host.ShowMessage(host::Tr(kMsgInvalidDeal));
    return std::nullopt;
  }
  for (const auto& hand : deal.holdings) {
    int cards = 0;
    for (model::Holding suit : hand) cards += model::HoldingLength(suit);
    if (cards != 13) {
      db.App().host.ShowMessage(host::Tr(kMsgInvalidDeal));
      return std::nullopt;
    }
  }
  // A last ID that does not read as a number counts as 0, so the deal becomes ID 1.
  const std::string id = std::to_string(model::ReadInt(db.GetLastID(), 0) + 1);
  db.StoreGame(id, CustomDealRow(deal));
  const std::vector<std::string>& alerts = deal.bidding.alerts;
  for (size_t k = 0; k < alerts.size(); ++k) {
    db.SetData(id, "Note" + std::to_string(k + 1), alerts[k]);
  }
  // This runs after the game and its notes are stored and before the commit, so all three land in
  // one commit.
  if (db.TableExists("Player")) db.DropTable("Player");
  if (commit) db.Commit();
  return id;
}

}  // namespace zarvo::dealer
