#pragma once

// The statistics window: pages of deal counts and scores per category value, whose
// Include/Exclude marks become the deal list of the viewer and the scoreboard.

#include <QDialog>
#include <QHash>
#include <string>
#include <vector>

#include "analysis/filter_report.h"
#include "analysis/list_query.h"
#include "app/app_state.h"

class QAction;
class QLabel;
class QMenuBar;
class QVBoxLayout;
class QTableWidget;
class QToolButton;

namespace zarvo::gui {

class FilterChart;

class TFilterReport : public QDialog {
  Q_OBJECT

 public:
  TFilterReport(app::AppState& app, analysis::ListQuery& query, int& switchCode,
                QWidget* parent = nullptr);

  /// Shows the window modally over the deal currentId; returns the dialog result.
  int ShowFilter(const std::string& currentId);
  /// The deal the viewer shows after the window: the first of a new list after OK, the
  /// opening deal after Cancel.
  const std::string& ShownID() const { return m_shownId; }
  /// "Remove all filters" of the scoreboard: every mark cleared.
  void ClearMarks();
  /// The Player table was rebuilt: the rows and marks go.
  void PlayerTableRebuilt() { m_data.Clear(); }

  // What the window shows, for its tests.
  analysis::TFilterData& Data() { return m_data; }
  int CurrentPage() const { return m_page; }
  QAction* Action(const QString& name) const { return m_actions.value(name, nullptr); }
  QTableWidget* Grid() const { return m_grid; }
  FilterChart* Chart() const { return m_chart; }
  QToolButton* Tab(int page) const { return m_tabs[page]; }
  /// The grid line of a category value (-1 when the page does not show it).
  int GridRowOf(int category, int row) const;
  void SelectPage(int page);
  void GridClick(int row, int column);
  void OkClick(bool scoreboard);
  void GridHeaderClick(int column);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  analysis::FilterStats Stats();
  void BuildMenus(QMenuBar* bar);
  void BuildTabs(QVBoxLayout* layout);
  void Compute();
  void ShowPage();
  void PaintTabs();
  void ChooseScoring(analysis::Compared compared);
  void PointClick(int ptType);
  void ShowClick(bool bottomOnly);
  void MixtureNote();
  void ApplyZoom();

  app::AppState& m_app;
  analysis::ListQuery& m_query;
  int& m_switchCode;
  analysis::TFilterData m_data;
  const void* m_file = nullptr;
  int m_page = 0;
  analysis::Compared m_compared = analysis::Compared::Actual;
  bool m_bottomOnly = true;
  int m_sortColumn = 3;
  std::vector<analysis::TFilterGridRow> m_lines;
  analysis::ListQuery m_openedQuery;
  std::string m_openedId;
  std::string m_shownId;
  double m_baseFontSize = 9;

  QHash<QString, QAction*> m_actions;
  std::vector<QToolButton*> m_tabs;
  QTableWidget* m_grid = nullptr;
  FilterChart* m_chart = nullptr;
  QLabel* m_hint = nullptr;
};

}  // namespace zarvo::gui
