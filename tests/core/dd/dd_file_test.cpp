// The whole-file recalculation against stand-ins for the solver library: they count the calls
// and answer with tables and par results the tests choose, so the file machinery (batches,
// stored forms, errors, abort, the par pass) is checked on its own. dd_file_engine_test.cpp
// runs the same against the real engine.
#include "dd/dd_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "model/cards.h"

namespace zarvo::dd {
namespace {

using files::TBDB;
using files::TFillRecord;

/// What the stand-ins were asked and what they answer.
struct FakeLibrary {
  std::vector<int> batchSizes;
  std::vector<std::string> dealsSeen;
  /// Result of the next CalcAllTablesPBN calls, in order (1 once the queue is empty).
  std::vector<int> tableResults;
  int dealerParCalls = 0;
  std::vector<std::pair<int, int>> dealerAndVul;
  std::vector<ddTableResults> parTables;
  /// The par answer: contracts, score and result.
  std::vector<std::string> parContracts = {"4S-NS"};
  int parScore = 420;
  int parResult = 1;
  /// Runs inside every CalcAllTablesPBN call with the call's number (1, 2, ...).
  std::function<void(int)> duringTableCall;
};
FakeLibrary* g_fake = nullptr;

/// The stand-in's tricks for a seat and strain: the seat's length in a suit strain, the length
/// of its partner's spades in no-trump, so that every seat and strain reads differently.
int FakeTricks(const model::THandSuitArray& deal, int seat, int strain) {
  if (strain == model::NoTrump) return model::HoldingLength(deal[(seat + 2) % 4][model::Spades]);
  return model::HoldingLength(deal[seat][strain]);
}

int FakeCalcAllTablesPBN(ddTableDealsPBN* deals, int mode, int trumpFilter[5], ddTablesRes* res,
                         allParResults*) {
  EXPECT_EQ(mode, -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(trumpFilter[i], 0);
  g_fake->batchSizes.push_back(deals->noOfTables);
  if (g_fake->duringTableCall) g_fake->duringTableCall(static_cast<int>(g_fake->batchSizes.size()));
  if (!g_fake->tableResults.empty()) {
    int result = g_fake->tableResults.front();
    g_fake->tableResults.erase(g_fake->tableResults.begin());
    if (result != 1) return result;
  }
  res->noOfBoards = 5 * deals->noOfTables;
  for (int i = 0; i < deals->noOfTables; ++i) {
    g_fake->dealsSeen.push_back(deals->deals[i].cards);
    model::DealTextResult deal = model::ReadDealStr(deals->deals[i].cards);
    for (int seat = 0; seat < 4; ++seat) {
      for (int strain = 0; strain < 5; ++strain) {
        int library = strain == 4 ? 4 : 3 - strain;
        res->results[i].resTable[library][seat] = FakeTricks(deal.holdings, seat, strain);
      }
    }
  }
  return 1;
}

int FakeDealerPar(ddTableResults* table, parResultsDealer* par, int dealer, int vulnerable) {
  ++g_fake->dealerParCalls;
  g_fake->dealerAndVul.emplace_back(dealer, vulnerable);
  g_fake->parTables.push_back(*table);
  par->number = static_cast<int>(g_fake->parContracts.size());
  par->score = g_fake->parScore;
  // Texts of ten characters fill their field without an end mark.
  for (size_t i = 0; i < g_fake->parContracts.size() && i < 10; ++i) {
    const std::string& text = g_fake->parContracts[i];
    std::memcpy(par->contracts[i], text.c_str(), std::min<size_t>(text.size() + 1, 10));
  }
  return g_fake->parResult;
}

/// A deal dealt from a shuffled pack, the same for the same seed.
model::THandSuitArray RandomDeal(unsigned seed) {
  std::vector<int> pack(52);
  std::iota(pack.begin(), pack.end(), 0);
  std::mt19937 random(seed);
  std::shuffle(pack.begin(), pack.end(), random);
  model::THandSuitArray deal{};
  for (int i = 0; i < 52; ++i) deal[i / 13][pack[i] / 13] |= 1u << (2 + pack[i] % 13);
  return deal;
}

std::string ExpectedTable(const model::THandSuitArray& deal) {
  files::DDTableArray table{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) table[seat][strain] = FakeTricks(deal, seat, strain);
  }
  return formats::DDTableText(table);
}

class RecalcDDTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    g_fake = &fake;
    db = std::make_unique<TBDB>(app, Path("deals.sql"), false);
    ASSERT_TRUE(db->IsOpen());
  }
  void TearDown() override {
    db.reset();
    g_fake = nullptr;
    TempFolderTest::TearDown();
  }

  /// A Game row as a reader leaves it: no table, par still to be computed.
  void AddRow(int id, const std::string& deal, const std::string& dealer = "N",
              const std::string& vulnerable = "None", const std::string& table = "?",
              const std::string& result = "?", const std::string& score = "?") {
    files::Statement st = db->Db().Prepare(
        "INSERT INTO Game (ID, Deal, Dealer, Vulnerable, OptimumResultTable, OptimumResult, "
        "OptimumScore) VALUES (?,?,?,?,?,?,?)");
    st.Bind(1, id).Bind(2, deal).Bind(3, dealer).Bind(4, vulnerable).Bind(5, table);
    st.Bind(6, result).Bind(7, score).Run();
  }
  std::string Column(int id, const std::string& column) {
    files::Statement st = db->Db().Prepare("SELECT " + column + " FROM Game WHERE ID = ?");
    st.Bind(1, id);
    return st.Step() ? st.Text(0) : "<none>";
  }
  RecalcSummary Recalc() { return RecalcDD(*db, kFunctions, true); }

  inline static const DDTableFunctions kFunctions{&FakeCalcAllTablesPBN, &FakeDealerPar};
  FakeLibrary fake;
  std::unique_ptr<TBDB> db;
};

TEST_F(RecalcDDTest, SeventyBoardsAtTwoTablesNeedThreeCallsAndFillEveryRow) {
  // Board b is played at rows b and 100 + b; the ID order interleaves the boards, the
  // recalculation still computes each board once.
  std::map<int, model::THandSuitArray> deals;
  for (int board = 1; board <= 70; ++board) {
    deals[board] = RandomDeal(board);
    const std::string text = model::SetupDealStr(model::North, deals[board]);
    AddRow(board, text);
    AddRow(100 + board, text);
  }

  RecalcSummary summary = Recalc();

  EXPECT_EQ(fake.batchSizes, (std::vector<int>{32, 32, 6}));
  EXPECT_EQ(summary.libraryCalls, 3);
  EXPECT_EQ(summary.tablesNeeded, 140);
  EXPECT_EQ(summary.dealsSolved, 70);
  EXPECT_EQ(summary.tablesWritten, 140);
  // The par pass recomputes what the table pass wrote: 70 boards, then 140 rows.
  EXPECT_EQ(summary.parsNeeded, 140);
  EXPECT_EQ(summary.parsWritten, 140);
  EXPECT_EQ(fake.dealerParCalls, 70 + 140);
  EXPECT_FALSE(summary.aborted);
  EXPECT_TRUE(host.messages.empty());

  for (int board = 1; board <= 70; ++board) {
    for (int id : {board, 100 + board}) {
      SCOPED_TRACE(id);
      EXPECT_EQ(Column(id, "OptimumResultTable"), ExpectedTable(deals[board]));
      EXPECT_EQ(Column(id, "OptimumResult"), "4S NS");
      EXPECT_EQ(Column(id, "OptimumScore"), "NS 420");
    }
  }
  // Progress followed the rows, the busy cursor is back, the values are committed.
  EXPECT_EQ(host.processEventsCalls, 140 + 140);
  EXPECT_EQ(host.lastMaximum, 0);
  // Lime for the tables, aqua for the par, the plain bar again at the end.
  EXPECT_EQ(host.progressColours, (std::vector<host::ProgressColour>{
                                      host::ProgressColour::Lime, host::ProgressColour::Aqua,
                                      host::ProgressColour::Normal}));
  EXPECT_EQ(host.busyDepth, 0);
  EXPECT_EQ(RawValue(Path("deals.sql"), "SELECT Count(*) FROM Game WHERE OptimumScore='NS 420'"),
            "140");

  // Everything present: a second run makes no library call at all.
  fake = FakeLibrary{};
  summary = Recalc();
  EXPECT_EQ(summary.tablesNeeded, 0);
  EXPECT_EQ(summary.parsNeeded, 0);
  EXPECT_TRUE(fake.batchSizes.empty());
  EXPECT_EQ(fake.dealerParCalls, 0);
}

TEST_F(RecalcDDTest, ReopeningASourceFileKeepsTheAnalysisOfItsDeals) {
  // A PBN file's database is rebuilt on every open; its tables, par and lead verdicts come
  // back from the old one, deal by deal.
  auto writePbn = [&](unsigned secondSeed) {
    std::ofstream out(Path("club.pbn"), std::ios::binary);
    const std::pair<unsigned, const char*> boards[] = {{1, "N"}, {secondSeed, "E"}, {1, "S"}};
    int board = 0;
    for (const auto& [seed, dealer] : boards) {
      out << "[Board \"" << ++board << "\"]\n[Dealer \"" << dealer
          << "\"]\n[Vulnerable \"None\"]\n[Deal \""
          << model::SetupDealStr(model::North, RandomDeal(seed))
          << "\"]\n[Contract \"4S\"]\n[Declarer \"N\"]\n[Result \"10\"]\n\n";
    }
  };
  auto open = [&] {
    db.reset();
    db = std::make_unique<files::TBridgeINI>(app, Path("club.pbn"), false);
    ASSERT_TRUE(db->IsOpen());
  };
  writePbn(2);
  open();
  fake = FakeLibrary{};
  EXPECT_EQ(Recalc().dealsSolved, 2);
  db->UpdateGame("3", "Lead", "1");
  db->Commit();
  const std::string table2 = Column(2, "OptimumResultTable");

  open();
  fake = FakeLibrary{};
  RecalcSummary summary = Recalc();
  EXPECT_EQ(summary.tablesNeeded, 0);
  EXPECT_EQ(summary.parsNeeded, 0);
  EXPECT_TRUE(fake.batchSizes.empty());
  EXPECT_EQ(Column(2, "OptimumResultTable"), table2);
  EXPECT_EQ(Column(3, "OptimumScore"), "NS 420");
  EXPECT_EQ(Column(3, "Lead"), "1");
  EXPECT_FALSE(std::filesystem::exists(Path("club.sql.previous")));

  // The second board changed in the source: only it goes to the library.
  writePbn(9);
  open();
  fake = FakeLibrary{};
  summary = Recalc();
  EXPECT_EQ(fake.batchSizes, std::vector<int>{1});
  EXPECT_EQ(summary.tablesWritten, 1);
}

TEST_F(RecalcDDTest, DealsAreHandedToTheLibraryInPlainForm) {
  model::THandSuitArray deal = RandomDeal(7);
  const std::string plain = model::SetupDealStr(model::North, deal);
  // The same deal written from East's seat in lower case.
  std::string fromEast = model::SetupDealStr(model::East, deal);
  std::transform(fromEast.begin(), fromEast.end(), fromEast.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  AddRow(1, fromEast);

  Recalc();

  ASSERT_EQ(fake.dealsSeen.size(), 1u);
  EXPECT_EQ(fake.dealsSeen[0], plain);
  EXPECT_EQ(Column(1, "OptimumResultTable"), ExpectedTable(deal));
}

TEST_F(RecalcDDTest, InvalidDealsAreReportedMarkedAndTheRestComputed) {
  model::THandSuitArray good = RandomDeal(1);
  const std::string goodText = model::SetupDealStr(model::North, good);
  // A deal with the two of spades twice and no three: the holdings still add up.
  model::THandSuitArray twice = RandomDeal(2);
  std::string twiceText = model::SetupDealStr(model::North, twice);
  std::replace(twiceText.begin(), twiceText.end(), '3', '2');

  AddRow(1, goodText);
  AddRow(2, "");
  AddRow(3, "N:AKQJT98765432... ... ... ...");
  AddRow(4, twiceText);
  AddRow(5, goodText);

  RecalcSummary summary = Recalc();

  EXPECT_EQ(summary.dealErrors, 3);
  EXPECT_FALSE(summary.aborted);
  // After the program's text, what is wrong: which hand has how many cards, which card is
  // dealt twice.
  ASSERT_EQ(twiceText.substr(0, 39), "N:JT6.Q6.K865.KQ76 AK74.AT42.QT7.T4 Q98");
  EXPECT_EQ(host.messages,
            (std::vector<std::string>{
                "# 2\r\nDeal error\r\n",
                "# 3\r\nDeal error\r\nN:AKQJT98765432... ... ... ...\r\n"
                "East has 0 cards, South 0, West 0, the other hand 13",
                "# 4\r\nDeal error\r\n" + twiceText + "\r\nH2 is in East's hand and in South's"}));
  for (int id : {2, 3, 4}) {
    EXPECT_EQ(Column(id, "OptimumResultTable"), "xx");
    // No table, no par: the par pass leaves them as they were.
    EXPECT_EQ(Column(id, "OptimumResult"), "?");
    EXPECT_EQ(Column(id, "OptimumScore"), "?");
  }
  EXPECT_EQ(fake.batchSizes, (std::vector<int>{1}));
  EXPECT_EQ(Column(1, "OptimumResultTable"), ExpectedTable(good));
  EXPECT_EQ(Column(5, "OptimumScore"), "NS 420");
}

TEST_F(RecalcDDTest, TheFifthDealErrorStopsTheRun) {
  // Ordered by Deal, the six bad texts come before the good deals.
  for (int i = 1; i <= 6; ++i) AddRow(i, "A" + std::to_string(i));
  for (int i = 7; i <= 9; ++i) AddRow(i, model::SetupDealStr(model::North, RandomDeal(i)));

  RecalcSummary summary = Recalc();

  EXPECT_TRUE(summary.aborted);
  EXPECT_TRUE(app.abort);
  EXPECT_EQ(summary.dealErrors, 5);
  ASSERT_EQ(host.messages.size(), 6u);
  EXPECT_EQ(host.messages[4], "# 5\r\nDeal error\r\nA5\r\nNorth's hand has fewer than four suits");
  EXPECT_EQ(host.messages[5], "Calculation terminated");
  EXPECT_EQ(Column(5, "OptimumResultTable"), "xx");
  EXPECT_EQ(Column(6, "OptimumResultTable"), "?");
  EXPECT_TRUE(fake.batchSizes.empty());
  // No par pass after a stop.
  EXPECT_EQ(fake.dealerParCalls, 0);
  EXPECT_EQ(Column(7, "OptimumResultTable"), "?");
}

TEST_F(RecalcDDTest, EscapeStopsAfterTheCurrentRow) {
  for (int i = 1; i <= 10; ++i) AddRow(i, model::SetupDealStr(model::North, RandomDeal(i)));
  app.abort = true;  // left over from an earlier loop: cleared at the start
  host.onProcessEvents = [&](int call) {
    if (call == 4) app.abort = true;
  };

  RecalcSummary summary = Recalc();

  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Calculation terminated"});
  // The three rows taken before Escape are solved; the rest keep their old values, and the
  // par pass does not run, so their scores stay plain numbers until the next run.
  EXPECT_EQ(fake.batchSizes, (std::vector<int>{3}));
  EXPECT_EQ(summary.tablesWritten, 3);
  EXPECT_EQ(fake.dealerParCalls, 3);
  EXPECT_EQ(RawValue(Path("deals.sql"),
                     "SELECT Count(*) FROM Game WHERE length(OptimumResultTable) = 20 AND "
                     "OptimumScore = '420' AND OptimumResult = '4S NS'"),
            "3");
  EXPECT_EQ(RawValue(Path("deals.sql"), "SELECT Count(*) FROM Game WHERE OptimumResultTable = '?'"),
            "7");

  // The next run completes the rest and the par of the three.
  host.onProcessEvents = nullptr;
  fake = FakeLibrary{};
  summary = Recalc();
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(fake.batchSizes, (std::vector<int>{7}));
  EXPECT_EQ(summary.parsWritten, 10);
}

TEST_F(RecalcDDTest, SmallBatchesAndAStopDuringALibraryCall) {
  // A window asks for small batches; Escape pressed while a call runs (the window's events go
  // on meanwhile) ends the run at the next row, or at once after the last call.
  struct Case {
    int stopInCall;
    std::vector<int> batches;
    int tablesWritten;
  };
  for (const Case& c : {Case{1, {4, 1}, 5}, Case{3, {4, 4, 2}, 10}}) {
    SCOPED_TRACE(c.stopInCall);
    db->Db().Exec("DELETE FROM Game");
    for (int i = 1; i <= 10; ++i) AddRow(i, model::SetupDealStr(model::North, RandomDeal(i)));
    fake = FakeLibrary{};
    host.messages.clear();
    fake.duringTableCall = [&](int call) {
      if (call == c.stopInCall) app.abort = true;
    };
    DDTableFunctions functions = kFunctions;
    functions.batchSize = 4;

    const RecalcSummary summary = RecalcDD(*db, functions, true);

    EXPECT_EQ(fake.batchSizes, c.batches);
    EXPECT_TRUE(summary.aborted);
    EXPECT_EQ(summary.tablesWritten, c.tablesWritten);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Calculation terminated"});
    EXPECT_EQ(summary.parsWritten, 0);
  }
}

TEST_F(RecalcDDTest, DealsSolvedInAnotherFileComeFromTheCache) {
  DDTableFunctions functions = kFunctions;
  functions.cacheFile = Path("ddcache.sqlite");
  std::vector<std::string> texts;
  for (int i = 1; i <= 6; ++i) texts.push_back(model::SetupDealStr(model::North, RandomDeal(i)));
  for (int i = 0; i < 4; ++i) AddRow(i + 1, texts[i]);
  RecalcSummary summary = RecalcDD(*db, functions, true);
  EXPECT_EQ(summary.dealsSolved, 4);
  EXPECT_EQ(summary.dealsFromCache, 0);

  // Another file: four deals met before (one of them at two tables, one written in another
  // order of hands) and two new ones; dealer and vulnerability differ, so the par differs.
  db = std::make_unique<TBDB>(app, Path("other.sql"), false);
  fake = FakeLibrary{};
  fake.parScore = 620;
  model::DealTextResult rotated = model::ReadDealStr(texts[2]);
  AddRow(1, texts[0], "E", "Both");
  AddRow(2, texts[1]);
  AddRow(3, model::SetupDealStr(model::East, rotated.holdings));
  AddRow(4, texts[3]);
  AddRow(5, texts[3]);
  AddRow(6, texts[4]);
  AddRow(7, texts[5]);
  summary = RecalcDD(*db, functions, true);
  EXPECT_EQ(summary.dealsFromCache, 4);
  EXPECT_EQ(summary.dealsSolved, 2);
  EXPECT_EQ(fake.batchSizes, std::vector<int>{2});
  EXPECT_EQ(summary.tablesWritten, 7);
  for (int id = 1; id <= 5; ++id) {
    SCOPED_TRACE(id);
    const int deal = id == 5 ? 3 : id - 1;
    EXPECT_EQ(Column(id, "OptimumResultTable"), ExpectedTable(RandomDeal(deal + 1)));
    EXPECT_EQ(Column(id, "OptimumScore"), "NS 620");
  }
  // Row 1's par is asked for its own dealer (East) and vulnerability (both).
  EXPECT_NE(std::find(fake.dealerAndVul.begin(), fake.dealerAndVul.end(), std::pair{1, 1}),
            fake.dealerAndVul.end());

  // "xx" (Recalculate DD results) and a run over every deal compute again.
  db->UpdateGame("1", "OptimumResultTable", "xx");
  fake = FakeLibrary{};
  summary = RecalcDD(*db, functions, true);
  EXPECT_EQ(fake.batchSizes, std::vector<int>{1});
  fake = FakeLibrary{};
  summary = RecalcDDResults(*db, functions, true);
  EXPECT_EQ(summary.dealsFromCache, 0);
  EXPECT_EQ(summary.dealsSolved, 6);

  // A cache file that is not a database is left alone; the run goes on without it.
  std::ofstream(Path("broken.sqlite")) << "not a database, but a text of some length\n";
  functions.cacheFile = Path("broken.sqlite");
  fake = FakeLibrary{};
  summary = RecalcDDResults(*db, functions, true);
  EXPECT_EQ(summary.dealsSolved, 6);
  EXPECT_TRUE(host.messages.empty());
}

/// Forty boards of their own; the first library call takes 32 of them.
class StoppedRecalcTest : public RecalcDDTest {
 protected:
  void AddBoards(const std::string& table = "?", const std::string& result = "?",
                 const std::string& score = "?") {
    for (int i = 1; i <= 40; ++i) {
      AddRow(i, model::SetupDealStr(model::North, RandomDeal(i)), "N", "None", table, result,
             score);
    }
  }
  /// Stops the run at the row after the first batch, noting what another connection to the
  /// file sees by then.
  void StopAfterFirstBatch() {
    host.onProcessEvents = [this](int call) {
      if (call != 34) return;
      committedTables = Count("length(OptimumResultTable) = 20 AND OptimumScore = '420'");
      app.abort = true;
    };
  }
  std::string Count(const std::string& condition) {
    return RawValue(Path("deals.sql"), "SELECT Count(*) FROM Game WHERE " + condition);
  }
  std::string committedTables = "<not reached>";
};

TEST_F(StoppedRecalcTest, EveryBatchIsCommittedAndARerunCompletesTheRest) {
  AddBoards();
  StopAfterFirstBatch();

  RecalcSummary summary = Recalc();

  // The first batch was in the file while the run went on; the deal taken before the stop is
  // solved too, the rest keep their old values.
  EXPECT_EQ(committedTables, "32");
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(fake.batchSizes, (std::vector<int>{32, 1}));
  EXPECT_EQ(host.messages, std::vector<std::string>{"Calculation terminated"});
  EXPECT_EQ(Count("length(OptimumResultTable) = 20"), "33");
  EXPECT_EQ(Count("OptimumResultTable = '?'"), "7");

  host.onProcessEvents = nullptr;
  fake = FakeLibrary{};
  summary = Recalc();
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(fake.batchSizes, (std::vector<int>{7}));
  EXPECT_EQ(summary.parsWritten, 40);
  EXPECT_EQ(Count("length(OptimumResultTable) = 20 AND OptimumScore = 'NS 420'"), "40");
}

TEST_F(StoppedRecalcTest, RecalculatingEveryDealKeepsTheOldTablesItDidNotReach) {
  const std::string old = "00000000000000000000";
  AddBoards(old, "1C N", "NS 70");
  StopAfterFirstBatch();

  RecalcSummary summary = RecalcDDResults(*db, kFunctions, true);

  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(committedTables, "32");
  EXPECT_EQ(Count("OptimumResultTable = 'xx'"), "0");
  EXPECT_EQ(Count("OptimumResultTable = '" + old + "' AND OptimumScore = 'NS 70'"), "7");

  // Nothing is missing any more: a plain rerun only completes the par of the new tables.
  host.onProcessEvents = nullptr;
  fake = FakeLibrary{};
  summary = Recalc();
  EXPECT_TRUE(fake.batchSizes.empty());
  EXPECT_EQ(summary.parsWritten, 33);
}

TEST_F(RecalcDDTest, ParPassWorksFromTheStoredTable) {
  // North 10 and South 9 tricks in hearts, everything else 6; dealer South, East-West vulnerable.
  const std::string table = std::string("66A66") + "66666" + "66966" + "66666";
  AddRow(1, "", "S", "EW", table, "4H NS", "620");
  AddRow(2, "", "2", "both", table, "?", "NS 620");
  AddRow(3, "", "W", "None", table, "4H NS", "NS 620");  // complete: left alone

  RecalcSummary summary = Recalc();

  EXPECT_TRUE(fake.batchSizes.empty());
  EXPECT_EQ(summary.parsNeeded, 2);
  EXPECT_EQ(summary.parsWritten, 2);
  ASSERT_EQ(fake.dealerParCalls, 2);
  EXPECT_EQ(fake.dealerAndVul, (std::vector<std::pair<int, int>>{{2, 3}, {2, 1}}));
  // Library order: strain spades .. no-trump, then seat.
  EXPECT_EQ(fake.parTables[0].resTable[1][0], 10);
  EXPECT_EQ(fake.parTables[0].resTable[1][2], 9);
  EXPECT_EQ(fake.parTables[0].resTable[0][0], 6);
  EXPECT_EQ(Column(1, "OptimumResult"), "4S NS");
  EXPECT_EQ(Column(1, "OptimumScore"), "NS 420");
  EXPECT_EQ(Column(2, "OptimumScore"), "NS 420");
  EXPECT_EQ(Column(3, "OptimumResult"), "4H NS");
}

struct ParCase {
  std::vector<std::string> contracts;
  int score;
  std::string tablePassResult;  // as the table pass stores it
  std::string result;           // as the par pass stores it
  std::string scoreText;
};

class ParFormTest : public RecalcDDTest, public ::testing::WithParamInterface<ParCase> {};

TEST_P(ParFormTest, StoredFormsOfBothPasses) {
  const ParCase& c = GetParam();
  fake.parContracts = c.contracts;
  fake.parScore = c.score;
  AddRow(1, model::SetupDealStr(model::North, RandomDeal(3)));

  EXPECT_EQ(ParTextBlankAfterContract(LowestParContract([&] {
              parResultsDealer par{};
              par.number = static_cast<int>(c.contracts.size());
              for (size_t i = 0; i < c.contracts.size(); ++i) {
                std::strncpy(par.contracts[i], c.contracts[i].c_str(), 9);
              }
              return par;
            }())),
            c.tablePassResult);

  Recalc();
  EXPECT_EQ(Column(1, "OptimumResult"), c.result);
  EXPECT_EQ(Column(1, "OptimumScore"), c.scoreText);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParFormTest,
                         ::testing::Values(
                             // Of 4S and 4H the lower, 4H, is kept.
                             ParCase{{"4S-NS", "4H-NS"}, 420, "4H NS", "4H NS", "NS 420"},
                             ParCase{{"3N-S+1", "5C-NS"}, 430, "3N S+1", "3N S+1", "NS 430"},
                             ParCase{{"4H-EW", "4S-E"}, -620, "4H EW", "4H EW", "NS -620"},
                             // A sacrifice: "*" stored as "X".
                             ParCase{
                                 {"5D*-EW-2", "5C*-EW-2"}, 300, "5CX EW-2", "5CX EW-2", "NS 300"},
                             ParCase{{"7N\\-NS"}, 1520, "7N NS", "7N NS", "NS 1520"},
                             // Passed out: "pass", and score 0 whatever the library said.
                             ParCase{{"pass"}, 10, "pass", "pass", "NS 0"},
                             // At most nine characters of a contract are read.
                             ParCase{{"2S-NS+123456"}, 170, "2S NS+123", "2S NS+123", "NS 170"}));

TEST_F(RecalcDDTest, APassedOutParReadsBackAsPass) {
  fake.parContracts = {"pass"};
  fake.parScore = 0;
  AddRow(1, model::SetupDealStr(model::North, RandomDeal(4)));
  Recalc();

  TFillRecord record(app);
  db->ReadDeal("1", record, true);
  EXPECT_EQ(record.Tag(files::gcOptimumResult), "pass");
  EXPECT_EQ(record.ParContract, model::kBidPass);
  EXPECT_EQ(record.ParScore, 0);
  EXPECT_EQ(record.ParText, "pass");
}

TEST_F(RecalcDDTest, ParErrorsAreReportedAndLeaveTheRow) {
  fake.parResult = -18;
  AddRow(1, "", "N", "None", "66666666666666666666", "?", "?");
  AddRow(2, "", "N", "None", "6666666666666666666x", "?", "?");  // unreadable cell: skipped
  RecalcSummary summary = Recalc();
  EXPECT_EQ(fake.dealerParCalls, 1);
  EXPECT_EQ(summary.parsWritten, 0);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Error calculating DD results"});
  EXPECT_EQ(Column(1, "OptimumResult"), "?");
}

TEST_F(RecalcDDTest, AFailedLibraryCallLeavesItsRowsForNextTime) {
  for (int i = 1; i <= 40; ++i) AddRow(i, model::SetupDealStr(model::North, RandomDeal(i)));
  fake.tableResults = {-4, 1};

  RecalcSummary summary = Recalc();

  EXPECT_EQ(host.messages, std::vector<std::string>{"Duplicated cards"});
  EXPECT_EQ(summary.failedCalls, 1);
  EXPECT_EQ(summary.tablesWritten, 8);
  EXPECT_EQ(RawValue(Path("deals.sql"), "SELECT Count(*) FROM Game WHERE OptimumResultTable='?'"),
            "32");

  fake = FakeLibrary{};
  summary = Recalc();
  EXPECT_EQ(fake.batchSizes, (std::vector<int>{32}));
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(RecalcDDTest, FailuresTheFunctionsReportThemselvesAreNotShownTwice) {
  for (int i = 1; i <= 3; ++i) AddRow(i, model::SetupDealStr(model::North, RandomDeal(i)));
  DDTableFunctions reporting = kFunctions;
  reporting.reportsFailures = true;
  fake.tableResults = {-13};
  RecalcSummary summary = RecalcDD(*db, reporting, false);
  EXPECT_EQ(summary.failedCalls, 1);
  EXPECT_TRUE(host.messages.empty());
  // A result that is neither success nor an error code is still shown.
  fake.tableResults = {0};
  RecalcDD(*db, reporting, false);
  EXPECT_EQ(host.messages, std::vector<std::string>{"DD error 0"});
}

TEST_F(RecalcDDTest, RecalculateDDResultsRedoesEveryDeal) {
  model::THandSuitArray deal = RandomDeal(5);
  const std::string text = model::SetupDealStr(model::North, deal);
  AddRow(0, text, "N", "None", "00000000000000000000", "1C N", "NS 70");
  AddRow(1, text, "N", "None", "00000000000000000000", "1C N", "NS 70");
  AddRow(2, model::SetupDealStr(model::North, RandomDeal(6)), "N", "None", "00000000000000000000",
         "1C N", "NS 70");

  RecalcSummary summary = RecalcDDResults(*db, kFunctions, false);

  EXPECT_EQ(fake.batchSizes, (std::vector<int>{2}));
  EXPECT_EQ(summary.tablesWritten, 2);
  EXPECT_EQ(Column(1, "OptimumResultTable"), ExpectedTable(deal));
  EXPECT_EQ(Column(1, "OptimumResult"), "4S NS");
  EXPECT_EQ(Column(0, "OptimumResultTable"), "00000000000000000000");
  // Without the progress bar nothing is reported, but events still run between rows.
  EXPECT_TRUE(host.statusTexts.empty());
  EXPECT_TRUE(host.progressColours.empty());
  EXPECT_GT(host.processEventsCalls, 0);
}

TEST_F(RecalcDDTest, MissingLibraryFunctionsAreReported) {
  AddRow(1, model::SetupDealStr(model::North, RandomDeal(1)));
  RecalcSummary summary = RecalcDD(*db, DDTableFunctions{&FakeCalcAllTablesPBN, nullptr}, true);
  EXPECT_EQ(summary.libraryCalls, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("Double Dummy functions not found!", 0), 0u);
}

TEST(DDConversions, LibraryTableKeepsEverySeatApart) {
  // North 10 and South 9 in hearts (library strain 1).
  ddTableResults library{};
  library.resTable[1][0] = 10;
  library.resTable[1][2] = 9;
  library.resTable[3][1] = 13;  // East, clubs
  library.resTable[4][3] = 7;   // West, no-trump
  files::DDTableArray table = FromLibraryTable(library);
  EXPECT_EQ(table[model::North][model::Hearts], 10);
  EXPECT_EQ(table[model::South][model::Hearts], 9);
  EXPECT_EQ(table[model::East][model::Clubs], 13);
  EXPECT_EQ(table[model::West][model::NoTrump], 7);
  EXPECT_EQ(formats::DDTableText(table), "00A00D00000090000007");
  ddTableResults back = ToLibraryTable(table);
  EXPECT_EQ(std::memcmp(&back, &library, sizeof back), 0);
}

TEST(DDConversions, VulnerabilityAndDealerFromTheirTexts) {
  const std::vector<std::pair<std::string, int>> vul = {
      {"", 0},    {"None", 0},    {"NONE", 0}, {"Both", 1}, {"all", 1},  {"NS", 2},
      {"n-s", 2}, {"Neither", 0}, {"EW", 3},   {"E-W", 3},  {"Love", 0}, {"-", 0}};
  for (const auto& [text, code] : vul) EXPECT_EQ(LibraryVulnerability(text), code) << text;
  const std::vector<std::pair<std::string, int>> dealer = {
      {"N", 0}, {"E", 1}, {"South", 2}, {"w", 3}, {"2", 2}, {"3", 3}, {"7", 0}, {"", 0}, {"?", 0}};
  for (const auto& [text, seat] : dealer) EXPECT_EQ(DealerSeatFromText(text), seat) << text;
}

}  // namespace
}  // namespace zarvo::dd
