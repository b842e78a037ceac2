// zarvo-cli download: fetches a player's hand list of a period from the online bridge service
// and reads it into a new deal database, as the download window does with the browser.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "command.h"
#include "ddb_command.h"
#include "file_command.h"
#include "web/bbo_download.h"
#include "web/download_period.h"
#include "web/http_client.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

// Help description; the --period numbers it lists are checked against web::kPeriodCount in
// Declare.
const char* const kAbout =
    "Fetches the hand list of the online bridge service for PLAYER and a period, and reads\n"
    "it into a new deal database as the download window does.\n"
    "\n"
    "The period is one of the window's ten (--period: 0 Today, 1 Yesterday, 2 the last 7\n"
    "days, 3 the last 14 days, 4 the current month, 5..9 the five months before it), or the\n"
    "days --from through --to. Local times are turned into UTC with the system's offset\n"
    "(TZ); --now sets the local time the period is counted from.\n"
    "\n"
    "Prints \"Request:\" and \"Period:\", then fetches the list (with --request-only it stops\n"
    "there) and prints the database, the user, the number of deals and the problems found.\n"
    "The service needs a login: --cookies names a cookie file (Netscape format, as browsers\n"
    "export it) that is read, never written nor shown. The database is OUT (default: the\n"
    "name the window proposes, PLAYER and the period, in the working folder).";

// period stays -1 when --period is absent, which Run treats as "use --from and --to". monthName
// keeps the literal "yes" or "no" that CLI11 has checked.
struct Args {
  std::string player;
  int period = -1;
  std::string from;
  std::string to;
  std::string monthName = "yes";
  std::string now;
  std::string out;
  std::string baseUrl;
  std::string cookies;
  bool requestOnly = false;
  FileFlags flags;
};

// --from and --to each require the other and both exclude --period, so after parsing Run only has
// to catch the case where none of them was given.
void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("--player", args.player, "the player's name on the service")->required();
  auto* period = cli.add_option("--period", args.period, "0..9, see above")
                     ->check(CLI::Range(0, web::kPeriodCount - 1));
  auto* from = cli.add_option("--from", args.from, "first day, YYYY-MM-DD");
  auto* to = cli.add_option("--to", args.to, "last day, YYYY-MM-DD");
  from->needs(to);
  to->needs(from);
  period->excludes(from);
  period->excludes(to);
  cli.add_option("--month-name", args.monthName, "month name in the period of a month (yes, no)")
      ->check(CLI::IsMember({"yes", "no"}));
  cli.add_option("--now", args.now, "the local time, \"YYYY-MM-DD HH:MM\"");
  cli.add_option("--out", args.out, "the new deal database (.sql)");
  cli.add_option("--base-url", args.baseUrl, "send every request to this server instead");
  cli.add_option("--cookies", args.cookies, "a cookie file with the login");
  cli.add_flag("--request-only", args.requestOnly, "print the request and the period only");
  AddQuietFlag(cli, args.flags, "print no messages on standard error");
}

/// A folder of its own for the fetched list, removed with the object.
class TempFolder {
 public:
  // The folder name comes from a single random_device draw. create_directories is called without
  // an error code, so a failure throws instead of leaving a missing folder.
  TempFolder() {
    std::random_device rd;
    m_path = fs::temp_directory_path() / ("zarvo-download-" + std::to_string(rd()));
    fs::create_directories(m_path);
  }
  // remove_all takes an error code, so a failed cleanup is ignored rather than thrown from the
  // destructor.
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

int Run(const Args& args, app::AppState& app) {
  const std::string name = "download";
  if (args.period < 0 && args.from.empty())
    return UsageError(name, "give --period or --from and --to");
  // By default the period is counted from the current local time; --now fixes it, which makes the
  // request repeatable.
  web::LocalMoment now = web::CurrentLocalMoment();
  if (!args.now.empty()) {
    const auto moment = web::LocalMomentFromText(args.now);
    if (!moment) return UsageError(name, "--now is no \"YYYY-MM-DD HH:MM\": " + args.now);
    now = *moment;
  }
  web::PeriodWindow window;
  if (args.period >= 0) {
    window = web::PeriodTimes(args.period, now, args.monthName == "yes");
  } else {
    const auto from = web::DateFromText(args.from, now);
    const auto to = web::DateFromText(args.to, now);
    if (!from || !to) return UsageError(name, "--from and --to take dates as YYYY-MM-DD");
    window = web::RangeTimes(*from, *to);
    // Equal start and end times are rejected as well as reversed ones.
    if (window.endTime <= window.startTime) return UsageError(name, "--to is before --from");
  }

  FileCommandContext ctx(Terminal(app), args.flags);
  ctx.app.web.baseOverride = args.baseUrl;
  const std::string url =
      web::HandListRequest(ctx.app.web, args.player, window.startTime, window.endTime);
  std::cout << "Request: " << url << "\n"
            << "Period: " << window.label << "\n"
            << std::flush;
  // --request-only returns before the cookie check and before any network traffic.
  if (args.requestOnly) return 0;

  std::error_code error;
  // The error_code overload keeps an unreadable path from throwing; a missing file or a folder
  // gives exit 1.
  if (!args.cookies.empty() && !fs::is_regular_file(args.cookies, error)) {
    std::cerr << "The cookie file cannot be read.\n";
    return 1;
  }
  web::HttpOptions options;
  options.cookieFile = args.cookies;
  const auto client = web::MakeCurlHttpClient(options);
  const web::HttpResponse page = client->Get(url);
  if (!page.Ok()) {
    std::cerr << "The hand list could not be fetched: " << web::FailureText(page) << "\n"
              << PlainLines(web::kUnableToDownloadMessage) << "\n";
    return 1;
  }
  // The folder lives until Run returns, so the list file is still there while ReadBBOddb reads it
  // and is removed afterwards.
  TempFolder folder;
  const std::string listPath = web::HandListPath(folder.Path().string());
  {
    std::ofstream list(listPath, std::ios::binary);
    list << page.body;
    if (!list.flush()) {
      std::cerr << PlainLines(web::kDownloadErrorMessage) << "\n";
      return 1;
    }
  }
  // The default name is relative, so it lands in the working folder, as in "PLAYER LABEL.sql" with
  // the period's label.
  const std::string out = args.out.empty() ? args.player + " " + window.label + ".sql" : args.out;
  const web::BBOddbResult result = web::ReadBBOddb(ctx.app, listPath, out, false);
  if (!result.ok) {
    std::cerr << PlainLines(web::kUnableToDownloadMessage) << "\n";
    return 1;
  }
  PrintHandListSummary(result, std::cout);
  return 0;
}

CommandRegistrar reg(
    {"download", host::TrNoop("fetch a player's hand list of a period into a new deal database"),
     [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
