// zarvo: the Qt program.
#include <QApplication>
#include <QLocale>
#include <cstring>
#include <iostream>

#include "dd/solver_client.h"
#include "main_window.h"
#include "print_pdf.h"
#include "qt_host.h"

int main(int argc, char** argv) {
  // Deal sheets to PDF without a window.
  if (argc > 1 && std::strcmp(argv[1], "--print-pdf") == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName("Zarvo");
    QLocale::setDefault(QLocale::c());
    return zarvo::gui::RunPrintPdf(QApplication::arguments().mid(2), std::cout, std::cerr);
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("Zarvo");
  QLocale::setDefault(QLocale::c());  // "." as decimal separator whatever the system says

  zarvo::gui::QtHost host;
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
  host.progressColourSink = [&window](zarvo::host::ProgressColour colour) {
    window.SetProgressColour(colour);
  };
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.SetStartupFile(arguments.at(1));
  window.show();
  return application.exec();
}
