#pragma once

#include <array>
#include <deque>

#include "controls/dd_table_panel.h"
#include "controls/dd_tricks_panel.h"
#include "controls/display_widget.h"
#include "controls/hand_widget.h"
#include "controls/trick_area.h"

class QGridLayout;
class QPropertyAnimation;

namespace zarvo::gui {

/// The card table: felt in the colour scheme's window colour, the four hands placed from the
/// bottom seat (the following seats clockwise at left, top and right) and the centre, which
/// shows the current trick or, while it is shown, the DD table. Other panels (board panel,
/// bidding grid, score and par) may sit in the four corners; display controls among them
/// follow the table's look and zoom.
class TableWidget : public DisplayWidget {
  Q_OBJECT

 public:
  explicit TableWidget(QWidget* parent = nullptr);

  void SetState(const viewer::TableState& state);
  const viewer::TableState& State() const { return m_state; }
  /// The DD table covers the centre while state.shown is set; the trick is hidden then.
  void SetDDTable(const viewer::DDTableState& state);
  /// The per-trick grid of the recorded play covers the centre while state.shown is set (and
  /// the DD table is not shown).
  void SetDDTricks(const viewer::DDTricksState& state);
  /// Places a widget in a corner of the table (the table takes it over); null clears it.
  void SetCornerWidget(Qt::Corner corner, QWidget* widget);
  QWidget* CornerWidget(Qt::Corner corner) const { return m_corners[corner]; }

  HandWidget* HandAt(viewer::Place place) const { return m_hands[static_cast<int>(place)]; }
  HandWidget* HandOfSeat(int seat) const;
  TrickArea* Trick() const { return m_trick; }
  DDTablePanel* DDTable() const { return m_ddTable; }
  DDTricksPanel* DDTricks() const { return m_ddTricks; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  /// Where a card of a seat's hand is drawn, in table coordinates; a card that is not shown
  /// (a hidden hand) starts from the middle of the hand.
  QRectF HandCardRect(int seat, const viewer::CardRef& card) const;
  /// Slides a card from `from` (table coordinates) to its seat's place in the trick. Slides
  /// run one after the other once started; the trick draws each card when it has arrived.
  void QueueSlide(int seat, const viewer::CardRef& card, bool tinted, const QRectF& from);
  void StartSlides();
  /// Ends every slide at once, each card at its place.
  void FinishSlides();
  bool Sliding() const { return !m_slides.empty(); }
  /// Milliseconds one card takes.
  static constexpr int kSlideMs = 220;

 signals:
  /// A card of a hand was clicked.
  void CardClicked(int seat, int suit, int rank);
  /// The felt or the centre was clicked (card play clears a finished trick on it).
  void TableClicked();

 protected:
  void LookChanged() override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Slide {
    int seat = 0;
    viewer::CardRef card;
    bool tinted = false;
    QRectF from;
  };
  void NextSlide();
  /// One of trick, DD table and DD tricks is shown in the centre.
  void ShowCentre();

  QGridLayout* m_grid = nullptr;
  std::array<HandWidget*, 4> m_hands{};
  QWidget* m_centre = nullptr;
  TrickArea* m_trick = nullptr;
  DDTablePanel* m_ddTable = nullptr;
  DDTricksPanel* m_ddTricks = nullptr;
  std::array<QWidget*, 4> m_corners{};
  viewer::TableState m_state;
  std::deque<Slide> m_slides;
  QWidget* m_slider = nullptr;
  QPropertyAnimation* m_slideAnimation = nullptr;
};

}  // namespace zarvo::gui
