#pragma once

#include <QWidget>

#include "analysis/total_score_table.h"
#include "app/app_state.h"

class QTableView;
class QTableWidget;

namespace zarvo::gui {

/// "Total Score Table": the event's final ranking of the open file beside the deal, sortable
/// by a click on a title, with the fixed player's row on white. The viewer keeps it open
/// while the deal on view has a score table; it is read from the file when it becomes
/// visible or the file changes, not between deals.
class TTotScoreTableForm : public QWidget {
  Q_OBJECT

 public:
  explicit TTotScoreTableForm(app::AppState& app, QWidget* parent = nullptr);

  /// After each deal shown: visible exactly when the deal has a score table.
  void DealShown(bool scoreTableOffered);
  /// Another file is open (or none): the table is read again when next shown.
  void FileChanged();
  /// Show Total Scores: shown, read again when it was hidden.
  void ShowTotalScoresClick();

  /// Reads the open file's TotalScoreTable into the grid.
  void DisplayTotalScoreTable();
  /// A click on a title (column of the grid).
  void GridHeaderClick(int column);

  /// The grid; its row 0 holds the titles and is hidden there: the title row above the grid
  /// (TitleRow) shows it and stays put while the rows scroll.
  QTableWidget* Grid() const { return m_grid; }
  QTableView* TitleRow() const { return m_titleRow; }
  const analysis::TotalScoreTable& Table() const { return m_table; }
  /// The grid row (1 = first data row) drawn as the fixed player's, -1 for none.
  int FixedPlayerGridRow() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Fill();
  void ApplyZoom();
  void LayOutTitleRow();

  app::AppState& m_app;
  analysis::TotalScoreTable m_table;
  std::string m_fixedID;
  QTableWidget* m_grid = nullptr;
  QTableView* m_titleRow = nullptr;
  bool m_stale = true;
};

}  // namespace zarvo::gui
