#pragma once

#include <string>
#include <vector>

#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::dealer {

/// The auction of the custom dealer's bidding box: the calls in order from the dealer, each
/// "Pass", "X", "XX" or level and strain ("1C" .. "7NT"), an alerted call followed by "(k)";
/// the alert texts; which calls are legal next.
class BiddingBox {
 public:
  /// An empty auction with a dealer; alert numbering starts again at 1.
  void Start(model::handtype dealer);
  model::handtype Dealer() const { return m_dealer; }
  const std::vector<std::string>& Calls() const { return m_calls; }
  /// Alert texts by alert number - 1.
  std::vector<std::string> alerts;

  /// The seat to call next.
  model::handtype Bidder() const;
  /// Three passes after a call, or four passes.
  bool IsComplete() const;
  /// A bid of level 1..7 and strain 0..4 is shown: it is higher than the last bid.
  bool BidAllowed(int level, model::tTrump strain) const;
  /// "X Dbl": an opponent of the last bidder is to call and the bid stands undoubled.
  bool DoubleAllowed() const;
  /// "XX ReDbl": the last bidder's side is to call and the bid stands doubled.
  bool RedoubleAllowed() const;
  /// "Alert Bid" and "Take Back": at least one call.
  bool HasCalls() const { return !m_calls.empty(); }

  /// Appends a call ("Pass", "X", "XX", "1C" .. "7NT"); false (the window beeps) when the
  /// auction is complete or the call is not legal.
  bool Add(const std::string& call);
  /// Marks the last call alerted with the next number; the number, 0 without a call.
  int Alert();
  /// Removes the last call (and its alert when it was the newest).
  void TakeBack();
  /// Clears the calls and their alerts; the dealer stays.
  void ClearCalls();

  /// The final contract (passes added until complete) as model::ContractOfCalls gives it.
  model::AuctionContract Contract() const;
  /// The Auction value as stored: the dealer's letter, then the calls, passes added until
  /// complete, alerts as "=k=", joined with commas. Empty without calls.
  std::string StoredAuction() const;

 private:
  /// The call without its alert mark.
  static std::string Plain(const std::string& call);
  /// The last bid (TBid, 0 for none), the seat that made it and the doubling since.
  struct LastBid {
    model::TBid bid = 0;
    model::handtype seat = model::North;
    int doubling = 0;
  };
  LastBid Last() const;
  std::vector<std::string> CompletedCalls() const;

  model::handtype m_dealer = model::North;
  std::vector<std::string> m_calls;
  int m_alertCount = 0;
};

}  // namespace zarvo::dealer
