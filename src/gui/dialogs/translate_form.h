#pragma once

#include <QDialog>

#include "app/app_state.h"

class QCheckBox;
class QLabel;

namespace zarvo::gui {

/// "Translation Help": asks a user of a language other than English to correct its
/// translation file and send the corrections. Its box adds the language to the option
/// Nomsg (ticked) or takes it out again (unticked); it is shown at start while the
/// language is not in that list.
class TTranslateForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTranslateForm(app::AppState& app, QWidget* parent = nullptr);

  QCheckBox* MsgBox() const { return m_msg; }
  QLabel* Text() const { return m_text; }

 private:
  void FormShow();
  void MsgClick(bool checked);

  app::AppState& m_app;
  QLabel* m_text = nullptr;
  QCheckBox* m_msg = nullptr;
};

}  // namespace zarvo::gui
