// Twenty random deals with their true tables (two independent solvers agree on every value),
// kept with the sources so the engine is checked on whole deals from any checkout.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "table_file.h"
#include "zarvo_solver.h"

namespace {

TEST(GoldenTablesTest, EveryTableOfTheTwentyDealsIsRight) {
  int bad = 0;
  const auto deals =
      zarvo::solver::ReadTableFile(std::string(ZARVO_FIXTURES_DIR) + "/dd/golden20.tsv", &bad);
  ASSERT_EQ(deals.size(), 20u);
  ASSERT_EQ(bad, 0);
  ASSERT_LE(deals.size(), size_t(ZARVO_MAX_TABLES));
  ddTableDealsPBN in{};
  in.noOfTables = int(deals.size());
  for (size_t i = 0; i < deals.size(); ++i)
    std::snprintf(in.deals[i].cards, sizeof(in.deals[i].cards), "%s", deals[i].deal.c_str());
  ddTablesRes out{};
  SetMaxThreads(0);
  ASSERT_EQ(CalcAllTablesPBN(&in, -1, nullptr, &out, nullptr), 1);
  for (size_t i = 0; i < deals.size(); ++i)
    for (int strain = 0; strain < 5; ++strain)
      for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(out.results[i].resTable[strain][seat], deals[i].table[strain][seat])
            << deals[i].deal << " strain " << strain << " declarer " << seat;
}

}  // namespace
