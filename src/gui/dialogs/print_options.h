#pragma once

#include <QDialog>
#include <array>

#include "app/app_state.h"

class QCheckBox;

namespace zarvo::gui {

/// "Print Options": which parts of each deal the formatter lays out. OK (result 1) writes
/// the eight options to the options file at once; Escape closes with result 11 and keeps
/// them as they were.
class TPrintOptions : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kResultOk = 1;
  static constexpr int kResultEscape = 11;

  explicit TPrintOptions(app::AppState& app, QWidget* parent = nullptr);

  /// The check boxes, in the order Info, Bids, Plays, DD, Names, ShowHCP, 4Colors, IDNo.
  QCheckBox* Box(int index) const { return m_boxes[index]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FormShow();
  void OkClick();

  app::AppState& m_app;
  std::array<QCheckBox*, 8> m_boxes{};
  bool m_shown = false;
};

}  // namespace zarvo::gui
