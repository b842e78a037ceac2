// zarvo-cli open: converts a bridge file into its deal database, as opening it does.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "command.h"
#include "files/deal_database.h"
#include "files/lin_reader.h"
#include "files/pbn_reader.h"
#include "files/sqlite_db.h"

namespace zarvo::cli {
namespace {

const char* const kUsage =
    "Usage: zarvo-cli open FILE [--quiet]\n"
    "\n"
    "Converts FILE into the deal database of the same name with the extension \".sql\",\n"
    "beside it (an existing one is rebuilt), and prints the number of deals, the number of\n"
    "invalid deals (Deal missing, unreadable or incomplete) and the problems found, each\n"
    "naming the board and the line.\n"
    "\n"
    "FILE is a PBN file (\".pbn\") or a LIN file (\".lin\"); a LIN file's games are dated from\n"
    "its name (2024-03-17, 20240317, 2024.03.17) or else its modification date.\n"
    "\n"
    "  --quiet  print only the two numbers\n";

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

/// Messages carry the program's CR LF line breaks; a terminal wants plain ones.
std::string ForTerminal(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

int Run(const std::vector<std::string>& args, host::AppState& app) {
  bool quiet = false;
  std::string file;
  for (const std::string& arg : args) {
    if (arg == "--quiet" || arg == "-q") {
      quiet = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return UsageError("open", "unknown option '" + arg + "'");
    } else if (file.empty()) {
      file = arg;
    } else {
      return UsageError("open", "only one FILE can be opened");
    }
  }
  if (file.empty()) return UsageError("open", "a FILE is needed");
  Terminal(app).quiet = quiet;

  const std::filesystem::path path(file);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    std::cerr << ForTerminal("File not found:  " + file) << "\n";
    return 1;
  }
  const std::string ext = LowerExtension(path);
  if (ext != ".pbn" && ext != ".lin") {
    std::cerr << "Only .PBN, .LIN and .SQL files can be read.\n";
    return 1;
  }

  try {
    files::TBDB db(app, file, true);
    if (!db.IsOpen()) return 1;
    files::PbnReadResult result;
    if (ext == ".pbn") {
      result = files::ReadPbnFile(path, db, app, 0);
    } else {
      const files::LinReadResult lin = files::ReadLinFile(file, db, app, false);
      result.deals = lin.deals;
      result.invalid = lin.invalid;
      result.messages = lin.messages;
    }
    db.Commit();

    std::cout << "Deals: " << result.deals << "\n"
              << "Invalid deals: " << result.invalid << "\n";
    if (!quiet) {
      std::cout << "Database: " << db.SQLPath << "\n"
                << "Messages: " << result.messages.size() << "\n";
      for (const std::string& message : result.messages) {
        std::cout << "\n" << ForTerminal(message) << "\n";
      }
    }
  } catch (const files::DbError& e) {
    std::cerr << "zarvo-cli open: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

CommandRegistrar reg({"open", "convert a PBN or LIN file into its deal database (.sql)", kUsage,
                      Run});

}  // namespace
}  // namespace zarvo::cli
