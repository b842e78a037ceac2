// zarvo-cli hand-record: the plain-text hand record of a deal, as the viewer copies it.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "command.h"
#include "dealer/hand_record.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "model/ascii_text.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

// Implements "hand-record". It first checks --bottom, --deal, the file and its extension. It then
// opens FILE in a session, picks the requested or first deal, processes it and prints
// dealer::HandRecord of the session's record and notes for the chosen bottom seat. A PBN or LIN
// file is copied into a fresh temporary folder and opened from there, and that folder is removed
// after the session is gone.
const char* const kAbout =
    "Prints the hand record of a deal of FILE exactly as \"Copy deal to clipboard\" puts it on\n"
    "the clipboard (CR LF line ends): title, board, dealer, vulnerability, the four hands, the\n"
    "auction and its notes. FILE is a deal database (\".sql\"), or a PBN or LIN file read in a\n"
    "temporary folder.";

struct Args {
  std::string file;
  std::optional<std::string> deal;
  std::string bottom = "S";
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("FILE", args.file)->required();
  cli.add_option("--deal", args.deal, "the deal with this ID (default: the first)")
      ->type_name("ID");
  cli.add_option("--bottom", args.bottom,
                 "the seat at the bottom, N, E, S or W (default S); the auction starts\n"
                 "with the seat after it")
      ->type_name("SEAT");
}

int Run(const Args& args, app::AppState& app) {
  // A seat longer than one character gives -1 without a lookup, and a negative SeatIndex result is
  // refused the same way.
  const int bottom =
      args.bottom.size() == 1 ? model::SeatIndex(model::AsciiUpper(args.bottom[0])) : -1;
  if (bottom < 0) return UsageError("hand-record", "--bottom must be N, E, S or W");
  // A deal ID must be one or more decimal digits: "12" passes, while "" and "12a" are usage
  // errors.
  if (args.deal &&
      (args.deal->empty() || args.deal->find_first_not_of("0123456789") != std::string::npos))
    return UsageError("hand-record", "not a deal ID: '" + *args.deal + "'");
  std::error_code error;
  if (!fs::is_regular_file(args.file, error)) {
    std::cerr << host::Fill(host::Tr("File not found:  %1"), {args.file}) << "\n";
    return 1;
  }
  const std::string ext = model::LowerAscii(fs::path(args.file).extension().string());
  if (ext != ".sql" && ext != ".pbn" && ext != ".lin") {
    std::cerr << "Only .PBN, .LIN and .SQL files can be read.\n";
    return 1;
  }
  // A PBN or LIN file is converted beside a copy of it, never beside the file itself.
  fs::path temp;
  std::string path = args.file;
  if (ext != ".sql") {
    std::random_device device;
    // The process ID plus a random number keep two runs at the same time from sharing a folder.
    temp = fs::temp_directory_path() /
           ("zarvo-record-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    fs::create_directories(temp, error);
    path = (temp / fs::path(args.file).filename()).string();
    fs::copy_file(args.file, path, error);
  }
  int code = 0;
  {
    files::TBridgeINI session(app, path, false);
    if (!session.IsOpen()) {
      code = 1;
    } else {
      session.LoadFirstLast();
      const std::string id = args.deal ? *args.deal : session.FirstID;
      // An empty ID means the file gave no first deal. An empty "ID" field from FetchGameStr is
      // taken as a deal that does not exist.
      if (id.empty() || session.FetchGameStr(id, "ID", "").empty()) {
        std::cerr << "No deal with ID " << (id.empty() ? "-" : id) << "\n";
        code = 1;
      } else {
        session.ProcessDeal(id, false);
        std::cout << dealer::HandRecord(session.FillRecord, session.Notes, bottom, app.notation);
      }
    }
  }
  // Every path after the copy reaches this, so the folder is also removed when opening or finding
  // the deal failed.
  if (!temp.empty()) fs::remove_all(temp, error);
  return code;
}

const CommandRegistrar reg({"hand-record", host::TrNoop("the plain-text hand record of a deal"),
                            [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
