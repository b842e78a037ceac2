// zarvo: the Qt program.
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/language.h"
#include "dd/solver_client.h"
#include "language_switch.h"
#include "main_window.h"
#include "print_pdf.h"
#include "qt_host.h"
#include "web/html_text.h"

namespace {

const char* const kUsage =
    "Usage: zarvo [FILE]\n"
    "       zarvo --screenshot PNG [FILE]\n"
    "       zarvo --print-pdf OUT.pdf FILE [--from ID] [--count N|--all] [--ids LIST]\n"
    "             [--show KEYS] [--hide KEYS]\n"
    "       zarvo --version | --help\n"
    "\n"
    "Zarvo shows, replays and analyses the bridge deals of PBN and LIN files and of its .sql\n"
    "deal databases. FILE is opened when the window is first shown.\n"
    "\n"
    "  --screenshot PNG  open FILE, save a picture of the window as PNG and end; the exit\n"
    "                    status is 0 only when the solver library was loaded and FILE opened\n"
    "  --print-pdf OUT   write the deal sheets of FILE to OUT.pdf without a window\n"
    "  --version         print the version\n"
    "  --help            print this text\n"
    "\n"
    "The user guide: Help > User Guide (Ctrl+H). zarvo-cli runs the same operations for\n"
    "scripts.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the window system is reached, so that they work without a display.
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::printf("zarvo %s\n", ZARVO_VERSION_TEXT);
    return 0;
  }
  if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Deal sheets to PDF without a window.
  if (argc > 1 && std::string_view(argv[1]) == "--print-pdf") {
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
  zarvo::app::AppState app(host);
  app.htmlScoresReader = zarvo::web::MakeHtmlScoresReader(
      [&host](const std::string& text) { host.ShowMessage(text); });
  // Folders and options come first; without its data folder the program cannot run.
  if (!app.options.Open(host)) return 1;
  const zarvo::settings::TOption& options = app.options.Options();
  app.fixedPlayer = options.FixedPlayer;
  app.lastFolder =
      options.InitDir.empty() ? app.options.Folders().documents.string() : options.InitDir;

  // The language of the options, applied before the first window is built.
  zarvo::gui::LanguageSwitcher language(app);
  language.Apply(zarvo::app::OptionLanguage(app), false);

  // The double-dummy library, loaded beside the executable when the window is first shown;
  // without it the program cannot work and ends after the library's message.
  zarvo::dd::SolverClient solver(host);
  zarvo::gui::TSolver window(app);
  window.SetLanguageSwitcher(&language);
  window.loadSolverLibrary = [&solver, &window] {
    if (!solver.Load()) return false;
    window.SetSolver(&solver);
    window.SetDDOnWorker(true);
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
  QStringList arguments = QApplication::arguments();
  QString screenshot;
  if (arguments.size() > 1 && arguments.at(1) == "--screenshot") {
    if (arguments.size() < 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    screenshot = arguments.at(2);
    arguments.remove(1, 2);
  }
  if (arguments.size() > 1) window.SetStartupFile(arguments.at(1));
  if (!screenshot.isEmpty()) {
    // Nobody is there to answer the fixed-player chooser: the file opens without its analysis.
    window.Flows().hooks.chooseFixedPlayer = nullptr;
    // Once the start-up work is over: the picture, and the exit status tells whether the
    // library was loaded and the file (when one was named) opened.
    const bool withFile = arguments.size() > 1;
    QObject::connect(
        &window, &zarvo::gui::TSolver::StartupDone, &window,
        [&window, &solver, screenshot, withFile] {
          const bool ready = solver.Loaded() && (!withFile || window.Viewer().HasFile());
          const bool saved = window.grab().save(screenshot);
          if (!saved) std::fprintf(stderr, "zarvo: cannot write %s\n", qPrintable(screenshot));
          QApplication::exit(ready && saved ? 0 : 1);
        },
        Qt::QueuedConnection);
  }
  window.show();
  return application.exec();
}
