#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "core/files/db_test_support.h"
#include "dd/solver_client.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "support/scripted_host.h"

namespace zarvo::dd::testing {

using Tags = std::vector<std::pair<std::string, std::string>>;

// South plays 4S. Declarer has five trumps and six top tricks; the defence has three heart
// tricks when West leads a heart at once. On any other lead declarer draws trumps and
// throws a heart on dummy's third club: eleven tricks. East's singleton club makes a ruff
// when declarer plays clubs before drawing trumps.
inline constexpr const char* kFourSpadesDeal =
    "N:5432.432.AKQ.AKQ 9876.AKQ.JT985.J AKQJT.765.432.32 .JT98.76.T987654";

/// The tags of the 4S deal, with a Play tag when play is not empty.
inline Tags FourSpades(const std::string& play) {
  Tags tags = {{"Board", "1"},         {"Deal", kFourSpadesDeal}, {"Dealer", "N"},
               {"Vulnerable", "None"}, {"Contract", "4S"},        {"Declarer", "S"},
               {"Result", "10"}};
  if (!play.empty()) tags.emplace_back("Play", play);
  return tags;
}

/// A deal database in a temporary folder, the record its deals are read into, and the
/// solver library of the build.
class SolverDealTest : public files::testing::TempDatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(solver.Load(ZARVO_BIN_DIR));
    TempDatabaseTest::SetUp();
  }

  /// Stores a deal under the next ID and reads it into the record.
  void Store(const Tags& tags) {
    id = std::to_string(std::stoi(id) + 1);
    files::testing::StoreDeal(*db, std::stoi(id), tags);
    db->ReadDeal(id, record, false);
  }

  std::string id = "0";
  files::TFillRecord record{app};
  SolverClient solver{host};
};

}  // namespace zarvo::dd::testing
