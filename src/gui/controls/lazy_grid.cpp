/*
 * Feeds a table view from a row callback in batches: SetSource resets the model and hands the view
 * the first kBatch rows, the view pulls more through canFetchMore and fetchMore as it scrolls, and
 * SelectRow pulls directly up to a chosen row. m_loaded is the only count the view sees; m_total
 * bounds it.
 */
#include "controls/lazy_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace zarvo::gui {

void LazyGridModel::SetSource(const QStringList& titles, int rows, CellData cells) {
  beginResetModel();
  m_titles = titles;
  m_total = rows;
  // A source shorter than one batch is handed over whole at once.
  m_loaded = std::min(rows, kBatch);
  m_cells = std::move(cells);
  endResetModel();
}

void LazyGridModel::Refresh() {
  // With no rows loaded, index(m_loaded - 1, ...) would be invalid, so nothing is signalled.
  if (m_loaded == 0) return;
  emit dataChanged(index(0, 0), index(m_loaded - 1, columnCount() - 1));
}

void LazyGridModel::LoadUpTo(int row) {
  const int wanted = std::min(m_total, row + 1);
  if (wanted <= m_loaded) return;
  // Only rows not yet handed over are inserted. With 200 loaded and 450 in all, fetchMore asks for
  // row 399 and inserts rows 200 to 399; the next call is capped at 450.
  beginInsertRows({}, m_loaded, wanted - 1);
  m_loaded = wanted;
  endInsertRows();
}

int LazyGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_loaded;
}

int LazyGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant LazyGridModel::data(const QModelIndex& index, int role) const {
  // Rows past m_loaded, or a model with no callback set, yield an empty value.
  if (!index.isValid() || !m_cells || index.row() >= m_loaded) return {};
  return m_cells(index.row(), index.column(), role);
}

QVariant LazyGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size()) {
    return m_titles[section];
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool LazyGridModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && m_loaded < m_total;
}

void LazyGridModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  LoadUpTo(m_loaded + kBatch - 1);
}

LazyGrid::LazyGrid(QWidget* parent) : QTableView(parent), m_model(new LazyGridModel(this)) {
  setModel(m_model);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows keep the colours their cells give (highlights, the current deal): the grid marks
  // the current row with the focus frame only, never with a selection colour.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &LazyGrid::TitleClicked);
}

void LazyGrid::SelectRow(int row) {
  if (row < 0 || row >= m_model->TotalRows()) return;
  // The row must be loaded first, or the model has no valid index for it.
  m_model->LoadUpTo(row);
  setCurrentIndex(m_model->index(row, 0));
  scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
}

void LazyGrid::mouseReleaseEvent(QMouseEvent* event) {
  // The base handler runs first so the clicked cell is already current when the signal goes out.
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit RowClicked(index.row(), index.column(), event->modifiers());
}

}  // namespace zarvo::gui
