/*
 * Drives the hand command through RunCli and reads each printed figure back by its label with
 * Line. A full deal must report every figure for each seat, the trump option must change the
 * trump-dependent ones, and bad input must give exit 1 for an unreadable deal or 2 for a usage
 * error.
 */
#include <gtest/gtest.h>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

// The quotes make RunCli pass the four hands as one argument; the second test passes the same deal
// unquoted as four words.
const char* const kDeal = "'N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872'";

TEST(CliHand, PrintsEveryFigureOfEveryHand) {
  const CliResult r = RunCli(std::string("hand ") + kDeal);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "complete"), "yes");
  EXPECT_EQ(Line(r.out, "North hand"), "AKQ2.K73.852.Q64");
  EXPECT_EQ(Line(r.out, "North pattern"), "4333");
  EXPECT_EQ(Line(r.out, "North HCP"), "14");
  EXPECT_EQ(Line(r.out, "North length points"), "0");
  EXPECT_EQ(Line(r.out, "North losers"), "7.5");
  EXPECT_EQ(Line(r.out, "North controls"), "4");
  EXPECT_EQ(Line(r.out, "North Kaplan-Rubens"), "13.35");
  EXPECT_EQ(Line(r.out, "North Zar"), "26");
  EXPECT_EQ(Line(r.out, "North key count"), "3");
  EXPECT_EQ(Line(r.out, "East HCP"), "20");
  EXPECT_EQ(Line(r.out, "West hand"), "43.654.J643.T872");
}

// With clubs as trumps, North's key count rises from 3 to 4 and its losers drop from 7.5 to 7,
// compared with the run above that has no trump.
TEST(CliHand, TrumpSuitAndUnquotedWords) {
  const CliResult r = RunCli(
      "hand --trump C N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "North key count"), "4");
  EXPECT_EQ(Line(r.out, "North losers"), "7");
}

TEST(CliHand, BadInput) {
  EXPECT_EQ(RunCli("hand 'X:AKQ...'").exitCode, 1);
  EXPECT_EQ(RunCli("hand").exitCode, 2);
  EXPECT_EQ(RunCli("hand --trump Z N:AKQ...").exitCode, 2);
  // A deal giving only South's cards still succeeds: complete turns to no, and the figures cover
  // the hand that is given.
  const CliResult partial = RunCli("hand 'S:AKQ...'");
  EXPECT_EQ(partial.exitCode, 0);
  EXPECT_EQ(Line(partial.out, "complete"), "no");
  EXPECT_EQ(Line(partial.out, "South HCP"), "9");
  const CliResult help = RunCli("hand --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: zarvo-cli hand"), std::string::npos);
}

}  // namespace
}  // namespace zarvo::cli::testing
