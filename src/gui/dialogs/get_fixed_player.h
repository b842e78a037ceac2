#pragma once

#include <QDialog>
#include <QTimer>

#include "analysis/fixed_player_chooser.h"
#include "analysis/player_table.h"
#include "app/app_state.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarvo::dd {
class SolverClient;
}

namespace zarvo::gui {

/// The fixed-player chooser: the file's player names with their deals, the seat choice and
/// the renaming of a player. "Select Bottom Player" (or Enter) stores the choice and builds
/// the Player table under the progress window; Cancel and Escape change nothing. The grid's
/// rules are core's (analysis::FixedPlayerChooser).
class TGetFixedPlayer : public QDialog {
  Q_OBJECT

 public:
  TGetFixedPlayer(app::AppState& app, dd::SolverClient* solver, analysis::PlayerTableHooks hooks,
                  QWidget* parent = nullptr);

  /// Shows the chooser modally; true when a choice was confirmed and its build ran to its end.
  static bool Run(app::AppState& app, dd::SolverClient* solver,
                  const analysis::PlayerTableHooks& hooks, QWidget* parent = nullptr);

  QTableWidget* NameGrid() const { return m_grid; }
  QButtonGroup* Seats() const { return m_seats; }
  QGroupBox* SeatGroup() const { return m_seatGroup; }
  QLineEdit* CurrentName() const { return m_current; }
  QLineEdit* NewName() const { return m_new; }
  QPushButton* ChangeNameBtn() const { return m_changeName; }
  QPushButton* SelectPlayerBtn() const { return m_select; }
  QPushButton* CancelBtn() const { return m_cancel; }
  /// Set up (the grid filled) once the window has been shown.
  bool IsSetUp() const { return m_setUp; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Timer2Timer();
  void SetupNameGrid();
  void FillGrid(int selectedRow);
  void SelectPlayerBtnClick();
  void ChangeNameBtnClick();

  app::AppState& m_app;
  dd::SolverClient* m_solver;
  analysis::PlayerTableHooks m_hooks;
  analysis::FixedPlayerChooser m_chooser;
  QTableWidget* m_grid = nullptr;
  QGroupBox* m_seatGroup = nullptr;
  QButtonGroup* m_seats = nullptr;
  QLineEdit* m_current = nullptr;
  QLineEdit* m_new = nullptr;
  QPushButton* m_changeName = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_select = nullptr;
  QTimer m_timer2;
  bool m_setUp = false;
};

}  // namespace zarvo::gui
