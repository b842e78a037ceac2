/*
 * Runs zarvo-cli deal into files in the fixture's folder and checks what it prints and writes.
 * DealLines keeps the "Board N: ..." lines of the output. The first test takes the deal text from
 * each of those lines and splits it into hands to check the seat patterns. Other tests cover board
 * numbers carried on by --append, PBN output, usage errors that name the seat and suit, a pattern
 * no deal can meet, and the extra fields that --dd adds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

// Adds nothing of its own; the tests use the folder helpers it inherits.
class CliDeal : public CliFolderTest {
 protected:

};

/// The deal texts of the "Board B: text" lines.
std::vector<std::string> DealLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Board ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST_F(CliDeal, SameSeedSameDealsAndThePatternHolds) {
  // North must hold four spades headed by AK, the x's being small spades, with empty suits left
  // open; South's "v" asks for no hearts, as the loop checks.
  const std::string args = "deal --count 20 --seed 42 --north AKxx... --south .v.. --yes ";
  const CliResult a = RunCli(args + Quoted("a.sql"));
  const CliResult b = RunCli(args + Quoted("b.sql"));
  ASSERT_EQ(a.exitCode, 0) << a.out;
  // The same seed gives the same output whichever file is written.
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(Line(a.out, "Seed"), "42");
  EXPECT_EQ(Line(a.out, "Deals written"), "20");
  const std::vector<std::string> lines = DealLines(a.out);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0].rfind("Board 1: N:AK", 0), 0u) << lines[0];
  // The dealer moves on with each board: board 1 is dealt by North, board 2 by East.
  EXPECT_EQ(lines[1].rfind("Board 2: E:", 0), 0u) << lines[1];
  for (const std::string& line : lines) {
    // Deal text from the dealer: find North's hand and South's hearts.
    const std::string text = line.substr(line.find(": ") + 2);
    // The dealer's index in "NESW"; the four hands follow clockwise from the dealer.
    const int first = std::string("NESW").find(text[0]);
    std::vector<std::string> hands;
    std::istringstream words(text.substr(2));
    for (std::string hand; words >> hand;) hands.push_back(hand);
    ASSERT_EQ(hands.size(), 4u);
    // With East dealing, first is 1 and the hands run E S W N, so North is at (4 - 1) % 4 = 3 and
    // South at (6 - 1) % 4 = 1.
    const std::string north = hands[(4 - first) % 4];
    const std::string south = hands[(6 - first) % 4];
    // A first dot at index 4 means North holds exactly four spades.
    EXPECT_EQ(north.find('.'), 4u) << line;
    EXPECT_EQ(north.substr(0, 2), "AK") << line;
    // When South's hearts are empty, the character after the first dot is another dot.
    EXPECT_EQ(south[south.find('.') + 1], '.') << line;
  }
  // The hand record of the file shows the first deal.
  const CliResult record = RunCli("hand-record " + Quoted("a.sql") + " --deal 1");
  ASSERT_EQ(record.exitCode, 0);
  EXPECT_EQ(record.out.rfind("Custom Deal  -  Zarvo Custom Hand Dealer  -  ", 0), 0u);
  // The record uses CRLF line ends.
  EXPECT_NE(record.out.find("\r\nBoard            1\r\n"), std::string::npos);
}

TEST_F(CliDeal, AppendCountsBoardsOnAndPbnIsWritten) {
  ASSERT_EQ(RunCli("deal --count 3 --seed 1 " + Quoted("c.sql")).exitCode, 0);
  const CliResult more = RunCli("deal --count 2 --seed 2 --append " + Quoted("c.sql"));
  ASSERT_EQ(more.exitCode, 0);
  const std::vector<std::string> lines = DealLines(more.out);
  ASSERT_EQ(lines.size(), 2u);
  // The second run numbers on from the three boards of the first; board 4 is dealt by West, who
  // comes after South.
  EXPECT_EQ(lines[0].rfind("Board 4: W:", 0), 0u);

  // An existing file is not replaced without --yes (no terminal: answered No).
  EXPECT_EQ(RunCli("deal --count 1 " + Quoted("c.sql")).exitCode, 1);

  const CliResult pbn = RunCli("deal --count 2 --seed 3 --scoring MP " + Quoted("d.pbn"));
  ASSERT_EQ(pbn.exitCode, 0);
  std::ifstream in(Path("d.pbn"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file ending .pbn is written as PBN, with CRLF line ends.
  EXPECT_NE(text.find("Custom Deal\"]\r\n"), std::string::npos);
  // The --scoring value appears in the Scoring tag behind "##".
  EXPECT_NE(text.find("[Scoring \"##MP\"]"), std::string::npos);
  EXPECT_NE(text.find("[Board \"2\"]"), std::string::npos);
}

TEST_F(CliDeal, BadInputIsAUsageErrorNamingSeatAndSuit) {
  const std::pair<const char*, const char*> cases[] = {
      {"--north AKZ...", "North spades: unknown letter 'Z'"},
      {"--north AK... --east A...", "East spades: the card A is given twice"},
      {"--north AKQJT98765432.A..", "North hearts: more than 13 cards"},
      {"--north xxxxx... --south xxxx...", "South spades: more \"x\" than small cards left"},
      {"--north AK..", "North: four suits are needed"},
  };
  for (const auto& [args, message] : cases) {
    const CliResult r =
        RunCli(std::string("deal --count 1 ") + args + " " + Quoted("e.sql"), Path("err.txt"));
    // Pattern faults are usage errors with exit 2, and the message names the seat and the suit.
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  // Refused here: counts of 0 and 100001, a seed that is not a number or is negative, and RUBBER
  // scoring.
  for (const char* args : {"--count 0", "--count 100001", "--count 1 --seed x",
                           "--count 1 --seed -1", "--count 1 --scoring RUBBER"}) {
    EXPECT_EQ(RunCli(std::string("deal ") + args + " " + Quoted("e.sql")).exitCode, 2) << args;
  }
  // An output ending .txt is also refused as a usage error.
  EXPECT_EQ(RunCli("deal --count 1 " + Quoted("e.txt")).exitCode, 2);
  // None of the refused runs left a database behind.
  EXPECT_FALSE(fs::exists(Path("e.sql")));
}

TEST_F(CliDeal, AnImpossiblePatternWritesNothing) {
  // East holds every spade and South every heart, while North must be void in diamonds and clubs,
  // so no card is left that North could hold.
  const CliResult r =
      RunCli("deal --count 5 --north ..v.v --east AKQJT98765432... --south .AKQJT98765432.. " +
                 Quoted("f.sql"),
             Path("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Use a less restrictive hand pattern"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("f.sql")));
}

TEST_F(CliDeal, DdAddsTableAndParToLinesAndFile) {
  const CliResult r = RunCli("deal --count 1 --seed 9 --dd " + Quoted("g.sql"));
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const std::string& line : DealLines(r.out)) {
    // deal text, table, par score, par contracts
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    // At least 20 characters follow the first tab, which leaves room for the table.
    EXPECT_EQ(line.substr(line.find('\t') + 1, 20).size(), 20u);
  }
  const CliResult record = RunCli("recalc " + Quoted("g.sql"));
  EXPECT_EQ(Line(record.out, "Tables computed"), "0");  // all stored already
}

}  // namespace
}  // namespace zarvo::cli::testing
