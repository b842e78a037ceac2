#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "analysis/player_table.h"
#include "app/app_state.h"

class QLabel;
class QProgressBar;

namespace zarvo::dd {
class SolverClient;
}

namespace zarvo::gui {

/// The progress window of a Player table build: it shows itself, then runs SetupScoreboard
/// (the fixed player stored, DD results, DD leads, the table) from a one-shot timer with its
/// step in a label and a bar. Escape asks the build to stop; any other key withdraws the
/// request. It closes with OK (1) after a whole build and with Cancel (2) once a step has
/// stopped. While it is up, the host's progress and messages come to it.
class TPlayerTableForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  /// `solver` may be null (no library): the table is then built from the DD tables the file
  /// already holds.
  TPlayerTableForm(app::AppState& app, dd::SolverClient* solver, int bottomSeat,
                   std::string fixedPlayer, analysis::PlayerTableHooks hooks,
                   QWidget* parent = nullptr);

  QLabel* StepLabel() const { return m_label2; }
  QProgressBar* Bar() const { return m_pbar; }
  /// What the last run did.
  const analysis::ScoreboardSummary& Summary() const { return m_summary; }
  /// Bar repaints since the window was shown (the bar repaints at most every 50 ms).
  int BarRepaints() const { return m_repaints; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Timer1Timer();
  void Progress(int position, int maximum, const QString& status);
  void BarColour(const char* colour);

  app::AppState& m_app;
  dd::SolverClient* m_solver;
  int m_bottomSeat;
  std::string m_fixedPlayer;
  analysis::PlayerTableHooks m_hooks;
  analysis::ScoreboardSummary m_summary;
  QLabel* m_label2 = nullptr;
  QProgressBar* m_pbar = nullptr;
  QTimer m_timer1;
  QElapsedTimer m_sinceRepaint;
  int m_repaints = 0;
  bool m_running = false;
};

/// Runs the Player table build of the open file under the progress window, modally, for the
/// given choice; true when it ran to its end (OK), false when it was stopped (Cancel) or no
/// file is open. The built-for name is kept in the AppState.
bool RunPlayerTableBuild(app::AppState& app, dd::SolverClient* solver, int bottomSeat,
                         const std::string& fixedPlayer, QWidget* parent,
                         const analysis::PlayerTableHooks& hooks = {});

/// The same for the choice held by the options (BottomSeat, FixedPlayer).
bool RunPlayerTableBuild(app::AppState& app, dd::SolverClient* solver, QWidget* parent,
                         const analysis::PlayerTableHooks& hooks = {});

}  // namespace zarvo::gui
