#pragma once

// The opening-lead verdicts of a file, judged once and kept in the Game table's Lead column,
// so that the classification of every later analysis reads them without the solver.

#include "dd/solver_client.h"
#include "files/deal_database.h"

namespace zarvo::analysis {

/// What judging the leads of a file did.
struct LeadSummary {
  int needed = 0;  ///< deals whose Lead was no verdict ("0", "1", "2")
  int judged = 0;  ///< verdicts written
  bool aborted = false;
};

/// Judges the opening lead of every deal whose Lead is not yet a verdict ("0", "1" or "2")
/// and writes it to Game Lead: "-1" for a deal that does not read, else DDOpeningLead's
/// verdict. A score the record computed from the contract is written to Game Score too.
/// The deals' positions are solved in batches (DDOpeningLeads). Progress and the abort flag
/// (Escape, seen between deals) through the file's host; commits at the end and when
/// stopped, keeping the verdicts written; the deals read since the last batch stay unjudged.
LeadSummary JudgeOpeningLeads(files::TBDB& db, dd::SolverClient& solver, bool progress = true);

}  // namespace zarvo::analysis
