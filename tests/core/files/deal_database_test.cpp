#include "files/deal_database.h"

#include <gtest/gtest.h>

#include "files/game_columns.h"

namespace zarvo::files {
namespace {

TEST(GameColumns, IndexIgnoresCaseAndSendsOtherTagsToData) {
  EXPECT_EQ(GameColumnIndex("event"), gcEvent);
  EXPECT_EQ(GameColumnIndex("OPTIMUMRESULTTABLE"), gcOptimumResultTable);
  EXPECT_EQ(GameColumnIndex("Heading"), gcHeading);
  EXPECT_EQ(GameColumnIndex("Note1"), gcData);
  EXPECT_EQ(GameColumnIndex("Data"), gcData);
}

}  // namespace
}  // namespace zarvo::files
