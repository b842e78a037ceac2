#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>

namespace zarvo::gui {

/// A table model whose rows come from a callback and reach the view in batches as it
/// scrolls, so that a list of ten thousand deals opens at once: the view asks only for the
/// rows it has been handed (canFetchMore / fetchMore).
class LazyGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  /// The value of a cell for a role (Qt::DisplayRole, Qt::FontRole, ...).
  using CellData = std::function<QVariant(int row, int column, int role)>;

  explicit LazyGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  /// New contents: column titles, the number of rows and the cells. The view starts again
  /// with the first batch.
  void SetSource(const QStringList& titles, int rows, CellData cells);
  /// The cells changed (highlights, the current deal); the rows stay.
  void Refresh();

  /// Rows handed to the view so far, and in all.
  int LoadedRows() const { return m_loaded; }
  int TotalRows() const { return m_total; }
  /// Hands every row up to and including row to the view.
  void LoadUpTo(int row);

  static constexpr int kBatch = 200;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  QStringList m_titles;
  int m_total = 0;
  int m_loaded = 0;
  CellData m_cells;
};

/// The grid of the results windows: a LazyGridModel in a table view whose rows are coloured
/// by their cells (no selection colour), title clicks reported (not sorted by the view) and row
/// clicks reported with the Ctrl or Shift state of the click.
class LazyGrid : public QTableView {
  Q_OBJECT

 public:
  explicit LazyGrid(QWidget* parent = nullptr);

  LazyGridModel* Model() const { return m_model; }
  /// Makes a row current (loading up to it) and scrolls it into view.
  void SelectRow(int row);

 signals:
  void TitleClicked(int column);
  /// A left click on a row; modifiers of the click.
  void RowClicked(int row, int column, Qt::KeyboardModifiers modifiers);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  LazyGridModel* m_model = nullptr;
};

}  // namespace zarvo::gui
