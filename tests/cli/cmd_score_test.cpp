/*
 * Feeds the score command a contract, declarer, trick count and vulnerability, then checks the
 * printed North-South score, its IMPs and whether the declarer is vulnerable. A bad value in any
 * of these is a usage error with exit 2.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

TEST(CliScore, ScoresAndImps) {
  struct Case {
    std::string args;
    std::string ns;
    std::string imps;
    std::string vulnerable;
  };
  // 4S N 10 EW scores 420 rather than 620 because only East-West are vulnerable. 4HX E 6 All is
  // four down, doubled and vulnerable: 1100 to North-South and -1100 as the declarer score.
  const std::vector<Case> cases{
      {"4S S 10 NS", "620", "12", "yes"},       {"4S N 10 EW", "420", "9", "no"},
      {"4HX E 6 All", "1100", "15", "yes"},     {"3NT W 9 None", "-400", "-9", "no"},
      {"7NTXX n 13 both", "2980", "21", "yes"}, {"Pass N 0 None", "0", "0", "no"}};
  for (const Case& c : cases) {
    const CliResult r = RunCli("score " + c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args;
    EXPECT_EQ(Line(r.out, "NS score"), c.ns) << c.args;
    EXPECT_EQ(Line(r.out, "NS IMPs"), c.imps) << c.args;
    EXPECT_EQ(Line(r.out, "vulnerable"), c.vulnerable) << c.args;
  }
  const CliResult r = RunCli("score 4HX E 6 All");
  EXPECT_EQ(Line(r.out, "contract"), "4HX");
  EXPECT_EQ(Line(r.out, "declarer"), "E");
  EXPECT_EQ(Line(r.out, "declarer score"), "-1100");
}

TEST(CliScore, RejectsBadArguments) {
  for (const char* args : {"4Z S 10 NS", "4S Q 10 NS", "4S S 14 NS", "4S S -1 NS", "4S S ten NS",
                           "4S S 10 XY", "4S S 10", "X S 10 NS", "'' S 10 NS"}) {
    EXPECT_EQ(RunCli(std::string("score ") + args).exitCode, 2) << args;
  }
  EXPECT_EQ(RunCli("score --help").exitCode, 0);
}

}  // namespace
}  // namespace zarvo::cli::testing
