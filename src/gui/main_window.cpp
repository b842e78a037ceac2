/*
 * The main window of the deal viewer: it builds the menus, the button bar, the card table with its
 * four corner panels and the status bar, and it routes each command to a handler. Commands that
 * may replace the open file run through RunFlow, which cuts the viewer off from the session, runs
 * one of m_flows' operations with hooks back into this window, and then reattaches or clears the
 * view. m_inFlow blocks almost every other command meanwhile. Redisplay pulls one TDealDisplay
 * from the viewer into the panels, and UpdateCommands derives enabling from it. The scoreboard,
 * statistics and team windows take turns through m_switchCode in SwitchForm.
 */
#include "main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/deals_csv.h"
#include "app/language.h"
#include "controls/bidding_grid.h"
#include "controls/board_panel.h"
#include "controls/score_panel.h"
#include "controls/table_widget.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "dd_aside_worker.h"
#include "dealer/hand_record.h"
#include "dialogs/bbo_form.h"
#include "dialogs/comment_form.h"
#include "dialogs/cust_dealer.h"
#include "dialogs/get_fixed_player.h"
#include "dialogs/help_window.h"
#include "dialogs/jump_form.h"
#include "dialogs/new_contract_dialog.h"
#include "dialogs/new_filename_form.h"
#include "dialogs/options_form.h"
#include "dialogs/player_table_form.h"
#include "dialogs/print_form.h"
#include "dialogs/translate_form.h"
#include "files/file_session.h"
#include "filter_report.h"
#include "language_switch.h"
#include "model/bids.h"
#include "play_controller.h"
#include "qt_host.h"
#include "score_board.h"
#include "settings/options_dialog.h"
#include "solver_worker.h"
#include "team_score_card.h"
#include "tot_score_table_form.h"
#include "version_check_runner.h"
#include "viewer/deal_display.h"
#include "web/closed_room.h"
#include "web/http_client.h"
#include "window_rect.h"

namespace zarvo::gui {

namespace {

// The Language menu: caption and language number, in menu order.
struct LanguageItem {
  // Shown as written in every language, because each menu item carries kKeepTextProperty.
  const char* caption;
  // The language number drawn by LanguageBadge, compared with m_app.language to check the item,
  // and passed to LanguageSwitcher::Apply.
  int number;
};
// Sorted by caption, not by number. When the current language number has no item here, no item is
// checked.
constexpr LanguageItem kLanguageItems[] = {
    {"Bulgarian", 15},   {"Chinese", 16},     {"Czech", 18},   {"Danish", 1},    {"Dutch", 9},
    {"English - US", 0}, {"English - UK", 6}, {"Finnish", 21}, {"French", 3},    {"German", 5},
    {"Hebrew", 23},      {"Hungarian", 22},   {"Italian", 7},  {"Norwegian", 2}, {"Polish", 13},
    {"Portuguese", 11},  {"Romanian", 17},    {"Russian", 14}, {"Serbian", 20},  {"Spanish", 10},
    {"Swedish", 4},
};

// Matches the RecentFile0 to RecentFile7 actions and the entries RecentFiles[0..7] of the options.
constexpr int kRecentCount = 8;
// The invalid-deals label hides 10 seconds after FileWasOpened last showed it.
constexpr int kInvalidDealsMs = 10000;
/// Option ScreenSize Main at which the table is drawn at its normal size.
constexpr int kMainZoomNormal = 40;
// Only marked for translation here; FirstShow translates it with tr() when it is shown, so the
// current language applies.
constexpr const char* kPlacementHint = QT_TR_NOOP(
    "Most Zarvo Windows may be repositioned or resized by dragging a corner, and Zarvo will "
    "remember.");

// Reads the keyboard state at the time of the call. It serves commands that come from a shortcut
// or menu, where no mouse event carries the modifiers.
bool CtrlHeld() {
  return QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
}

}  // namespace

// The order of the calls matters. ConnectCommands finds actions and buttons by the names that
// BuildMenus and BuildWindow registered. ConnectPlay needs the buttons and the table. The viewer
// hooks below use m_bidding, m_comments and m_totScores, which must exist before any deal is
// shown. The timer connection needs m_invalid.
TSolver::TSolver(app::AppState& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_viewer(app), m_flows(app) {
  setObjectName("Solver");
  setWindowTitle(ToQString(m_viewer.Caption()));
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  BuildMenus();
  BuildWindow();
  ConnectCommands();
  InstallFlowHooks();

  BuildCommentWindow();
  ConnectPlay();
  // The scoreboard and the statistics window share m_listQuery and m_switchCode with this window.
  // The scoreboard's remove-filters command clears the statistics marks through the report.
  m_scoreBoard = new TScoreBoard(m_app, m_listQuery, m_switchCode, this);
  BuildTotalScoreWindow();
  m_filterReport = new TFilterReport(m_app, m_listQuery, m_switchCode, this);
  m_scoreBoard->onRemoveFilters = [this] { m_filterReport->ClearMarks(); };
  m_teamCard = new TTeamScoreCard(m_app, m_switchCode, this);
  // A team match from a hand list gets its closed room from the team-results page first; the
  // analysis is then rebuilt with the new deals under the progress window.
  m_teamCard->closedRoomFetch = [this](const analysis::TMatch& match) {
    const auto client = web::MakeCurlHttpClient(web::HttpOptions{});
    const web::ClosedRoomRead read = web::GetClosedRoom(m_app, *client, match.event, match.date,
                                                        [this] { RebuildPlayerTable(false); });
    for (const std::string& message : read.messages) m_app.host.ShowMessage(message);
    return read.result;
  };

  m_viewer.storePendingEdit = [this] { StorePendingEdit(); };
  // Runs before the viewer moves to another deal, while the old deal is still current.
  m_viewer.beforeShowDeal = [this] {
    // The editor and the comment rows belong to the deal that is being left.
    m_bidding->HideEditor();
    m_comments->LeaveDeal();
    emit DealLeaving();
  };
  // Lands any card still sliding from the previous deal, loads the comment rows of the new
  // ShownID, and tells the total-score window whether the session offers a score table.
  m_viewer.afterShowDeal = [this] {
    m_table->FinishSlides();
    m_comments->LoadComments(m_viewer.ShownID);
    if (m_app.session) m_totScores->DealShown(m_app.session->ScoreTableOffered);
    emit DealShown();
  };

  // Single-shot, so each FileWasOpened restarts the 10-second period and its timeout only hides
  // the label.
  m_invalidTimer.setSingleShot(true);
  m_invalidTimer.setInterval(kInvalidDealsMs);
  connect(&m_invalidTimer, &QTimer::timeout, m_invalid, &QWidget::hide);

  // With no file yet, UpdateCommands leaves only the commands that open or create a file enabled.
  ApplyLook();
  ApplyColours();
  UpdateRecentMenu();
  UpdateCommands();
  // The first size fits small screens too (1366 x 768 with a task bar).
  ResizeWithinScreen(*this, QSize(1040, 800));
}

// Closed here as well as in closeEvent, because the viewer's play state refers to the session's
// record.
TSolver::~TSolver() {
  // The viewer's play state refers to the session's record.
  m_viewer.FileClosed();
}

// --- Building the window -------------------------------------------------------------------

QAction* TSolver::AddAction(QMenu* menu, const QString& name, const QString& caption,
                            const QKeySequence& shortcut, bool enabled) {
  // Each action is registered in m_actions under its object name, which ConnectCommands and
  // UpdateCommands use to find it. A repeated name would replace the earlier entry.
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  // An empty sequence leaves the action without a shortcut.
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  action->setEnabled(enabled);
  m_actions.insert(name, action);
  return action;
}

void TSolver::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("FileMenu");
  AddAction(file, "OpenBridgeFile1", tr("Open Bridge File"), QKeySequence("Ctrl+B"), true);
  m_recentMenu = file->addMenu(tr("Open recent bridge file"));
  m_recentMenu->setObjectName("RecentFiles");
  for (int i = 0; i < kRecentCount; ++i) {
    // Recent entries start without a caption; UpdateRecentMenu fills in the text and visibility.
    // Only the first entry has a key, Ctrl+M.
    QAction* entry = AddAction(m_recentMenu, QStringLiteral("RecentFile%1").arg(i), QString(),
                               i == 0 ? QKeySequence("Ctrl+M") : QKeySequence(), true);
    connect(entry, &QAction::triggered, this, [this, i] { RecentFileClick(i); });
  }
  AddAction(file, "DownloadBBOddb", tr("Open BBO.ddb file"), QKeySequence("Ctrl+Alt+B"), true);
  file->addSeparator();
  // setShortcuts replaces the single shortcut with both keys.
  AddAction(file, "PriorDeal", tr("Prior Deal"), QKeySequence("F2"))
      ->setShortcuts({QKeySequence("F2"), QKeySequence("Ctrl+F2")});
  AddAction(file, "NextDeal", tr("Next Deal"), QKeySequence("F3"))
      ->setShortcuts({QKeySequence("F3"), QKeySequence("Ctrl+F3")});
  AddAction(file, "NextTable", tr("Next Table"), QKeySequence("Ctrl+N"));
  AddAction(file, "Jumptodeal", tr("Jump to Deal # . . ."))
      ->setShortcuts({QKeySequence("Ctrl+J"), QKeySequence("F4")});
  file->addSeparator();
  AddAction(file, "Inputhandrecord1", tr("Input Custom Deal"), QKeySequence("F5"), true);
  AddAction(file, "Alert", tr("Hide/Show Bidding Notes"), QKeySequence("F1"));
  AddAction(file, "Hideshowoppscards1", tr("Hide/Show Opponents Cards"), QKeySequence("F6"));
  AddAction(file, "SavePlays", tr("Save DD play for deal"), QKeySequence("Ctrl+F6"));
  AddAction(file, "BBODownload", tr("Download Results"), {}, true)
      ->setShortcuts({QKeySequence("F9"), QKeySequence("Ctrl+R")});
  file->addSeparator();
  AddAction(file, "SaveEntireFile1", tr("Save entire file"), QKeySequence("F10"));
  AddAction(file, "SaveJack", tr("Save entire file for Jack"), QKeySequence("Ctrl+Alt+J"));
  AddAction(file, "SaveFile1", tr("Save Deal"), QKeySequence("Ctrl+F10"));
  AddAction(file, "SaveFilteredHands1", tr("Save Filtered Deals"), QKeySequence("Ctrl+Shift+F10"));
  // Ctrl+D belongs to Filter Deals: a shortcut given twice runs neither command.
  AddAction(file, "SortOnDate", tr("Sort SQL file by Date"));
  AddAction(file, "SavetoCSVFile1", tr("Save to Spreadsheet (CSV) File"),
            QKeySequence("Ctrl+Alt+C"));
  AddAction(file, "Print1", tr("Print Screen"), QKeySequence("Ctrl+P"));
  AddAction(file, "PrintManyHands1", tr("Print Deals"), QKeySequence("F11"));
  AddAction(file, "Copydealtoclipboard1", tr("Copy deal to clipboard"), QKeySequence("Ctrl+F11"));
  file->addSeparator();
  // close() passes through closeEvent, so an exit chosen during a flow is put off until the flow
  // ends.
  QAction* exit = AddAction(file, "Exit1", tr("Exit"), QKeySequence("Ctrl+X"), true);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  // Top-level commands sit in the menu bar itself.
  auto addBarAction = [this](const QString& name, const QString& caption,
                             const QKeySequence& shortcut, bool enabled) {
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    m_actions.insert(name, action);
    return action;
  };
  addBarAction("ScoreBoard", tr("Scoreboard"), QKeySequence("Ctrl+S"), false);
  addBarAction("TeamScores1", tr("Team Scores"), QKeySequence("Ctrl+T"), false);
  addBarAction("FilterDeals1", tr("Filter Deals"), QKeySequence("Ctrl+D"), false);
  addBarAction("ChangeContract", tr("&Change Contract"), QKeySequence("Ctrl+C"), false);

  QMenu* language = menuBar()->addMenu(tr("&Language"));
  language->setObjectName("LanguageMenu");
  // A menu bar shows a menu's icon in place of its caption: the badges stay on the items.
  m_languageMenu = language;
  // A QActionGroup is exclusive unless set otherwise, so checking one language unchecks the rest.
  auto* group = new QActionGroup(language);
  for (const auto& item : kLanguageItems) {
    QAction* action = language->addAction(QString::fromUtf8(item.caption));
    // Every language shows the items alike, so that anyone finds the way back.
    action->setProperty(kKeepTextProperty, true);
    action->setIcon(LanguageBadge(item.number));
    action->setCheckable(true);
    action->setData(item.number);
    action->setChecked(item.number == m_app.language);
    group->addAction(action);
    // The number is captured by value, so each item applies its own language.
    connect(action, &QAction::triggered, this, [this, number = item.number] { LanguageClick(number); });
  }
  // A window-level action that belongs to no menu. Its Ctrl+L pops the Language menu up just below
  // its place in the menu bar.
  auto* popupLanguage = new QAction(this);
  popupLanguage->setShortcut(QKeySequence("Ctrl+L"));
  addAction(popupLanguage);
  connect(popupLanguage, &QAction::triggered, this, [this, language] {
    language->popup(menuBar()->mapToGlobal(menuBar()->actionGeometry(language->menuAction()).bottomLeft()));
  });

  addBarAction("Options1", tr("Options"), QKeySequence("Ctrl+O"), true);

  QMenu* help = menuBar()->addMenu(tr("Help"));
  help->setObjectName("HelpMenu");
  AddAction(help, "UserGuide1", tr("User Guide"), QKeySequence("Ctrl+H"), true);
  AddAction(help, "DLLDocumentation", tr("DLL Documentation"));
  AddAction(help, "DLLAlgorithms1", tr("DLL Algorithms"));
  AddAction(help, "RecalcDD", tr("Recalculate DD results"));
  AddAction(help, "Reportproblems1", tr("Report Problems"));
  QAction* about = AddAction(help, "About", tr("About"), {}, true);
  connect(about, &QAction::triggered, this,
          [this] { m_app.host.ShowMessage(std::string("Zarvo ") + ZARVO_VERSION_TEXT); });
}

// Buttons start disabled and never take focus, so the keyboard stays with the window for the play
// keys. UpdateCommands enables them later by name.
QPushButton* TSolver::AddButton(const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, m_buttonBar);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  button->setEnabled(false);
  m_buttons.insert(name, button);
  return button;
}

// The four panels sit in the table's corners, and the table sits in a scroll area on page 1 of a
// stacked widget whose page 0 is the hint to open a file. Redisplay picks the page from HasFile().
void TSolver::BuildWindow() {
  m_table = new TableWidget;
  m_board = new BoardPanel;
  m_bidding = new BiddingGrid;
  m_score = new ScorePanel;
  m_par = new ParPanel;
  m_table->SetCornerWidget(Qt::TopLeftCorner, m_board);
  m_table->SetCornerWidget(Qt::TopRightCorner, m_bidding);
  m_table->SetCornerWidget(Qt::BottomLeftCorner, m_score);
  m_table->SetCornerWidget(Qt::BottomRightCorner, m_par);
  // Editing starts only with a file open. The EditFinished handler below clears BiddingEditing,
  // which keyPressEvent checks before it hands keys to the play.
  connect(m_bidding, &BiddingGrid::EditRequested, this, [this](int row, int column) {
    if (!m_viewer.HasFile()) return;
    m_bidding->BeginEdit(row, column);
    m_viewer.BeginAuctionEdit();
  });
  connect(m_bidding, &BiddingGrid::EditFinished, this, [this] {
    // The edit stays pending until it is stored; the window's keys work again.
    m_viewer.BiddingEditing = false;
    setFocus();
  });
  m_bidding->setToolTip(tr("Double-click a call to edit the auction"));

  // The table keeps its size at every zoom; a window smaller than the table scrolls it.
  m_scroll = new QScrollArea;
  m_scroll->setObjectName("TableArea");
  m_scroll->setWidget(m_table);
  m_scroll->setWidgetResizable(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setAlignment(Qt::AlignCenter);
  // The play keys (arrows, Page Up/Down, Home) belong to the window, not to scrolling.
  m_scroll->setFocusPolicy(Qt::NoFocus);

  auto* hint = new QLabel(tr("Open a bridge file with File > Open Bridge File (Ctrl+B)."));
  hint->setObjectName("OpenHint");
  hint->setAlignment(Qt::AlignCenter);
  auto* pages = new QStackedWidget;
  pages->setObjectName("Pages");
  pages->addWidget(hint);
  pages->addWidget(m_scroll);

  m_buttonBar = new QWidget;
  m_buttonBar->setObjectName("ButtonBar");
  m_buttonBar->setAutoFillBackground(true);
  auto* bar = new QHBoxLayout(m_buttonBar);
  bar->setContentsMargins(8, 4, 8, 4);
  QPushButton* open = AddButton("OpenFileBtn", tr("Open File"));
  open->setEnabled(true);
  bar->addWidget(open);
  bar->addSpacing(12);
  bar->addWidget(AddButton("PriorDealBtn", tr("Prior Deal")));
  bar->addWidget(AddButton("NextDealBtn", tr("Next Deal")));
  bar->addWidget(AddButton("NextTableBtn", tr("Next Table")));
  bar->addSpacing(12);
  QPushButton* dd = AddButton("DDTableBtn", tr("Hide DD Table"));
  // Sized for the longer caption, so that toggling moves nothing.
  dd->ensurePolished();
  const int hideWidth = dd->sizeHint().width();
  dd->setText(tr("Show DD Table"));
  dd->setMinimumWidth(std::max(hideWidth, dd->sizeHint().width()));
  bar->addWidget(dd);
  // Show/Hide DD Tricks sits on the score panel, under this contract's DD result.
  m_score->SetFooter(AddButton("DDTricksBtn", tr("Show DD Tricks")));
  bar->addStretch(1);
  // The play buttons; UpdateCommands enables them from the state of the play.
  bar->addWidget(AddButton("StartNewDealBtn", tr("Reset Deal")));
  bar->addWidget(AddButton("ButActualTrick", tr("Actual Trick")));
  bar->addWidget(AddButton("ButActualPlay", tr("Actual Play")));
  bar->addWidget(AddButton("ButUndo", tr("Undo")));
  bar->addWidget(AddButton("ButDDPlay", tr("DD Play")));
  bar->addWidget(AddButton("ButDDCards", tr("DD Cards")));
  // Shown only for boards of several tables; its place stays so the bar does not jump.
  QSizePolicy keep = m_buttons["NextTableBtn"]->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  m_buttons["NextTableBtn"]->setSizePolicy(keep);
  m_buttons["NextTableBtn"]->hide();
  // Ctrl+click on Prior/Next goes to the first/last deal; the click tells whether Ctrl was held.
  m_buttons["PriorDealBtn"]->installEventFilter(this);
  m_buttons["NextDealBtn"]->installEventFilter(this);

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pages, 1);
  layout->addWidget(m_buttonBar);
  setCentralWidget(central);

  // Left to right: the deal count, the invalid-deals notice, the status text, which takes the
  // spare width, and the progress bar, which stays at the right edge.
  m_dealCount = new QLabel;
  m_dealCount->setObjectName("DealCount");
  m_invalid = new QLabel;
  m_invalid->setObjectName("InvalidDeals");
  m_invalid->setStyleSheet("color: rgb(200, 0, 0); font-weight: bold;");
  m_invalid->hide();
  m_status = new QLabel;
  m_status->setObjectName("StatusLabel");
  m_progress = new QProgressBar;
  m_progress->setObjectName("ProgressBar");
  m_progress->setMaximumWidth(240);
  m_progress->hide();
  statusBar()->addWidget(m_dealCount);
  statusBar()->addWidget(m_invalid);
  statusBar()->addWidget(m_status, 1);
  statusBar()->addPermanentWidget(m_progress);
}

void TSolver::ConnectCommands() {
  // The menu command and its button share one handler each, so they behave alike.
  auto on = [this](const QString& name, auto slot) {
    connect(m_actions.value(name), &QAction::triggered, this, slot);
  };
  auto onButton = [this](const QString& name, auto slot) {
    connect(m_buttons.value(name), &QPushButton::clicked, this, slot);
  };
  on("OpenBridgeFile1", [this] { OpenBridgeFile1Click(); });
  onButton("OpenFileBtn", [this] { OpenBridgeFile1Click(); });
  on("PriorDeal", [this] { NextDealClick(false); });
  onButton("PriorDealBtn", [this] { NextDealClick(false); });
  on("NextDeal", [this] { NextDealClick(true); });
  onButton("NextDealBtn", [this] { NextDealClick(true); });
  on("NextTable", [this] { NextTableClick(); });
  onButton("NextTableBtn", [this] { NextTableClick(); });
  on("Jumptodeal", [this] { JumptodealClick(); });
  on("Hideshowoppscards1", [this] { Hideshowoppscards1Click(); });
  on("SaveEntireFile1", [this] { SaveDeals(files::smAllDeals, ".pbn", false); });
  on("SaveJack", [this] { SaveDeals(files::smAllDeals, ".pbn", true); });
  on("SaveFile1", [this] { SaveDeals(files::smCurrentDeal, "", false); });
  on("SaveFilteredHands1", [this] { SaveDeals(files::smFiltered, "", false); });
  on("SortOnDate", [this] { SortOnDateClick(); });
  on("BBODownload", [this] { BBODownloadClick(); });
  on("DownloadBBOddb", [this] { DownloadBBOddbClick(); });
  on("ChangeContract", [this] {
    // The dialog applies the change to the shown deal; repaint it without reloading,
    // which would undo a change made for viewing only.
    if (TNewContract::ChangeContract(m_app, m_viewer, this)) Redisplay();
  });
  on("Print1", [this] { Print1Click(); });
  on("PrintManyHands1", [this] { PrintManyHands1Click(); });
  on("Options1", [this] { Options1Click(); });
  on("RecalcDD", [this] { RecalcDDClick(); });
  on("UserGuide1", [this] { ShowHelp(m_app.host, "index.html", this); });
  on("Alert", [this] { AlertClick(); });
  onButton("DDTableBtn", [this] { DDTableClick(); });
  on("Inputhandrecord1", [this] { CustomDealerClick(); });
  on("Copydealtoclipboard1", [this] { CopyDealClick(); });
  on("ScoreBoard", [this] { ScoreBoardClick(); });
  on("FilterDeals1", [this] { FilterDeals1Click(); });
  on("TeamScores1", [this] { TeamScoresClick(); });
  on("SavetoCSVFile1", [this] { ExportCSVClick(); });
}

void TSolver::CustomDealerClick() {
  // The flow succeeds only when the dealer leaves a session with at least one Game row and
  // FileWasOpened accepts it. An empty session is dropped, so RunFlow then finds no session and
  // clears the view.
  RunFlow([this] {
    // The solver is handed over only when its library is loaded.
    TCustDealer::Run(m_app, m_solver && m_solver->Loaded() ? m_solver : nullptr, this);
    // Whatever the result, the session now current is the one on view.
    if (!m_app.session) return false;
    if (m_app.session->CountRows("Game") == 0) {
      m_app.session.reset();
      return false;
    }
    return m_flows.FileWasOpened();
  });
}

void TSolver::CopyDealClick() {
  // Uses the deal filled into the session's FillRecord, with its notes, the bottom seat and the
  // notation of the options.
  if (!m_app.session || m_inFlow) return;
  files::TBridgeINI& session = *m_app.session;
  m_app.host.SetClipboardText(
      dealer::HandRecord(session.FillRecord, session.Notes, m_app.bottomSeat, m_app.notation));
}

void TSolver::InstallFlowHooks() {
  // Sets m_fileReady, which tells RunFlow after the flow that the view was already reattached to
  // the new file. m_browsedID is set by CompleteDDInView when the user browsed while the DD tables
  // were completed.
  m_flows.hooks.fileReady = [this](files::TBridgeINI&) {
    m_viewer.FileOpened();
    m_fileReady = true;
    // The deal browsed to while the DD tables were completed stays on view.
    if (!m_browsedID.empty()) m_viewer.ShowID(m_browsedID);
    m_browsedID.clear();
    FileWasOpened();
  };
  m_flows.hooks.completeDDTables = [this](files::TBridgeINI& session) {
    // Returns false when the DD run was stopped or failed.
    return CompleteDDInView(session);
  };
  m_flows.hooks.mergeDialog = [this](files::TMergeGrid& grid, const std::string& proposed) {
    return TNewFilename::Run(this, grid, proposed);
  };
  m_flows.hooks.openCommand = [this] { OpenBridgeFile1Click(); };
  // The chooser's build completes the DD tables of the file as its first step.
  m_flows.hooks.chooseFixedPlayer = [this](files::TBridgeINI&) {
    return TGetFixedPlayer::Run(m_app, m_solver, {}, this);
  };
}

void TSolver::SetDDOnWorker(bool on) {
  // The viewer forgets the old worker's request callback before the worker is destroyed, so no
  // request reaches a destroyed worker. Without a loaded solver, or with on false, nothing
  // replaces it.
  m_viewer.SetSolveAside(nullptr);
  m_ddWorker.reset();
  if (!on || !m_solver || !m_solver->Loaded()) return;
  m_ddWorker = std::make_unique<DDAsideWorker>(
      *m_solver, [this](unsigned number, int result, const futureTricks& fut) {
        viewer::DDReplay* dd = m_viewer.DD();
        if (!dd || !dd->SolvedAside(number, result, fut)) return;
        if (result != ZARVO_RETURN_NO_FAULT) m_solver->ReportFailure(result);
        Redisplay();
      });
  m_viewer.SetSolveAside(
      [this](const viewer::DDReplay::AsideRequest& request) { m_ddWorker->Request(request); });
}

void TSolver::SetSolver(dd::SolverClient* solver) {
  // A null solver only clears the viewer's solver and updates the commands.
  m_solver = solver;
  if (solver) {
    // Whole-file DD work runs beside the window in short calls.
    solver->SetCallRunner(RunCallOffThread);
    solver->SetTableBatch(WindowTableBatch());
  }
  m_viewer.SetSolver(solver);
  UpdateCommands();
}

// --- Start-up and shutdown -----------------------------------------------------------------

void TSolver::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // m_shown makes this run once, so later shows after minimising skip the start-up work.
  if (m_shown) return;
  m_shown = true;
  RestorePlacement();
  // The rest waits until the window is on the screen.
  QTimer::singleShot(0, this, [this] { FirstShow(); });
}

void TSolver::FirstShow() {
  setWindowTitle(ToQString(m_viewer.Caption()));
  ApplyColours();
  (new TVersionCheck(m_app, this))->Start();
  // The library is loaded before any start-up file is opened. On failure the program exits with
  // status 1 and StartupDone is never emitted, so the screenshot handler in main does not run.
  if (loadSolverLibrary && !loadSolverLibrary()) {
    // The library's own message has been shown.
    QApplication::exit(1);
    return;
  }
  // AskFileExt serves as a first-run flag here: the placement hint is shown once and the option is
  // then switched off.
  if (m_app.options.Options().AskFileExt) {
    m_app.host.ShowMessage(tr(kPlacementHint).toStdString());
    m_app.options.Change([](settings::TOption& o) { o.AskFileExt = false; });
  }
  if (!m_startupFile.isEmpty()) {
    // The name is copied and cleared before opening, so the start-up file is opened only once.
    const QString file = m_startupFile;
    m_startupFile.clear();
    OpenFiles({file});
  }
  if (app::TranslationNoticeDue(m_app)) {
    // Deferred by 50 ms, so the notice comes after the start-up work and the file opening have
    // finished.
    QTimer::singleShot(50, this, [this] { ShowTranslationNotice(); });
  }
  // Emitted after OpenFiles has returned, because the flow runs synchronously.
  emit StartupDone();
}

void TSolver::RestorePlacement() {
  RestoreWindowRect(*this, m_app.options, settings::TWindow::Form, QSize(300, 200));
}

void TSolver::StorePlacement() {
  StoreWindowRect(*this, m_app.options, settings::TWindow::Form);
}

void TSolver::closeEvent(QCloseEvent* event) {
  // The work is stopped through m_app.abort, and RunFlow closes the window once the flow ends.
  if (m_inFlow) {
    // A file is being opened (its DD tables completed while it is on view): the work is
    // stopped first, and the window closes when the flow has ended.
    m_app.abort = true;
    m_closePending = true;
    event->ignore();
    return;
  }
  // The order matters. Pending edits and comment rows are written while the session is still open.
  // The DD worker stops before the library frees its memory. The viewer lets go of the session's
  // record before the session is reset.
  StorePendingEdit();
  // The comment rows are written once more before the file closes.
  m_comments->LeaveDeal();
  StorePlacement();
  m_app.options.Save();
  // No search may run while the library lets go of its memory.
  SetDDOnWorker(false);
  if (freeSolverLibrary) freeSolverLibrary();
  m_viewer.FileClosed();
  // Committed as it closes.
  m_app.session.reset();
  QMainWindow::closeEvent(event);
}

// --- Files ---------------------------------------------------------------------------------

bool TSolver::RunFlow(const std::function<bool()>& flow) {
  // Returns false without running when a flow is already under way, so flows never nest.
  if (m_inFlow) return false;
  // Edits and comment rows are written to the current file before the flow may replace the
  // session.
  StorePendingEdit();
  // Rows of the comment window go to the file they came from, before it may be replaced.
  m_comments->SavePending();
  m_inFlow = true;
  m_fileReady = false;
  // The session may be replaced: nothing may reach the old one meanwhile.
  m_viewer.FileClosed();
  // The empty table's hint to open a file would be out of place while one is being opened.
  auto* hint = findChild<QLabel*>("OpenHint");
  hint->hide();
  const bool result = flow();
  hint->show();
  m_inFlow = false;
  // When fileReady never ran, an existing session is the one that was on view before and is
  // attached to the viewer again. With no session left, the window is cleared.
  if (!m_fileReady) {
    if (m_app.session) {
      // Nothing new was opened: the file on view stays.
      m_viewer.FileOpened();
    } else {
      FileClosed();
    }
  }
  UpdateRecentMenu();
  Redisplay();
  if (m_closePending) {
    m_closePending = false;
    // Deferred, so closeEvent runs once this flow has fully returned and m_inFlow is false.
    QTimer::singleShot(0, this, [this] { close(); });
  }
  return result;
}

bool TSolver::OpenFiles(const QStringList& files) {
  std::vector<std::string> list;
  // Converted to UTF-8 std::string for the flow.
  for (const QString& f : files) list.push_back(f.toStdString());
  return RunFlow([&] { return m_flows.OpenFiles(list); });
}

void TSolver::OpenBridgeFile1Click() {
  if (m_inFlow) return;
  const QStringList files =
      QFileDialog::getOpenFileNames(this, tr("Open Bridge File"), ToQString(m_app.lastFolder),
                                    tr("Bridge Files (*.pbn *.lin *.sql)"));
  if (!files.isEmpty()) OpenFiles(files);
}

void TSolver::RecentFileClick(int index) {
  if (m_inFlow || index < 0 || index >= kRecentCount) return;
  // The path is copied, so the flow works on this value whatever it does to the options.
  const std::string path = m_app.options.Options().RecentFiles[index];
  if (path.empty()) return;
  RunFlow([&] { return m_flows.OpenRecentFile(path); });
}

// An empty entry or "-" marks an unused slot. The text gives each entry an accelerator digit, so
// RecentFiles[2] = "a.pbn" shows as "&3 a.pbn". The whole submenu is disabled when no slot is
// used.
void TSolver::UpdateRecentMenu() {
  const settings::tOptArray& recent = m_app.options.Options().RecentFiles;
  bool any = false;
  for (int i = 0; i < kRecentCount; ++i) {
    QAction* entry = m_actions.value(QStringLiteral("RecentFile%1").arg(i));
    const QString path = ToQString(recent[i]);
    const bool used = !path.isEmpty() && path != "-";
    entry->setVisible(used);
    entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    any |= used;
  }
  m_recentMenu->setEnabled(any);
}

void TSolver::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL drag is accepted here; the check that the URLs are local files happens in DropFiles.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TSolver::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  event->acceptProposedAction();
  DropFiles(urls);
}

// URLs that are not local files are skipped. Returns false without a flow when none remain or a
// flow is already under way.
bool TSolver::DropFiles(const QList<QUrl>& urls) {
  std::vector<std::string> files;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  if (files.empty() || m_inFlow) return false;
  return RunFlow([&] { return m_flows.DropFiles(files); });
}

void TSolver::BBODownloadClick() {
  if (m_inFlow) return;
  // The result is kept outside the flow because the custom dealer starts a flow of its own, which
  // RunFlow refuses while this one is running. It therefore runs after RunFlow has returned.
  int result = 0;
  RunFlow([&] {
    // Result 1: the window's reading left the new file as the session.
    result = TBBOForm::Run(m_app, this);
    if (result != web::drOpened || !m_app.session) return false;
    return m_flows.FileWasOpened();
  });
  if (result == web::drCustomDealer) CustomDealerClick();
}

void TSolver::DownloadBBOddbClick() {
  if (m_inFlow) return;
  const QString list = QFileDialog::getOpenFileName(
      this, tr("Open BBO.ddb file"), ToQString(m_app.options.Options().DownloadFolder),
      tr("BBO hand lists (*.ddb);;All files (*)"));
  if (list.isEmpty()) return;
  host::SaveFileRequest save;
  // The proposed database name takes the list's base name, so "results.ddb" becomes "results.sql".
  // Cancelling either dialog ends the command before any flow starts.
  save.proposedName = QFileInfo(list).completeBaseName().toStdString() + ".sql";
  save.folder = m_app.options.Options().InitDir;
  save.filter = tr("Bridge DB file (*.sql)").toStdString();
  const auto chosen = m_app.host.ChooseSaveFile(save);
  if (!chosen) return;
  RunFlow([&] {
    if (!web::ReadBBOddb(m_app, list.toStdString(), *chosen).ok) {
      m_app.host.ShowMessage(web::kUnableToDownloadMessage);
      return false;
    }
    return m_flows.FileWasOpened();
  });
}

void TSolver::SortOnDateClick() {
  if (m_inFlow || !m_viewer.HasFile()) return;
  RunFlow([&] { return m_flows.SortOnDate(); });
}

void TSolver::SaveDeals(int mode, const std::string& extension, bool forJack) {
  if (m_inFlow || !m_viewer.HasFile()) return;
  StorePendingEdit();
  files::TBridgeINI& session = *m_app.session;
  // ForJack is set only for this save; the exception handler lets the reset below run even when
  // the save throws.
  session.ForJack = forJack;
  int result = files::srNothing;
  try {
    result = session.SaveDealsDialog(mode, "", false, {}, "DD", extension);
  } catch (const std::exception& e) {
    m_app.host.ShowMessage(e.what());
  }
  session.ForJack = false;
  // Deals may have been appended to the open file itself.
  if (result == files::srWritten) m_viewer.ReloadNavigation(m_viewer.ShownID);
  Redisplay();
}

// Shows the deal count, and shows the invalid-deals text for 10 seconds when there is one.
void TSolver::FileWasOpened() {
  files::TBridgeINI* session = m_app.session.get();
  if (!session) return;
  m_dealCount->setText(tr("Deals: %1").arg(m_viewer.Navigation().Count()));
  const std::string invalid = m_viewer.InvalidDealsText();
  m_invalid->setText(ToQString(invalid));
  m_invalid->setVisible(!invalid.empty());
  if (!invalid.empty()) m_invalidTimer.start();
  UpdateRecentMenu();
  m_totScores->FileChanged();
}

void TSolver::BuildTotalScoreWindow() {
  m_totScores = new TTotScoreTableForm(m_app, this);
  // Not on a menu and without a key: Ctrl+S is the Scoreboard's.
  auto* show = new QAction(tr("Show Total Scores"), this);
  show->setObjectName("ShowTotalScores");
  addAction(show);
  m_actions.insert("ShowTotalScores", show);
  connect(show, &QAction::triggered, this, [this] {
    if (m_viewer.HasFile()) m_totScores->ShowTotalScoresClick();
  });
}

// Clears everything tied to the closed file: the viewer, the comment and total-score windows, and
// the status-bar labels.
void TSolver::FileClosed() {
  m_viewer.FileClosed();
  m_comments->hide();
  m_totScores->hide();
  m_totScores->FileChanged();
  m_dealCount->clear();
  m_invalid->hide();
}

// --- Navigation ----------------------------------------------------------------------------

void TSolver::NextDealClick(bool forward) {
  // Ctrl counts when it was held on the button click or is held now. The flag is cleared each
  // time, so an old click never carries over.
  const bool ctrl = m_clickCtrl || CtrlHeld();
  m_clickCtrl = false;
  // During a flow the viewer may be browsed only while CompleteDDInView sets m_browsing, that is
  // while the DD tables of the new file are being completed.
  if ((m_inFlow && !m_browsing) || !m_viewer.HasFile()) return;
  const viewer::TNavEnabling enabling = m_viewer.Enabling();
  if (forward ? !enabling.next : !enabling.prior) return;
  m_viewer.NextDealClick(forward, ctrl);
  Redisplay();
}

void TSolver::NextTableClick() {
  if (m_inFlow || !m_viewer.Enabling().nextTable) return;
  m_viewer.NextTableClick();
  Redisplay();
}

void TSolver::JumptodealClick() {
  if (m_inFlow || !m_viewer.HasFile()) return;
  TJumpForm dialog(this);
  // The deal is shown again only when the viewer finds the ID and date that were typed.
  if (dialog.exec() != QDialog::Accepted) return;
  if (m_viewer.JumpToDeal(dialog.IDText().toStdString(), dialog.DateText().toStdString()))
    Redisplay();
}

void TSolver::Hideshowoppscards1Click() {
  if (!m_viewer.HasFile()) return;
  m_viewer.ToggleShowAllHands();
  Redisplay();
}

void TSolver::AlertClick() {
  if (!m_viewer.HasFile()) return;
  m_comments->AlertClick();
}

void TSolver::BuildCommentWindow() {
  m_comments = new TCommentForm(m_app, this);
  // The main window keeps the keyboard: cards are played with keys while notes are read.
  m_comments->setAttribute(Qt::WA_ShowWithoutActivating);
  // Asked each time it is needed, so the comment window always reaches the current session, or
  // null when there is none.
  m_comments->SetDatabaseSource([this]() -> files::TBDB* { return m_app.session.get(); });
  m_comments->SetPlayNotesSaved([this] { PlayNotesSaved(); });
}

// Acts only when the comment window's deal is the one loaded in FillRecord. Its Data rows are
// fetched again before the notes, since the play reads the card notes from those rows.
void TSolver::PlayNotesSaved() {
  files::TBridgeINI* session = m_app.session.get();
  if (!session || session->FillRecord.ID != m_comments->Comments().ID()) return;
  // The play engine reads the notes of the cards from the deal's Data rows.
  session->FetchAllData(session->FillRecord.ID, session->FillRecord.Data);
  session->LoadNotes();
  session->LoadPlayNotes();
}

void TSolver::DDTableClick() {
  if (!m_viewer.HasFile()) return;
  m_viewer.ToggleDDTable();
  Redisplay();
}

// --- Card play -----------------------------------------------------------------------------

void TSolver::ConnectPlay() {
  // Each CardPlay the viewer creates is attached to the controller. beforeCard lets a pending
  // auction edit be stored before a card is played.
  m_playControl = new PlayController(m_app, m_viewer, this);
  m_viewer.playCreated = [this](viewer::CardPlay& play) { m_playControl->Attach(play); };
  m_playControl->beforeCard = [this] { return BeforeCard(); };
  connect(m_playControl, &PlayController::CardPlayed, this, &TSolver::CardPlayed);

  // Button commands return whether anything changed; PlayCommand repaints only when they did.
  auto onButton = [this](const QString& name, std::function<bool()> command) {
    connect(m_buttons.value(name), &QPushButton::clicked, this,
            [this, command] { PlayCommand(command); });
  };
  onButton("StartNewDealBtn", [this] { return m_playControl->ResetDeal(); });
  onButton("ButActualTrick", [this] { return m_playControl->ActualTrick(); });
  onButton("ButActualPlay", [this] { return m_playControl->ActualPlay(); });
  onButton("ButUndo", [this] { return m_playControl->Undo(false); });
  onButton("ButDDPlay", [this] { return m_playControl->DDPlay(false); });
  // Toggling the DD cards always counts as a change, so the table is always repainted.
  onButton("ButDDCards", [this] {
    m_playControl->ToggleDDCards();
    return true;
  });
  // Its checked state is set from DDCardsOn() in UpdateCommands.
  m_buttons["ButDDCards"]->setCheckable(true);
  // Right-button releases on these two buttons are handled in eventFilter.
  m_buttons["ButUndo"]->installEventFilter(this);
  m_buttons["ButDDPlay"]->installEventFilter(this);
  m_buttons["ButUndo"]->setToolTip(tr("Left click: take back one card. Right click: the trick."));
  m_buttons["ButDDPlay"]->setToolTip(
      tr("Left click: the solver plays one card. Right click: to the end of the trick."));

  connect(m_buttons.value("DDTricksBtn"), &QPushButton::clicked, this, [this] { DDTricksClick(); });
  connect(m_actions.value("SavePlays"), &QAction::triggered, this, [this] { SavePlaysClick(); });

  connect(m_table, &TableWidget::CardClicked, this, [this](int seat, int suit, int rank) {
    PlayCommand([=, this] { return m_playControl->ClickCard(seat, suit, rank); });
  });
  connect(m_table, &TableWidget::TableClicked, this,
          [this] { PlayCommand([this] { return m_playControl->TableClick(); }); });
}

// Slides are finished before the command and started after the repaint. CardPlayed queues each
// slide while the command runs, taking the card's rectangle in the hand before Redisplay moves it.
void TSolver::PlayCommand(const std::function<bool()>& command) {
  if (m_inFlow || !m_viewer.HasFile()) return;
  // A card still sliding from the last command lands at once.
  m_table->FinishSlides();
  if (!command()) return;
  Redisplay();
  m_table->StartSlides();
}

void TSolver::CardPlayed(int seat, int suit, int rank, bool tinted) {
  // No slide when sliding cards are switched off in the options or the table is not visible.
  if (!m_app.options.Options().SlidingCards || !m_table->isVisible()) return;
  const viewer::CardRef card{suit, rank};
  m_table->QueueSlide(seat, card, tinted, m_table->HandCardRect(seat, card));
}

void TSolver::DDTricksClick() {
  if (m_inFlow || !m_viewer.HasFile()) return;
  // Slides are finished only when the tricks are about to be shown.
  if (!m_viewer.DDTricksShown()) m_table->FinishSlides();
  m_viewer.ToggleDDTricks();
  Redisplay();
}

void TSolver::SavePlaysClick() {
  if (m_inFlow || !m_viewer.HasFile() || !m_viewer.Commands().saveDDPlay) return;
  StorePendingEdit();
  m_table->FinishSlides();
  // A saved DD play changes the deal's results, so the Player table is rebuilt without the
  // chooser.
  if (m_viewer.SaveDDPlay()) RebuildPlayerTable(false);
  Redisplay();
}

bool TSolver::RebuildPlayerTable(bool choose) {
  if (!m_app.session) return false;
  // m_inFlow is set directly, not through RunFlow, so commands stay blocked during the build while
  // the session stays attached.
  m_inFlow = true;
  const bool built = choose ? TGetFixedPlayer::Run(m_app, m_solver, {}, this)
                            : RunPlayerTableBuild(m_app, m_solver, this);
  m_inFlow = false;
  // The statistics window's rows and marks go, and the deal list is reset to the default query
  // with no parameters, so navigation shows every deal again, keeping the deal on view when it is
  // still listed.
  m_filterReport->PlayerTableRebuilt();
  m_app.session->IDListSQL = files::kDefaultIDListSQL;
  m_app.session->IDListParams.clear();
  m_viewer.ReloadNavigation(m_viewer.ShownID);
  Redisplay();
  m_totScores->FileChanged();
  return built;
}

bool TSolver::BeforeCard() {
  m_bidding->FinishEdit();
  // Returns true to let the card be played. When a pending edit is accepted it is stored in place
  // of the card, and a refused edit lets the card go ahead.
  if (m_viewer.PendingAuctionEdit.empty()) return true;
  // The edit is stored in place of this card; a refused edit lets the card be played.
  return !m_viewer.StoreAuctionEdit(m_bidding->State().calls);
}

// --- Display -------------------------------------------------------------------------------

void TSolver::Redisplay() {
  // The caption is refreshed on every repaint. Without a file only page 0 and the enabling change.
  setWindowTitle(ToQString(m_viewer.Caption()));
  auto* pages = findChild<QStackedWidget*>("Pages");
  if (!m_viewer.HasFile()) {
    pages->setCurrentIndex(0);
    UpdateCommands();
    return;
  }
  pages->setCurrentIndex(1);
  viewer::TDealDisplay display = m_viewer.Display();
  m_board->SetState(display.board);
  m_bidding->SetState(display.bidding);
  m_score->SetState(display.score);
  m_par->SetState(display.par);
  m_table->SetState(display.table);
  m_table->SetDDTable(display.dd);
  // The title is translated here because the display from the viewer carries no translated text
  // for it.
  display.ddTricks.title = tr("DD Tricks").toStdString();
  m_table->SetDDTricks(display.ddTricks);
  UpdateCommands();
}

// The enable helper sets the action or the button of each name, whichever exists. Everything is
// derived again from the viewer's enabling and play state on each call.
void TSolver::UpdateCommands() {
  const viewer::TNavEnabling enabling = m_viewer.Enabling();
  const bool file = m_viewer.HasFile();
  auto enable = [this](const QString& name, bool on) {
    if (QAction* a = m_actions.value(name)) a->setEnabled(on);
    if (QPushButton* b = m_buttons.value(name)) b->setEnabled(on);
  };
  enable("PriorDeal", enabling.prior);
  enable("ChangeContract", file);
  enable("PriorDealBtn", enabling.prior);
  enable("NextDeal", enabling.next);
  enable("NextDealBtn", enabling.next);
  enable("NextTable", enabling.nextTable);
  enable("NextTableBtn", enabling.nextTable);
  // Shown only when a next table exists; its kept size stops the bar from shifting.
  m_buttons["NextTableBtn"]->setVisible(enabling.nextTable);
  enable("Jumptodeal", enabling.jump);
  enable("RecalcDD", file && m_solver && m_solver->Loaded());
  // Ctrl+B opens a file until a deal is on view; then it plays the trick double dummy.
  m_actions["OpenBridgeFile1"]->setShortcut(file ? QKeySequence() : QKeySequence("Ctrl+B"));
  for (const char* name :
       {"Alert", "Hideshowoppscards1", "SaveEntireFile1", "SaveJack", "SaveFile1",
        "SaveFilteredHands1", "SortOnDate", "Print1", "PrintManyHands1", "Copydealtoclipboard1",
        "DDTableBtn"}) {
    enable(name, file);
  }
  m_buttons["DDTableBtn"]->setText(m_viewer.DDTableShown ? tr("Hide DD Table")
                                                         : tr("Show DD Table"));
  const viewer::PlayCommandState play = m_viewer.Commands();
  enable("StartNewDealBtn", file && play.buttons.resetDeal);
  enable("ButActualTrick", file && play.buttons.actualTrick);
  enable("ButActualPlay", file && play.buttons.actualPlay);
  enable("ButUndo", file && play.buttons.undo);
  enable("ButDDPlay", file && play.buttons.ddPlay);
  enable("ButDDCards", file && play.buttons.ddCards);
  m_buttons["ButDDCards"]->setChecked(m_playControl->DDCardsOn());
  enable("DDTricksBtn", file && m_viewer.DDTricksEnabled());
  m_buttons["DDTricksBtn"]->setText(m_viewer.DDTricksShown() ? tr("Hide DD Tricks")
                                                             : tr("Show DD Tricks"));
  enable("SavePlays", file && play.saveDDPlay);
  // Scoreboard, Filter Deals and the CSV export need rows in the Player table; Team Scores needs
  // only a file.
  const bool players = file && HasPlayerRows();
  enable("ScoreBoard", players);
  enable("FilterDeals1", players);
  enable("TeamScores1", file);
  enable("SavetoCSVFile1", players);
}

// False when there is no session, the session is not open, the Player table does not exist or it
// has no rows.
bool TSolver::HasPlayerRows() const {
  return m_app.session && m_app.session->IsOpen() && m_app.session->TableExists("Player") &&
         m_app.session->CountRows("Player") > 0;
}

void TSolver::ScoreBoardClick() {
  if (m_inFlow || !m_viewer.HasFile() || !HasPlayerRows()) return;
  // The code chooses the first window that SwitchForm shows.
  m_switchCode = scScoreBoard;
  SwitchForm();
}

void TSolver::FilterDeals1Click() {
  if (m_inFlow || !m_viewer.HasFile() || !HasPlayerRows()) return;
  m_switchCode = scStatistics;
  SwitchForm();
}

void TSolver::TeamScoresClick() {
  if (m_inFlow || !m_viewer.HasFile()) return;
  m_switchCode = scTeamScores;
  SwitchForm();
}

// The windows hold m_switchCode by reference and set it to the next window to show, or to
// scViewer. The loop carries one deal ID between them, so a deal chosen on the scoreboard becomes
// the deal the statistics window opens over. An unknown code, or a closed session, ends the loop.
void TSolver::SwitchForm() {
  std::string id = m_viewer.ShownID;
  bool deleted = false;
  while (m_switchCode != scViewer && m_app.session) {
    if (m_switchCode == scScoreBoard) {
      m_scoreBoard->ShowList(id);
      // Deletions in any round are remembered until the loop ends.
      deleted = deleted || m_scoreBoard->DealsDeleted();
      if (!m_scoreBoard->SelectedID().empty()) id = m_scoreBoard->SelectedID();
      // With no deal left the file is closed below.
      if (deleted && m_app.session && m_app.session->CountRows("Game") == 0) break;
    } else if (m_switchCode == scStatistics) {
      m_filterReport->ShowFilter(id);
      id = m_filterReport->ShownID();
    } else if (m_switchCode == scTeamScores) {
      m_teamCard->ShowCard(id);
      if (!m_teamCard->SelectedID().empty()) id = m_teamCard->SelectedID();
    } else {
      m_switchCode = scViewer;
    }
  }
  m_switchCode = scViewer;
  // ReturnFromSB: the remembered or chosen deal.
  if (deleted) {
    // The viewer is cut off from the session, and m_flows.AfterDeletions picks the deal to show.
    // It returns an empty ID when no deal is left.
    StorePendingEdit();
    m_comments->SavePending();
    // The session may close when no deal is left: nothing may reach it meanwhile.
    m_viewer.FileClosed();
    const std::string shown = m_flows.AfterDeletions(id);
    if (shown.empty()) {
      // No deal left: the file is closed (or the open command opened another one).
      if (!m_app.session) FileClosed();
      Redisplay();
      return;
    }
    m_viewer.FileOpened();
    id = shown;
  }
  // Navigation is reloaded around the chosen deal whether or not anything was deleted.
  m_viewer.ReloadNavigation(id);
  Redisplay();
}

void TSolver::ExportCSVClick() {
  if (m_inFlow || !HasPlayerRows()) return;
  analysis::ExportCSV(m_app, *m_app.session);
}

// Option value 40 gives 100 percent. Value 55 gives 115, value 0 gives 60, and value 250 gives
// 310, which is clamped to 250.
int TSolver::TableZoom() const {
  const int value = m_app.options.Zoom(settings::TZoom::Main);
  return std::clamp(100 + value - kMainZoomNormal, 50, 250);
}

void TSolver::ApplyLook() {
  const settings::TOption& options = m_app.options.Options();
  viewer::DisplayLook look;
  // Card styles outside 0 to 3 are clamped to the nearest end.
  look.cardStyle = static_cast<viewer::CardStyle>(std::clamp(options.CardStyle, 0, 3));
  look.colourScheme = options.BackgroundColor;
  look.zoom = TableZoom();
  look.honourLetters = m_app.notation.honourLetters;
  look.noTrumpWord = model::SuitSymbol(model::NoTrump, m_app.notation);
  m_table->SetLook(look);
  // Sizes follow the zoom: the editor must be placed again.
  m_bidding->HideEditor();
}

void TSolver::ApplyColours() {
  // The felt colour goes on the scroll area, its viewport and the stacked pages, so the page
  // without a file looks like the empty table.
  const TableColours colours = ColoursOfScheme(m_app.options.Options().BackgroundColor);
  QPalette bar = m_buttonBar->palette();
  bar.setColor(QPalette::Window, colours.panel);
  m_buttonBar->setPalette(bar);
  QPalette felt = m_scroll->palette();
  felt.setColor(QPalette::Window, colours.felt);
  felt.setColor(QPalette::WindowText, colours.light);
  m_scroll->setPalette(felt);
  m_scroll->viewport()->setPalette(felt);
  m_scroll->viewport()->setAutoFillBackground(true);
  // The page without a file is the empty table.
  if (auto* pages = findChild<QStackedWidget*>("Pages")) {
    pages->setPalette(felt);
    pages->setAutoFillBackground(true);
  }
  QPalette status = statusBar()->palette();
  status.setColor(QPalette::Window, colours.light);
  statusBar()->setPalette(status);
  statusBar()->setAutoFillBackground(true);
}

void TSolver::ZoomStep(int direction) {
  const QSize before = m_table->sizeHint();
  // Nothing changes when the options refuse the step, for example at a zoom limit.
  if (!m_app.options.ChangeZoom(settings::TZoom::Main, direction)) return;
  ApplyLook();
  // The window grows or shrinks with the table, as far as the screen allows; what does not
  // fit can be scrolled.
  const QSize change = m_table->sizeHint() - before;
  QSize wanted = size() + change;
  if (const QScreen* s = screen()) {
    const QSize room = s->availableGeometry().size() - (frameGeometry().size() - size());
    wanted = wanted.boundedTo(room);
  }
  if (isVisible() && !isMaximized() && !isFullScreen()) resize(wanted.expandedTo(minimumSize()));
}

// --- Options and printing ------------------------------------------------------------------

void TSolver::Options1Click() {
  TGetDDOptions dialog(m_app, m_viewer.HasFile(), this);
  // Changing the bottom player rebuilds the Player table with the fixed-player chooser.
  dialog.SetChangeBottomPlayer([this] { RebuildPlayerTable(true); });
  // The look, the colours and the deal are applied again only when the dialog ends with OK.
  if (dialog.exec() != settings::kOptionsDialogOk) return;
  ApplyLook();
  ApplyColours();
  Redisplay();
}

void TSolver::RecalcDDClick() {
  if (m_inFlow || !m_viewer.HasFile() || !m_solver || !m_solver->Loaded()) return;
  StorePendingEdit();
  // Every table is asked for again; the build of the analysis computes them.
  try {
    // Marking each stored table with 'xx' makes the rebuild compute it. Without a commit the
    // rebuild would not see the marks. On a database error the message is shown and no rebuild
    // runs.
    m_app.session->Db().Exec("UPDATE Game SET OptimumResultTable = 'xx' WHERE ID > 0");
    m_app.session->Commit();
  } catch (const std::exception& e) {
    m_app.host.ShowMessage(e.what());
    return;
  }
  RebuildPlayerTable(false);
}

bool TSolver::CompleteDDInView(files::TBridgeINI& session) {
  // Called through the completeDDTables hook inside a flow. Without a loaded solver there is
  // nothing to compute and the file counts as ready.
  if (!m_solver || !m_solver->Loaded()) return true;
  // The file is put on view before the run, and m_browsing lets NextDealClick browse it during the
  // run.
  files::TFileFlows::LoadDealList(session);
  m_viewer.FileOpened();
  FileWasOpened();
  Redisplay();
  m_browsing = true;
  dd::RecalcSummary summary;
  try {
    summary = dd::RecalcDD(session, dd::FromClient(*m_solver));
  } catch (const std::exception& e) {
    m_app.host.ShowMessage(e.what());
    summary.aborted = true;
  }
  m_browsing = false;
  // The run's status text goes with its progress bar.
  m_status->clear();
  // The deal browsed to is remembered, and the fileReady hook shows it again once the flow has
  // reopened the file.
  m_browsedID = m_viewer.ShownID;
  // False when the run was stopped or threw an exception.
  return !summary.aborted;
}

void TSolver::PrintManyHands1Click() {
  if (m_inFlow || !m_viewer.HasFile() || !m_app.session) return;
  StorePendingEdit();
  // Prints the deals of the current navigation list. The deal on view is remembered so it can be
  // shown again afterwards.
  const viewer::TNavRow* current = m_viewer.Navigation().Current();
  const std::string shown = current ? current->idText : std::string();
  std::vector<std::string> ids;
  for (const viewer::TNavRow& row : m_viewer.Navigation().Rows()) ids.push_back(row.idText);
  {
    // The form is scoped so that it is destroyed before the deal on view is refilled.
    TPrintForm form(
        m_app, *m_app.session, std::move(ids), {}, this);
    form.exec();
  }
  // The formatter refilled the four hands of the run: the deal on view is shown again.
  if (!shown.empty()) m_viewer.ShowID(shown);
  Redisplay();
}

void TSolver::Print1Click() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintWindowImage(printer);
}

// Returns false when the grab is empty or painting on the printer cannot begin.
bool TSolver::PrintWindowImage(QPrinter& printer) {
  const QPixmap image = grab();
  if (image.isNull()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = painter.viewport();
  // A whole factor keeps every pixel the same size on paper. An image larger than the page
  // is printed at its own size rather than not at all.
  const int scale =
      std::max(1, std::min(page.width() / image.width(), page.height() / image.height()));
  painter.drawPixmap(QRect(0, 0, image.width() * scale, image.height() * scale), image);
  return painter.end();
}

// --- Keys, focus and the bidding grid --------------------------------------------------------

void TSolver::keyPressEvent(QKeyEvent* event) {
  // Escape asks every long loop to stop; any other key withdraws the request.
  m_app.abort = event->key() == Qt::Key_Escape;
  if (event->modifiers() & Qt::ControlModifier) {
    const int key = event->key();
    // Ctrl with = zooms in too, which is the plus key without Shift on many keyboards.
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
      ZoomStep(1);
      return;
    }
    if (key == Qt::Key_Minus) {
      ZoomStep(-1);
      return;
    }
  }
  // Play keys reach the controller only with a file open, no bidding edit under way and no flow
  // running. Keys it does not handle go to the base class.
  if (m_viewer.HasFile() && !m_viewer.BiddingEditing && !m_inFlow) {
    bool handled = false;
    PlayCommand(
        [&] { return handled = m_playControl->HandleKey(event->key(), event->modifiers()); });
    if (handled) return;
  }
  QMainWindow::keyPressEvent(event);
}

void TSolver::ShowTranslationNotice() {
  TTranslateForm notice(m_app, this);
  notice.exec();
}

void TSolver::LanguageClick(int language) {
  // A switcher is created on first use when none was given. Apply with save true writes the option
  // and shows the problems of the language file.
  if (m_language == nullptr) m_language = new LanguageSwitcher(m_app, this);
  m_language->Apply(language, true);
}

void TSolver::changeEvent(QEvent* event) {
  // Losing activation stores a pending auction edit, so switching to another window does not lose
  // it.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) StorePendingEdit();
  // The new language's item is checked again, the look is rebuilt, and the composed deal-count
  // text is built again in the new language before the deal is redrawn.
  if (event->type() == QEvent::LanguageChange && m_languageMenu != nullptr) {
    // The window's own texts are re-translated by the switcher; what it composes is
    // built again in the new language.
    for (QAction* action : m_languageMenu->actions()) {
      action->setChecked(action->data().toInt() == m_app.language);
    }
    ApplyLook();
    if (m_app.session) m_dealCount->setText(tr("Deals: %1").arg(m_viewer.Navigation().Count()));
    Redisplay();
  }
  QMainWindow::changeEvent(event);
}

bool TSolver::eventFilter(QObject* watched, QEvent* event) {
  // Prior and Next record the Ctrl state on press and release but let the event go on. clicked
  // fires after the release, so NextDealClick reads the state at release.
  if ((watched == m_buttons["PriorDealBtn"] || watched == m_buttons["NextDealBtn"]) &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    m_clickCtrl = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
    return false;
  }
  if ((watched == m_buttons["ButUndo"] || watched == m_buttons["ButDDPlay"]) &&
      event->type() == QEvent::MouseButtonRelease) {
    // The right mouse button takes the whole trick: back to its start, or to its end.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* button = static_cast<QPushButton*>(watched);
    // A right-button release over an enabled Undo or DD Play runs the whole-trick variant and is
    // consumed. A left-button release is passed on and becomes a normal click.
    if (mouse->button() == Qt::RightButton && button->isEnabled() &&
        button->rect().contains(mouse->position().toPoint())) {
      if (watched == m_buttons["ButUndo"]) {
        PlayCommand([this] { return m_playControl->Undo(true); });
      } else {
        PlayCommand([this] { return m_playControl->DDPlay(true); });
      }
      return true;
    }
    return false;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TSolver::StorePendingEdit() {
  // The grid's edit is finished first, so its state holds the last call entered before the edit is
  // stored.
  m_bidding->FinishEdit();
  if (m_viewer.PendingAuctionEdit.empty()) return;
  m_viewer.StoreAuctionEdit(m_bidding->State().calls);
}

// --- Progress ------------------------------------------------------------------------------

void TSolver::SetProgressColour(host::ProgressColour colour) {
  // The style sheet is rebuilt only when the colour changes. A colour other than Lime or Aqua
  // clears the sheet back to the default look.
  if (colour == m_progressColour) return;
  m_progressColour = colour;
  const char* chunk = colour == host::ProgressColour::Lime   ? "lime"
                      : colour == host::ProgressColour::Aqua ? "aqua"
                                                             : nullptr;
  if (chunk == nullptr) {
    m_progress->setStyleSheet(QString());
    return;
  }
  m_progress->setStyleSheet(
      QStringLiteral("QProgressBar { border: 1px solid #8a8a8a; border-radius: 3px; "
                     "background: white; text-align: center; } "
                     "QProgressBar::chunk { background-color: %1; }")
          .arg(QLatin1String(chunk)));
}

void TSolver::ShowProgress(int position, int maximum, const QString& status) {
  // An empty status keeps the previous text.
  if (!status.isEmpty()) m_status->setText(status);
  // The bar shows while work remains. For example, 50 of 100 is visible, while 100 of 100 or a
  // maximum of 0 hides it. The maximum is at least 1, so the range is never empty.
  m_progress->setVisible(maximum > 0 && position < maximum);
  m_progress->setMaximum(std::max(maximum, 1));
  m_progress->setValue(position);
}

}  // namespace zarvo::gui
