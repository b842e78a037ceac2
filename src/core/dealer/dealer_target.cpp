/*
 * Chooses where custom deals are saved and opens that file as the app's session. ChooseTargetFile
 * first offers to keep the open session, returning "" in that case. Otherwise it loops over save
 * dialogs until it has a name with no file behind it, or one whose file the user agrees to delete.
 * OpenDealerTarget replaces the session with the chosen file, makes South the fixed player and
 * returns the first board number.
 */
#include "dealer/dealer_target.h"

#include <filesystem>

#include "dealer/custom_deal.h"
#include "files/file_session.h"
#include "host/tr.h"

namespace zarvo::dealer {

namespace {

/// The target file, or "" when the open session is kept.
std::string ChooseTargetFile(app::AppState& app, const std::string& initDir) {
  if (app.session && app.session->IsOpen() &&
      app.host.AskYesNo(
          host::Fill(host::Tr("Add custom deals to\r\n%1"), {app.session->SQLPath}))) {
    return "";
  }
  const std::filesystem::path folder(initDir);
  while (true) {
    host::SaveFileRequest request;
    request.folder = initDir;
    request.proposedName = files::TBridgeINI::GetNewFileName(initDir, "DD ", ".sql");
    request.filter = host::Tr("SQL Bridge File") + "|*.sql";
    const std::optional<std::string> chosen = app.host.ChooseSaveFile(request);
    const std::string target =
        files::WithSQLExtension(chosen ? *chosen : (folder / "Custom Deals.sql").string());
    std::error_code error;
    // A name with no file behind it, or one whose check fails, is taken as it is.
    if (!std::filesystem::exists(target, error)) return target;
    if (app.host.AskYesNo(host::Fill(host::Tr("Delete this file\r\n%1"), {target}))) {
      // The session is dropped first when it owns the file, so it no longer holds the file while
      // it is removed.
      if (app.session && app.session->IsOwnFile(target)) app.session.reset();
      if (files::RemoveDatabaseFile(target)) return target;
      app.host.ShowMessage(host::Fill(host::Tr("Cannot delete %1"), {target}));
      // After a failed delete the loop offers the dialog again.
      continue;
    }
    // Without a dialog to return to, the deals are added to the file kept.
    if (!chosen) return target;
  }
}

}  // namespace

int OpenDealerTarget(app::AppState& app, const std::string& initDir) {
  const std::string target = ChooseTargetFile(app, initDir);
  if (!target.empty()) {
    // The old session is released before the new one is opened.
    app.session.reset();
    app.session.reset(new files::TBridgeINI(app, target, false));
  }
  // A new session that did not open is dropped, and 0 tells the caller there is no target.
  if (!app.session || !app.session->IsOpen()) {
    app.session.reset();
    return 0;
  }
  app.session->SetFixedPlayer("**South**", true);
  return FirstBoard(*app.session);
}

}  // namespace zarvo::dealer
