#include "dd/dd_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/deal_database.h"
#include "files/deal_record.h"
#include "host/app_state.h"
#include "host/scripted_host.h"

namespace zarvo::dd {
namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// South plays 4S and can take ten tricks; a heart lead holds declarer to ten, any other
// lead gives the eleventh.
constexpr const char* kDeal =
    "N:5432.432.AKQ.AKQ 9876.AKQ.JT985.J AKQJT.765.432.32 .JT98.76.T987654";

Tags FourSpades(const std::string& play) {
  Tags tags = {{"Board", "1"},     {"Deal", kDeal},   {"Dealer", "N"}, {"Vulnerable", "None"},
               {"Contract", "4S"}, {"Declarer", "S"}, {"Result", "10"}};
  if (!play.empty()) tags.emplace_back("Play", play);
  return tags;
}

class DDPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(solver.Load(ZARVO_BIN_DIR));
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            ("zarvo-ddlead-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
    db = std::make_unique<files::TBDB>(app, (m_dir / "deals.sql").string(), false);
    ASSERT_TRUE(db->IsOpen());
  }
  void TearDown() override {
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  /// Stores a deal under the next ID and reads it into the record.
  void Show(const Tags& tags) {
    id = std::to_string(std::stoi(id) + 1);
    for (const auto& [tag, value] : tags) db->SetValue(id, tag, record, value);
    db->FlushGame(id, record, true);
    db->ReadDeal(id, record, false);
  }

  std::filesystem::path m_dir;
  std::string id = "0";
  host::ScriptedHost host;
  host::AppState app{host};
  files::TFillRecord record{app};
  std::unique_ptr<files::TBDB> db;
  SolverClient solver{host};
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
