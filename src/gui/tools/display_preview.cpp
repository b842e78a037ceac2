// Renders the display controls with a sample deal into PNG files, so that the look can be
// checked by eye: zarvo-display-preview OUTPUT_FOLDER. Runs on any Qt platform, offscreen
// included.

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

#include "controls/bidding_grid.h"
#include "controls/board_panel.h"
#include "controls/score_panel.h"
#include "controls/table_widget.h"

using namespace zarvo;
using namespace zarvo::gui;

namespace {

// "AKJ4.Q92.K83.A76": spades, hearts, diamonds, clubs.
viewer::SuitSets ReadHand(const char* text) {
  // The suit counter starts at 3 and drops at each dot, so the four groups fill sets[3] down to
  // sets[0]. A rank bit is the character's position in the rank string plus 2: '2' sets bit 2 and
  // 'A' sets bit 14. An unknown character gives position -1 (rank 1) and is skipped, as is any
  // group after a fourth dot.
  viewer::SuitSets sets{};
  int suit = 3;
  for (const char* p = text; *p; ++p) {
    if (*p == '.') {
      --suit;
      continue;
    }
    const QString ranks = QStringLiteral("23456789TJQKA");
    const int rank = ranks.indexOf(QLatin1Char(*p)) + 2;
    if (rank >= 2 && suit >= 0) sets[suit] |= 1u << rank;
  }
  return sets;
}

// Clears one rank bit in one suit of a hand's cards.
void Remove(viewer::HandState& hand, int suit, int rank) {
  hand.cards[suit] &= ~(1u << rank);
}

// One state per display control; MakeSample fills them and MakeTable hands each to its widget.
struct Sample {
  viewer::TableState table;
  viewer::BoardPanelState board;
  viewer::BiddingGridState bidding;
  viewer::ScorePanelState score;
  viewer::ParPanelState par;
  viewer::DDTableState dd;
};

// The hands, names and counts are in seat order 0 to 3 (North, East, South, West). Without showAll
// only the bottom seat and its partner are face up: bottom East (1) shows East and West (3).
Sample MakeSample(int bottomSeat, bool showAll) {
  Sample s;
  const char* hands[4] = {"AKJ4.Q92.K83.A76", "965.AJT43.7.KQ98", "Q73.K75.AQJT62.4",
                          "T82.86.954.JT532"};
  const char* names[4] = {"North", "East", "South", "West"};
  const char* players[4] = {"Bob Lindqvist", "Cleo", "Dave Okonkwo", "Annabel Featherstonehaugh"};
  const char* hcp[4] = {"17", "10", "12", "1"};
  s.table.bottomSeat = bottomSeat;
  for (int seat = 0; seat < 4; ++seat) {
    viewer::HandState& h = s.table.hands[seat];
    h.seat = seat;
    h.seatName = names[seat];
    h.playerName = players[seat];
    h.hcpText = hcp[seat];
    h.cards = ReadHand(hands[seat]);
    h.faceUp = showAll || seat == bottomSeat || seat == (bottomSeat + 2) % 4;
  }
  // West led the eight of hearts, dummy played low, East the jack; South to play.
  Remove(s.table.hands[3], 2, 8);
  Remove(s.table.hands[0], 2, 2);
  Remove(s.table.hands[1], 2, 11);
  s.table.trick.bySeat[3].card = {2, 8};
  s.table.trick.bySeat[0].card = {2, 2};
  s.table.trick.bySeat[1].card = {2, 11};
  s.table.trick.bySeat[1].tinted = true;
  s.table.trick.toPlay = viewer::kSouth;
  viewer::HandState& south = s.table.hands[viewer::kSouth];
  south.toPlay = true;
  // South's playable hearts are bits 13, 7 and 5. The king has value 1 and is selected as best;
  // the two low cards have value 0 and are also set in nonDDTint.
  south.playable[2] = (1u << 13) | (1u << 7) | (1u << 5);
  south.ddValues[2][13] = 1;
  south.ddValues[2][7] = 0;
  south.ddValues[2][5] = 0;
  south.nonDDTint[2] = (1u << 7) | (1u << 5);
  south.selected = {2, 13};
  south.selectedIsBest = true;

  s.board.idText = " # 1234";
  s.board.boardText = "12";
  s.board.dealer = viewer::kWest;
  s.board.dealerText = "W";
  s.board.vulText = "N-S";
  s.board.nsVulnerable = true;
  s.board.dateText = "2024.03.15";
  s.board.bottomSeat = bottomSeat;
  // The board panel lies horizontally only when East or West is at the bottom.
  s.board.horizontal = bottomSeat == viewer::kEast || bottomSeat == viewer::kWest;

  const char* shortNames[4] = {"Bob", "Cleo", "Dave", "Annabel"};
  for (int c = 0; c < 4; ++c) {
    // Columns are mapped to seats from the bottom seat; even seats (North, South) are marked
    // vulnerable, matching nsVulnerable.
    const int seat = viewer::BiddingColumnSeat(bottomSeat, c);
    s.bidding.seatTitles[c] = names[seat];
    s.bidding.shortNames[c] = shortNames[seat];
    s.bidding.vulnerable[c] = seat % 2 == 0;
  }
  // The calls are placed from dealer West onward.
  s.bidding.PlaceCalls(bottomSeat, viewer::kWest,
                       {"Pass", "1!N", "2!H", "3!N", "Pass", "Pass", "Pass"});

  s.score.actualContract = "3!N S +1";
  s.score.otherContract = "4!HX E -2";
  s.score.made = "10";
  s.score.score = "+630";
  s.score.imps = "+2";
  s.score.tricksNS = "0";
  s.score.tricksEW = "0";
  s.score.ddResult = "10";

  s.par.contractText = "3!N S";
  s.par.scoreText = "NS   600";
  s.par.verdictText = "Par contract reached by the declaring side";

  s.dd.valid = true;
  // Four rows of five trick counts; the table is drawn only when a shot sets dd.shown.
  s.dd.tricks = {{{9, 11, 7, 10, 10}, {4, 2, 6, 3, 3}, {9, 11, 7, 9, 10}, {4, 2, 5, 3, 3}}};
  return s;
}

// Builds one table with the four corner panels. The returned widget has no parent, so the caller
// deletes it.
TableWidget* MakeTable(const Sample& s, const viewer::DisplayLook& look) {
  auto* table = new TableWidget;
  auto* board = new BoardPanel;
  board->SetState(s.board);
  auto* bidding = new BiddingGrid;
  bidding->SetState(s.bidding);
  auto* score = new ScorePanel;
  score->SetState(s.score);
  auto* par = new ParPanel;
  par->SetState(s.par);
  table->SetCornerWidget(Qt::TopLeftCorner, board);
  table->SetCornerWidget(Qt::TopRightCorner, bidding);
  table->SetCornerWidget(Qt::BottomLeftCorner, score);
  table->SetCornerWidget(Qt::BottomRightCorner, par);
  table->SetLook(look);
  table->SetState(s.table);
  table->SetDDTable(s.dd);
  return table;
}

// Sizes the widget to its hint, then shows it and processes events so that layout and painting are
// done before grab. It prints a "wrote" or "FAILED" line, and its result feeds main's exit status.
bool Save(QWidget* widget, const QString& path) {
  widget->resize(widget->sizeHint());
  widget->ensurePolished();
  widget->show();
  QApplication::processEvents();
  const bool ok = widget->grab().save(path);
  std::printf("%s %dx%d %s\n", ok ? "wrote" : "FAILED", widget->width(), widget->height(),
              qPrintable(path));
  return ok;
}

// Every card of the deck in each style, large, to judge the faces.
bool SaveDeck(const QString& path, bool fourColours) {
  // A 13 by 13 sheet: rows 0 to 11 are three styles times four suits, and row 12 is card backs.
  // Aces are in column 0 and twos in column 12. For example, style 2 hearts (suit 2) falls in row
  // (2-1)*4+(3-2) = 5.
  const qreal w = 100, h = w * kCardAspect, gap = 8;
  QPixmap pixmap(int(13 * (w + gap) + gap), int(13 * (h + gap) + gap));
  pixmap.fill(QColor(49, 99, 74));
  QPainter painter(&pixmap);
  for (int style = 1; style <= 3; ++style) {
    CardLook look{static_cast<viewer::CardStyle>(style), fourColours, QStringLiteral("JQKA")};
    for (int suit = 3; suit >= 0; --suit)
      for (int rank = 14; rank >= 2; --rank) {
        const int row = (style - 1) * 4 + (3 - suit);
        PaintCardFace(painter, QRectF(gap + (14 - rank) * (w + gap), gap + row * (h + gap), w, h),
                      suit, rank, look);
      }
  }
  for (int i = 0; i < 13; ++i)
    PaintCardBack(painter, QRectF(gap + i * (w + gap), gap + 12 * (h + gap), w, h),
                  QColor(158, 36, 48));
  painter.end();
  const bool ok = pixmap.save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The output folder defaults to the current folder and is created if missing.
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(folder);
  bool ok = true;

  // One PNG per entry; each field goes into the Sample or the DisplayLook of that shot.
  struct Shot {
    const char* name;
    int bottom;
    bool showAll;
    viewer::CardStyle style;
    int scheme;
    int zoom;
    bool dd;
    bool fourColours;
  };
  const Shot shots[] = {
      {"table_new_cards", viewer::kSouth, true, viewer::CardStyle::NewCards, 6, 100, false, false},
      {"table_old_cards", viewer::kSouth, true, viewer::CardStyle::OldCards, 1, 100, false, false},
      {"table_symbols", viewer::kSouth, true, viewer::CardStyle::Symbols, 2, 100, false, true},
      {"table_letters", viewer::kSouth, true, viewer::CardStyle::Letters, 6, 100, false, false},
      {"table_east_bottom", viewer::kEast, false, viewer::CardStyle::NewCards, 1, 100, false,
       false},
      {"table_dd_table", viewer::kSouth, true, viewer::CardStyle::NewCards, 6, 100, true, false},
      {"table_zoom_150", viewer::kSouth, true, viewer::CardStyle::NewCards, 3, 150, false, false},
      {"table_zoom_60", viewer::kSouth, false, viewer::CardStyle::Letters, 4, 60, false, false},
      {"table_letters_zoom_130", viewer::kWest, true, viewer::CardStyle::Letters, 0, 130, true,
       true},
  };
  // Each table is built, saved and deleted before the next, so only one is open at a time.
  for (const Shot& shot : shots) {
    Sample sample = MakeSample(shot.bottom, shot.showAll);
    sample.dd.shown = shot.dd;
    viewer::DisplayLook look;
    look.cardStyle = shot.style;
    look.colourScheme = shot.scheme;
    look.zoom = shot.zoom;
    look.fourColours = shot.fourColours;
    TableWidget* table = MakeTable(sample, look);
    ok &= Save(table, folder + "/" + shot.name + ".png");
    delete table;
  }
  ok &= SaveDeck(folder + "/deck.png", false);
  ok &= SaveDeck(folder + "/deck_four_colours.png", true);
  // Exits with 1 if any image failed to save.
  return ok ? 0 : 1;
}
