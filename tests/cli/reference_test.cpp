#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

/// The command names of zarvo-cli --help, in its order.
std::vector<std::string> CommandNames() {
  std::istringstream lines(RunCli("--help").out);
  std::vector<std::string> names;
  std::string line;
  bool inList = false;
  while (std::getline(lines, line)) {
    if (line == "Commands:") {
      inList = true;
    } else if (inList && line.rfind("  ", 0) == 0) {
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    } else if (inList) {
      break;
    }
  }
  return names;
}

// The manual page is written from the same declarations as each command's --help.
TEST(CliReference, ManPageHasEveryCommandWithItsOptions) {
  const CliResult man = RunCli("--man-page");
  ASSERT_EQ(man.exitCode, 0);
  EXPECT_EQ(man.out.rfind(".TH ZARVO\\-CLI 1 ", 0), 0u);
  const std::vector<std::string> names = CommandNames();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    EXPECT_NE(man.out.find("\n.SS " + name + "\n"), std::string::npos) << name;
  }
  // Flags are written with minus signs; a footer keeps its lines.
  EXPECT_NE(man.out.find(".B zarvo\\-cli open\nFILE [\\-\\-quiet] [\\-\\-yes | \\-\\-no] "
                         "[\\-\\-delete\\-duplicates]\n"),
            std::string::npos);
  EXPECT_NE(man.out.find(".TP\n.B \\-\\-delete\\-duplicates\n"), std::string::npos);
  EXPECT_NE(man.out.find(".nf\nExample: zarvo\\-cli score 4S S 10 NS"), std::string::npos);
}

/// Runs the completion script in bash on the words of a command line (the last one being
/// completed) and returns what it offers, one word a line.
std::string Complete(const std::string& script, const std::string& words) {
  const std::string command = "bash -c 'source \"" + script + "\"; COMP_WORDS=(" + words +
                              "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); "
                              "_zarvo_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(CliReference, BashCompletionOffersCommandsThenTheirFlags) {
  const CliResult completion = RunCli("--bash-completion");
  ASSERT_EQ(completion.exitCode, 0);
  const std::string script = ::testing::TempDir() + "zarvo-cli.bash";
  std::ofstream(script) << completion.out;
  ASSERT_EQ(std::system(("bash -n '" + script + "'").c_str()), 0);

  EXPECT_EQ(Complete(script, "zarvo-cli op"), "open\noptions\n");
  EXPECT_EQ(Complete(script, "zarvo-cli --v"), "--version\n");
  EXPECT_EQ(Complete(script, "zarvo-cli open --d"), "--delete-duplicates\n");
  EXPECT_EQ(Complete(script, "zarvo-cli options --s"), "--set\n");
  // A word without a dash is a file name: left to bash.
  EXPECT_EQ(Complete(script, "zarvo-cli open ga"), "\n");
  for (const std::string& name : CommandNames()) {
    EXPECT_NE(completion.out.find("    " + name + ") flags=\""), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace zarvo::cli::testing
