#include "dd/dd_play.h"

#include <gtest/gtest.h>

#include "core/dd/four_spades_fixture.h"

namespace zarvo::dd {
namespace {

using testing::FourSpades;

class DDPlayTest : public testing::SolverDealTest {
 protected:
  void Show(const testing::Tags& tags) { Store(tags); }
};

TEST_F(DDPlayTest, OpeningLeadCheck) {
  const struct {
    const char* play;
    const char* verdict;
  } cases[] = {
      {"W,HJ,H2,HA,H5", "1"},  // the heart keeps declarer to ten
      {"W,C8", "2"},           // a club gives the eleventh trick
      {"W,HA", "1"},           // East's card: West's lowest heart stands in
      {"W,SA", "0"},           // no card of the suit to stand in
      {"", "0"},               // no lead
      {"W,H", "0"},            // not a card
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.play);
    Show(FourSpades(c.play));
    const size_t messages = host.messages.size();
    EXPECT_EQ(DDOpeningLead(solver, record), c.verdict);
    EXPECT_EQ(host.messages.size(), messages);
  }
}
}  // namespace
}  // namespace zarvo::dd
