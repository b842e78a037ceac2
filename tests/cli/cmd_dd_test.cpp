// zarvo-cli dd, solve and hand on deal texts they cannot take: each says which line, hand and
// card, and fails.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// The deal text runs from North round to West; the files below each change one card of it, and the
// solve runs lead from its hands.
constexpr const char* kDeal =
    "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872";

class CliDealTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test is skipped when the library is missing; SetUp then returns before m_dir is set,
    // and TearDown relies on that.
    if (!fs::exists(fs::path(ZARVO_BIN_DIR) / "libzarvo.so")) GTEST_SKIP() << "no libzarvo.so";
    std::random_device rd;
    // A random suffix gives each test its own folder in the system's temporary directory.
    m_dir = fs::temp_directory_path() / ("zarvo-dd-texts-" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing in TearDown; m_dir is empty
    // after a skip.
    if (!m_dir.empty()) fs::remove_all(m_dir, ec);
  }
  /// Runs zarvo-cli; `errors` receives its standard error.
  CliResult Run(const std::string& args, std::string& errors) {
    const fs::path err = m_dir / "stderr.txt";
    CliResult result;
    const std::string command =
        std::string(ZARVO_BIN_DIR) + "/zarvo-cli " + args + " 2>'" + err.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // If the pipe cannot be opened, the result is returned as constructed and errors is left
    // unchanged.
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A child killed by a signal has no exit status, so -1 is recorded.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The error file is read only after pclose, when the child has finished writing to it.
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    errors = text.str();
    return result;
  }
  fs::path m_dir;
};

TEST_F(CliDealTexts, DdFailsOnWhatItCannotRead) {
  std::string errors;
  // A folder path is refused with a message of its own.
  CliResult r = Run("dd '" + m_dir.string() + "'", errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "Cannot open " + m_dir.string() + ": it is a folder\n");
  // For a missing file, the reason given is the system's own error text.
  r = Run("dd '" + (m_dir / "missing.txt").string() + "'", errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors,
            "Cannot open " + (m_dir / "missing.txt").string() + ": No such file or directory\n");
}

TEST_F(CliDealTexts, DdNamesTheLineAndTheFaultAndSolvesTheRest) {
  const fs::path file = m_dir / "deals.txt";
  std::ofstream(file) << kDeal << "\n"
                      << "N:AKQ2.K73.852.Q643 JT9.AQJ.KQT9.AK 8765.T982.A7.J95 43.654.J643.T872\n"
                      << "\n"
                      << "N:AKQ2.K73.852.Q64 AT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872\n"
                      << "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T87x\n"
                      << kDeal << "\n";
  std::string errors;
  const CliResult r = Run("dd '" + file.string() + "'", errors);
  // One bad line is enough for exit 1, although the good lines are still solved.
  EXPECT_EQ(r.exitCode, 1);
  const std::string solved = std::string(kDeal) + "\t44676897674467589767\t-110\t1D-EW+2\n";
  EXPECT_EQ(r.out, solved + solved);
  EXPECT_EQ(errors,
            "Line 2: No of cards > 52: North has 14 cards, East 12, the other hands 13; every "
            "hand must hold as many\n"
            "Line 4: Duplicated cards: SA is in North's hand and in East's\n"
            "Line 5: DD error -17: 'x' in West's hand is not a card\n");
}

TEST_F(CliDealTexts, SolveAndHandNameTheCardAndTheHand) {
  std::string errors;
  // East leads a heart: the two is South's, the ace East's own, so the deal may still show it.
  CliResult r = Run("solve '" + std::string(kDeal) + "' --trump S --leader E --trick H2", errors);
  // H2 is among South's hearts, so East cannot be the one who plays it.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors,
            "zarvo-cli solve: Duplicated cards: H2 of the trick is not held by East, who plays "
            "it, but by South\n");
  // HA is among East's own hearts, so this trick is accepted.
  r = Run("solve '" + std::string(kDeal) + "' --trump S --leader E --trick HA", errors);
  EXPECT_EQ(r.exitCode, 0) << errors;
  // The same deal with HA taken out of East's hearts must give the same output, so a card already
  // played may either stay in the hand or be left out.
  const CliResult without =
      Run("solve 'N:AKQ2.K73.852.Q64 JT9.QJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872' --trump S "
          "--leader E --trick HA",
          errors);
  EXPECT_EQ(without.exitCode, 0) << errors;
  EXPECT_EQ(r.out, without.out);

  // hand only warns about the wrong card counts: it exits with 0 and writes the counts to standard
  // error.
  r = Run("hand 'N:AKQ2.K73.852.Q643 JT9.AQJ.KQT9.AK 8765.T982.A7.J95 43.654.J643.T872'", errors);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(errors, "zarvo-cli hand: North has 14 cards, East 12, the other hands 13\n");
}

}  // namespace
}  // namespace zarvo::cli::testing
