/*
 * Renders the viewer's display controls off screen and checks their text, colours and geometry.
 * Suit escapes and comment symbols are split into plain runs and strain numbers, and symbols are
 * drawn in their suit colours. Table places turn clockwise with the bottom seat, and bidding grid
 * cells, hand cards and DD value badges sit where they are expected. Panels are tested at several
 * zooms, and zoom passes from the table to its hands and corner widgets. Layout checks grab a
 * widget at its size hint and count dark pixels, so text that is cut off shows less ink than the
 * same widget given spare room. Data-driven slots pair a _data method that adds rows with a test
 * that fetches them by column name.
 */
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "controls/bidding_grid.h"
#include "controls/board_panel.h"
#include "controls/dd_table_panel.h"
#include "controls/score_panel.h"
#include "controls/suit_text.h"
#include "controls/table_widget.h"

using namespace zarvo;
using namespace zarvo::gui;

// These enum types must be registered as metatypes before QTest data columns can hold them, as
// HandCardsStayInside_data does.
Q_DECLARE_METATYPE(viewer::CardStyle)
Q_DECLARE_METATYPE(viewer::Place)

namespace {

// Sets bits 2 through 14, each of the ranks the loops below test with cards[suit] >> rank & 1, so
// a suit holding this mask has all thirteen cards.
constexpr std::uint32_t kAllRanks = 0x7FFCu;

// Pieces as text: plain runs as they are, symbols as "<strain>".
QString Pieces(const QString& text) {
  QString out;
  // A negative strain marks a plain run, and any other value is written as its number. For
  // example, "4!S" gives the run "4" and then strain 3, which reads "4<3>".
  for (const SuitTextPiece& piece : SplitSuitEscapes(text))
    out += piece.strain < 0 ? piece.text : QStringLiteral("<%1>").arg(piece.strain);
  return out;
}

bool IsInk(QRgb pixel) {
  // qGray gives 0 to 255, so only clearly dark pixels such as text count as ink.
  return qGray(pixel) < 110;
}

// Columns [from, to) of an image that hold ink in rows [top, bottom).
int InkInColumns(const QImage& image, int from, int to, int top = 0, int bottom = -1) {
  // A negative bottom stands for the full height, so callers may pass only the column range.
  if (bottom < 0) bottom = image.height();
  int count = 0;
  // Both ranges are clipped to the image, so a band that starts left of zero or runs past an edge
  // counts only the pixels that exist, and an empty range gives zero.
  for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
      count += IsInk(image.pixel(x, y));
  return count;
}

QImage Render(QWidget& widget) {
  // Sizing to the hint first makes the grab show exactly the area the widget asks for. Converting
  // to RGB32 lets pixel() read a plain colour whatever format grab returns.
  widget.resize(widget.sizeHint());
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Nothing may be cut off or overlap at the size a panel asks for: it shows as much ink as
// when given plenty of room, and its text keeps clear of the right and bottom edges (the
// padding and shadow, which shrink with the zoom).
void ExpectNothingClipped(QWidget& widget, int zoom) {
  const QImage image = Render(widget);
  // The band scales with the zoom but never drops under two pixels: at zoom 100 it is 6, at 50 it
  // is 3, and at 180 it is 10.8, rounded to 11.
  const int band = std::max(2, qRound(6 * zoom / 100.0));
  // Right edge: the last band columns must hold no dark pixel.
  QCOMPARE(InkInColumns(image, image.width() - band, image.width()), 0);
  // Rotating by 90 degrees moves the image's bottom rows into its leftmost columns, so the same
  // column count checks the bottom edge.
  const QImage turned = image.transformed(QTransform().rotate(90));
  QCOMPARE(InkInColumns(turned, 0, band), 0);  // the bottom edge

  // Ink at the size hint is compared with ink after adding 300 by 200 pixels of room. More than a
  // three per cent shortfall means text was cut at the hinted size.
  const int ink = InkInColumns(image, 0, image.width());
  widget.resize(widget.sizeHint() + QSize(300, 200));
  const QImage roomy = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int roomyInk = InkInColumns(roomy, 0, roomy.width());
  QVERIFY2(ink >= 0.97 * roomyInk, qPrintable(QStringLiteral("%1 < %2").arg(ink).arg(roomyInk)));
}

// Every label is filled and the player name is long, so layouts are tested with text that takes
// room. seatName is "North" whatever seat is passed.
viewer::HandState FullHand(int seat, std::array<std::uint32_t, 4> cards) {
  viewer::HandState hand;
  hand.seat = seat;
  hand.seatName = "North";
  hand.playerName = "A player with a rather long name";
  hand.hcpText = "37";
  hand.cards = cards;
  return hand;
}

}  // namespace

class DisplayWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows cover both no-trump spellings, lower-case escapes, an escape followed by a letter that is
  // not a strain (which stays text), a bare exclamation mark, and empty input, which gives no
  // pieces.
  void SuitEscapesBecomeSymbols_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("bid") << "4!S"
                         << "4<3>";
    QTest::newRow("no-trump long") << "3!NT"
                                   << "3<4>";
    QTest::newRow("no-trump short") << "3!N"
                                    << "3<4>";
    QTest::newRow("all suits") << "!C!D!H!S"
                               << "<0><1><2><3>";
    QTest::newRow("doubled with seat") << "4!HX E -2"
                                       << "4<2>X E -2";
    QTest::newRow("plain exclamation") << "Well done!"
                                       << "Well done!";
    QTest::newRow("not a strain") << "!x!"
                                  << "!x!";
    QTest::newRow("lower case suits") << "4!s1!c!x"
                                      << "4<3>1<0>!x";
    QTest::newRow("empty") << ""
                           << "";
  }
  void SuitEscapesBecomeSymbols() {
    QFETCH(QString, text);
    QFETCH(QString, pieces);
    QCOMPARE(Pieces(text), pieces);
  }

  // Unlike SplitSuitEscapes, this splitter keeps a lower-case escape such as "!d" as text. It also
  // turns the Unicode suit symbols into strains.
  void CommentRowsShowSymbols_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("alert escapes") << "3+ !D; biddable !C"
                                   << "3+ <1>; biddable <0>";
    QTest::newRow("symbols") << QString::fromUtf8("1\u2665 and 1\u2660") << "1<2> and 1<3>";
    QTest::newRow("play note") << "!S3 ducked"
                               << "<3>3 ducked";
    QTest::newRow("words after !") << "Nice!Really? !x !"
                                   << "Nice!Really? !x !";
    QTest::newRow("lower case") << "!d"
                                << "!d";
  }
  void CommentRowsShowSymbols() {
    QFETCH(QString, text);
    QFETCH(QString, pieces);
    QString out;
    // Builds the same <strain> form as Pieces, but from SplitCommentSymbols.
    for (const SuitTextPiece& piece : SplitCommentSymbols(text))
      out += piece.strain < 0 ? piece.text : QStringLiteral("<%1>").arg(piece.strain);
    QCOMPARE(out, pieces);
  }

  // With the four-colour option on, strains 0 and 1 get new colours, while strain 2 takes the
  // colour strain 1 has without it and strain 3 the colour strain 0 has. For strain 4 the text
  // passed to SuitSymbolText is returned as it is.
  void SuitColoursFollowTheFourColourOption() {
    QCOMPARE(SuitColour(0), QColor(0, 0, 0));
    QCOMPARE(SuitColour(0, true), QColor(0, 128, 0));
    QCOMPARE(SuitColour(1), QColor(169, 28, 34));
    QCOMPARE(SuitColour(1, true), QColor(255, 128, 64));
    QCOMPARE(SuitColour(2, true), QColor(169, 28, 34));
    QCOMPARE(SuitColour(3, true), QColor(0, 0, 0));
    QCOMPARE(SuitColour(4), QColor(0, 0, 167));
    QCOMPARE(SuitColour(7), QColor(128, 0, 128));
    QCOMPARE(SuitSymbolText(3), QString(QChar(0x2660)));
    QCOMPARE(SuitSymbolText(4, "SA"), QString("SA"));
  }

  void SymbolsAreDrawnInTheirColour() {
    int widthMismatches = 0;
    // Draws "4!H" on white and counts strongly red pixels. It also counts any case where the width
    // DrawSuitText returns differs from SuitTextWidth by more than 0.01 pixel for the same font
    // and style.
    auto redPixels = [&widthMismatches](const QColor& pen, bool coloured) {
      QImage image(120, 40, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QFont font;
      font.setPixelSize(24);
      painter.setFont(font);
      painter.setPen(pen);
      SuitTextStyle style;
      style.coloured = coloured;
      const qreal drawn = DrawSuitText(painter, QPointF(2, 30), "4!H", style);
      painter.end();
      if (qAbs(drawn - SuitTextWidth(QFontMetricsF(font), "4!H", style)) > 0.01) ++widthMismatches;
      int red = 0;
      for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
          const QColor c = image.pixelColor(x, y);
          // A pixel is red when its red part is above 120 and green and blue are both under 90.
          // Black and mid-grey pixels never meet this.
          red += c.red() > 120 && c.green() < 90 && c.blue() < 90;
        }
      return red;
    };
    // With colouring on, the heart turns red even under a black pen. With it off, nothing red is
    // drawn.
    QVERIFY(redPixels(Qt::black, true) > 20);
    QCOMPARE(redPixels(Qt::black, false), 0);
    // Grey text keeps its symbols grey.
    QCOMPARE(redPixels(QColor(128, 128, 128), true), 0);
    QCOMPARE(widthMismatches, 0);
  }

  void LineBreakMakesTwoLines() {
    QFont font;
    font.setPixelSize(20);
    // A newline splits the text into lines of equal height, so two lines are twice as tall and
    // only as wide as the longer line.
    const QSizeF one = SuitTextSize(font, "4!S by North");
    const QSizeF two = SuitTextSize(font, "4!S\nby North");
    QCOMPARE(two.height(), 2 * one.height());
    QVERIFY(two.width() < one.width());
  }

  // Each row gives the seat at the bottom and then the seats expected left, top and right, going
  // clockwise. For example, with East at the bottom, South is on the left and West at the top.
  void TablePlacesSeatsClockwiseFromTheBottom_data() {
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::newRow("South") << viewer::kSouth << viewer::kWest << viewer::kNorth << viewer::kEast;
    QTest::newRow("East") << viewer::kEast << viewer::kSouth << viewer::kWest << viewer::kNorth;
    QTest::newRow("West") << viewer::kWest << viewer::kNorth << viewer::kEast << viewer::kSouth;
    QTest::newRow("North") << viewer::kNorth << viewer::kEast << viewer::kSouth << viewer::kWest;
  }
  void TablePlacesSeatsClockwiseFromTheBottom() {
    QFETCH(int, bottom);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    TableWidget table;
    viewer::TableState state;
    state.bottomSeat = bottom;
    for (int seat = 0; seat < 4; ++seat) state.hands[seat] = FullHand(seat, {0x1Cu, 0, 0, 0});
    table.SetState(state);
    table.resize(table.sizeHint());
    table.grab();  // lays the table out

    // Looking a hand up by place and by seat must give the same widget.
    QCOMPARE(table.HandAt(viewer::Place::Bottom)->State().seat, bottom);
    QCOMPARE(table.HandAt(viewer::Place::Left)->State().seat, left);
    QCOMPARE(table.HandAt(viewer::Place::Top)->State().seat, top);
    QCOMPARE(table.HandAt(viewer::Place::Right)->State().seat, right);
    QCOMPARE(table.HandOfSeat(left), table.HandAt(viewer::Place::Left));

    const QRect b = table.HandAt(viewer::Place::Bottom)->geometry();
    const QRect l = table.HandAt(viewer::Place::Left)->geometry();
    const QRect t = table.HandAt(viewer::Place::Top)->geometry();
    const QRect r = table.HandAt(viewer::Place::Right)->geometry();
    // The trick area is mapped into the table's coordinates so its rectangle can be set against
    // the hands' geometry.
    const QRect centre(table.Trick()->mapTo(&table, QPoint(0, 0)), table.Trick()->size());
    // The hands ring the trick: top above it, bottom below, left and right beside it, and the left
    // hand's centre lies between the top and bottom hands.
    QVERIFY(t.bottom() < centre.top() && centre.bottom() < b.top());
    QVERIFY(l.right() < centre.left() && centre.right() < r.left());
    QVERIFY(l.center().y() > t.bottom() && l.center().y() < b.top());
    QVERIFY(!l.intersects(t) && !t.intersects(r) && !r.intersects(b) && !b.intersects(l));
    QVERIFY(table.rect().contains(b) && table.rect().contains(r));

    // The trick's compass turns the same way: the bottom seat's card lies lowest.
    const QRectF low = table.Trick()->CardRectOfSeat(bottom);
    const QRectF leftCard = table.Trick()->CardRectOfSeat(left);
    QVERIFY(low.top() > leftCard.top() && leftCard.left() < low.left());
  }

  // With East at the bottom, columns run South, West, North, East. Row 0 holds the titles and the
  // calls start at row 2. So North's 1!C lands in column 2, East's Pass in column 3, and South's
  // 1!H wraps to row 3, column 0.
  void BiddingGridEndsWithTheBottomSeat() {
    const char* names[4] = {"North", "East", "South", "West"};
    viewer::BiddingGridState state;
    for (int c = 0; c < 4; ++c)
      state.seatTitles[c] = names[viewer::BiddingColumnSeat(viewer::kEast, c)];
    state.PlaceCalls(viewer::kEast, viewer::kNorth, {"1!C", "Pass", "1!H"});
    BiddingGrid grid;
    grid.SetState(state);
    QCOMPARE(grid.CellText(0, 3), QString("East"));
    QCOMPARE(grid.CellText(0, 0), QString("South"));
    QCOMPARE(grid.CellText(2, 2), QString("1!C"));  // North's column
    QCOMPARE(grid.CellText(3, 0), QString("1!H"));
    QCOMPARE(grid.RowCount(), 5);  // at least five rows
    QVERIFY(grid.CellRect(4, 3).bottom() <= grid.sizeHint().height());
    // CellAt undoes CellRect: a cell's centre maps back to that cell's row and column.
    const auto [row, column] = grid.CellAt(grid.CellRect(3, 2).center());
    QCOMPARE(row, 3);
    QCOMPARE(column, 2);

    // Padding the calls to seven raises the row count from the minimum of five to nine.
    state.calls.resize(7);
    grid.SetState(state);
    QCOMPARE(grid.RowCount(), 9);
  }

  // Every card style is tried in a bottom and a left hand at three zooms, twenty-four rows in all.
  void HandCardsStayInside_data() {
    QTest::addColumn<viewer::CardStyle>("style");
    QTest::addColumn<viewer::Place>("place");
    QTest::addColumn<int>("zoom");
    const std::pair<const char*, viewer::CardStyle> styles[] = {
        {"letters", viewer::CardStyle::Letters},
        {"old", viewer::CardStyle::OldCards},
        {"new", viewer::CardStyle::NewCards},
        {"symbols", viewer::CardStyle::Symbols}};
    const std::pair<const char*, viewer::Place> places[] = {{"bottom", viewer::Place::Bottom},
                                                            {"left", viewer::Place::Left}};
    for (const auto& [styleName, style] : styles)
      for (const auto& [placeName, place] : places)
        for (int zoom : {60, 100, 170})
          QTest::addRow("%s %s %d", styleName, placeName, zoom) << style << place << zoom;
  }
  void HandCardsStayInside() {
    QFETCH(viewer::CardStyle, style);
    QFETCH(viewer::Place, place);
    QFETCH(int, zoom);
    HandWidget hand(place);
    viewer::DisplayLook look;
    look.cardStyle = style;
    look.zoom = zoom;
    hand.SetLook(look);
    // A balanced hand, a hand of one long suit, each with values on every card.
    const std::array<std::uint32_t, 4> deals[] = {
        {0x1E0u, 0x1C00u, 0x700u, 0x6004u}, {kAllRanks, 0, 0, 0}, {0, 0, 0x7F00u, 0xFCu}};
    for (const auto& cards : deals) {
      viewer::HandState state = FullHand(viewer::kNorth, cards);
      for (int suit = 0; suit < 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) state.ddValues[suit][rank] = -10;
      state.selected = {3, 14};
      hand.SetState(state);
      // The hand is checked at its own size hint, so a card placed outside it means the hint is
      // too small.
      hand.resize(hand.sizeHint());
      const QRectF inside = QRectF(hand.rect());
      QRectF previous;
      for (int suit = 0; suit < 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) {
          const QRectF card = hand.CardRect({suit, rank});
          // A rank the suit does not hold must have an empty rectangle.
          if (!(cards[suit] >> rank & 1)) {
            QVERIFY(card.isEmpty());
            continue;
          }
          QVERIFY2(inside.contains(card),
                   qPrintable(QStringLiteral("card %1/%2").arg(suit).arg(rank)));
          // Every card can be clicked where it shows.
          const QPointF probe = card.topLeft() + QPointF(3 * zoom / 100.0, card.height() / 4);
          QCOMPARE(hand.CardAt(probe.toPoint()), (viewer::CardRef{suit, rank}));
        }
      // Badges are checked only for the card styles, not for Letters.
      if (style == viewer::CardStyle::Letters) continue;
      // The value badges stay inside and leave every card's rank and suit in its corner seen.
      std::vector<QRectF> corners;
      for (int suit = 0; suit < 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank)
          if (cards[suit] >> rank & 1) {
            const QRectF card = hand.CardRect({suit, rank});
            // Each held card's corner is taken as the top-left fifth of its width and third of its
            // height.
            corners.push_back(QRectF(card.topLeft(), QSizeF(card.width() / 5, card.height() / 3)));
          }
      for (int suit = 0; suit < 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) {
          if (!(cards[suit] >> rank & 1)) continue;
          const QRectF badge = hand.BadgeRect({suit, rank});
          QVERIFY(!badge.isEmpty());
          QVERIFY(inside.contains(badge));
          // Every badge is tested against every corner, its own card's corner included.
          for (const QRectF& corner : corners)
            QVERIFY2(!badge.intersects(corner),
                     qPrintable(QStringLiteral("badge of %1/%2").arg(suit).arg(rank)));
        }
    }
  }

  // The size hint must stay the same whether the hand holds thirteen cards, one card, or shows its
  // backs.
  void HandSizeDoesNotDependOnTheCards() {
    HandWidget hand(viewer::Place::Top);
    hand.SetState(FullHand(0, {kAllRanks, 0, 0, 0}));
    const QSize full = hand.sizeHint();
    hand.SetState(FullHand(0, {0x4u, 0, 0, 0}));
    QCOMPARE(hand.sizeHint(), full);
    viewer::HandState down = FullHand(0, {kAllRanks, 0, 0, 0});
    down.faceUp = false;
    hand.SetState(down);
    QCOMPARE(hand.sizeHint(), full);
    QVERIFY(!hand.CardAt(hand.rect().center()).IsCard());  // backs give nothing away
  }

  void ClickingACardReportsIt() {
    TableWidget table;
    viewer::TableState state;
    for (int seat = 0; seat < 4; ++seat) state.hands[seat] = FullHand(seat, {0, 0, 0x6000u, 0});
    table.SetState(state);
    table.resize(table.sizeHint());
    // The table is shown and exposed before the click so that the mouse event reaches a real
    // on-screen widget.
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QSignalSpy spy(&table, &TableWidget::CardClicked);
    HandWidget* west = table.HandOfSeat(viewer::kWest);
    const QRectF king = west->CardRect({2, 13});
    // Clicks 4 pixels right of and 10 below the king's top-left corner, inside the card.
    QTest::mouseClick(west, Qt::LeftButton, {}, (king.topLeft() + QPointF(4, 10)).toPoint());
    QCOMPARE(spy.count(), 1);
    // The signal's arguments are seat, suit and rank, in that order.
    QCOMPARE(spy[0][0].toInt(), viewer::kWest);
    QCOMPARE(spy[0][1].toInt(), 2);
    QCOMPARE(spy[0][2].toInt(), 13);
  }

  // The DD table and the trick share the centre: showing one hides the other, and the table's size
  // hint stays the same.
  void DDTableCoversTheTrickWithoutMovingTheTable() {
    TableWidget table;
    const QSize before = table.sizeHint();
    viewer::DDTableState dd;
    dd.shown = true;
    dd.valid = true;
    dd.tricks[viewer::kNorth][2] = 10;
    dd.tricks[viewer::kSouth][2] = 9;
    table.SetDDTable(dd);
    QVERIFY(!table.DDTable()->isHidden());
    QVERIFY(table.Trick()->isHidden());
    QCOMPARE(table.sizeHint(), before);
    QCOMPARE(table.DDTable()->CellText(2, 0), QString("10 - 9"));  // hearts, N-S
    QCOMPARE(DDTablePanel::StrainOfRow(0), 4);                     // no-trump on top
    dd.shown = false;
    table.SetDDTable(dd);
    QVERIFY(table.DDTable()->isHidden());
    QVERIFY(!table.Trick()->isHidden());
    // Setting the panel's state directly with valid false makes its cells read "-".
    dd.valid = false;
    table.DDTable()->SetState(dd);
    QCOMPARE(table.DDTable()->CellText(0, 1), QString("-"));
  }

  void PanelsShowLongTextsWhole_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("normal") << 100;
    QTest::newRow("small") << 50;
    QTest::newRow("large") << 180;
  }
  // Long foreign captions, a long name, long contracts and a wrapping verdict are set on each
  // panel at three zooms, and every panel must show them without clipping.
  void PanelsShowLongTextsWhole() {
    QFETCH(int, zoom);
    viewer::BoardPanelState board;
    board.idText = " # 1234567";
    board.boardCaption = "Donne";
    board.boardText = "1234";
    board.dealerCaption = "Donneur";
    board.dealerText = "Ouest";
    board.vulCaption = "Vulnérabilité";
    board.vulText = "Tous vulnérables";
    board.dateText = "2024.12.31 (samedi soir)";
    QSize forms[2];
    // forms is indexed by the bool, so forms[0] holds the vertical layout and forms[1] the
    // horizontal one.
    for (bool horizontal : {false, true}) {
      board.horizontal = horizontal;
      BoardPanel panel;
      panel.SetZoom(zoom);
      panel.SetState(board);
      ExpectNothingClipped(panel, zoom);
      forms[horizontal] = panel.sizeHint();
    }
    // The horizontal layout must be wider and lower than the vertical one.
    QVERIFY(forms[1].width() > forms[0].width() && forms[1].height() < forms[0].height());

    viewer::ScorePanelState score;
    score.actualCaption = "Tatsächlicher Kontrakt";
    score.actualContract = "7!NXX S -13";
    score.otherContract = "6!DX W +1";
    score.sideCaption = "Annabel Featherstonehaugh-Smythe";
    score.made = "13";
    score.score = "-7600";
    score.imps = "-24.00";
    score.ddResultCaption = "DD-Ergebnis";
    score.ddResult = "13";
    ScorePanel scorePanel;
    scorePanel.SetZoom(zoom);
    scorePanel.SetState(score);
    ExpectNothingClipped(scorePanel, zoom);

    viewer::ParPanelState par;
    par.contractText = "7!SX N-S";
    par.scoreText = "EW   1700";
    par.verdictText = "A long verdict about the bidding that has to wrap over several lines";
    ParPanel parPanel;
    parPanel.SetZoom(zoom);
    parPanel.SetState(par);
    ExpectNothingClipped(parPanel, zoom);

    viewer::DDTableState dd;
    dd.valid = true;
    dd.title = "Maximale Anzahl der DD-Stiche";
    for (int seat = 0; seat < 4; ++seat)
      for (int strain = 0; strain < 5; ++strain) dd.tricks[seat][strain] = seat < 2 ? 13 : 10;
    DDTablePanel ddPanel;
    ddPanel.SetZoom(zoom);
    ddPanel.SetState(dd);
    ExpectNothingClipped(ddPanel, zoom);

    // Long calls stay inside their cells: nothing dark touches a column line.
    viewer::BiddingGridState bidding;
    bidding.seatTitles = {"Ouest", "Nord", "Est", "Sud"};
    bidding.shortNames = {"Annabel Featherstonehaugh", "B", "C", "D"};
    bidding.PlaceCalls(viewer::kSouth, viewer::kWest,
                       {"7!NXX", "Pass", "1!C(12)", "7!SXX", "Pass", "Pass", "Pass"});
    BiddingGrid grid;
    grid.SetZoom(zoom);
    grid.SetState(bidding);
    // The image is grabbed before ExpectNothingClipped enlarges the grid, so it shows the grid at
    // its size hint.
    const QImage image = Render(grid);
    ExpectNothingClipped(grid, zoom);
    // Scanning starts one pixel below the top of row 2, where the calls begin, so the title rows
    // above are not checked.
    const int callsTop = qCeil(grid.CellRect(2, 0).top()) + 1;
    for (int c = 1; c < 4; ++c) {
      // For each of the three inner column lines, five columns are scanned, from two pixels left
      // of the line to two right of it.
      const int line = qRound(grid.CellRect(2, c).left());
      QCOMPARE(InkInColumns(image, line - 2, line + 3, callsTop), 0);
    }
  }

  void ZoomScalesEverything() {
    HandWidget hand(viewer::Place::Bottom);
    TableWidget table;
    const QSize hand100 = hand.sizeHint();
    const QSize table100 = table.sizeHint();
    hand.SetZoom(150);
    table.SetZoom(150);
    // At zoom 150 a hand's hint grows by 1.5 in each direction, within four pixels. The table
    // grows by more than 1.4 and passes the zoom to its hands and DD table.
    QVERIFY(qAbs(hand.sizeHint().width() - 1.5 * hand100.width()) < 4);
    QVERIFY(qAbs(hand.sizeHint().height() - 1.5 * hand100.height()) < 4);
    QVERIFY(table.sizeHint().width() > 1.4 * table100.width());
    QCOMPARE(table.HandAt(viewer::Place::Left)->Zoom(), 150);
    QCOMPARE(table.DDTable()->Zoom(), 150);

    // Panels in the corners follow the table's look.
    auto* board = new BoardPanel;
    // A widget placed in a corner takes the table's zoom at once and follows later changes.
    table.SetCornerWidget(Qt::TopLeftCorner, board);
    QCOMPARE(board->Zoom(), 150);
    table.SetZoom(80);
    QCOMPARE(board->Zoom(), 80);
    QCOMPARE(table.CornerWidget(Qt::TopLeftCorner), board);
  }

  void BoardPanelBarsShowVulnerability() {
    // A vulnerable side gets a fixed red bar. Otherwise the bar's red and green parts are equal.
    QCOMPARE(BoardPanel::BarColour(true), QColor(206, 32, 41));
    QVERIFY(BoardPanel::BarColour(false).red() == BoardPanel::BarColour(false).green());
  }

  void DDValuesAsSuperscript() {
    // Each value maps to one superscript character. A negative value becomes a minus sign followed
    // by its digits, and -10 has a single character of its own.
    QCOMPARE(DDSuperscript(0), QString(QChar(0x02ED)));
    QCOMPARE(DDSuperscript(8), QString(QChar(0x2078)));
    QCOMPARE(DDSuperscript(-2), QString(QChar(0x207B)) + QChar(0x00B2));
    QCOMPARE(DDSuperscript(-10), QString(QChar(0x221E)));
    QCOMPARE(DDBadgeText(0), QString("="));
    QCOMPARE(DDBadgeText(1), QString("+1"));
    QCOMPARE(DDBadgeText(-3), QString("-3"));
    // CardRankText writes ten as "10", while LetterRankText uses "T". Higher ranks come from the
    // given four letters, so rank 12 is the second letter of "BDKA".
    QCOMPARE(CardRankText(10, "JQKA"), QString("10"));
    QCOMPARE(LetterRankText(10, "JQKA"), QString("T"));
    QCOMPARE(LetterRankText(12, "BDKA"), QString("D"));
  }
};

QTEST_MAIN(DisplayWidgetsTest)
#include "display_widgets_test.moc"
