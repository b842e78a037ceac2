// zarvo-cli deal: random deals under a hand pattern, written as the custom dealer saves them.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "command.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "dealer/custom_deal.h"
#include "dealer/deal_completion.h"
#include "dealer/hand_pattern.h"
#include "file_command.h"
#include "files/file_session.h"
#include "files/pbn_export.h"
#include "model/ascii_text.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

// Help description for the command; the format of the printed "Board B:" lines it describes is
// produced in Run together with ParLine.
const char* const kAbout =
    "Deals COUNT random deals in which every hand keeps what its pattern gives it, each such\n"
    "deal equally likely, and writes them to OUT (.sql or .pbn) as the Custom Dealer saves\n"
    "them (Event \"Custom Deal\", boards counted up from --board, dealer and vulnerability by\n"
    "the board number).\n"
    "\n"
    "A pattern P is spades.hearts.diamonds.clubs: ranks 2..9, T, J, Q, K, A, \"x\" for a card\n"
    "from 2 to 10 and \"v\" for a void (empty: free), as --north AKxx... --south .v..\n"
    "A hand gets more cards in a suit it names only when it names no other suit left free.\n"
    "\n"
    "Prints \"Seed: S\", then \"Board B: <deal text>\" per deal (with --dd followed by a TAB, the\n"
    "DD table, a TAB, the par score and a TAB, the par contracts, as zarvo-cli dd prints them)\n"
    "and \"Deals written: N\". The same seed and arguments give the same output.";

// count starts at 0 so that Run's range check rejects it if it is left unset. A board of 0 means
// Run chooses the first board itself. An empty seed makes Run draw a random one.
struct Args {
  int count = 0;
  std::optional<std::string> seed;
  std::array<std::string, 4> hands;
  int board = 0;
  std::string scoring = "IMP";
  bool dd = false;
  bool append = false;
  FileFlags flags;
  std::string out;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("--count", args.count, "number of deals, 1 to 100000")->required()->type_name("N");
  cli.add_option("--seed", args.seed, "seed of the generator (default: a random one)")
      ->type_name("S");
  cli.add_option("--north", args.hands[model::North], "North's pattern")->type_name("P");
  cli.add_option("--east", args.hands[model::East], "East's pattern")->type_name("P");
  cli.add_option("--south", args.hands[model::South], "South's pattern")->type_name("P");
  cli.add_option("--west", args.hands[model::West], "West's pattern")->type_name("P");
  cli.add_option("--board", args.board,
                 "first board number (default: after the last board of OUT, else 1)")
      ->type_name("B");
  cli.add_option("--scoring", args.scoring, "IMP or MP (default IMP)")->type_name("IMP|MP");
  cli.add_flag("--dd", args.dd, "compute and store the DD table and par of each deal");
  cli.add_flag("--append", args.append, "add the deals to an existing OUT");
  AddAnswerFlags(cli, args.flags, "--yes replaces an existing OUT without asking");
  AddQuietFlag(cli, args.flags, "no messages on standard error");
  cli.add_option("OUT", args.out, "the .sql or .pbn file to write")->required();
}

std::string Lower(const std::string& text) {
  return model::LowerAscii(text);
}

/// The solver's results per deal text, so that the file's recalculation and the printed lines
/// come from one computation.
struct SolvedDeals {
  // Keyed by the exact deal text, so two identical deals share one entry and are solved once per
  // batch lookup.
  std::map<std::string, ddTableResults> tables;
};

/// Solves the deal texts in batches of the library's size; false (reported) on a failure.
bool SolveAll(dd::SolverClient& client, const std::vector<std::string>& texts, SolvedDeals& solved,
              host::UiHost& host) {
  // Being static keeps the large result block off the stack; each batch's rows are copied into
  // solved before the next batch overwrites them.
  static ddTablesRes results;
  // The texts are cut into batches of at most ZARVO_MAX_TABLES. With M as that size, batches start
  // at 0, M, 2M and so on, and the last one holds texts.size() - first deals.
  for (size_t first = 0; first < texts.size(); first += ZARVO_MAX_TABLES) {
    const size_t count = std::min<size_t>(ZARVO_MAX_TABLES, texts.size() - first);
    ddTableDealsPBN deals{};
    deals.noOfTables = static_cast<int>(count);
    // snprintf truncates a deal text that is too long for the cards buffer and always terminates
    // it with a null character.
    for (size_t i = 0; i < count; ++i)
      std::snprintf(deals.deals[i].cards, sizeof deals.deals[i].cards, "%s",
                    texts[first + i].c_str());
    // In the solver's CalcAllTablesPBN interface, an all-zero filter leaves no strain out, and
    // mode -1 requests no par computation.
    int filter[5] = {0, 0, 0, 0, 0};
    const int rc = client.CalcAllTablesPBN(&deals, -1, filter, &results, nullptr);
    // A return code of 1 means success; any other code is turned into a message by
    // SolverErrorText.
    if (rc != 1) {
      host.ShowMessage(dd::SolverErrorText(rc));
      return false;
    }
    for (size_t i = 0; i < count; ++i) solved.tables[texts[first + i]] = results.results[i];
  }
  return true;
}

/// The recalculation's library calls, answered from the deals solved already.
dd::DDTableFunctions CachedFunctions(dd::SolverClient& client, const SolvedDeals& solved) {
  dd::DDTableFunctions functions = dd::FromClient(client);
  auto library = functions.calcAllTablesPBN;
  functions.calcAllTablesPBN = [&solved, library](ddTableDealsPBN* deals, int mode, int* filter,
                                                  ddTablesRes* results, allParResults* par) {
    for (int i = 0; i < deals->noOfTables; ++i) {
      const auto found = solved.tables.find(deals->deals[i].cards);
      if (found == solved.tables.end()) return library(deals, mode, filter, results, par);
      results->results[i] = found->second;
    }
    // Each table counts as 20 boards, that is 5 strains times 4 declarers; for example, 3 tables
    // give 60.
    results->noOfBoards = deals->noOfTables * 20;
    return 1;
  };
  return functions;
}

// DealerPar takes a non-const pointer, so it is given a copy of the table. kVul is indexed by vul,
// so TVul values 0 to 3 must mean None, NS, EW and All in that order. A negative result returns
// "", and the deal's line then has no DD columns. Two or more par contracts are joined by commas.
std::string ParLine(dd::SolverClient& client, const ddTableResults& table, model::handtype dealer,
                    model::TVul vul) {
  static constexpr const char* kVul[] = {"None", "NS", "EW", "All"};
  ddTableResults copy = table;
  parResultsDealer par{};
  if (client.DealerPar(&copy, &par, dealer, dd::LibraryVulnerability(kVul[vul])) < 0) return "";
  std::string contracts;
  for (int i = 0; i < par.number; ++i) {
    if (i) contracts += ',';
    contracts += par.contracts[i];
  }
  return "\t" + dd::TableText(table) + "\t" + std::to_string(par.score) + "\t" + contracts;
}

/// Removes the file and its journals; false (reported) when it stays.
bool RemoveOld(const std::string& path, host::UiHost& host) {
  std::error_code error;
  if (Lower(fs::path(path).extension().string()) == ".sql") {
    if (files::RemoveDatabaseFile(path)) return true;
  } else if (fs::remove(path, error)) {
    return true;
  }
  host.ShowMessage("Cannot delete " + path);
  return false;
}

int Run(const Args& args, app::AppState& app) {
  TerminalHost& terminal = Terminal(app);
  terminal.quiet = args.flags.quiet;
  // Both assumptions are derived from the same Answer() result before anything that might ask a
  // question.
  terminal.assumeYes = args.flags.Answer() == true;
  terminal.assumeNo = args.flags.Answer() == false;
  // The --count range is checked here rather than by CLI11; its default of 0 fails this check.
  if (args.count < 1 || args.count > 100000)
    return UsageError("deal", "--count must be a number from 1 to 100000");
  std::uint64_t seed = 0;
  if (args.seed) {
    const std::string& text = *args.seed;
    // from_chars must consume the whole text, so a sign, a space, trailing characters or a value
    // above 2^64 - 1 (reported as result_out_of_range) are all rejected.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || end != text.data() + text.size())
      return UsageError("deal", "--seed must be a whole number from 0 to 18446744073709551615");
  } else {
    std::random_device device;
    // Two random_device draws form a 64-bit seed. It is printed as "Seed:" so the same run can be
    // repeated with --seed.
    seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  const std::string scoring = model::UpperAscii(args.scoring);
  if (scoring != "IMP" && scoring != "MP") return UsageError("deal", "--scoring must be IMP or MP");
  const std::string ext = Lower(fs::path(args.out).extension().string());
  if (ext != ".sql" && ext != ".pbn") return UsageError("deal", "OUT must end in .sql or .pbn");
  if (args.board < 0) return UsageError("deal", "--board must be 1 or more");

  dealer::HandPattern pattern;
  // The seats are placed in the order N, E, S, W, and the first problem found is reported as a
  // usage error.
  for (int seat : {model::North, model::East, model::South, model::West}) {
    const std::string problem = dealer::PlaceHandText(pattern, seat, args.hands[seat]);
    if (!problem.empty()) return UsageError("deal", problem);
  }
  // A pattern set that cannot be completed is exit 1, not a usage error; the completer's own
  // message explains why.
  const dealer::DealCompleter completer(pattern.Hands());
  if (completer.Status() != dealer::CompletionStatus::kOk) {
    app.host.ShowMessage(completer.Message());
    return 1;
  }

  std::error_code error;
  const bool exists = fs::exists(args.out, error);
  // With --append an existing OUT is kept. Without it, the user must confirm the deletion, and a
  // "no" answer or a failed removal ends the run with 1.
  if (exists && !args.append) {
    if (!app.host.AskYesNo("Delete this file\r\n" + args.out)) return 1;
    if (!RemoveOld(args.out, app.host)) return 1;
  }

  // The solver library is loaded only for --dd, and before any deal is written, so a missing
  // library leaves no output file behind.
  std::optional<dd::SolverClient> client;
  if (args.dd) {
    client.emplace(app.host);
    if (!client->Load()) return 1;
  }

  // A ".pbn" is written from a database of its own beside it, removed afterwards.
  const bool pbn = ext == ".pbn";
  // The process ID and the seed in the temporary name keep concurrent runs apart.
  const std::string sqlPath =
      pbn ? (fs::temp_directory_path() /
             ("zarvo-deal-" + std::to_string(seed) + "-" + std::to_string(::getpid()) + ".sql"))
                .string()
          : args.out;
  // A leftover database with the same name is removed so the temporary one starts empty.
  if (pbn) files::RemoveDatabaseFile(sqlPath);
  // The destructor runs on every return after this point and when an exception is thrown. The
  // empty path given for .sql output keeps OUT itself from being deleted.
  struct RemoveAfter {
    std::string path;
    ~RemoveAfter() {
      if (!path.empty()) files::RemoveDatabaseFile(path);
    }
  } removeAfter{pbn ? sqlPath : ""};

  try {
    files::TBDB db(app, sqlPath, false);
    if (!db.IsOpen()) return 1;
    // An explicit --board wins. Otherwise a .pbn run starts at 1, because its temporary database
    // is empty, and a .sql run continues from what FirstBoard finds in OUT.
    int board = args.board > 0 ? args.board : (pbn ? 1 : dealer::FirstBoard(db));
    // All randomness comes from this generator, so equal seeds and arguments give the same deals.
    dealer::DealRandom random(seed);
    std::cout << "Seed: " << seed << "\n";
    std::vector<dealer::CustomDeal> deals;
    deals.reserve(args.count);
    std::vector<std::string> texts;
    // All deals are generated before any solving so that the solver receives the texts in full
    // batches.
    for (int i = 0; i < args.count; ++i) {
      dealer::CustomDeal deal;
      deal.board = board;
      const model::BoardInfo info = model::BoardDealerVul(board);
      deal.dealer = info.dealer;
      deal.vul = info.vul;
      deal.matchPoints = scoring == "MP";
      deal.holdings = completer.Deal(random);
      // The setup text serves both as the printed deal and as the key into solved.tables.
      texts.push_back(model::SetupDealStr(deal.dealer, deal.holdings));
      deals.push_back(deal);
      board = dealer::BoardUp(board);
    }
    SolvedDeals solved;
    // Solving happens before any deal is saved, so a solver failure saves no deals.
    if (client && !SolveAll(*client, texts, solved, app.host)) return 1;
    for (size_t i = 0; i < deals.size(); ++i) {
      std::cout << "Board " << deals[i].board << ": " << texts[i];
      if (client)
        std::cout << ParLine(*client, solved.tables[texts[i]], deals[i].dealer, deals[i].vul);
      std::cout << "\n";
      if (!dealer::SaveCustomDeal(db, deals[i], false)) return 1;
    }
    // RecalcDD is answered from the cached tables, so the DD tables stored in the file match the
    // printed lines without a second solve.
    if (client) dd::RecalcDD(db, CachedFunctions(*client, solved), false);
    // The commit must come before the export because ExportPBN reads the saved deals from db.
    db.Commit();
    if (pbn) {
      files::PbnExportOptions options;
      options.mode = files::pemAllDeals;
      options.showProgress = false;
      // The new deals are appended to an existing PBN only with --append and only if OUT existed
      // before the run.
      options.append = args.append && exists;
      if (!files::ExportPBN(db, args.out, options).written) return 1;
    }
  } catch (const files::DbError& e) {
    std::cerr << "zarvo-cli deal: " << e.what() << "\n";
    return 1;
  }
  // This count is the requested one, which equals the number saved, because any failed save
  // returned earlier.
  std::cout << "Deals written: " << args.count << "\n";
  return 0;
}

const CommandRegistrar reg(
    {"deal", host::TrNoop("random deals under a hand pattern into a .sql or .pbn file"),
     [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
