#include "dealer/dealer_target.h"

#include <filesystem>

#include "dealer/custom_deal.h"
#include "files/file_session.h"

namespace zarvo::dealer {

namespace {

const char* const kCrLf = "\r\n";

/// The target file, or "" when the open session is kept.
std::string ChooseTargetFile(app::AppState& app, const std::string& initDir) {
  if (app.session && app.session->IsOpen() &&
      app.host.AskYesNo("Add custom deals to" + std::string(kCrLf) + app.session->SQLPath)) {
    return "";
  }
  const std::filesystem::path folder(initDir);
  while (true) {
    host::SaveFileRequest request;
    request.folder = initDir;
    request.proposedName = files::TBridgeINI::GetNewFileName(initDir, "DD ", ".sql");
    request.filter = "SQL Bridge File|*.sql";
    const std::optional<std::string> chosen = app.host.ChooseSaveFile(request);
    const std::string target =
        files::WithSQLExtension(chosen ? *chosen : (folder / "Custom Deals.sql").string());
    std::error_code error;
    if (!std::filesystem::exists(target, error)) return target;
    if (app.host.AskYesNo("Delete this file" + std::string(kCrLf) + target)) {
      if (app.session && app.session->IsOwnFile(target)) app.session.reset();
      if (files::RemoveDatabaseFile(target)) return target;
      app.host.ShowMessage("Cannot delete " + target);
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
    app.session.reset();
    app.session.reset(new files::TBridgeINI(app, target, false));
  }
  if (!app.session || !app.session->IsOpen()) {
    app.session.reset();
    return 0;
  }
  app.session->SetFixedPlayer("**South**", true);
  return FirstBoard(*app.session);
}

}  // namespace zarvo::dealer
