// zarvo: the Qt program.
#include <QApplication>
#include <QLocale>

#include "qt_host.h"
#include "solver_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Zarvo");
  QLocale::setDefault(QLocale::c());  // "." as decimal separator whatever the system says

  zarvo::gui::QtHost host;
  zarvo::host::AppState app(host);
  zarvo::gui::TSolver window(app);
  host.SetParentWidget(&window);
  host.progressSink = [&window](int position, int maximum, const QString& status) {
    window.ShowProgress(position, maximum, status);
  };
  window.show();
  return application.exec();
}
