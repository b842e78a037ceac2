#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/app_state.h"
#include "settings/options_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace zarvo::gui {

/// The options dialog "Get Zarvo Options" (TGetDDOptions): colour schemes with their swatches,
/// the check boxes, the card styles and the bottom-player line. exec() gives 1 on OK (the
/// settings are written; the caller re-applies colours and display), 2 on Cancel and 11 on
/// Escape. What the values mean is core's (settings/options_dialog.h).
class TGetDDOptions : public QDialog {
  Q_OBJECT

 public:
  /// fileOpen: a file is open, so the bottom player may be changed.
  TGetDDOptions(app::AppState& app, bool fileOpen, QWidget* parent = nullptr);
  ~TGetDDOptions() override;

  /// The fixed-player chooser (the results analysis plugs it in); without it the
  /// "Change Bottom Player" button stays disabled.
  void SetChangeBottomPlayer(std::function<void()> chooser);

  /// The values as the controls show them now.
  settings::TOptionsDialogValues Values() const;
  QButtonGroup* ColorGroup() const { return m_colors; }
  QButtonGroup* CardStyleGroup() const { return m_cardStyles; }
  QCheckBox* Check(int index) const { return m_checks[index]; }
  QLabel* BottomPlayer() const { return m_bottomPlayer; }
  QPushButton* ChangeBottomButton() const { return m_changeBottom; }
  /// Selects a colour scheme as a click on its swatch does.
  void SelectScheme(int scheme);

  /// Stores the window's rectangle on every way out.
  void done(int result) override;
  /// Closing the window counts as Cancel.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyBackground(int scheme);
  void ApplyZoom();
  void UpdateBottomPlayer();

  app::AppState& m_app;
  bool m_fileOpen;
  QButtonGroup* m_colors = nullptr;
  QButtonGroup* m_cardStyles = nullptr;
  std::array<QCheckBox*, settings::kOptionsDialogChecks.size()> m_checks{};
  QLabel* m_bottomPlayer = nullptr;
  QPushButton* m_changeBottom = nullptr;
  std::function<void()> m_changeBottomPlayer;
  qreal m_baseFontPoints = 0;
};

}  // namespace zarvo::gui
