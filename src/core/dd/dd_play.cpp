#include "dd/dd_play.h"

#include <algorithm>

#include "model/bids.h"

namespace zarvo::dd {

using model::Holding;
using model::TCard;

bool Held(const model::THandSuitArray& holdings, model::handtype seat, model::TCard card) {
  return (holdings[seat][model::CardSuit(card)] >> model::CardRank(card)) & 1;
}

std::string DDOpeningLead(SolverClient& solver, const files::TFillRecord& record) {
  if (model::BaseBid(record.Contract) == model::kBidPass) return "0";
  if (record.Strain < 0 || record.Strain > model::NoTrump) return "0";
  const std::string& lead = record.PlayTable[0][record.OpeningLeader % 4];
  if (lead.size() != 2) return "0";
  TCard card = model::CardFromStr(lead);
  if (card == 0) return "0";

  model::THandSuitArray holdings{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      holdings[seat][suit] = record.Holdings[seat][suit] & model::kFullSuit;
    }
  }
  if (!model::DealIsComplete(holdings)) return "0";

  const model::handtype declarer = record.Declarer % 4;
  const model::handtype leader = model::NextSeat(declarer);
  const model::TSuit suit = model::CardSuit(card);
  if (!Held(holdings, leader, card)) {
    // A faulty record: the leader's lowest card of the suit stands in.
    const Holding suitCards = holdings[leader][suit];
    if (suitCards == 0) return "0";
    int rank = 2;
    while (!((suitCards >> rank) & 1)) ++rank;
    card = model::MakeCard(suit, rank);
  }

  deal dl{};
  dl.trump = LibraryTrump(record.Strain);
  dl.first = leader;
  for (int seat = 0; seat < 4; ++seat) {
    for (int s = 0; s < 4; ++s) dl.remainCards[seat][LibrarySuit(s)] = holdings[seat][s];
  }

  // Declarer's tricks when the leader is free to choose, from the DD table or, when the
  // table is not known, from the start position.
  int tableTricks = record.DDTable[declarer][record.Strain];
  if (tableTricks < 0 || tableTricks > 13) {
    futureTricks start{};
    if (solver.SolveBoard(dl, -1, 1, 1, &start) != ZARVO_RETURN_NO_FAULT) return "0";
    tableTricks = 13 - start.score[0];
  }

  dl.currentTrickSuit[0] = LibrarySuit(suit);
  dl.currentTrickRank[0] = model::CardRank(card);
  dl.remainCards[leader][LibrarySuit(suit)] &= ~(Holding{1} << model::CardRank(card));
  futureTricks fut{};
  if (solver.SolveBoard(dl, -1, 1, 1, &fut) != ZARVO_RETURN_NO_FAULT) return "0";
  // Dummy is next to play: the score is declarer's side's.
  return fut.score[0] == tableTricks ? "1" : "2";
}

}  // namespace zarvo::dd
