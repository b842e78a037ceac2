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

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "Usage: zarvo-cli export IN OUT.pbn [--deal ID | --ids ID,ID,...] [--jack] [--yes]\n"
    "                        [--quiet] [--progress]\n"
    "\n"
    "Writes the deals of IN as the PBN file OUT.pbn (CR LF line ends), as the program's\n"
    "Save commands do: every deal in ID order, or one deal, or the listed deals.\n"
    "\n"
    "IN is a PBN (\".pbn\") or LIN (\".lin\") file, converted for the export in a temporary\n"
    "folder (nothing is written beside it), or a deal database (\".sql\").\n"
    "\n"
    "  --deal ID     only the deal with this ID\n"
    "  --ids LIST    the deals with these IDs (comma-separated), in ID order\n"
    "  --jack        the form read by the bridge program Jack: after the play only the par\n"
    "                result, the DD table (no-trump written N) and the scores\n"
    "  --yes         replace an existing OUT.pbn without asking\n"
    "  --quiet       no messages\n"
    "  --progress    show progress on standard error\n"
    "\n"
    "Prints the number of deals written. Exit code 0 on success, 1 when IN cannot be read,\n"
    "holds none of the deals asked for, or OUT.pbn cannot be written; 2 for usage errors.\n";

std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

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

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return c >= '0' && c <= '9'; });
}

/// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
 public:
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

int Run(const std::vector<std::string>& args, host::AppState& app) {
  std::vector<std::string> files;
  files::PbnExportOptions options;
  options.showProgress = false;
  bool dealGiven = false, idsGiven = false;
  TerminalHost& terminal = Terminal(app);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--deal" || arg == "--ids") {
      if (i + 1 >= args.size()) return UsageError("export", arg + " needs a value");
      const std::string value = args[++i];
      if (arg == "--deal") {
        if (!IsNumber(value)) return UsageError("export", "not a deal ID: '" + value + "'");
        dealGiven = true;
        options.shownID = value;
      } else {
        idsGiven = true;
        options.ids = SplitIDs(value);
        for (const std::string& id : options.ids) {
          if (!IsNumber(id)) return UsageError("export", "not a deal ID: '" + id + "'");
        }
        if (options.ids.empty()) return UsageError("export", "--ids needs at least one ID");
      }
    } else if (arg == "--jack") {
      options.forJack = true;
    } else if (arg == "--yes" || arg == "-y") {
      terminal.assumeYes = true;
    } else if (arg == "--quiet" || arg == "-q") {
      terminal.quiet = true;
    } else if (arg == "--progress") {
      options.showProgress = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return UsageError("export", "unknown option '" + arg + "'");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return UsageError("export", "IN and OUT.pbn are needed");
  if (dealGiven && idsGiven) return UsageError("export", "--deal and --ids exclude each other");
  options.mode = dealGiven  ? files::pemShownDeal
                 : idsGiven ? files::pemGivenIDs
                            : files::pemAllDeals;
  terminal.showProgress = options.showProgress;

  const fs::path in(files[0]);
  const fs::path out(files[1]);
  if (LowerExtension(out) != ".pbn") {
    return UsageError("export", "OUT must be a \".pbn\" file: '" + files[1] + "'");
  }
  std::error_code error;
  if (!fs::is_regular_file(in, error)) {
    if (!terminal.quiet) std::cerr << "File not found:  " << files[0] << "\n";
    return 1;
  }
  const std::string ext = LowerExtension(in);
  if (ext != ".pbn" && ext != ".lin" && ext != ".sql") {
    if (!terminal.quiet) std::cerr << "Only .PBN, .LIN and .SQL files can be read.\n";
    return 1;
  }
  if (fs::equivalent(in, out, error)) {
    return UsageError("export", "OUT must not be IN");
  }

  try {
    std::optional<TempFolder> temp;
    std::string databaseName = files[0];
    if (ext != ".sql") {
      temp.emplace();
      databaseName = (temp->Path() / in.filename()).string();
    }
    files::TBDB db(app, databaseName, false);
    if (!db.IsOpen()) return 1;
    if (ext == ".pbn") files::ReadPbnFile(in, db, app, terminal.quiet ? 0 : 5);
    if (ext == ".lin") files::ReadLinFile(in.string(), db, app, !terminal.quiet);
    db.Commit();
    app.fixedPlayer = db.FetchData("0", "FixedPlayer", "");

    if (files::PbnExportIDs(db, options).empty()) {
      if (!terminal.quiet) std::cerr << "zarvo-cli export: no deal to write\n";
      return 1;
    }
    if (fs::exists(out, error) &&
        !app.host.AskYesNo("Replace this existing file: " + out.filename().string() + "?")) {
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

CommandRegistrar reg({"export", "write the deals of a bridge file as a PBN file", kUsage, Run});

}  // namespace
}  // namespace zarvo::cli
