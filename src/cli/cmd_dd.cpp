// zarvo-cli dd: double-dummy tables and par of PBN deal texts, one per line.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "dd/deal_check.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "model/ascii_text.h"
#include "model/cards.h"

namespace zarvo::cli {
namespace {

// Help text. Bad options are usage errors with status 2, and a run with any failed line exits with
// 1.
const char* const kAbout =
    "Reads one PBN deal text per line (\"N:AKQ.T98.765.432 ...\") from FILE or standard input\n"
    "and prints for each: the deal text as given, a TAB, the 20-character double-dummy table\n"
    "(North, East, South, West; within a seat clubs, diamonds, hearts, spades, no-trump;\n"
    "0..9 and A..D for 10..13), a TAB, the par score from North-South's view, a TAB, and the\n"
    "par contracts separated by commas.";

// A FILE of "-", the default, reads standard input.
struct Args {
  std::optional<std::string> threads;
  std::optional<std::string> dealer;
  std::optional<std::string> vul;
  bool stats = false;
  std::string file = "-";
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("--threads", args.threads,
                 "worker threads of the solver (0 = one per core; default 0)")
      ->type_name("N");
  cli.add_option("--dealer", args.dealer,
                 "N, E, S or W (default: the first seat of each deal text)")
      ->type_name("SEAT");
  cli.add_option("--vul", args.vul, "None, NS, EW or All (default None)")->type_name("V");
  cli.add_flag("--stats", args.stats,
               "on standard error: number of deals, total seconds, the per-deal median,\n"
               "90th percentile and maximum in milliseconds, and the nodes searched\n"
               "(each deal is then solved by its own call, so it can be timed)");
  cli.add_option("FILE|-", args.file);
}

/// Seat 0..3 of a seat letter in either case; -1 for any other character.
int SeatOf(char c) {
  // 'e' becomes 'E', then SeatIndex gives its seat. Any other letter gives -1, which callers test
  // for.
  return model::SeatIndex(model::AsciiUpper(c));
}

/// The words --vul takes, in any case.
bool IsVulWord(const std::string& text) {
  // Besides the four words in the help, "-" and "both" are also taken.
  const std::string word = model::LowerAscii(text);
  return word == "none" || word == "-" || word == "all" || word == "both" || word == "ns" ||
         word == "ew";
}

// One input line. `table` starts zeroed, `solved` stays false until the solver fills it, and `ms`
// is its share of the call's time.
struct Job {
  std::string text;
  int line = 0;  ///< 1-based line of the input
  ddTableResults table{};
  bool solved = false;
  double ms = 0;
};

int Run(const Args& args, app::AppState& app) {
  int threads = 0, dealer = -1, vul = 0;
  const bool stats = args.stats;
  const std::string& file = args.file;
  if (args.threads) {
    try {
      // stoi throws when the text does not start with a number, which becomes a usage error.
      threads = std::stoi(*args.threads);
    } catch (...) {
      return UsageError("dd", "--threads needs a number");
    }
    if (threads < 0) return UsageError("dd", "--threads needs a number of 0 or more");
  }
  if (args.dealer) {
    const std::string& seat = *args.dealer;
    dealer = seat.size() == 1 ? SeatOf(seat[0]) : -1;
    if (dealer < 0) return UsageError("dd", "--dealer must be N, E, S or W");
  }
  if (args.vul) {
    if (!IsVulWord(*args.vul)) return UsageError("dd", "--vul must be None, NS, EW or All");
    vul = dd::LibraryVulnerability(*args.vul);
  }

  std::ifstream in;
  if (file != "-") {
    // A folder opens like a file and then reads as nothing at all.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
      app.host.ShowMessage("Cannot open " + file + ": it is a folder");
      return 1;
    }
    // A file that cannot be opened is reported with the system's reason and gives exit 1.
    in.open(file);
    if (!in) {
      app.host.ShowMessage("Cannot open " + file + ": " + std::strerror(errno));
      return 1;
    }
  }
  std::istream& input = file == "-" ? std::cin : in;
  std::vector<Job> jobs;
  for (std::string line; std::getline(input, line);) {
    // Line numbers are set before blank lines are removed, so messages point at the real line of
    // the input.
    std::string text = model::Trim(line);
    jobs.push_back(Job{text, static_cast<int>(jobs.size()) + 1});
  }
  // Only bad() counts as an error; reaching end of file normally ends the loop with only eof and
  // fail set.
  if (input.bad()) {
    app.host.ShowMessage("Cannot read " + (file == "-" ? std::string("standard input") : file));
    return 1;
  }
  std::erase_if(jobs, [](const Job& job) { return job.text.empty(); });

  dd::SolverClient client(app.host);
  // Load reports a missing library itself; the run then exits with 1.
  if (!client.Load()) return 1;
  client.SetMaxThreads(threads);

  // A text the library would refuse is reported with its line and left out, so that it does
  // not cost the other deals of its batch.
  std::vector<size_t> good;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const dd::DealCheck check = dd::CheckTableDeal(jobs[i].text);
    if (check.Ok()) {
      good.push_back(i);
    } else {
      app.host.ShowMessage("Line " + std::to_string(jobs[i].line) + ": " + check.Message());
    }
  }

  // Batches of up to 32 deals; one deal a call when it must be timed. A batch the library
  // still refuses is redone deal by deal, so only the deal at fault is lost.
  const size_t batch = stats ? 1 : ZARVO_MAX_TABLES;
  // Nodes are counted from here, so the figure in the statistics covers only this run.
  const unsigned long long nodesBefore = client.NodesSearched();
  const auto start = std::chrono::steady_clock::now();
  // Solves `count` checked deals starting at position `first` of `good`, and returns the library
  // code, 1 meaning success. snprintf cuts each text to the size of the cards buffer. Time is
  // split evenly: 32 deals in 64 ms give each 2 ms.
  auto solve = [&](size_t first, size_t count) {
    ddTableDealsPBN deals{};
    deals.noOfTables = int(count);
    for (size_t i = 0; i < count; ++i)
      std::snprintf(deals.deals[i].cards, sizeof(deals.deals[i].cards), "%s",
                    jobs[good[first + i]].text.c_str());
    // All zeros leaves no strain filtered out, so every one of the five strains is solved.
    int filter[5] = {0, 0, 0, 0, 0};
    static ddTablesRes results;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = client.CalcAllTablesPBN(&deals, -1, filter, &results, nullptr);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (rc != 1) return rc;
    for (size_t i = 0; i < count; ++i) {
      Job& job = jobs[good[first + i]];
      job.table = results.results[i];
      job.solved = true;
      job.ms = ms / double(count);
    }
    return rc;
  };
  // When a batch fails, each of its deals is solved alone and only those that still fail are
  // reported. A batch of one is reported at once, with no second try.
  for (size_t first = 0; first < good.size(); first += batch) {
    const size_t count = std::min(batch, good.size() - first);
    const int rc = solve(first, count);
    if (rc == 1) continue;
    for (size_t i = 0; i < count; ++i) {
      const int one = count > 1 ? solve(first + i, 1) : rc;
      if (one != 1) {
        app.host.ShowMessage("Line " + std::to_string(jobs[good[first + i]].line) + ": " +
                             dd::SolverErrorText(one));
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int failures = 0;
  for (auto& job : jobs) {
    if (!job.solved) {
      ++failures;
      continue;
    }
    // "E:..." takes its dealer from the first letter, and a text without "X:" uses 0. A bad letter
    // gives -1, which std::max turns into 0; --dealer overrides both.
    const int seat = job.text.size() > 1 && job.text[1] == ':' ? SeatOf(job.text[0]) : 0;
    parResultsDealer par{};
    // A negative return is an error, so the line is counted as a failure and is not printed.
    if (client.DealerPar(&job.table, &par, dealer >= 0 ? dealer : std::max(seat, 0), vul) < 0) {
      app.host.ShowMessage("Line " + std::to_string(job.line) + ": Error calculating DD results");
      ++failures;
      continue;
    }
    std::string contracts;
    // Joins the par contracts with commas. With no par contracts the last column is empty.
    for (int i = 0; i < par.number; ++i) {
      if (i) contracts += ',';
      contracts += par.contracts[i];
    }
    std::cout << job.text << '\t' << dd::TableText(job.table) << '\t' << par.score << '\t'
              << contracts << '\n';
  }
  // Standard output is flushed before the statistics go to standard error, so the tables come
  // first when both streams share one terminal.
  std::cout.flush();

  if (stats) {
    std::vector<double> ms;
    for (const auto& job : jobs)
      if (job.solved) ms.push_back(job.ms);
    std::sort(ms.begin(), ms.end());
    // Nearest rank after rounding: the index is q*(n-1)+0.5, cut down. With 10 deals, the median
    // takes index 5 and p90 takes index 8.
    auto at = [&](double q) {
      return ms.empty() ? 0.0
                        : ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))];
    };
    char line[256];
    std::snprintf(line, sizeof(line),
                  "deals %zu, total %.2f s, per deal median %.1f ms, p90 %.1f ms, max %.1f ms, "
                  "nodes %llu\n",
                  ms.size(), seconds, at(0.5), at(0.9), ms.empty() ? 0.0 : ms.back(),
                  client.NodesSearched() - nodesBefore);
    std::cerr << line;
  }
  // Lines refused by the check are never solved, so they count as failures here along with solver
  // and par errors.
  return failures ? 1 : 0;
}

const CommandRegistrar reg({"dd", host::TrNoop("double-dummy tables and par of PBN deal texts"),
                            [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
