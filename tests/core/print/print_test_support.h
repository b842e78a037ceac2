/*
 * Gives the print tests a shared fixture. SetUp makes a uniquely named folder under the system
 * temp folder. The open helpers put a PBN file there, either copied from the fixtures or
 * generated, and replace the session over it. MakeSheet builds a TDealSheet from the app state and
 * that session. MakeSheet dereferences session, so an open helper must run before it. TearDown
 * drops the session before deleting the folder and ignores removal errors through the error_code.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/app_state.h"
#include "files/file_session.h"
#include "print/deal_sheet.h"
#include "support/scripted_host.h"

namespace zarvo::print::testing {

/// A temporary folder, a scripted host with its AppState, and a session over a file there.
class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two random numbers in the folder name keep test runs that happen at the same time from
    // sharing a folder.
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            ("zarvo-print-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  /// Opens a copy of tests/fixtures/print/<name>.
  files::TBridgeINI& OpenFixture(const std::string& name) {
    const auto target = m_dir / name;
    std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "print" / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return Open(target.string());
  }

  /// Opens a PBN file of `count` deals, boards 1..count, each with an event of its own.
  files::TBridgeINI& OpenGenerated(int count, const std::string& event = "Generated") {
    // All the generated deals have the same event, cards, contract and auction; only the board
    // number and North's name change from board to board.
    const auto path = m_dir / ("deals" + std::to_string(count) + ".pbn");
    std::ofstream out(path);
    out << "% PBN 2.1\n";
    for (int board = 1; board <= count; ++board) {
      out << "\n[Event \"" << event << "\"]\n[Site \"Club\"]\n[Date \"2024.01.01\"]\n"
          << "[Board \"" << board << "\"]\n[North \"N" << board << "\"]\n[Dealer \"N\"]\n"
          << "[Vulnerable \"None\"]\n"
          << "[Deal \"N:AK73.Q42.AK5.T98 Q96.KJ8.QJ3.AKJ2 JT852.A75.962.Q4 4.T963.T874.7653\"]\n"
          << "[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n"
          << "[Auction \"N\"]\n1S Pass 4S Pass\nPass Pass\n";
    }
    // The stream is closed before Open so the whole file is on disk when the session reads it.
    out.close();
    return Open(path.string());
  }

  files::TBridgeINI& Open(const std::string& path) {
    session = std::make_unique<files::TBridgeINI>(app, path, false);
    return *session;
  }

  TDealSheet MakeSheet(settings::TPrintOptions options = {}) {
    return TDealSheet(app, *session, TSheetWords::Make(model::EnglishNotation()), options);
  }

  std::filesystem::path m_dir;
  host::ScriptedHost host;
  // Declared after host because it is built from host, and members are constructed in declaration
  // order.
  app::AppState app{host};
  std::unique_ptr<files::TBridgeINI> session;
};

}  // namespace zarvo::print::testing
