// zarvo: the Qt program.
#include <QApplication>
#include <QLocale>

#include "dd/solver_client.h"
#include "qt_host.h"
#include "solver_form.h"

namespace {

// Filters arrive in the "Caption|*.ext|Caption|*.ext" form of the file flows; Qt's dialogs
// want "Caption (*.ext);;Caption (*.ext)".
QString QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  if (parts.size() < 2) return QString::fromStdString(filter);
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << parts[i] + " (" + patterns + ")";
  }
  return filters.join(";;");
}

class ProgramHost : public zarvo::gui::QtHost {
 public:
  std::optional<std::string> ChooseSaveFile(const zarvo::host::SaveFileRequest& request) override {
    zarvo::host::SaveFileRequest qt = request;
    qt.filter = QtFilter(request.filter).toStdString();
    return QtHost::ChooseSaveFile(qt);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Zarvo");
  QLocale::setDefault(QLocale::c());  // "." as decimal separator whatever the system says

  ProgramHost host;
  zarvo::host::AppState app(host);
  // Folders and options come first; without its data folder the program cannot run.
  if (!app.options.Open(host)) return 1;
  const zarvo::settings::TOption& options = app.options.Options();
  app.fixedPlayer = options.FixedPlayer;
  app.lastFolder =
      options.InitDir.empty() ? app.options.Folders().documents.string() : options.InitDir;

  // The double-dummy library, loaded beside the executable when the window is first shown;
  // without it the program cannot work and ends after the library's message.
  zarvo::dd::SolverClient solver(host);
  zarvo::gui::TSolver window(app);
  window.loadSolverLibrary = [&solver, &window] {
    if (!solver.Load()) return false;
    window.SetSolver(&solver);
    return true;
  };
  window.freeSolverLibrary = [&solver] {
    if (solver.Loaded()) solver.FreeMemory();
  };
  host.SetParentWidget(&window);
  host.progressSink = [&window](int position, int maximum, const QString& status) {
    window.ShowProgress(position, maximum, status);
  };
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.SetStartupFile(arguments.at(1));
  window.show();
  return application.exec();
}
