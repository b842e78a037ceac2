/*
 * Checks how TFillRecord, the record that ReadDeal fills for one deal, turns stored tags into
 * derived values. It covers a fresh record's defaults, result and contract strings, score and
 * percentage text, dealer and declarer, par, the trick-by-trick play table and player names from
 * score tables. Most cases go through the RecordTest fixture, which stores tags with
 * testing::StoreDeal into a temp-folder TBDB and reads them back with ReadDeal. The reader's own
 * path is exercised, not fields set by hand. User messages collect in host.messages, which many
 * cases require to stay empty. The last test feeds random fragments to every column and only
 * demands that nothing throws.
 */
#include "files/deal_record.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "model/bids.h"

namespace zarvo::files {
namespace {

using testing::TempFolderTest;

// North holds 27 points, South none.
constexpr const char* kDeal =
    "N:AKQ2.AK2.AK2.A32 JT9.QJT.QJT.KQJT 876.987.987.9876 543.6543.6543.54";

// Keeps one database and one record for the whole test. Every Load writes another deal into the
// same file and reads it into the same m_record.
class RecordTest : public TempFolderTest {
 protected:
  /// Stores one deal with the given tags (through the reader's path) and loads it back.
  TFillRecord& Load(const std::map<std::string, std::string>& tags, const std::string& id = "1") {
    // The database is opened on the first Load only, so deals stored under different IDs pile up
    // in one deals.sql for the rest of the test.
    if (!m_db) m_db = std::make_unique<TBDB>(app, Path("deals.sql"), false);
    // The id string goes through std::stoi, so it must be numeric; "1" and "2" store separate Game
    // rows.
    testing::StoreDeal(*m_db, std::stoi(id), tags);
    // ReadDeal refills the shared m_record rather than a new object.
    m_db->ReadDeal(id, m_record, false);
    // Every caller gets a reference to the same member. A later Load overwrites what an earlier
    // reference shows, so each check must come before the next Load.
    return m_record;
  }

  std::unique_ptr<TBDB> m_db;
  // Needs app at construction, as every TFillRecord in these tests does.
  TFillRecord m_record{app};
};

// A record that has read nothing has "?" in each tag slot, and GetResultString gives "-" for it
// whatever contract is passed.
TEST_F(RecordTest, FreshRecordHoldsQuestionMarks) {
  TFillRecord record(app);
  // Walks the tag enumeration as a contiguous range from gcID to gcLead.
  for (int pos = gcID; pos <= gcLead; ++pos) EXPECT_EQ(record.Tags[pos], "?");
  EXPECT_EQ(record.GetResultString(model::StrToBid("4S")), "-");
}

// GetResultString reads the Score tag, Declarer and Tricks from the record and takes the contract
// as an argument. Score "?" or empty gives "-". Score "0" gives the bare contract with no declarer
// or trick count. Pass gives "Pass", and an unreadable contract gives "-". Worked example: 3NT by
// South with 10 tricks against 9 needed gives "+1", and 4S by East with 8 of 10 gives "-2".
TEST_F(RecordTest, ResultStringCases) {
  struct Case {
    const char* contract;
    const char* declarer;
    const char* score;
    int tricks;
    const char* expected;
  };
  const Case cases[] = {{"3NT", "S", "430", 10, "3!N S +1"},
                        {"4S", "E", "-300", 8, "4!SX E -2"},
                        {"3NT", "W", "600", 9, "3!NX W ="},
                        {"2H", "N", "?", 8, "-"},
                        {"2H", "N", "", 8, "-"},
                        {"2H", "N", "0", 8, "2!H"},
                        {"Pass", "N", "0", 0, "Pass"},
                        {"x", "N", "100", 8, "-"},
                        {"7NT", "S", "2980", 13, "7!NXX S ="}};
  // One record is reused; each case overwrites all three inputs before the call.
  TFillRecord record(app);
  for (const Case& c : cases) {
    record.Tags[gcScore] = c.score;
    record.Declarer = model::SeatFromStr(c.declarer);
    record.Tricks = c.tricks;
    model::TBid contract = model::StrToBid(c.contract);
    // The expected text, not a field of the case, picks the doubling: an 'X' in it adds 36 to the
    // bid value, and "XX" adds 72.
    if (std::string(c.expected).find('X') != std::string::npos) {
      contract += std::string(c.expected).find("XX") != std::string::npos ? 72 : 36;
    }
    EXPECT_EQ(record.GetResultString(contract), c.expected) << c.contract;
  }
}

// BidList starts with the dealer's seat and then holds the calls in order. ContractFromBids
// returns the contract text, writes the bid through its argument and sets both Declarer and the
// Declarer tag. In the first case North deals, so 1S is East's. West raises, and East stays
// declarer of the redoubled 2S because East named spades first. In the last case West's 1NT is
// doubled by North and passed out, so the double stays.
TEST_F(RecordTest, ContractFromBidsFindsDeclarerAndDoubling) {
  struct Case {
    std::vector<std::string> bids;
    const char* contract;
    model::handtype declarer;
  };
  const Case cases[] = {
      {{"N", "Pass", "1S", "Pass", "2S", "X", "XX", "Pass", "Pass", "Pass"}, "2SXX", model::East},
      {{"N", "1H", "Pass", "2H", "Pass", "4H", "Pass", "Pass", "Pass"}, "4H", model::North},
      {{"S", "1H", "Pass", "4H", "Pass", "Pass", "Pass"}, "4H", model::South},
      {{"E", "1C", "X", "Pass", "1H", "Pass", "Pass", "Pass"}, "1H", model::North},
      {{"W", "1NT", "X", "Pass", "Pass", "Pass"}, "1NTX", model::West}};
  for (const Case& c : cases) {
    TFillRecord record(app);
    record.BidList = c.bids;
    model::TBid contract = 0;
    EXPECT_EQ(record.ContractFromBids(contract), c.contract);
    EXPECT_EQ(contract, model::StrToBid(c.contract));
    EXPECT_EQ(record.Declarer, c.declarer) << c.contract;
    EXPECT_EQ(record.Tags[gcDeclarer], model::HandtoStr(c.declarer));
  }
  // An auction of four passes must leave the contract as kBidPass with no doubling.
  TFillRecord passed(app);
  passed.BidList = {"S", "Pass", "Pass", "Pass", "Pass"};
  passed.Dealer = model::South;
  model::TBid contract = 0;
  passed.ContractFromBids(contract);
  EXPECT_EQ(contract, model::kBidPass);
  EXPECT_EQ(passed.Doubling, 0);
}

// The cases show that only the first ';'-separated item decides. "MP;Butler" counts while "IMP;MP"
// does not. "MP_Total" counts, but "MPx" does not.
TEST(DealRecordText, MatchpointScoring) {
  const std::pair<const char*, bool> cases[] = {
      {"MatchPoints", true}, {"MP;Butler", true},   {"MP", true},
      {"MP_Total", true},    {"IMP", false},        {"IMP;MP", false},
      {"", false},           {"Cross-IMPs", false}, {"MPx;IMP", false}};
  for (const auto& [scoring, mp] : cases) {
    EXPECT_EQ(TFillRecord::IsMatchPoints(scoring), mp) << scoring;
  }
}

// ScoreFromText negates a value after an "EW " prefix, keeps "NS " and bare numbers as they are,
// keeps decimals and gives 0 for anything unreadable, including "NS x". ScoreFromTextInt rounds
// 12.5 up to 13.
TEST(DealRecordText, ScoreAndPercentageFromText) {
  const std::pair<const char*, double> scores[] = {{"NS 620", 620}, {"EW 100", -100}, {"420", 420},
                                                   {"-50", -50},    {"abc", 0},       {"", 0},
                                                   {"NS x", 0},     {"12.5", 12.5}};
  for (const auto& [text, value] : scores) {
    EXPECT_DOUBLE_EQ(TFillRecord::ScoreFromText(text), value) << text;
  }
  EXPECT_EQ(TFillRecord::ScoreFromTextInt("12.5"), 13);
  // PercentageFromText strips '%'. It turns an EW figure into 100 minus it ("EW 40" gives 60, "EW
  // 0" gives 100) and reads a negative number the same way ("-30" gives 70).
  const std::pair<const char*, double> percentages[] = {
      {"55.5%", 55.5}, {"EW 40", 60}, {"EW 0", 100}, {"NS 0", 0}, {"-30", 70}, {"junk", 0}};
  for (const auto& [text, value] : percentages) {
    EXPECT_DOUBLE_EQ(TFillRecord::PercentageFromText(text), value) << text;
  }
}

// One load that fills nearly every derived field. The contract tag is rewritten to "3N".
// TricksNeeded is level plus six, so 9. The Score given by the file is kept, so ScoreComputed
// stays false. "EW 2.5" in ScoreIMP becomes -2.5 because the EW prefix negates.
TEST_F(RecordTest, LoadFillsTheDerivedValues) {
  TFillRecord& r = Load({{"Deal", kDeal},
                         {"Dealer", "E"},
                         {"Vulnerable", "NS"},
                         {"Contract", "3NT"},
                         {"Declarer", "S"},
                         {"Result", "10"},
                         {"Score", "630"},
                         {"ScoreIMP", "EW 2.5"},
                         {"Scoring", "IMP"},
                         {"Auction", "E,Pass,1NT,Pass,3NT,Pass,Pass,Pass"},
                         {"OptimumResultTable", "99ABC4432199ABC44321"}});
  EXPECT_TRUE(r.Valid);
  EXPECT_EQ(r.Tags[gcBoard], "1");  // an empty Board takes the ID
  EXPECT_EQ(r.Dealer, model::East);
  EXPECT_EQ(r.Declarer, model::South);
  EXPECT_EQ(r.Contract, model::StrToBid("3NT"));
  EXPECT_EQ(r.Tags[gcContract], "3N");
  EXPECT_EQ(r.Strain, model::NoTrump);
  EXPECT_EQ(r.Level, 3);
  EXPECT_EQ(r.TricksNeeded, 9);
  EXPECT_EQ(r.Tricks, 10);
  EXPECT_EQ(r.Score, 630);
  EXPECT_FALSE(r.ScoreComputed);
  EXPECT_DOUBLE_EQ(r.IMPScore, -2.5);
  EXPECT_FALSE(r.MatchPoints);
  EXPECT_EQ(r.ResultText, "3!N S +1");
  EXPECT_EQ(r.Vulnerability, model::VulNS);
  // North's AKQ2.AK2.AK2.A32 counts 9+7+7+4 = 27 high-card points and has no suit longer than four
  // cards.
  EXPECT_EQ(r.HandFigure[model::North], 27);
  EXPECT_EQ(r.HandFigure[model::South], 0);  // HCP plus length points
  EXPECT_EQ(r.HandTexts[model::North], "AKQ2.AK2.AK2.A32");
  // The fourth-highest spade of AKQ2 is the 2.
  EXPECT_EQ(r.NthHighestRank(model::North, model::Spades, 4), 2);
  // The double-dummy figures come only from the OptimumResultTable tag; the deal itself is not
  // analysed here.
  EXPECT_EQ(r.DDTable[model::North][model::NoTrump], 12);
  EXPECT_EQ(r.DDTable[model::West][model::Clubs], 4);
  ASSERT_EQ(r.BidList.size(), 8u);
  EXPECT_EQ(r.BidList[0], "E");
  EXPECT_EQ(r.ParContract, model::kBidPass);  // no OptimumResult
  EXPECT_EQ(r.Tags[gcOptimumResult], "");
}

// A Score tag of "0" makes Load compute the score from contract, tricks and vulnerability. 4S
// making 10 tricks non-vulnerable gives 420, which is also written back into the Score tag.
TEST_F(RecordTest, ScoreIsComputedWhenTheFileGivesNone) {
  TFillRecord& r = Load({{"Deal", kDeal},
                         {"Contract", "4S"},
                         {"Declarer", "S"},
                         {"Result", "10"},
                         {"Vulnerable", "None"},
                         {"Score", "0"}});
  EXPECT_EQ(r.Score, 420);
  EXPECT_EQ(r.Tags[gcScore], "420");
  EXPECT_TRUE(r.ScoreComputed);
  EXPECT_EQ(r.ResultText, "4!S S =");

  // Without a trick count there is nothing to score.
  TFillRecord& unplayed = Load({{"Deal", kDeal}, {"Contract", "4S"}, {"Declarer", "S"}}, "2");
  // No Result tag means no trick count, so no score is computed and the result text is "-".
  EXPECT_FALSE(unplayed.ScoreComputed);
  EXPECT_EQ(unplayed.ResultText, "-");
}

// Percentage comes from ScorePercentage when present, otherwise from ScoreMP read as a percentage.
// "EW 40" becomes 60.
TEST_F(RecordTest, MatchpointPercentageComesFromEitherColumn) {
  TFillRecord& r = Load({{"Scoring", "MP"}, {"ScoreMP", "EW 40"}, {"Contract", "Pass"}});
  EXPECT_TRUE(r.MatchPoints);
  EXPECT_DOUBLE_EQ(r.Percentage, 60);
  // With both columns filled, ScorePercentage's 55% wins over ScoreMP's 10.
  TFillRecord& s = Load({{"Scoring", "MatchPoints"},
                         {"ScorePercentage", "55%"},
                         {"ScoreMP", "10"},
                         {"Contract", "Pass"}},
                        "2");
  EXPECT_DOUBLE_EQ(s.Percentage, 55);
}

// An empty or "?" Declarer makes Load pick one from the double-dummy table. Of the hands that make
// the highest contract, the one calling first from the dealer is chosen.
TEST_F(RecordTest, DeclarerIsGuessedFromTheDDTable) {
  // North and South both make 6NT; with East dealing South calls first.
  TFillRecord& r = Load({{"Deal", kDeal},
                         {"Dealer", "E"},
                         {"Declarer", "?"},
                         {"OptimumResultTable", "99ABC4432199ABC44321"}});
  EXPECT_EQ(r.Declarer, model::South);
  TFillRecord& s = Load({{"Deal", kDeal},
                         {"Dealer", "N"},
                         {"Declarer", ""},
                         {"OptimumResultTable", "99ABC4432199ABC44321"}},
                        "2");
  // With North dealing, North calls before South and is picked.
  EXPECT_EQ(s.Declarer, model::North);
  TFillRecord& t = Load({{"Deal", kDeal},
                         {"Dealer", "W"},
                         {"Declarer", ""},
                         {"OptimumResultTable", "1111166666111116666D"}},
                        "3");
  EXPECT_EQ(t.Declarer, model::West);  // 7NT beats 6 of anything
}

// OptimumResult text gives the par contract, the side and the result relative to the contract.
// Tricks are level plus six plus the offset: "4S NS+1" gives 11, and "5DX EW-2" gives 11-2 = 9.
// ParText keeps the text with the strain marked by '!'. For "pass" the expected declarer is East,
// the dealer in every case here.
TEST_F(RecordTest, ParFromOptimumResult) {
  struct Case {
    const char* result;
    const char* contract;
    model::handtype declarer;
    int tricks;
    const char* text;
  };
  const Case cases[] = {
      {"4S NS+1", "4S", model::North, 11, "4!S NS+1"},  // the side's better hand declares
      {"4S SN", "4S", model::North, 10, "4!S SN"},
      {"3N S", "3NT", model::South, 9, "3!N S"},
      {"5DX EW-2", "5DX", model::East, 9, "5!DX EW-2"},  // equal figures: more trumps (East)
      {"pass", "Pass", model::East, 0, "pass"}};
  int id = 1;
  for (const Case& c : cases) {
    // Each case gets its own deal ID, so the rows do not replace one another in the file.
    TFillRecord& r = Load(
        {{"Deal", kDeal}, {"Dealer", "E"}, {"OptimumResult", c.result}, {"OptimumScore", "NS 450"}},
        std::to_string(id++));
    EXPECT_EQ(r.ParContract, model::StrToBid(c.contract)) << c.result;
    EXPECT_EQ(r.ParDeclarer, c.declarer) << c.result;
    EXPECT_EQ(r.ParTricks, c.tricks) << c.result;
    EXPECT_EQ(r.ParText, c.text);
    // OptimumScore "NS 450" gives 450 in every case.
    EXPECT_EQ(r.ParScore, 450);
  }
  // None of the par texts, including the "SN" order and "pass", may produce a message.
  EXPECT_TRUE(host.messages.empty());
}

// The Play tag starts with the opening leader. The cards follow in rows of four, placed by seat in
// the fixed order from that leader, not in playing order. In trick two East, who won trick one
// with HQ, leads DQ, and South's S6 takes it in spades. "*" ends the play: the rest of that row
// shows "-" and the trick has no winner (-1).
TEST_F(RecordTest, PlayIsLaidOutTrickByTrickWithWinners) {
  // 4S by South: West leads. Rows are in seat order from West: West, North, East, South.
  TFillRecord& r = Load({{"Deal", kDeal},
                         {"Contract", "4S"},
                         {"Declarer", "S"},
                         {"Play", "W,H6,H2,HQ,H9,D3,DA,DQ=1=,S6,*"}});
  EXPECT_EQ(r.OpeningLeader, model::West);
  EXPECT_EQ(r.PlayTable[0][model::West], "H6");
  EXPECT_EQ(r.PlayTable[0][model::East], "HQ");
  EXPECT_EQ(r.PlayTable[1][model::East], "DQ");
  EXPECT_EQ(r.PlayTable[2][model::West], "*");
  EXPECT_EQ(r.PlayTable[2][model::North], "-");
  EXPECT_EQ(r.TrickWinner[0], model::East);
  EXPECT_EQ(r.TrickWinner[1], model::South);  // East led a diamond, South ruffed
  EXPECT_EQ(r.TrickWinner[2], -1);

  // A lead verdict field that holds a card becomes the start of the play.
  TFillRecord& s = Load(
      {{"Deal", kDeal}, {"Contract", "4S"}, {"Declarer", "S"}, {"Play", ""}, {"Lead", "ha"}}, "2");
  EXPECT_EQ(s.Tags[gcPlay], "W,HA");
  EXPECT_EQ(s.Tags[gcLead], "");
  EXPECT_EQ(s.PlayTable[0][model::West], "HA");
}

// NormaliseAuction writes BidList back into the Auction tag. Empty calls and "P" become Pass, "D"
// and "Dbl" become X, and the trailing "*" here becomes three passes.
TEST_F(RecordTest, NormaliseAuctionRewritesCalls) {
  TFillRecord record(app);
  record.BidList = {"N", "1S", "", "P", "D", "Dbl", "2H", "*"};
  record.NormaliseAuction();
  EXPECT_EQ(record.Tags[gcAuction], "N,1S,Pass,X,X,2H,Pass,Pass,Pass");
  EXPECT_TRUE(host.messages.empty());

  // A first entry that is not a seat raises one message quoting the whole Auction tag.
  record.BidList = {"1S", "Pass"};
  record.Tags[gcAuction] = "1S,Pass";
  record.NormaliseAuction();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Invalid dealer: 1S,Pass");
}

// The fixed player's pair is found in the TotalScoreTable even though fixedPlayer is in lower case
// there. Pair 1 sits NS in ScoreTable row one, which gives contract, declarer, tricks, matchpoints
// and lead. The score is recomputed as 430 for 3NT+1 non-vulnerable rather than the file's 400.
// The percentage 75.00 matches 3.0 of the 4.0 matchpoints shared on that row. Pair names are split
// at " - " into North/South and, for pair 4, East/West.
TEST_F(RecordTest, FixedPlayersRowOfTheScoreTableFillsTheDeal) {
  app.fixedPlayer = "bob jones";
  const std::string scoreTable =
      "Table\\2R;PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R;Lead\\2L;"
      "Score_NS\\6R;Score_EW\\6R;MP_NS\\4R;MP_EW\\4R\r\n"
      " 1 1 4 \"3NT\" S 10 \"H3\" 400 - 3.0 1.0\r\n"
      " 2 2 3 \"4S\" N 10 \"D2\" 420 - 2.0 2.0";
  const std::string totalTable =
      "Rank\\2R;PairId\\2R;TotalPercentage\\5.2R;Names\\40L\n"
      " 1 1 62.5 \"Ann Smith - Bob Jones\"\n 2 2 55.0 \"Cy Young - Di Lane\"\n"
      " 3 3 50.0 \"Ed - Flo\"\n 4 4 40.0 \"Gus - Hal\"";
  TFillRecord& r = Load({{"Deal", kDeal},
                         {"Vulnerable", "None"},
                         {"Scoring", "MP"},
                         {"ScoreTable", scoreTable},
                         {"TotalScoreTable", totalTable}});
  // One entry per ranking row.
  EXPECT_EQ(r.PairList.size(), 4u);
  // One value per ScoreTable column.
  EXPECT_EQ(r.FixedPlayerRow.size(), 11u);
  EXPECT_EQ(r.Tags[gcContract], "3!N");
  EXPECT_EQ(r.Tags[gcDeclarer], "S");
  EXPECT_EQ(r.Tricks, 10);
  EXPECT_EQ(r.Tags[gcScore], "430");  // recomputed from contract and tricks
  EXPECT_EQ(r.Tags[gcScoreMP], "3.0");
  EXPECT_EQ(r.Tags[gcScorePercentage], "75.00");
  EXPECT_DOUBLE_EQ(r.Percentage, 75);
  EXPECT_EQ(r.Tags[gcPlay], "W,H3");
  EXPECT_EQ(r.Tags[gcNorth], "Ann Smith");
  EXPECT_EQ(r.Tags[gcSouth], "Bob Jones");
  EXPECT_EQ(r.Tags[gcEast], "Gus");
  EXPECT_EQ(r.Tags[gcWest], "Hal");
  EXPECT_EQ(r.ResultText, "3!N S +1");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(RecordTest, ThePairListIsTheFilesWhicheverDealIsReadFirst) {
  // The ranking sits on deal 1 only; deal 2's result table names pairs by ID alone.
  app.fixedPlayer = "Bob Jones";
  Load({{"Deal", kDeal},
        {"Board", "1"},
        {"TotalScoreTable",
         "Rank;PairId;Names\n 1 1 \"Ann Smith - Bob Jones\"\n 2 4 \"Gus - Hal\""}});
  // A new record, not m_record, shows the pair list kept from deal 1 reaching a record that never
  // saw the ranking.
  TFillRecord fresh(app);
  testing::StoreDeal(
      *m_db, 2,
      std::map<std::string, std::string>{
          {"Deal", kDeal},
          {"Board", "2"},
          {"Vulnerable", "None"},
          {"ScoreTable", "PairId_NS;PairId_EW;Contract;Declarer;Result\n 1 4 \"4S\" N 10"}});
  m_db->ReadDeal("2", fresh, false);
  EXPECT_EQ(fresh.PairList.size(), 2u);
  EXPECT_FALSE(fresh.FixedPlayerRow.empty());
  EXPECT_EQ(fresh.Tags[gcSouth], "Bob Jones");
  EXPECT_EQ(fresh.Tags[gcWest], "Hal");
  EXPECT_TRUE(host.messages.empty());
}

// The missing ID column is reported on the first load only; the second load of the same tags adds
// no message.
TEST_F(RecordTest, TotalScoreTableWithoutIDColumnIsReportedOnce) {
  app.fixedPlayer = "Ed";
  std::map<std::string, std::string> tags = {{"Board", "1"},
                                             {"ScoreTable", "Contract;Names\n3NT \"Ed - Flo\""},
                                             {"TotalScoreTable", "Rank;Names\n1 \"Ed - Flo\""}};
  // Same tags under ID "1" and then "2", so both deals are read.
  Load(tags);
  Load(tags, "2");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "Error: TotalScoreTable does not have a column for \"PairID\" or \"PlayerID\"");
  EXPECT_EQ(m_record.Tags[gcContract], "3!N");  // the name column still finds the row
}

// The Player table is created after deal 1 is stored, and only deal 1 gets a row. Deal 2 must load
// with empty PlayerValues. Reading deal 1 again yields one (column, value) pair per Player column,
// with Bottom at index 1.
TEST_F(RecordTest, DealsWithoutAPlayerRowStillLoad) {
  Load({{"Deal", kDeal}, {"Board", "7"}});
  m_db->CreatePlayerTable();
  m_db->Db().Exec("INSERT INTO Player (IDNo, Bottom, FP) VALUES (1, 'Ann', '3')");
  TFillRecord& r = Load({{"Deal", kDeal}, {"Board", "8"}}, "2");
  EXPECT_EQ(r.Tags[gcBoard], "8");
  EXPECT_TRUE(r.PlayerValues.empty());
  m_db->ReadDeal("1", m_record, false);
  EXPECT_EQ(m_record.Tags[gcBoard], "7");
  ASSERT_EQ(m_record.PlayerValues.size(), 15u);
  EXPECT_EQ(m_record.PlayerValues[1].first, "Bottom");
  EXPECT_EQ(m_record.PlayerValues[1].second, "Ann");
}

// A "?" deal, a deal whose hands do not split into four, and a bad seat prefix all load as
// invalid.
TEST_F(RecordTest, InvalidDealsLoadAsInvalid) {
  EXPECT_FALSE(Load({{"Deal", "?"}}).Valid);
  EXPECT_FALSE(Load({{"Deal", "N:AKQ.-.-.- - - -"}}, "2").Valid);
  EXPECT_FALSE(Load({{"Deal", "X:garbage"}}, "3").Valid);
  // Reading an ID that was never stored still resets the reused record to invalid with the Deal
  // tag at "?".
  m_db->ReadDeal("99", m_record, false);  // no such deal
  EXPECT_FALSE(m_record.Valid);
  EXPECT_EQ(m_record.Tags[gcDeal], "?");
}

}  // namespace
}  // namespace zarvo::files

namespace zarvo::files {
namespace {

// Damaged values in any column must load without failing: the record falls back to its
// missing-value rules.
TEST_F(RecordTest, DamagedValuesNeverFail) {
  // A non-empty fixedPlayer makes every load go through the score-table lookup for the player.
  app.fixedPlayer = "x";
  const char* pieces[] = {"",     "?",  "X", "-",  "+",  "!",   "NT", "N:",  "EW", "NS",
                          "7",    "\"", ";", "\\", "\n", " ",   ",",  "=",   "99", "P",
                          "pass", "*",  "S", "HA", "4",  "-12", "%",  "bye", "-"};
  // The fixed seed replays the same 300 cases on every run, so the failing n in the message can be
  // reproduced.
  std::mt19937 rng(7);
  auto junk = [&] {
    std::string text;
    // Between zero and five fragments, so empty values are tried too.
    int n = rng() % 6;
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    return text;
  };
  // Each case uses its own deal ID n, so no stored row is replaced.
  for (int n = 1; n <= 300; ++n) {
    std::map<std::string, std::string> tags;
    for (const char* key : {"Deal", "Dealer", "Declarer", "Contract", "Result", "Score", "ScoreIMP",
                            "ScoreMP", "ScorePercentage", "Scoring", "Play", "Lead", "Auction",
                            "OptimumResult", "OptimumScore", "OptimumResultTable"}) {
      tags[key] = junk();
    }
    // Board stays readable so only the other columns carry junk.
    tags["Board"] = "1";
    // The newline splits the text into a header line and one row, so the table parsers reach their
    // row code.
    tags["ScoreTable"] = junk() + "\n" + junk();
    tags["TotalScoreTable"] = junk() + "\n" + junk();
    // Beyond loading, the record's auction, contract and result methods must also cope with
    // whatever the junk left in it.
    EXPECT_NO_THROW({
      TFillRecord& r = Load(tags, std::to_string(n));
      r.NormaliseAuction();
      model::TBid contract = 0;
      r.ContractFromBids(contract);
      r.GetResultString(contract);
    }) << n;
  }
}

}  // namespace
}  // namespace zarvo::files
