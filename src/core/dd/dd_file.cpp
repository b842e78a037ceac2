#include "dd/dd_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "dd/dd_cache.h"
#include "dd/deal_check.h"
#include "dd/solver_client.h"
#include "files/sqlite_db.h"
#include "formats/dd_table_text.h"
#include "host/tr.h"
#include "host/ui_host.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::dd {
namespace {

using files::DDTableArray;
using files::Statement;

constexpr const char* kTerminated = host::TrNoop("Calculation terminated");
constexpr const char* kTableStatus = host::TrNoop("Calculating DD tables");
constexpr const char* kParStatus = host::TrNoop("Calculating par results");
/// Invalid deals reported before the run gives up.
constexpr int kMaxDealErrors = 5;

/// Library strain of a program strain: spades 0 .. clubs 3, no-trump 4.
constexpr int LibraryStrain(int strain) {
  return strain == model::NoTrump ? 4 : 3 - strain;
}

/// A deal the library can take: readable, 13 cards a hand, every card once. The reader of the
/// deal record adds holdings up, so a card given twice can pass its completeness test; the
/// library would then refuse the whole batch of 32.
std::optional<model::THandSuitArray> ReadFullDeal(const std::string& text) {
  if (text.empty() || text == "?") return std::nullopt;
  model::DealTextResult deal = model::ReadDealStr(text);
  if (!deal.valid || !model::DealIsComplete(deal.holdings)) return std::nullopt;
  for (int seat = 0; seat < 4; ++seat) {
    int cards = 0;
    for (int suit = 0; suit < 4; ++suit) {
      const model::Holding holding = deal.holdings[seat][suit];
      if ((holding & ~model::kFullSuit) != 0 ||
          model::HoldingLength(holding) != deal.counts[seat][suit]) {
        return std::nullopt;
      }
      cards += deal.counts[seat][suit];
    }
    if (cards != 13) return std::nullopt;
  }
  return deal.holdings;
}

/// What is wrong with a deal text that is there: "\r\nNorth has 14 cards, South 12, the
/// other hands 13"; nothing for a missing one.
std::string DealErrorDetail(const std::string& text) {
  if (text.empty() || text == "?") return "";
  const DealCheck check = CheckTableDeal(text, 13);
  return check.detail.empty() ? "" : "\r\n" + check.detail;
}

/// One distinct deal of a batch and the rows (tables of the board) that share it.
struct BatchSlot {
  std::string pbn;
  std::string vulnerable;
  std::string dealer;
  std::vector<std::string> ids;
};

class Recalculation {
 public:
  Recalculation(files::TBDB& db, const DDTableFunctions& solver, bool progress, bool everyDeal)
      : m_db(db),
        m_app(db.App()),
        m_host(db.App().host),
        m_solver(solver),
        m_progress(progress),
        m_everyDeal(everyDeal) {
    std::filesystem::path cacheFile = solver.cacheFile;
    if (cacheFile.empty() && !m_app.options.Folders().data.empty()) {
      cacheFile = m_app.options.Folders().data / DDTableCache::kFileName;
    }
    if (!cacheFile.empty()) {
      m_cache = std::make_unique<DDTableCache>(cacheFile);
      if (!m_cache->IsOpen()) m_cache.reset();
    }
  }

  RecalcSummary Run() {
    m_app.abort = false;
    if (!m_db.IsOpen()) return m_summary;
    files::SqliteDb& sql = m_db.Db();

    m_summary.tablesNeeded = Count(sql, "SELECT Count(*) FROM Game WHERE " +
                                            std::string(m_everyDeal ? "ID > 0 OR " : "") +
                                            "length(ifnull(OptimumResultTable,'')) < 18 OR "
                                            "length(OptimumResult) < 4 OR OptimumResult IS NULL");
    if (m_summary.tablesNeeded > 0) TablePass();
    if (m_app.abort) {
      // A stop asked for during the last library call is told like any other.
      if (!m_summary.aborted && m_summary.dealErrors < kMaxDealErrors) {
        m_host.ShowMessage(host::Tr(kTerminated));
      }
      m_summary.aborted = true;
      return m_summary;
    }

    m_summary.parsNeeded = Count(sql,
                                 "SELECT Count(*) FROM Game WHERE ifnull(OptimumScore,'') NOT "
                                 "LIKE 'N%' OR OptimumResult = '?'");
    if (m_summary.parsNeeded > 0) ParPass();
    return m_summary;
  }

 private:
  static int Count(files::SqliteDb& sql, const std::string& statement) {
    Statement st = sql.Prepare(statement);
    return st.Step() ? static_cast<int>(st.Int(0)) : 0;
  }

  /// The first columns (up to five) of each row a query selects, as text; read whole before
  /// any update.
  using Row = std::array<std::string, 5>;
  static std::vector<Row> Rows(files::SqliteDb& sql, const std::string& query) {
    std::vector<Row> rows;
    Statement st = sql.Prepare(query);
    const int columns = std::min(st.ColumnCount(), 5);
    while (st.Step()) {
      Row row;
      for (int c = 0; c < columns; ++c) row[c] = st.Text(c);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  /// Moves the progress, lets events run, and tells whether the user stopped the run.
  bool Stopped(int position, int maximum, const char* status) {
    if (m_progress) m_host.SetProgress(position, maximum, host::Tr(status));
    m_host.ProcessEvents();
    if (!m_app.abort) return false;
    m_host.ShowMessage(host::Tr(kTerminated));
    m_summary.aborted = true;
    return true;
  }

  void TablePass() {
    // Rows of one board follow each other, so its tables share one slot of a batch.
    // Recalculating every deal keeps each old table until its new one is written, so a stop
    // halfway leaves every deal with a table.
    const std::vector<Row> rows =
        Rows(m_db.Db(), "SELECT ID, Deal, Vulnerable, Dealer, OptimumResultTable FROM Game WHERE " +
                            std::string(m_everyDeal ? "ID > 0 OR " : "") +
                            "length(ifnull(OptimumResultTable,'')) < 18 ORDER BY Deal, ID");

    host::BusyScope busy(m_host);
    if (m_progress) m_host.SetProgressColour(host::ProgressColour::Lime);
    const int maximum = m_summary.tablesNeeded;
    const size_t batch = static_cast<size_t>(std::clamp(m_solver.batchSize, 1, ZARVO_MAX_TABLES));
    std::vector<BatchSlot> slots;
    // A deal found in the cache is written without a library call.
    std::optional<BatchSlot> cached;
    ddTableResults cachedTable{};
    std::string previousDeal;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (Stopped(static_cast<int>(i), maximum, kTableStatus)) break;
      const auto& [id, dealText, vulnerable, dealer, oldTable] = rows[i];
      if (std::optional<model::THandSuitArray> deal = ReadFullDeal(dealText)) {
        if ((slots.empty() && !cached) || dealText != previousDeal) {
          if (cached) WriteTables(*cached, cachedTable);
          cached.reset();
          // The library reads the deal in its plain form, whatever case or order the file
          // used.
          BatchSlot slot{model::SetupDealStr(model::North, *deal), vulnerable, dealer, {}};
          // "xx" asks for the table to be computed again (Recalculate DD results).
          if (std::optional<ddTableResults> table = CachedTable(slot.pbn, oldTable)) {
            cached = std::move(slot);
            cachedTable = *table;
          } else {
            if (slots.size() == batch) {
              SolveBatch(slots);
              slots.clear();
            }
            slots.push_back(std::move(slot));
          }
        }
        (cached ? cached->ids : slots.back().ids).push_back(id);
      } else {
        ++m_summary.dealErrors;
        m_host.ShowMessage(host::Fill(host::Tr("# %1\r\nDeal error\r\n%2%3"),
                                      {id, dealText, DealErrorDetail(dealText)}));
        m_db.UpdateGame(id, "OptimumResultTable", "xx");
        if (m_summary.dealErrors >= kMaxDealErrors) m_app.abort = true;
      }
      previousDeal = dealText;
    }
    if (cached) WriteTables(*cached, cachedTable);
    if (!slots.empty()) SolveBatch(slots);
    if (m_progress) m_host.SetProgress(maximum, maximum, host::Tr(kTableStatus));
    m_db.Commit();
    if (m_cache) m_cache->Commit();
  }

  /// The cached table of a deal, unless the row asks for a new one or every deal is redone.
  std::optional<ddTableResults> CachedTable(const std::string& plainDeal,
                                            const std::string& oldTable) {
    if (!m_cache || m_everyDeal || oldTable == "xx") return std::nullopt;
    const std::optional<std::string> text = m_cache->Find(plainDeal);
    DDTableArray table{};
    if (!text || !formats::ReadDDTableText(*text, table)) return std::nullopt;
    ++m_summary.dealsFromCache;
    return ToLibraryTable(table);
  }

  void SolveBatch(const std::vector<BatchSlot>& slots) {
    ddTableDealsPBN deals{};
    deals.noOfTables = static_cast<int>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
      std::strncpy(deals.deals[i].cards, slots[i].pbn.c_str(), ZARVO_PBN_LENGTH - 1);
    }
    int trumpFilter[5] = {0, 0, 0, 0, 0};
    ddTablesRes results{};
    allParResults unusedPar{};
    ++m_summary.libraryCalls;
    const int result = m_solver.calcAllTablesPBN(&deals, -1, trumpFilter, &results, &unusedPar);
    if (result != ZARVO_RETURN_NO_FAULT) {
      // The rows keep what they had and are selected again next time.
      ++m_summary.failedCalls;
      if (result >= 0 || !m_solver.reportsFailures) m_host.ShowMessage(SolverErrorText(result));
      return;
    }

    for (size_t i = 0; i < slots.size(); ++i) {
      const std::string table = WriteTables(slots[i], results.results[i]);
      if (m_cache) m_cache->Store(slots[i].pbn, table);
      ++m_summary.dealsSolved;
    }
    // Every batch is kept as soon as it is solved: a run stopped or killed later loses at most
    // the batch in hand, and the next run starts where this one stopped.
    m_db.Commit();
  }

  /// The table of a deal and its par contract and score, written to every row of the deal;
  /// returns the table text.
  std::string WriteTables(const BatchSlot& slot, const ddTableResults& libraryTable) {
    Statement& update = m_db.Db().Cached(
        "UPDATE Game SET OptimumResultTable = ?, OptimumResult = ?, OptimumScore = ? WHERE ID = "
        "?");
    ddTableResults copy = libraryTable;
    parResultsDealer par{};
    // Only the contract and score matter here; the par pass checks the result.
    m_solver.dealerPar(&copy, &par, DealerSeatFromText(slot.dealer),
                       LibraryVulnerability(slot.vulnerable));
    const std::string table = formats::DDTableText(FromLibraryTable(libraryTable));
    const std::string contract = ParTextBlankAfterContract(LowestParContract(par));
    // A plain number: the par pass completes these rows in the same run.
    const std::string score = std::to_string(par.score);
    for (const std::string& id : slot.ids) {
      update.Bind(1, table).Bind(2, contract).Bind(3, score).BindID(4, id);
      update.Run();
      ++m_summary.tablesWritten;
    }
    return table;
  }

  void ParPass() {
    const std::vector<Row> rows =
        Rows(m_db.Db(),
             "SELECT ID, OptimumResultTable, Dealer, Vulnerable FROM Game WHERE "
             "ifnull(OptimumScore,'') NOT LIKE 'N%' OR OptimumResult = '?' ORDER BY ID");

    if (m_progress) m_host.SetProgressColour(host::ProgressColour::Aqua);
    const int maximum = m_summary.parsNeeded;
    Statement& update =
        m_db.Db().Cached("UPDATE Game SET OptimumResult = ?, OptimumScore = ? WHERE ID = ?");
    for (size_t i = 0; i < rows.size(); ++i) {
      if (Stopped(static_cast<int>(i), maximum, kParStatus)) break;
      const auto& [id, tableText, dealer, vulnerable, unused] = rows[i];
      // A deal without a table (a deal error) has no par; it was reported by the table pass.
      DDTableArray table{};
      if (!formats::ReadDDTableText(tableText, table)) continue;
      ddTableResults libraryTable = ToLibraryTable(table);
      parResultsDealer par{};
      if (m_solver.dealerPar(&libraryTable, &par, DealerSeatFromText(dealer),
                             LibraryVulnerability(vulnerable)) < 0) {
        m_host.ShowMessage(host::Tr("Error calculating DD results"));
        continue;
      }
      const std::string contract = LowestParContract(par);
      const int score = model::EqualNoCase(contract, "pass") ? 0 : par.score;
      update.Bind(1, ParTextBlankBeforeSeats(contract)).Bind(2, "NS " + std::to_string(score));
      update.BindID(3, id);
      update.Run();
      ++m_summary.parsWritten;
    }
    if (m_progress) m_host.SetProgress(maximum, maximum, host::Tr(kParStatus));
    m_db.Commit();
  }

  files::TBDB& m_db;
  app::AppState& m_app;
  host::UiHost& m_host;
  const DDTableFunctions& m_solver;
  bool m_progress;
  bool m_everyDeal;
  std::unique_ptr<DDTableCache> m_cache;
  RecalcSummary m_summary;
};

}  // namespace

DDTableFunctions FromClient(SolverClient& client) {
  DDTableFunctions functions;
  functions.calcAllTablesPBN = [&client](ddTableDealsPBN* deals, int mode, int* trumpFilter,
                                         ddTablesRes* results, allParResults* par) {
    return client.CalcAllTablesPBN(deals, mode, trumpFilter, results, par);
  };
  functions.dealerPar = [&client](ddTableResults* table, parResultsDealer* par, int dealer,
                                  int vulnerable) {
    return client.DealerPar(table, par, dealer, vulnerable);
  };
  functions.reportsFailures = true;
  functions.batchSize = client.TableBatch();
  return functions;
}

namespace {

RecalcSummary Recalc(files::TBDB& db, const DDTableFunctions& solver, bool progress,
                     bool everyDeal) {
  if (!solver.Complete()) {
    db.App().host.ShowMessage(
        host::Tr("Double Dummy functions not found! The zarvo.dll routine must be in the same "
                 "folder as your .exe file"));
    return {};
  }
  RecalcSummary summary = Recalculation(db, solver, progress, everyDeal).Run();
  if (progress) {
    db.App().host.SetProgress(0, 0, "");
    db.App().host.SetProgressColour(host::ProgressColour::Normal);
  }
  return summary;
}

}  // namespace

RecalcSummary RecalcDD(files::TBDB& db, const DDTableFunctions& solver, bool progress) {
  return Recalc(db, solver, progress, false);
}

RecalcSummary RecalcDDResults(files::TBDB& db, const DDTableFunctions& solver, bool progress) {
  return Recalc(db, solver, progress, true);
}

int LibraryVulnerability(std::string_view vulnerable) {
  const std::string text = model::LowerAscii(vulnerable);
  // "Neither" is a spelling of none, not North-South.
  if (text.empty() || text == "none" || text == "neither") return 0;
  if (text == "both" || text == "all") return 1;
  if (text[0] == 'n') return 2;
  if (text[0] == 'e') return 3;
  return 0;
}

int DealerSeatFromText(std::string_view dealer) {
  if (dealer.empty()) return model::North;
  return model::SeatFromStr(std::string(1, model::AsciiUpper(dealer[0])));
}

DDTableArray FromLibraryTable(const ddTableResults& table) {
  DDTableArray result{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      result[seat][strain] = table.resTable[LibraryStrain(strain)][seat];
    }
  }
  return result;
}

ddTableResults ToLibraryTable(const DDTableArray& table) {
  ddTableResults result{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      result.resTable[LibraryStrain(strain)][seat] = table[seat][strain];
    }
  }
  return result;
}

std::string LowestParContract(const parResultsDealer& par) {
  const int count = std::clamp(par.number, 0, 10);
  int bestRank = 110;
  std::string best;
  for (int i = 0; i < count; ++i) {
    // At most nine characters, whether or not the library ended the text.
    const char* text = par.contracts[i];
    const std::string contract(text, strnlen(text, 9));
    const model::TBid rank = model::StrToBid(contract);
    if (rank < bestRank) {
      bestRank = rank;
      best = contract;
    }
  }
  std::replace(best.begin(), best.end(), '*', 'X');
  best.erase(std::remove(best.begin(), best.end(), '\\'), best.end());
  return best;
}

std::string ParTextBlankAfterContract(std::string text) {
  if (size_t x = text.find('X'); x != std::string::npos) {
    if (x + 1 < text.size()) text[x + 1] = ' ';
  } else if (!text.empty() && text[0] != 'P' && text[0] != 'p' && text.size() > 2) {
    // "pass" in the library's lower case is kept whole as well.
    text[2] = ' ';
  }
  return text;
}

std::string ParTextBlankBeforeSeats(std::string text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '-' && model::SeatIndex(text[i + 1]) >= 0) {
      text[i] = ' ';
    }
  }
  return text;
}

}  // namespace zarvo::dd
