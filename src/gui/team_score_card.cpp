/*
 * Shows one team match as a grid of boards in a modal dialog, filled by analysis::FillTeamCard
 * from the session, the chosen match and the current view. ShowCard clears the last pick, applies
 * the zoom and calls SelectMatches, which lists the session's matches, finds the one holding the
 * viewer's deal and rebuilds the match menu. MatchClick, Change and the view actions set
 * m_matchIndex or m_view and refill through FillGrid, which always ends in ShowGrid. ShowGrid,
 * ShowNames, GridCellClick, the CSV save and printing all read m_card. A cell click stores a deal
 * ID and accepts, and done resets the session's deal list query and the switch code on every
 * close.
 */
#include "team_score_card.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "files/file_session.h"
#include "model/bids.h"
#include "qt_text.h"
#include "score_board.h"
#include "viewer/deal_display.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

// The fixed player's team and its name panel.
QColor FixedTeamColour() {
  // ShowGrid uses this colour both for the fixed team's IMPs cells and for that team's panel
  // background.
  return QColor(255, 255, 180);
}

// Indexed by the seat row of a name grid (0 to 3), so the rows read N, S, E, W from top to bottom.
constexpr const char* kSeatPrefixes[4] = {"N: ", "S: ", "E: ", "W: "};

}  // namespace

// The switch code is held by reference and written in done, so the caller's variable must outlive
// the dialog.
TTeamScoreCard::TTeamScoreCard(app::AppState& app, int& switchCode, QWidget* parent)
    : QDialog(parent), m_app(app), m_switchCode(switchCode) {
  setObjectName("TeamScoreCard");
  setWindowTitle(tr("Team Scores"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  BuildMenus(bar);

  auto* top = new QHBoxLayout;
  for (int room = 0; room < 2; ++room) {
    m_panels[room] = new QLabel(this);
    m_panels[room]->setAlignment(Qt::AlignCenter);
    m_panels[room]->setFrameShape(QFrame::Panel);
    m_panels[room]->setAutoFillBackground(true);
    // Four rows, one per seat. The grid is read-only and takes no focus, so keys stay with the
    // dialog and reach its zoom handling.
    m_names[room] = new QTableWidget(4, 1, this);
    m_names[room]->horizontalHeader()->hide();
    m_names[room]->verticalHeader()->hide();
    m_names[room]->horizontalHeader()->setStretchLastSection(true);
    m_names[room]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_names[room]->setFocusPolicy(Qt::NoFocus);
    m_names[room]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QVBoxLayout;
    column->addWidget(m_panels[room]);
    column->addWidget(m_names[room]);
    top->addLayout(column);
  }
  layout->addLayout(top);

  // Columns from tcOpenID on hold the deal IDs that GridCellClick reads; they stay hidden.
  m_grid = new QTableWidget(0, analysis::kTeamColumnCount, this);
  m_grid->verticalHeader()->hide();
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setToolTip(tr("Click to display this deal"));
  for (int column = analysis::tcOpenID; column < analysis::kTeamColumnCount; ++column) {
    m_grid->setColumnHidden(column, true);
  }
  connect(m_grid, &QTableWidget::cellClicked, this,
          [this](int row, int column) { GridCellClick(row, column); });
  layout->addWidget(m_grid, 1);
  // pointSizeF is -1 for a font sized in pixels, so 9 points is the fallback base for zooming.
  m_baseFontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
  resize(900, 700);
}

QAction* TTeamScoreCard::Action(const QString& name) const {
  return m_actions.value(name, nullptr);
}

// Every action is stored under its object name, which is how Action() and the window tests find
// it.
void TTeamScoreCard::BuildMenus(QMenuBar* bar) {
  const auto add = [this](QMenu* menu, const QString& name, const QString& text,
                          const QKeySequence& key, auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    m_actions[name] = action;
    return action;
  };
  QMenu* file = bar->addMenu(tr("File"));
  add(file, "PlusClick", tr("Next Match"), QKeySequence("F1"), [this] { Change(1); });
  add(file, "MinusClick", tr("Prior Match"), QKeySequence("F2"), [this] { Change(-1); });
  add(file, "Print1", tr("Print"), QKeySequence("F10"), [this] { Print1Click(); });
  add(file, "CopytoCSV1", tr("Save team results to CSV File"), QKeySequence("F11"),
      [this] { CopytoCSV1Click(); });
  add(file, "Help1", tr("Help"), QKeySequence(), [this] { Help1Click(); });
  // SelectMatches fills and refills this menu for each showing.
  m_matchMenu = bar->addMenu(tr("*** SELECT MATCH ***"));
  const auto addView = [&](const QString& name, const QString& text, analysis::TTeamView view) {
    // The view actions sit on the bar itself, so one click switches the view without opening a
    // menu.
    QAction* action = bar->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, view] { ParResultBtnClick(view); });
    m_actions[name] = action;
  };
  addView("ActualClosedRoomResults1", tr("Actual Results"), analysis::TTeamView::Actual);
  addView("OpenRoomvsPar", tr("Open Room vs. Par Results"), analysis::TTeamView::OpenVsPar);
  addView("ClosedRoomvsPar", tr("Closed Room vs. Par Results"), analysis::TTeamView::ClosedVsPar);
}

// Returns exec's result; it is Accepted only when GridCellClick picked a deal.
int TTeamScoreCard::ShowCard(const std::string& currentId) {
  m_selected.clear();
  ApplyZoom();
  SelectMatches(currentId);
  return exec();
}

// Resets all state first, so with no session the dialog shows an empty card, no matches and index
// -1.
void TTeamScoreCard::SelectMatches(const std::string& currentId) {
  m_matches.clear();
  m_matchIndex = -1;
  m_card = {};
  m_view = analysis::TTeamView::Actual;
  if (m_app.session) {
    m_matches = analysis::ListMatches(*m_app.session);
    m_matchIndex = analysis::MatchOfDeal(*m_app.session, m_matches, currentId);
  }
  m_matchMenu->clear();
  for (size_t i = 0; i < m_matches.size(); ++i) {
    QAction* item = m_matchMenu->addAction(ToQString(m_matches[i].key));
    // i is captured by value, so each item selects its own match.
    connect(item, &QAction::triggered, this, [this, i] { MatchClick(static_cast<int>(i)); });
  }
  m_matchMenu->setEnabled(false);
  // Without a match ShowGrid still runs, so the headers, panels and title are cleared from the
  // last showing.
  if (m_matchIndex >= 0) {
    FillGrid();
  } else {
    ShowGrid();
  }
  // The menu opens once the window is up; a file without matches says so then.
  QTimer::singleShot(100, this, [this] {
    m_matchMenu->setEnabled(true);
    if (m_matches.empty() && isVisible()) {
      m_app.host.ShowMessage(tr("No team matches found in this SQL file").toStdString());
    }
  });
}

void TTeamScoreCard::MatchClick(int index) {
  // An out-of-range index is ignored, and a new match always starts in the Actual view.
  if (index < 0 || index >= static_cast<int>(m_matches.size())) return;
  m_matchIndex = index;
  m_view = analysis::TTeamView::Actual;
  FillGrid();
}

// Clamping makes F1 on the last match and F2 on the first refill the same match; with index -1
// both keys go to match 0.
void TTeamScoreCard::Change(int delta) {
  if (m_matches.empty()) return;
  const int last = static_cast<int>(m_matches.size()) - 1;
  MatchClick(std::clamp(m_matchIndex + delta, 0, last));
}

void TTeamScoreCard::FillGrid() {
  // Cleared first, so a missing session or match shows an empty card rather than the old one.
  m_card = {};
  if (!m_app.session || m_matchIndex < 0) {
    ShowGrid();
    return;
  }
  // The fetch is passed on every fill. An error is reported, but the grid still shows whatever
  // rows came back.
  m_card = analysis::FillTeamCard(*m_app.session, m_matches[m_matchIndex], m_view,
                                  closedRoomFetch);
  if (!m_card.error.empty()) m_app.host.ShowMessage(m_card.error);
  ShowGrid();
}

void TTeamScoreCard::ParResultBtnClick(analysis::TTeamView view) {
  m_view = view;
  FillGrid();
}

void TTeamScoreCard::ShowGrid() {
  const auto titles = analysis::TeamColumnTitles(m_view);
  QStringList headers;
  for (const std::string& title : titles) headers << ToQString(title);
  // Blank titles for the columns after those that TeamColumnTitles names.
  headers << "" << "" << "";
  m_grid->setHorizontalHeaderLabels(headers);
  m_grid->setRowCount(static_cast<int>(m_card.rows.size()));
  for (int r = 0; r < static_cast<int>(m_card.rows.size()); ++r) {
    const analysis::TeamRow& row = m_card.rows[r];
    for (int c = 0; c < analysis::kTeamColumnCount; ++c) {
      // Columns 1, 3, 5 and 7 hold contracts: they get suit symbols and align left like column 0.
      // For example, column 3 is a contract and column 4 is not.
      const bool contract = c >= 1 && c <= 8 && (c % 2 == 1);
      const std::string text = contract ? model::ConvertSuitSyms(row[c]) : row[c];
      auto* item = new QTableWidgetItem(ToQString(text));
      item->setTextAlignment(c == 0 || contract ? Qt::AlignLeft | Qt::AlignVCenter
                                                 : Qt::AlignRight | Qt::AlignVCenter);
      // fixedTeam 0 or 1 tints that team's IMPs column; any other value tints none.
      const bool fixedColumn = (m_card.fixedTeam == 0 && c == analysis::tcIMPs1) ||
                               (m_card.fixedTeam == 1 && c == analysis::tcIMPs2);
      if (fixedColumn) item->setBackground(FixedTeamColour());
      m_grid->setItem(r, c, item);
    }
  }
  m_grid->resizeColumnsToContents();
  for (int team = 0; team < 2; ++team) {
    const QString name = ToQString(m_card.teams[team]);
    // The panel reads "name  total" only when the card has rows; otherwise it is blank.
    m_panels[team]->setText(m_card.rows.empty()
                                ? QString()
                                : QString("%1  %2").arg(name).arg(m_card.totals[team]));
    QPalette palette = m_panels[team]->palette();
    // The other team's panel is made transparent, so a tint from a previous match is removed.
    palette.setColor(QPalette::Window,
                     m_card.fixedTeam == team ? FixedTeamColour() : QColor(Qt::transparent));
    m_panels[team]->setPalette(palette);
  }
  ShowNames();
  const QString key = m_matchIndex >= 0 ? ToQString(m_matches[m_matchIndex].key) : QString();
  setWindowTitle(key.isEmpty() ? tr("Team Scores") : tr("Team Scores") + "  -  " + key);
}

void TTeamScoreCard::ShowNames() {
  for (int room = 0; room < 2; ++room) {
    // In a versus-par view, the room compared against par shows a "Results" label in its first row
    // instead of seat names.
    const bool par = (room == 1 && m_view == analysis::TTeamView::OpenVsPar) ||
                     (room == 0 && m_view == analysis::TTeamView::ClosedVsPar);
    for (int seat = 0; seat < 4; ++seat) {
      QString text;
      if (par) {
        text = seat == 0 && !m_card.rows.empty() ? tr("Results") : QString();
      } else if (!m_card.names[room][seat].empty()) {
        text = kSeatPrefixes[seat] + ToQString(viewer::ShortName(m_card.names[room][seat]));
      }
      // Every cell gets a new item, so the names of the previous match never linger.
      m_names[room]->setItem(seat, 0, new QTableWidgetItem(text));
    }
  }
}

void TTeamScoreCard::GridCellClick(int row, int column) {
  if (row < 0 || row >= static_cast<int>(m_card.rows.size())) return;
  // Columns up to tcOpenEWScore and the first IMPs column belong to the open room; every other
  // column opens the closed-room deal.
  const bool openRoom = column <= analysis::tcOpenEWScore || column == analysis::tcIMPs1;
  const std::string& id = m_card.rows[row][openRoom ? analysis::tcOpenID : analysis::tcClosedID];
  // An empty ID (no deal for that room) leaves the dialog open.
  if (id.empty()) return;
  m_selected = id;
  accept();
}

std::string TTeamScoreCard::CopytoCSV1Click() {
  // Returns "" with no session or rows; the file name comes from the match and goes into the
  // working folder.
  if (!m_app.session || m_card.rows.empty()) return "";
  const std::string path = QDir(QDir::currentPath())
                               .filePath(ToQString(analysis::TeamCsvFileName(m_card.match)))
                               .toStdString();
  return analysis::SaveTeamCsv(*m_app.session, m_card, path);
}

void TTeamScoreCard::PrintTo(QPrinter& printer) {
  QPainter painter(&printer);
  const QRect page = painter.viewport();
  // Scales down only, never up, so the grid's width fits the page width.
  const double scale =
      std::min(1.0, static_cast<double>(page.width()) / std::max(1, m_grid->width()));
  painter.scale(scale, scale);
  const QString title = windowTitle();
  painter.drawText(QPoint(0, 20), title);
  // The whole grid on one page: its visible rows at the window's size.
  const QSize full(m_grid->horizontalHeader()->length() + 4,
                   m_grid->verticalHeader()->length() + m_grid->horizontalHeader()->height() + 4);
  // The grid is enlarged just for render and then given back its size, so the window's layout is
  // unchanged.
  const QSize old = m_grid->size();
  m_grid->resize(full);
  m_grid->render(&painter, QPoint(0, 40));
  m_grid->resize(old);
}

void TTeamScoreCard::Print1Click() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(printer);
}

void TTeamScoreCard::Help1Click() {
  // Looks for the help file in the program folder; if it is absent, it reports the full path
  // instead of opening it.
  const std::string file = (m_app.options.Folders().program / "ZarvoHelp.chm").string();
  if (!QFileInfo::exists(ToQString(file))) {
    m_app.host.ShowMessage(tr("Help File not found.\r\r%1").arg(ToQString(file)).toStdString());
    return;
  }
  m_app.host.OpenUrl("file://" + file);
}

void TTeamScoreCard::ApplyZoom() {
  QFont f = font();
  // Scales from the base size rather than the current font, so repeated zoom steps do not
  // compound.
  f.setPointSizeF(m_baseFontSize * ZoomScale(m_app.options.Zoom(settings::TZoom::Team)));
  setFont(f);
  m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
  // The four seats of a name grid in view without scrolling.
  const int rowHeight = QFontMetrics(f).height() + 4;
  for (QTableWidget* names : m_names) {
    names->verticalHeader()->setMinimumSectionSize(1);
    names->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Four rows plus the top and bottom frames: for example, rowHeight 20 with frameWidth 1 gives
    // 82 pixels.
    names->setFixedHeight(4 * rowHeight + 2 * names->frameWidth());
  }
}

void TTeamScoreCard::keyReleaseEvent(QKeyEvent* event) {
  // A zoom key refits the columns to the new font; any other key gets the default handling.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::Team)) {
    ApplyZoom();
    m_grid->resizeColumnsToContents();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

// done runs for accept, reject and a window close alike, so this reset happens on every exit.
void TTeamScoreCard::done(int result) {
  // FormClose: the deal list of the file back to the Player rows in ID order.
  if (m_app.session) {
    m_app.session->IDListSQL =
        "SELECT ID,Date,Deal From Game INNER JOIN Player ON ID = IDNo WHERE FP>=\"0\" ORDER By "
        "ID ASC";
    m_app.session->IDListParams.clear();
  }
  // Tells the caller's switch loop to go back to the viewer.
  m_switchCode = scViewer;
  QDialog::done(result);
}

}  // namespace zarvo::gui
