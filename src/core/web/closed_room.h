#pragma once

// The closed-room download: a team match read from the online service's hand list gets the
// deals played at the other table from the match's team-results page.

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "web/http_client.h"

namespace zarvo::files {
class TBDB;
}

namespace zarvo::web {

/// Results of GetClosedRoom.
enum TClosedRoomResult : int {
  crDone = 0,        ///< read, or nothing to do (no team link, closed-room deals exist)
  crUnreadable = 2,  ///< the page could not be read (the caller shows "Web file not downloaded")
  crEmpty = 4,       ///< the page came back empty (the caller shows sb_urltimeout)
};

/// What one download gave.
struct ClosedRoomRead {
  int result = crDone;
  int deals = 0;  ///< closed-room deals written
  std::vector<std::string> messages;
};

/// The team-results site whose paths the hand list's team links name.
inline constexpr const char* kTeamResultsHost = "https://webutil.bridgebase.com";

/// Reads a team-results page into db: one closed-room deal per board row whose board the
/// match (event, date) has, under IDs after the last one. The open room's deal gives the
/// deal; the row gives contract, declarer, result and score; the other table's link (when
/// there is one) the names, auction and play. `fixedPlayer` is the user whose seat in the
/// open room decides the signs (the page's user when empty). A stop with crUnreadable
/// leaves db as it was.
ClosedRoomRead ReadTeamResultsPage(files::TBDB& db, const std::string& page,
                                   const std::string& event, const std::string& date,
                                   const std::string& fixedPlayer);

/// The closed-room download of the match (event, date) of the current file session. When
/// the result is crDone and deals were written, `rebuildPlayerTable` runs (the Player table
/// with the team IMPs; the window shows its progress window for it).
ClosedRoomRead GetClosedRoom(app::AppState& app, HttpClient& client, const std::string& event,
                             const std::string& date,
                             const std::function<void()>& rebuildPlayerTable = {});

}  // namespace zarvo::web
