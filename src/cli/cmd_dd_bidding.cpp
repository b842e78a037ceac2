// zarvo-cli dd-bidding: the double-dummy verdict on the auction of every deal of a file.
#include <iostream>
#include <optional>
#include <string>

#include "analysis/dd_bidding.h"
#include "analysis/fixed_player.h"
#include "analysis_command.h"
#include "command.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "model/bids.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

// Help description that Declare installs for the command; kMore below becomes the help footer.
const char* const kAbout =
    "Judges the auction of every deal of FILE against the double-dummy truth, from the fixed\n"
    "player's side: was par bid, or which side missed a partial, game, slam, sacrifice or\n"
    "double, overbid, or played from the wrong hand.\n"
    "\n"
    "FILE is a PBN (\".pbn\") or LIN (\".lin\") file, converted first into the deal database\n"
    "of the same name beside it (\".sql\", rebuilt), or a deal database (\".sql\"). The DD\n"
    "tables and par that deals lack are computed and stored first, as `recalc` does.";

// The output format described here is the one PrintVerdict writes, so a change to either should be
// matched in the other.
const char* const kMore =
    "One line per deal, in ID order: ID, verdict (\"00\" .. \"22\", \"-01\" for none), its label,\n"
    "the contract with the declarer's letter (\"4SX N\", \"Pass\"), the declarer's DD tricks,\n"
    "the par score and the DD score of the contract (both from the declarer's side), separated\n"
    "by tabs. --explain adds the deciding rule and each side's best and highest contracts.\n"
    "The fixed player's side is \"We\"; the fixed player defaults to the file's, and a deal\n"
    "the fixed player does not play is seen from South.\n"
    "Exit code 0 on success, 1 when FILE cannot be read or the solver library is missing,\n"
    "2 for usage errors.";

// Filled by CLI11 through the bindings made in Declare, then read by Run; threads is an optional
// string so that an absent --threads can be told apart from a given value, which Run hands
// unparsed to ParseThreads.
struct Args {
  std::string file;
  DealSelection selection;
  bool explain = false;
  std::optional<std::string> threads;
  bool quiet = false;
};

// The option bindings keep references into args, so args must outlive the parsing of the command
// line.
void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  AddDealSelection(cli, args.selection);
  cli.add_flag("--explain", args.explain, "add the deciding rule and both sides' contracts");
  AddThreadsOption(cli, args.threads);
  cli.add_flag("-q,--quiet", args.quiet, "no progress or messages; only the verdicts");
}

// A passed-out deal prints "Pass". Any other value that is not a contract bid prints "-".
// Otherwise the text is the contract, a space and the declarer's letter, as in "4SX N".
std::string ContractText(const files::TFillRecord& record) {
  if (record.Contract == model::kBidPass) return "Pass";
  if (!model::IsContractBid(record.Contract)) return "-";
  return model::FinalBidStrXX(record.Contract) + " " + model::HandtoStr(record.Declarer);
}

// Gives one side's best and highest contracts with their scores, as in "NS best 4S 420 high 5S
// -50"; the lambda prints "Pass" for a pass bid instead of formatting it as a contract.
std::string SideText(const char* name, const analysis::TSideContracts& side) {
  auto contract = [](model::TBid bid) {
    return bid == model::kBidPass ? std::string("Pass") : model::FinalBidStrXX(bid);
  };
  return std::string(name) + " best " + contract(side.best) + " " + std::to_string(side.bestScore) +
         " high " + contract(side.high) + " " + std::to_string(side.highScore);
}

// Writes one tab-separated line per deal. The contract column is "-" for an invalid deal or a
// record whose ResultText is "-", and the three number columns are "-" when no verdict was
// reached.
void PrintVerdict(const std::string& id, const files::TFillRecord& record, bool valid,
                  const analysis::TVerdict& verdict, bool explain) {
  std::cout << id << '\t' << analysis::VerdictCode(verdict.value) << '\t'
            << analysis::VerdictLabel(verdict.value) << '\t'
            << (valid && record.ResultText != "-" ? ContractText(record) : "-");
  const bool judged = verdict.value != analysis::kNoVerdict;
  if (judged) {
    std::cout << '\t' << verdict.tricks << '\t' << verdict.par << '\t' << verdict.act;
  } else {
    std::cout << "\t-\t-\t-";
  }
  if (explain) {
    // A SideCode of 1 is read as North-South, so the declaring side is labelled NS and the
    // defenders EW; any other code swaps the two labels.
    const bool ns = model::SideCode(record.Declarer) == 1;
    // With an empty deciding rule, only "-" is added and the two side columns are left out, so
    // explained lines do not all have the same number of columns.
    std::cout << '\t' << (verdict.step.empty() ? "-" : verdict.step);
    if (!verdict.step.empty()) {
      std::cout << '\t' << SideText(ns ? "NS" : "EW", verdict.declaring) << '\t'
                << SideText(ns ? "EW" : "NS", verdict.defending);
    }
  }
  std::cout << '\n';
}

// Usage problems are checked before the file is opened: a bad thread count goes through
// UsageError, and a failed selection check returns 2 directly.
int Run(const Args& args, app::AppState& app) {
  const std::optional<int> threads = ParseThreads(args.threads);
  // Dereferencing args.threads here relies on ParseThreads failing only for a value that was
  // actually given.
  if (!threads) return UsageError("dd-bidding", "not a number of threads: '" + *args.threads + "'");
  const std::optional<CheckedSelection> selection = CheckSelection("dd-bidding", args.selection);
  if (!selection) return 2;
  TerminalHost& terminal = Terminal(app);
  terminal.quiet = args.quiet;
  terminal.showProgress = !terminal.quiet;

  return RunOnCompletedFile(
      "dd-bidding", args.file, *threads, false, app,
      [&](files::TBridgeINI& session, dd::SolverClient&, const CompletedRun& run) {
        // The fixed player is looked up once for the whole run and reused for every deal.
        const std::string fixedPlayer = FixedPlayerOf(session, *selection);
        // One record is shared by all deals: ForEachDeal receives it, and the callback reads the
        // current deal's data from it rather than from a parameter.
        files::TFillRecord record(app);
        ForEachDeal(session, *selection, record, [&](const std::string& id, bool valid) {
          const int bottomSeat = analysis::FixedPlayerSeat(record, fixedPlayer);
          // An invalid deal gets a default-constructed verdict and is still printed, so every
          // selected ID yields a line.
          const analysis::TVerdict verdict =
              valid ? analysis::DDBiddingVerdict(record, bottomSeat) : analysis::TVerdict{};
          // An undecided verdict adds a message through the host, but the deal's line is still
          // printed after it.
          if (verdict.undecided) app.host.ShowMessage(analysis::UndecidedMessage(id));
          PrintVerdict(id, record, valid, verdict, args.explain);
        });
        // An interrupt takes precedence over the solver outcome when the exit code is chosen.
        if (InterruptAsEscape::Signal() != 0) return InterruptAsEscape::ExitCode();
        // The exit code is 1 when any solver call failed while the file was being completed, even
        // though the verdicts were printed.
        return run.summary.failedCalls > 0 ? 1 : 0;
      });
}

// The static registrar adds the command when the program starts; the Declared helper ties together
// Args, Declare and Run.
CommandRegistrar reg({"dd-bidding",
                      host::TrNoop("the double-dummy verdict on the auction of every deal"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
