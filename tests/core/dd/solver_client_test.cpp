/*
 * Tests how SolverClient loads the double-dummy library, calls it and reports its failures. Each
 * test builds its own ScriptedHost and a client on it, so the host's message list shows exactly
 * what that client reported. Load must succeed before any solver call is made. The cases cover
 * finding the library in the build folder or in an installed program's private folder, refusing a
 * missing library or one without the functions, reporting each failed call once, running table
 * calls through a call runner, and the text forms of tables and error codes.
 */
#include "dd/solver_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "settings/folders.h"
#include "support/scripted_host.h"

namespace zarvo::dd {
namespace {

// North all spades, East all hearts, South all diamonds, West all clubs.
constexpr const char* kSuitsDeal =
    "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432";

TEST(SolverClientTest, LoadsTheLibraryAndTablesADeal) {
  host::ScriptedHost host;
  SolverClient client(host);
  ASSERT_TRUE(client.Load(ZARVO_BIN_DIR));
  ddTableDealsPBN deals{};
  deals.noOfTables = 1;
  // snprintf copies the deal into the fixed-size card buffer, cutting it short rather than
  // overrunning it.
  std::snprintf(deals.deals[0].cards, sizeof(deals.deals[0].cards), "%s", kSuitsDeal);
  int filter[5] = {0, 0, 0, 0, 0};
  ddTablesRes results{};
  ASSERT_EQ(client.CalcAllTablesPBN(&deals, -1, filter, &results, nullptr), 1);
  // North and South take all 13 in spades and diamonds, East and West in hearts and clubs.
  EXPECT_EQ(TableText(results.results[0]), "0D0D0D0D000D0D0D0D00");
  parResultsDealer par{};
  ASSERT_EQ(client.DealerPar(&results.results[0], &par, 0, 0), 1);
  // With each side taking all thirteen tricks in two suits, the par contract is a grand slam in
  // spades, scored 1510 with neither side vulnerable.
  EXPECT_EQ(par.score, 1510);
  EXPECT_TRUE(host.messages.empty());
  client.FreeMemory();
}

// An installed program keeps the library in its private library folder, not beside it.
TEST(SolverClientTest, InstalledProgramFindsTheLibraryInItsPrivateFolder) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs from sharing one folder, and the removal on the next line
  // clears what an earlier run left behind.
  const fs::path root = fs::temp_directory_path() / ("zarvo-layout-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path program = root / "bin";
  fs::create_directories(program);
  const fs::path privateFolder = settings::LibraryFolders(program).back();
  ASSERT_NE(privateFolder, program);
  // rfind from position 0 is a prefix test: the private folder must lie under root, so removing
  // root at the end also removes the copied library.
  ASSERT_EQ(privateFolder.string().rfind(root.string() + "/", 0), 0u) << privateFolder;
  fs::create_directories(privateFolder);
  // A name of its own, so that no other place on the search path can answer for it.
  const std::string name = "libzarvo-layout-test.so";
  fs::copy_file(fs::path(ZARVO_BIN_DIR) / SolverClient::kLibraryName, privateFolder / name);
  {
    host::ScriptedHost host;
    SolverClient client(host);
    EXPECT_TRUE(client.Load(program.string(), name));
    EXPECT_TRUE(host.messages.empty());
  }
  fs::remove_all(root);
}

TEST(SolverClientTest, TableTextDigitsAndLetters) {
  ddTableResults table{};
  for (int strain = 0; strain < 5; ++strain)
    for (int seat = 0; seat < 4; ++seat) table.resTable[strain][seat] = (seat * 5 + strain) % 14;
  // Seat by seat, clubs first: library strain 3, 2, 1, 0, 4.
  EXPECT_EQ(TableText(table), "3210487659DCBA043215");
}

TEST(SolverClientTest, MissingLibraryEndsTheProgram) {
  host::ScriptedHost host;
  SolverClient client(host);
  EXPECT_FALSE(client.Load("/nonexistent", "libzarvo_missing.so"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "libzarvo_missing.so not found / not loaded\r\nProgram will be terminated");
  EXPECT_FALSE(client.Loaded());
}

TEST(SolverClientTest, LibraryWithoutTheFunctionsIsRefused) {
  host::ScriptedHost host;
  SolverClient client(host);
  // The system maths library loads but lacks the solver functions, so this failure is told apart
  // from a missing file.
  EXPECT_FALSE(client.Load("/nonexistent", "libm.so.6"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "Double Dummy functions not found! The zarvo.dll routine must be in the same folder "
            "as your .exe file");
}

TEST(SolverClientTest, EachFailedCallIsReportedOnceThroughTheErrorTable) {
  host::ScriptedHost host;
  SolverClient client(host);
  ASSERT_TRUE(client.Load(ZARVO_BIN_DIR));
  deal dl{};
  // One spade in each hand, ace to jack by bit 14 down to bit 11, with no trump.
  dl.trump = 4;
  dl.remainCards[0][0] = 1 << 14;
  dl.remainCards[1][0] = 1 << 13;
  dl.remainCards[2][0] = 1 << 12;
  dl.remainCards[3][0] = 1 << 11;
  futureTricks fut{};
  EXPECT_EQ(client.SolveBoard(dl, -2, 1, 1, &fut), -5);
  EXPECT_EQ(client.SolveBoard(dl, -1, 4, 1, &fut), -9);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"target < -1", "solutions > 3"}));
  // A valid call reports nothing, and the one trick goes to the side that holds the ace.
  EXPECT_EQ(client.SolveBoard(dl, -1, 3, 1, &fut), 1);
  EXPECT_EQ(fut.score[0], 1);
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST(SolverClientTest, TableCallsGoThroughTheRunnerAndAreReportedAfterIt) {
  host::ScriptedHost host;
  SolverClient client(host);
  ASSERT_TRUE(client.Load(ZARVO_BIN_DIR));
  int runs = 0;
  size_t messagesDuringCall = 99;
  // messagesDuringCall is read after the call but before the runner returns, so a value of 0 shows
  // that reporting waits until the runner is done.
  client.SetCallRunner([&](const std::function<int()>& call) {
    ++runs;
    const int rc = call();
    messagesDuringCall = host.messages.size();
    return rc;
  });
  ddTableDealsPBN deals{};
  int filter[5] = {0, 0, 0, 0, 0};
  ddTablesRes results{};
  // An empty batch fails: reported once, on the caller's side of the runner.
  EXPECT_LT(client.CalcAllTablesPBN(&deals, -1, filter, &results, nullptr), 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(messagesDuringCall, 0u);
  EXPECT_EQ(host.messages.size(), 1u);
  deals.noOfTables = 1;
  std::snprintf(deals.deals[0].cards, sizeof(deals.deals[0].cards), "%s", kSuitsDeal);
  EXPECT_EQ(client.CalcAllTablesPBN(&deals, -1, filter, &results, nullptr), 1);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(TableText(results.results[0]), "0D0D0D0D000D0D0D0D00");

  // The batch of a whole-file run stays within the library's limits.
  for (const auto& [asked, kept] : {std::pair{0, 1}, {4, 4}, {500, ZARVO_MAX_TABLES}}) {
    client.SetTableBatch(asked);
    EXPECT_EQ(client.TableBatch(), kept);
  }
}

TEST(SolverClientTest, ErrorTexts) {
  EXPECT_EQ(SolverErrorText(-1), "No valid card");
  EXPECT_EQ(SolverErrorText(-11), "Zarvo needs at least 512 MB RAM to solve this difficult hand");
  EXPECT_EQ(SolverErrorText(-13), "Access error");
  // A code with no text of its own falls back to "DD error" and its number.
  EXPECT_EQ(SolverErrorText(-14), "DD error -14");
}

}  // namespace
}  // namespace zarvo::dd
