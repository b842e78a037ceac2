#pragma once

#include <functional>
#include <string>

#include "host/ui_host.h"
#include "zarvo_solver.h"

namespace zarvo::dd {

/// The 20-character table text: seats North, East, South, West, and within a seat clubs,
/// diamonds, hearts, spades, no-trump; "0".."9" and "A".."D" for 10..13. `table` is in
/// the library's order (resTable[strain][seat], strains spades..no-trump).
std::string TableText(const ddTableResults& table);

/// The message the program shows for a failed library call: entry |code| of the error
/// table, "DD error " + code beyond it.
std::string SolverErrorText(int code);

/// The solver library, loaded at run time with dlopen: from the executable's folder
/// first, then from the installed program's private library folder
/// (settings::LibraryFolders), then from the standard search path. Reports through the
/// host, once per failed call. Called from the user-interface thread only (the library
/// itself may use threads).
class SolverClient {
 public:
  static constexpr const char* kLibraryName = "libzarvo.so";

  /// Runs one long library call and returns its result. A window program runs the call on a
  /// worker thread and keeps its own events going meanwhile; the default runs it in place.
  /// The call itself never reaches the host: its failure is reported after the runner returns.
  using CallRunner = std::function<int(const std::function<int()>& call)>;

  explicit SolverClient(host::UiHost& host);
  ~SolverClient();
  SolverClient(const SolverClient&) = delete;
  SolverClient& operator=(const SolverClient&) = delete;

  /// Loads the library. `folder` stands for the program folder (default: the executable's
  /// folder). On failure shows the program's message and returns false; the program is
  /// then to end ("Program will be terminated").
  bool Load(const std::string& folder = "", const std::string& fileName = kLibraryName);
  bool Loaded() const { return m_handle != nullptr; }

  /// The library calls. A negative result is shown through the error table (DealerPar's
  /// is left to the caller); a failure that escapes the call counts as -13.
  int SolveBoard(const deal& dl, int target, int solutions, int mode, futureTricks* futp,
                 int threadIndex = 0);
  int CalcAllTablesPBN(ddTableDealsPBN* deals, int mode, int trumpFilter[5], ddTablesRes* results,
                       allParResults* par);
  int CalcDDtablePBN(const ddTableDealPBN& deal, ddTableResults* table);
  /// The batch call; a failure is left to the caller (nothing is shown).
  int SolveAllChunksBin(boards* bop, solvedBoards* solvedp, int chunkSize);
  int DealerPar(ddTableResults* table, parResultsDealer* par, int dealer, int vulnerable);
  int SolveBoardPBN(const dealPBN& dl, int target, int solutions, int mode, futureTricks* futp,
                    int threadIndex = 0);
  /// SolveBoard without the report, for a call made on a worker thread; the caller reports a
  /// failure on the window's thread with ReportFailure.
  int SolveBoardUnreported(const deal& dl, int target, int solutions, int mode, futureTricks* futp,
                           int threadIndex = 0);
  /// The report SolveBoard makes of its result.
  void ReportFailure(int code) { Report(code, true); }
  void SetMaxThreads(int threads);
  /// Where CalcAllTablesPBN runs (see CallRunner); empty for in place.
  void SetCallRunner(CallRunner runner) { m_runner = std::move(runner); }
  /// Deals per CalcAllTablesPBN call of a whole-file recalculation (1..ZARVO_MAX_TABLES).
  /// Smaller batches let a stop requested by the user take effect sooner.
  void SetTableBatch(int deals);
  int TableBatch() const { return m_tableBatch; }
  void FreeMemory();
  /// Positions searched by the library so far; 0 when it cannot tell.
  unsigned long long NodesSearched();

 private:
  void Report(int code, bool solveBoard);
  void Unload();

  host::UiHost& m_host;
  CallRunner m_runner;
  int m_tableBatch = ZARVO_MAX_TABLES;
  void* m_handle = nullptr;
  int (*m_solveBoard)(deal, int, int, int, futureTricks*, int) = nullptr;
  int (*m_solveBoardPbn)(dealPBN, int, int, int, futureTricks*, int) = nullptr;
  int (*m_calcAllTablesPbn)(ddTableDealsPBN*, int, int*, ddTablesRes*, allParResults*) = nullptr;
  int (*m_calcDdTablePbn)(ddTableDealPBN, ddTableResults*) = nullptr;
  int (*m_dealerPar)(ddTableResults*, parResultsDealer*, int, int) = nullptr;
  int (*m_solveAllChunksBin)(boards*, solvedBoards*, int) = nullptr;
  void (*m_setMaxThreads)(int) = nullptr;
  void (*m_freeMemory)() = nullptr;
  unsigned long long (*m_nodesSearched)() = nullptr;
};

}  // namespace zarvo::dd
