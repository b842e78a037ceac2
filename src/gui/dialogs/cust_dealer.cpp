/*
 * Builds a custom deal. A 4×15 grid of buttons places cards or placeholders into the current hand.
 * Hands show what they hold: a card can be dragged to another hand or clicked to send it back.
 * Other controls finish the deal at random, show a double-dummy table and par, record an auction,
 * alerts and opening lead, and save to the open session. m_pattern holds the hands, m_bidding the
 * auction and m_alertForm the alert texts. Each action calls one of them and then Refresh, which
 * rebuilds the deck, hands and bidding views from that state.
 */
#include "dialogs/cust_dealer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "controls/card_painter.h"
#include "dd/dd_file.h"
#include "dd/solver_client.h"
#include "dealer/custom_deal.h"
#include "dealer/deal_completion.h"
#include "dealer/dealer_target.h"
#include "dealer/paste_deal.h"
#include "dialogs/alert_form.h"
#include "dialogs/help_window.h"
#include "files/file_session.h"
#include "model/bids.h"
#include "qt_host.h"
#include "window_rect.h"

namespace zarvo::gui {

namespace {

// Indexed by button number: 0 "v", 1 "x", 2-9 the digits, 10-14 T J Q K A. Buttons 2 and up
// therefore equal the card ranks used by PaintCardFace and the keyboard.
const char* const kButtonLetters = "vx23456789TJQKA";
// MIME type of a card dragged out of a hand; the payload is "seat,suit,button".
const char* const kMimeCard = "application/x-zarvo-custom-card";
// Indexed by suit in the order clubs, diamonds, hearts, spades, matching the "CDHS" letters used
// in object names.
const QColor kSuitColours[] = {Qt::black, QColor(0xC0, 0x40, 0), Qt::red, Qt::black};

QString SeatText(int seat) {
  static const char* const kNames[] = {QT_TR_NOOP("North"), QT_TR_NOOP("East"), QT_TR_NOOP("South"),
                                       QT_TR_NOOP("West")};
  // seat & 3 keeps any int inside the four names.
  return QObject::tr(kNames[seat & 3]);
}

QString SuitSymbolText(int suit) {
  return ToQString(model::SuitSymbol(suit));
}

}  // namespace

// --- TCardButton ---------------------------------------------------------------------------

TCardButton::TCardButton(int suitOf, int buttonOf, QWidget* parent)
    : QPushButton(QString(QChar(kButtonLetters[buttonOf])), parent),
      suit(suitOf),
      button(buttonOf) {
  // Names follow suit and button: suit 2 with button 13 is "CardHK".
  setObjectName(
      QStringLiteral("Card%1%2").arg(QChar("CDHS"[suit])).arg(QChar(kButtonLetters[button])));
  setFixedSize(26, 26);
  // Without focus, the buttons cannot swallow Space or letters; those keys reach the dialog's
  // keyPressEvent.
  setFocusPolicy(Qt::NoFocus);
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, kSuitColours[suit]);
  setPalette(p);
}

// A dealt card is drawn flat and struck out. The "dealt" property holds the same state on the
// widget.
void TCardButton::SetDealt(bool dealt) {
  setProperty("dealt", dealt);
  setFlat(dealt);
  QFont f = font();
  f.setStrikeOut(dealt);
  setFont(f);
}

// --- TCustCard -----------------------------------------------------------------------------

TCustCard::TCustCard(int seatOf, int suitOf, int buttonOf, QWidget* parent)
    : QWidget(parent), seat(seatOf), suit(suitOf), button(buttonOf) {
  setFixedSize(sizeHint());
  setCursor(Qt::PointingHandCursor);
}

void TCustCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Buttons 2 and up are real cards and get a full face.
  if (button >= 2) {
    PaintCardFace(painter, box, suit, button, CardLook{});
    return;
  }
  // "x" and "v" have no face of their own: a plain card with the letter and the suit.
  painter.setPen(Qt::gray);
  // The void mark gets a grey card and the small-card mark a white one; both show their letter and
  // the suit shape.
  painter.setBrush(button == dealer::kVoidMark ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
  painter.drawRoundedRect(box, 4, 4);
  painter.setPen(kSuitColours[suit]);
  QFont f = font();
  f.setBold(true);
  f.setPointSizeF(11);
  painter.setFont(f);
  painter.drawText(box.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QString(QChar(kButtonLetters[button])));
  painter.setBrush(kSuitColours[suit]);
  painter.setPen(Qt::NoPen);
  painter.drawPath(SuitShape(suit, QRectF(box.left() + 4, box.top() + 22, 14, 14)));
}

void TCustCard::mousePressEvent(QMouseEvent* event) {
  // A left press arms both a click and a drag.
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  m_pressAt = event->pos();
}

void TCustCard::mouseMoveEvent(QMouseEvent* event) {
  // Once the pointer passes the start-drag distance, the press becomes a drag and is disarmed, so
  // the later release sends no click. Example payload for South's spade ace: "2,3,14".
  if (!m_pressed ||
      (event->pos() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
    return;
  m_pressed = false;
  auto* mime = new QMimeData;
  mime->setData(kMimeCard, QStringLiteral("%1,%2,%3").arg(seat).arg(suit).arg(button).toLatin1());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->setPixmap(grab());
  drag->exec(Qt::MoveAction);
}

void TCustCard::mouseReleaseEvent(QMouseEvent* event) {
  // Only a press that did not become a drag counts as a click.
  if (m_pressed && event->button() == Qt::LeftButton) {
    m_pressed = false;
    emit Clicked(seat, suit, button);
  }
}

// --- TCustHand -----------------------------------------------------------------------------

TCustHand::TCustHand(int seatOf, QWidget* parent) : QFrame(parent), seat(seatOf) {
  setObjectName(QStringLiteral("CustomHand%1").arg(SeatText(seat)));
  setFrameShape(QFrame::StyledPanel);
  setAcceptDrops(true);
  setMinimumSize(16 * 22 + 40, 90);
  setAutoFillBackground(true);
}

void TCustHand::SetCurrent(bool current) {
  QPalette p = palette();
  // The current hand is pale yellow; the others are green.
  p.setColor(QPalette::Window, current ? QColor(0xFF, 0xF3, 0xB0) : QColor(0x2E, 0x7D, 0x32));
  setPalette(p);
}

void TCustHand::mousePressEvent(QMouseEvent*) {
  // A press on the hand's own area makes it the current hand.
  emit Chosen(seat);
}

void TCustHand::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags carrying a card payload are accepted.
  if (event->mimeData()->hasFormat(kMimeCard)) event->acceptProposedAction();
}

void TCustHand::dropEvent(QDropEvent* event) {
  const QStringList parts = QString::fromLatin1(event->mimeData()->data(kMimeCard)).split(',');
  // A payload without exactly three fields is ignored. The source seat comes from the payload and
  // the target is this hand.
  if (parts.size() != 3) return;
  event->acceptProposedAction();
  emit Dropped(parts[0].toInt(), seat, parts[1].toInt(), parts[2].toInt());
}

// --- TDupBoard -----------------------------------------------------------------------------

TDupBoard::TDupBoard(QWidget* parent) : QWidget(parent) {
  setObjectName("DupBd");
  setFixedSize(sizeHint());
}

void TDupBoard::Set(int board, int dealer, int vul) {
  m_board = board;
  m_dealer = dealer;
  m_vul = vul;
  update();
}

// Top and bottom bars show North-South vulnerability and the side bars East-West: red when
// vulnerable, grey otherwise. For VulEW only the side bars are red. The board number sits in the
// upper part of the inner box, and the dealer letter and vulnerability in the lower half. The & 3
// masks keep both indexes inside their tables.
void TDupBoard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  const bool ns = m_vul == model::VulNS || m_vul == model::VulBoth;
  const bool ew = m_vul == model::VulEW || m_vul == model::VulBoth;
  const QColor red(0xD0, 0x20, 0x20), grey(0xC8, 0xC8, 0xC8);
  const double bar = 14;
  painter.setPen(Qt::NoPen);
  painter.setBrush(ns ? red : grey);
  painter.drawRect(QRectF(r.left(), r.top(), r.width(), bar));
  painter.drawRect(QRectF(r.left(), r.bottom() - bar, r.width(), bar));
  painter.setBrush(ew ? red : grey);
  painter.drawRect(QRectF(r.left(), r.top() + bar, bar, r.height() - 2 * bar));
  painter.drawRect(QRectF(r.right() - bar, r.top() + bar, bar, r.height() - 2 * bar));
  painter.setBrush(Qt::white);
  painter.setPen(Qt::black);
  const QRectF inner = r.adjusted(bar, bar, -bar, -bar);
  painter.drawRect(inner);
  QFont f = font();
  f.setBold(true);
  f.setPointSizeF(14);
  painter.setFont(f);
  painter.drawText(inner.adjusted(0, 0, 0, -inner.height() / 3), Qt::AlignCenter,
                   QString::number(m_board));
  f.setPointSizeF(8);
  painter.setFont(f);
  static const char* const kVul[] = {QT_TR_NOOP("None"), QT_TR_NOOP("N-S"), QT_TR_NOOP("E-W"),
                                     QT_TR_NOOP("Both")};
  painter.drawText(
      inner.adjusted(0, inner.height() / 2, 0, 0), Qt::AlignCenter,
      QStringLiteral("%1  %2").arg(QChar("NESW"[m_dealer & 3])).arg(tr(kVul[m_vul & 3])));
}

// --- TCustDealer ---------------------------------------------------------------------------

int TCustDealer::Run(app::AppState& app, dd::SolverClient* solver, QWidget* parent) {
  // An empty InitDir option falls back to the last folder used. OpenDealerTarget returns the first
  // board number, or 0 when nothing was opened. In that case the window is never shown and Run
  // returns 0.
  std::string initDir = app.options.Options().InitDir;
  if (initDir.empty()) initDir = app.lastFolder;
  const int firstBoard = dealer::OpenDealerTarget(app, initDir);
  if (firstBoard == 0) return 0;
  TCustDealer window(app, solver, firstBoard, parent);
  return window.exec();
}

// The random source is seeded from the device. The builders must come before ShowBoard and
// Refresh, which read the radio groups, labels and bid buttons they create. The auction pad stays
// hidden until Add Bidding, and the auction first starts from the board's dealer.
TCustDealer::TCustDealer(app::AppState& app, dd::SolverClient* solver, int firstBoard,
                         QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_solver(solver),
      m_random(dealer::DealRandom::FromDevice()),
      m_board(firstBoard) {
  setObjectName("CustDealer");
  setWindowTitle(tr("Custom Dealer"));
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 3);
  auto* deckBox = new QWidget(this);
  BuildDeck(deckBox);
  left->addWidget(deckBox);
  auto* handsBox = new QWidget(this);
  BuildHands(handsBox);
  left->addWidget(handsBox);
  auto* controls = new QWidget(this);
  BuildControls(controls);
  left->addWidget(controls);
  m_bidPad = new QGroupBox(tr("Auction"), this);
  m_bidPad->setObjectName("BidPad");
  BuildBiddingBox(m_bidPad);
  outer->addWidget(m_bidPad, 2);
  m_bidPad->hide();
  m_alertForm = new TAlertForm(this);
  m_bidding.Start(model::BoardDealerVul(m_board).dealer);
  ShowBoard();
  Refresh();
}

TCustDealer::~TCustDealer() = default;

// Row 0 holds model::Spades and each row below it the next lower suit. Column 0 shows the suit
// label and columns 1-15 the buttons. Stretch in column 16 keeps the buttons packed to the left.
void TCustDealer::BuildDeck(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  grid->setSpacing(2);
  for (int row = 0; row < 4; ++row) {
    const int suit = model::Spades - row;
    m_suitLabels[suit] = new QLabel(SuitSymbolText(suit), parent);
    QPalette p = m_suitLabels[suit]->palette();
    p.setColor(QPalette::WindowText, kSuitColours[suit]);
    m_suitLabels[suit]->setPalette(p);
    m_suitLabels[suit]->setAutoFillBackground(true);
    grid->addWidget(m_suitLabels[suit], row, 0);
    for (int button = 0; button < 15; ++button) {
      auto* b = new TCardButton(suit, button, parent);
      m_deck[suit][button] = b;
      grid->addWidget(b, row, button + 1);
      // The suit and button are copied into the lambda, so each button places its own card.
      connect(b, &QPushButton::clicked, this, [this, suit, button] { PlaceCard(suit, button); });
    }
  }
  grid->setColumnStretch(16, 1);
}

// Seat labels go on even grid rows with their hands below them. The "HandLabel" names let
// RefreshHands find each label to show its card count.
void TCustDealer::BuildHands(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  for (int seat = 0; seat < 4; ++seat) {
    auto* hand = new TCustHand(seat, parent);
    m_hands[seat] = hand;
    auto* label = new QLabel(SeatText(seat), parent);
    label->setObjectName(QStringLiteral("HandLabel%1").arg(seat));
    grid->addWidget(label, seat * 2, 0);
    grid->addWidget(hand, seat * 2 + 1, 0);
    connect(hand, &TCustHand::Chosen, this, [this](int s) { SetCurrentHand(s); });
    // Queued: the dragged card is replaced only once its drag has ended.
    connect(
        hand, &TCustHand::Dropped, this,
        [this](int from, int to, int suit, int button) { MoveCard(from, to, suit, button); },
        Qt::QueuedConnection);
  }
}

void TCustDealer::BuildControls(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  auto* clear = new QPushButton(tr("Clear"), parent);
  clear->setObjectName("ClearBtn");
  connect(clear, &QPushButton::clicked, this, &TCustDealer::ClearClick);
  auto* finish = new QPushButton(tr("Finish Dealing"), parent);
  finish->setObjectName("FinishBtn");
  connect(finish, &QPushButton::clicked, this, &TCustDealer::FinishDealingClick);
  auto* paste = new QPushButton(tr("Paste Deal Record"), parent);
  paste->setObjectName("PasteBtn");
  connect(paste, &QPushButton::clicked, this,
          [this] { PasteDealRecord(QApplication::clipboard()->text().toStdString()); });
  m_fromHand = new QComboBox(parent);
  m_fromHand->setObjectName("FromHand");
  m_toHand = new QComboBox(parent);
  m_toHand->setObjectName("ToHand");
  for (int seat = 0; seat < 4; ++seat) {
    m_fromHand->addItem(SeatText(seat));
    m_toHand->addItem(SeatText(seat));
  }
  // Swap defaults to North with South.
  m_toHand->setCurrentIndex(2);
  auto* swap = new QPushButton(tr("<swap>"), parent);
  swap->setObjectName("SwapBtn");
  connect(swap, &QPushButton::clicked, this, &TCustDealer::SwapClick);
  grid->addWidget(clear, 0, 0);
  grid->addWidget(finish, 0, 1);
  grid->addWidget(paste, 0, 2);
  grid->addWidget(m_fromHand, 1, 0);
  grid->addWidget(swap, 1, 1);
  grid->addWidget(m_toHand, 1, 2);

  // Board number, dealer, vulnerability.
  auto* boardRow = new QHBoxLayout;
  auto* down = new QToolButton(parent);
  down->setObjectName("BoardDown");
  down->setArrowType(Qt::DownArrow);
  auto* up = new QToolButton(parent);
  up->setObjectName("BoardUp");
  up->setArrowType(Qt::UpArrow);
  connect(down, &QToolButton::clicked, this, [this] { BoardStep(-1); });
  connect(up, &QToolButton::clicked, this, [this] { BoardStep(1); });
  m_boardLabel = new QLabel(parent);
  m_boardLabel->setObjectName("HandNo");
  boardRow->addWidget(new QLabel(tr("Board"), parent));
  boardRow->addWidget(down);
  boardRow->addWidget(m_boardLabel);
  boardRow->addWidget(up);
  m_dupBd = new TDupBoard(parent);
  boardRow->addWidget(m_dupBd);
  grid->addLayout(boardRow, 2, 0);

  auto makeGroup = [&](const char* name, const QString& title, const QStringList& items,
                       QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
      auto* radio = new QRadioButton(items[i], box);
      group->addButton(radio, i);
      layout->addWidget(radio);
    }
    return box;
  };
  grid->addWidget(makeGroup("DealerGroup", tr("Dealer"),
                            {SeatText(0), SeatText(1), SeatText(2), SeatText(3)}, m_dealerGroup),
                  2, 1);
  grid->addWidget(makeGroup("VulGroup", tr("Vulnerable"),
                            {tr("None"), tr("N-S"), tr("E-W"), tr("Both")}, m_vulGroup),
                  2, 2);
  // A new dealer redraws the board diagram. The auction restarts from that dealer only while it
  // has no calls, so a recorded auction keeps its original dealer.
  connect(m_dealerGroup, &QButtonGroup::idClicked, this, [this](int dealer) {
    m_dupBd->Set(m_board, dealer, m_vulGroup->checkedId());
    if (!m_bidding.HasCalls()) m_bidding.Start(dealer);
    RefreshBidding();
  });
  // Vulnerability only redraws the diagram here; ShowDD and SaveDealClick read the group when they
  // run.
  connect(m_vulGroup, &QButtonGroup::idClicked, this,
          [this](int vul) { m_dupBd->Set(m_board, m_dealerGroup->checkedId(), vul); });

  auto* buttons = new QHBoxLayout;
  auto* addBidding = new QPushButton(tr("Add Bidding"), parent);
  addBidding->setObjectName("AddBiddingBtn");
  connect(addBidding, &QPushButton::clicked, this, &TCustDealer::AddBiddingClick);
  auto* save = new QPushButton(tr("Save Deal"), parent);
  save->setObjectName("SaveBtn");
  connect(save, &QPushButton::clicked, this, [this] { SaveDealClick(); });
  auto* ok = new QPushButton(tr("OK"), parent);
  ok->setObjectName("OKBtn");
  connect(ok, &QPushButton::clicked, this, &TCustDealer::OkClick);
  buttons->addWidget(addBidding);
  buttons->addWidget(save);
  buttons->addWidget(ok);
  grid->addLayout(buttons, 3, 0, 1, 3);
  m_ddText = new QLabel(parent);
  m_ddText->setObjectName("DDText");
  m_ddText->setFont(QFont("Monospace"));
  grid->addWidget(m_ddText, 4, 0, 1, 3);
}

QString TCustDealer::NoTrumpText() const {
  // Uses the app's notation, so the no-trump label follows that setting.
  return ToQString(model::SuitSymbol(model::NoTrump, m_app.notation));
}

// A 7×5 pad of bids plus the pass, double, redouble and edit buttons, a review table, scoring
// choice and lead list. Each bid button sends its call text, such as "3NT", and is named after it,
// such as "Bid3NT". Only hearts and diamonds get a colour of their own.
void TCustDealer::BuildBiddingBox(QWidget* parent) {
  auto* layout = new QVBoxLayout(parent);
  m_bidder = new QLabel(parent);
  m_bidder->setObjectName("Bidder");
  layout->addWidget(m_bidder);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  static const char* const kStrains[] = {"C", "D", "H", "S", "NT"};
  for (int level = 1; level <= 7; ++level) {
    for (int strain = 0; strain < 5; ++strain) {
      const std::string call = std::to_string(level) + kStrains[strain];
      auto* b = new QPushButton(
          QString::number(level) + (strain == 4 ? NoTrumpText() : SuitSymbolText(strain)), parent);
      b->setObjectName(QStringLiteral("Bid%1").arg(ToQString(call)));
      b->setFixedSize(40, 26);
      b->setFocusPolicy(Qt::NoFocus);
      if (strain == model::Hearts || strain == model::Diamonds) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, kSuitColours[strain]);
        b->setPalette(p);
      }
      m_bidButtons[level - 1][strain] = b;
      grid->addWidget(b, level - 1, strain);
      connect(b, &QPushButton::clicked, this, [this, call] { CallClick(call); });
    }
  }
  layout->addLayout(grid);
  auto* calls = new QGridLayout;
  m_pass = new QPushButton(tr("Pass"), parent);
  m_pass->setObjectName("PassBtn");
  m_double = new QPushButton(tr("X Dbl"), parent);
  m_double->setObjectName("DoubleBtn");
  m_redouble = new QPushButton(tr("XX ReDbl"), parent);
  m_redouble->setObjectName("RedoubleBtn");
  m_alert = new QPushButton(tr("Alert Bid"), parent);
  m_alert->setObjectName("AlertBtn");
  m_takeBack = new QPushButton(tr("Take Back"), parent);
  m_takeBack->setObjectName("TakeBackBtn");
  auto* clearAll = new QPushButton(tr("Clear All"), parent);
  clearAll->setObjectName("ClearAllBtn");
  auto* redo = new QPushButton(tr("Redo bidding"), parent);
  redo->setObjectName("RedoBtn");
  calls->addWidget(m_pass, 0, 0);
  calls->addWidget(m_double, 0, 1);
  calls->addWidget(m_redouble, 0, 2);
  calls->addWidget(m_alert, 1, 0);
  calls->addWidget(m_takeBack, 1, 1);
  calls->addWidget(clearAll, 1, 2);
  calls->addWidget(redo, 2, 0);
  layout->addLayout(calls);
  connect(m_pass, &QPushButton::clicked, this, [this] { CallClick("Pass"); });
  connect(m_double, &QPushButton::clicked, this, [this] { CallClick("X"); });
  connect(m_redouble, &QPushButton::clicked, this, [this] { CallClick("XX"); });
  connect(m_alert, &QPushButton::clicked, this, &TCustDealer::AlertBidClick);
  connect(m_takeBack, &QPushButton::clicked, this, &TCustDealer::TakeBackClick);
  connect(clearAll, &QPushButton::clicked, this, &TCustDealer::ClearAllClick);
  connect(redo, &QPushButton::clicked, this, &TCustDealer::RedoBiddingClick);

  m_bidReview = new QTableWidget(0, 4, parent);
  m_bidReview->setObjectName("BidReview");
  // Review columns run West, North, East, South.
  m_bidReview->setHorizontalHeaderLabels({SeatText(3), SeatText(0), SeatText(1), SeatText(2)});
  m_bidReview->verticalHeader()->hide();
  m_bidReview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_bidReview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(m_bidReview, 1);

  auto* scoring = new QGroupBox(tr("Scoring"), parent);
  scoring->setObjectName("ScoringGroup");
  auto* scoringRow = new QHBoxLayout(scoring);
  m_scoringGroup = new QButtonGroup(scoring);
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(i == 0 ? tr("IMP") : tr("MP"), scoring);
    m_scoringGroup->addButton(radio, i);
    scoringRow->addWidget(radio);
  }
  // IMP scoring is preselected; SaveDealClick reads id 1 as match points.
  m_scoringGroup->button(0)->setChecked(true);
  layout->addWidget(scoring);
  auto* leadRow = new QHBoxLayout;
  leadRow->addWidget(new QLabel(tr("Opening lead"), parent));
  m_leadBox = new QComboBox(parent);
  m_leadBox->setObjectName("LeadBox");
  // activated fires only on a user's choice. Refilling the list in RefreshBidding therefore never
  // overwrites m_lead.
  connect(m_leadBox, &QComboBox::activated, this,
          [this](int index) { m_lead = m_leadBox->itemData(index).toInt(); });
  leadRow->addWidget(m_leadBox, 1);
  layout->addLayout(leadRow);
}

// --- Dealing -------------------------------------------------------------------------------

void TCustDealer::Message(const std::string& text) {
  // An empty text shows nothing.
  if (!text.empty()) m_app.host.ShowMessage(text);
}

void TCustDealer::SetCurrentHand(int seat) {
  m_pattern.current = seat;
  RefreshHands();
}

void TCustDealer::PlaceCard(int suit, int button) {
  // The clicked suit becomes active, so keyboard entry continues in that suit. A beep sounds when
  // m_pattern.advanced is set after the place.
  m_pattern.activeSuit = suit;
  const dealer::PlaceResult result = m_pattern.Place(suit, button);
  Message(dealer::PlaceMessage(result));
  if (m_pattern.advanced) QApplication::beep();
  Refresh();
}

void TCustDealer::ReturnCard(int seat, int suit, int button) {
  // Reached only through a queued Clicked signal, after the card that sent it has finished
  // handling the click.
  m_pattern.Remove(seat, suit, button);
  Refresh();
}

void TCustDealer::MoveCard(int from, int to, int suit, int button) {
  Message(dealer::PlaceMessage(m_pattern.Move(from, to, suit, button)));
  Refresh();
}

void TCustDealer::ClearClick() {
  // Clears hands, auction, alerts, lead and the double-dummy text. The board number, dealer,
  // vulnerability and scoring stay as they are.
  m_pattern.Clear();
  m_bidding.Start(m_dealerGroup->checkedId());
  m_alertForm->Clear();
  m_lead = 0;
  m_ddText->clear();
  Refresh();
}

void TCustDealer::SwapClick() {
  // Combo indexes are seat numbers, in the same order as SeatText.
  m_pattern.Swap(m_fromHand->currentIndex(), m_toHand->currentIndex());
  Refresh();
}

void TCustDealer::FinishDealingClick() {
  // On failure the pattern is kept unchanged. On success the finished deal replaces the pattern.
  // When a session is open, the deal is also written to the fill record's deal tag with the
  // selected dealer.
  const dealer::FinishResult result = dealer::FinishDealing(m_pattern.Hands(), m_random);
  if (!result.ok) {
    // The pattern stays as it was, so it can be loosened and dealt again.
    Message(result.message);
    return;
  }
  m_pattern.SetDeal(result.deal);
  if (m_app.session) {
    m_app.session->FillRecord.Tag(files::gcDeal) =
        model::SetupDealStr(m_dealerGroup->checkedId(), result.deal);
  }
  Refresh();
  ShowDD();
}

void TCustDealer::PasteDealRecord(const std::string& text) {
  // Every message returned by the paste is shown in turn, even when some cards were accepted.
  for (const std::string& message : dealer::PasteDealRecord(m_pattern, text)) Message(message);
  Refresh();
  if (m_pattern.IsCompleteDeal()) ShowDD();
}

void TCustDealer::ShowDD() {
  m_ddText->clear();
  // Needs a solver and a complete deal. Without them the text stays empty.
  if (m_solver == nullptr || !m_pattern.IsCompleteDeal()) return;
  const int dealer = m_dealerGroup->checkedId();
  ddTableDealPBN deal{};
  const std::string text = model::SetupDealStr(dealer, m_pattern.Holdings());
  // snprintf truncates a longer deal string to the buffer and always terminates it.
  std::snprintf(deal.cards, sizeof deal.cards, "%s", text.c_str());
  ddTableResults table{};
  // Any result other than 1 leaves the text empty and skips the par calculation.
  if (m_solver->CalcDDtablePBN(deal, &table) != 1) return;
  static const char* const kVul[] = {"None", "NS", "EW", "All"};
  parResultsDealer par{};
  // Group ids 0-3 map to the solver's "None", "NS", "EW" and "All".
  m_solver->DealerPar(&table, &par, dealer,
                      dd::LibraryVulnerability(kVul[m_vulGroup->checkedId() & 3]));
  // Tricks per seat (rows) and strain (NT, spades .. clubs).
  QString lines = QStringLiteral("      ");
  // The header shows model suits 3 down to 0, while columns are read in the order 4, 0, 1, 2, 3.
  // The solver table numbers strains with 0 as spades through 3 as clubs and 4 as no-trump, the
  // reverse of the model's suits. Rows are seats 0-3 (North, East, South, West), each shown by its
  // first letter.
  for (const QString& label :
       {NoTrumpText(), SuitSymbolText(3), SuitSymbolText(2), SuitSymbolText(1), SuitSymbolText(0)})
    lines += label.rightJustified(3) + " ";
  lines += "\n";
  for (int seat = 0; seat < 4; ++seat) {
    lines += QStringLiteral("%1  ").arg(SeatText(seat).left(1).leftJustified(4));
    for (int strain : {4, 0, 1, 2, 3}) {
      lines += QStringLiteral("%1").arg(table.resTable[strain][seat], 3) + " ";
    }
    lines += "\n";
  }
  QString contracts;
  // par.number tells how many par contracts were filled in; they are joined with commas.
  for (int i = 0; i < par.number; ++i) {
    if (i > 0) contracts += QStringLiteral(", ");
    contracts += QString::fromLatin1(par.contracts[i]);
  }
  lines += tr("Par %1: %2").arg(par.score).arg(contracts);
  m_ddText->setText(lines);
}

void TCustDealer::BoardStep(int direction) {
  // The step wraps according to BoardUp and BoardDown. ShowBoard then resets the dealer and
  // vulnerability radios to the new board's values.
  m_board = direction > 0 ? dealer::BoardUp(m_board) : dealer::BoardDown(m_board);
  ShowBoard();
}

void TCustDealer::ShowBoard() {
  // Any dealer or vulnerability chosen by hand is replaced by the board's own. The auction
  // restarts only while it has no calls.
  const model::BoardInfo info = model::BoardDealerVul(m_board);
  m_boardLabel->setText(QString::number(m_board));
  m_dealerGroup->button(info.dealer)->setChecked(true);
  m_vulGroup->button(info.vul)->setChecked(true);
  m_dupBd->Set(m_board, info.dealer, info.vul);
  if (!m_bidding.HasCalls()) m_bidding.Start(info.dealer);
  RefreshBidding();
}

// --- Bidding -------------------------------------------------------------------------------

void TCustDealer::AddBiddingClick() {
  // Always starts a fresh auction, dropping calls and alerts made so far. Focus goes to Pass for
  // the first call.
  m_bidding.Start(m_dealerGroup->checkedId());
  m_alertForm->Clear();
  m_bidPad->show();
  RefreshBidding();
  m_pass->setFocus();
}

void TCustDealer::CallClick(const std::string& call) {
  // A refused call beeps and leaves the auction unchanged.
  if (!m_bidding.Add(call)) {
    QApplication::beep();
    return;
  }
  RefreshBidding();
}

void TCustDealer::AlertBidClick() {
  // Alert returns a 1-based alert number, or 0 when there is nothing to alert. Row k-1, column 1
  // of the alert form becomes current so the text can be typed there.
  const int k = m_bidding.Alert();
  if (k == 0) return;
  m_alertForm->SetAlertNumber(k);
  m_alertForm->show();
  m_alertForm->AlertBox()->setCurrentCell(k - 1, 1);
  RefreshBidding();
}

void TCustDealer::TakeBackClick() {
  m_bidding.TakeBack();
  RefreshBidding();
}

void TCustDealer::ClearAllClick() {
  m_bidding.ClearCalls();
  m_alertForm->Clear();
  RefreshBidding();
}

void TCustDealer::RedoBiddingClick() {
  m_bidding.Start(m_dealerGroup->checkedId());
  m_alertForm->Clear();
  m_lead = 0;
  RefreshBidding();
}

void TCustDealer::RefreshBidding() {
  // Returns until the bidding box has been built.
  if (!m_bidder) return;
  m_bidder->setText(tr("Bidder: %1").arg(SeatText(m_bidding.Bidder())));
  // Bids that cannot be made are hidden, not disabled, so the pad shows only legal bids.
  for (int level = 1; level <= 7; ++level) {
    for (int strain = 0; strain < 5; ++strain)
      m_bidButtons[level - 1][strain]->setVisible(m_bidding.BidAllowed(level, strain));
  }
  // Double and redouble stay visible: disabled and grey when not allowed, red or blue when
  // allowed.
  auto colour = [](QPushButton* b, bool on, const QColor& c) {
    b->setEnabled(on);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, on ? c : QColor(Qt::gray));
    b->setPalette(p);
  };
  colour(m_double, m_bidding.DoubleAllowed(), Qt::red);
  colour(m_redouble, m_bidding.RedoubleAllowed(), Qt::blue);
  m_alert->setEnabled(m_bidding.HasCalls());
  m_takeBack->setEnabled(m_bidding.HasCalls());

  // The review from West; the first row starts in the dealer's column.
  const std::vector<std::string>& calls = m_bidding.Calls();
  // Column = (seat + 1) % 4. Example: dealer South (2) gives first = 3. Five calls then fill cells
  // 3-7, so there are 2 rows: call 0 at row 0 column 3 and call 1 at row 1 column 0 (West). An
  // empty auction still shows one row.
  const int first = (m_bidding.Dealer() + 1) % 4;  // West is column 0
  const int cells = first + static_cast<int>(calls.size());
  m_bidReview->setRowCount(std::max(1, (cells + 3) / 4));
  m_bidReview->clearContents();
  for (size_t i = 0; i < calls.size(); ++i) {
    const int cell = first + static_cast<int>(i);
    m_bidReview->setItem(
        cell / 4, cell % 4,
        new QTableWidgetItem(ToQString(model::ConvertSuitSyms(model::FormatBid(calls[i], false)))));
  }
  // The lead: the cards of the declarer's left-hand opponent.
  m_leadBox->clear();
  // "(none)" with data 0 is always first. The leader's cards are listed only when the auction has
  // calls, the deal is complete, and the contract is not a pass. The leader is the seat after the
  // declarer.
  m_leadBox->addItem(tr("(none)"), 0);
  if (m_bidding.HasCalls() && m_pattern.IsCompleteDeal()) {
    const model::AuctionContract contract = m_bidding.Contract();
    if (model::BaseBid(contract.contract) != model::kBidPass) {
      const int leader = model::NextSeat(contract.declarer);
      for (int suit = model::Spades; suit >= model::Clubs; --suit) {
        for (int rank = model::kAce; rank >= 2; --rank) {
          // fixed is a bitmask with one bit per rank of the suit; only cards actually placed are
          // offered.
          if (!((m_pattern.At(leader, suit).fixed >> rank) & 1u)) continue;
          const model::TCard card = model::MakeCard(suit, rank);
          m_leadBox->addItem(SuitSymbolText(suit) + QChar(model::RankChar(rank)), card);
          // A lead still held by the leader is selected again. Otherwise the index stays at
          // "(none)" and the next check resets m_lead to 0.
          if (card == m_lead) m_leadBox->setCurrentIndex(m_leadBox->count() - 1);
        }
      }
    }
  }
  if (m_leadBox->currentIndex() <= 0) m_lead = 0;
}

// --- Saving --------------------------------------------------------------------------------

bool TCustDealer::SaveDealClick() {
  // Fails without a session, and with a message for an incomplete deal. Alert texts are copied by
  // their 1-based number from the alert form into the saved bidding. After a save, hands, auction,
  // alerts, lead and double-dummy text are cleared and the board moves up one. BoardStep then
  // resets the dealer and vulnerability for that board.
  if (!m_app.session) return false;
  if (!m_pattern.IsCompleteDeal()) {
    Message(dealer::kMsgInvalidDeal);
    return false;
  }
  dealer::CustomDeal deal;
  deal.board = m_board;
  deal.dealer = m_dealerGroup->checkedId();
  deal.vul = m_vulGroup->checkedId();
  deal.matchPoints = m_scoringGroup->checkedId() == 1;
  deal.holdings = m_pattern.Holdings();
  deal.bidding = m_bidding;
  for (size_t k = 1; k <= deal.bidding.alerts.size(); ++k)
    deal.bidding.alerts[k - 1] = m_alertForm->AlertText(static_cast<int>(k));
  deal.lead = m_lead;
  if (!dealer::SaveCustomDeal(*m_app.session, deal)) return false;
  // Ready for the next deal.
  m_bidding.Start(deal.dealer);
  m_alertForm->Clear();
  m_lead = 0;
  m_pattern.Clear();
  m_ddText->clear();
  BoardStep(1);
  Refresh();
  return true;
}

void TCustDealer::OkClick() {
  // Commits the session and drops a "Player" table when one exists. fixedPlayer is then cleared
  // before the dialog closes with kResultOk.
  if (m_app.session) {
    m_app.session->Commit();
    if (m_app.session->TableExists("Player")) m_app.session->DropTable("Player");
  }
  m_app.fixedPlayer.clear();
  done(kResultOk);
}

// --- Display and keys ----------------------------------------------------------------------

void TCustDealer::Refresh() {
  RefreshDeck();
  RefreshHands();
  RefreshBidding();
}

// Buttons 0 and 1 are placeholders and are never marked dealt. A card button is marked dealt when
// some seat holds it. The active suit's label is highlighted.
void TCustDealer::RefreshDeck() {
  for (int suit = 0; suit < 4; ++suit) {
    for (int button = 0; button < 15; ++button) {
      TCardButton* b = m_deck[suit][button];
      const bool dealt = button >= 2 && m_pattern.HolderOf(suit, button) >= 0;
      b->SetDealt(dealt);
      // A dealt card stays clickable: the click tells that it has been dealt.
      b->setEnabled(dealt || m_pattern.ButtonEnabled(suit, button));
    }
    QPalette p = m_suitLabels[suit]->palette();
    p.setColor(QPalette::Window,
               suit == m_pattern.activeSuit ? QColor(0xFF, 0xF3, 0xB0) : Qt::transparent);
    m_suitLabels[suit]->setPalette(p);
  }
}

void TCustDealer::RefreshHands() {
  for (int seat = 0; seat < 4; ++seat) {
    TCustHand* hand = m_hands[seat];
    // Card widgets are deleted and rebuilt from Faces on every refresh. The new ones are laid 22
    // px apart from x = 6, so a hand's minimum width of 392 px fits 16 cards.
    for (TCustCard* card : hand->findChildren<TCustCard*>()) delete card;
    int x = 6;
    for (const dealer::HandFace& face : m_pattern.Faces(seat)) {
      auto* card = new TCustCard(seat, face.suit, face.button, hand);
      card->move(x, 8);
      card->show();
      // Queued: the card is replaced while its own click is still being handled.
      connect(card, &TCustCard::Clicked, this, &TCustDealer::ReturnCard, Qt::QueuedConnection);
      x += 22;
    }
    hand->SetCurrent(seat == m_pattern.current);
    auto* label = findChild<QLabel*>(QStringLiteral("HandLabel%1").arg(seat));
    // Each label shows the seat and its card count, such as "North (13)".
    if (label)
      label->setText(QStringLiteral("%1 (%2)").arg(SeatText(seat)).arg(m_pattern.CardCount(seat)));
  }
}

void TCustDealer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Bounds are restored only on the first show; minimumSizeHint is the smallest size accepted.
  if (m_shown) return;
  m_shown = true;
  RestoreWindowRect(*this, m_app.options, settings::TWindow::CustomHand, minimumSizeHint());
}

void TCustDealer::done(int result) {
  // A window that was never shown stores no bounds.
  if (m_shown) StoreWindowRect(*this, m_app.options, settings::TWindow::CustomHand);
  QDialog::done(result);
}

void TCustDealer::keyPressEvent(QKeyEvent* event) {
  // Escape closes with kResultEscape. Ctrl with F5, V, F2 or F3 gives help, paste, clear and
  // finish.
  const int key = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (key == Qt::Key_Escape) {
    done(kResultEscape);
    return;
  }
  if (ctrl && key == Qt::Key_F5) {
    ShowHelp(m_app.host, QStringLiteral("dealer.html"), this);
    return;
  }
  if (ctrl && key == Qt::Key_V) {
    PasteDealRecord(QApplication::clipboard()->text().toStdString());
    return;
  }
  if (ctrl && key == Qt::Key_F2) {
    ClearClick();
    return;
  }
  if (ctrl && key == Qt::Key_F3) {
    FinishDealingClick();
    return;
  }
  if (key == Qt::Key_Space) {
    // Example: active suit 0 goes to 3; 3 goes to 2.
    m_pattern.activeSuit = (m_pattern.activeSuit + 3) % 4;  // spades, hearts, diamonds, clubs
    RefreshDeck();
    return;
  }
  if (key == Qt::Key_Backspace) {
    // Undo then Refresh, so the deck, hands and bidding views all reflect the undone step.
    m_pattern.Undo();
    Refresh();
    return;
  }
  const QString text = event->text().toUpper();
  if (text.size() == 1 && !ctrl) {
    // V is the void mark and X a small card. '1' and '0' both mean the ten, 2-9 their digit, and a
    // letter an honour in the app's notation. Any other key goes to QDialog.
    const char c = text[0].toLatin1();
    int button = -1;
    if (c == 'V') button = dealer::kVoidMark;
    if (c == 'X') button = dealer::kSmallCard;
    if (c == '1' || c == '0') button = 10;
    if (c >= '2' && c <= '9') button = c - '0';
    if (button < 0) {
      const int rank = model::RankFromChar(c, m_app.notation);
      if (rank >= 10) button = rank;
    }
    if (button >= 0) {
      PlaceCard(m_pattern.activeSuit, button);
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zarvo::gui
