#pragma once

#include <QDialog>

#include "app/app_state.h"
#include "settings/version_check.h"

class QLabel;

namespace zarvo::gui {

/// The new-version notice: the program's version, the published one "Now available for
/// download at" the download page, whose address is a link that opens it in the browser.
/// "OK" and Escape close it.
class TNewVersionForm : public QDialog {
  Q_OBJECT

 public:
  TNewVersionForm(app::AppState& app, const settings::TNewVersionNotice& notice,
                  QWidget* parent = nullptr);

  QLabel* Link() const { return m_link; }

 private:
  QLabel* m_link = nullptr;
};

}  // namespace zarvo::gui
