// zarvo-cli pair-tables and teams on a small two-room club match and on a file without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/sqlite_db.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// SetUp copies the two-room club match in LIN form into the folder, and Run always passes that
// file to the command.
class CliTeams : public CliFolderTest {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "lin" / "club_teams_2024-03-17.lin",
                  m_dir / "club_teams_2024-03-17.lin");
  }
  CliResult Run(const std::string& command, const std::string& rest = "") {
    return RunCli(command + " " + Quoted("club_teams_2024-03-17.lin") + " " + rest,
                  Path("err.txt"));
  }
};

TEST_F(CliTeams, PairsTheTwoRoomsOnce) {
  // The LIN reader pairs the rooms of its boards itself; a PBN match is paired here.
  fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "teams" / "two_matches.pbn",
                m_dir / "two_matches.pbn");
  // Six deals of the PBN match find a table in the other room, and none is left alone. The run
  // converts the match into two_matches.sql, which the next run reads.
  const CliResult first = RunCli("pair-tables " + Quoted("two_matches.pbn"), Path("err.txt"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(Line(first.out, "Paired"), "6");
  EXPECT_EQ(Line(first.out, "Without another table"), "0");
  // A second run on the converted file pairs nothing, so pairings are stored and are not made
  // twice.
  const CliResult again = RunCli("pair-tables " + Quoted("two_matches.sql"));
  EXPECT_EQ(Line(again.out, "Paired"), "0");
  files::SqliteDb db;
  db.Open(Path("two_matches.sql"), false);
  files::Statement st = db.Prepare("SELECT Inc, ScoreIMP FROM Game WHERE ID=5");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Text(0), "6");
  EXPECT_EQ(st.Text(1), "-5");  // EW 110 against NS 100
}

TEST_F(CliTeams, PrintsTheScoreCard) {
  const CliResult list = Run("teams", "--list");
  ASSERT_EQ(list.exitCode, 0) << list.err;
  ASSERT_EQ(Lines(list.out).size(), 1u) << list.out;
  // The single list line is "1\t" followed by the match key. substr(2) takes the key, and the next
  // check confirms the prefix.
  const std::string key = Lines(list.out)[0].substr(2);
  EXPECT_EQ(Lines(list.out)[0], "1\t" + key);

  const CliResult card = Run("teams", "--match 1");
  ASSERT_EQ(card.exitCode, 0) << card.err;
  // Red's 11 is board 1 alone: 690 against 150 is a 540-point swing, worth 11 IMPs. Blue's 5 comes
  // only from the carry-over row. A blank row comes before the totals.
  const std::vector<std::string> expected = {
      "Match: " + key,
      "Teams: Red 11 - Blue 5",
      "Board\tOpen NS\tScore\tOpen EW\tScore\tClosed NS\tScore\tClosed EW\tScore\tIMPs 1\tIMPs 2",
      "Carry Over\t\t\t\t\t\t\t\t\t0\t5",
      "1\t3N S +3\t690\t\t\t1N S +2\t150\t\t\t11\t",
      "\t\t\t\t\t\t\t\t\t\t",
      "Totals\t\t\t\t\t\t\t\t\t11\t5",
  };
  EXPECT_EQ(Lines(card.out), expected);

  // --vs-par open adds a final row that starts with "Vs. Par". rfind with position 0 is a test for
  // that prefix.
  const CliResult par = Run("teams", "--vs-par open");
  ASSERT_EQ(par.exitCode, 0) << par.err;
  EXPECT_EQ(Lines(par.out).back().rfind("Vs. Par\t", 0), 0u) << par.out;
}

TEST_F(CliTeams, WritesTheCsvIntoTheFolder) {
  // Quoted("") passes the folder itself, so the command chooses the file name. Exactly one .csv
  // must appear, ending in "  -  Club Teams.csv".
  const CliResult card = Run("teams", "--csv " + Quoted(""));
  ASSERT_EQ(card.exitCode, 0) << card.err;
  std::vector<fs::path> csv;
  for (const auto& entry : fs::directory_iterator(m_dir)) {
    if (entry.path().extension() == ".csv") csv.push_back(entry.path());
  }
  ASSERT_EQ(csv.size(), 1u);
  EXPECT_NE(csv[0].filename().string().find("  -  Club Teams.csv"), std::string::npos);
  std::ifstream in(csv[0]);
  std::string header, line;
  std::getline(in, header);
  std::getline(in, line);
  EXPECT_EQ(header.rfind("Match,Date,Deals,North,South,East,West,Result,", 0), 0u);
  EXPECT_NE(line.find(",1,Nils,Ren"), std::string::npos) << line;
}

// One board with no table in another room makes no match. The error text names an SQL file
// although the input is a PBN, and pair-tables counts the board as without another table.
TEST_F(CliTeams, FileWithoutMatches) {
  {
    std::ofstream pbn(Path("single.pbn"));
    pbn << "[Event \"Club\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
           "[Deal \"N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 AK2.KQT.KJT.Q432\"]\n"
           "[Scoring \"IMP\"]\n[Contract \"3NT\"]\n[Declarer \"N\"]\n[Result \"9\"]\n\n";
  }
  const CliResult result = RunCli("teams " + Quoted("single.pbn"), Path("err.txt"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("No team matches found in this SQL file"), std::string::npos)
      << result.err;
  const CliResult pair = RunCli("pair-tables " + Quoted("single.pbn"));
  EXPECT_EQ(Line(pair.out, "Without another table"), "1");
}

}  // namespace
}  // namespace zarvo::cli::testing
