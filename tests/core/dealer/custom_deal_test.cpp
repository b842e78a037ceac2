/*
 * Exercises the custom-deal dealer end to end. BiddingBox accepts only legal calls, numbers
 * alerts, and builds the stored auction and the contract. BoardUp and BoardDown step board
 * numbers. SaveCustomDeal writes a CustomDeal with its auction, notes, contract and lead into a
 * deal database, and OpenDealerTarget picks the file to write to. HandRecord renders a read-back
 * deal as text. In the save tests a deal flows from CustomDeal through SaveCustomDeal into the
 * database, is read back into a TFillRecord by ReadDeal, and is then checked tag by tag or
 * rendered by HandRecord.
 */
#include "dealer/custom_deal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/files/db_test_support.h"
#include "dealer/bidding_box.h"
#include "dealer/dealer_target.h"
#include "dealer/hand_record.h"
#include "files/deal_record.h"
#include "files/file_session.h"

namespace zarvo::dealer {
namespace {

using files::testing::TempFolderTest;
using ::testing::ElementsAre;

// Hands run clockwise from North (North, East, South, West), each written spades to clubs; the
// golden hand record below lays them out seat by seat.
const char* const kDeal = "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872";

// Only the per-seat, per-suit holdings of the parsed deal are kept; the seat prefix and anything
// else ReadDealStr returns are dropped.
model::THandSuitArray Holdings(const char* text = kDeal) {
  return model::ReadDealStr(text).holdings;
}

// East deals, so East calls first. A double with no bid yet is refused. After 1H only higher bids
// pass BidAllowed, and a repeated lower bid such as 1D is refused by Add. After X only East's side
// may redouble; after XX neither side may double or redouble.
TEST(BiddingBox, OnlyLegalCallsAreTaken) {
  BiddingBox box;
  box.Start(model::East);
  EXPECT_EQ(box.Bidder(), model::East);
  EXPECT_FALSE(box.DoubleAllowed());
  EXPECT_FALSE(box.HasCalls());
  EXPECT_FALSE(box.Add("X"));
  EXPECT_TRUE(box.Add("1H"));
  EXPECT_FALSE(box.BidAllowed(1, model::Diamonds));
  EXPECT_FALSE(box.BidAllowed(1, model::Hearts));
  EXPECT_TRUE(box.BidAllowed(1, model::Spades));
  EXPECT_FALSE(box.Add("1D"));
  EXPECT_TRUE(box.DoubleAllowed());  // South is an opponent of East
  EXPECT_FALSE(box.RedoubleAllowed());
  EXPECT_TRUE(box.Add("X"));
  EXPECT_FALSE(box.DoubleAllowed());
  EXPECT_TRUE(box.RedoubleAllowed());  // West, East's partner
  EXPECT_TRUE(box.Add("XX"));
  EXPECT_FALSE(box.DoubleAllowed());
  EXPECT_FALSE(box.RedoubleAllowed());
  EXPECT_TRUE(box.Add("Pass"));
  EXPECT_FALSE(box.RedoubleAllowed());  // North after partner's pass: no double of a redouble
  EXPECT_TRUE(box.Add("Pass"));
  EXPECT_TRUE(box.Add("Pass"));
  // Three passes after the last non-pass call close the auction, so a fourth pass is refused.
  EXPECT_TRUE(box.IsComplete());
  EXPECT_FALSE(box.Add("Pass"));
  EXPECT_EQ(box.Contract().text, "1HXX");
  EXPECT_EQ(box.Contract().declarer, model::East);
  // A bid at level eight is refused even in the lowest suit.
  EXPECT_FALSE(box.BidAllowed(8, model::Clubs));
  // TakeBack removes the final pass, so the auction is open again.
  box.TakeBack();
  EXPECT_FALSE(box.IsComplete());
}

// Alert returns the number given to the call just added: 1NT gets 1 and 2C gets 2. Taking back 2C
// also drops its alert text, so the next alert, on 2D, reuses number 2.
TEST(BiddingBox, AlertsAreNumberedAndStoredAsNoteMarks) {
  BiddingBox box;
  box.Start(model::South);
  box.Add("1NT");
  EXPECT_EQ(box.Alert(), 1);
  box.Add("Pass");
  box.Add("2C");
  EXPECT_EQ(box.Alert(), 2);
  box.alerts = {"15-17", "Stayman"};
  box.TakeBack();
  EXPECT_THAT(box.alerts, ElementsAre("15-17"));
  box.Add("2D");
  EXPECT_EQ(box.Alert(), 2);
  EXPECT_THAT(box.Calls(), ElementsAre("1NT(1)", "Pass", "2D(2)"));
  // The stored form starts with the dealer's seat letter, writes each alert mark as "=n=", and
  // adds the three passes that end the auction, although only three calls were made.
  EXPECT_EQ(box.StoredAuction(), "S,1NT=1=,Pass,2D=2=,Pass,Pass,Pass");
  EXPECT_EQ(box.Contract().text, "2D");
  EXPECT_EQ(box.Contract().declarer, model::North);
}

// Stepping up from 31 wraps to 1; stepping down never goes below 1.
TEST(BoardNumber, UpFromThirtyOneGivesOneAndDownStopsAtOne) {
  EXPECT_EQ(BoardUp(31), 1);
  EXPECT_EQ(BoardUp(30), 31);
  EXPECT_EQ(BoardUp(1), 2);
  EXPECT_EQ(BoardDown(1), 1);
  EXPECT_EQ(BoardDown(2), 1);
}

// TempFolderTest supplies app, host, m_dir and Path, so every save test writes into its own
// temporary folder.
class SaveDealTest : public TempFolderTest {};

// The database already holds game 7 with board 12, a play and a result. FirstBoard then gives 13
// and the new deal takes id 8, one after the stored id. The play and result tags must not carry
// over, and the Player table created here must be gone after the save.
TEST_F(SaveDealTest, ASavedDealReadsBackWithAuctionNotesContractAndLead) {
  files::TBDB db(app, Path("custom.sql"), false);
  // Every column starts as "?", and only board, play and result are set.
  db.StoreGame("7", [] {
    files::GameRow row;
    row.fill("?");
    row[files::gcBoard] = "12";
    row[files::gcPlay] = "W,SA,*";
    row[files::gcResult] = "9";
    return row;
  }());
  db.CreatePlayerTable();
  EXPECT_EQ(FirstBoard(db), 13);

  CustomDeal deal;
  deal.board = 13;
  deal.dealer = model::North;
  deal.vul = model::VulBoth;
  deal.matchPoints = true;
  deal.holdings = Holdings();
  deal.date = "2026.12.14";
  deal.bidding.Start(model::North);
  // North opens 1S, East doubles, South redoubles, West passes, and North bids 2S; the Alert below
  // marks 2S as note 1. Then East passes, South bids 4S and West doubles, which gives 4SX with
  // North as declarer, since North named spades first.
  for (const char* call : {"1S", "X", "XX", "Pass", "2S"}) deal.bidding.Add(call);
  deal.bidding.Alert();
  deal.bidding.Add("Pass");
  deal.bidding.Add("4S");
  deal.bidding.Add("X");
  deal.bidding.alerts = {"good raise"};
  // The lead is stored as "E,HA,*": East, the seat after declarer North, leads the heart ace.
  deal.lead = model::MakeCard(model::Hearts, model::kAce);
  const std::optional<std::string> id = SaveCustomDeal(db, deal);
  ASSERT_EQ(id, "8");
  EXPECT_FALSE(db.TableExists("Player"));

  files::TFillRecord record(app);
  db.ReadDeal("8", record, false);
  EXPECT_EQ(record.Tag(files::gcEvent), "Custom Deal");
  EXPECT_EQ(record.Tag(files::gcSite), "Zarvo Custom Hand Dealer");
  EXPECT_EQ(record.Tag(files::gcRoom), "Open");
  EXPECT_EQ(record.Tag(files::gcBoard), "13");
  EXPECT_EQ(record.Tag(files::gcVulnerable), "All");
  EXPECT_EQ(record.Tag(files::gcScoring), "MP");
  EXPECT_EQ(record.Tag(files::gcDeal), kDeal);
  EXPECT_EQ(record.Tag(files::gcAuction), "N,1S,X,XX,Pass,2S=1=,Pass,4S,X,Pass,Pass,Pass");
  EXPECT_EQ(record.Tag(files::gcContract), "4SX");
  EXPECT_EQ(record.Tag(files::gcDeclarer), "N");
  EXPECT_EQ(record.Tag(files::gcPlay), "E,HA,*");
  EXPECT_EQ(record.Tag(files::gcWest), "West");
  // Nothing of the deal stored before leaks into the new one.
  EXPECT_EQ(record.Tag(files::gcResult), "?");
  EXPECT_EQ(record.Tag(files::gcScore), "?");
  EXPECT_EQ(record.Contract, model::MakeBid(4, model::Spades, 1));
  EXPECT_EQ(record.OpeningLeader, model::East);
  EXPECT_EQ(record.DataValue("Note1"), "good raise");
}

// A deal never started keeps no Contract or Auction, so both reads fall back to the "-" default.
// Four passes from West store the whole auction and the contract "Pass". On the empty file the ids
// run 1 and 2.
TEST_F(SaveDealTest, PassedOutAndUnbidDealsStoreTheirForms) {
  files::TBDB db(app, Path("custom.sql"), false);
  CustomDeal deal;
  deal.holdings = Holdings();
  ASSERT_EQ(SaveCustomDeal(db, deal), "1");
  deal.bidding.Start(model::West);
  for (int i = 0; i < 4; ++i) deal.bidding.Add("Pass");
  ASSERT_EQ(SaveCustomDeal(db, deal), "2");
  EXPECT_EQ(db.FetchGameStr("1", "Contract", "-"), "-");  // "?"
  EXPECT_EQ(db.FetchGameStr("1", "Auction", "-"), "-");
  EXPECT_EQ(db.FetchGameStr("2", "Auction", "-"), "W,Pass,Pass,Pass,Pass");
  EXPECT_EQ(db.FetchGameStr("2", "Contract", "-"), "Pass");
}

// South's clubs drop from J95 to J9, leaving 51 cards. SaveCustomDeal returns nullopt, shows the
// message and stores no row, so the last id stays "0".
TEST_F(SaveDealTest, ATwelveCardHandSavesNothing) {
  files::TBDB db(app, Path("custom.sql"), false);
  CustomDeal deal;
  deal.holdings = Holdings();
  deal.holdings[model::South][model::Clubs] &= ~(1u << 5);  // the five of clubs is gone
  EXPECT_EQ(SaveCustomDeal(db, deal), std::nullopt);
  EXPECT_THAT(host.messages, ElementsAre("Invalid deal - file not saved."));
  EXPECT_EQ(db.GetLastID(), "0");
}

// OpenDealerTarget returns the first board to deal. Here the old file holds board 31, which wraps
// to 1. Answering yes keeps the open session's file and names its path in the question.
TEST_F(SaveDealTest, TargetKeepsTheOpenFileOrAsksForANewOne) {
  {
    files::TBDB db(app, Path("old.sql"), false);
    db.StoreGame("1", [] {
      files::GameRow row;
      row.fill("?");
      row[files::gcBoard] = "31";
      return row;
    }());
    db.Commit();
  }
  // The open session is what the first question asks about.
  app.session.reset(new files::TBridgeINI(app, Path("old.sql"), false));
  // Answers are consumed in order, one per question asked.
  host.answers = {true};
  EXPECT_EQ(OpenDealerTarget(app, m_dir.string()), 1);  // 31 up gives 1
  EXPECT_EQ(host.questions.at(0), "Add custom deals to\r\n" + app.session->SQLPath);
  EXPECT_EQ(app.fixedPlayer, "**South**");

  // No: the dialog; the chosen file exists, is deleted after the question.
  host.answers = {false, true};
  host.savePaths = {Path("old.sql")};
  EXPECT_EQ(OpenDealerTarget(app, m_dir.string()), 1);
  EXPECT_EQ(host.questions.back(), "Delete this file\r\n" + Path("old.sql"));
  EXPECT_EQ(app.session->GetLastID(), "0");
  // The folder, one separator and the three characters "DD " make up size() + 4, so the proposed
  // file name starts with "DD " inside m_dir.
  EXPECT_EQ(host.saveRequests.back().proposedName.substr(0, m_dir.string().size() + 4),
            (m_dir / "DD ").string());

  // Cancelled: "Custom Deals.sql" in the folder.
  app.session.reset();
  host.savePaths.clear();
  EXPECT_EQ(OpenDealerTarget(app, m_dir.string()), 1);
  EXPECT_EQ(app.session->SQLPath, Path("Custom Deals.sql"));
}

// The golden text fixes the layout. The header joins event, site and date. North and South are
// indented twelve spaces, with West and East in side-by-side columns. The auction runs in four
// twelve-wide columns from West, with "-" before the dealer. Alert note 1 comes last with "\H"
// shown as a heart, and the note key "01" is printed as "(1)".
TEST_F(SaveDealTest, HandRecordGolden) {
  files::TBDB db(app, Path("custom.sql"), false);
  CustomDeal deal;
  deal.board = 5;
  deal.dealer = model::North;
  deal.vul = model::VulNS;
  deal.holdings = Holdings();
  deal.date = "2026.12.14";
  deal.bidding.Start(model::North);
  deal.bidding.Add("1NT");
  deal.bidding.Alert();
  deal.bidding.alerts = {"15-17 \\H"};
  deal.bidding.Add("Pass");
  deal.bidding.Add("3NT");
  ASSERT_TRUE(SaveCustomDeal(db, deal));
  files::TFillRecord record(app);
  db.ReadDeal("1", record, false);
  const std::string text = HandRecord(record, {"01=15-17 \\H"}, model::South);
  const std::string expected =
      "Custom Deal  -  Zarvo Custom Hand Dealer  -  2026.12.14\r\n"
      "Board            5\r\n"
      "Dealer       North\r\n"
      "Vulnerable      NS\r\n"
      "\r\n"
      "            North\r\n"
      "            \u2660 AKQ2\r\n"
      "            \u2665 K73\r\n"
      "            \u2666 852\r\n"
      "            \u2663 Q64\r\n"
      "West                   East\r\n"
      "\u2660 43                      \u2660 JT9\r\n"
      "\u2665 654                     \u2665 AQJ\r\n"
      "\u2666 J643                    \u2666 KQT9\r\n"
      "\u2663 T872                    \u2663 AK3\r\n"
      "            South\r\n"
      "            \u2660 8765\r\n"
      "            \u2665 T982\r\n"
      "            \u2666 A7\r\n"
      "            \u2663 J95\r\n"
      "\r\n"
      "West        North       East        South       \r\n"
      "-           1NT(1)      Pass        3NT         \r\n"
      "Pass        Pass        Pass        \r\n"
      "(1) 15-17 \u2665\r\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace zarvo::dealer
