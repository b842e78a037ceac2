#pragma once

#include "controls/display_widget.h"

namespace zarvo::gui {

/// The score panel: actual contract and the other table's, made / score / IMPs (or MP %)
/// for the bottom seat's side under its caption, and this contract's tricks with the DD
/// result of the current play.
class ScorePanel : public DisplayWidget {
  Q_OBJECT

 public:
  explicit ScorePanel(QWidget* parent = nullptr);

  void SetState(const viewer::ScorePanelState& state);
  const viewer::ScorePanelState& State() const { return m_state; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Metrics {
    qreal line, pad, caption, value, column, width;
  };
  Metrics Measure() const;

  viewer::ScorePanelState m_state;
};

/// The par panel: the par contract, the par score line and the DD-bidding verdict.
class ParPanel : public DisplayWidget {
  Q_OBJECT

 public:
  explicit ParPanel(QWidget* parent = nullptr);

  void SetState(const viewer::ParPanelState& state);
  const viewer::ParPanelState& State() const { return m_state; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal ContentWidth() const;
  QRectF VerdictRect(qreal width) const;

  viewer::ParPanelState m_state;
};

}  // namespace zarvo::gui
