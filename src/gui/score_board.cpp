/*
 * Builds the modal scoreboard window around an analysis::Scoreboard, with menus, a lazy grid that
 * reads its cells on demand through Cell, and a totals table beneath. ShowList must run before any
 * command, because it creates m_board, restores placement and zoom, and binds the grid. Every
 * later change of sort, view or contents goes through Rebind. The window ends accepted with a
 * picked deal, accepted with scStatistics in the shared switch code, or rejected. In every case
 * done stores the placement and reapplies the list query to the session.
 */
#include "score_board.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/lazy_grid.h"
#include "dealer/custom_deal.h"
#include "dialogs/jump_form.h"
#include "files/file_session.h"
#include "window_rect.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Fixed column count of the totals table; each row from the board's Totals must supply at least
// this many cells.
constexpr int kTotalsColumns = 11;

}  // namespace

// The query and the switch code are shared with the main window: this window edits the same query
// and writes its next destination into switchCode.
TScoreBoard::TScoreBoard(app::AppState& app, analysis::ListQuery& query, int& switchCode,
                         QWidget* parent)
    : QDialog(parent), m_app(app), m_query(query), m_switchCode(switchCode) {
  setObjectName("ScoreBoard");
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  BuildMenus(bar);

  m_grid = new LazyGrid(this);
  m_grid->setObjectName("Grid");
  layout->addWidget(m_grid, 1);
  connect(m_grid, &LazyGrid::TitleClicked, this, &TScoreBoard::GridTitleClick);
  connect(m_grid, &LazyGrid::RowClicked, this, &TScoreBoard::GridCellClick);

  // The totals table is display-only, with no headers, editing, selection, focus or vertical
  // scroll bar; SetupColTots fixes its height to fit all rows.
  m_totals = new QTableWidget(0, kTotalsColumns, this);
  m_totals->setObjectName("Totals");
  m_totals->horizontalHeader()->hide();
  m_totals->verticalHeader()->hide();
  m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_totals->setSelectionMode(QAbstractItemView::NoSelection);
  m_totals->setFocusPolicy(Qt::NoFocus);
  m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(m_totals);
  // The unzoomed point size, kept so each zoom step scales from it and not from the already zoomed
  // font.
  m_baseFontSize = font().pointSizeF();
  resize(1100, 600);
}

TScoreBoard::~TScoreBoard() = default;

// Returns nullptr for a name not registered in BuildMenus.
QAction* TScoreBoard::Action(const QString& name) const {
  return m_actions.value(name, nullptr);
}

QColor TScoreBoard::HighlightColour() {
  return QColor(255, 236, 139);
}
QColor TScoreBoard::CurrentDealColour() {
  return QColor(224, 224, 224);
}

void TScoreBoard::BuildMenus(QMenuBar* bar) {
  // Both helpers register each action under its object name in m_actions, which is how UpdateMenus
  // and the Show toggles reach them later.
  auto add = [this](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    m_actions.insert(name, action);
    return action;
  };
  auto addBar = [this, bar](const QString& name, const QString& caption) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(name);
    m_actions.insert(name, action);
    return action;
  };
  QMenu* file = bar->addMenu(tr("File"));
  connect(add(file, "JumpMenu", tr("Jump to deal")), &QAction::triggered, this,
          &TScoreBoard::JumpMenuClick);
  connect(add(file, "CopyCSV", tr("Save to spreadsheet file (CSV)")), &QAction::triggered, this,
          &TScoreBoard::CopyCSVClick);
  // The help pages of the results windows are not written yet.
  add(file, "Help", tr("Help"))->setEnabled(false);
  QAction* filter = addBar("FilterMenu", tr("Filter Deals"));
  // Filter Deals closes the window accepted, with scStatistics as the next destination for the
  // switch loop.
  connect(filter, &QAction::triggered, this, [this] {
    m_switchCode = scStatistics;
    accept();
  });
  connect(addBar("RemoveFilters", tr("Remove all filters")), &QAction::triggered, this,
          &TScoreBoard::RemoveFiltersClick);
  QMenu* highlighted = bar->addMenu(tr("Highlighted Deals"));
  connect(add(highlighted, "DeleteHighlighted", tr("Delete highlighted deals")),
          &QAction::triggered, this, &TScoreBoard::DeleteClick);
  connect(add(highlighted, "SaveHighlighted", tr("Save highlighted deals")), &QAction::triggered,
          this, &TScoreBoard::SaveDealsClick);
  connect(add(highlighted, "RemoveHighlighting", tr("Remove all highlighting")),
          &QAction::triggered, this, [this] {
            // After clearing, the grid is refreshed so row backgrounds repaint, and the highlight
            // commands are disabled.
            m_board->highlights.Clear();
            m_grid->Model()->Refresh();
            UpdateMenus();
          });
  QMenu* show = bar->addMenu(tr("Show"));
  // The group makes the two views exclusive; each action passes its fixed flag to
  // ShowBottomPlayerClick.
  auto* group = new QActionGroup(show);
  for (const auto& [name, caption, bottom] :
       {std::tuple{"ShowBottomPlayer", tr("Bottom Player"), true},
        std::tuple{"ShowAll", tr("All"), false}}) {
    QAction* action = add(show, name, caption);
    action->setCheckable(true);
    group->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, bottom = bottom] { ShowBottomPlayerClick(bottom); });
  }
}

int TScoreBoard::ShowList(const std::string& currentId) {
  // The default destination is the viewer, so closing without Filter Deals returns there.
  m_switchCode = scViewer;
  m_current = currentId;
  // Resets the per-showing results so SelectedID and DealsDeleted describe only this showing.
  m_selected.clear();
  m_deleted = false;
  // Today's date is read once per showing; Cell and clicks compare against it for the date links.
  m_today = dealer::TodayText();
  analysis::ScoreboardSetup setup;
  // Without a session the default setup is used.
  if (m_app.session) setup = analysis::SetupFromFile(*m_app.session);
  setup.seatNames = {tr("North").toStdString(), tr("East").toStdString(), tr("South").toStdString(),
                     tr("West").toStdString()};
  // Highlights live as long as the window, for the file they were made in.
  analysis::Highlights kept;
  // Highlights carry over only when the session object is the same one as at the last showing; a
  // different session object starts with none.
  if (m_board && m_file == m_app.session.get()) kept = m_board->highlights;
  m_file = m_app.session.get();
  m_board = std::make_unique<analysis::Scoreboard>(m_app, m_query, setup);
  m_board->highlights = kept;
  m_actions["ShowBottomPlayer"]->setChecked(m_query.bottomOnly);
  m_actions["ShowAll"]->setChecked(!m_query.bottomOnly);
  RestoreWindowRect(*this, m_app.options, settings::TWindow::ScoreBoard, QSize(600, 300));
  ApplyZoom();
  // Binds the grid through the same path the Show menu uses, setting the board's view first.
  ShowBottomPlayerClick(m_query.bottomOnly);
  return exec();
}

// Keeps both checks in step even when called from code instead of the group, then changes the
// board's view and rebinds.
void TScoreBoard::ShowBottomPlayerClick(bool bottomOnly) {
  m_actions["ShowBottomPlayer"]->setChecked(bottomOnly);
  m_actions["ShowAll"]->setChecked(!bottomOnly);
  m_board->SetBottomOnly(bottomOnly);
  Rebind();
}

void TScoreBoard::Rebind() {
  setWindowTitle(Q(m_board->Caption()));
  QStringList titles;
  for (const auto& title : m_board->Titles()) titles << Q(title);
  // The grid gets only the titles, a row count and a callback; each cell is then read from Cell
  // when needed.
  m_grid->Model()->SetSource(
      titles, static_cast<int>(m_board->Rows().size()),
      [this](int row, int column, int role) { return Cell(row, column, role); });
  SetColumnWidths();
  // Reselects the viewer's deal after each rebind, since sorting and filtering move rows.
  m_grid->SelectRow(m_board->RowOf(m_current));
  SetupColTots();
  UpdateMenus();
}

QVariant TScoreBoard::Cell(int row, int column, int role) const {
  const auto& rows = m_board->Rows();
  // Rows out of range give an empty variant, which Qt treats as no data.
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  const analysis::ScoreboardRow& r = rows[row];
  // The date cell is a link only when the board says so for today's date; the flag drives both the
  // underline and the blue text.
  const bool activeLink = column == analysis::gfDate && m_board->DateLink(row, m_today);
  switch (role) {
    case Qt::DisplayRole:
      return Q(r.cells[column]);
    case Qt::FontRole: {
      QFont f = font();
      const bool pbnError = r.pbnError && column == analysis::gfOptimumResult;
      // boldColumns is a bit mask indexed by column, so 0b101 bolds columns 0 and 2; an optimum
      // result with a PBN error is bold whatever the mask says.
      f.setBold(pbnError || (r.boldColumns & (1u << column)) != 0);
      f.setUnderline(activeLink);
      return f;
    }
    case Qt::ForegroundRole:
      if (r.pbnError && column == analysis::gfOptimumResult) return QColor(Qt::red);
      if (activeLink) return QColor(Qt::blue);
      return {};
    // Highlighting wins over the current-deal shading when a row is both.
    case Qt::BackgroundRole:
      if (m_board->highlights.Has(r.id)) return HighlightColour();
      if (r.id == m_current) return CurrentDealColour();
      return {};
    case Qt::TextAlignmentRole:
      // Only the four seat columns are left-aligned; every other column is centred.
      return column >= analysis::gfNorth && column <= analysis::gfWest
                 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                 : QVariant(Qt::AlignCenter);
    default:
      return {};
  }
}

// Widths are measured in the bold font so bold cells fit, while title wrapping uses the plain
// font.
void TScoreBoard::SetColumnWidths() {
  const analysis::GridCells widest = m_board->WidestValues();
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const QFontMetrics plain(font());
  int height = plain.height() + 8;
  for (int k = 0; k < analysis::kGridColumnCount; ++k) {
    // The widest value sets the width; a title wider than that wraps onto more lines.
    const QString title = Q(m_board->Titles()[k]);
    // A column is as wide as four digits or its widest value, whichever is larger, plus 14 pixels.
    // For example, a widest value of 50 px gives 64 px, and a 70 px title word widens it to 84 px,
    // since one word cannot wrap.
    int width = std::max(metrics.horizontalAdvance(Q(widest[k])),
                         metrics.horizontalAdvance(QStringLiteral("0000"))) +
                14;
    int longestWord = 0;
    for (const QString& word : title.split(' ')) {
      longestWord = std::max(longestWord, plain.horizontalAdvance(word));
    }
    width = std::max(width, longestWord + 14);
    // The title is wrapped at the width less 10, and the tallest wrapped title sets the header
    // height, at least one plain line plus 8.
    const QRect wrapped = plain.boundingRect(QRect(0, 0, width - 10, 10000),
                                             Qt::AlignCenter | Qt::TextWordWrap, title);
    height = std::max(height, wrapped.height() + 8);
    m_grid->setColumnWidth(k, width);
  }
  m_grid->horizontalHeader()->setFixedHeight(height);
}

void TScoreBoard::SetupColTots() {
  const auto& totals = m_board->Totals();
  m_totals->setRowCount(static_cast<int>(totals.size()));
  for (int r = 0; r < static_cast<int>(totals.size()); ++r) {
    for (int c = 0; c < kTotalsColumns; ++c) {
      // Items are recreated on each call; setItem gives ownership to the table, which deletes any
      // item it replaces.
      auto* item = new QTableWidgetItem(Q(totals[r][c]));
      // Titles in the odd columns, values beside them.
      item->setTextAlignment(c % 2 == 1 || c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                  : Qt::AlignRight | Qt::AlignVCenter);
      // Column 0 is the row heading, left-aligned and bold.
      if (c == 0) {
        QFont f = font();
        f.setBold(true);
        item->setFont(f);
      }
      m_totals->setItem(r, c, item);
    }
  }
  m_totals->resizeColumnsToContents();
  const int rowHeight = m_totals->verticalHeader()->defaultSectionSize();
  // Fixes the height to exactly the rows plus the frame on both sides and 2 pixels, so the strip
  // never scrolls and the grid's stretch takes the rest.
  m_totals->setFixedHeight(rowHeight * m_totals->rowCount() + 2 * m_totals->frameWidth() + 2);
}

void TScoreBoard::UpdateMenus() {
  // The three highlight commands are enabled only while some deal is highlighted.
  const bool any = !m_board->highlights.Empty();
  m_actions["RemoveHighlighting"]->setEnabled(any);
  m_actions["DeleteHighlighted"]->setEnabled(any);
  m_actions["SaveHighlighted"]->setEnabled(any);
}

void TScoreBoard::GridTitleClick(int column) {
  m_board->SortBy(column);
  Rebind();
}

// Ctrl takes precedence when Ctrl and Shift are both held; other modifiers are ignored.
void TScoreBoard::GridCellClick(int row, int column, Qt::KeyboardModifiers modifiers) {
  analysis::ClickModifier modifier = analysis::ClickModifier::None;
  if (modifiers & Qt::ControlModifier) {
    modifier = analysis::ClickModifier::Ctrl;
  } else if (modifiers & Qt::ShiftModifier) {
    modifier = analysis::ClickModifier::Shift;
  }
  // The board decides what the click means; only Select closes the window, accepted with the
  // picked ID.
  const analysis::ClickResult click = m_board->Click(row, column, modifier, m_today);
  switch (click.kind) {
    case analysis::ClickResult::Highlighted:
      m_grid->Model()->Refresh();
      UpdateMenus();
      break;
    case analysis::ClickResult::OpenLink:
      m_app.host.OpenUrl(click.url);
      break;
    case analysis::ClickResult::Select:
      m_selected = click.id;
      // The switch code is still scViewer as set by ShowList.
      accept();
      break;
    case analysis::ClickResult::None:
      break;
  }
}

void TScoreBoard::JumpMenuClick() {
  TJumpForm dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string id = dialog.IDText().trimmed().toStdString();
  // An ID not in the list gives a negative row, and only then is the date tried.
  int row = m_board->RowOf(id);
  if (row < 0 && !dialog.DateText().trimmed().isEmpty()) {
    // The first listed deal on or after the date.
    const std::string date = dialog.DateText().trimmed().toStdString();
    for (int k = 0; k < static_cast<int>(m_board->Rows().size()); ++k) {
      // Dates are compared as text, in the list's current order, so the first row whose date text
      // sorts at or after the typed text is taken.
      if (m_board->Rows()[k].fields[analysis::gfDate] >= date) {
        row = k;
        break;
      }
    }
  }
  // When neither ID nor date matches, the row stays negative and is passed on as it is.
  m_grid->SelectRow(row);
}

void TScoreBoard::DeleteClick() {
  // No backup means the deletion did not happen, and the window stays as it is.
  const std::optional<std::string> backup = m_board->DeleteHighlighted(m_app.lastFolder);
  if (!backup) return;
  m_deleted = true;
  // Counting the Game rows tells whether any deal remains in the session.
  if (!m_app.session || m_app.session->CountRows("Game") == 0) {
    // Nothing is left to list: the main window closes the file.
    reject();
    return;
  }
  // The board is reloaded from the session so the deleted rows drop out, and then the first row is
  // selected.
  m_board->Load();
  Rebind();
  m_grid->SelectRow(0);
}

void TScoreBoard::SaveDealsClick() {
  // After a successful save the list switches to the All view.
  if (!m_board->SaveHighlighted()) return;
  ShowBottomPlayerClick(false);
}

void TScoreBoard::CopyCSVClick() {
  m_board->SaveListCSV();
}

void TScoreBoard::RemoveFiltersClick() {
  // The filter is cleared before the callback runs, so the main window sees it already empty; the
  // list is then rebuilt in the current view.
  m_query.ClearFilter();
  if (onRemoveFilters) onRemoveFilters();
  ShowBottomPlayerClick(m_query.bottomOnly);
}

void TScoreBoard::keyReleaseEvent(QKeyEvent* event) {
  // Zoom keys act on release; a handled key re-measures the columns and totals, since both depend
  // on the font, and other keys go on to QDialog.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::ScoreBoard)) {
    ApplyZoom();
    SetColumnWidths();
    SetupColTots();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TScoreBoard::ApplyZoom() {
  QFont f = font();
  // The zoom always scales the stored base size, so repeated steps do not compound.
  f.setPointSizeF(m_baseFontSize * ZoomScale(m_app.options.Zoom(settings::TZoom::ScoreBoard)));
  setFont(f);
  // Row heights in both the grid and the totals follow the zoomed font height plus 6 pixels.
  m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
  m_totals->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void TScoreBoard::done(int result) {
  // FormClose: the placement kept, the session's list back to the list query.
  StoreWindowRect(*this, m_app.options, settings::TWindow::ScoreBoard);
  if (m_app.session) m_query.ApplyTo(*m_app.session);
  QDialog::done(result);
}

}  // namespace zarvo::gui
