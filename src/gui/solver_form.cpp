/*
 * Sets up the program's main window with File, Language and Help menus, bar-level commands, a
 * central prompt label, and a status bar with text and a progress bar. Every named action is
 * registered by object name in m_actions so other code can find and wire it. Only Exit and About
 * are connected here, and the bar commands start disabled. ShowProgress is the target for progress
 * reports, and each key press sets or clears the shared abort flag.
 */
#include "solver_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>

namespace zarvo::gui {

namespace {

// The Language menu: caption and language number, in menu order.
struct LanguageItem {
  const char* caption;
  int number;
};
// Entries are listed in menu order, not by number; each number goes into its action's data, and
// the one equal to m_app.language starts checked.
constexpr LanguageItem kLanguageItems[] = {
    {"Bulgarian", 15}, {"Chinese", 16},      {"Czech", 18},     {"Danish", 1},
    {"Dutch", 9},      {"English - US", 0},  {"English - UK", 6}, {"Finnish", 21},
    {"French", 3},     {"German", 5},        {"Hebrew", 23},    {"Hungarian", 22},
    {"Italian", 7},    {"Norwegian", 2},     {"Polish", 13},    {"Portuguese", 11},
    {"Romanian", 17},  {"Russian", 14},      {"Serbian", 20},   {"Spanish", 10},
    {"Swedish", 4},
};

}  // namespace

TSolver::TSolver(host::AppState& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
  setObjectName("Solver");
  // QStringLiteral accepts only a string literal, so ZARVO_VERSION_TEXT must expand to one.
  setWindowTitle(QStringLiteral("Zarvo ") + QStringLiteral(ZARVO_VERSION_TEXT));
  BuildMenus();

  auto* central = new QLabel(tr("Open a bridge file with File > Open Bridge File (Ctrl+B)."));
  central->setAlignment(Qt::AlignCenter);
  central->setObjectName("TableArea");
  setCentralWidget(central);

  // The status text stretches across the bar, while the progress bar sits at the right as a
  // permanent widget and stays hidden until ShowProgress shows it.
  m_status = new QLabel;
  m_progress = new QProgressBar;
  m_progress->setMaximumWidth(240);
  m_progress->hide();
  statusBar()->addWidget(m_status, 1);
  statusBar()->addPermanentWidget(m_progress);
  resize(1000, 700);
}

// Registers the action under its name; an empty shortcut leaves the action without one.
QAction* TSolver::AddAction(QMenu* menu, const QString& name, const QString& caption,
                            const QKeySequence& shortcut, bool enabled) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  action->setEnabled(enabled);
  m_actions.insert(name, action);
  return action;
}

void TSolver::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("FileMenu");
  AddAction(file, "OpenBridgeFile1", tr("Open Bridge File"), QKeySequence("Ctrl+B"));
  AddAction(file, "RecentFiles", tr("Open recent bridge file"), QKeySequence("Ctrl+M"));
  AddAction(file, "DownloadBBOddb", tr("Open BBO.ddb file"), QKeySequence("Ctrl+Alt+B"));
  file->addSeparator();
  AddAction(file, "PriorDeal", tr("Prior Deal"), QKeySequence("F2"));
  AddAction(file, "NextDeal", tr("Next Deal"), QKeySequence("F3"));
  AddAction(file, "NextTable", tr("Next Table"), QKeySequence("Ctrl+N"));
  AddAction(file, "Jumptodeal", tr("Jump to Deal # . . ."), QKeySequence("Ctrl+J"));
  file->addSeparator();
  AddAction(file, "Inputhandrecord1", tr("Input Custom Deal"), QKeySequence("F5"));
  AddAction(file, "Alert", tr("Hide/Show Bidding Notes"), QKeySequence("F1"));
  AddAction(file, "Hideshowoppscards1", tr("Hide/Show Opponents Cards"), QKeySequence("F6"));
  AddAction(file, "SavePlays", tr("Save DD play for deal"), QKeySequence("Ctrl+F6"));
  AddAction(file, "BBODownload", tr("Download Results"), QKeySequence("F9"));
  file->addSeparator();
  AddAction(file, "SaveEntireFile1", tr("Save entire file"), QKeySequence("F10"));
  AddAction(file, "SaveJack", tr("Save entire file for Jack"), QKeySequence("Ctrl+Alt+J"));
  AddAction(file, "SaveFile1", tr("Save Deal"), QKeySequence("Ctrl+F10"));
  AddAction(file, "SaveFilteredHands1", tr("Save Filtered Deals"),
            QKeySequence("Ctrl+Shift+F10"));
  AddAction(file, "SortOnDate", tr("Sort SQL file by Date"));
  AddAction(file, "SavetoCSVFile1", tr("Save to Spreadsheet (CSV) File"),
            QKeySequence("Ctrl+Alt+C"));
  AddAction(file, "Print1", tr("Print Screen"), QKeySequence("Ctrl+P"));
  AddAction(file, "PrintManyHands1", tr("Print Deals"), QKeySequence("F11"));
  AddAction(file, "Copydealtoclipboard1", tr("Copy deal to clipboard"),
            QKeySequence("Ctrl+F11"));
  file->addSeparator();
  // Exit is enabled explicitly and closes the window.
  QAction* exit = AddAction(file, "Exit1", tr("Exit"), QKeySequence("Ctrl+X"), true);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  // Top-level commands sit in the menu bar itself, as in the original layout.
  auto addBarAction = [this](const QString& name, const QString& caption,
                             const QKeySequence& shortcut) {
    // Bar commands are actions placed directly on the menu bar; they start disabled and are
    // registered in m_actions like the menu actions.
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setEnabled(false);
    m_actions.insert(name, action);
    return action;
  };
  addBarAction("ScoreBoard", tr("Scoreboard"), QKeySequence("Ctrl+S"));
  addBarAction("TeamScores1", tr("Team Scores"), QKeySequence("Ctrl+T"));
  addBarAction("FilterDeals1", tr("Filter Deals"), QKeySequence("Ctrl+D"));
  addBarAction("ChangeContract", tr("&Change Contract"), QKeySequence("Ctrl+C"));

  QMenu* language = menuBar()->addMenu(tr("&Language"));
  language->setObjectName("LanguageMenu");
  // The group makes the languages mutually exclusive; nothing is connected here, so choosing one
  // only moves the check.
  auto* group = new QActionGroup(language);
  for (const auto& item : kLanguageItems) {
    QAction* action = language->addAction(QString::fromUtf8(item.caption));
    action->setCheckable(true);
    action->setData(item.number);
    // If m_app.language matches no entry, no language starts checked.
    action->setChecked(item.number == m_app.language);
    group->addAction(action);
  }

  addBarAction("Options1", tr("Options"), QKeySequence("Ctrl+O"));

  QMenu* help = menuBar()->addMenu(tr("Help"));
  help->setObjectName("HelpMenu");
  AddAction(help, "UserGuide1", tr("User Guide"), QKeySequence("Ctrl+H"));
  AddAction(help, "DLLDocumentation", tr("DLL Documentation"));
  AddAction(help, "DLLAlgorithms1", tr("DLL Algorithms"));
  AddAction(help, "RecalcDD", tr("Recalculate DD results"));
  AddAction(help, "Reportproblems1", tr("Report Problems"));
  QAction* about = AddAction(help, "About", tr("About"), {}, true);
  connect(about, &QAction::triggered, this, [this] {
    m_app.host.ShowMessage(std::string("Zarvo ") + ZARVO_VERSION_TEXT);
  });
}

// An empty status keeps the previous text, so position-only updates do not blank it. The bar shows
// only while maximum is above 0 and position below it: (3, 10) shows it, while (10, 10) or (0, 0)
// hides it.
void TSolver::ShowProgress(int position, int maximum, const QString& status) {
  if (!status.isEmpty()) m_status->setText(status);
  m_progress->setVisible(maximum > 0 && position < maximum);
  m_progress->setMaximum(maximum);
  m_progress->setValue(position);
}

void TSolver::keyPressEvent(QKeyEvent* event) {
  // Escape asks every long loop to stop; any other key withdraws the request.
  m_app.abort = event->key() == Qt::Key_Escape;
  QMainWindow::keyPressEvent(event);
}

}  // namespace zarvo::gui
