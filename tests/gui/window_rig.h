#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "main_window.h"
#include "settings/environment.h"
#include "support/scripted_host.h"

/// The main window over options in a temporary data folder, with the viewer fixtures
/// copied beside them on request.
struct WindowRig {
  QTemporaryDir dir;
  zarvo::host::ScriptedHost host;
  zarvo::app::AppState app{host};
  std::unique_ptr<zarvo::gui::TSolver> window;

  WindowRig() {
    const std::string root = dir.path().toStdString();
    app.options.Open(host, zarvo::settings::TableEnvironment({{"HOME", root},
                                                              {"ZARVO_DATA_DIR", root + "/data"},
                                                              {"ZARVO_DOCUMENTS_DIR", root}}));
    host.messages.clear();
    window = std::make_unique<zarvo::gui::TSolver>(app);
    // Files open without the modal fixed-player chooser; its own tests put it back.
    window->Flows().hooks.chooseFixedPlayer = nullptr;
  }
  /// Copies a file of the viewer fixtures into the folder; returns its path there.
  QString Fixture(const QString& name) {
    const QString target = dir.filePath(name);
    QFile::copy(QStringLiteral(ZARVO_FIXTURES_DIR) + "/viewer/" + name, target);
    return target;
  }
};
