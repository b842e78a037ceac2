/*
 * Checks the deal, contract and vulnerability readers against every .pbn file in the directory
 * named by ZARVO_CORPUS_DIR. ForEachTag scans each file line by line and passes each bracketed
 * tag, its quoted value and the file name to a test's callback. Each test skips when the directory
 * is missing and requires minimum counts, so a shrunken or unreadable corpus fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::model {
namespace {

namespace fs = std::filesystem;

/// Calls fn(tag, value) for every "[Tag "value"]" line of the corpus's PBN files.
template <typename Fn>
int ForEachTag(Fn fn) {
  const fs::path dir = fs::path(ZARVO_CORPUS_DIR) / "pbn";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".pbn") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // A tag line starts with '[' and has at least four characters. The tag runs from '[' to the
      // first blank, and the value lies between the first and last double quotes, so inner quotes
      // stay in the value.
      if (line.size() < 4 || line[0] != '[') continue;
      const auto blank = line.find(' ');
      const auto open = line.find('"');
      const auto close = line.rfind('"');
      // Lines without a blank or a quote pair are skipped; close <= open also covers a lone quote,
      // where find and rfind meet.
      if (blank == std::string::npos || open == std::string::npos || close <= open) continue;
      fn(line.substr(1, blank - 1), line.substr(open + 1, close - open - 1),
         entry.path().filename().string());
    }
  }
  return files;
}

// Real deal texts from other programs read back to the same holdings after we write them.
TEST(Corpus, DealTextsReadAndWriteBack) {
  if (!fs::is_directory(fs::path(ZARVO_CORPUS_DIR) / "pbn")) GTEST_SKIP() << "no corpus";
  int complete = 0, incomplete = 0;
  ForEachTag([&](const std::string& tag, const std::string& value, const std::string& file) {
    if (tag != "Deal" || value.empty()) return;
    const DealTextResult read = ReadDealStr(value);
    ASSERT_TRUE(read.valid) << file << ": " << value;
    // Deals with unknown cards are only counted, because the 69-character check holds only for
    // complete deals.
    if (!DealIsComplete(read.holdings)) {
      ++incomplete;
      return;
    }
    ++complete;
    // The deal's first letter is uppercased because SeatFromStr reads lowercase seat letters as
    // North.
    const handtype first = SeatFromStr(std::string(1, static_cast<char>(std::toupper(value[0]))));
    const std::string written = SetupDealStr(first, read.holdings);
    ASSERT_EQ(written.size(), 69u) << file << ": " << value;
    ASSERT_EQ(ReadDealStr(written).holdings, read.holdings) << file << ": " << value;
  });
  EXPECT_GT(complete, 6400);
  EXPECT_LT(incomplete, 10);
}

TEST(Corpus, ContractsAndVulnerabilityAreUnderstood) {
  if (!fs::is_directory(fs::path(ZARVO_CORPUS_DIR) / "pbn")) GTEST_SKIP() << "no corpus";
  int contracts = 0;
  ForEachTag([&](const std::string& tag, const std::string& value, const std::string& file) {
    if (tag == "Contract" && !value.empty() && value != "?") {
      ++contracts;
      const TBid bid = StrToBid(value);
      // Every contract must read as a pass or as a bid with a level of at least 1.
      EXPECT_TRUE(bid == kBidPass || BidLevel(bid) > 0) << file << ": " << value;
      if (bid != kBidPass) {
        std::string upper = value;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A trailing R for redoubled becomes XX, the form FinalBidStrXX writes, after uppercasing.
        if (upper.back() == 'R') upper.replace(upper.size() - 1, 1, "XX");
        std::string again = FinalBidStrXX(bid);
        // If the corpus wrote no-trump as a single N, the T is erased from the written text so
        // both spellings compare equal.
        if (upper.find("NT") == std::string::npos && BidStrain(bid) == NoTrump)
          again.erase(again.find("NT") + 1, 1);
        EXPECT_EQ(again, upper) << file;
      }
    }
    if (tag == "Vulnerable" && !value.empty() && value != "-" && value != "?") {
      const TVul vul = VulFromStr(value);
      // VulNone is expected for exactly the values None and Love.
      const bool none = value == "None" || value == "Love";
      EXPECT_EQ(vul == VulNone, none) << file << ": " << value;
    }
  });
  EXPECT_GT(contracts, 1000);
}

}  // namespace
}  // namespace zarvo::model
