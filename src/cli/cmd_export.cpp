// zarvo-cli export: writes the deals of a bridge file as a PBN file.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "command.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/pbn_export.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/ascii_text.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

// Help description; the conversion of .pbn and .lin input in a temporary folder that it mentions
// happens in Run.
const char* const kAbout =
    "Writes the deals of IN as the PBN file OUT.pbn (CR LF line ends), as the program's\n"
    "Save commands do: every deal in ID order, or one deal, or the listed deals.\n"
    "\n"
    "IN is a PBN (\".pbn\") or LIN (\".lin\") file, converted for the export in a temporary\n"
    "folder (nothing is written beside it), or a deal database (\".sql\").";

const char* const kMore =
    "Prints the number of deals written. Exit code 0 on success, 1 when IN cannot be read,\n"
    "holds none of the deals asked for, or OUT.pbn cannot be written; 2 for usage errors.";

struct Args {
  std::string in;
  std::string out;
  std::optional<std::string> deal;
  std::optional<std::string> ids;
  bool jack = false;
  bool yes = false;
  bool quiet = false;
  bool progress = false;
};

// --ids excludes --deal, so Run sees at most one of them when choosing the export mode.
void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer(kMore);
  cli.add_option("IN", args.in)->required();
  cli.add_option("OUT.pbn", args.out)->required();
  CLI::Option* deal =
      cli.add_option("--deal", args.deal, "only the deal with this ID")->type_name("ID");
  cli.add_option("--ids", args.ids, "the deals with these IDs (comma-separated), in ID order")
      ->type_name("LIST")
      ->excludes(deal);
  cli.add_flag("--jack", args.jack,
               "the form read by the bridge program Jack: after the play only the par\n"
               "result, the DD table (no-trump written N) and the scores");
  cli.add_flag("-y,--yes", args.yes, "replace an existing OUT.pbn without asking");
  cli.add_flag("-q,--quiet", args.quiet, "no messages");
  cli.add_flag("--progress", args.progress, "show progress on standard error");
}

// Splits at commas and drops empty pieces: "12,7" gives {"12","7"}, "1,,3," gives {"1","3"} and ""
// gives nothing. The loop runs once more after the last comma, because start may equal
// text.size().
std::vector<std::string> SplitIDs(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string id = text.substr(start, end - start);
    if (!id.empty()) ids.push_back(id);
    start = end + 1;
  }
  return ids;
}

// Only ASCII digits count, so signs, spaces and the empty string are rejected.
bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return c >= '0' && c <= '9'; });
}

/// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  // The process ID together with a random draw makes the folder name. Copying is deleted so that
  // only one object's destructor removes the folder.
  TempFolder() {
    std::random_device rd;
    m_path = fs::temp_directory_path() /
             ("zarvo-export-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code error;
    fs::remove_all(m_path, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

int Run(const Args& args, app::AppState& app) {
  const std::vector<std::string> files = {args.in, args.out};
  files::PbnExportOptions options;
  options.showProgress = args.progress;
  options.forJack = args.jack;
  const bool dealGiven = args.deal.has_value(), idsGiven = args.ids.has_value();
  if (args.deal) {
    if (!IsNumber(*args.deal)) return UsageError("export", "not a deal ID: '" + *args.deal + "'");
    // shownID is set only for --deal; pemShownDeal below selects it.
    options.shownID = *args.deal;
  }
  if (args.ids) {
    options.ids = SplitIDs(*args.ids);
    for (const std::string& id : options.ids) {
      if (!IsNumber(id)) return UsageError("export", "not a deal ID: '" + id + "'");
    }
    // A list made only of commas, such as ",", splits to nothing and is refused here.
    if (options.ids.empty()) return UsageError("export", "--ids needs at least one ID");
  }
  TerminalHost& terminal = Terminal(app);
  terminal.assumeYes = args.yes;
  terminal.quiet = args.quiet;
  options.mode = dealGiven  ? files::pemShownDeal
                 : idsGiven ? files::pemGivenIDs
                            : files::pemAllDeals;
  terminal.showProgress = options.showProgress;

  const fs::path in(files[0]);
  const fs::path out(files[1]);
  // The extension check ignores case, so "OUT.PBN" is accepted.
  if (model::LowerAscii(out.extension().string()) != ".pbn") {
    return UsageError("export", "OUT must be a \".pbn\" file: '" + files[1] + "'");
  }
  std::error_code error;
  // The error_code form does not throw; a missing IN or a folder ends the run with 1.
  if (!fs::is_regular_file(in, error)) {
    if (!terminal.quiet)
      std::cerr << host::Fill(host::Tr("File not found:  %1"), {files[0]}) << "\n";
    return 1;
  }
  const std::string ext = model::LowerAscii(in.extension().string());
  if (ext != ".pbn" && ext != ".lin" && ext != ".sql") {
    if (!terminal.quiet) std::cerr << "Only .PBN, .LIN and .SQL files can be read.\n";
    return 1;
  }
  // equivalent returns false when OUT does not exist yet, so a new output file passes this check.
  if (fs::equivalent(in, out, error)) {
    return UsageError("export", "OUT must not be IN");
  }

  try {
    // temp is declared before db, so db is destroyed first and its file is closed before the
    // folder is removed.
    std::optional<TempFolder> temp;
    std::string databaseName = files[0];
    if (ext != ".sql") {
      temp.emplace();
      // For .pbn or .lin input, the database takes IN's own file name inside the temporary folder,
      // so nothing is written next to IN.
      databaseName = (temp->Path() / in.filename()).string();
    }
    files::TBDB db(app, databaseName, false, files::FileUse::ReadOnly);
    if (!db.IsOpen()) return 1;
    // A .pbn file is read with a level of 5, or 0 with --quiet; a .lin file gets a flag that is
    // false with --quiet. A .sql file is opened as it is.
    if (ext == ".pbn") files::ReadPbnFile(in, db, app, terminal.quiet ? 0 : 5);
    if (ext == ".lin") files::ReadLinFile(in.string(), db, app, !terminal.quiet);
    db.Commit();
    // The fixed player is read from the database's "0" entry, with "" when there is none.
    app.fixedPlayer = db.FetchData("0", "FixedPlayer", "");

    // The IDs are checked before the replace question, so an empty selection fails without asking
    // anything.
    if (files::PbnExportIDs(db, options).empty()) {
      if (!terminal.quiet) std::cerr << "zarvo-cli export: no deal to write\n";
      return 1;
    }
    // With -y, assumeYes is set on the terminal before this point, so an existing OUT.pbn is
    // replaced without a prompt.
    if (fs::exists(out, error) &&
        !app.host.AskYesNo(
            host::Fill(host::Tr("Replace this existing file: %1?"), {out.filename().string()}))) {
      return 1;
    }
    const files::PbnExportResult result = files::ExportPBN(db, out.string(), options);
    if (!result.written) return 1;
    std::cout << "Deals written: " << result.deals << "\n";
  } catch (const files::DbError& e) {
    if (!terminal.quiet) std::cerr << "zarvo-cli export: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

CommandRegistrar reg({"export", host::TrNoop("write the deals of a bridge file as a PBN file"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
