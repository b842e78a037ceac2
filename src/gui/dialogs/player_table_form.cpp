/*
 * Shows a modal progress window and runs the Player table build from it. showEvent resets the
 * abort flag, colours the window and starts a 25 ms one-shot timer. Timer1Timer then runs the
 * build in one call while HostRedirect routes the host's progress and bar colour to Progress and
 * BarColour, and closes the dialog with kOk or kCancel according to the summary. While m_running
 * is set, Escape, closing and reject only set m_app.abort and leave the window open.
 * RunPlayerTableBuild wraps construction and exec for callers.
 */
#include "dialogs/player_table_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <exception>

#include "controls/table_colours.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "qt_host.h"

namespace zarvo::gui {

namespace {

// The shortest gap between two bar updates in Progress; a call with position 0 updates the bar
// whatever the gap.
constexpr int kRepaintMs = 50;

// Builds the bar's style sheet with `chunk` as the %1 fill colour, for example "lime" or
// "#3875d7".
QString BarStyle(const char* chunk) {
  return QStringLiteral(
             "QProgressBar { border: 1px solid #8a8a8a; border-radius: 3px; background: white; "
             "text-align: center; } QProgressBar::chunk { background-color: %1; }")
      .arg(QLatin1String(chunk));
}

// While the window is up the host's progress goes to its bar and its messages sit over it;
// the main window gets them back afterwards.
class HostRedirect {
 public:
  // Saves the host's two progress callbacks and its parent widget, then installs the given ones.
  // When the host is not a QtHost, m_host is null and neither the constructor nor the destructor
  // touches anything, so progress keeps going to the earlier sinks.
  HostRedirect(host::UiHost& host, QWidget* window,
               std::function<void(int, int, const QString&)> sink,
               std::function<void(host::ProgressColour)> colourSink)
      : m_host(dynamic_cast<QtHost*>(&host)) {
    if (!m_host) return;
    // The old callbacks must be saved before the new ones are moved in, or the destructor would
    // have nothing to put back.
    m_sink = std::move(m_host->progressSink);
    m_colourSink = std::move(m_host->progressColourSink);
    m_parent = m_host->ParentWidget();
    m_host->progressSink = std::move(sink);
    m_host->progressColourSink = std::move(colourSink);
    m_host->SetParentWidget(window);
  }
  // Puts back what the constructor saved, so the main window gets progress and messages again as
  // soon as the redirect's scope ends.
  ~HostRedirect() {
    if (!m_host) return;
    m_host->progressSink = std::move(m_sink);
    m_host->progressColourSink = std::move(m_colourSink);
    m_host->SetParentWidget(m_parent);
  }
  // A copy would restore the saved callbacks a second time, from already moved-from members.
  HostRedirect(const HostRedirect&) = delete;
  HostRedirect& operator=(const HostRedirect&) = delete;

 private:
  QtHost* m_host;
  std::function<void(int, int, const QString&)> m_sink;
  std::function<void(host::ProgressColour)> m_colourSink;
  QWidget* m_parent = nullptr;
};

}  // namespace

// Only builds the label, the bar and the timer; no work starts until the window is shown.
TPlayerTableForm::TPlayerTableForm(app::AppState& app, dd::SolverClient* solver, int bottomSeat,
                                   std::string fixedPlayer, analysis::PlayerTableHooks hooks,
                                   QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_solver(solver),
      m_bottomSeat(bottomSeat),
      m_fixedPlayer(std::move(fixedPlayer)),
      m_hooks(std::move(hooks)) {
  setObjectName("PlayerTableForm");
  setModal(true);
  m_label2 = new QLabel;
  m_label2->setObjectName("Label2");
  m_label2->setMinimumWidth(360);
  m_pbar = new QProgressBar;
  m_pbar->setObjectName("PBar");
  m_pbar->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_label2);
  layout->addWidget(m_pbar);
  // Single-shot, so each show starts one build; Timer1Timer also stops it before running.
  m_timer1.setSingleShot(true);
  m_timer1.setInterval(25);
  connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TPlayerTableForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A repeated show event while a build runs or is pending must not start a second build.
  if (m_running || m_timer1.isActive()) return;
  // Clears a stop request left from an earlier run so that it does not carry into this one.
  m_app.abort = false;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window,
                   ColoursOfScheme(m_app.options.Options().BackgroundColor).panel2);
  setPalette(palette);
  setAutoFillBackground(true);
  setWindowTitle(tr("Creating Player Table") + QStringLiteral("  -  ") +
                 QString::fromStdString(m_fixedPlayer));
  m_label2->setText(tr("Calculating DD Results"));
  m_label2->repaint();
  BarColour("white");
  // A range of 0..1 with value 0 shows an empty bar until the first progress call arrives.
  m_pbar->setRange(0, 1);
  m_pbar->setValue(0);
  m_repaints = 0;
  // The build runs from the timer so that the window can paint before the long, blocking call
  // takes over the event loop.
  m_timer1.start();
}

void TPlayerTableForm::Timer1Timer() {
  m_timer1.stop();
  // Set before the build so that key presses, closing and reject only request a stop and do not
  // end the dialog mid-build.
  m_running = true;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  m_sinceRepaint.start();
  {
    // The redirect lives only for the build; it restores the main window's sinks before the label
    // changes and done() runs.
    HostRedirect redirect(
        m_app.host, this,
        [this](int position, int maximum, const QString& status) {
          Progress(position, maximum, status);
        },
        [this](host::ProgressColour colour) {
          // Lime maps to "lime", Aqua maps to "aqua", and every other colour maps to "#3875d7".
          BarColour(colour == host::ProgressColour::Lime   ? "lime"
                    : colour == host::ProgressColour::Aqua ? "aqua"
                                                           : "#3875d7");
        });
    try {
      files::TBridgeINI& session = *m_app.session;
      // With a loaded solver the whole build runs through SetupScoreboard. Otherwise the fixed
      // player is stored first and FinishScoreboard builds from the DD tables in the file.
      if (m_solver && m_solver->Loaded()) {
        m_summary =
            analysis::SetupScoreboard(session, *m_solver, m_bottomSeat, m_fixedPlayer, m_hooks);
      } else {
        // Without the library the table is built from the DD tables the file holds.
        m_summary = {};
        session.SetFixedPlayer(m_fixedPlayer, true);
        analysis::FinishScoreboard(session, m_bottomSeat, m_fixedPlayer, m_hooks, true, m_summary);
      }
    } catch (const std::exception& e) {
      // A failure shows its text and ends the dialog with Cancel, through the aborted flag.
      m_app.host.ShowMessage(e.what());
      m_summary.aborted = true;
    }
  }
  // An empty builtFor leaves the previously kept name in place.
  if (!m_summary.builtFor.empty()) m_app.builtForName = m_summary.builtFor;
  QGuiApplication::restoreOverrideCursor();
  m_label2->setText(tr("Click column title to sort"));
  m_running = false;
  done(m_summary.aborted ? kCancel : kOk);
}

// Updates the step label only for the three step texts. The full status, including any suffix
// after the prefix, is passed through tr().
void TPlayerTableForm::Progress(int position, int maximum, const QString& status) {
  // The label names the build's three steps; the texts of the work within a step stay out.
  const bool step = status.startsWith(QLatin1String("Calculating DD Results")) ||
                    status.startsWith(QLatin1String("Calculating DD Leads")) ||
                    status.startsWith(QLatin1String("Creating Player Table"));
  if (step && status != m_label2->text()) {
    m_label2->setText(tr(status.toUtf8().constData()));
    m_label2->repaint();
  }
  const bool due = m_sinceRepaint.elapsed() >= kRepaintMs;
  // The bar is throttled to one update per kRepaintMs, except that position 0 always shows at once
  // so a restarted step is visible.
  if (!due && position != 0) return;
  m_sinceRepaint.restart();
  // The maximum is raised to at least 1, because a 0..0 range would make QProgressBar show a busy
  // indicator. For example, maximum 0 and position 5 give the range 0..1 with value 1.
  m_pbar->setRange(0, std::max(maximum, 1));
  m_pbar->setValue(std::min(position, std::max(maximum, 1)));
  // Counts only the updates that got past the throttle.
  ++m_repaints;
}

void TPlayerTableForm::BarColour(const char* colour) {
  m_pbar->setStyleSheet(BarStyle(colour));
}

void TPlayerTableForm::keyPressEvent(QKeyEvent* event) {
  // Every key sets the flag to whether it was Escape, so another key withdraws a stop request.
  // Accepting the event keeps QDialog from turning Escape into reject.
  m_app.abort = event->key() == Qt::Key_Escape;
  event->accept();
}

void TPlayerTableForm::closeEvent(QCloseEvent* event) {
  // The window closes itself when the build has ended; closing it meanwhile asks for a stop.
  if (m_running) {
    m_app.abort = true;
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// During a build a reject only asks for a stop; afterwards it closes with kCancel.
void TPlayerTableForm::reject() {
  if (m_running) {
    m_app.abort = true;
    return;
  }
  done(kCancel);
}

bool RunPlayerTableBuild(app::AppState& app, dd::SolverClient* solver, int bottomSeat,
                         const std::string& fixedPlayer, QWidget* parent,
                         const analysis::PlayerTableHooks& hooks) {
  // Without an open session no window is created and the result is false.
  if (!app.session || !app.session->IsOpen()) return false;
  TPlayerTableForm form(app, solver, bottomSeat, fixedPlayer, hooks, parent);
  return form.exec() == TPlayerTableForm::kOk;
}

bool RunPlayerTableBuild(app::AppState& app, dd::SolverClient* solver, QWidget* parent,
                         const analysis::PlayerTableHooks& hooks) {
  const settings::TOption& options = app.options.Options();
  // A fixed player set in the AppState takes precedence over the one in the options.
  std::string fixedPlayer = app.fixedPlayer.empty() ? options.FixedPlayer : app.fixedPlayer;
  return RunPlayerTableBuild(app, solver, options.BottomSeat, fixedPlayer, parent, hooks);
}

}  // namespace zarvo::gui
