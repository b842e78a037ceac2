/*
 * Downloads web resources through an HttpClient and turns them into a new deal database: a PBN
 * file by address, an ACBL Live recap or hand-record page, or a single-game viewer link. Downloads
 * go to fixed scratch files in the data folder, which are then decoded and read. Every import runs
 * through IntoNewDatabase. It fills a database at the temporary path of a settings::ReplaceFile
 * through a per-kind callback and opens it as the session only when the fill succeeded. The button
 * handlers check the address, fetch the page, ask the host for a save name and dispatch on
 * ImportKind.
 */
#include "web/web_import.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/file_session.h"
#include "formats/text_encoding.h"
#include "model/ascii_text.h"
#include "settings/replace_file.h"
#include "web/acbl_live.h"
#include "web/viewer_link.h"
#include "web/web_text.h"

namespace zarvo::web {

namespace fs = std::filesystem;

// The text is a translation key: it is translated only when shown, through host::Tr in
// SaveWebFile.
const char* const sb_urltimeout = host::TrNoop(
    "If you've received Closed Room results in the past, then \r\nBBO's server is currently too "
    "busy. Please try again later.\r\n\nIf you've never received Closed Room results, you "
    "need\r\nto put a copy of both the libeay32.dll and ssleay32.dll files in the "
    "\r\nC:\\Windows\\SySWOW64 folder.");

namespace {

/// The ACBL Live site; its hand pages are below it.
constexpr const char* kAcblLiveHost = "https://live.acbl.org";

// Joins a fixed file name under the configured data folder. The same name is used on every call,
// so each download overwrites the previous one.
std::string DataFile(const app::AppState& app, const char* name) {
  return (app.options.Folders().data / name).string();
}

/// What filling a new database gave.
struct Filled {
  // The fill callback sets this from its reader's success. Together with a non-zero deal count, it
  // decides whether the new file replaces the target.
  bool ok = false;
  int deals = 0;
  // Only the ACBL fill sets the date; the PBN and viewer-link fills leave it empty.
  std::string date;
};
using Fill = std::function<Filled(files::TBDB& db, files::DatabaseImporter& importer)>;

/// Fills a new database beside `target` and, when that worked, closes the current session,
/// moves the new file onto the target and opens it as the session. On any failure the
/// current session stays open and nothing is left on disk.
ImportResult IntoNewDatabase(app::AppState& app, ImportKind kind, const std::string& target,
                             const Fill& fill) {
  ImportResult result;
  result.kind = kind;
  // The target gets the database extension from WithSQLExtension before ReplaceFile is built on
  // it.
  const std::string path = files::WithSQLExtension(target);
  try {
    settings::ReplaceFile replace(path);
    Filled filled;
    {
      // The inner scope destroys importer and db, after the Flush and Commit, before
      // OpenReplacedDatabase runs.
      files::TBDB db(app, replace.TempPath(), false);
      // A database that did not open ends the import with result 0 and no message.
      if (!db.IsOpen()) return result;
      files::DatabaseImporter importer(db);
      filled = fill(db, importer);
      // Flush runs before Commit, so anything the importer still holds is written before the
      // commit.
      importer.Flush();
      db.Commit();
    }
    result.deals = filled.deals;
    result.date = filled.date;
    // Counts and date are reported even on failure. A reader that claims success but found zero
    // deals is also rejected, and result stays 0.
    if (!filled.ok || filled.deals == 0) return result;
    if (!files::OpenReplacedDatabase(app, replace)) return result;
    // The path is read back from the newly opened session.
    result.database = app.session->SQLPath;
    result.result = 1;
  } catch (const std::exception& e) {
    // Any std::exception from ReplaceFile, the database or the fill lands here, and result.result
    // stays 0.
    app.host.ShowMessage(host::Tr("The new database could not be written: ") + e.what());
  }
  return result;
}

// Only the first of the reader's messages is shown. The return value tells whether there was one,
// and the call in ImportAcblPage ignores it.
bool ShowFirst(app::AppState& app, const std::vector<std::string>& messages) {
  if (messages.empty()) return false;
  app.host.ShowMessage(messages.front());
  return true;
}

}  // namespace

std::string URLtoStr(host::UiHost& host, HttpClient& client, const std::string& url) {
  const HttpResponse response = client.Get(url);
  // A failed fetch shows the message and returns empty. A successful empty body also returns
  // empty, so callers cannot tell the two apart.
  if (!response.Ok()) {
    host.ShowMessage(host::Tr(kCannotOpenUrl) + url);
    return {};
  }
  return formats::DecodeText(response.body);
}

bool SaveWebFile(host::UiHost& host, HttpClient& client, const std::string& url,
                 const std::string& path) {
  const HttpResponse response = client.Get(url);
  // Three failure cases each show one message: the fetch failed, the body was empty, or the write
  // failed. A write failure reuses the cannot-open text.
  if (!response.Ok()) {
    host.ShowMessage(host::Tr(kCannotOpenUrl) + url);
    return false;
  }
  if (response.body.empty()) {
    host.ShowMessage(host::Tr(sb_urltimeout));
    return false;
  }
  std::string reason;
  if (!settings::WriteWholeFile(path, response.body, &reason)) {
    host.ShowMessage(host::Tr(kCannotOpenUrl) + url);
    return false;
  }
  return true;
}

settings::PageFetcher VersionPageFetcher(host::UiHost& host, HttpClient& client) {
  // The lambda keeps references to host and client, so both must outlive the fetcher. An empty
  // page becomes nullopt.
  return [&host, &client](const std::string& url) -> std::optional<std::string> {
    std::string page = URLtoStr(host, client, url);
    if (page.empty()) return std::nullopt;
    return page;
  };
}

std::string ImportKindText(ImportKind kind) {
  switch (kind) {
    case ImportKind::RecapScores:
      return "recap scores";
    case ImportKind::HandRecords:
      return "hand records";
    case ImportKind::SingleGame:
      return "single game";
    case ImportKind::Pbn:
      // Pbn breaks out of the switch to share the final return, which also covers any value
      // outside the enum.
      break;
  }
  return "pbn";
}

ImportResult ImportPbnAddress(app::AppState& app, HttpClient& client, const std::string& address,
                              const std::string& target) {
  ImportResult result;
  // The extension is taken from the trimmed address and upper-cased, so ".Pbn" passes. An address
  // such as "x.pbn?id=1" has extension ".pbn?id=1" and is refused.
  const std::string ext =
      model::UpperAscii(model::Trim(fs::path(model::Trim(address)).extension().string()));
  if (ext != ".PBN") {
    app.host.ShowMessage(host::Tr(kNeedPbnFile));
    return result;
  }
  const std::string file = DataFile(app, kPbnGameFile);
  // On failure SaveWebFile has already shown its own message, and a second one follows here.
  if (!SaveWebFile(app.host, client, app.web.Rebase(model::Trim(address)), file)) {
    app.host.ShowMessage(host::Tr(kWebFileNotDownloaded));
    return result;
  }
  const auto lines = formats::ReadTextFileLines(file);
  // An unreadable file, or one of 10 lines or fewer, ends the import silently; a file of 11 lines
  // goes on.
  if (!lines || lines->size() <= 10) return result;
  const std::string out =
      target.empty() ? fs::path(file).replace_extension(".sql").string() : target;
  // The PBN reader writes to the database directly and ignores the importer. ok means at least one
  // deal was read.
  return IntoNewDatabase(app, ImportKind::Pbn, out, [&](files::TBDB& db, files::DatabaseImporter&) {
    const formats::ReadResult read = files::ReadPbnFile(file, db, app);
    Filled filled;
    filled.ok = read.deals > 0;
    filled.deals = read.deals;
    return filled;
  });
}

ImportResult ImportAcblPage(app::AppState& app, HttpClient& client, ImportKind kind,
                            const std::string& page, const std::string& target) {
  std::vector<std::string> lines = formats::SplitLines(page);
  // A page shorter than kAcblMinimumLines is refused before any file is touched. The result
  // carries the kind and result 0.
  if (static_cast<int>(lines.size()) < kAcblMinimumLines) {
    app.host.ShowMessage(host::Tr(kUnableToAccess));
    ImportResult none;
    none.kind = kind;
    return none;
  }
  // Each line loses every "&mdash;" and every tab before the readers see it.
  for (std::string& line : lines) {
    line = ReplaceAll(std::move(line), "&mdash;", "");
    std::erase(line, '\t');
  }
  const std::string handFile = DataFile(app, kAcblHandFile);
  // The recap reader fetches board pages on demand. Each relative path is joined to the live host,
  // rebased, saved over the one scratch hand file, then read back whole and decoded. A failed
  // fetch gives nullopt after SaveWebFile's message.
  AcblPageFetch fetchHand = [&](const std::string& path) -> std::optional<std::string> {
    if (!SaveWebFile(app.host, client, app.web.Rebase(kAcblLiveHost + path), handFile)) {
      return std::nullopt;
    }
    std::ifstream in(fs::path(handFile), std::ios::binary);
    return formats::DecodeText(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  };
  return IntoNewDatabase(app, kind, target, [&](files::TBDB&, files::DatabaseImporter& importer) {
    // Only HandRecords uses the hand-record reader. Every other kind passed here goes through the
    // recap reader with fetchHand.
    const AcblRead read = kind == ImportKind::HandRecords
                              ? ReadAcblHandRecords(lines, importer)
                              : ReadAcblRecap(lines, importer, fetchHand);
    ShowFirst(app, read.messages);
    Filled filled;
    // Only a reader result of exactly 1 counts as success.
    filled.ok = read.result == 1;
    filled.deals = read.deals;
    filled.date = read.date;
    return filled;
  });
}

ImportResult ImportViewerLink(app::AppState& app, const std::string& link,
                              const std::string& target) {
  return IntoNewDatabase(app, ImportKind::SingleGame, target,
                         [&](files::TBDB&, files::DatabaseImporter& importer) {
                           ViewerLinkContext context;
                           const ViewerLinkRead read = ReadViewerLink(link, importer, context);
                           if (!read.ok) app.host.ShowMessage(read.message);
                           Filled filled;
                           filled.ok = read.ok;
                           filled.deals = read.deals;
                           return filled;
                         });
}

ImportResult ACBLLiveBtnClick(app::AppState& app, HttpClient& client, ImportKind kind,
                              const std::string& address) {
  ImportResult none;
  none.kind = kind;
  const std::string typed = model::Trim(address);
  std::string page;
  // A single game skips the https check and the download; its trimmed address is passed on as the
  // link.
  if (kind != ImportKind::SingleGame) {
    if (model::LowerAscii(typed).rfind("https", 0) != 0) {
      app.host.ShowMessage(host::Tr(kNeedHttps));
      return none;
    }
    const std::string file = DataFile(app, kAcblSessionFile);
    if (!SaveWebFile(app.host, client, app.web.Rebase(typed), file)) {
      app.host.ShowMessage(host::Tr(kWebFileNotDownloaded));
      return none;
    }
    // The saved page is read back from disk, because SaveWebFile returns only a flag.
    std::ifstream in(fs::path(file), std::ios::binary);
    page = formats::DecodeText(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  host::SaveFileRequest save;
  const std::string folder = app.options.Options().InitDir;
  // A fresh "DD " name in InitDir is proposed, cut to its file name because the folder is set
  // separately.
  save.proposedName =
      fs::path(files::TBridgeINI::GetNewFileName(folder, "DD ", ".sql")).filename().string();
  save.folder = folder;
  save.filter = "*.sql";
  const auto chosen = app.host.ChooseSaveFile(save);
  // Cancelling returns the empty result. For the ACBL kinds, the page has already been downloaded
  // by then.
  if (!chosen) return none;
  if (kind == ImportKind::SingleGame) return ImportViewerLink(app, typed, *chosen);
  return ImportAcblPage(app, client, kind, page, *chosen);
}

ImportResult PBNBtnClick(app::AppState& app, HttpClient& client, const std::string& address) {
  // The default empty target is used, so the database lands beside the downloaded PBN file without
  // asking for a name.
  return ImportPbnAddress(app, client, address);
}

}  // namespace zarvo::web
