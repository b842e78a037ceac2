#pragma once

#include <string>

#include "app/app_state.h"

namespace zarvo::dealer {

/// Chooses the database the custom deals go to and makes it the current file session: the
/// open file when the user keeps it ("Add custom deals to"), else a ".sql" file chosen in
/// `initDir` (a new "DD " name proposed; "Custom Deals.sql" when the dialog is cancelled), an
/// existing one deleted after "Delete this file". The target's fixed player becomes South.
/// Returns the first board number (the last deal's Board moved up once), or 0 when no session
/// could be opened.
int OpenDealerTarget(app::AppState& app, const std::string& initDir);

}  // namespace zarvo::dealer
