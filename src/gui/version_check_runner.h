#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "settings/version_check.h"

class QThread;
class QWidget;

namespace zarvo::gui {

/// The new-version check of the main window's first showing. When a check is due and the
/// maker's site is set, the download page is fetched on a thread of its own, so that the
/// window stays live; a newer published version shows the notice. A page that cannot be
/// fetched or does not tell its version shows nothing.
class TVersionCheck : public QObject {
  Q_OBJECT

 public:
  TVersionCheck(app::AppState& app, QWidget* window);
  /// Waits for a fetch still under way (bounded by its time-out).
  ~TVersionCheck() override;

  /// Starts the check; false when none is due or no site is set.
  bool Start();
  /// The download page's address ("" when no site is set).
  std::string PageUrl() const;

  /// Shows the notice: the modal TNewVersionForm unless replaced.
  std::function<void(const settings::TNewVersionNotice&)> showNotice;

 signals:
  /// The check is over (with or without a notice).
  void Finished();

 private:
  void Done();

  app::AppState& m_app;
  QWidget* m_window;
  QThread* m_thread = nullptr;
  std::optional<std::string> m_page;
};

}  // namespace zarvo::gui
