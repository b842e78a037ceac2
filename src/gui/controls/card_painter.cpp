/*
 * Draws playing cards and the rank and double-dummy strings shown with them. Suit symbols are
 * fixed outlines in a unit square, built once and mapped into any box by SuitShape, so every face
 * style draws the same shapes. PaintCardFace draws the rounded card with its shadow, then hands
 * the face to one painter per CardStyle. Those painters place their indexes and symbols through
 * Frac and Around, which give boxes as shares of the card. The text helpers turn ranks and
 * double-dummy values into strings for faces and labels.
 */
#include "controls/card_painter.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>

#include "controls/suit_text.h"

namespace zarvo::gui {

namespace {

using viewer::CardStyle;

// Suit outlines in a unit square, y downwards.
QPainterPath UnitDiamond() {
  // Four curved edges meet at the top, right, bottom and left points; the sides reach only
  // 0.12..0.88, so the diamond is narrower than its box.
  QPainterPath p;
  p.moveTo(0.5, 0.0);
  p.quadTo(0.66, 0.3, 0.88, 0.5);
  p.quadTo(0.66, 0.7, 0.5, 1.0);
  p.quadTo(0.34, 0.7, 0.12, 0.5);
  p.quadTo(0.34, 0.3, 0.5, 0.0);
  p.closeSubpath();
  return p;
}

QPainterPath UnitHeart() {
  QPainterPath p;
  // Starts at the notch at the top centre, runs round the left lobe down to the point at (0.5,
  // 0.98) and back up the right lobe.
  p.moveTo(0.5, 0.24);
  p.cubicTo(0.5, 0.06, 0.37, 0.02, 0.26, 0.02);
  p.cubicTo(0.1, 0.02, 0.0, 0.14, 0.0, 0.32);
  p.cubicTo(0.0, 0.6, 0.28, 0.74, 0.5, 0.98);
  p.cubicTo(0.72, 0.74, 1.0, 0.6, 1.0, 0.32);
  p.cubicTo(1.0, 0.14, 0.9, 0.02, 0.74, 0.02);
  p.cubicTo(0.63, 0.02, 0.5, 0.06, 0.5, 0.24);
  p.closeSubpath();
  return p;
}

QPainterPath UnitStem() {
  QPainterPath p;
  // Flared foot shared by the spade and the club: a narrow column from y 0.6 that widens to
  // 0.27..0.73 at the bottom edge.
  p.moveTo(0.465, 0.6);
  p.cubicTo(0.465, 0.82, 0.4, 0.94, 0.27, 1.0);
  p.lineTo(0.73, 1.0);
  p.cubicTo(0.6, 0.94, 0.535, 0.82, 0.535, 0.6);
  p.closeSubpath();
  return p;
}

QPainterPath UnitSpade() {
  QPainterPath p;
  // Blade from the tip down to two lobes that meet at (0.5, 0.68); united() merges the stem in, so
  // the result fills as one outline.
  p.moveTo(0.5, 0.0);
  p.cubicTo(0.32, 0.2, 0.0, 0.36, 0.0, 0.58);
  p.cubicTo(0.0, 0.74, 0.12, 0.82, 0.25, 0.82);
  p.cubicTo(0.36, 0.82, 0.45, 0.76, 0.5, 0.68);
  p.cubicTo(0.55, 0.76, 0.64, 0.82, 0.75, 0.82);
  p.cubicTo(0.88, 0.82, 1.0, 0.74, 1.0, 0.58);
  p.cubicTo(1.0, 0.36, 0.68, 0.2, 0.5, 0.0);
  p.closeSubpath();
  return p.united(UnitStem());
}

QPainterPath UnitClub() {
  // Three leaves of radius 0.22 and a small middle disc that closes the gap between them, all
  // merged with the stem into one path.
  QPainterPath p;
  p.addEllipse(QPointF(0.5, 0.25), 0.22, 0.22);
  QPainterPath left;
  left.addEllipse(QPointF(0.25, 0.57), 0.22, 0.22);
  QPainterPath right;
  right.addEllipse(QPointF(0.75, 0.57), 0.22, 0.22);
  QPainterPath middle;
  middle.addEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
  return p.united(left).united(right).united(middle).united(UnitStem());
}

const QPainterPath& UnitShape(int suit) {
  // Built once on first use and indexed Clubs 0, Diamonds 1, Hearts 2, Spades 3; a suit outside
  // 0..3 is clamped, so -1 draws a club and 7 a spade.
  static const QPainterPath kShapes[4] = {UnitClub(), UnitDiamond(), UnitHeart(), UnitSpade()};
  return kShapes[std::clamp(suit, 0, 3)];
}

// Fills text as a path centred in box, squeezed sideways when it is too wide ("10").
void FillText(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
              const QColor& colour) {
  QPainterPath path;
  // The text becomes an outline so it can be scaled sideways; an empty or blank string gives empty
  // bounds and draws nothing.
  path.addText(0, 0, font, text);
  const QRectF bounds = path.boundingRect();
  if (bounds.isEmpty()) return;
  // Only narrows, never widens, and height is never scaled: bounds 30 wide in a 20-wide box give
  // squeeze 0.667, while a 12-wide "9" keeps 1.0.
  const qreal squeeze = std::min(1.0, box.width() / bounds.width());
  // Read from the last step back: move the text's centre to the origin, squeeze it, then move it
  // to the box's centre.
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(squeeze, 1.0);
  t.translate(-bounds.center().x(), -bounds.center().y());
  painter.fillPath(t.map(path), colour);
}

void FillShape(QPainter& painter, int suit, const QRectF& box, const QColor& colour) {
  painter.fillPath(SuitShape(suit, box), colour);
}

// A box given as shares of the card: on a 100 x 142 card at the origin, Frac(0.03, 0.04, 0.25,
// 0.2) is 22 x 22.72 at (3, 5.68).
QRectF Frac(const QRectF& card, qreal x0, qreal y0, qreal x1, qreal y1) {
  return QRectF(card.left() + x0 * card.width(), card.top() + y0 * card.height(),
                (x1 - x0) * card.width(), (y1 - y0) * card.height());
}

// A square centred at (cx, cy) of the card, its side a share of the card's width only, so symbols
// stay square: side 0.16 on a 100-wide card gives 16 x 16.
QRectF Around(const QRectF& card, qreal cx, qreal cy, qreal side) {
  const qreal s = side * card.width();
  return QRectF(card.left() + cx * card.width() - s / 2, card.top() + cy * card.height() - s / 2, s,
                s);
}

QFont CardFont(const char* family, qreal pixels) {
  QFont font(QString::fromLatin1(family));
  // The style hint picks a serif or sans fallback when the named family is missing; the pixel size
  // is at least 1.
  font.setStyleHint(QString::fromLatin1(family).contains(QLatin1String("Serif"))
                        ? QFont::Serif
                        : QFont::SansSerif);
  font.setBold(true);
  font.setPixelSize(std::max(1, qRound(pixels)));
  return font;
}

void PaintOldIndex(QPainter& painter, const QRectF& card, int suit, const QString& rank,
                   const QColor& colour) {
  // Rank in the top-left corner with the suit symbol below it; both end by 0.25 of the width,
  // inside the kCardStripShare strip.
  FillText(painter, rank, CardFont("DejaVu Serif", card.height() * 0.2),
           Frac(card, 0.03, 0.04, 0.25, 0.2), colour);
  FillShape(painter, suit, Frac(card, 0.05, 0.22, 0.23, 0.33), colour);
}

// Pip places of the number cards as (column, row): columns 0.35, 0.5, 0.65 of the width.
struct Pip {
  qreal x, y;
};

// Ranks outside 2..10 get no places; PaintOldFace returns before asking for the court cards and
// the ace.
std::vector<Pip> PipPlaces(int rank) {
  constexpr qreal L = 0.35, M = 0.5, R = 0.65;
  std::vector<Pip> pips;
  // Adds the left and right pip of one row.
  auto pair = [&](qreal y) {
    pips.push_back({L, y});
    pips.push_back({R, y});
  };
  switch (rank) {
    case 2:
      pips = {{M, 0.2}, {M, 0.8}};
      break;
    case 3:
      pips = {{M, 0.2}, {M, 0.5}, {M, 0.8}};
      break;
    case 4:
      pair(0.2);
      pair(0.8);
      break;
    case 5:
      pair(0.2);
      pair(0.8);
      pips.push_back({M, 0.5});
      break;
    case 6:
      pair(0.2);
      pair(0.5);
      pair(0.8);
      break;
    case 7:
      pair(0.2);
      pair(0.5);
      pair(0.8);
      // Seven is six plus a centre pip in the upper half, which stays upright.
      pips.push_back({M, 0.35});
      break;
    case 8:
      pair(0.2);
      pair(0.5);
      pair(0.8);
      // Eight adds centre pips at 0.35 and 0.65; the one at 0.65 counts as the lower half and is
      // drawn turned.
      pips.push_back({M, 0.35});
      pips.push_back({M, 0.65});
      break;
    case 9:
      // Nine and ten use four rows 0.2 apart, so PaintOldFace draws them with smaller pips.
      pair(0.2);
      pair(0.4);
      pair(0.6);
      pair(0.8);
      pips.push_back({M, 0.5});
      break;
    case 10:
      pair(0.2);
      pair(0.4);
      pair(0.6);
      pair(0.8);
      pips.push_back({M, 0.3});
      pips.push_back({M, 0.7});
      break;
    default:
      break;
  }
  return pips;
}

void PaintOldFace(QPainter& painter, const QRectF& card, int suit, int rank, const QString& text,
                  const QColor& colour) {
  // The corner index is drawn twice, the second time turned 180 degrees about the card's centre,
  // which gives the matching bottom-right index.
  PaintOldIndex(painter, card, suit, text, colour);
  painter.save();
  painter.translate(card.center());
  painter.rotate(180);
  painter.translate(-card.center());
  PaintOldIndex(painter, card, suit, text, colour);
  painter.restore();

  // Jack, queen and king get a tinted frame with a large rank letter and a symbol above and below
  // it, instead of pips.
  if (rank >= 11 && rank <= 13) {
    const QRectF frame = Frac(card, 0.27, 0.12, 0.73, 0.88);
    QColor fill = colour;
    // Faint fill of the suit colour, alpha 28 of 255.
    fill.setAlpha(28);
    painter.setPen(QPen(colour, std::max(1.0, card.width() * 0.012)));
    painter.setBrush(fill);
    painter.drawRect(frame);
    FillText(painter, text, CardFont("DejaVu Serif", card.height() * 0.3),
             Frac(card, 0.3, 0.36, 0.7, 0.64), colour);
    FillShape(painter, suit, Around(card, 0.5, 0.22, 0.16), colour);
    FillShape(painter, suit, Around(card, 0.5, 0.78, 0.16), colour);
    return;
  }
  if (rank == 14) {
    // The ace's single symbol is 0.4 of the width, or 0.48 for spades.
    FillShape(painter, suit, Around(card, 0.5, 0.5, suit == 3 ? 0.48 : 0.4), colour);
    return;
  }
  for (const Pip& pip : PipPlaces(rank)) {
    // Ranks 9 and 10 shrink their pips from 0.16 to 0.145 of the width to fit their four rows.
    const QRectF box = Around(card, pip.x, pip.y, rank >= 9 ? 0.145 : 0.16);
    // Each lower pip turns about its own centre and so stays in place: rows 0.6, 0.65 and 0.8
    // turn, rows 0.2..0.5 do not.
    if (pip.y > 0.55) {
      // Pips of the lower half stand on their heads, as on printed cards.
      painter.save();
      painter.translate(box.center());
      painter.rotate(180);
      painter.translate(-box.center());
      FillShape(painter, suit, box, colour);
      painter.restore();
    } else {
      FillShape(painter, suit, box, colour);
    }
  }
}

// A jumbo index and one big symbol low on the face, so that rows of overlapped cards show
// their indexes only.
void PaintNewFace(QPainter& painter, const QRectF& card, int suit, const QString& text,
                  const QColor& colour) {
  // The index ends at 0.28 of the width and the big symbol spans 0.36..0.88, so only the index
  // shows in the 0.31 strip of an overlapped card.
  FillText(painter, text, CardFont("DejaVu Sans", card.height() * 0.22),
           Frac(card, 0.03, 0.04, 0.28, 0.23), colour);
  FillShape(painter, suit, Frac(card, 0.04, 0.26, 0.27, 0.4), colour);
  FillShape(painter, suit, Around(card, 0.62, 0.71, 0.52), colour);
}

void PaintSymbolsFace(QPainter& painter, const QRectF& card, int suit, const QString& text,
                      const QColor& colour) {
  // Symbol first and rank below it, the reverse of the new face; a pale symbol (alpha 45) sits
  // behind a large rank on the lower right.
  FillShape(painter, suit, Frac(card, 0.04, 0.04, 0.27, 0.2), colour);
  FillText(painter, text, CardFont("DejaVu Sans", card.height() * 0.19),
           Frac(card, 0.03, 0.22, 0.28, 0.39), colour);
  QColor pale = colour;
  pale.setAlpha(45);
  FillShape(painter, suit, Around(card, 0.62, 0.68, 0.56), pale);
  FillText(painter, text, CardFont("DejaVu Sans", card.height() * 0.28),
           Frac(card, 0.36, 0.54, 0.88, 0.8), colour);
}

}  // namespace

QPainterPath SuitShape(int suit, const QRectF& box) {
  // The unit outline is scaled by the shorter side and centred, so a 40 x 20 box at the origin
  // gets a 20 x 20 symbol from x 10 to 30.
  const qreal side = std::min(box.width(), box.height());
  QTransform t;
  t.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  t.scale(side, side);
  return t.map(UnitShape(suit));
}

QString CardRankText(int rank, const QString& honourLetters) {
  // Ranks outside 2..14 fall through to "?".
  if (rank >= 2 && rank <= 10) return QString::number(rank);
  if (rank >= 11 && rank <= 14) {
    // A short honourLetters falls back letter by letter: with a three-letter string the ace (i 3)
    // takes index 3 of "JQKA".
    const qsizetype i = rank - 11;
    return i < honourLetters.size() ? QString(honourLetters[i]) : QString(QLatin1Char("JQKA"[i]));
  }
  return QStringLiteral("?");
}

QString LetterRankText(int rank, const QString& honourLetters) {
  // Differs from CardRankText only for ten, which becomes the single letter "T".
  return rank == 10 ? QStringLiteral("T") : CardRankText(rank, honourLetters);
}

QString DDSuperscript(int value) {
  // Zero and values below -9 each get one fixed character instead of digits.
  if (value == 0) return QString(QChar(0x02ED));
  if (value < -9) return QString(QChar(0x221E));
  static const char16_t kDigits[10] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                       0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
  QString text;
  if (value < 0) text += QChar(0x207B);
  // Each decimal digit of the magnitude is looked up in kDigits by its digit value, so 12 gives
  // two characters and -3 gives the prefix plus one.
  for (QChar c : QString::number(std::abs(value))) text += QChar(kDigits[c.digitValue()]);
  return text;
}

QString DDBadgeText(int value) {
  if (value == 0) return QStringLiteral("=");
  // 3 gives "+3"; negative values carry their own minus from QString::number.
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

void PaintCardFace(QPainter& painter, const QRectF& rect, int suit, int rank, const CardLook& look,
                   const QColor& background) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Corner radius and line width follow the card's width: a 60-wide card gets radius 4.8 and line
  // max(1, 0.84) = 1.
  const qreal radius = rect.width() * 0.08;
  const qreal line = std::max(1.0, rect.width() * 0.014);
  painter.setPen(QPen(QColor(0, 0, 0, 45), line));
  painter.setBrush(Qt::NoBrush);
  // A faint outline moved one line width down and right acts as a shadow; it is drawn first so the
  // body covers most of it.
  painter.drawRoundedRect(rect.translated(line, line), radius, radius);
  painter.setPen(QPen(QColor(110, 110, 110), line));
  painter.setBrush(background);
  // Inset by half the line so the stroke stays inside rect.
  painter.drawRoundedRect(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);

  const QColor colour = SuitColour(suit, look.fourColours);
  const QString text = CardRankText(rank, look.honourLetters);
  // Letters has no face of its own and shares the Symbols face.
  switch (look.style) {
    case CardStyle::OldCards:
      PaintOldFace(painter, rect, suit, rank, text, colour);
      break;
    case CardStyle::NewCards:
      PaintNewFace(painter, rect, suit, text, colour);
      break;
    case CardStyle::Letters:
    case CardStyle::Symbols:
      PaintSymbolsFace(painter, rect, suit, text, colour);
      break;
  }
  // Restoring the saved state leaves the caller's pen, brush and hints as they were.
  painter.restore();
}

void PaintCardBack(QPainter& painter, const QRectF& rect, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = rect.width() * 0.08;
  const qreal line = std::max(1.0, rect.width() * 0.014);
  painter.setPen(QPen(QColor(0, 0, 0, 45), line));
  painter.drawRoundedRect(rect.translated(line, line), radius, radius);
  painter.setPen(QPen(QColor(110, 110, 110), line));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);

  // The coloured field sits 8% of the width inside the white edge, with half the corner radius.
  const qreal inset = rect.width() * 0.08;
  const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(inner, radius / 2, radius / 2);
  // A diamond lattice, as on the backs of printed cards.
  painter.setClipRect(inner);
  painter.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, rect.width() * 0.02)));
  const qreal step = rect.width() * 0.16;
  // Each step draws two 45-degree lines from the same top point, one falling left and one falling
  // right; d starts at -height and runs past width + height so both sets reach every corner.
  for (qreal d = -inner.height(); d < inner.width() + inner.height(); d += step) {
    painter.drawLine(QPointF(inner.left() + d, inner.top()),
                     QPointF(inner.left() + d - inner.height(), inner.bottom()));
    painter.drawLine(QPointF(inner.left() + d, inner.top()),
                     QPointF(inner.left() + d + inner.height(), inner.bottom()));
  }
  painter.restore();
}

}  // namespace zarvo::gui
