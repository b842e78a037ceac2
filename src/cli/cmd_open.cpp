// zarvo-cli open: opens a bridge file as the program does; a PBN or LIN file is converted
// into its deal database first.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/ascii_text.h"

namespace zarvo::cli {
namespace {

// Implements "open". FILE must exist and end in .pbn, .lin or .sql before anything is written. A
// session is then built into the app context, and the counts come from its last read for a
// converted file or from its game count for a database. Unless --quiet, the database, title, first
// and last ID follow, plus the reader's messages for a conversion. Database errors thrown during
// any of this end the command with status 1.
const char* const kAbout =
    "Opens FILE as the program does and prints what it holds.\n"
    "\n"
    "A PBN (\".pbn\") or LIN (\".lin\") file is converted into the deal database of the same\n"
    "name with the extension \".sql\", beside it (an existing one is rebuilt); the number of\n"
    "deals, the number of invalid deals (Deal missing, unreadable or incomplete) and the\n"
    "problems found, each naming the board and the line, are printed. A LIN file's games\n"
    "are dated from its name (2024-03-17, 20240317, 2024.03.17) or else its modification\n"
    "date.\n"
    "\n"
    "A deal database (\".sql\") is checked and brought up to date as on every open (dates,\n"
    "the lead column, an outdated analysis; duplicate deals are deleted only with\n"
    "--delete-duplicates, otherwise counted as \"Duplicates kept\") and its number of deals\n"
    "is printed.\n"
    "\n"
    "Both also print the database, the title (the first deal's Event and the file's name)\n"
    "and the first and last ID.";

struct Args {
  std::string file;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("FILE", args.file)->required();
  AddQuietFlag(cli, args.flags, "print only the counts");
  AddAnswerFlags(cli, args.flags,
                 "answer the questions of the open (not the duplicates one, see\n"
                 "--delete-duplicates); without them they are asked on the terminal (No\n"
                 "when the input is no terminal)");
  AddDuplicatesFlag(cli, args.flags);
  AddProgressFlag(cli, args.flags);
}

int Run(const Args& args, app::AppState& app) {
  const std::string& file = args.file;
  FileCommandContext ctx(Terminal(app), args.flags);

  // Refused before anything is written: opening rebuilds the ".sql" file of the name.
  const std::filesystem::path path(file);
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be examined is reported as not
  // found.
  if (!std::filesystem::is_regular_file(path, error)) {
    std::cerr << ForTerminal(host::Fill(host::Tr("File not found:  %1"), {file})) << "\n";
    return 1;
  }
  // The extension is compared lowercased, so ".PBN" is accepted.
  const std::string ext = model::LowerAscii(path.extension().string());
  if (ext != ".pbn" && ext != ".lin" && ext != ".sql") {
    std::cerr << "Only .PBN, .LIN and .SQL files can be read.\n";
    return 1;
  }

  try {
    // The new session replaces any earlier one held in ctx.app.session.
    ctx.app.session.reset(new files::TBridgeINI(ctx.app, file, true));
    files::TBridgeINI& session = *ctx.app.session;
    if (!session.IsOpen()) return 1;
    session.LoadFirstLast();
    const bool converted = ext != ".sql";
    // An empty database is refused, but a conversion with no deals still prints its counts and
    // exits 0.
    if (!converted && session.GameCount == 0) {
      std::cerr << "No hand records in this file!\n";
      return 1;
    }
    // A conversion reports LastRead's deal and invalid counts, while a database reports its
    // GameCount.
    if (converted) {
      std::cout << "Deals: " << session.LastRead.deals << "\n"
                << "Invalid deals: " << session.LastRead.invalid << "\n";
    } else {
      std::cout << "Deals: " << session.GameCount << "\n";
    }
    if (!args.flags.quiet) {
      // The first deal gives the title its Event; the reader's messages are listed below.
      if (!session.FirstID.empty()) session.ReadDeal(session.FirstID, session.FillRecord, true);
      std::cout << "Database: " << session.SQLPath << "\n"
                << "Title: " << session.GetTitle() << "\n"
                << "First ID: " << session.FirstID << "\n"
                << "Last ID: " << session.LastID << "\n";
      if (converted) {
        // The message count comes first, then each message after a blank line.
        std::cout << "Messages: " << session.LastRead.messages.size() << "\n";
        for (const std::string& message : session.LastRead.messages) {
          std::cout << "\n" << ForTerminal(message) << "\n";
        }
      }
    }
  } catch (const files::DbError& e) {
    // Only files::DbError is caught, and it returns 1 even when counts were already printed.
    std::cerr << "zarvo-cli open: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

CommandRegistrar reg({"open",
                      host::TrNoop("open a bridge file (.pbn, .lin, .sql) and print what it holds"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
