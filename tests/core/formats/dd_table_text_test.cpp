/*
 * Checks the 20-character text of a double-dummy table, four seats of five strains each, with
 * counts 10 to 13 written as A to D and '-' for any count outside 0..13. Reading back returns
 * false on any unreadable count, which becomes -1.
 */
#include "formats/dd_table_text.h"

#include <gtest/gtest.h>

namespace zarvo::formats {
namespace {

TEST(DDTableText, WritesSeatsThenStrainsWithLettersAboveNine) {
  DDTableArray table{};
  for (int seat = 0; seat < 4; ++seat) {
    // (seat * 5 + strain) % 14 runs 0..13 and then 0..5, giving the text "0123456789ABCD012345".
    for (int strain = 0; strain < 5; ++strain) table[seat][strain] = (seat * 5 + strain) % 14;
  }
  EXPECT_EQ(DDTableText(table), "0123456789ABCD012345");
  table[1][2] = -1;
  table[3][4] = 14;
  EXPECT_EQ(DDTableText(table), "0123456-89ABCD01234-");
}

TEST(DDTableText, ReadsBackWhatItWrites) {
  DDTableArray table{};
  EXPECT_TRUE(ReadDDTableText("0123456789ABCD012345", table));
  EXPECT_EQ(table[0][0], 0);
  EXPECT_EQ(table[2][3], 13);
  EXPECT_EQ(DDTableText(table), "0123456789ABCD012345");
}

TEST(DDTableText, UnreadableCountsAreUnknown) {
  DDTableArray table{};
  EXPECT_FALSE(ReadDDTableText("0123456789ABCD01234-", table));
  EXPECT_EQ(table[0][1], 1);
  EXPECT_EQ(table[3][4], -1);
  EXPECT_FALSE(ReadDDTableText("0123456789", table));
  // A text shorter than 20 characters fails as a whole: even its readable counts, such as
  // table[0][1], end up -1.
  EXPECT_EQ(table[0][1], -1);
  EXPECT_FALSE(ReadDDTableText("?123456789ABCD012345", table));
  EXPECT_EQ(table[0][0], -1);
}

}  // namespace
}  // namespace zarvo::formats
