// zarvo-cli classify: the 47 classification codes of every deal of a file.
#include <iostream>
#include <optional>
#include <string>

#include "analysis/classification.h"
#include "analysis/fixed_player.h"
#include "analysis/lead_verdicts.h"
#include "analysis_command.h"
#include "command.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "model/hands.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

// Help text. The footer below gives the output columns and the exit codes.
const char* const kAbout =
    "Sorts every deal of FILE into the 47 categories of the deal classification, seen from\n"
    "the fixed player: who opened, what was bid, the opener's hand, the overcall, the lead,\n"
    "the result against par and double dummy, and the double-dummy bidding verdict.\n"
    "\n"
    "FILE is a PBN (\".pbn\") or LIN (\".lin\") file, converted first into the deal database\n"
    "of the same name beside it (\".sql\", rebuilt), or a deal database (\".sql\"). The DD\n"
    "tables, par and opening-lead verdicts that deals lack are computed and stored first.";

const char* const kMore =
    "One line per deal, in ID order: ID, the fixed player's seat (1 North .. 4 West, 0 when\n"
    "the fixed player does not play the deal, which is then seen from South) and the 47\n"
    "characters of the codes (\"A\" + value, \"-\" where a category does not apply), separated\n"
    "by tabs. --labels adds a line per set category: tab, number, name, letter, label.\n"
    "The fixed player and the points measure default to the file's. No Player rows are\n"
    "written. Exit code 0 on success, 1 when FILE cannot be read or the solver library is\n"
    "missing, 2 for usage errors.";

// --threads and --points are kept as text so that Run can turn a bad value into a usage error
// (exit 2).
struct Args {
  std::string file;
  DealSelection selection;
  std::optional<std::string> points;
  bool labels = false;
  std::optional<std::string> threads;
  bool quiet = false;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  AddDealSelection(cli, args.selection);
  cli.add_option("--points", args.points, "the points measure of the hands for this run")
      ->type_name("TP|KR|HCP|LTC");
  cli.add_flag("--labels", args.labels, "add the label of every set category");
  AddThreadsOption(cli, args.threads);
  cli.add_flag("-q,--quiet", args.quiet, "no progress or messages; only the codes");
}

// TP (HCP plus length points) 0, KR 2, HCP 3, LTC (losers) 4.
std::optional<int> PointsMeasure(const std::string& text) {
  // TP has no named constant here and is the literal 0, which is also what FilePointsMeasure falls
  // back to.
  if (text == "TP") return 0;
  if (text == "KR") return model::kPtKaplanRubens;
  if (text == "HCP") return model::kPtHcp;
  if (text == "LTC") return model::kPtLosers;
  return std::nullopt;
}

// Reads Data(0, "PtType") and needs the whole text to be a number. "3" gives 3; "3x" stops at end
// 1 of 2 and gives 0; "" or an out-of-range value throws and gives 0.
int FilePointsMeasure(files::TBridgeINI& session) {
  const std::string text = session.FetchData("0", "PtType", "0");
  try {
    size_t end = 0;
    const int value = std::stoi(text, &end);
    return end == text.size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// A category with a negative value (shown as "-") is left out, so only set categories get a line.
void PrintLabels(const std::string& codes) {
  for (int k = 0; k < analysis::kFilterCodeCount; ++k) {
    const int value = analysis::CodeValue(codes, k);
    if (value < 0) continue;
    std::cout << '\t' << k << '\t' << analysis::FilterCodeName(k) << '\t' << codes[k] << '\t'
              << analysis::FilterValueLabel(k, value) << '\n';
  }
}

int Run(const Args& args, app::AppState& app) {
  const std::optional<int> threads = ParseThreads(args.threads);
  if (!threads) return UsageError("classify", "not a number of threads: '" + *args.threads + "'");
  std::optional<int> points;
  if (args.points) {
    points = PointsMeasure(*args.points);
    if (!points) return UsageError("classify", "--points takes TP, KR, HCP or LTC");
  }
  const std::optional<CheckedSelection> selection = CheckSelection("classify", args.selection);
  // CheckSelection has already printed the usage error, so only the status is left to return.
  if (!selection) return 2;
  TerminalHost& terminal = Terminal(app);
  terminal.quiet = args.quiet;
  // Quiet turns off the progress display as well as the messages.
  terminal.showProgress = !terminal.quiet;

  // RunOnCompletedFile converts or opens FILE and fills in the missing DD tables and par before
  // this callback runs.
  return RunOnCompletedFile(
      "classify", args.file, *threads, false, app,
      [&](files::TBridgeINI& session, dd::SolverClient& client, const CompletedRun& run) {
        // Lead verdicts are computed only when completing the file was not aborted.
        if (!run.summary.aborted) analysis::JudgeOpeningLeads(session, client);
        const std::string fixedPlayer = FixedPlayerOf(session, *selection);
        files::TFillRecord record(app);
        // --points replaces the file's measure for this run only; nothing is written back.
        record.PtType = points ? *points : FilePointsMeasure(session);
        ForEachDeal(session, *selection, record, [&](const std::string& id, bool valid) {
          const analysis::TFixedPlayerSeat found =
              analysis::FindFixedPlayer(analysis::PlayerNames(record), fixedPlayer);
          // When the fixed player is not at the table, the deal is judged from South, but the seat
          // column prints 0 instead of a seat number from 1 to 4.
          const int bottomSeat = found.found ? found.seat : model::South;
          analysis::TClassification classification;
          // A deal that did not read keeps a default-built classification and still gets its
          // output line.
          if (valid) classification = analysis::ClassifyDeal(record, bottomSeat);
          if (classification.contractError) app.host.ShowMessage("final contract error");
          if (classification.verdict.undecided) {
            app.host.ShowMessage(analysis::UndecidedMessage(id));
          }
          std::cout << id << '\t' << (found.found ? found.seat + 1 : 0) << '\t'
                    << classification.codes << '\n';
          if (args.labels) PrintLabels(classification.codes);
        });
        // An interrupt has priority; otherwise any failed solver call during completion makes the
        // exit status 1.
        if (InterruptAsEscape::Signal() != 0) return InterruptAsEscape::ExitCode();
        return run.summary.failedCalls > 0 ? 1 : 0;
      });
}

CommandRegistrar reg({"classify",
                      host::TrNoop("the 47 classification codes of every deal of a file"),
                      [](CLI::App& cli) { return Declared<Args>(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
