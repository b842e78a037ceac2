// The double-dummy bidding verdict over deals made of a DD table, a contract and the
// vulnerability; the par comes from the engine's DealerPar on that table, as a file's
// recalculation stores it, and the records are loaded as the program loads them.
#include "analysis/dd_bidding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "files/deal_database.h"
#include "files/deal_record.h"

namespace zarvo::analysis {
namespace {

using model::East;
using model::North;
using model::South;
using model::West;

// Any complete deal: the verdict reads the stored table, never the cards.
constexpr const char* kDeal =
    "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";

struct Case {
  const char* name;
  const char* table;  // N, E, S, W; clubs .. no-trump
  const char* contract;
  const char* declarer;
  int tricks;
  const char* vulnerable;
  const char* dealer;
  int bottomSeat;
  int verdict;
  const char* step;
};

// NS make ten tricks in spades and seven elsewhere; EW make nothing.
constexpr const char* kNSFourSpades = "777A766636777A766636";
// NS make nine tricks in spades.
constexpr const char* kNSThreeSpades = "77797666467779766646";
// NS make ten tricks in hearts only.
constexpr const char* kNSFourHearts =
    "77A7766366"
    "77A7766366";
// EW make 2H for 110; NS take seven tricks in spades, so 2S doubled one down is the par.
constexpr const char* kEWTwoHearts = "66575668566657566856";
// NS make 4S; EW take nine tricks in spades (and four elsewhere), vulnerable.
constexpr const char* kSpadesBothWays = "777A74449477 7A744494";

// Both sides take eight tricks in spades and six elsewhere.
constexpr const char* kBothTwoSpades = "66686666866668666686";

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"passed out, par 0", "66666666666666666666", "Pass", "N", 0, "None", "N", South, 0,
       "main 1"},
      {"passed out, we make 4H, declarer named North", kNSFourHearts, "Pass", "N", 0, "None", "N",
       South, 2, "main 1"},
      {"passed out, we make 4H, declarer named East", kNSFourHearts, "Pass", "E", 0, "None", "N",
       South, 2, "main 1"},
      {"passed out, they make 4H", kNSFourHearts, "Pass", "N", 0, "None", "N", East, 13, "main 1"},
      {"4S par bid and made", kNSFourSpades, "4S", "N", 10, "None", "N", North, 0, "main 2"},
      {"4S par bid and made, seen from East", kNSFourSpades, "4S", "N", 10, "None", "N", East, 0,
       "main 2"},
      {"2S making ten against 4S par", kNSFourSpades, "2S", "N", 10, "None", "N", North, 2,
       "short 4"},
      {"2S making ten, seen from West", kNSFourSpades, "2S", "N", 10, "None", "N", West, 13,
       "short 4"},
      {"4S one down over 3S par", kNSThreeSpades, "4S", "N", 9, "None", "N", North, 6, "short 6e"},
      {"4S doubled one down over 3S par", kNSThreeSpades, "4SX", "N", 9, "None", "N", North, 7,
       "short 6e"},
      {"3S two down lets EW off 2H", kEWTwoHearts, "3S", "N", 6, "None", "N", North, 21,
       "defend 3"},
      // Over 4S, a 4S sacrifice is no call: their sacrifice is 5S, two down vulnerable.
      {"a sacrifice in C's own strain is a level higher", kSpadesBothWays, "4S", "N", 10, "EW", "N",
       South, 0, "main 2"},
      // Both sides make 2S and nothing else: the rules run out (no "Par was bid").
      {"no rule fits", kBothTwoSpades, "2S", "N", 8, "EW", "N", South, kNoVerdict, "defend 2f"},
  };
  return cases;
}

class DDBiddingVerdictTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(client.Load(ZARVO_BIN_DIR));
    db = std::make_unique<files::TBDB>(app, Path("verdicts.sql"), false);
  }

  void Insert(int id, const std::string& table, const std::string& contract,
              const std::string& declarer, int tricks, const std::string& vulnerable,
              const std::string& dealer, const std::string& parResult = "none",
              const std::string& parScore = "?") {
    std::string sql =
        "INSERT INTO Game (ID, Deal, Dealer, Vulnerable, Declarer, Contract, Result, Score, "
        "OptimumResultTable, OptimumResult, OptimumScore) VALUES (";
    for (const std::string& value :
         {std::to_string(id), std::string(kDeal), dealer, vulnerable, declarer, contract,
          std::to_string(tricks), std::string(contract == "Pass" || contract == "-" ? "0" : "?"),
          table, parResult, parScore}) {
      sql += (sql.back() == '(' ? "'" : ", '") + value + "'";
    }
    db->Db().Exec(sql + ")");
  }

  TVerdict Judge(int id, int bottomSeat) {
    files::TFillRecord record(app);
    db->ReadDeal(std::to_string(id), record, true);
    return DDBiddingVerdict(record, bottomSeat);
  }

  dd::SolverClient client{host};
  std::unique_ptr<files::TBDB> db;
};

TEST_F(DDBiddingVerdictTest, TableOfCases) {
  const std::vector<Case>& cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string table = cases[i].table;
    std::erase(table, ' ');
    Insert(static_cast<int>(i) + 1, table, cases[i].contract, cases[i].declarer, cases[i].tricks,
           cases[i].vulnerable, cases[i].dealer);
  }
  dd::RecalcDD(*db, dd::FromClient(client), false);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const TVerdict verdict = Judge(static_cast<int>(i) + 1, cases[i].bottomSeat);
    EXPECT_EQ(verdict.value, cases[i].verdict) << VerdictLabel(verdict.value);
    EXPECT_EQ(verdict.step, cases[i].step);
  }
}

TEST_F(DDBiddingVerdictTest, NoVerdictWithoutAWholeTableOrAPar) {
  // A cell left unknown by a stopped recalculation; a deal whose par was never computed.
  Insert(1, "777A766636777A7666-6", "4S", "N", 10, "None", "N", "4S NS", "NS 420");
  Insert(2, kNSFourSpades, "4S", "N", 10, "None", "N", "?", "?");
  Insert(3, kNSFourSpades, "4S", "N", 10, "None", "N", "4S NS", "NS 420");
  // A contract "-" with a score is no passed-out deal.
  Insert(4, kNSFourSpades, "-", "N", 0, "None", "N", "4S NS", "NS 420");
  files::TFillRecord record(app);
  TVerdictDeal deal;
  for (int id : {1, 2, 3, 4}) {
    db->ReadDeal(std::to_string(id), record, true);
    const TUnjudged expected[] = {TUnjudged::TableUnknown, TUnjudged::ParUnknown, TUnjudged::None,
                                  TUnjudged::NoContract};
    EXPECT_EQ(VerdictDealOf(record, deal), expected[id - 1]) << "ID " << id;
  }
  EXPECT_EQ(Judge(1, North).value, kNoVerdict);
  EXPECT_EQ(Judge(2, North).value, kNoVerdict);
  EXPECT_EQ(Judge(3, North).value, 0);
}

TEST(DDBiddingVerdict, LabelsAndCodes) {
  EXPECT_EQ(VerdictLabel(0), "Par was bid");
  EXPECT_EQ(VerdictLabel(13), "They missed game");
  EXPECT_EQ(VerdictLabel(22), "They doubled making contract");
  EXPECT_EQ(VerdictLabel(-1), "-");
  EXPECT_EQ(VerdictCode(5), "05");
  EXPECT_EQ(VerdictCode(21), "21");
  EXPECT_EQ(VerdictCode(kNoVerdict), "-01");
  EXPECT_EQ(UndecidedMessage("17"), "Shouldn' get here. Deal #: 17");
}

}  // namespace
}  // namespace zarvo::analysis
