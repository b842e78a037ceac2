// The scoreboard over small files whose Game and Player rows are written directly: cells,
// totals, sorts, highlights, links, deleting, and both CSV files byte for byte.
#include "analysis/scoreboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/deals_csv.h"
#include "analysis/list_query.h"
#include "core/files/db_test_support.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "viewer/navigation.h"

namespace zarvo::analysis {
namespace {

namespace fs = std::filesystem;

// The same PBN deal for every row: North, East, South and West, each hand as
// spades.hearts.diamonds.clubs.
constexpr const char* kDeal =
    "N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432";

// One deal: its Game values and its Player row (Bottom .. DecAdv after IDNo).
struct Deal {
  int id;
  std::string date;
  std::string board;
  // Game's seat names, in the order they bind to placeholders ?4 to ?7.
  std::array<std::string, 4> seats;  // North, East, South, West
  std::string scoring;
  std::string optimum;
  // The twelve values bound after IDNo in Add, in this order.
  std::vector<std::string> player;  // Bottom, Partner, Opp1, Opp2, FPResult, FPScore, FPIMPs,
                                    // FPParScore, FPVsPar, DDBidding, DDPlay, FP
};

// Binary mode keeps the CRLF bytes, so the CSV files can be compared byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rows are written straight into Game and Player, so SetUp creates the Player table itself. The
// default setup fixes on Sam at seat 4.
class ScoreboardTest : public files::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    app.session = std::make_shared<files::TBridgeINI>(app, Path("board.sql"), false);
    ASSERT_TRUE(app.session->IsOpen());
    app.session->CreatePlayerTable();
    app.lastFolder = m_dir.string();
    setup.bottomSeat = 4;
    setup.fixedPlayer = "Sam";
    setup.builtFor = "Sam";
  }

  // The event name "Club, Monday" holds a comma, which the deals CSV must turn into a semicolon.
  // Every deal is 3NT by South making 9 with a par of NS 400.
  void Add(const Deal& d) {
    files::Statement game = app.session->Db().Prepare(
        "INSERT INTO Game (ID, Event, Date, Board, North, East, South, West, Dealer, Vulnerable, "
        "Deal, Scoring, Declarer, Contract, Result, Auction, Score, OptimumResult, OptimumScore, "
        "Lead) VALUES (?1, 'Club, Monday', ?2, ?3, ?4, ?5, ?6, ?7, 'N', 'None', ?8, ?9, 'S', "
        "'3NT', '9', 'N,Pass,Pass,3NT,Pass,Pass,Pass', '400', ?10, 'NS 400', '1')");
    game.Bind(1, d.id).Bind(2, d.date).Bind(3, d.board);
    for (int s = 0; s < 4; ++s) game.Bind(4 + s, d.seats[s]);
    game.Bind(8, kDeal).Bind(9, d.scoring).Bind(10, d.optimum);
    game.Run();
    // The fourteenth column is stored empty, and the last column takes "0" through ?14.
    files::Statement player = app.session->Db().Prepare(
        "INSERT INTO Player VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,'',?14)");
    player.Bind(1, d.id);
    for (int k = 0; k < 12; ++k) player.Bind(2 + k, d.player[k]);
    player.Bind(14, "0");
    player.Run();
  }

  void AddLink(int id, const std::string& link) {
    app.session->SetData(std::to_string(id), "Link", link);
  }

  // Four deals: Sam plays 1 (South), 2 (East, lower case), 4 (West); 3 is an MP deal without
  // Sam; 4 has no result.
  void AddFour() {
    // Deal 1 is dated 14 days before the "today" the click tests use. Deal 2's date, 2026.09.01,
    // is further back than 90 days, and deal 3's board number "10" exercises the integer sort.
    Add({1,
         "2026.12.01",
         "1",
         {"Nina", "Ed", "Sam", "Wil"},
         "IMP",
         "4S NS",
         {"Sam", "Nina", "Wil", "Ed", "3N S =", "400", "3.00", "420", "-1", "05", "+1", "3"}});
    Add({2,
         "2026.09.01",
         "2",
         {"Ann", "sam", "Bo", "Cy"},
         "IMP",
         "?",
         {"sam", "Cy", "Bo", "Ann", "2H E +1", "-140", "-6.00", "-110", "-1", "-01", "-", "2"}});
    Add({3,
         "2026.12.10",
         "10",
         {"Al", "Bea", "Cal", "Di"},
         "MP",
         "1N NS",
         {"Cal", "Al", "Bea", "Di", "PASS", "0", "62.50%", "90", "-3", "23", "-2", "0"}});
    Add({4,
         "2026.12.12",
         "3",
         {"Eve", "Fay", "Gus", "Sam"},
         "IMP",
         "7C EW",
         {"Sam", "Fay", "Eve", "Gus", "-", "-", "0.00", "-", "-", "-01", "-", "4"}});
  }

  // Reads `query` and `setup` when called, so a test changes them before building the board.
  std::unique_ptr<Scoreboard> Board() {
    auto board = std::make_unique<Scoreboard>(app, query, setup);
    board->Load();
    return board;
  }

  ListQuery query;
  ScoreboardSetup setup;
};

// boldColumns is a bit mask with one bit per grid column, set on the column where the fixed player
// sits.
TEST_F(ScoreboardTest, CellsShowNamesUnderTheirSeatsLabelsAndPbnErrors) {
  AddFour();
  auto board = Board();
  ASSERT_EQ(board->Rows().size(), 4u);
  const ScoreboardRow& first = board->Rows()[0];
  // North, South, East, West whatever the Player row's order.
  EXPECT_EQ(first.cells[gfNorth], "Nina");
  EXPECT_EQ(first.cells[gfSouth], "Sam");
  EXPECT_EQ(first.cells[gfEast], "Ed");
  EXPECT_EQ(first.cells[gfWest], "Wil");
  EXPECT_EQ(first.boldColumns, 1u << gfSouth);
  EXPECT_EQ(board->Rows()[1].boldColumns, 1u << gfEast) << "names compare without case";
  struct Verdict {
    int row;
    const char* shown;
  };
  // 05 has a label; -01 (no verdict) and 23 (beyond the table) show "-".
  for (const Verdict v :
       {Verdict{0, "We missed best contract"}, Verdict{1, "-"}, Verdict{2, "-"}}) {
    EXPECT_EQ(board->Rows()[v.row].cells[gfDDBidding], v.shown) << v.row;
  }
  // An OptimumResult of "?" shows as "PBN Error" in the cell, while `fields` keep the raw value.
  EXPECT_TRUE(board->Rows()[1].pbnError);
  EXPECT_EQ(board->Rows()[1].cells[gfOptimumResult], "PBN Error");
  EXPECT_EQ(board->Rows()[1].fields[gfOptimumResult], "?");
  EXPECT_EQ(board->Titles()[gfFPResult], "Sam Result");
  EXPECT_EQ(board->Titles()[gfFPParScore], "Sam Par Score");
  EXPECT_EQ(board->WidestValues()[gfDDBidding], "We missed best contract");
  EXPECT_EQ(board->Caption(), "Showing all  -   board.sql");
  // Deal 3 has FP "0", so keeping only the fixed player's deals leaves 3 rows and changes the
  // caption to the name.
  board->SetBottomOnly(true);
  EXPECT_EQ(board->Rows().size(), 3u);
  EXPECT_EQ(board->Caption(), "Showing Sam  -   board.sql");
}

// With FP 1 the Bottom sits North, the Partner South, Opp1 East and Opp2 West. So Sam, Pat, Lu and
// Ro go under North, South, East and West.
TEST_F(ScoreboardTest, NamesKnownOnlyToThePlayerRowGoUnderTheirSeats) {
  // A pairs event whose names come from its score tables: Sam sat North.
  Add({7,
       "2026.12.01",
       "7",
       {"", "", "", ""},
       "MP",
       "1N NS",
       {"Sam", "Pat", "Lu", "Ro", "1N N =", "90", "50.00%", "90", "0", "00", "-", "1"}});
  auto board = Board();
  const GridCells& cells = board->Rows().at(0).cells;
  EXPECT_EQ(cells[gfNorth], "Sam");
  EXPECT_EQ(cells[gfEast], "Lu");
  EXPECT_EQ(cells[gfSouth], "Pat");
  EXPECT_EQ(cells[gfWest], "Ro");
  EXPECT_EQ(board->Rows()[0].boldColumns, 1u << gfNorth);
}

// A fixed seat bolds that seat's column in every row, and the titles use the fixed-player text.
TEST_F(ScoreboardTest, AFixedSeatMakesItsColumnBold) {
  AddFour();
  setup = {2, "**South**", "**South**"};
  auto board = Board();
  for (const auto& row : board->Rows()) EXPECT_EQ(row.boldColumns, 1u << gfSouth);
  EXPECT_EQ(board->Titles()[gfFPScore], "**South** Score");
}

// Trace: the IMP deals 1 and 2 give 3.00 + -6.00 = -3.00 IMPs, an average of -1.50, and -1 + -1 =
// -2 against par. The MP deal 3 alone gives 62.50% and -3.
TEST_F(ScoreboardTest, TotalsCountOnlyDealsWithAResult) {
  AddFour();
  auto board = Board();
  // Deal 4 ("-") counts nowhere; deal 3 is the only MP deal.
  ASSERT_EQ(board->Totals().size(), 2u);
  EXPECT_EQ(board->Totals()[0],
            (TotalsRow{"Totals", "IMP Deals", "2", "Total IMPs", "-3.00", "Average IMPs", "-1.50",
                       "IMPs vs. Par", "-2", "Average IMPs vs. Par", "-1.00"}));
  EXPECT_EQ(board->Totals()[1], (TotalsRow{"", "MP Deals", "1", "", "", "Average MP %", "62.50",
                                           "IMPs vs. Par", "-3", "Average IMPs vs. Par", "-3.00"}));
  board->SetBottomOnly(true);
  ASSERT_EQ(board->Totals().size(), 1u);
  EXPECT_EQ(board->Totals()[0][0], "Sam") << "restricted to the player: FixedPlayerText";
}

// A Scoring of "MatchPoints" also counts as MP. With only the fixed player's deals kept, no row is
// left, and the totals become one blank row.
TEST_F(ScoreboardTest, OnlyMatchpointDealsGiveOneMpRowAndAnEmptyListOneBlankRow) {
  Add({3,
       "2026.12.10",
       "10",
       {"Al", "Bea", "Cal", "Di"},
       "MatchPoints",
       "1N NS",
       {"Cal", "Al", "Bea", "Di", "1N S =", "90", "55.00%", "90", "0", "00", "-", "0"}});
  auto board = Board();
  ASSERT_EQ(board->Totals().size(), 1u);
  EXPECT_EQ(board->Totals()[0][0], "Totals");
  EXPECT_EQ(board->Totals()[0][1], "MP Deals");
  board->SetBottomOnly(true);
  EXPECT_TRUE(board->Rows().empty());
  ASSERT_EQ(board->Totals().size(), 1u);
  EXPECT_EQ(board->Totals()[0], TotalsRow{});
}

// The arguments are value, decimals, and whether to group thousands with commas.
TEST(ScoreboardNumbers, FormatsWithThousandsAndWithoutASignForZero) {
  EXPECT_EQ(FormatNumber(-1202, 0, true), "-1,202");
  EXPECT_EQ(FormatNumber(1234567.5, 2, true), "1,234,567.50");
  // A value that rounds to zero shows no minus sign.
  EXPECT_EQ(FormatNumber(-0.001, 2, true), "0.00");
  EXPECT_EQ(FormatNumber(1234.5, 2, false), "1234.50");
}

// Deal 5 adds an empty OptimumResult and a percent FPIMPs on an IMP deal, so each sort has mixed
// values to order.
TEST_F(ScoreboardTest, EachSortKindOrdersItsColumnAndASecondClickReverses) {
  AddFour();
  Add({5,
       "2026.12.02",
       "12",
       {"Hal", "Ida", "Jo", "Kim"},
       "IMP",
       "",
       {"Jo", "Hal", "Ida", "Kim", "3H S -1", "-100", "45.00%", "140", "-6", "12", "-1", "0"}});
  struct Case {
    int column;
    std::vector<std::string> ascending;
  };
  // For FPIMPs the numbers -6 (2), 0 (4) and 3 (1) come first, then the percents 45 (5) and 62.5
  // (3).
  const std::vector<Case> cases = {
      {gfBoard, {"1", "2", "4", "3", "5"}},            // integer: 10 after 3
      {gfFPIMPs, {"2", "4", "1", "5", "3"}},           // percent values last
      {gfOptimumResult, {"5", "2", "3", "1", "4"}},    // "" (-2), "?", 1N, 4S, 7C
      {gfFPResult, {"4", "3", "2", "5", "1"}},         // "-", PASS, then by level
      {gfNorth, {"Al", "Ann", "Eve", "Hal", "Nina"}},  // text: Game North
  };
  for (const Case& c : cases) {
    auto board = Board();
    // The first click on a column sorts it ascending, and the second click on the same column
    // sorts it descending.
    board->SortBy(c.column);
    std::vector<std::string> order;
    for (const auto& row : board->Rows()) {
      order.push_back(c.column == gfNorth ? row.cells[gfNorth] : row.id);
    }
    EXPECT_EQ(order, c.ascending) << "column " << c.column;
    board->SortBy(c.column);
    EXPECT_TRUE(board->SortDescending());
    // Integer and text keys reverse exactly; the percent and contract keys keep some ascending.
    if (c.column == gfBoard || c.column == gfNorth) {
      std::vector<std::string> reversed;
      for (const auto& row : board->Rows()) {
        reversed.push_back(c.column == gfNorth ? row.cells[gfNorth] : row.id);
      }
      EXPECT_EQ(reversed, std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()))
          << "column " << c.column;
    }
  }
}

// The first Shift click sets an anchor and highlights its row. The second highlights every row
// between the two in grid order (rows 1 to 3 hold IDs 2, 4 and 3) and clears the anchor, so a
// third Shift click starts a new range.
TEST_F(ScoreboardTest, ShiftClicksHighlightARangeInGridOrderAndAThirdStartsAnew) {
  AddFour();
  auto board = Board();
  board->SortBy(gfBoard);  // grid order 1, 2, 4, 3
  board->Click(1, gfBoard, ClickModifier::Shift, "2026.12.15");
  EXPECT_EQ(board->highlights.IDs(), (std::vector<std::string>{"2"}));
  board->Click(3, gfBoard, ClickModifier::Shift, "2026.12.15");
  EXPECT_EQ(board->highlights.IDs(), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_TRUE(board->highlights.Anchor().empty());
  board->Click(0, gfBoard, ClickModifier::Shift, "2026.12.15");
  EXPECT_EQ(board->highlights.Anchor(), "1");
  board->Click(0, gfBoard, ClickModifier::Ctrl, "2026.12.15");
  EXPECT_EQ(board->highlights.IDs(), (std::vector<std::string>{"2", "3", "4"}));
  // A plain click selects the clicked row and returns its ID: grid row 2 holds deal 4.
  const ClickResult plain = board->Click(2, gfBoard, ClickModifier::None, "2026.12.15");
  EXPECT_EQ(plain.kind, ClickResult::Select);
  EXPECT_EQ(plain.id, "4");
}

// The arguments are link, deal date, today, live host and service. Dates may use '-' or '.'. From
// 2026-09-16 to 2026.12.15 is 90 days, which still opens, and one more day makes a jump. Link text
// is percent-encoded, with ' ' becoming %20 and '&' becoming %26.
TEST(ScoreboardLinks, LiveLinksOpenAlwaysOthersWithin90Days) {
  const std::string live = "live.acbl.org";
  const std::string service = "https://www.bridgebase.com/";
  struct Case {
    const char* link;
    const char* date;
    std::optional<std::string> target;
  };
  const std::vector<Case> cases = {
      {"https://live.acbl.org/event/1/2", "2001.01.01", "https://live.acbl.org/event/1/2"},
      {"http://www.live.acbl.org/x", "2001.01.01", "http://www.live.acbl.org/x"},
      // Naming the host is not enough: other schemes and hosts follow the date rule.
      {"javascript:alert('live.acbl.org')", "2001.01.01", std::nullopt},
      {"https://evil.example/?live.acbl.org", "2001.01.01", std::nullopt},
      {"12345-1700000000", "2026-09-16", service + "myhands/hands.php?traveller=12345-1700000000"},
      {"a b&c", "2026.12.01", service + "myhands/hands.php?traveller=a%20b%26c"},
      {"12345-1700000000", "2026.09.15", std::nullopt},  // 91 days old: a jump
      {"12345", "?", std::nullopt},
      {"", "2026.12.01", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinkTarget(c.link, c.date, "2026.12.15", live, service), c.target) << c.link;
  }
}

// Deal 1's link is 14 days old and opens. Deal 2's link is older than 90 days, so the click
// selects the deal instead.
TEST_F(ScoreboardTest, ADateClickOpensAnActiveLinkElseJumps) {
  AddFour();
  AddLink(1, "777-1");
  AddLink(2, "888-2");
  auto board = Board();
  const ClickResult open = board->Click(0, gfDate, ClickModifier::None, "2026.12.15");
  EXPECT_EQ(open.kind, ClickResult::OpenLink);
  EXPECT_EQ(open.url, "https://www.bridgebase.com/myhands/hands.php?traveller=777-1");
  const ClickResult old = board->Click(1, gfDate, ClickModifier::None, "2026.12.15");
  EXPECT_EQ(old.kind, ClickResult::Select);
  EXPECT_EQ(old.id, "2");
}

// The question names the backup path. The backup holds all 4 deals, and only then are the 2
// highlighted deals removed from both Game and Player, which also clears the highlights.
TEST_F(ScoreboardTest, DeletingMakesTheBackupFirst) {
  AddFour();
  auto board = Board();
  board->highlights.CtrlClick("3");
  board->highlights.CtrlClick("1");
  const auto backup = board->DeleteHighlighted(m_dir.string());
  ASSERT_TRUE(backup.has_value());
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].rfind("Delete the 2 highlighted deals from this file?\r\n\r\nBefore "
                                    "deleting a backup copy of this file will be made.\r\n\r\n",
                                    0),
            0u);
  EXPECT_NE(host.questions[0].find(*backup), std::string::npos);
  EXPECT_NE(backup->find("board [Backup "), std::string::npos);
  EXPECT_EQ(backup->substr(backup->size() - 5), "].sql");
  EXPECT_EQ(RawValue(*backup, "SELECT COUNT(*) FROM Game"), "4");
  EXPECT_EQ(app.session->CountRows("Game"), 2);
  EXPECT_EQ(app.session->CountRows("Player"), 2);
  EXPECT_TRUE(board->highlights.Empty());
}

// A backup folder that does not exist stops the deletion before anything changes.
TEST_F(ScoreboardTest, AFailedBackupOrDeletionDeletesNothing) {
  AddFour();
  auto board = Board();
  board->highlights.CtrlClick("2");
  EXPECT_FALSE(board->DeleteHighlighted((m_dir / "missing" / "folder").string()));
  EXPECT_EQ(app.session->CountRows("Game"), 4);
  // A file that refuses the deletion: reported, every deal kept, still highlighted.
  app.session->Db().Exec(
      "CREATE TRIGGER keep BEFORE DELETE ON Player BEGIN SELECT RAISE(ABORT, 'read-only'); END");
  EXPECT_FALSE(board->DeleteHighlighted(m_dir.string()));
  EXPECT_EQ(app.session->CountRows("Game"), 4);
  EXPECT_TRUE(board->highlights.Has("2"));
  ASSERT_FALSE(host.messages.empty());
  EXPECT_NE(host.messages.back().find("could not be deleted"), std::string::npos);
  // Declining asks and changes nothing.
  host.answers.push_back(false);
  EXPECT_FALSE(board->DeleteHighlighted(m_dir.string()));
  EXPECT_EQ(app.session->CountRows("Game"), 4);
}

// Only the two highlighted deals go to the new file. The highlights then clear, and the
// bottom-only flag is turned off, so all 4 deals are listed again.
TEST_F(ScoreboardTest, SavingHighlightedDealsWritesThemAndListsEveryDealAgain) {
  AddFour();
  query.bottomOnly = true;
  auto board = Board();
  board->highlights.CtrlClick("4");
  board->highlights.CtrlClick("1");
  const std::string path = Path("saved.sql");
  host.savePaths.push_back(path);
  ASSERT_TRUE(board->SaveHighlighted());
  EXPECT_EQ(host.questions.at(0), "Save the 2 highlighted deals to a new file?");
  // The dated backup name of the file is proposed.
  EXPECT_EQ(host.saveRequests.at(0).proposedName.rfind("board [Backup ", 0), 0u);
  EXPECT_EQ(RawValue(path, "SELECT COUNT(*) FROM Game"), "2");
  EXPECT_TRUE(board->highlights.Empty());
  EXPECT_FALSE(query.bottomOnly);
  EXPECT_EQ(board->Rows().size(), 4u);
}

// The grid order puts North and South before East and West. Each line ends with a comma and CRLF,
// and deal 3, without Sam, is left out.
TEST_F(ScoreboardTest, TheListCsvIsWrittenAsTheGridShowsTheNames) {
  AddFour();
  auto board = Board();
  board->SetBottomOnly(true);
  const std::string path = Path("list.csv");
  host.savePaths.push_back(path);
  ASSERT_TRUE(board->SaveListCSV());
  EXPECT_EQ(host.saveRequests.at(0).filter, "CSV File|*.csv");
  EXPECT_EQ(host.saveRequests.at(0).proposedName.substr(0, 3), "DD ");
  EXPECT_EQ(host.messages.back(), "CSV file written\r\n" + path);
  EXPECT_EQ(ReadFile(path),
            "#,Date,Board,North,South,East,West,Sam Result,Sam Score,IMPs or MPs,Par Result,"
            "Sam Par Score,Vs. Par,DD Bidding,DD Play,\r\n"
            "1,2026.12.01,1,Nina,Sam,Ed,Wil,3N S =,400,3.00,4S NS,420,-1,05,+1,\r\n"
            "2,2026.09.01,2,Ann,Bo,sam,Cy,2H E +1,-140,-6.00,?,-110,-1,-01,-,\r\n"
            "4,2026.12.12,3,Eve,Gus,Fay,Sam,-,-,0.00,7C EW,-,-,-01,-,\r\n");
  // An existing file: No shows the dialog again (cancelled here), the file stays.
  host.savePaths.push_back(path);
  host.answers.push_back(false);
  EXPECT_FALSE(board->SaveListCSV());
  EXPECT_NE(ReadFile(path).find("Nina"), std::string::npos);
  // An unwritable target: the error, never "written".
  host.savePaths.push_back((m_dir / "no" / "such.csv").string());
  EXPECT_FALSE(board->SaveListCSV());
  EXPECT_EQ(host.messages.back(),
            "Error creating CSV file. Perhaps you need to close a file with the same name");
}

// The only line break is the header's CRLF at the very end.
TEST_F(ScoreboardTest, AnEmptyListWritesOnlyTheHeader) {
  AddFour();
  query.filterCondition = "Board = ?";
  query.filterParams = {"99"};
  auto board = Board();
  EXPECT_TRUE(board->Rows().empty());
  ASSERT_TRUE(WriteListCSV(app, Path("empty.csv"), board->Titles(), board->Rows()));
  EXPECT_EQ(ReadFile(Path("empty.csv")).find("\r\n"), ReadFile(Path("empty.csv")).size() - 2);
}

// The deals CSV splits the deal into four hands and shortens the auction to P-P-3NT-P-P-P. It ends
// each line with the verdict code and its label, and a deal without a verdict ends in "-,-".
TEST_F(ScoreboardTest, TheDealsCsvHasOneLinePerDealAndNoCodeWithoutVerdict) {
  AddFour();
  const std::string path = Path("deals.csv");
  const DealsCsvResult result = WriteDealsCSV(app, *app.session, path);
  ASSERT_TRUE(result.written);
  EXPECT_EQ(result.deals, 4);
  const std::string text = ReadFile(path);
  std::istringstream lines(text);
  std::string header, first, second;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(header, DealsCsvHeader() + "\r");
  EXPECT_EQ(first,
            "1,Club; Monday,,2026.12.01,1,Wil,Nina,Ed,Sam,N,None,QJT9.AJ6.AQ6.AKJ,"
            "876.987.987.9876,543.5432.5432.T5,AK2.KQT.KJT.Q432,P-P-3NT-P-P-P,IMP,S,3NT,9,400,,,"
            ",4S NS,NS 400,1,5,We missed best contract\r");
  EXPECT_EQ(second.substr(second.size() - 5), ",-,-\r");
  // The leading dealer is dropped, and a lone pass stays "Pass".
  EXPECT_EQ(ShortAuction("N,Pass"), "Pass");
}

// Answering No to replacing the file shows the save dialog again, and the second Yes writes it.
// That makes two questions in all.
TEST_F(ScoreboardTest, ExportCsvAsksBeforeReplacing) {
  AddFour();
  const std::string path = Path("deals.csv");
  std::ofstream(path) << "old";
  host.savePaths = {path, path};
  host.answers = {false, true};
  const DealsCsvResult result = ExportCSV(app, *app.session);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.saveRequests.at(0).proposedName, "board.csv");
  EXPECT_EQ(host.messages.back(), "CSV file written\r\n" + path);
}

// With bottom only and a date filter, deal 2 fails the date and deal 3 has no Sam, which leaves
// deals 1 and 4.
TEST_F(ScoreboardTest, TheListQueryBindsItsValuesAndNavigationWalksIt) {
  AddFour();
  EXPECT_STREQ(ListQuery{}.IDListSQL().c_str(), files::kDefaultIDListSQL);
  query.bottomOnly = true;
  query.filterCondition = "Date >= ?";
  query.filterParams = {"2026.10.01"};
  query.ApplyTo(*app.session);
  EXPECT_EQ(app.session->ListIDs(app.session->IDListSQL, app.session->IDListParams),
            (std::vector<std::string>{"1", "4"}));
  viewer::TNavigationList nav;
  nav.Load(*app.session, app.session->IDListSQL, app.session->IDListParams);
  ASSERT_EQ(nav.Count(), 2);
  // Row indices start at 0, so row 1 is the second deal of the list.
  EXPECT_EQ(nav.Row(1).idText, "4");
  EXPECT_EQ(nav.Row(1).date, "2026.12.12");
  // A list without deals leaves every deal to walk.
  nav.Load(*app.session, app.session->IDListSQL, {"2099.01.01"});
  EXPECT_EQ(nav.Count(), 4);
}

}  // namespace
}  // namespace zarvo::analysis
