// zarvo-cli dd and solve, driven as a user drives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string RunCli(const std::string& arguments, int* status = nullptr) {
  const std::string cli = std::string(ZARVO_BIN_DIR) + "/zarvo-cli";
  std::string output;
  FILE* pipe = popen((cli + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (fgets(buffer, sizeof(buffer), pipe)) output += buffer;
  int rc = pclose(pipe);
  if (status) *status = WEXITSTATUS(rc);
  return output;
}

class CliCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(ZARVO_BIN_DIR) + "/zarvo-cli"))
      GTEST_SKIP() << "zarvo-cli is not built";
  }
};

TEST_F(CliCommandsTest, DdPrintsTableAndParPerLine) {
  const auto file = std::filesystem::temp_directory_path() / "zarvo_cli_dd_test.txt";
  std::ofstream(file) << "E:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\r\n"
                         "\n"
                         "N:AKQ.T98.765.432 - - -\n";
  int status = -1;
  const std::string out = RunCli("dd --vul All " + file.string(), &status);
  // East holds the spades here; East-West's 7S (vulnerable) is par whoever deals.
  EXPECT_EQ(out,
            "E:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\t"
            "D0D000D0D0D0D000D0D0\t-2210\t7S-EW\n");
  EXPECT_EQ(status, 1);  // the second deal is not a deal
  std::filesystem::remove(file);
}

TEST_F(CliCommandsTest, SolveListsCardsScoresAndEquals) {
  // The node count changes whenever the search does; only its line is pinned.
  EXPECT_THAT(RunCli("solve \"N:AK.2.. .AKQ.. ..AKQ. ...AKQ\" --trump S --leader N"),
              ::testing::MatchesRegex("SA\t2\tSK\nH2\t2\t-\nnodes\t[0-9]+\n"));
  EXPECT_THAT(RunCli("solve \"N:K.2.. .AK.. ..AKQ. ...AKQ\" --trump S --leader N --trick SA,HQ "
                     "--solutions 1"),
              ::testing::MatchesRegex("DA\t2\tDK,DQ\nnodes\t[0-9]+\n"));
  int status = 0;
  RunCli("solve \"N:K.2.. .AK.. ..AKQ. ...AKQ\" --trump X --leader N", &status);
  EXPECT_EQ(status, 2);
}

}  // namespace
