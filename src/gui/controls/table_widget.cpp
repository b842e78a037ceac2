/*
 * Lays out a card table as a 3 by 3 grid: four HandWidgets in the edge cells, the trick area and
 * two DD panels stacked in the centre, and optional widgets in the corners. The state's bottom
 * seat decides which seat sits at each place, and SetState gives each place that seat's hand.
 * Played cards can be animated: QueueSlide hides a seat's card in the trick and queues a slide,
 * StartSlides runs the queue one card at a time, and each finished animation shows that card and
 * starts the next. Look changes are passed down to every DisplayWidget inside.
 */
#include "controls/table_widget.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRadialGradient>
#include <vector>

namespace zarvo::gui {

namespace {

using viewer::Place;

// Holds the trick and the DD panels on top of each other, each centred, sized for the largest
// so that the table does not move when a panel is toggled.
class CentreStack : public QWidget {
 public:
  CentreStack(std::vector<QWidget*> children, QWidget* parent)
      : QWidget(parent), m_children(std::move(children)) {
    // The stack takes ownership of the children, so it positions them rather than the grid.
    for (QWidget* child : m_children) child->setParent(this);
  }
  QSize sizeHint() const override {
    QSize size;
    // The stack is sized to its largest child in each dimension, so switching panels does not move
    // the table.
    for (const QWidget* child : m_children) size = size.expandedTo(child->sizeHint());
    return size;
  }
  // The minimum equals the hint, so the grid cannot squeeze the centre below its largest panel.
  QSize minimumSizeHint() const override { return sizeHint(); }
  void Relayout() {
    for (QWidget* w : m_children) {
      const QSize s = w->sizeHint();
      // Every child is centred at its own hinted size, hidden ones included.
      w->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
    updateGeometry();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Relayout(); }
  bool event(QEvent* e) override {
    // A child's changed size hint arrives as a LayoutRequest, which recentres the children.
    if (e->type() == QEvent::LayoutRequest) Relayout();
    return QWidget::event(e);
  }

 private:
  std::vector<QWidget*> m_children;
};

// The card on its way from a hand to the trick.
class SlidingCard : public QWidget {
 public:
  explicit SlidingCard(QWidget* parent) : QWidget(parent) {
    // Clicks pass through the moving card to the widgets beneath it, and the card stays hidden
    // until a slide starts.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  void SetCard(const viewer::CardRef& card, bool tinted, const CardLook& look) {
    m_card = card;
    m_tinted = tinted;
    m_look = look;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!m_card.IsCard()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased outline inside the widget; tinted cards get the
    // tinted fill instead of white.
    PaintCardFace(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_card.suit, m_card.rank,
                  m_look, m_tinted ? QColor(255, 205, 205) : QColor(Qt::white));
  }

 private:
  viewer::CardRef m_card;
  bool m_tinted = false;
  CardLook m_look;
};

struct Cell {
  int row, column;
  Qt::Alignment alignment;
};

// Each hand is aligned toward the centre cell so it sits close to the trick: the bottom hand at
// the top of its cell, the left hand at the right of its cell.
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

// The corners use the four grid cells the hands leave free, each aligned outward.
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
  // Both DD panels start hidden, so the trick area shows first.
  m_ddTable->hide();
  m_ddTricks = new DDTricksPanel;
  m_ddTricks->hide();
  m_centre = new CentreStack({m_trick, m_ddTable, m_ddTricks}, this);
  m_grid->addWidget(m_centre, 1, 1, Qt::AlignCenter);
  connect(m_trick, &TrickArea::Clicked, this, &TableWidget::TableClicked);
  m_slider = new SlidingCard(this);
  m_slideAnimation = new QPropertyAnimation(m_slider, "pos", this);
  m_slideAnimation->setEasingCurve(QEasingCurve::OutCubic);
  // When an animation ends, the front slide's card reappears in the trick and the next slide
  // starts; if the queue has been cleared, the handler does nothing.
  connect(m_slideAnimation, &QPropertyAnimation::finished, this, [this] {
    if (m_slides.empty()) return;
    m_trick->SetSeatHidden(m_slides.front().seat, false);
    m_slides.pop_front();
    NextSlide();
  });
  // The middle row and column take the spare room, so the hands stay near the trick.
  m_grid->setRowStretch(0, 1);
  m_grid->setRowStretch(2, 1);
  m_grid->setColumnStretch(0, 1);
  m_grid->setColumnStretch(2, 1);
  LookChanged();
  // Applies the default state so every hand and the trick start filled in.
  SetState(m_state);
}

HandWidget* TableWidget::HandOfSeat(int seat) const {
  if (seat < 0 || seat > 3) return nullptr;
  // Seats outside 0..3 give nullptr; other seats are mapped through the bottom seat to the place
  // that holds them.
  return HandAt(viewer::PlaceOfSeat(m_state.bottomSeat, seat));
}

void TableWidget::SetState(const viewer::TableState& state) {
  m_state = state;
  for (int p = 0; p < 4; ++p) {
    const int seat = viewer::SeatAtPlace(state.bottomSeat, static_cast<Place>(p));
    // A copy of the hand state is stamped with its seat, which the click handler reports.
    viewer::HandState hand = state.hands[seat];
    hand.seat = seat;
    m_hands[p]->SetState(hand);
  }
  m_trick->SetState(state.trick, state.bottomSeat);
}

void TableWidget::SetDDTable(const viewer::DDTableState& state) {
  m_ddTable->SetState(state);
  ShowCentre();
}

void TableWidget::SetDDTricks(const viewer::DDTricksState& state) {
  m_ddTricks->SetState(state);
  ShowCentre();
}

void TableWidget::ShowCentre() {
  const bool table = m_ddTable->State().shown;
  // The DD table takes precedence over the DD tricks panel, and either one hides the trick; with
  // both marked shown, only the table is visible.
  const bool tricks = !table && m_ddTricks->State().shown;
  m_ddTable->setVisible(table);
  m_ddTricks->setVisible(tricks);
  m_trick->setVisible(!table && !tricks);
}

void TableWidget::SetCornerWidget(Qt::Corner corner, QWidget* widget) {
  if (QWidget* old = m_corners[corner]) {
    m_grid->removeWidget(old);
    old->hide();
    // The old widget is unparented, so the table no longer deletes it. A null widget only clears
    // the corner.
    old->setParent(nullptr);
  }
  m_corners[corner] = widget;
  if (!widget) return;
  const Cell cell = CornerCell(corner);
  m_grid->addWidget(widget, cell.row, cell.column, cell.alignment);
  // A DisplayWidget placed in a corner gets the table's current look at once.
  if (auto* display = qobject_cast<DisplayWidget*>(widget)) display->SetLook(Look());
  widget->show();
}

QRectF TableWidget::HandCardRect(int seat, const viewer::CardRef& card) const {
  const HandWidget* hand = HandOfSeat(seat);
  if (hand == nullptr) return {};
  const QRectF shown = hand->CardRect(card);
  const QPoint origin = hand->mapTo(this, QPoint(0, 0));
  // The rect is moved into the table's coordinates; when the hand has no rect for the card, the
  // whole hand is used.
  if (!shown.isEmpty()) return shown.translated(origin);
  return QRectF(hand->rect()).translated(origin);
}

void TableWidget::QueueSlide(int seat, const viewer::CardRef& card, bool tinted,
                             const QRectF& from) {
  // Bad seats and non-cards are ignored. Otherwise the seat's trick card is hidden until its slide
  // lands.
  if (seat < 0 || seat > 3 || !card.IsCard()) return;
  m_slides.push_back({seat, card, tinted, from});
  m_trick->SetSeatHidden(seat, true);
}

void TableWidget::StartSlides() {
  // A running animation picks up newly queued slides when it finishes, so only an idle one is
  // started here.
  if (m_slideAnimation->state() != QAbstractAnimation::Running) NextSlide();
}

void TableWidget::NextSlide() {
  if (m_slides.empty()) {
    m_slider->hide();
    return;
  }
  const Slide& slide = m_slides.front();
  const QRectF target =
      m_trick->CardRectOfSeat(slide.seat).translated(m_trick->mapTo(this, QPoint(0, 0)));
  // The card keeps the trick's card size and starts centred on where it lay in the hand.
  QRectF start(QPointF(), target.size());
  // The sliding card has the trick card's size and is centred on the source rect, so a hand card
  // centred at (100, 300) starts there and moves to the trick slot's top-left corner.
  start.moveCenter(slide.from.center());
  static_cast<SlidingCard*>(m_slider)->SetCard(slide.card, slide.tinted, CardLookOf());
  m_slider->setGeometry(start.toAlignedRect());
  m_slider->show();
  m_slider->raise();
  // The animation is stopped before its duration and end points are reset, so a running slide is
  // not changed while it plays.
  m_slideAnimation->stop();
  m_slideAnimation->setDuration(kSlideMs);
  m_slideAnimation->setStartValue(start.topLeft().toPoint());
  m_slideAnimation->setEndValue(target.topLeft().toPoint());
  m_slideAnimation->start();
}

void TableWidget::FinishSlides() {
  // The queue is emptied first, so the finished handler finds nothing if it runs; then every
  // seat's trick card is shown.
  m_slides.clear();
  m_slideAnimation->stop();
  m_slider->hide();
  for (int seat = 0; seat < 4; ++seat) m_trick->SetSeatHidden(seat, false);
}

QSize TableWidget::sizeHint() const {
  return m_grid->totalSizeHint();
}

void TableWidget::LookChanged() {
  // Margins and spacing are in look-scaled pixels from Px, and are reset on every look change.
  const int gap = qRound(Px(10));
  m_grid->setContentsMargins(gap, gap, gap, gap);
  m_grid->setSpacing(qRound(Px(8)));
  // findChildren searches recursively, so the hands, the centre panels and any DisplayWidget in a
  // corner all get the new look.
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
  // The felt is lighter at the centre and darker at a radius of 0.6 of the longer side, and the
  // outer colour continues beyond that.
  QRadialGradient gradient(area.center(), std::max(area.width(), area.height()) * 0.6);
  gradient.setColorAt(0, felt.lighter(122));
  gradient.setColorAt(1, felt.darker(108));
  painter.fillRect(area, gradient);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button emits TableClicked; the trick area's own clicks go to the same signal.
  if (event->button() == Qt::LeftButton) emit TableClicked();
  DisplayWidget::mouseReleaseEvent(event);
}

}  // namespace zarvo::gui
