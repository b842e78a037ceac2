#include "controls/table_widget.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace zarvo::gui {

namespace {

using viewer::Place;

// Holds the trick and the DD table on top of each other, each centred, sized for the larger
// so that the table does not move when the DD table is toggled.
class CentreStack : public QWidget {
 public:
  CentreStack(QWidget* first, QWidget* second, QWidget* parent)
      : QWidget(parent), m_first(first), m_second(second) {
    first->setParent(this);
    second->setParent(this);
  }
  QSize sizeHint() const override { return m_first->sizeHint().expandedTo(m_second->sizeHint()); }
  QSize minimumSizeHint() const override { return sizeHint(); }
  void Relayout() {
    for (QWidget* w : {m_first, m_second}) {
      const QSize s = w->sizeHint();
      w->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
    updateGeometry();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Relayout(); }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) Relayout();
    return QWidget::event(e);
  }

 private:
  QWidget* m_first;
  QWidget* m_second;
};

struct Cell {
  int row, column;
  Qt::Alignment alignment;
};

Cell HandCell(Place place) {
  switch (place) {
    case Place::Bottom:
      return {2, 1, Qt::AlignHCenter | Qt::AlignTop};
    case Place::Left:
      return {1, 0, Qt::AlignRight | Qt::AlignVCenter};
    case Place::Top:
      return {0, 1, Qt::AlignHCenter | Qt::AlignBottom};
    case Place::Right:
      return {1, 2, Qt::AlignLeft | Qt::AlignVCenter};
  }
  return {};
}

Cell CornerCell(Qt::Corner corner) {
  switch (corner) {
    case Qt::TopLeftCorner:
      return {0, 0, Qt::AlignLeft | Qt::AlignTop};
    case Qt::TopRightCorner:
      return {0, 2, Qt::AlignRight | Qt::AlignTop};
    case Qt::BottomLeftCorner:
      return {2, 0, Qt::AlignLeft | Qt::AlignBottom};
    case Qt::BottomRightCorner:
      return {2, 2, Qt::AlignRight | Qt::AlignBottom};
  }
  return {};
}

}  // namespace

TableWidget::TableWidget(QWidget* parent) : DisplayWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_grid = new QGridLayout(this);
  for (int p = 0; p < 4; ++p) {
    const Place place = static_cast<Place>(p);
    auto* hand = new HandWidget(place, this);
    const Cell cell = HandCell(place);
    m_grid->addWidget(hand, cell.row, cell.column, cell.alignment);
    connect(hand, &HandWidget::CardClicked, this,
            [this, hand](int suit, int rank) { emit CardClicked(hand->State().seat, suit, rank); });
    m_hands[p] = hand;
  }
  m_trick = new TrickArea;
  m_ddTable = new DDTablePanel;
  m_ddTable->hide();
  m_centre = new CentreStack(m_trick, m_ddTable, this);
  m_grid->addWidget(m_centre, 1, 1, Qt::AlignCenter);
  connect(m_trick, &TrickArea::Clicked, this, &TableWidget::TableClicked);
  // The middle row and column take the spare room, so the hands stay near the trick.
  m_grid->setRowStretch(0, 1);
  m_grid->setRowStretch(2, 1);
  m_grid->setColumnStretch(0, 1);
  m_grid->setColumnStretch(2, 1);
  LookChanged();
  SetState(m_state);
}

HandWidget* TableWidget::HandOfSeat(int seat) const {
  if (seat < 0 || seat > 3) return nullptr;
  return HandAt(viewer::PlaceOfSeat(m_state.bottomSeat, seat));
}

void TableWidget::SetState(const viewer::TableState& state) {
  m_state = state;
  for (int p = 0; p < 4; ++p) {
    const int seat = viewer::SeatAtPlace(state.bottomSeat, static_cast<Place>(p));
    viewer::HandState hand = state.hands[seat];
    hand.seat = seat;
    m_hands[p]->SetState(hand);
  }
  m_trick->SetState(state.trick, state.bottomSeat);
}

void TableWidget::SetDDTable(const viewer::DDTableState& state) {
  m_ddTable->SetState(state);
  m_ddTable->setVisible(state.shown);
  m_trick->setVisible(!state.shown);
}

void TableWidget::SetCornerWidget(Qt::Corner corner, QWidget* widget) {
  if (QWidget* old = m_corners[corner]) {
    m_grid->removeWidget(old);
    old->hide();
    old->setParent(nullptr);
  }
  m_corners[corner] = widget;
  if (!widget) return;
  const Cell cell = CornerCell(corner);
  m_grid->addWidget(widget, cell.row, cell.column, cell.alignment);
  if (auto* display = qobject_cast<DisplayWidget*>(widget)) display->SetLook(Look());
  widget->show();
}

QSize TableWidget::sizeHint() const {
  return m_grid->totalSizeHint();
}

void TableWidget::LookChanged() {
  const int gap = qRound(Px(10));
  m_grid->setContentsMargins(gap, gap, gap, gap);
  m_grid->setSpacing(qRound(Px(8)));
  for (DisplayWidget* child : findChildren<DisplayWidget*>()) child->SetLook(Look());
  m_centre->updateGeometry();
  m_grid->invalidate();
  updateGeometry();
  update();
}

void TableWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor felt = Colours().felt;
  const QRectF area = rect();
  QRadialGradient gradient(area.center(), std::max(area.width(), area.height()) * 0.6);
  gradient.setColorAt(0, felt.lighter(122));
  gradient.setColorAt(1, felt.darker(108));
  painter.fillRect(area, gradient);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit TableClicked();
  DisplayWidget::mouseReleaseEvent(event);
}

}  // namespace zarvo::gui
