#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/web_endpoints.h"
#include "host/ui_host.h"
#include "model/hands.h"
#include "model/notation.h"
#include "settings/options_store.h"

namespace zarvo::files {
class TBridgeINI;
}  // namespace zarvo::files

namespace zarvo::app {

/// Everything the program keeps for its whole run. Owned by main() (the GUI's or the
/// CLI's) and handed down by reference; there are no mutable globals besides it. It
/// holds the user's door, the options, the language and its notation, the fixed player
/// and bottom seat, the four hands and the open file session.
struct AppState {
  explicit AppState(host::UiHost& h) : host(h) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  host::UiHost& host;

  /// Number of the current language in the language list (0 = English - US).
  int language = 0;
  /// Counts the language changes of the run; a cache of translated labels keeps the
  /// count it was built at and is rebuilt when the count moves on.
  int languageCounter = 0;

  /// Set by Escape, cleared by any other key; long loops stop when it is set.
  bool abort = false;

  /// The fixed player: a player's name, or "**" + seat name + "**".
  std::string fixedPlayer;
  /// The seat drawn at the bottom of the table (South by default).
  int bottomSeat = 2;
  /// The FixedPlayer value the open file's Player table was last built for ("Declarer" when
  /// built from each deal's declarer); kept for the run only.
  std::string builtForName;

  /// The words and letters of the current language (pass word, seat letters, honour
  /// letters); replaced whenever the language changes.
  model::Notation notation;

  /// The four hands of the run, one per seat (indexed by model::handtype); cleared and
  /// refilled for every deal, never replaced.
  std::array<model::THands, 4> hands = model::MakeHands();

  /// The last folder a file was opened from or saved to.
  std::string lastFolder;

  /// The web addresses of the service and the linked sites.
  WebEndpoints web;

  /// Reads the HTML score table of a deal ("HTMLScores") into column names and rows of cells;
  /// the programs set it at start-up from the web room's reader. Without it such tables are
  /// not read.
  std::function<bool(const std::string& html, std::vector<std::string>& header,
                     std::vector<std::vector<std::string>>& rows)>
      htmlScoresReader;

  /// The options file and the settings record; opened by main() at start-up
  /// (options.Open(host)) before any window is shown.
  settings::OptionsStore options;

  /// The open bridge file (files/file_session.h); replaced on every open, empty when no
  /// file is open. Only AppState owns it: the pointer is never copied. It is a shared_ptr
  /// because that binds the deleter where the session is made, so this header needs only
  /// the name of the session type and the state sits below the file layer. Declared last
  /// so that it is closed first.
  std::shared_ptr<files::TBridgeINI> session;
};

}  // namespace zarvo::app
