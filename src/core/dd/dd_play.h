#pragma once

#include <string>
#include <vector>

#include "dd/solver_client.h"
#include "files/deal_record.h"
#include "model/cards.h"

namespace zarvo::dd {

// The library counts suits from spades down (spades 0 .. clubs 3, no-trump 4), the program
// from clubs up.
constexpr int LibrarySuit(model::TSuit suit) {
  return 3 - suit;
}
constexpr int LibraryTrump(model::tTrump strain) {
  return strain == model::NoTrump ? 4 : 3 - strain;
}
inline model::TCard LibraryCard(int librarySuit, int rank) {
  return model::MakeCard(3 - librarySuit, rank);
}

/// The seat holds the card among its remaining holdings.
bool Held(const model::THandSuitArray& holdings, model::handtype seat, model::TCard card);

/// The opening-lead check: "1" when the recorded lead keeps declarer's double-dummy tricks
/// (the DD table's value for declarer in the contract's strain), "2" when it gives a trick,
/// "0" when it cannot be judged (no lead, a lead text not of two characters, a passed-out or
/// incomplete deal, a library failure). A lead the leader does not hold is judged with the
/// leader's lowest card of that suit.
std::string DDOpeningLead(SolverClient& solver, const files::TFillRecord& record);

/// An opening lead made ready for the solver.
struct TLeadPositions {
  /// False when the lead cannot be judged (its verdict is "0" without a solve).
  bool judgeable = false;
  /// The deal with the leader to play; solved too when the DD table does not know declarer's
  /// tricks in the contract's strain.
  deal start{};
  bool needsStart = false;
  int tableTricks = -1;
  /// The position after the lead, dummy to play.
  deal afterLead{};
};
TLeadPositions PrepareOpeningLead(const files::TFillRecord& record);
/// "1" or "2" from the solved scores of the start (when needed) and of the after-lead position.
std::string LeadVerdict(const TLeadPositions& lead, int startScore, int afterLeadScore);

/// DDOpeningLead for many deals at once: the positions go to the library's batch call, so
/// that every worker thread solves; a batch the library refuses is solved one position at a
/// time. The verdicts are those DDOpeningLead gives, in the order of `leads`.
std::vector<std::string> DDOpeningLeads(SolverClient& solver,
                                        const std::vector<TLeadPositions>& leads);

}  // namespace zarvo::dd
