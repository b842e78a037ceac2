#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CliDDFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(ZARVO_BIN_DIR) / "libzarvo.so")) GTEST_SKIP() << "no libzarvo.so";
    std::random_device rd;
    m_dir = fs::temp_directory_path() / ("zarvo-dd-file-" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!m_dir.empty()) fs::remove_all(m_dir, ec);
  }
  std::string Copy(const std::string& fixture, const std::string& as) {
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / fixture, m_dir / as);
    return "'" + (m_dir / as).string() + "'";
  }
  /// ID, table text and par score of every deal of the database, ordered by ID.
  std::vector<std::string> Stored(const std::string& name) const {
    files::SqliteDb db;
    db.Open((m_dir / name).string(), false);
    files::Statement st =
        db.Prepare("SELECT ID, OptimumResultTable, OptimumScore FROM Game ORDER BY ID");
    std::vector<std::string> rows;
    while (st.Step()) rows.push_back(st.Text(0) + " " + st.Text(1) + " " + st.Text(2));
    return rows;
  }
  /// Runs zarvo-cli; `errors` receives its standard error.
  CliResult Run(const std::string& args, std::string& errors) {
    const fs::path err = m_dir / "stderr.txt";
    CliResult result;
    const std::string command =
        std::string(ZARVO_BIN_DIR) + "/zarvo-cli " + args + " 2>'" + err.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    errors = ReadAll(err);
    return result;
  }
  fs::path m_dir;
};

TEST_F(CliDDFile, ComputesWhatIsMissingOnce) {
  // The file brings its own tables and par scores: only the par contracts are missing.
  const std::string pbn = Copy("dd/hand_solved.pbn", "solved.pbn");
  CliResult r = RunCli("dd-file --quiet " + pbn);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Tables computed"), "0");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "0 (0 distinct deals)");

  // The database now holds everything: nothing to do.
  const std::string sql = "'" + (m_dir / "solved.sql").string() + "'";
  r = RunCli("dd-file --quiet " + sql);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Tables computed"), "0");
  EXPECT_EQ(Line(r.out, "Pars computed"), "0");

  r = RunCli("dd-file --recalc --threads 2 --quiet " + sql);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Line(r.out, "Tables computed"), "3");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "1 (3 distinct deals)");
  EXPECT_NE(Line(r.out, "Time"), "<missing>");
}

TEST_F(CliDDFile, RecalcComputesTheMissingTablesOnceABoard) {
  // Board 1 at two tables and board 2: two deals for the library, three rows written.
  const std::string pbn = Copy("dd/recalc_boards.pbn", "boards.pbn");
  CliResult r = RunCli("recalc --quiet " + pbn);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Deals"), "3");
  EXPECT_EQ(Line(r.out, "Tables computed"), "3");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "1 (2 distinct deals)");
  EXPECT_NE(Line(r.out, "Time"), "<missing>");
  const std::vector<std::string> expected = {"1 0D0D0D0D000D0D0D0D00 NS 1510",
                                             "2 0D0D0D0D000D0D0D0D00 NS 1510",
                                             "3 D0D000D0D0D0D000D0D0 NS -2210"};
  EXPECT_EQ(Stored("boards.sql"), expected);

  // Everything is stored now: the database costs no library call.
  const std::string sql = "'" + (m_dir / "boards.sql").string() + "'";
  r = RunCli("recalc --quiet " + sql);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Tables computed"), "0");
  EXPECT_EQ(Line(r.out, "Pars computed"), "0");
  EXPECT_EQ(Line(r.out, "Library calls"), "0 (0 distinct deals)");

  // --force recomputes every row, to the same values.
  r = RunCli("recalc " + sql + " --force --threads 1 --quiet");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Line(r.out, "Tables computed"), "3");
  EXPECT_EQ(Line(r.out, "Pars computed"), "3");
  EXPECT_EQ(Line(r.out, "Library calls"), "1 (2 distinct deals)");
  EXPECT_EQ(Stored("boards.sql"), expected);
}

/// A PBN file of `count` different deals, each a few exchanges away from one suit a hand: hard
/// enough that a library call of 32 takes a noticeable moment, easy enough to keep the test
/// short.
void WriteDeals(const fs::path& file, int count) {
  std::mt19937 random(21);
  std::ofstream out(file, std::ios::binary);
  for (int board = 1; board <= count; ++board) {
    std::vector<int> pack(52);  // pack[i]: the card at place i; places 13h..13h+12 go to hand h
    std::iota(pack.begin(), pack.end(), 0);
    for (int swap = 0; swap < 12; ++swap) std::swap(pack[random() % 52], pack[random() % 52]);
    std::string deal = "N:";
    for (int hand = 0; hand < 4; ++hand) {
      for (int suit = 3; suit >= 0; --suit) {
        for (int rank = 12; rank >= 0; --rank) {
          for (int place = 13 * hand; place < 13 * hand + 13; ++place) {
            if (pack[place] == 13 * suit + rank) deal += "23456789TJQKA"[rank];
          }
        }
        if (suit > 0) deal += '.';
      }
      if (hand < 3) deal += ' ';
    }
    out << "[Board \"" << board << "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"" << deal
        << "\"]\n\n";
  }
}

// Ctrl+C (or SIGTERM) during a long recalculation: the batches already solved stay in the file,
// the program says so and exits with 130 (either signal), and a rerun computes only the rest.
TEST_F(CliDDFile, AnInterruptedRecalculationKeepsItsBatches) {
  constexpr int kDeals = 128;
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const std::string name = "interrupted" + std::to_string(signal);
    WriteDeals(m_dir / (name + ".pbn"), kDeals);
    const fs::path out = m_dir / (name + ".out"), err = m_dir / (name + ".err");
    const std::string program = std::string(ZARVO_BIN_DIR) + "/zarvo-cli";
    const std::string pbn = (m_dir / (name + ".pbn")).string();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(outFd, STDOUT_FILENO);
      dup2(errFd, STDERR_FILENO);
      execl(program.c_str(), "zarvo-cli", "recalc", "--threads", "1", pbn.c_str(), nullptr);
      _exit(127);
    }
    // The progress reaches row 32 when the first batch goes to the library; the signal then
    // comes while the library works on it.
    int status = 0;
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (ReadAll(err).find("\r32/" + std::to_string(kDeals)) == std::string::npos) {
      exited = waitpid(child, &status, WNOHANG) == child;
      if (exited || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(exited) << ReadAll(err);
    kill(child, signal);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(ReadAll(err).find("Calculation terminated"), std::string::npos);
    EXPECT_NE(ReadAll(out).find("Stopped before the end."), std::string::npos);

    int kept = 0;
    for (const std::string& row : Stored(name + ".sql")) {
      kept += row.find(" ?") == std::string::npos ? 1 : 0;
    }
    EXPECT_GE(kept, 32);
    EXPECT_LT(kept, kDeals);

    const CliResult rerun = RunCli("recalc --quiet '" + (m_dir / (name + ".sql")).string() + "'");
    EXPECT_EQ(rerun.exitCode, 0) << rerun.out;
    EXPECT_EQ(Line(rerun.out, "Tables computed"), std::to_string(kDeals - kept));
    EXPECT_EQ(Line(rerun.out, "Pars computed"), std::to_string(kDeals));
    for (const std::string& row : Stored(name + ".sql")) {
      EXPECT_EQ(row.find(" ?"), std::string::npos) << row;
    }
  }
}

// Exit codes: 1 for a file that cannot be read, 2 for words the command does not take.
TEST_F(CliDDFile, RefusesWhatItCannotReadAndWordsItDoesNotTake) {
  const std::string pbn = Copy("dd/recalc_boards.pbn", "boards.pbn");
  const std::string missing = "'" + (m_dir / "missing.pbn").string() + "'";
  const struct {
    std::string command;
    int exitCode;
  } cases[] = {
      {"dd-file " + missing, 1},
      {"dd-file " + Copy("dd/hand_solved.pbn", "deals.txt"), 1},
      {"dd-file", 2},
      {"dd-file a.pbn --threads x", 2},
      {"dd-file --force " + pbn, 2},
      {"dd-file --help", 0},
      {"recalc " + missing, 1},
      {"recalc", 2},
      {"recalc --recalc " + pbn, 2},
      {"recalc " + pbn + " --threads 0", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(RunCli(c.command).exitCode, c.exitCode) << c.command;

  const CliResult help = RunCli("recalc --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: zarvo-cli recalc FILE [--force] [--threads N] [--quiet]"),
            std::string::npos);
  EXPECT_NE(help.out.find("  --force      recalculate every table and par"), std::string::npos);
}

// dd, solve and hand on deal texts they cannot take: each says which line, hand and card.
constexpr const char* kDeal =
    "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872";

TEST_F(CliDDFile, DdFailsOnWhatItCannotRead) {
  std::string errors;
  CliResult r = Run("dd '" + m_dir.string() + "'", errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors, "Cannot open " + m_dir.string() + ": it is a folder\n");
  r = Run("dd '" + (m_dir / "missing.txt").string() + "'", errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors,
            "Cannot open " + (m_dir / "missing.txt").string() + ": No such file or directory\n");
}

TEST_F(CliDDFile, DdNamesTheLineAndTheFaultAndSolvesTheRest) {
  const fs::path file = m_dir / "deals.txt";
  std::ofstream(file) << kDeal << "\n"
                      << "N:AKQ2.K73.852.Q643 JT9.AQJ.KQT9.AK 8765.T982.A7.J95 43.654.J643.T872\n"
                      << "\n"
                      << "N:AKQ2.K73.852.Q64 AT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872\n"
                      << "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T87x\n"
                      << kDeal << "\n";
  std::string errors;
  const CliResult r = Run("dd '" + file.string() + "'", errors);
  EXPECT_EQ(r.exitCode, 1);
  const std::string solved = std::string(kDeal) + "\t44676897674467589767\t-110\t1D-EW+2\n";
  EXPECT_EQ(r.out, solved + solved);
  EXPECT_EQ(errors,
            "Line 2: No of cards > 52: North has 14 cards, East 12, the other hands 13; every "
            "hand must hold as many\n"
            "Line 4: Duplicated cards: SA is in North's hand and in East's\n"
            "Line 5: DD error -17: 'x' in West's hand is not a card\n");
}

TEST_F(CliDDFile, SolveAndHandNameTheCardAndTheHand) {
  std::string errors;
  // East leads a heart: the two is South's, the ace East's own, so the deal may still show it.
  CliResult r = Run("solve '" + std::string(kDeal) + "' --trump S --leader E --trick H2", errors);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(errors,
            "zarvo-cli solve: Duplicated cards: H2 of the trick is not held by East, who plays "
            "it, but by South\n");
  r = Run("solve '" + std::string(kDeal) + "' --trump S --leader E --trick HA", errors);
  EXPECT_EQ(r.exitCode, 0) << errors;
  const CliResult without =
      Run("solve 'N:AKQ2.K73.852.Q64 JT9.QJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872' --trump S "
          "--leader E --trick HA",
          errors);
  EXPECT_EQ(without.exitCode, 0) << errors;
  EXPECT_EQ(r.out, without.out);

  r = Run("hand 'N:AKQ2.K73.852.Q643 JT9.AQJ.KQT9.AK 8765.T982.A7.J95 43.654.J643.T872'", errors);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(errors, "zarvo-cli hand: North has 14 cards, East 12, the other hands 13\n");
}

}  // namespace
}  // namespace zarvo::cli::testing
