#include "print/deal_sheet.h"

#include <gtest/gtest.h>

#include <fstream>

#include "print_test_support.h"

namespace zarvo::print {
namespace {

using testing::SheetTest;

const std::string kSpade = "\u2660", kHeart = "\u2665", kDiamond = "\u2666", kClub = "\u2663";

int CountMarks(const TSheet& sheet) {
  int marks = 0;
  for (int row = 0; row < sheet.RowCount(); ++row) marks += sheet.IsPageMark(row);
  return marks;
}

TEST_F(SheetTest, FirstDealBlockWithNames) {
  OpenFixture("three_deals.pbn");
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  const TSheet& s = layout.Sheet();
  ASSERT_EQ(layout.LaidOut(), (std::vector<std::string>{"1", "2", "3"}));

  // (row, column, text) of the first block, which starts at row 1 under its page mark.
  const struct {
    int row, column;
    std::string text;
  } kCells[] = {
      {0, 0, "."},
      // Board data.
      {1, 0, "Board"},
      {1, 4, "1"},
      {2, 0, "Dealer"},
      {2, 4, "N"},
      {3, 0, "Vul"},
      {3, 4, "None"},
      {4, 0, "IMPs"},
      {4, 4, "3.00"},
      {1, 10, "Result"},
      {1, 12, "4" + kSpade + " S ="},
      {2, 10, "NS Score"},
      {2, 12, "420"},
      {3, 10, "Par"},
      {3, 12, "4" + kSpade + " NS ="},
      {4, 10, "NS Par Score"},
      {4, 12, "420"},
      // Hands: North on top, West left, East right, South at the bottom.
      {1, 6, "Nan ~ 16"},
      {2, 6, " " + kSpade},
      {2, 7, "A K 7 3 "},
      {5, 7, "T 9 8 "},
      {6, 1, "Wes ~ 0"},
      {7, 2, "4 "},
      {6, 10, "Eli ~ 17"},
      {10, 11, "A K J 2 "},
      {11, 6, "Sol ~ 7"},
      {12, 7, "J T 8 5 2 "},
      // Compass box.
      {7, 7, "N"},
      {8, 6, "W"},
      {8, 8, "E"},
      {10, 7, "S"},
      {8, 7, "#1"},
      // Play: the declarer South in the last column, the players' names below the seats.
      {0, 15, "West"},
      {0, 18, "South"},
      {1, 15, "Wes"},
      {2, 14, "1."},
      {2, 15, "3" + kHeart},
      {2, 18, "A" + kHeart},
      {3, 14, "2."},
      {3, 16, kSpade + "A"},
      {3, 18, kSpade + "2"},
      // DD table two rows below the play.
      {5, 16, "NS"},
      {5, 17, "EW"},
      {6, 18, "Double"},
      {7, 18, "Dummy"},
      {8, 18, "Tricks"},
      {6, 15, " NT"},
      {6, 16, "8"},
      {6, 17, "4 - 5"},
      {7, 15, " " + kSpade},
      {7, 16, "9 - 8"},
      {7, 17, "3"},
      {10, 15, " " + kClub},
      // Bidding: West, North, East, South; the dealer North starts in column 4.
      {17, 1, "West"},
      {17, 4, "North"},
      {18, 4, "Nan"},
      {19, 4, "1" + kHeart + "(1)"},
      {19, 7, "Pass"},
      {19, 10, "1" + kSpade + "#"},
      {20, 1, "Pass"},
      {20, 4, "4" + kSpade},
      {21, 1, "Pass"},
      {22, 1, "(1) Five-card " + kHeart},
      // Board 2 starts two rows on, without a mark; board 3 has one.
      {25, 0, "Board"},
      {25, 4, "2"},
      {28, 0, "MPs"},
      {28, 4, "62.50 %"},
      {46, 0, "."},
  };
  for (const auto& c : kCells) {
    EXPECT_EQ(s.Text(c.row, c.column), c.text) << "row " << c.row << " column " << c.column;
  }
  EXPECT_EQ(s.Text(23, 0), "");
  EXPECT_EQ(CountMarks(s), 2);

  // Styles that matter: the leader's card underlined, the red run of a heart, the compass
  // borders, the name colour, the ID's size.
  EXPECT_TRUE(s.Find(2, 15)->underline);
  EXPECT_FALSE(s.Find(2, 18)->underline);
  EXPECT_TRUE(s.Find(3, 18)->underline);
  EXPECT_TRUE(s.Find(2, 15)->runs.back().hasColour);
  EXPECT_TRUE(s.Find(7, 6)->borderTop && s.Find(7, 6)->borderLeft);
  EXPECT_TRUE(s.Find(10, 8)->borderBottom && s.Find(10, 8)->borderRight);
  EXPECT_FALSE(s.Find(8, 7)->borderTop);
  EXPECT_EQ(s.Find(1, 6)->colour, (TRgb{0x00, 0x30, 0x40}));
  EXPECT_EQ(s.Find(8, 7)->size, 14);
  EXPECT_EQ(s.Find(1, 4)->align, TAlign::Right);
}

TEST_F(SheetTest, SecondDealCallsWrapAfterTheBottomSeat) {
  OpenFixture("three_deals.pbn");
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  const TSheet& s = layout.Sheet();
  // Board 2 from row 25: dealer East opens in column 7; X and XX; AP as "All Pass".
  EXPECT_EQ(s.Text(43, 7), "1NT");
  EXPECT_EQ(s.Text(43, 10), "Pass");
  EXPECT_EQ(s.Text(44, 1), "2" + kHeart);
  EXPECT_EQ(s.Text(44, 4), "X");
  EXPECT_EQ(s.Text(44, 7), "XX");
  EXPECT_EQ(s.Text(44, 10), "All Pass");
  // No play, no DD table on board 2.
  EXPECT_EQ(s.Text(24, 15), "");
  EXPECT_EQ(s.Text(27, 16), "");
}

TEST_F(SheetTest, NamesOffCompassSharesRowsWithTheSideHands) {
  OpenFixture("three_deals.pbn");
  settings::TPrintOptions options;
  options.Names = false;
  for (bool plays : {true, false}) {
    options.Plays = plays;
    TDealSheet layout = MakeSheet(options);
    layout.FillFirst();
    const TSheet& s = layout.Sheet();
    EXPECT_EQ(s.Text(1, 7), "A K 7 3 ") << plays;    // North's spades on the first row
    EXPECT_EQ(s.Text(5, 7), "N") << plays;           // compass at R + 4 ...
    EXPECT_EQ(s.Text(5, 1), " " + kSpade) << plays;  // ... beside West's spades
    EXPECT_EQ(s.Text(10, 7), "A 7 5 ") << plays;     // South's hearts
    EXPECT_EQ(s.Text(1, 6), " " + kSpade) << plays;
    EXPECT_EQ(s.Text(14, 4), "North") << plays;  // bidding header, underlined
    EXPECT_TRUE(s.Find(14, 4)->underline);
    EXPECT_EQ(s.Text(15, 4), "1" + kHeart + "(1)");
  }
  options.Plays = true;
  TDealSheet layout = MakeSheet(options);
  layout.FillFirst();
  // Without names the first trick follows the seat names at once, underlined seats.
  EXPECT_EQ(layout.Sheet().Text(1, 14), "1.");
  EXPECT_TRUE(layout.Sheet().Find(0, 15)->underline);
}

TEST_F(SheetTest, OptionsLeaveOutTheirParts) {
  OpenFixture("three_deals.pbn");
  settings::TPrintOptions options;
  options.Info = options.Bids = options.Plays = options.DD = options.IDNo = false;
  options.ShowHCP = false;
  options.FourColors = false;
  TDealSheet layout = MakeSheet(options);
  layout.FillFirst();
  const TSheet& s = layout.Sheet();
  for (int column : {0, 4, 12, 14, 15, 16, 17, 18}) {
    for (int row = 1; row < 24; ++row) EXPECT_EQ(s.Text(row, column), "") << row << "," << column;
  }
  for (int row = 1; row < 5; ++row) EXPECT_EQ(s.Text(row, 10), "") << row;
  EXPECT_EQ(s.Text(8, 7), "");                                // no ID in the compass box
  EXPECT_EQ(s.Text(1, 6), "Nan");                             // no HCP
  EXPECT_EQ(s.Find(4, 6)->colour, (TRgb{0xA9, 0x1C, 0x22}));  // North's diamonds, two colours
  EXPECT_EQ(s.Find(5, 6)->colour, (TRgb{0, 0, 0}));           // clubs black
  EXPECT_EQ(s.Text(17, 4), "");                               // no bidding
  // Board 2 follows the hands of board 1 directly.
  EXPECT_EQ(s.Text(20, 7), "A K 7 3 ");
}

TEST_F(SheetTest, BottomSeatIsTheCallersChoice) {
  OpenFixture("three_deals.pbn");
  TDealSheet layout = MakeSheet();
  layout.bottomSeat = [](const files::TFillRecord&) { return model::East; };
  layout.FillFirst();
  const TSheet& s = layout.Sheet();
  EXPECT_EQ(s.Text(1, 6), "Wes ~ 0");  // West on top
  EXPECT_EQ(s.Text(6, 1), "Sol ~ 7");  // South left of East
  EXPECT_EQ(s.Text(10, 7), "E");
  EXPECT_EQ(s.Text(17, 1), "South");
}

TEST_F(SheetTest, PagingByTwentyFive) {
  OpenGenerated(60);
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  EXPECT_EQ(layout.LaidOut().size(), 25u);
  EXPECT_EQ(CountMarks(layout.Sheet()), 13);
  EXPECT_FALSE(layout.PriorEnabled());
  EXPECT_TRUE(layout.NextEnabled());

  const struct {
    const char* start;
    bool next;  // true: Next 25, false: Prior 25
    const char* first;
    const char* last;
    bool priorEnabled, nextEnabled;
  } kCases[] = {
      {"10", false, "1", "25", false, true},
      {"1", true, "26", "50", true, true},
      {"30", true, "55", "60", true, false},
      {"40", false, "15", "39", true, true},
      // A start not in the list lays out from where the list stands (15, after the last case).
      {"99", true, "40", "60", true, false},
  };
  for (const auto& c : kCases) {
    layout.FillTheseHands(c.start, TDealSheet::kPageSet);
    c.next ? layout.Next25() : layout.Prior25();
    EXPECT_EQ(layout.LaidOut().front(), c.first) << c.start;
    EXPECT_EQ(layout.LaidOut().back(), c.last) << c.start;
    EXPECT_EQ(layout.PriorEnabled(), c.priorEnabled) << c.start;
    EXPECT_EQ(layout.NextEnabled(), c.nextEnabled) << c.start;
  }
  layout.FillTheseHands("1", TDealSheet::kAllDeals);
  EXPECT_EQ(layout.LaidOut().size(), 60u);
  EXPECT_EQ(CountMarks(layout.Sheet()), 30);
}

TEST_F(SheetTest, PagingOverIDsWithGaps) {
  files::TBridgeINI& file = OpenGenerated(40);
  file.DeleteDeals({"1", "2", "3", "4", "5", "20", "21", "22", "23", "24"});
  TDealSheet layout = MakeSheet();
  layout.SetDealList(file.AllIDs());
  layout.FillFirst();
  EXPECT_EQ(layout.LaidOut().front(), "6");
  EXPECT_EQ(layout.LaidOut().back(), "35");
  EXPECT_EQ(layout.LaidOut().size(), 25u);
  layout.Next25();
  EXPECT_EQ(layout.LaidOut(), (std::vector<std::string>{"36", "37", "38", "39", "40"}));
  EXPECT_FALSE(layout.NextEnabled());
  layout.Prior25();
  EXPECT_EQ(layout.LaidOut().front(), "6");
  EXPECT_FALSE(layout.PriorEnabled());
}

TEST_F(SheetTest, CaptionDropsSiteThenDate) {
  OpenFixture("three_deals.pbn");
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  EXPECT_EQ(layout.Caption(), "Zarvo: Sheet Club Pairs   -    Test Club   -    2024.05.01");
  EXPECT_EQ(layout.Title(), "Sheet Club Pairs");

  const std::string event(60, 'e'), site(30, 's'), date = "2024.05.01";
  EXPECT_EQ(TDealSheet::MakeCaption(event, site, date), "Zarvo: " + event + "   -    " + date);
  const std::string longEvent(90, 'e');
  EXPECT_EQ(TDealSheet::MakeCaption(longEvent, site, date), "Zarvo: " + longEvent);
  const std::string fits(100 - 7 - 16 - 10 - 4, 'e');
  EXPECT_EQ(TDealSheet::MakeCaption(fits, "Club", date).size(), 100u);
}

TEST_F(SheetTest, LongAuctionsAndManyNotesStayInTheirBlock) {
  const auto path = m_dir / "long.pbn";
  {
    std::ofstream out(path);
    for (int board = 1; board <= 2; ++board) {
      out << "[Board \"" << board << "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
          << "[Deal \"N:AK73.Q42.AK5.T98 Q96.KJ8.QJ3.AKJ2 JT852.A75.962.Q4 4.T963.T874.7653\"]\n"
          << "[Auction \"N\"]\n";
      // 27 bids with a note each on the first ten, then three passes: 30 calls.
      for (int bid = 0; bid < 27; ++bid) {
        out << 1 + bid / 5 << "CDHSN"[bid % 5]
            << (bid < 10 ? "=" + std::to_string(bid + 1) + "=" : "") << (bid % 4 == 3 ? "\n" : " ");
      }
      out << "Pass Pass Pass\n";
      for (int note = 1; note <= 10; ++note)
        out << "[Note \"" << note << ":note " << note << "\"]\n";
      out << "\n";
    }
  }
  Open(path.string());
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  const TSheet& s = layout.Sheet();
  // Calls from row 19, four to a row: 30 calls take rows 19..26; ten notes 27..36.
  EXPECT_EQ(s.Text(19, 4), "1" + kClub + "(1)");
  EXPECT_EQ(s.Text(27, 1), "(1) note 1");
  EXPECT_EQ(s.Text(36, 1), "(10) note 10");
  // The second block starts three rows below them (no mark: it shares the page).
  EXPECT_EQ(s.Text(38, 0), "");
  EXPECT_EQ(s.Text(39, 0), "Board");
  EXPECT_EQ(s.Text(39, 4), "2");
}

TEST_F(SheetTest, EmptyFileLaysOutNothing) {
  OpenGenerated(0);
  TDealSheet layout = MakeSheet();
  layout.FillFirst();
  EXPECT_TRUE(layout.LaidOut().empty());
  EXPECT_FALSE(layout.NextEnabled());
  EXPECT_FALSE(layout.PriorEnabled());
  layout.Next25();
  layout.Prior25();
  EXPECT_TRUE(layout.LaidOut().empty());
}

}  // namespace
}  // namespace zarvo::print
