// Judging the opening leads of a whole file: the positions go to the solver in batches, and
// every deal gets the verdict it gets when judged alone.
#include "analysis/lead_verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dd/four_spades_fixture.h"
#include "dd/dd_play.h"
#include "files/sqlite_db.h"

namespace zarvo::analysis {
namespace {

using dd::testing::FourSpades;

class LeadVerdictsTest : public dd::testing::SolverDealTest {
 protected:
  std::string Lead(const std::string& id) {
    files::Statement st = db->Db().Prepare("SELECT Lead FROM Game WHERE ID = ?1");
    st.Bind(1, id);
    return st.Step() ? st.Text(0) : "<none>";
  }
};

TEST_F(LeadVerdictsTest, BatchesGiveTheVerdictsOfOneDealAtATime) {
  // Heart lead, a club lead, East's card (West's lowest heart stands in), no card to stand
  // in, no lead, not a card.
  const std::vector<dd::testing::Tags> kinds = {
      FourSpades("W,HJ,H2,HA,H5"), FourSpades("W,C8"), FourSpades("W,HA"),
      FourSpades("W,SA"),          FourSpades(""),     FourSpades("W,H"),
  };
  std::vector<std::string> alone;
  for (const auto& tags : kinds) {
    Store(tags);
    alone.push_back(dd::DDOpeningLead(solver, record));
  }
  EXPECT_EQ(alone, (std::vector<std::string>{"1", "2", "1", "0", "0", "0"}));
  db->Db().Exec("DELETE FROM Game");
  id = "0";
  // More deals than one batch of the library holds.
  const int rounds = ZARVO_MAX_BOARDS / static_cast<int>(kinds.size()) + 2;
  std::vector<std::string> expected;
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      Store(kinds[k]);
      expected.push_back(alone[k]);
    }
  }
  const size_t messages = host.messages.size();
  const LeadSummary summary = JudgeOpeningLeads(*db, solver, false);
  EXPECT_EQ(summary.needed, static_cast<int>(expected.size()));
  EXPECT_EQ(summary.judged, summary.needed);
  EXPECT_FALSE(summary.aborted);
  EXPECT_EQ(host.messages.size(), messages);
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(Lead(std::to_string(k + 1)), expected[k]) << "deal " << k + 1;
  }
  EXPECT_EQ(JudgeOpeningLeads(*db, solver, false).judged, 0);
}

TEST_F(LeadVerdictsTest, EscapeKeepsTheVerdictsOfTheBatchesDone) {
  for (int k = 0; k < ZARVO_MAX_BOARDS + 1; ++k) Store(FourSpades(""));
  int events = 0;
  host.onProcessEvents = [&](int) {
    if (++events == ZARVO_MAX_BOARDS + 1) app.abort = true;
  };
  const LeadSummary summary = JudgeOpeningLeads(*db, solver, false);
  EXPECT_TRUE(summary.aborted);
  EXPECT_EQ(summary.judged, ZARVO_MAX_BOARDS);
  EXPECT_EQ(Lead("1"), "0");
  EXPECT_EQ(Lead(std::to_string(ZARVO_MAX_BOARDS + 1)), "?");
}

}  // namespace
}  // namespace zarvo::analysis
