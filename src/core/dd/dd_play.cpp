#include "dd/dd_play.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model/bids.h"

namespace zarvo::dd {

using model::Holding;
using model::TCard;

bool Held(const model::THandSuitArray& holdings, model::handtype seat, model::TCard card) {
  return (holdings[seat][model::CardSuit(card)] >> model::CardRank(card)) & 1;
}

TLeadPositions PrepareOpeningLead(const files::TFillRecord& record) {
  TLeadPositions lead;
  if (model::BaseBid(record.Contract) == model::kBidPass) return lead;
  if (record.Strain < 0 || record.Strain > model::NoTrump) return lead;
  const std::string& text = record.PlayTable[0][record.OpeningLeader % 4];
  if (text.size() != 2) return lead;
  TCard card = model::CardFromStr(text);
  if (card == 0) return lead;

  model::THandSuitArray holdings{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      holdings[seat][suit] = record.Holdings[seat][suit] & model::kFullSuit;
    }
  }
  if (!model::DealIsComplete(holdings)) return lead;

  const model::handtype declarer = record.Declarer % 4;
  const model::handtype leader = model::NextSeat(declarer);
  const model::TSuit suit = model::CardSuit(card);
  if (!Held(holdings, leader, card)) {
    // A faulty record: the leader's lowest card of the suit stands in.
    const Holding suitCards = holdings[leader][suit];
    if (suitCards == 0) return lead;
    int rank = 2;
    while (!((suitCards >> rank) & 1)) ++rank;
    card = model::MakeCard(suit, rank);
  }

  deal& dl = lead.start;
  dl.trump = LibraryTrump(record.Strain);
  dl.first = leader;
  for (int seat = 0; seat < 4; ++seat) {
    for (int s = 0; s < 4; ++s) dl.remainCards[seat][LibrarySuit(s)] = holdings[seat][s];
  }
  // Declarer's tricks when the leader is free to choose, from the DD table or, when the
  // table is not known, from the start position.
  lead.tableTricks = record.DDTable[declarer][record.Strain];
  lead.needsStart = lead.tableTricks < 0 || lead.tableTricks > 13;

  lead.afterLead = dl;
  lead.afterLead.currentTrickSuit[0] = LibrarySuit(suit);
  lead.afterLead.currentTrickRank[0] = model::CardRank(card);
  lead.afterLead.remainCards[leader][LibrarySuit(suit)] &= ~(Holding{1} << model::CardRank(card));
  lead.judgeable = true;
  return lead;
}

std::string LeadVerdict(const TLeadPositions& lead, int startScore, int afterLeadScore) {
  // The start position has the leader to play: declarer's tricks are the rest.
  const int tableTricks = lead.needsStart ? 13 - startScore : lead.tableTricks;
  // Dummy is next to play after the lead: the score is declarer's side's.
  return afterLeadScore == tableTricks ? "1" : "2";
}

std::string DDOpeningLead(SolverClient& solver, const files::TFillRecord& record) {
  const TLeadPositions lead = PrepareOpeningLead(record);
  if (!lead.judgeable) return "0";
  futureTricks start{};
  if (lead.needsStart && solver.SolveBoard(lead.start, -1, 1, 1, &start) != ZARVO_RETURN_NO_FAULT) {
    return "0";
  }
  futureTricks fut{};
  if (solver.SolveBoard(lead.afterLead, -1, 1, 1, &fut) != ZARVO_RETURN_NO_FAULT) return "0";
  return LeadVerdict(lead, start.score[0], fut.score[0]);
}

std::vector<std::string> DDOpeningLeads(SolverClient& solver,
                                        const std::vector<TLeadPositions>& leads) {
  std::vector<std::string> verdicts(leads.size(), "0");
  // Where each deal's positions go in the list of positions to solve (-1 for none).
  std::vector<std::pair<int, int>> slots(leads.size(), {-1, -1});
  std::vector<const deal*> positions;
  for (size_t k = 0; k < leads.size(); ++k) {
    if (!leads[k].judgeable) continue;
    if (leads[k].needsStart) {
      slots[k].first = static_cast<int>(positions.size());
      positions.push_back(&leads[k].start);
    }
    slots[k].second = static_cast<int>(positions.size());
    positions.push_back(&leads[k].afterLead);
  }
  std::vector<futureTricks> solved(positions.size());
  std::vector<bool> ok(positions.size(), false);
  auto batch = std::make_unique<boards>();
  auto results = std::make_unique<solvedBoards>();
  for (size_t first = 0; first < positions.size(); first += ZARVO_MAX_BOARDS) {
    const size_t count = std::min<size_t>(ZARVO_MAX_BOARDS, positions.size() - first);
    batch->noOfBoards = static_cast<int>(count);
    for (size_t k = 0; k < count; ++k) {
      batch->deals[k] = *positions[first + k];
      batch->target[k] = -1;
      batch->solutions[k] = 1;
      batch->mode[k] = 1;
    }
    if (solver.SolveAllChunksBin(batch.get(), results.get(), 1) == ZARVO_RETURN_NO_FAULT) {
      for (size_t k = 0; k < count; ++k) {
        solved[first + k] = results->solvedBoard[k];
        ok[first + k] = true;
      }
      continue;
    }
    // The batch fails as a whole: its positions are solved one by one, so that only the
    // deals the solver cannot read go without a verdict (and are reported).
    for (size_t k = first; k < first + count; ++k) {
      ok[k] = solver.SolveBoard(*positions[k], -1, 1, 1, &solved[k]) == ZARVO_RETURN_NO_FAULT;
    }
  }
  for (size_t k = 0; k < leads.size(); ++k) {
    const auto [start, after] = slots[k];
    if (after < 0 || !ok[after] || (start >= 0 && !ok[start])) continue;
    verdicts[k] =
        LeadVerdict(leads[k], start >= 0 ? solved[start].score[0] : 0, solved[after].score[0]);
  }
  return verdicts;
}

}  // namespace zarvo::dd
