/*
 * Shows statistics over the open file's deals: page tabs, a grid with include and exclude marks, a
 * bar chart and a hint. Each view comes from a fresh analysis::FilterStats made by Stats from the
 * session and m_data, which keeps the marks while the same session stays open. ShowFilter prepares
 * the state and runs the dialog. Compute recalculates the current page and ShowPage redraws the
 * grid, chart, title and tabs. OkClick turns the marks into a deal list in m_query and sets
 * m_switchCode; a Cancel through done restores the list and deal it opened with.
 */
#include "filter_report.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/player_table.h"
#include "analysis/scoreboard.h"
#include "controls/filter_chart.h"
#include "controls/suit_text.h"
#include "files/file_session.h"
#include "model/hands.h"
#include "score_board.h"
#include "window_rect.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Suit escapes of a label as symbols, for the grid's plain cells.
QString WithSymbols(const std::string& label) {
  QString text;
  for (const SuitTextPiece& piece : SplitSuitEscapes(Q(label))) {
    text += piece.strain < 0 ? piece.text : SuitSymbolText(piece.strain);
  }
  return text;
}

// Item k of the Points menu selects the points type kPtMenu[k]; the first item maps to 0.
constexpr int kPtMenu[] = {0, model::kPtKaplanRubens, model::kPtHcp, model::kPtLosers};

}  // namespace

TFilterReport::TFilterReport(app::AppState& app, analysis::ListQuery& query, int& switchCode,
                             QWidget* parent)
    : QDialog(parent), m_app(app), m_query(query), m_switchCode(switchCode) {
  setObjectName("FilterReport");
  setWindowTitle(tr("Statistics"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  BuildMenus(bar);
  BuildTabs(layout);

  auto* middle = new QHBoxLayout;
  // Six columns: include, exclude, label, count, total and per board, in the order ShowPage fills
  // them.
  m_grid = new QTableWidget(0, 6, this);
  m_grid->setObjectName("Grid");
  m_grid->verticalHeader()->hide();
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  m_grid->horizontalHeader()->setSectionsClickable(true);
  connect(m_grid, &QTableWidget::cellClicked, this, &TFilterReport::GridClick);
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TFilterReport::GridHeaderClick);
  // The grid and the chart share the width in a 3 to 2 ratio.
  middle->addWidget(m_grid, 3);
  m_chart = new FilterChart(this);
  m_chart->setObjectName("Chart");
  middle->addWidget(m_chart, 2);
  layout->addLayout(middle, 1);
  m_hint = new QLabel(this);
  m_hint->setObjectName("Hint");
  layout->addWidget(m_hint);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, auto slot) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  button("ClearPageBtn", tr("Clear Page"), [this] {
    // Clearing marks is followed by Compute, so the counts reflect the change straight away.
    m_data.ClearPage(m_page);
    Compute();
  });
  button("ClearAllBtn", tr("Clear All Pages"), [this] {
    m_data.ClearAll();
    Compute();
  });
  button("ReCalculateBtn", tr("Recalculate"), [this] { Compute(); });
  buttons->addStretch(1);
  button("ScoreboardBtn", tr("Scoreboard"), [this] { OkClick(true); });
  button("OKBtn", tr("OK"), [this] { OkClick(false); })->setDefault(true);
  layout->addLayout(buttons);
  // Recorded before any zoom, so ApplyZoom always scales from this size and zoom steps do not
  // compound.
  m_baseFontSize = font().pointSizeF();
  resize(1000, 640);
}

void TFilterReport::BuildMenus(QMenuBar* bar) {
  auto add = [this](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // ShowFilter looks actions up by these names to set their check states.
    m_actions.insert(name, action);
    return action;
  };
  QMenu* file = bar->addMenu(tr("File"));
  QAction* help = add(file, "HelpBtn", tr("Help"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  // The help pages of the results windows are not written yet.
  help->setEnabled(false);
  QAction* csv = add(file, "CopyCSVBtn", tr("Save to Spreadsheet (CSV) File"));
  csv->setShortcut(QKeySequence(Qt::Key_F11));
  // The CSV is saved from a fresh FilterStats for the current page, then the page is redrawn.
  connect(csv, &QAction::triggered, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    analysis::FilterStats stats = Stats();
    QApplication::restoreOverrideCursor();
    analysis::SaveFilterCSV(m_app, stats, m_page);
    ShowPage();
  });

  QMenu* compared = bar->addMenu(tr("Compared with"));
  auto* scoring = new QActionGroup(compared);
  // The QActionGroup makes the three scoring choices exclusive.
  for (const auto& [name, caption, value] :
       {std::tuple{"ActualScore", tr("Actual Score"), analysis::Compared::Actual},
        std::tuple{"IMPsVsPar", tr("IMPs vs. Par"), analysis::Compared::VsPar},
        std::tuple{"DecAdv", tr("Declarer Advantage"), analysis::Compared::DecAdv}}) {
    QAction* action = add(compared, name, caption);
    action->setCheckable(true);
    scoring->addAction(action);
    // The init-capture copies the binding, which ends with the loop iteration.
    connect(action, &QAction::triggered, this, [this, value = value] { ChooseScoring(value); });
  }
  QMenu* points = bar->addMenu(tr("Points Shown"));
  auto* measures = new QActionGroup(points);
  const QString captions[] = {tr("Total points"), tr("K-R"), tr("HCP"), tr("LTC")};
  for (int k = 0; k < 4; ++k) {
    QAction* action = add(points, QString("Points%1").arg(k + 1), captions[k]);
    action->setCheckable(true);
    measures->addAction(action);
    connect(action, &QAction::triggered, this, [this, k] { PointClick(kPtMenu[k]); });
  }
  // The view mode is shared with the scoreboard; the window always opens in Bottom Player.
  QMenu* show = bar->addMenu(tr("Show"));
  // The menu is hidden, but its actions exist so that ShowFilter can check Bottom Player.
  show->menuAction()->setVisible(false);
  auto* group = new QActionGroup(show);
  for (const auto& [name, caption, bottom] :
       {std::tuple{"ShowBottomPlayer", tr("Bottom Player"), true},
        std::tuple{"ShowAll", tr("All"), false}}) {
    QAction* action = add(show, name, caption);
    action->setCheckable(true);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, bottom = bottom] { ShowClick(bottom); });
  }
}

void TFilterReport::BuildTabs(QVBoxLayout* layout) {
  // Row 0 holds pages 0 to 8 and row 1 holds pages 9 to 15, so m_tabs[page] is the tab of that
  // page.
  for (int row = 0; row < 2; ++row) {
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    const int first = row == 0 ? 0 : 9;
    const int last = row == 0 ? 8 : 15;
    for (int page = first; page <= last; ++page) {
      auto* tab = new QToolButton(this);
      tab->setObjectName(QString("Tab%1").arg(page));
      tab->setAutoRaise(false);
      tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      connect(tab, &QToolButton::clicked, this, [this, page] { SelectPage(page); });
      line->addWidget(tab);
      m_tabs.push_back(tab);
    }
    layout->addLayout(line);
  }
}

analysis::FilterStats TFilterReport::Stats() {
  // Each call builds a new object from the session and the marks, with the window's current view,
  // scoring and the session's points type.
  analysis::FilterStats stats(*m_app.session, m_data);
  stats.bottomOnly = m_bottomOnly;
  stats.compared = m_compared;
  stats.ptType = m_app.session->PtType;
  return stats;
}

int TFilterReport::ShowFilter(const std::string& currentId) {
  // Set first, so every way out that is not OK reports the viewer.
  m_switchCode = scViewer;
  if (!m_app.session) return QDialog::Rejected;
  // Marks survive between openings only while the session object is the same one.
  if (m_file != m_app.session.get()) m_data.Clear();
  m_file = m_app.session.get();
  // Snapshots of the list and the deal, which a Cancel in done puts back.
  m_openedQuery = m_query;
  m_openedId = currentId;
  m_shownId = currentId;
  m_data.SetupStorage();
  // Each opening starts in Bottom Player view.
  m_bottomOnly = true;
  m_query.bottomOnly = true;
  m_actions["ShowBottomPlayer"]->setChecked(true);
  // m_compared persists across openings, so its menu item is checked again here.
  m_actions[m_compared == analysis::Compared::Actual  ? "ActualScore"
            : m_compared == analysis::Compared::VsPar ? "IMPsVsPar"
                                                      : "DecAdv"]
      ->setChecked(true);
  const int pt = m_app.session->PtType;
  for (int k = 0; k < 4; ++k) {
    m_actions[QString("Points%1").arg(k + 1)]->setChecked(kPtMenu[k] == pt);
  }
  RestoreWindowRect(*this, m_app.options, settings::TWindow::FilterRept, QSize(700, 400));
  ApplyZoom();
  Compute();
  // The note is delayed until exec has shown the window; MixtureNote returns if the window is no
  // longer visible.
  QTimer::singleShot(300, this, [this] { MixtureNote(); });
  return exec();
}

void TFilterReport::MixtureNote() {
  if (!isVisible() || !m_app.session) return;
  analysis::FilterStats stats = Stats();
  // Whether scoring is mixed is read from the Sum page, so that page is computed when another page
  // is current.
  if (m_page != analysis::tfpSum) stats.Compute(analysis::tfpSum);
  if (!stats.MixedScoring()) return;
  // Once shown, the note is recorded as "No" in the file and is not shown for this file again.
  if (m_app.session->FetchData("0", "FilterNote", "") == "No") return;
  m_app.host.ShowMessage(
      tr("NOTE: The \"Actual Score\" column may contain a combination of IMP and MP scores")
          .toStdString());
  m_app.session->SetData("0", "FilterNote", "No");
}

void TFilterReport::Compute() {
  if (!m_app.session) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  analysis::FilterStats stats = Stats();
  stats.Compute(m_page);
  // Names are sorted only on the partner and opponent pages, by m_sortColumn.
  if (m_page == analysis::tfpPart || m_page == analysis::tfpOpp) {
    stats.SortNames(m_page, m_sortColumn);
  }
  // The counts now match the marks, so OkClick does not need to recompute.
  m_data.marksChanged = false;
  QApplication::restoreOverrideCursor();
  ShowPage();
}

void TFilterReport::ShowPage() {
  analysis::FilterStats stats = Stats();
  m_lines = stats.Grid(m_page);
  QStringList titles;
  for (const std::string& title : stats.Titles(m_page)) titles << Q(title);
  m_grid->setColumnCount(6);
  m_grid->setHorizontalHeaderLabels(titles);
  m_grid->setRowCount(static_cast<int>(m_lines.size()));
  std::vector<FilterChart::Bar> bars;
  for (int r = 0; r < static_cast<int>(m_lines.size()); ++r) {
    const analysis::TFilterGridRow& line = m_lines[r];
    // Rows with a negative category are headings or blank lines: they have no check boxes, and a
    // heading with a label is shown in bold.
    const bool markable = line.category >= 0;
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem;
      if (markable && c < 2) {
        // A mark stored as "1" shows as checked; any other value shows as unchecked.
        item->setCheckState((c == 0 ? line.include : line.exclude) == "1" ? Qt::Checked
                                                                          : Qt::Unchecked);
        item->setFlags(Qt::ItemIsEnabled);
      } else {
        const std::string* texts[] = {nullptr,     nullptr,     &line.label,
                                      &line.count, &line.total, &line.perBoard};
        if (c >= 2) item->setText(c == 2 ? WithSymbols(*texts[c]) : Q(*texts[c]));
        item->setTextAlignment(c == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                      : Qt::AlignRight | Qt::AlignVCenter);
      }
      if (!markable && !line.label.empty()) {
        QFont f = font();
        f.setBold(true);
        item->setFont(f);
      }
      m_grid->setItem(r, c, item);
    }
    FilterChart::Bar bar;
    // Blank and heading rows become gaps in the chart, which separates the groups.
    bar.gap = line.label.empty() || !markable;
    if (markable) {
      const analysis::TFilterRec& rec = m_data.Rows(line.category)[line.row];
      bar.label = Q(line.label);
      bar.count = rec.count;
      // A count of 0 divides by 1 instead.
      bar.perBoard = rec.total / std::max(rec.count, 1);
      // An include mark gives 1, an exclude mark gives -1, and include wins if both are set.
      bar.mark = rec.include ? 1 : rec.exclude ? -1 : 0;
    }
    bars.push_back(bar);
  }
  m_grid->resizeColumnsToContents();
  m_chart->SetBars(std::move(bars));
  m_hint->setText(Q(stats.Hint(m_page)));
  setWindowTitle(tr("Statistics") + " - " + Q(analysis::PageCaption(m_page, stats.ptType)));
  PaintTabs();
}

void TFilterReport::PaintTabs() {
  const int pt = m_app.session ? m_app.session->PtType : 0;
  for (int page = 0; page < analysis::kFilterPageCount; ++page) {
    QToolButton* tab = m_tabs[page];
    tab->setText(Q(analysis::PageCaption(page, pt)));
    QString colour;
    // The current tab is white, other marked pages are grey, and the rest keep the default style.
    if (page == m_page) {
      colour = "white";
    } else if (m_data.PageMarked(page)) {
      colour = "#c0c0c0";
    }
    tab->setStyleSheet(colour.isEmpty() ? QString()
                                        : QString("QToolButton { background: %1; }").arg(colour));
    tab->setProperty("marked", m_data.PageMarked(page));
  }
}

// A linear search of the shown lines; it returns -1 when the category and row are not on the page.
int TFilterReport::GridRowOf(int category, int row) const {
  for (int r = 0; r < static_cast<int>(m_lines.size()); ++r) {
    if (m_lines[r].category == category && m_lines[r].row == row) return r;
  }
  return -1;
}

void TFilterReport::SelectPage(int page) {
  m_page = std::clamp(page, 0, analysis::kFilterPageCount - 1);
  // A new page resets sorting to column 3, the count column.
  m_sortColumn = 3;
  Compute();
}

void TFilterReport::GridClick(int row, int column) {
  // Only clicks in the include and exclude columns of markable rows toggle a mark; when Toggle
  // returns false, nothing is redrawn.
  if (row < 0 || row >= static_cast<int>(m_lines.size()) || column > 1) return;
  const analysis::TFilterGridRow& line = m_lines[row];
  if (line.category < 0 || !m_data.Toggle(line.category, line.row, column == 0)) return;
  // The marks show at once; counts follow with Recalculate, a tab or OK.
  ShowPage();
}

void TFilterReport::GridHeaderClick(int column) {
  // Sorting applies only on the partner and opponent pages, and only for columns 2 and up.
  if ((m_page != analysis::tfpPart && m_page != analysis::tfpOpp) || column < 2) return;
  m_sortColumn = column;
  Stats().SortNames(m_page, column);
  ShowPage();
}

void TFilterReport::ChooseScoring(analysis::Compared compared) {
  m_compared = compared;
  Compute();
}

void TFilterReport::ShowClick(bool bottomOnly) {
  m_bottomOnly = bottomOnly;
  m_query.bottomOnly = bottomOnly;
  Compute();
}

void TFilterReport::PointClick(int ptType) {
  files::TBridgeINI& session = *m_app.session;
  // Choosing the current measure does nothing; if the measure cannot be stored, the message is
  // shown and nothing else changes.
  if (session.PtType == ptType) return;
  if (!analysis::StorePointsMeasure(session, ptType)) {
    m_app.host.ShowMessage(
        tr("The points measure could not be stored: the file is read-only.").toStdString());
    return;
  }
  const analysis::ScoreboardSetup setup = analysis::SetupFromFile(session);
  analysis::PlayerTableHooks hooks;
  // The build calls this hook to clear the marks.
  hooks.clearStatistics = [this] { m_data.Clear(); };
  analysis::BuildPlayerTable(session, setup.bottomSeat, setup.fixedPlayer, hooks);
  // A rebuild puts the list back to all deals.
  m_query.ClearFilter();
  m_data.Clear();
  m_data.SetupStorage();
  Compute();
}

void TFilterReport::OkClick(bool scoreboard) {
  if (!m_app.session) return;
  // Marks changed since the last Compute are counted first, so the list follows them.
  if (m_data.marksChanged) Compute();
  analysis::FilterStats stats = Stats();
  analysis::ListQuery list = m_query;
  // The list is made on a copy. With no deals, m_query keeps no filter and the window stays open.
  if (!stats.MakeList(list)) {
    m_app.host.ShowMessage(tr("No deals in this data set.").toStdString());
    m_query.ClearFilter();
    Compute();
    return;
  }
  m_query = list;
  m_query.ApplyTo(*m_app.session);
  const std::vector<std::string> ids = stats.ListIDs(m_query);
  // The viewer then opens at the first deal of the new list.
  if (!ids.empty()) m_shownId = ids.front();
  m_switchCode = scoreboard ? scScoreBoard : scViewer;
  accept();
}

void TFilterReport::ClearMarks() {
  m_data.ClearAll();
  m_data.marksChanged = false;
  // The grid is redrawn only while the window is showing.
  if (isVisible()) ShowPage();
}

void TFilterReport::done(int result) {
  // A Cancel puts back the list, deal and switch code from the opening; every exit stores the
  // rectangle.
  if (result == QDialog::Rejected && m_app.session) {
    // Cancel: the list and the deal of the opening.
    m_query = m_openedQuery;
    m_query.ApplyTo(*m_app.session);
    m_shownId = m_openedId;
    m_switchCode = scViewer;
  }
  StoreWindowRect(*this, m_app.options, settings::TWindow::FilterRept);
  QDialog::done(result);
}

void TFilterReport::keyReleaseEvent(QKeyEvent* event) {
  // A zoom key changes the stored zoom, then the font and the grid are redrawn at the new size.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::Filter)) {
    ApplyZoom();
    ShowPage();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TFilterReport::ApplyZoom() {
  QFont f = font();
  f.setPointSizeF(m_baseFontSize * ZoomScale(m_app.options.Zoom(settings::TZoom::Filter)));
  setFont(f);
  // Grid rows are sized to the zoomed font's height plus 4 pixels.
  m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

}  // namespace zarvo::gui
