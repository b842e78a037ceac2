#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "analysis/list_query.h"
#include "app/app_state.h"
#include "dd_aside_worker.h"
#include "files/file_flows.h"
#include "viewer/viewer_session.h"

class QMenu;
class QPrinter;
class QScrollArea;

namespace zarvo::dd {
class SolverClient;
}

namespace zarvo::gui {

class BiddingGrid;
class BoardPanel;
class LanguageSwitcher;
class PlayController;
class TCommentForm;
class TTotScoreTableForm;
class ParPanel;
class ScorePanel;
class TableWidget;
class TScoreBoard;
class TFilterReport;
class TTeamScoreCard;

/// The main window: the program's single document window. It owns the viewer state
/// (viewer::TViewerSession) and the file flows, presents the deal on view and routes menu
/// commands, buttons and keys to core operations. The rules live in core; this class only
/// turns clicks into calls and core state into paint.
class TSolver : public QMainWindow {
  Q_OBJECT

 public:
  explicit TSolver(app::AppState& app, QWidget* parent = nullptr);
  ~TSolver() override;

  /// The menu action with the given object name (e.g. "OpenBridgeFile1"), or null.
  QAction* Action(const QString& name) const { return m_actions.value(name, nullptr); }
  /// A button of the window by object name ("NextDealBtn", "DDTableBtn", ...), or null.
  QPushButton* Button(const QString& name) const { return m_buttons.value(name, nullptr); }

  viewer::TViewerSession& Viewer() { return m_viewer; }
  files::TFileFlows& Flows() { return m_flows; }
  TableWidget* Table() const { return m_table; }
  BiddingGrid* Bidding() const { return m_bidding; }
  BoardPanel* Board() const { return m_board; }
  ScorePanel* Score() const { return m_score; }
  ParPanel* Par() const { return m_par; }
  QLabel* InvalidDealsLabel() const { return m_invalid; }
  QLabel* DealCountLabel() const { return m_dealCount; }
  QProgressBar* ProgressBar() const { return m_progress; }
  /// The comment window, created with the main window and kept for the whole run.
  TCommentForm* Comments() const { return m_comments; }
  /// The total score window, kept for the whole run beside the deal.
  TTotScoreTableForm* TotalScores() const { return m_totScores; }
  /// The card play of the deal on view: its clicks, keys and DD commands.
  PlayController* PlayControl() const { return m_playControl; }

  /// A file named on the command line, opened when the window is first shown.
  void SetStartupFile(const QString& file) { m_startupFile = file; }
  /// The switcher that applied the start language (one is made on the first change when
  /// none is given).
  void SetLanguageSwitcher(LanguageSwitcher* switcher) { m_language = switcher; }
  /// A click on an item of the Language menu: the language becomes current at once.
  void LanguageClick(int language);

  /// Shows a long loop's progress in the status bar (maximum 0 hides it).
  void ShowProgress(int position, int maximum, const QString& status);
  /// The colour of the progress bar for the phase of the run under way.
  void SetProgressColour(host::ProgressColour colour);

  /// Opens files as the Open command does after its dialog (several files are merged).
  bool OpenFiles(const QStringList& files);
  /// Files dropped on the window: several bridge files are merged; other kinds are refused.
  bool DropFiles(const QList<QUrl>& urls);
  /// Paints the deal on view again from the viewer state.
  void Redisplay();
  /// Prints the window image on printer, scaled by a whole factor from the page's corner.
  bool PrintWindowImage(QPrinter& printer);
  /// The zoom of the table in percent, from the option ScreenSize Main.
  int TableZoom() const;

  /// The scoreboard, created with the window and kept for the whole run.
  TScoreBoard* ScoreBoardWindow() const { return m_scoreBoard; }
  /// The team score card, created with the window and kept for the whole run.
  TTeamScoreCard* TeamScoreCardWindow() const { return m_teamCard; }
  /// Team Scores (Ctrl+T): the switch loop from the team score card; afterwards the deal
  /// picked (or the one on view) is shown.
  void TeamScoresClick();
  /// The deal list of the results windows (view mode, statistics filter), kept for the run.
  analysis::ListQuery& ListQuery() { return m_listQuery; }
  /// The switch code: which results window the switch loop shows next (TSwitchCode).
  int SwitchCode() const { return m_switchCode; }
  /// Scoreboard (Ctrl+S): the switch loop from the scoreboard; afterwards the deal picked
  /// (or the one on view) is shown.
  void ScoreBoardClick();

  /// The loaded solver library: opening a file without its analysis completes the DD tables
  /// and par of its deals, and "Recalculate DD results" is offered. Null: neither.
  void SetSolver(dd::SolverClient* solver);
  /// On: the DD values of a deal shown come from a worker thread after the deal is drawn
  /// (the program's way); off: they are searched before it is drawn.
  void SetDDOnWorker(bool on);
  /// The worker of SetDDOnWorker; null when off.
  DDAsideWorker* DDWorker() const { return m_ddWorker.get(); }

  /// Loads the solver library when the window is first shown (false ends the program) and
  /// frees it when the window closes; main() supplies both.
  std::function<bool()> loadSolverLibrary;
  std::function<void()> freeSolverLibrary;

 signals:
  /// The start-up work of the first showing is done: library loaded, start-up file opened.
  void StartupDone();
  /// Another deal is about to be shown (the comment window hides itself).
  void DealLeaving();
  /// A deal was loaded and its play state reset (the comment window reloads).
  void DealShown();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildWindow();
  QAction* AddAction(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = {}, bool enabled = false);
  QPushButton* AddButton(const QString& name, const QString& caption);
  void ConnectCommands();
  void InstallFlowHooks();

  // Start-up and shutdown.
  void FirstShow();
  void ShowTranslationNotice();
  void RestorePlacement();
  void StorePlacement();

  // Commands: one handler per menu item or button.
  void OpenBridgeFile1Click();
  void RecentFileClick(int index);
  void NextDealClick(bool forward);
  void NextTableClick();
  void JumptodealClick();
  void Hideshowoppscards1Click();
  void SaveDeals(int mode, const std::string& extension, bool forJack);
  void SortOnDateClick();
  /// Download Results: the download window; a new file it read is opened.
  void BBODownloadClick();
  /// Open BBO.ddb file: a saved hand list read into a new file, which is opened.
  void DownloadBBOddbClick();
  void Print1Click();
  /// F11 "Print Deals": the deal formatter, modally; then the deal on view again.
  void PrintManyHands1Click();
  void Options1Click();
  void RecalcDDClick();
  /// The DD tables of a file being opened, completed with the file already on view: its deals
  /// can be browsed meanwhile and Escape stops the run. False when it was stopped.
  bool CompleteDDInView(files::TBridgeINI& session);
  void DDTableClick();
  void AlertClick();
  void CustomDealerClick();
  void CopyDealClick();
  /// Shows the results windows in turn as the switch code says until it says "viewer".
  void SwitchForm();
  void FilterDeals1Click();
  /// File > Save to Spreadsheet (CSV) File.
  void ExportCSVClick();
  /// The file has Player rows: the results commands are offered.
  bool HasPlayerRows() const;

  // Card play (the play buttons, clicks on cards and the table, the play keys).
  void ConnectPlay();
  /// Runs a play command and shows what it changed; slides start afterwards.
  void PlayCommand(const std::function<bool()>& command);
  /// A card went to the table: the DD panels make way, and it slides when that is wanted.
  void CardPlayed(int seat, int suit, int rank, bool tinted);
  /// Before a card is played: a pending edit of the bidding grid is stored instead.
  bool BeforeCard();
  /// Show DD Tricks / Hide DD Tricks.
  void DDTricksClick();
  /// Save DD play for deal (Ctrl+F6).
  void SavePlaysClick();
  /// The Player table built again under the progress window, after the chooser when
  /// `choose`; then the deal on view again. True when the build ran to its end.
  bool RebuildPlayerTable(bool choose);
  void ZoomStep(int direction);

  /// Runs a file flow that may replace the session (open, drop, recent, sort): commands are
  /// off meanwhile, and the viewer lets go of the old session first.
  bool RunFlow(const std::function<bool()>& flow);

  // After opening and after every display.
  void FileWasOpened();
  void FileClosed();
  void UpdateCommands();
  void UpdateRecentMenu();
  void ApplyLook();
  void ApplyColours();

  // The comment window.
  void BuildCommentWindow();
  void BuildTotalScoreWindow();
  /// Reloads the open file's note lists after comment rows were saved.
  void PlayNotesSaved();

  /// Stores an edit of the bidding grid that is still pending.
  void StorePendingEdit();

  app::AppState& m_app;
  LanguageSwitcher* m_language = nullptr;
  QMenu* m_languageMenu = nullptr;
  viewer::TViewerSession m_viewer;
  files::TFileFlows m_flows;

  QMap<QString, QAction*> m_actions;
  QMap<QString, QPushButton*> m_buttons;
  QMenu* m_recentMenu = nullptr;
  QScrollArea* m_scroll = nullptr;
  TableWidget* m_table = nullptr;
  BoardPanel* m_board = nullptr;
  BiddingGrid* m_bidding = nullptr;
  ScorePanel* m_score = nullptr;
  ParPanel* m_par = nullptr;
  QWidget* m_buttonBar = nullptr;
  QProgressBar* m_progress = nullptr;
  host::ProgressColour m_progressColour = host::ProgressColour::Normal;
  QLabel* m_status = nullptr;
  QLabel* m_dealCount = nullptr;
  QLabel* m_invalid = nullptr;
  TCommentForm* m_comments = nullptr;
  TTotScoreTableForm* m_totScores = nullptr;
  PlayController* m_playControl = nullptr;
  QTimer m_invalidTimer;

  dd::SolverClient* m_solver = nullptr;
  analysis::ListQuery m_listQuery;
  int m_switchCode = 3;
  TScoreBoard* m_scoreBoard = nullptr;
  TFilterReport* m_filterReport = nullptr;
  TTeamScoreCard* m_teamCard = nullptr;
  QString m_startupFile;
  bool m_shown = false;
  bool m_inFlow = false;
  bool m_fileReady = false;
  std::unique_ptr<DDAsideWorker> m_ddWorker;
  /// An opened file's DD tables are being completed: navigation works during the open.
  bool m_browsing = false;
  /// The deal on view when that completion ended, shown again once the file is ready.
  std::string m_browsedID;
  /// The window was closed during a flow: it closes when the flow has ended.
  bool m_closePending = false;
  /// Ctrl was held on the last click of Prior or Next.
  bool m_clickCtrl = false;
};

}  // namespace zarvo::gui
