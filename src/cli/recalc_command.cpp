/*
 * Runs the recalc and dd-file command and the common start of every command that works on a file's
 * double-dummy results. DeclareRecalc keeps the arguments in a shared Args that both the parser
 * and the returned action use. Run validates --threads, sets the terminal's quiet and progress
 * state, and passes a printing callback to RunOnCompletedFile. That function validates the file,
 * loads the solver library, opens the session, completes or recalculates tables and pars while
 * timing it, then calls the callback on the open session. The exit code is 0 on success, 1 on
 * failure, 2 for usage errors, or the interrupt's code.
 */
#include "recalc_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "command.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/ascii_text.h"

namespace zarvo::cli {

namespace fs = std::filesystem;

namespace {

const char* const kAbout =
    "Completes the double-dummy tables and par results of every deal of FILE, as the\n"
    "program does before it analyses a file: the deals without a table are solved, 32 per\n"
    "call of the solver library and once for all tables of a board; then the par of every\n"
    "deal without a final par score. Deals that have both cost nothing.\n"
    "\n"
    "FILE is a PBN (\".pbn\") or LIN (\".lin\") file, converted first into the deal database\n"
    "of the same name beside it (\".sql\", rebuilt), or a deal database (\".sql\"). The\n"
    "results are stored in the deal database.";

const char* const kMore =
    "Prints the number of deals, the tables and pars computed, the deal errors, the library\n"
    "calls and the time taken. Progress goes to standard error. Every library call's tables\n"
    "are stored at once; Ctrl+C (SIGINT) or SIGTERM stops the run after the call in hand,\n"
    "keeps what was computed and exits with 130; a rerun computes the rest.\n"
    "Exit code 0 on success, 1 when FILE cannot be read, the solver library is missing, or\n"
    "the run was stopped (five deal errors) or a library call failed; 2 for usage errors.";

struct Args {
  std::string name;
  std::string file;
  bool force = false;
  // The raw --threads text is kept unparsed, so Run can report a bad value as a usage error that
  // quotes it.
  std::optional<std::string> threads;
  bool quiet = false;
};

void DeclareArgs(CLI::App& cli, Args& args, const std::string& forceFlag) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("FILE", args.file)->required();
  cli.add_flag(forceFlag, args.force,
               "recalculate every table and par (\"Recalculate DD results\")");
  AddThreadsOption(cli, args.threads);
  cli.add_flag("-q,--quiet", args.quiet, "no progress or messages; only the counts");
}

int Run(const Args& args, app::AppState& app) {
  const std::optional<int> threads = ParseThreads(args.threads);
  // ParseThreads returns nothing only when a value was given, so args.threads is always set here.
  if (!threads) return UsageError(args.name, "not a number of threads: '" + *args.threads + "'");
  TerminalHost& terminal = Terminal(app);
  terminal.quiet = args.quiet;
  // Progress is shown exactly when the run is not quiet.
  terminal.showProgress = !terminal.quiet;

  return RunOnCompletedFile(
      args.name, args.file, *threads, args.force, app,
      [](files::TBridgeINI& session, dd::SolverClient&, const CompletedRun& run) {
        const dd::RecalcSummary& summary = run.summary;
        char time[32];
        // Seconds with two decimals: a run of 3.14159 s prints "3.14".
        std::snprintf(time, sizeof time, "%.2f", run.seconds);
        std::cout << "Deals: " << session.CountRows("Game") << "\n"
                  << "Tables computed: " << summary.tablesWritten << "\n"
                  << "Pars computed: " << summary.parsWritten << "\n"
                  << "Deal errors: " << summary.dealErrors << "\n"
                  << "Library calls: " << summary.libraryCalls << " (" << summary.dealsSolved
                  << " distinct deals)\n"
                  << "Time: " << time << " s\n";
        if (summary.aborted) std::cout << "Stopped before the end.\n";
        // A stop caused by a pending signal ends with the interrupt's exit code; a stop with no
        // signal (after deal errors) or any failed library call gives 1.
        if (summary.aborted && InterruptAsEscape::Signal() != 0)
          return InterruptAsEscape::ExitCode();
        return summary.aborted || summary.failedCalls > 0 ? 1 : 0;
      });
}

}  // namespace

std::optional<int> ParseThreads(const std::optional<std::string>& value) {
  // An absent --threads gives 0, which RunOnCompletedFile treats as "leave the library's thread
  // count alone".
  if (!value) return 0;
  const std::string& text = *value;
  // The three-digit limit keeps std::stoi from overflowing and bounds the value to 1..999: "0" and
  // "000" fail the < 1 test, "12a" fails the digit test and "1000" fails the length test.
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      std::stoi(text) < 1) {
    return std::nullopt;
  }
  return std::stoi(text);
}

int RunOnCompletedFile(const std::string& name, const std::string& file, int threads, bool force,
                       app::AppState& app, const CompletedFileWork& work) {
  std::error_code error;
  // The error_code overload means an unreadable path is reported as not found instead of throwing.
  if (!fs::is_regular_file(file, error)) {
    std::cerr << ForTerminal(host::Fill(host::Tr("File not found:  %1"), {file})) << "\n";
    return 1;
  }
  // The extension is compared in lower case, so "DEALS.PBN" is accepted.
  const std::string ext = model::LowerAscii(fs::path(file).extension().string());
  if (ext != ".pbn" && ext != ".lin" && ext != ".sql") {
    std::cerr << "Only .PBN, .LIN and .SQL files can be read.\n";
    return 1;
  }

  // libzarvo.so from this program's folder, else from the standard search path.
  dd::SolverClient client(app.host);
  // Without the solver library nothing can be computed, so the command fails with 1 before the
  // file is opened.
  if (!client.Load()) return 1;
  if (threads > 0) client.SetMaxThreads(threads);
  const dd::DDTableFunctions solver = dd::FromClient(client);

  try {
    // Opening happens inside the try block, so database errors while opening, converting,
    // computing or in `work` are reported with the command name and exit code 1.
    files::TBridgeINI session(app, file, false);
    if (!session.IsOpen()) return 1;
    session.ShowErrors();

    // Timing starts after the file is open, so converting a PBN or LIN file is not part of the
    // reported seconds.
    const auto start = std::chrono::steady_clock::now();
    // Ctrl+C stops the run as Escape does in the window: after the library call in hand, with
    // every finished batch kept in the file.
    InterruptAsEscape interrupt;
    CompletedRun run;
    // With force every table and par is recomputed by RecalcDDResults; otherwise RecalcDD fills in
    // only what is missing.
    run.summary = force ? dd::RecalcDDResults(session, solver) : dd::RecalcDD(session, solver);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return work(session, client, run);
  } catch (const files::DbError& e) {
    std::cerr << "zarvo-cli " << name << ": " << e.what() << "\n";
    return 1;
  }
}

Action DeclareRecalc(CLI::App& cli, const std::string& name, const std::string& forceFlag) {
  // Held by a shared pointer, so the argument storage the parser writes into stays alive inside
  // the returned action after DeclareRecalc returns.
  auto args = std::make_shared<Args>();
  args->name = name;
  DeclareArgs(cli, *args, forceFlag);
  return [args](app::AppState& app) { return Run(*args, app); };
}

void AddThreadsOption(CLI::App& cli, std::optional<std::string>& threads) {
  cli.add_option("--threads", threads, "at most N solver threads (default: one per core)")
      ->type_name("N");
}

}  // namespace zarvo::cli
