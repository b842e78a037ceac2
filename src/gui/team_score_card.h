#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "analysis/team_scores.h"
#include "app/app_state.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QTableWidget;

namespace zarvo::gui {

/// The team score card: one match board by board with both rooms, the IMPs of each team, the
/// carry-over and the totals, or one room against par. Created once with the main window and
/// shown modally by its switch loop; the rules are analysis::FillTeamCard's.
class TTeamScoreCard : public QDialog {
  Q_OBJECT

 public:
  TTeamScoreCard(app::AppState& app, int& switchCode, QWidget* parent = nullptr);

  /// Shows the card modally (FormShow) for the match of the viewer's deal currentId.
  /// Accepted when a cell click picked a deal (SelectedID).
  int ShowCard(const std::string& currentId);
  const std::string& SelectedID() const { return m_selected; }

  /// The closed-room download run before a card is filled (empty: none).
  analysis::ClosedRoomFetch closedRoomFetch;

  // For the window tests and the commands.
  QTableWidget* Grid() const { return m_grid; }
  QTableWidget* NameGrid(int room) const { return m_names[room]; }
  QLabel* TeamPanel(int team) const { return m_panels[team]; }
  QAction* Action(const QString& name) const;
  QMenu* MatchMenu() const { return m_matchMenu; }
  const analysis::TTeamCard& Card() const { return m_card; }
  int MatchIndex() const { return m_matchIndex; }
  const std::vector<analysis::TMatch>& Matches() const { return m_matches; }

  void SelectMatches(const std::string& currentId);
  void MatchClick(int index);
  void Change(int delta);
  void FillGrid();
  void ParResultBtnClick(analysis::TTeamView view);
  void GridCellClick(int row, int column);
  /// Writes the CSV file into the working folder; the path written ("" when not).
  std::string CopytoCSV1Click();
  /// Paints the card onto the printer's pages.
  void PrintTo(QPrinter& printer);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void BuildMenus(QMenuBar* bar);
  void ShowGrid();
  void ShowNames();
  void ApplyZoom();
  void Print1Click();
  void Help1Click();

  app::AppState& m_app;
  int& m_switchCode;
  QTableWidget* m_grid = nullptr;
  QTableWidget* m_names[2] = {nullptr, nullptr};
  QLabel* m_panels[2] = {nullptr, nullptr};
  QMenu* m_matchMenu = nullptr;
  QMap<QString, QAction*> m_actions;
  std::vector<analysis::TMatch> m_matches;
  int m_matchIndex = -1;
  analysis::TTeamView m_view = analysis::TTeamView::Actual;
  analysis::TTeamCard m_card;
  std::string m_selected;
  double m_baseFontSize = 9;
};

}  // namespace zarvo::gui
