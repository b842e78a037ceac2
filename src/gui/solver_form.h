#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QProgressBar>

#include "host/app_state.h"

namespace zarvo::gui {

/// The main window: the program's single document window. It presents the viewer
/// state of core and routes menu commands, buttons and keys to core operations.
class TSolver : public QMainWindow {
  Q_OBJECT

 public:
  explicit TSolver(host::AppState& app, QWidget* parent = nullptr);

  /// The menu action with the given object name (e.g. "OpenBridgeFile1"), or null.
  QAction* Action(const QString& name) const { return m_actions.value(name, nullptr); }

  /// Shows a long loop's progress in the status bar (maximum 0 hides it).
  void ShowProgress(int position, int maximum, const QString& status);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddAction(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = {}, bool enabled = false);

  host::AppState& m_app;
  QMap<QString, QAction*> m_actions;
  QProgressBar* m_progress = nullptr;
  QLabel* m_status = nullptr;
};

}  // namespace zarvo::gui
