#pragma once

#include <array>

#include "controls/dd_table_panel.h"
#include "controls/display_widget.h"
#include "controls/hand_widget.h"
#include "controls/trick_area.h"

class QGridLayout;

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
  /// Places a widget in a corner of the table (the table takes it over); null clears it.
  void SetCornerWidget(Qt::Corner corner, QWidget* widget);
  QWidget* CornerWidget(Qt::Corner corner) const { return m_corners[corner]; }

  HandWidget* HandAt(viewer::Place place) const { return m_hands[static_cast<int>(place)]; }
  HandWidget* HandOfSeat(int seat) const;
  TrickArea* Trick() const { return m_trick; }
  DDTablePanel* DDTable() const { return m_ddTable; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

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
  QGridLayout* m_grid = nullptr;
  std::array<HandWidget*, 4> m_hands{};
  QWidget* m_centre = nullptr;
  TrickArea* m_trick = nullptr;
  DDTablePanel* m_ddTable = nullptr;
  std::array<QWidget*, 4> m_corners{};
  viewer::TableState m_state;
};

}  // namespace zarvo::gui
