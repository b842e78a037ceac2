#pragma once

// The web imports of the download window: a PBN file by its address, an ACBL Live page
// (recap scores or hand records) and a single game by its hand-viewer link. Each writes a new
// deal database beside its target and swaps it in only when the import succeeded; the file
// session on it then becomes the program's current one.

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/tr.h"
#include "settings/version_check.h"
#include "web/http_client.h"

namespace zarvo::web {

/// Shown when a web file came back empty.
extern const char* const sb_urltimeout;
inline constexpr const char* kCannotOpenUrl = host::TrNoop("Cannot open URL: ");
inline constexpr const char* kNeedPbnFile = host::TrNoop("You need to provide a PBN file");
inline constexpr const char* kNeedHttps = host::TrNoop("URL must start with https");
inline constexpr const char* kUnableToAccess = host::TrNoop("Unable to access this web site");

/// The ACBL Live site the window's button opens.
inline constexpr const char* kAcblLiveSite = "https://live.acbl.org/";

inline constexpr const char* kPbnGameFile = "PBNGame.pbn";
inline constexpr const char* kAcblSessionFile = "ACBL Live Session.html";
inline constexpr const char* kAcblHandFile = "One ACBLLiveHand.html";

/// The body of a web resource as UTF-8 text (DecodeText); "" after "Cannot open URL: " +
/// address when it could not be fetched.
std::string URLtoStr(host::UiHost& host, HttpClient& client, const std::string& url);

/// Fetches the resource and stores its bytes as `path`; false after sb_urltimeout when
/// nothing came, or after "Cannot open URL: " when it could not be fetched.
bool SaveWebFile(host::UiHost& host, HttpClient& client, const std::string& url,
                 const std::string& path);

/// The version check's fetcher: URLtoStr through `client` (which must outlive it); nothing
/// when the page came back empty.
settings::PageFetcher VersionPageFetcher(host::UiHost& host, HttpClient& client);

/// The kinds of web import (the ACBL buttons' tags 0, 1, 2, then a PBN file).
enum class ImportKind { RecapScores = 0, HandRecords = 1, SingleGame = 2, Pbn = 3 };

/// "recap scores", "hand records", "single game", "pbn".
std::string ImportKindText(ImportKind kind);

/// What an import gave.
struct ImportResult {
  int result = 0;  ///< 1 when the new database is the current file session
  ImportKind kind = ImportKind::Pbn;
  std::string database;  ///< its path
  int deals = 0;
  std::string date;  ///< "yyyy.mm.dd" of the deals, "" when unknown
};

/// The PBN file at `address` ("PBNGame.pbn" in the data folder) into `target` (default
/// "PBNGame.sql" beside it). A file of ten lines or fewer is ignored without a message.
ImportResult ImportPbnAddress(app::AppState& app, HttpClient& client, const std::string& address,
                              const std::string& target = {});

/// An ACBL Live page already fetched (recap scores or hand records) into `target`; board hand
/// pages are fetched through `client` below the ACBL Live host.
ImportResult ImportAcblPage(app::AppState& app, HttpClient& client, ImportKind kind,
                            const std::string& page, const std::string& target);

/// A single game's hand-viewer link into `target`.
ImportResult ImportViewerLink(app::AppState& app, const std::string& link,
                              const std::string& target);

/// The window's ACBL Live buttons: checks the address ("https"), fetches the page into
/// "ACBL Live Session.html" in the data folder (the single game's link is read as it
/// stands), asks for the new database ("DD " names in InitDir) and imports.
ImportResult ACBLLiveBtnClick(app::AppState& app, HttpClient& client, ImportKind kind,
                              const std::string& address);

/// The window's "Get PBN File" button.
ImportResult PBNBtnClick(app::AppState& app, HttpClient& client, const std::string& address);

}  // namespace zarvo::web
