/*
 * Shows the session's total score table in a tool window. The grid's first model row holds the
 * column titles; a second view, m_titleRow, shares the grid's model and sits in the grid's top
 * viewport margin, so the titles stay in place while the rows scroll up and down. The text from
 * analysis::ReadTotalScoreTable goes into m_table, which parses it, sorts it on title clicks and
 * finds the fixed player's row; Fill rebuilds every item from it. m_stale marks that the text must
 * be reread, and showEvent rereads it through DisplayTotalScoreTable. LayOutTitleRow must run
 * after each Fill and each grid resize to match the title row to the grid.
 */
#include "tot_score_table_form.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/table_colours.h"
#include "files/file_session.h"
#include "window_rect.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

QFont CellFont(int points, bool bold, int zoom) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);
  // Each 10 of zoom adds a tenth to the size.
  font.setPointSizeF(points * std::max(0.3, 1.0 + zoom / 100.0));
  font.setBold(bold);
  return font;
}

// The grid with room above its rows for the title row, which lays itself out on resizing.
class TitledGrid : public QTableWidget {
 public:
  // Called after the base resize, when the viewport's geometry is final, so the title row can be
  // placed against it.
  std::function<void()> resized;
  using QAbstractScrollArea::setViewportMargins;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableWidget::resizeEvent(event);
    if (resized) resized();
  }
};

}  // namespace

TTotScoreTableForm::TTotScoreTableForm(app::AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_app(app) {
  setObjectName("TotScoreTableForm");
  setWindowTitle(tr("Total Score Table"));
  auto* panel = new QWidget;
  panel->setObjectName("ColorPanel1");
  panel->setAutoFillBackground(true);
  // The grid is parented to the coloured panel, and its resize callback is set before any resize
  // can occur.
  auto* grid = new TitledGrid;
  grid->setParent(panel);
  grid->resized = [this] { LayOutTitleRow(); };
  m_grid = grid;
  m_grid->setObjectName("Grid");
  // A child of the grid on the same model, so it shows the grid's row 0 items and can be placed
  // inside the grid's margin.
  m_titleRow = new QTableView(m_grid);
  m_titleRow->setObjectName("TitleRow");
  m_titleRow->setModel(m_grid->model());
  // Both views scroll sideways per pixel, so the copied scroll value keeps the title row aligned
  // pixel for pixel.
  for (QTableView* view : {static_cast<QTableView*>(m_grid), m_titleRow}) {
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  }
  m_titleRow->setFrameShape(QFrame::NoFrame);
  m_titleRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_titleRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The title row follows the grid sideways and keeps its column widths.
  connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged,
          m_titleRow->horizontalScrollBar(), &QScrollBar::setValue);
  // Column widths follow the grid one by one as they change; LayOutTitleRow also copies them all.
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int width) { m_titleRow->setColumnWidth(column, width); });
  // A click on a title sorts by that column.
  connect(m_titleRow, &QTableView::clicked, this,
          [this](const QModelIndex& index) { GridHeaderClick(index.column()); });
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  panelLayout->addWidget(m_grid);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  resize(560, 420);
}

void TTotScoreTableForm::DealShown(bool scoreTableOffered) {
  // Nothing happens when the visibility already matches. Showing marks the table stale, so
  // showEvent rereads it.
  if (scoreTableOffered == isVisible()) return;
  if (scoreTableOffered) {
    m_stale = true;
    show();
  } else {
    hide();
  }
}

void TTotScoreTableForm::FileChanged() {
  // Rereads at once when visible; otherwise showEvent rereads it on the next show.
  m_stale = true;
  if (isVisible()) DisplayTotalScoreTable();
}

void TTotScoreTableForm::ShowTotalScoresClick() {
  // A window that is already visible is raised without rereading the file.
  if (!isVisible()) m_stale = true;
  show();
  raise();
}

void TTotScoreTableForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_stale) DisplayTotalScoreTable();
  ApplyZoom();
  // The saved rectangle is restored with a minimum of 200 by 120. Otherwise, with a main window 0
  // to 999 wide and this one 560 wide, x becomes 439; a window wider than the main one goes to its
  // left edge.
  if (!RestoreWindowRect(*this, m_app.options, settings::TWindow::ScoreTable, QSize(200, 120)) &&
      parentWidget()) {
    // First shown: beside the deal, at the main window's right edge.
    const QRect main = parentWidget()->frameGeometry();
    move(std::max(main.left(), main.right() - width()), main.top() + 40);
  }
}

void TTotScoreTableForm::hideEvent(QHideEvent* event) {
  // The rectangle is stored on both hide and close, so the next show restores it.
  StoreWindowRect(*this, m_app.options, settings::TWindow::ScoreTable);
  QWidget::hideEvent(event);
}

void TTotScoreTableForm::closeEvent(QCloseEvent* event) {
  StoreWindowRect(*this, m_app.options, settings::TWindow::ScoreTable);
  QWidget::closeEvent(event);
}

void TTotScoreTableForm::DisplayTotalScoreTable() {
  m_stale = false;
  std::string text;
  // With no open session the text stays empty, and it is still passed to m_table so the grid
  // empties.
  if (m_app.session && m_app.session->IsOpen())
    text = analysis::ReadTotalScoreTable(*m_app.session);
  m_table.Display(text);
  m_fixedID = analysis::FixedPlayerScoreID(text, m_app.fixedPlayer);
  Fill();
}

void TTotScoreTableForm::GridHeaderClick(int column) {
  m_table.HeaderClick(column);
  Fill();
}

int TTotScoreTableForm::FixedPlayerGridRow() const {
  // Grid row 0 holds the titles, so a table row maps to the grid row one below; -1 stays -1.
  const int row = m_table.FixedPlayerRow(m_fixedID, m_app.builtForName);
  return row < 0 ? -1 : row + 1;
}

void TTotScoreTableForm::Fill() {
  const TableColours colours = ColoursOfScheme(m_app.options.Options().BackgroundColor);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colours.felt);
  findChild<QWidget*>("ColorPanel1")->setPalette(palette);
  const int zoom = m_app.options.Zoom(settings::TZoom::ScoreBoard);
  const std::vector<std::string> titles = m_table.Titles();
  const auto& rows = m_table.Rows();
  // clear removes every item. With no titles the grid ends with no rows and Fill returns before
  // laying out.
  m_grid->clear();
  m_grid->setColumnCount(static_cast<int>(titles.size()));
  m_grid->setRowCount(titles.empty() ? 0 : static_cast<int>(rows.size()) + 1);
  if (titles.empty()) return;
  for (int column = 0; column < static_cast<int>(titles.size()); ++column) {
    auto* item = new QTableWidgetItem(QString::fromStdString(titles[column]));
    item->setFont(CellFont(10, true, zoom));
    item->setBackground(colours.felt);
    QColor text = Qt::white;
    // The sorted column's title is green when ascending and red when descending.
    if (column == m_table.SortedColumn()) text = m_table.SortedAscending() ? Qt::green : Qt::red;
    item->setForeground(text);
    item->setTextAlignment(Qt::AlignCenter);
    m_grid->setItem(0, column, item);
  }
  const QFont dataFont = CellFont(9, false, zoom);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    // The fixed player's row gets a white background instead of the panel colour.
    const bool fixed = m_table.IsFixedPlayerRow(row, m_fixedID, m_app.builtForName);
    for (int column = 0; column < static_cast<int>(titles.size()); ++column) {
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[row][column]));
      item->setFont(dataFont);
      item->setBackground(fixed ? QColor(Qt::white) : colours.panel);
      item->setForeground(Qt::black);
      m_grid->setItem(row + 1, column, item);
    }
  }
  // Row 0 shows in the title row only.
  for (int row = 0; row < m_grid->rowCount(); ++row) {
    m_titleRow->setRowHidden(row, row != 0);
    m_grid->setRowHidden(row, row == 0);
  }
  // (QTableView keeps the size hints to itself; the item view offers them.)
  const QAbstractItemView* body = m_grid;
  const QAbstractItemView* title = m_titleRow;
  for (int column = 0; column < m_grid->columnCount(); ++column) {
    // Each column takes the wider of the body and title hints, so a title longer than its data is
    // not cut.
    m_grid->setColumnWidth(
        column, std::max(body->sizeHintForColumn(column), title->sizeHintForColumn(column)));
  }
  m_grid->resizeRowsToContents();
  // Row 0 in the grid model gets at least 22 pixels.
  m_grid->setRowHeight(0, std::max(22, title->sizeHintForRow(0)));
  LayOutTitleRow();
}

void TTotScoreTableForm::LayOutTitleRow() {
  // With no rows the height is 0, so the margin is removed and the title row is hidden.
  const bool titles = m_grid->rowCount() > 0;
  const int height =
      titles ? std::max(22, static_cast<const QAbstractItemView*>(m_titleRow)->sizeHintForRow(0))
             : 0;
  if (titles) {
    m_titleRow->setRowHeight(0, height);
    for (int column = 0; column < m_grid->columnCount(); ++column) {
      m_titleRow->setColumnWidth(column, m_grid->columnWidth(column));
    }
  }
  static_cast<TitledGrid*>(m_grid)->setViewportMargins(0, height, 0, 0);
  const QRect area = m_grid->viewport()->geometry();
  // Placed in the margin just above the viewport, across its width.
  m_titleRow->setGeometry(area.left(), area.top() - height, area.width(), height);
  m_titleRow->setVisible(titles);
  // Resynced after the geometry change, so the titles line up with the current sideways scroll.
  m_titleRow->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value());
}

void TTotScoreTableForm::ApplyZoom() {
  // Fill builds every font from the current zoom, so refilling is enough.
  Fill();
}

void TTotScoreTableForm::keyReleaseEvent(QKeyEvent* event) {
  // A zoom key rebuilds the table at the new size; any other key gets the default handling.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::ScoreBoard)) {
    ApplyZoom();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

}  // namespace zarvo::gui
