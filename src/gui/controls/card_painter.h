#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "viewer/display_state.h"

class QPainter;

namespace zarvo::gui {

/// Outline of a suit symbol (Clubs 0 .. Spades 3) fitted into a box. Drawn as a path, so it
/// stays sharp at every size and does not depend on the fonts installed.
QPainterPath SuitShape(int suit, const QRectF& box);

/// A rank on a card face: "2".."10", then the honour letters (jack, queen, king, ace).
QString CardRankText(int rank, const QString& honourLetters);
/// A rank in the letters style: "2".."9", "T", then the honour letters.
QString LetterRankText(int rank, const QString& honourLetters);
/// A double-dummy card value as superscript digits; U+02ED for 0, U+221E below -9.
QString DDSuperscript(int value);
/// A double-dummy card value on a badge: "=", "+1", "-2".
QString DDBadgeText(int value);

/// How a card face is drawn.
struct CardLook {
  viewer::CardStyle style = viewer::CardStyle::NewCards;
  bool fourColours = false;
  QString honourLetters = QStringLiteral("JQKA");
};

/// Card height over width.
inline constexpr double kCardAspect = 1.42;
/// Share of a card's width that stays visible when cards overlap in a hand; the index of
/// every style fits in it.
inline constexpr double kCardStripShare = 0.31;

/// Paints a card face in rect. The letters style has no faces of its own; it gets the
/// plain "Symbols" face where a card must be shown as a card (cards on the table).
void PaintCardFace(QPainter& painter, const QRectF& rect, int suit, int rank, const CardLook& look,
                   const QColor& background = Qt::white);
/// Paints the back of a card.
void PaintCardBack(QPainter& painter, const QRectF& rect, const QColor& colour);

}  // namespace zarvo::gui
