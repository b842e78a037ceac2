/*
 * Feeds 5000 random texts of up to 14 characters, drawn from bridge letters, digits, punctuation
 * and high bytes, to the model's readers and writers. It then calls the bid formatters and scorers
 * for every number from -200 to 299. Most calls only have to return; checked results must stay
 * within each reader's range of values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/bids.h"
#include "model/hands.h"
#include "model/scoring.h"

namespace zarvo::model {
namespace {

// Texts from files and the web reach the readers unchecked: whatever they hold, the readers
// answer with their failure values and the writers with their placeholders.
TEST(Robustness, ArbitraryTextNeverBreaksReadersOrWriters) {
  const std::string alphabet = "NESWCDHSTnt1234567890AKQJXxP-!@*$()=: .\t\xC0\xC3\x80\xFF";
  // A fixed seed draws the same texts on every run, so any failure can be reproduced.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 5000; ++i) {
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];

    const TBid bid = StrToBid(text);
    EXPECT_TRUE(bid >= 0 && bid <= 109) << text;
    IsBidText(text);
    FormatBid(text, i % 2 == 0);
    ConvertSuitSyms(text);
    SplitEscapes(text);
    StrtoBidStr(text);
    LanguageSeat(text);
    EXPECT_LE(CardRank(CardFromStr(text)), 14);
    EXPECT_LE(SeatFromStr(text), 3);
    EXPECT_LE(SuitFromChar(text), 5);
    EXPECT_LE(VulFromStr(text), 3);

    const DealTextResult deal = ReadDealStr(text);
    // Only a deal that reads as valid goes on to FillHands and SetupDealStr.
    if (deal.valid) {
      auto hands = MakeHands();
      FillHands(hands, deal.holdings);
      SetupDealStr(North, deal.holdings);
    }
  }
  for (TBid bid = -200; bid < 300; ++bid) {
    BidStr2(bid);
    BidStr4(bid);
    FinalBidStrXX(bid);
    FinalBidStr(bid, bid % 3);
    DisplayResult(bid, bid % 6, bid % 15);
    for (int tricks : {-1, 0, 7, 13, 20}) ContractScore(bid, bid % 5, tricks, bid % 2);
  }
}

}  // namespace
}  // namespace zarvo::model
