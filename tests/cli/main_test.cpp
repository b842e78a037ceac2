/*
 * Checks the help text of zarvo-cli: each synopsis follows the command's declaration, option rows
 * align their descriptions, and shared flags left out of a command's help are still accepted.
 */
#include <gtest/gtest.h>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

/// The help's synopsis is written from each command's declaration: optional words in
/// brackets, options that exclude each other in one bracket, a long line wrapped under
/// the command's name.
TEST(CliHelp, SynopsisFollowsTheDeclaration) {
  // A wrapped synopsis continues under the text after the command's name. "Usage: zarvo-cli " is
  // 17 characters, so save's continuation is indented 17 + 5 = 22 spaces and merge's 17 + 6 = 23.
  const struct {
    const char* command;
    const char* synopsis;
  } cases[] = {
      {"open", "Usage: zarvo-cli open FILE [--quiet] [--yes | --no] [--delete-duplicates]\n\n"},
      {"options", "Usage: zarvo-cli options [--list | --get KEY | --set KEY=VALUE | --path]\n\n"},
      {"save",
       "Usage: zarvo-cli save IN OUT [--deal ID | --ids LIST] [--yes | --no]\n"
       "                      [--delete-duplicates] [--quiet] [--progress]\n\n"},
      {"merge",
       "Usage: zarvo-cli merge OUT.sql IN.sql IN.sql... [--yes | --no] [--keep-order]\n"
       "                       [--delete-duplicates] [--quiet] [--progress]\n\n"},
      {"solve",
       "Usage: zarvo-cli solve DEALTEXT --trump S|H|D|C|N --leader SEAT [--trick CARDS]\n"
       "                       [--solutions 1|2|3] [--target N]\n\n"},
      {"dd", "Usage: zarvo-cli dd [--threads N] [--dealer SEAT] [--vul V] [--stats] [FILE|-]\n\n"},
      {"dd-file", "Usage: zarvo-cli dd-file FILE [--recalc] [--threads N] [--quiet]\n\n"},
  };
  for (const auto& c : cases) {
    const CliResult help = RunCli(std::string(c.command) + " --help");
    EXPECT_EQ(help.exitCode, 0) << c.command;
    // rfind at position 0 checks that the help starts with the synopsis and its blank line.
    EXPECT_EQ(help.out.rfind(c.synopsis, 0), 0u) << help.out;
  }
}

TEST(CliHelp, RowsAlignAndContinueUnderTheirText) {
  const CliResult help = RunCli("merge --help");
  // Option names start at column 2 and descriptions at column 23: 2 plus the 11 characters of
  // "--yes, --no" plus 10 spaces. Continuation lines are indented the same 23 spaces.
  EXPECT_NE(
      help.out.find("\n\n  --yes, --no          answer the question \"Replace this existing "
                    "file\" when OUT.sql\n                       exists; without them it is "
                    "asked on the terminal, and answered No\n"),
      std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("\n  --progress           progress on standard error\n\nExit status: 0 "
                          "merged"),
            std::string::npos)
      << help.out;
}

TEST(CliHelp, UndocumentedSharedFlagsStayAccepted) {
  const CliResult open = RunCli("open --help");
  EXPECT_EQ(open.out.find("--progress"), std::string::npos);
  // Refused for the missing file (1), not as a usage error (2).
  EXPECT_EQ(RunCli("open --progress -q -y missing.pbn").exitCode, 1);
  // --yes and --no exclude each other, so giving both is a usage error even before the file is
  // looked at.
  EXPECT_EQ(RunCli("open -y -n missing.sql").exitCode, 2);
}

}  // namespace
}  // namespace zarvo::cli::testing
