#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "files/deal_database.h"
#include "zarvo_solver.h"

namespace zarvo::dd {

class SolverClient;

/// The two entry points of the solver library that a whole-file recalculation needs, with the
/// C signatures of the library. Filled from the loaded library by FromClient, or with the
/// library's own functions (&::CalcAllTablesPBN, &::DealerPar) where the engine is linked in
/// (tests, benchmarks), or with stand-ins.
struct DDTableFunctions {
  std::function<int(ddTableDealsPBN*, int, int*, ddTablesRes*, allParResults*)> calcAllTablesPBN;
  std::function<int(ddTableResults*, parResultsDealer*, int, int)> dealerPar;
  /// calcAllTablesPBN shows its negative results itself (the client does), so the
  /// recalculation does not show them a second time.
  bool reportsFailures = false;
  /// Distinct deals per calcAllTablesPBN call (1..ZARVO_MAX_TABLES): fewer while a window
  /// waits, so that a stop takes effect after a short call.
  int batchSize = ZARVO_MAX_TABLES;
  /// The cache of tables of deals solved before (see DDTableCache); empty: the file in the
  /// data folder of the options, none when that is not known.
  std::string cacheFile{};

  bool Complete() const { return calcAllTablesPBN && dealerPar; }
};

/// The functions of a loaded client, with its table batch; the client must outlive their use.
DDTableFunctions FromClient(SolverClient& client);

/// What a recalculation did.
struct RecalcSummary {
  /// The counts of the two conditions (rows lacking a table or a par contract; rows lacking a
  /// final par score).
  int tablesNeeded = 0;
  int parsNeeded = 0;
  /// Distinct deals solved, and the rows that received their table.
  int dealsSolved = 0;
  int tablesWritten = 0;
  /// Distinct deals whose table came from the cache of deals solved before.
  int dealsFromCache = 0;
  /// Rows whose par was written by the par pass.
  int parsWritten = 0;
  /// Rows reported as "Deal error" and marked "xx".
  int dealErrors = 0;
  /// CalcAllTablesPBN calls made, and those that failed.
  int libraryCalls = 0;
  int failedCalls = 0;
  /// Stopped by Escape or by the fifth deal error.
  bool aborted = false;
};

/// Completes the DD tables and par results of every deal of the file: first the rows without
/// a table (32 distinct deals per library call, one computation for all tables of a board),
/// then the rows without a final par score ("NS " + score). Rows that already have both cost
/// no library call. Reports through the file's host: deal errors, library errors, "Calculation
/// terminated"; with progress the host's progress and status follow the rows. Clears the abort
/// flag first and stops when it is set (Escape, or the fifth deal error); the deals taken
/// before the stop are still solved. Commits the file after every library call, so a stopped
/// or killed run keeps the batches it finished. Database failures are thrown as files::DbError.
RecalcSummary RecalcDD(files::TBDB& db, const DDTableFunctions& solver, bool progress = true);

/// "Recalculate DD results": every DD table of a deal (ID > 0) and every par is recalculated.
/// An old table is replaced only when its new one is written: a stopped run leaves the deals it
/// did not reach as they were.
RecalcSummary RecalcDDResults(files::TBDB& db, const DDTableFunctions& solver,
                              bool progress = true);

// The conversions of the recalculation, public for the viewer and the tests.

/// Vulnerability code of the library from a Vulnerable text: 0 none, 1 both, 2 North-South,
/// 3 East-West.
int LibraryVulnerability(std::string_view vulnerable);
/// Dealer seat 0..3 from a Dealer text: the first letter N, E, S, W (or a digit 0..3), else
/// North.
int DealerSeatFromText(std::string_view dealer);
/// The library's table (strain spades..no-trump by seat) as the program's DD table (seat by
/// strain clubs..no-trump), and back.
files::DDTableArray FromLibraryTable(const ddTableResults& table);
ddTableResults ToLibraryTable(const files::DDTableArray& table);
/// The lowest of the par contracts (by level and strain; the first of equal ones), with every
/// "*" turned into "X" and every "\" removed. Empty when the library gave none.
std::string LowestParContract(const parResultsDealer& par);
/// The contract text as the table pass stores it: the character after an "X" (or, without an
/// "X", the third character) becomes a blank, so "4S-NS" is kept as "4S NS".
std::string ParTextBlankAfterContract(std::string text);
/// The contract text as the par pass stores it: a "-" before a seat letter becomes a blank.
std::string ParTextBlankBeforeSeats(std::string text);

}  // namespace zarvo::dd
