#pragma once

#include <QDialog>
#include <functional>
#include <QMap>
#include <memory>
#include <string>

#include "analysis/scoreboard.h"
#include "app/app_state.h"

class QAction;
class QLabel;
class QMenuBar;
class QTableWidget;

namespace zarvo::gui {

class LazyGrid;

/// Where the switch loop of the main window goes next (the program-wide switch code).
enum TSwitchCode : int {
  scScoreBoard = 0,
  scTeamScores = 1,
  scStatistics = 2,
  scViewer = 3,
};

/// The scoreboard window: the deals of the list query, one row each, with the totals strip
/// below and the commands of its menus. Created once with the main window and shown modally
/// by its switch loop; the rules are analysis::Scoreboard's.
class TScoreBoard : public QDialog {
  Q_OBJECT

 public:
  TScoreBoard(app::AppState& app, analysis::ListQuery& query, int& switchCode,
              QWidget* parent = nullptr);
  ~TScoreBoard() override;

  /// Shows the list modally (FormShow) with the viewer's current deal selected. Returns
  /// QDialog::Accepted when a deal was picked (SelectedID) or "Filter Deals" was chosen.
  int ShowList(const std::string& currentId);
  /// The deal picked by a click or the jump dialog ("" when none).
  const std::string& SelectedID() const { return m_selected; }
  /// Deals were deleted while the window was open.
  bool DealsDeleted() const { return m_deleted; }
  /// Called by "Remove all filters" after the list's filter is emptied (the marks go too).
  std::function<void()> onRemoveFilters;

  analysis::Scoreboard* Board() const { return m_board.get(); }
  LazyGrid* Grid() const { return m_grid; }
  QTableWidget* TotalsStrip() const { return m_totals; }
  QAction* Action(const QString& name) const;

  /// The colours of highlighted rows and of the viewer's deal.
  static QColor HighlightColour();
  static QColor CurrentDealColour();

  // Menu commands (public for the window tests).
  void ShowBottomPlayerClick(bool bottomOnly);
  void GridTitleClick(int column);
  void GridCellClick(int row, int column, Qt::KeyboardModifiers modifiers);
  void JumpMenuClick();
  void DeleteClick();
  void SaveDealsClick();
  void CopyCSVClick();
  void RemoveFiltersClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void BuildMenus(QMenuBar* bar);
  /// Rebinds the grid, selects the current deal, rebuilds the totals and the caption.
  void Rebind();
  void SetupColTots();
  void SetColumnWidths();
  void UpdateMenus();
  void ApplyZoom();
  QVariant Cell(int row, int column, int role) const;

  app::AppState& m_app;
  analysis::ListQuery& m_query;
  int& m_switchCode;
  std::unique_ptr<analysis::Scoreboard> m_board;
  LazyGrid* m_grid = nullptr;
  QTableWidget* m_totals = nullptr;
  QMap<QString, QAction*> m_actions;
  /// The session the highlights belong to.
  const void* m_file = nullptr;
  std::string m_current;
  std::string m_selected;
  std::string m_today;
  bool m_deleted = false;
  qreal m_baseFontSize = 0;
};

}  // namespace zarvo::gui
