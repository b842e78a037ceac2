// zarvo-cli import: a PBN file by address, an ACBL Live page or a single game's hand-viewer
// link into a new deal database, as the download window's web imports do.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "command.h"
#include "file_command.h"
#include "files/file_session.h"
#include "model/ascii_text.h"
#include "web/http_client.h"
#include "web/web_import.h"

namespace zarvo::cli {
namespace {

namespace fs = std::filesystem;

const char* const kAbout =
    "Imports SOURCE into a new deal database as the download window does. SOURCE is the\n"
    "address of a PBN file (--as pbn), the address of an ACBL Live page or such a page saved\n"
    "as a file (--as recap for one pair's recap scores, --as records for the hand records of\n"
    "a session), or a hand-viewer link of one game (--as game). Without --as the kind is\n"
    "guessed: a \".pbn\" address is a PBN file, a link holding \"?\" and no page a game, a page\n"
    "with \"'board-num'\" hand records, any other page recap scores.\n"
    "\n"
    "Prints \"Kind:\", \"Database:\", \"Deals:\" and \"Date:\". The database is OUT (default:\n"
    "\"PBNGame.sql\" in the data folder for a PBN file, a new \"DD \" name in the working\n"
    "folder otherwise); it is written beside OUT and replaces it only when the import worked.\n"
    "--base-url sends every request to that server instead (the typed address is checked\n"
    "first).";

struct Args {
  std::string source;
  std::string kind;
  std::string out;
  std::string baseUrl;
  FileFlags flags;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("SOURCE", args.source, "address, link or saved page")->required();
  cli.add_option("--as", args.kind, "pbn, recap, records or game")
      ->check(CLI::IsMember({"pbn", "recap", "records", "game"}));
  cli.add_option("--out", args.out, "the new deal database (.sql)");
  cli.add_option("--base-url", args.baseUrl, "send every request to this server instead");
  AddQuietFlag(cli, args.flags, "print no messages on standard error");
}

bool IsAddress(const std::string& source) {
  const std::string lower = model::LowerAscii(source);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// If the file cannot be opened, the stream reads nothing and the result is empty.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

web::ImportKind GuessKind(const Args& args, const std::string& page) {
  if (args.kind == "pbn") return web::ImportKind::Pbn;
  if (args.kind == "recap") return web::ImportKind::RecapScores;
  if (args.kind == "records") return web::ImportKind::HandRecords;
  if (args.kind == "game") return web::ImportKind::SingleGame;
  const std::string lower = model::LowerAscii(model::Trim(args.source));
  if (lower.size() > 4 && lower.substr(lower.size() - 4) == ".pbn") return web::ImportKind::Pbn;
  if (page.empty() && args.source.find('?') != std::string::npos &&
      lower.find("handviewer") != std::string::npos) {
    return web::ImportKind::SingleGame;
  }
  if (page.find("'board-num'") != std::string::npos) return web::ImportKind::HandRecords;
  return web::ImportKind::RecapScores;
}

int Run(const Args& args, app::AppState& app) {
  // The options are opened and the base-URL override is set before any request is made.
  FileCommandContext ctx(Terminal(app), args.flags);
  if (!ctx.app.options.Open(ctx.app.host)) return 1;
  ctx.app.web.baseOverride = args.baseUrl;
  const auto client = web::MakeCurlHttpClient(web::HttpOptions{});

  std::error_code error;
  const bool savedPage = !IsAddress(args.source) && fs::is_regular_file(args.source, error);
  const std::string page = savedPage ? ReadWhole(args.source) : std::string();
  web::ImportKind kind = GuessKind(args, page);
  // A source that is neither an address nor an existing file but holds "?" is taken as a game
  // link, even when --as recap chose recap scores.
  if (kind == web::ImportKind::RecapScores && !savedPage && !IsAddress(args.source) &&
      args.source.find('?') != std::string::npos) {
    kind = web::ImportKind::SingleGame;
  }
  // Without --out, a non-PBN import gets a new "DD " name in the working folder, while a PBN
  // import keeps the empty name. That empty name is what ImportPbnAddress receives.
  const std::string out =
      args.out.empty() && kind != web::ImportKind::Pbn
          ? files::TBridgeINI::GetNewFileName(fs::current_path().string(), "DD ", ".sql")
          : args.out;
  // Both branches push the same name that is passed to the import below.
  if (!args.out.empty())
    ctx.host.savePaths.push_back(args.out);
  else
    ctx.host.savePaths.push_back(out);

  web::ImportResult result;
  switch (kind) {
    case web::ImportKind::Pbn:
      result = web::ImportPbnAddress(ctx.app, *client, args.source, out);
      break;
    case web::ImportKind::SingleGame:
      result = web::ImportViewerLink(ctx.app, args.source, out);
      break;
    // Recap scores and hand records use the saved page when one was read; otherwise
    // ACBLLiveBtnClick fetches SOURCE and gets no output name.
    default:
      result = savedPage ? web::ImportAcblPage(ctx.app, *client, kind, page, out)
                         : web::ACBLLiveBtnClick(ctx.app, *client, kind, args.source);
      break;
  }
  if (result.result != 1) {
    std::cerr << "Nothing was imported.\n";
    return 1;
  }
  // An empty date is shown as "?".
  std::cout << "Kind: " << web::ImportKindText(result.kind) << "\n"
            << "Database: " << result.database << "\n"
            << "Deals: " << result.deals << "\n"
            << "Date: " << (result.date.empty() ? "?" : result.date) << "\n";
  return 0;
}

CommandRegistrar reg({"import",
                      host::TrNoop("import a PBN address, an ACBL Live page or a viewer link"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli
