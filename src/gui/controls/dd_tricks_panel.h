#pragma once

#include "controls/display_widget.h"

namespace zarvo::gui {

/// "DD Tricks": the recorded play trick by trick, the seats from the opening leader on, each
/// card with its suit symbol; the plays after which the double-dummy result changed stand out
/// in light red. Laid over the trick while it is shown.
class DDTricksPanel : public DisplayWidget {
  Q_OBJECT

 public:
  explicit DDTricksPanel(QWidget* parent = nullptr);

  void SetState(const viewer::DDTricksState& state);
  const viewer::DDTricksState& State() const { return m_state; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Metrics {
    qreal pad, title, line, number, column;
  };
  Metrics Measure() const;

  viewer::DDTricksState m_state;
};

}  // namespace zarvo::gui
