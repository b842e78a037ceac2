/*
 * Keeps an auction in progress as call texts from the dealer onward ("Pass", "X", "XX" or a bid),
 * each optionally carrying an alert mark "(n)". Add checks each call against Last, which scans the
 * calls for the latest bid, its bidder and its doubling. Alert numbers the last call and grows the
 * alerts list, and TakeBack undoes a call and, when it carries the highest mark, that mark's
 * alert. CompletedCalls puts the dealer's seat text before the calls for the model's auction
 * functions. Contract and StoredAuction pad an unfinished auction with passes.
 */
#include "dealer/bidding_box.h"

namespace zarvo::dealer {

void BiddingBox::Start(model::handtype dealer) {
  m_dealer = dealer;
  m_calls.clear();
  alerts.clear();
  m_alertCount = 0;
}

model::handtype BiddingBox::Bidder() const {
  // The bidder is the dealer moved on by the number of calls already made, modulo 4.
  return static_cast<model::handtype>((m_dealer + m_calls.size()) % 4);
}

std::string BiddingBox::Plain(const std::string& call) {
  // The alert mark is cut off, so "1NT(2)" becomes "1NT"; a call without '(' is kept whole.
  return call.substr(0, call.find('('));
}

std::vector<std::string> BiddingBox::CompletedCalls() const {
  std::vector<std::string> list{model::HandtoStr(m_dealer)};
  list.insert(list.end(), m_calls.begin(), m_calls.end());
  return list;
}

bool BiddingBox::IsComplete() const {
  return model::AuctionComplete(CompletedCalls());
}

BiddingBox::LastBid BiddingBox::Last() const {
  LastBid last;
  // Each bid resets doubling to 0, and X or XX after it sets 1 or 2; passes change nothing, so the
  // result describes the contract as it stands.
  for (size_t i = 0; i < m_calls.size(); ++i) {
    const std::string call = Plain(m_calls[i]);
    if (call == "X") {
      last.doubling = 1;
    } else if (call == "XX") {
      last.doubling = 2;
    } else if (call != "Pass") {
      last.bid = model::StrToBid(call);
      last.seat = static_cast<model::handtype>((m_dealer + i) % 4);
      last.doubling = 0;
    }
  }
  return last;
}

bool BiddingBox::BidAllowed(int level, model::tTrump strain) const {
  if (level < 1 || level > 7 || strain < 0 || strain > model::NoTrump) return false;
  // A bid is legal only when it is higher than the last bid that Last found.
  return model::MakeBid(level, strain) > Last().bid;
}

bool BiddingBox::DoubleAllowed() const {
  const LastBid last = Last();
  // A double needs an undoubled bid made by an opponent of the bidder; a redouble needs a doubled
  // bid made by the bidder's side.
  return last.bid != 0 && last.doubling == 0 && !model::ArePartners(Bidder(), last.seat);
}

bool BiddingBox::RedoubleAllowed() const {
  const LastBid last = Last();
  return last.bid != 0 && last.doubling == 1 && model::ArePartners(Bidder(), last.seat);
}

bool BiddingBox::Add(const std::string& call) {
  // Once the auction is complete, every call is refused and nothing is stored.
  if (IsComplete()) return false;
  bool legal = false;
  if (call == "Pass") {
    legal = true;
  } else if (call == "X") {
    legal = DoubleAllowed();
  } else if (call == "XX") {
    legal = RedoubleAllowed();
  } else if (model::IsBidText(call)) {
    const model::TBid bid = model::StrToBid(call);
    // A level above 0 confirms that StrToBid read a real bid before the range check.
    legal = model::BidLevel(bid) > 0 && BidAllowed(model::BidLevel(bid), model::BidStrain(bid));
  }
  if (legal) m_calls.push_back(call);
  return legal;
}

int BiddingBox::Alert() {
  if (m_calls.empty()) return 0;
  std::string& call = m_calls.back();
  // A call already carrying a mark is not numbered again. Otherwise it gets the next number, and
  // alerts grows to one entry per number while keeping the entries it has.
  if (call.find('(') != std::string::npos) return 0;  // alerted already
  ++m_alertCount;
  call += "(" + std::to_string(m_alertCount) + ")";
  if (static_cast<int>(alerts.size()) < m_alertCount) alerts.resize(m_alertCount);
  return m_alertCount;
}

void BiddingBox::TakeBack() {
  if (m_calls.empty()) return;
  const std::string mark = "(" + std::to_string(m_alertCount) + ")";
  const std::string& call = m_calls.back();
  // The count and the alerts shrink only when the removed call ends with the current highest mark,
  // such as "(3)" while the count is 3.
  if (m_alertCount > 0 && call.size() > mark.size() &&
      call.compare(call.size() - mark.size(), mark.size(), mark) == 0) {
    --m_alertCount;
    alerts.resize(m_alertCount);
  }
  m_calls.pop_back();
}

void BiddingBox::ClearCalls() {
  // Alerts of calls no longer there would be saved as notes of nothing.
  Start(m_dealer);
}

model::AuctionContract BiddingBox::Contract() const {
  std::vector<std::string> list = CompletedCalls();
  while (!model::AuctionComplete(list)) list.push_back("Pass");
  for (std::string& call : list) call = Plain(call);
  return model::ContractOfCalls(list, m_dealer);
}

std::string BiddingBox::StoredAuction() const {
  if (m_calls.empty()) return "";
  std::vector<std::string> list = CompletedCalls();
  while (!model::AuctionComplete(list)) list.push_back("Pass");
  std::string text;
  for (std::string call : list) {
    for (char& c : call) {
      // Brackets become '=', so "1NT(1)" is stored as "1NT=1=". The dealer's seat text leads the
      // comma-separated list, and no calls at all give an empty text.
      if (c == '(' || c == ')') c = '=';
    }
    if (!text.empty()) text += ',';
    text += call;
  }
  return text;
}

}  // namespace zarvo::dealer
