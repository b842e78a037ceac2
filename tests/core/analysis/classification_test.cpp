// The classification codes of deals stored as a reader stores them, loaded as the program
// loads them; each case pins the categories it is about.
#include "analysis/classification.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "model/hands.h"

namespace zarvo::analysis {
namespace {

using model::East;
using model::North;
using model::South;
using model::West;

// West holds S AK2, H KQT, D KJT, C Q432; East S 876, H 987, D 987, C 9876.
constexpr const char* kDeal =
    "N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432";
// Twenty characters in the OptimumResultTable column; the "no table, no DD play" case gives one
// character more and expects DDPlay and DDBidding to be '-'.
constexpr const char* kTable = "88888555558888855555";

using Columns = std::map<std::string, std::string>;

// One deal: the columns changed from Row(), the seat it is classified from, and the only letters
// checked; all other categories go unchecked except the six name and auction categories that
// TableOfCases requires to be '-' for every case.
struct Case {
  const char* name;
  Columns columns;  // over the defaults of Row()
  // Passed to ClassifyDeal as the seat the classification is seen from. The same deal can give
  // different letters from different seats: "they overplay" is the "against par" deal seen from
  // East.
  int bottomSeat;
  // Category index into the 47-character code string, and the letter expected there.
  std::vector<std::pair<int, char>> expected;
};

// The defaults describe one deal: 3NT by South making nine, West leading the spade ace, IMP
// scoring with a stored par. Each case changes only the columns its categories depend on.
Columns Row() {
  return {{"Event", "Club"},
          {"Site", "Here"},
          {"Dealer", "N"},
          {"Vulnerable", "None"},
          {"Deal", kDeal},
          {"Scoring", "IMP"},
          {"Declarer", "S"},
          {"Contract", "3NT"},
          {"Result", "9"},
          {"Auction", "N,1NT,Pass,3NT,AP"},
          {"Play", "W,SA,S6,S3,S9"},
          {"Score", "?"},
          {"ScoreIMP", "3"},
          {"OptimumResultTable", kTable},
          {"OptimumResult", "2NT NS"},
          {"OptimumScore", "NS 120"},
          {"Lead", "1"}};
}

// Built once, on the first call. Case i is stored under ID i + 1, so TableOfCases can find it
// again by position.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"passed out with an auction",
       {{"Contract", "Pass"},
        {"Declarer", ""},
        {"Result", ""},
        {"Score", "0"},
        {"Auction", "N,Pass,Pass,Pass,Pass"},
        {"Play", ""}},
       South,
       {{tfcWho, 'C'},
        {tfcFinalDec, 'A'},
        {tfcContract, 'A'},
        {tfcBids, 'A'},
        {tfcOCType, 'A'},
        {tfcDDPlay, 'A'},
        {tfcOHCP, '-'},
        {tfcOLenS, '-'},
        {tfcOFFHCP, '-'},
        {tfcLeadType, '-'}}},
      {"2H doubled is a game",
       {{"Contract", "2HX"}, {"Result", "8"}},
       South,
       {{tfcPGS, 'B'}, {tfcDbl, 'D'}, {tfcContract, 'D'}}},
      {"1H redoubled is a game",
       {{"Contract", "1HXX"}, {"Result", "7"}},
       South,
       {{tfcPGS, 'B'}, {tfcMade, 'A'}}},
      {"2D doubled is a partial",
       {{"Contract", "2DX"}, {"Result", "7"}, {"Auction", "N,1NT,Pass,2D,X,AP"}},
       West,
       {{tfcPGS, 'A'}, {tfcMade, 'B'}, {tfcDbl, 'B'}, {tfcResult, 'C'}}},
      {"1H - 2S is a jump overcall",
       {{"Auction", "N,1H,2S,3NT,AP"}},
       South,
       {{tfcOpens, 'B'},
        {tfcBids, 'D'},
        {tfcOC, 'D'},
        {tfcOCType, 'C'},
        {tfcOCDec, 'A'},
        {tfcSeat, 'C'},
        {tfcWho, 'A'}}},
      {"1H - 2H is a cue bid", {{"Auction", "N,1H,2H,3NT,AP"}}, South, {{tfcOCType, 'H'}}},
      {"a double passed out is for penalties",
       {{"Auction", "N,1H,X,Pass,Pass,1NT,Pass,3NT,AP"}},
       South,
       {{tfcOCType, 'L'}}},
      {"a double with no two calls after it is judged by the contract",
       {{"Auction", "N,1H,X"}},
       South,
       {{tfcOCType, 'K'}}},
      {"an insufficient overcall is no negative jump",
       {{"Auction", "N,2H,1C,Pass,3NT,AP"}},
       South,
       {{tfcOCType, 'B'}}},
      {"an unreadable call counts as a pass",
       {{"Auction", "N,1H,ZZ,Pass,2S,AP"}},
       South,
       {{tfcOC, 'C'}, {tfcSeat, 'B'}}},
      {"an opening after four passes has no position",
       {{"Auction", "N,Pass,Pass,Pass,Pass,1NT,Pass,3NT,AP"}},
       South,
       {{tfcOpenPos, '-'}, {tfcBids, 'F'}}},
      {"ace from A-K-x",
       {},
       South,
       {{tfcLeadType, 'A'}, {tfcLen, 'C'}, {tfcLeadSuit, 'A'}, {tfcLeadNT, 'A'}, {tfcDDLead, 'B'}}},
      {"king from K-Q-10",
       {{"Play", "W,HK"}, {"Contract", "3H"}},
       South,
       {{tfcLeadType, 'B'}, {tfcLeadSuit, 'B'}, {tfcLeadNT, 'B'}}},
      {"jack from K-J-10", {{"Play", "W,DJ"}}, South, {{tfcLeadType, 'D'}}},
      {"small from Q-x-x-x", {{"Play", "W,C3"}}, South, {{tfcLeadType, 'K'}, {tfcLen, 'D'}}},
      {"small from x-x-x-x",
       {{"Declarer", "N"}, {"Play", "E,C6"}, {"Lead", "?"}},
       South,
       {{tfcLeadType, 'M'}, {tfcDDLead, 'A'}}},
      {"a lead the leader does not hold", {{"Play", "W,S8"}}, South, {{tfcLen, '-'}}},
      {"IMPs won by 15", {{"ScoreIMP", "15"}}, South, {{tfcIMPtable, 'Y'}, {tfcIMPs, 'A'}}},
      {"IMPs lost by half an IMP", {{"ScoreIMP", "0.5"}}, East, {{tfcIMPtable, 'M'}}},
      {"Teams at the start of the event", {{"Event", "Teams of Four"}}, South, {{tfcWhere, 'C'}}},
      {"Teams later in the event", {{"Event", "Spring Teams"}}, South, {{tfcWhere, 'C'}}},
      {"an online club", {{"Site", "On line"}}, South, {{tfcWhere, 'A'}}},
      {"matchpoints without scores",
       {{"Scoring", "MP"}, {"ScoreMP", "?"}, {"ScorePercentage", "?"}},
       South,
       {{tfcIMPs, 'B'}, {tfcScores, 'B'}, {tfcIMPtable, '-'}}},
      {"against par and double dummy",
       {{"Result", "10"}},
       South,
       {{tfcOurResult, 'A'}, {tfcDDPlay, 'D'}, {tfcFinalDec, 'B'}, {tfcDeclarer, 'A'}}},
      {"they overplay", {{"Result", "10"}}, East, {{tfcOurResult, 'D'}, {tfcDDPlay, 'C'}}},
      {"no table, no DD play",
       {{"OptimumResultTable", "888888555558888855555"}},
       South,
       {{tfcDDPlay, '-'}, {tfcDDBidding, '-'}}},
      {"no par, no result against par",
       {{"OptimumResult", ""}, {"OptimumScore", ""}},
       South,
       {{tfcOurResult, '-'}, {tfcDDBidding, '-'}}},
  };
  return cases;
}

// Each test gets a fresh database file in the temporary folder, so the IDs 1, 2, ... of different
// tests never collide.
class ClassificationTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    db = std::make_unique<files::TBDB>(app, Path("codes.sql"), false);
  }

  // Assigning into the map either replaces a default or adds a column that Row() lacks, such as
  // ScoreMP. std::map iterates in sorted order, so the list of names and the bind positions come
  // from the same order and stay aligned. Example: the 17 defaults plus ScoreMP and
  // ScorePercentage give 19 names, 20 placeholders, and binds at positions 2 to 20.
  void Insert(int id, const Columns& changes) {
    Columns columns = Row();
    for (const auto& [name, value] : changes) columns[name] = value;
    std::string names = "ID", marks = "?";
    for (const auto& [name, value] : columns) names += ", " + name, marks += ", ?";
    files::Statement st =
        db->Db().Prepare("INSERT INTO Game (" + names + ") VALUES (" + marks + ")");
    // ID takes position 1, ahead of every column in the map.
    st.Bind(1, id);
    int position = 2;
    for (const auto& [name, value] : columns) st.Bind(position++, value);
    st.Run();
  }

  // The record is read back through ReadDeal, the same path the program uses, before it is
  // classified. The letters therefore reflect how stored text such as "?" or "" is parsed, not
  // only the classifier itself.
  TClassification Classify(int id, int bottomSeat) {
    files::TFillRecord record(app);
    db->ReadDeal(std::to_string(id), record, true);
    return ClassifyDeal(record, bottomSeat);
  }

  std::unique_ptr<files::TBDB> db;
};

TEST_F(ClassificationTest, TableOfCases) {
  const std::vector<Case>& cases = Cases();
  // Every row is inserted before any deal is read, so each deal is classified with the whole table
  // present.
  for (size_t i = 0; i < cases.size(); ++i) Insert(static_cast<int>(i) + 1, cases[i].columns);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string codes = Classify(static_cast<int>(i) + 1, cases[i].bottomSeat).codes;
    // The codes are indexed by category number, so the length is checked first. ASSERT ends the
    // whole test at the first case with a wrong length, rather than indexing past the end.
    ASSERT_EQ(codes.size(), 47u);
    for (const auto& [category, letter] : cases[i].expected) {
      EXPECT_EQ(codes[category], letter) << FilterCodeName(category) << " in " << codes;
    }
    for (int k : {tfcPartners, tfcOpponents, tfcAuction, tfcPass, tfcPrior, tfcLater})
      EXPECT_EQ(codes[k], '-');
  }
}

// Contract "?", contract "-", and an empty Result with an empty Score are all treated as no
// contract. The 47 codes are then '-' everywhere except 'B' at index 1, and no verdict is given.
TEST_F(ClassificationTest, ADealWithoutContractHasOnlyItsScoresSet) {
  Insert(1, {{"Contract", "?"}});
  Insert(2, {{"Contract", "-"}});
  Insert(3, {{"Result", ""}, {"Score", ""}});
  for (int id : {1, 2, 3}) {
    const TClassification classification = Classify(id, South);
    EXPECT_EQ(classification.codes, "-B" + std::string(45, '-')) << "ID " << id;
    EXPECT_EQ(classification.verdict.value, kNoVerdict);
  }
}

TEST_F(ClassificationTest, PointsAreRoundedHalvesToEven) {
  // West counts 6.5 losers in no-trump (S AK2 1, H KQT 1, D KJT 2, C Q432 2.5): 6, not 7.
  Insert(1, {{"Auction", "N,Pass,Pass,Pass,1NT,Pass,3NT,AP"}, {"Declarer", "E"}, {"Play", "S,S3"}});
  files::TFillRecord record(app);
  // Set before ReadDeal, because the test expects HandFigure to hold the losers count afterwards.
  record.PtType = model::kPtLosers;
  db->ReadDeal("1", record, true);
  EXPECT_EQ(record.HandFigure[West], 6);
  // West opened: the opener's points are those six.
  EXPECT_EQ(ClassifyDeal(record, South).codes[tfcOHCP], 'G');
}

// A value v is stored as the letter 'A' + v. The value 6 in the points test is therefore 'G', and
// tfcOHCP's 24 values run from 0 to 23, with the last labelled "23+".
TEST(FilterLabels, EveryValueHasItsLabel) {
  EXPECT_EQ(FilterValueCount(tfcOHCP), 24);
  EXPECT_EQ(FilterValueLabel(tfcOHCP, 3), " 3");
  EXPECT_EQ(FilterValueLabel(tfcOHCP, 23), "23+");
  EXPECT_EQ(FilterValueLabel(tfcOZar, 1), "20");
  EXPECT_EQ(FilterValueLabel(tfcOZar, 25), "44+");
  EXPECT_EQ(FilterValueLabel(tfcOLenH, 7), "7+!H");
  EXPECT_EQ(FilterValueLabel(tfcOFFHCP, 27), "37+");
  EXPECT_EQ(FilterValueLabel(tfcIMPtable, 0), "<=-12");
  EXPECT_EQ(FilterValueLabel(tfcIMPtable, 13), " 1");
  EXPECT_EQ(FilterValueLabel(tfcIMPtable, 11), "-1");
  EXPECT_EQ(FilterValueLabel(tfcDDBidding, 21), "They missed double");
  EXPECT_EQ(FilterValueLabel(tfcBids, 12), "4 level & up");
  // Name categories have no fixed values, which matches their '-' in the stored codes.
  EXPECT_EQ(FilterValueCount(tfcPartners), 0);
  // Returns the enumerator's own name; TableOfCases uses it to say which category failed.
  EXPECT_EQ(FilterCodeName(tfcDDPlay), "tfcDDPlay");
}

}  // namespace
}  // namespace zarvo::analysis
