#pragma once

// The rules of the download window: the hand list "BBO.ddb" of a player and a period is
// fetched into the download folder and read into a new deal database, which becomes the
// program's file session.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/tr.h"
#include "settings/option.h"
#include "web/download_period.h"

namespace zarvo::web {

inline constexpr const char* kHandListName = "BBO.ddb";
inline constexpr const char* kBlankNameMessage = host::TrNoop("BBO Name can not be blank");
inline constexpr const char* kDownloadErrorMessage =
    host::TrNoop("An error occurred during download.");
/// Shown when no deals came for the player and the period.
extern const char* const kUnableToDownloadMessage;

/// The window's results.
enum TDownloadResult : int {
  drNothing = 0,
  drOpened = 1,        ///< a new database is the current file session
  drCustomDealer = 4,  ///< the user asked for the custom dealer
  drEscape = 11,       ///< closed with Escape
};

/// folder + "/BBO.ddb".
std::string HandListPath(const std::string& folder);

/// Deletes the file when it exists; false, after "Close " + name + " which is open in another
/// program.", when it cannot go.
bool DeleteStaleFile(host::UiHost& host, const std::string& path);

/// The names of BBONames the list box shows: empty slots ("-") left out.
std::vector<std::string> ListedBBONames(const settings::tOptArray& names);

/// The address of the hand list of `name` for the window [start, end) in seconds since
/// 1970 UTC: the service's "myhands/hands.php" with the name percent-encoded.
std::string HandListRequest(const app::WebEndpoints& web, const std::string& name,
                            std::int64_t startTime, std::int64_t endTime);

/// What one reading of a hand list gave.
struct BBOddbResult {
  bool ok = false;      ///< read to its end; the new database is the current file session
  bool header = false;  ///< the list had its header and user name
  std::string user;     ///< upper case
  int deals = 0;
  std::vector<std::string> messages;
  std::string database;  ///< the new database's path
};

/// Reads a hand list into a new deal database. The list is read into a temporary file beside
/// the chosen one; only when it was read to its end is the current file session closed, the
/// file moved onto the chosen name and opened as the new session. On any failure the
/// current session stays open and nothing is left on disk; a list that cannot be read, or a
/// database that cannot be written, is reported as "An error occurred during download.".
/// With showMessages the reader's problems are shown through the host as they are met.
BBOddbResult ReadBBOddb(app::AppState& app, const std::string& listPath,
                        const std::string& databasePath, bool showMessages = true);

/// How the hand list reaches the download folder: the program's window hands the address to
/// the user's browser; zarvo-cli fetches it itself. False when it did not come.
using HandListFetch = std::function<bool(const std::string& url, const std::string& listPath)>;

/// The window's fields when "Get Results" is pressed.
struct DownloadRequest {
  std::string folder;  ///< the download folder
  std::string name;    ///< the BBO name
  int period = 1;      ///< 0..9
  bool monthName = true;
  LocalMoment now = CurrentLocalMoment();
};

/// The window as it opens: the folder, the names, the periods and the hint; the stale hand
/// list of the folder is deleted (with its message when it cannot be).
struct DownloadFormState {
  std::string folder;
  std::vector<std::string> names;
  std::vector<std::string> periods;
  int period = 1;
  bool monthName = true;
  std::string utcHint;
};
DownloadFormState ShowDownloadForm(app::AppState& app, const LocalMoment& now);

/// "Get Results": checks the name, remembers it (FixedPlayer, BBONames) and the folder,
/// fetches the period's list, asks for the database name and reads it. drOpened or
/// drNothing; the user has been told why nothing happened.
int GetBBOHands(app::AppState& app, const DownloadRequest& request, const HandListFetch& fetch);

/// Fetches the list of [window] for `name`, asks for the database name (proposed: name + " "
/// + label + ".sql" in InitDir) and reads the list. False when nothing was read.
bool GetBBOfromWeb(app::AppState& app, const std::string& name, const PeriodWindow& window,
                   const std::string& listPath, const HandListFetch& fetch);

/// Closing the window: the folder, the period and the month-name choice are stored.
void CloseDownloadForm(app::AppState& app, const std::string& folder, int period, bool monthName);

}  // namespace zarvo::web
