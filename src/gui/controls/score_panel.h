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
  /// A widget under "This Contract" (the Show/Hide DD Tricks button); the panel takes it over
  /// and gives it the panel's width and its font at the zoom.
  void SetFooter(QWidget* footer);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void LookChanged() override;

 private:
  struct Metrics {
    qreal line, pad, caption, value, column, width;
  };
  Metrics Measure() const;
  qreal FooterHeight() const;
  void PlaceFooter();

  viewer::ScorePanelState m_state;
  QWidget* m_footer = nullptr;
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
