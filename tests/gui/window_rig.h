#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "main_window.h"
#include "model/cards.h"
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
  /// Writes record.pbn: a hand record of `deals` different deals without names, tables or
  /// results; returns its path.
  QString HandRecord(int deals) {
    const QString pbn = dir.filePath("record.pbn");
    QFile file(pbn);
    if (!file.open(QIODevice::WriteOnly)) return {};
    std::mt19937 random(40);
    for (int board = 1; board <= deals; ++board) {
      std::vector<int> pack(52);
      std::iota(pack.begin(), pack.end(), 0);
      for (int swap = 0; swap < 12; ++swap) std::swap(pack[random() % 52], pack[random() % 52]);
      zarvo::model::THandSuitArray deal{};
      for (int place = 0; place < 52; ++place)
        deal[place / 13][pack[place] / 13] |= 1u << (2 + pack[place] % 13);
      file.write(QString("[Board \"%1\"]\n[Deal \"%2\"]\n\n")
                     .arg(board)
                     .arg(QString::fromStdString(zarvo::model::SetupDealStr(0, deal)))
                     .toUtf8());
    }
    return pbn;
  }
  /// Copies a file of the viewer fixtures into the folder; returns its path there.
  QString Fixture(const QString& name) {
    const QString target = dir.filePath(name);
    QFile::copy(QStringLiteral(ZARVO_FIXTURES_DIR) + "/viewer/" + name, target);
    return target;
  }
};
