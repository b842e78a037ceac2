/*
 * Loads the solver shared library with dlopen and looks up its entry points with dlsym. Each entry
 * point is wrapped so that a missing function or an exception escaping the call gives
 * ZARVO_RETURN_ACCESS. Load must succeed before the wrappers reach the library. Unload, called by
 * Load and by the destructor, closes the handle. Most wrappers pass their result to Report, which
 * shows failures through the host, while SolveBoardUnreported, SolveAllChunksBin and DealerPar
 * leave reporting to their callers. CalcAllTablesPBN may run through an installed CallRunner.
 */
#include "dd/solver_client.h"

#include <dlfcn.h>

#include <algorithm>

#include "formats/dd_table_text.h"
#include "host/tr.h"
#include "settings/folders.h"

namespace zarvo::dd {

namespace {

// Entry k-1 of the table is the text for code k or -k: -1 gives "No valid card" and -10 gives "No
// of cards > 52". The texts are only marked here and are translated by Tr at use.
const char* const kErrorTable[] = {
    host::TrNoop("No valid card"),
    host::TrNoop("Number of cards=0"),
    host::TrNoop("target > Number of left cards"),
    host::TrNoop("Duplicated cards"),
    host::TrNoop("target < -1"),
    host::TrNoop("target=0"),
    host::TrNoop("target >13"),
    host::TrNoop("solutions < 1"),
    host::TrNoop("solutions > 3"),
    host::TrNoop("No of cards > 52"),
    host::TrNoop("Zarvo needs at least 512 MB RAM to solve this difficult hand"),
    host::TrNoop("Suit or rank value out of range for Suit or Rank"),
    host::TrNoop("Access error"),
};

template <typename F>
void Resolve(void* handle, const char* name, F& function) {
  // dlsym gives null for a name the library lacks, and a null member makes its wrapper return
  // ZARVO_RETURN_ACCESS or do nothing.
  function = reinterpret_cast<F>(dlsym(handle, name));
}

// Calls into the library keep their failures to themselves; anything that still escapes
// is an access error.
template <typename Call>
int Guard(Call call) {
  // Any exception thrown by the library or the lambda becomes ZARVO_RETURN_ACCESS, so no wrapper
  // lets an exception out.
  try {
    return call();
  } catch (...) {
    return ZARVO_RETURN_ACCESS;
  }
}

}  // namespace

std::string TableText(const ddTableResults& table) {
  // Program strain k (clubs 0 .. no-trump 4) is looked up at library strain kStrainOrder[k]: clubs
  // reads resTable[3] and no-trump reads resTable[4].
  static const int kStrainOrder[5] = {3, 2, 1, 0, 4};  // clubs .. no-trump
  formats::DDTableArray tricks{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      tricks[seat][strain] = table.resTable[kStrainOrder[strain]][seat];
    }
  }
  return formats::DDTableText(tricks);
}

std::string SolverErrorText(int code) {
  // The sign is dropped, so 10 and -10 give the same entry. Code 0 and codes beyond 13 give "DD
  // error" followed by the code as passed.
  int index = code < 0 ? -code : code;
  if (index >= 1 && index <= 13) return host::Tr(kErrorTable[index - 1]);
  return host::Fill(host::Tr("DD error %1"), {std::to_string(code)});
}

SolverClient::SolverClient(host::UiHost& host) : m_host(host) {}

SolverClient::~SolverClient() {
  Unload();
}

void SolverClient::Unload() {
  // The handle is reset after closing, so a later Unload or the destructor does not close it a
  // second time.
  if (m_handle) dlclose(m_handle);
  m_handle = nullptr;
}

bool SolverClient::Load(const std::string& folder, const std::string& fileName) {
  Unload();
  const std::filesystem::path program =
      folder.empty() ? settings::ProgramFolder() : std::filesystem::path(folder);
  if (!program.empty()) {
    // The program's library folders are tried in order, and the first file that opens is used.
    for (const std::filesystem::path& place : settings::LibraryFolders(program)) {
      // RTLD_NOW resolves every symbol at load, so a library with unmet dependencies fails here
      // rather than at its first call. RTLD_LOCAL keeps its symbols from libraries loaded later.
      m_handle = dlopen((place / fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (m_handle) break;
    }
  }
  // A bare file name leaves the search to the dynamic linker's standard path.
  if (!m_handle) m_handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    m_host.ShowMessage(host::Fill(
        host::Tr("%1 not found / not loaded\r\nProgram will be terminated"), {fileName}));
    return false;
  }
  Resolve(m_handle, "SolveBoard", m_solveBoard);
  Resolve(m_handle, "SolveBoardPBN", m_solveBoardPbn);
  Resolve(m_handle, "CalcAllTablesPBN", m_calcAllTablesPbn);
  Resolve(m_handle, "CalcDDtablePBN", m_calcDdTablePbn);
  Resolve(m_handle, "DealerPar", m_dealerPar);
  Resolve(m_handle, "SolveAllChunksBin", m_solveAllChunksBin);
  Resolve(m_handle, "SetMaxThreads", m_setMaxThreads);
  Resolve(m_handle, "FreeMemory", m_freeMemory);
  Resolve(m_handle, "NodesSearched", m_nodesSearched);
  // Only these three entry points are required. The others may be missing, in which case their
  // wrappers return ZARVO_RETURN_ACCESS, or do nothing, or NodesSearched gives 0.
  if (!m_calcDdTablePbn || !m_dealerPar || !m_calcAllTablesPbn) {
    m_host.ShowMessage(
        host::Tr("Double Dummy functions not found! The zarvo.dll routine must be in the same "
                 "folder as your .exe file"));
    Unload();
    return false;
  }
  return true;
}

void SolverClient::Report(int code, bool solveBoard) {
  // Negative codes show their table text. For SolveBoard calls, any other code but 1 shows
  // "Unknown error"; positive codes from the other calls are silent.
  if (code < 0) {
    m_host.ShowMessage(SolverErrorText(code));
  } else if (solveBoard && code != 1) {
    m_host.ShowMessage(host::Fill(host::Tr("Unknown error in DLL  %1"), {std::to_string(code)}));
  }
}

int SolverClient::SolveBoard(const deal& dl, int target, int solutions, int mode,
                             futureTricks* futp, int threadIndex) {
  const int rc = SolveBoardUnreported(dl, target, solutions, mode, futp, threadIndex);
  Report(rc, true);
  return rc;
}

int SolverClient::SolveBoardUnreported(const deal& dl, int target, int solutions, int mode,
                                       futureTricks* futp, int threadIndex) {
  return m_solveBoard
             ? Guard([&] { return m_solveBoard(dl, target, solutions, mode, futp, threadIndex); })
             : ZARVO_RETURN_ACCESS;
}

int SolverClient::SolveBoardPBN(const dealPBN& dl, int target, int solutions, int mode,
                                futureTricks* futp, int threadIndex) {
  int rc =
      m_solveBoardPbn
          ? Guard([&] { return m_solveBoardPbn(dl, target, solutions, mode, futp, threadIndex); })
          : ZARVO_RETURN_ACCESS;
  Report(rc, true);
  return rc;
}

int SolverClient::CalcAllTablesPBN(ddTableDealsPBN* deals, int mode, int trumpFilter[5],
                                   ddTablesRes* results, allParResults* par) {
  const auto call = [&] {
    return Guard([&] { return m_calcAllTablesPbn(deals, mode, trumpFilter, results, par); });
  };
  // The Guard sits inside the call handed to the runner, so an exception on a worker thread
  // becomes a code before the runner returns and Report runs afterwards.
  int rc = !m_calcAllTablesPbn ? ZARVO_RETURN_ACCESS : m_runner ? m_runner(call) : call();
  Report(rc, false);
  return rc;
}

int SolverClient::CalcDDtablePBN(const ddTableDealPBN& deal, ddTableResults* table) {
  int rc =
      m_calcDdTablePbn ? Guard([&] { return m_calcDdTablePbn(deal, table); }) : ZARVO_RETURN_ACCESS;
  Report(rc, false);
  return rc;
}

int SolverClient::SolveAllChunksBin(boards* bop, solvedBoards* solvedp, int chunkSize) {
  return m_solveAllChunksBin ? Guard([&] { return m_solveAllChunksBin(bop, solvedp, chunkSize); })
                             : ZARVO_RETURN_ACCESS;
}

int SolverClient::DealerPar(ddTableResults* table, parResultsDealer* par, int dealer,
                            int vulnerable) {
  // Callers word DealerPar's failures themselves.
  return m_dealerPar ? Guard([&] { return m_dealerPar(table, par, dealer, vulnerable); })
                     : ZARVO_RETURN_ACCESS;
}

void SolverClient::SetMaxThreads(int threads) {
  if (m_setMaxThreads) m_setMaxThreads(threads);
}

void SolverClient::SetTableBatch(int deals) {
  // Values below 1 become 1, and values above ZARVO_MAX_TABLES become that maximum.
  m_tableBatch = std::clamp(deals, 1, ZARVO_MAX_TABLES);
}

void SolverClient::FreeMemory() {
  if (m_freeMemory) m_freeMemory();
}

unsigned long long SolverClient::NodesSearched() {
  return m_nodesSearched ? m_nodesSearched() : 0;
}

}  // namespace zarvo::dd
