#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QFontMetricsF;

namespace zarvo::gui {

/// Colour of a strain's symbol (Clubs 0 .. NoTrump 4); purple for any other index.
QColor SuitColour(int strain, bool fourColours = false);
/// The suit symbol (U+2663, U+2666, U+2665, U+2660), or the no-trump word for strain 4.
QString SuitSymbolText(int strain, const QString& noTrumpWord = QStringLiteral("NT"));

/// How escapes are drawn.
struct SuitTextStyle {
  bool coloured = true;  ///< false: symbols in the uncoloured colour
  bool fourColours = false;
  QString noTrumpWord = QStringLiteral("NT");
  QColor uncolouredColour = QColor(160, 160, 160);  ///< the button-shadow grey
};

/// A run of text: plain (strain -1) or one strain symbol.
struct SuitTextPiece {
  QString text;
  int strain = -1;
};

/// Splits text with the escapes "!C", "!D", "!H", "!S", "!N" into pieces; "!NT" counts as
/// "!N" (the suits in lower case too: "1!c"); a "!" not followed by a strain letter stays
/// plain.
std::vector<SuitTextPiece> SplitSuitEscapes(const QString& text);

/// Splits a comment row into plain runs and suit symbols: the symbols themselves and the
/// escapes "!C", "!D", "!H", "!S" of alert texts (capitals only, so words after a "!" stay).
std::vector<SuitTextPiece> SplitCommentSymbols(const QString& text);

/// Width of one line of text with escapes in the given font.
qreal SuitTextWidth(const QFontMetricsF& metrics, const QString& text,
                    const SuitTextStyle& style = {});
/// Size of text with escapes; a line break makes it two lines.
QSizeF SuitTextSize(const QFont& font, const QString& text, const SuitTextStyle& style = {});

/// Draws one line of text with escapes from a baseline point in the painter's font and pen
/// colour, the symbols in their suit colours. Returns the width drawn.
qreal DrawSuitText(QPainter& painter, const QPointF& baselineLeft, const QString& text,
                   const SuitTextStyle& style = {});
/// Draws text with escapes aligned in a rectangle; text with a line break is drawn as two
/// lines. Returns the width of the widest line.
qreal DrawSuitTextInRect(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
                         const QString& text, const SuitTextStyle& style = {});

}  // namespace zarvo::gui
