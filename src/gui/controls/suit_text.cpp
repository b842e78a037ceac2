/*
 * Turns text with suit escapes into coloured suit symbols, and measures and draws it.
 * SplitSuitEscapes raises lower-case suit letters to capitals and passes the text to
 * model::SplitEscapes. Pieces with a strain carry no text; they become a symbol or the style's
 * no-trump word when measured or drawn. Measuring and drawing walk the same pieces with the same
 * font metrics, so the alignment in DrawSuitTextInRect matches what DrawSuitText draws. At most
 * two lines are handled: everything after the first break is joined into the second line.
 */
#include "controls/suit_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include "model/bids.h"

namespace zarvo::gui {

namespace {

// Grey text stays grey in its symbols too, so disabled or faded texts read as one.
bool KeepsPenColour(const QColor& colour) {
  // Alpha is masked off, so only the RGB value is compared with the two listed greys.
  const QRgb rgb = colour.rgb() & 0xFFFFFF;
  return rgb == 0x646464 || rgb == 0x808080;
}

QString PieceText(const SuitTextPiece& piece, const SuitTextStyle& style) {
  // Symbol pieces carry no text of their own, and the style supplies the no-trump word.
  return piece.strain < 0 ? piece.text : SuitSymbolText(piece.strain, style.noTrumpWord);
}

// The first line and the rest, split at the first line break.
std::pair<QString, QString> SplitLines(const QString& text) {
  const qsizetype cut = text.indexOf(QLatin1Char('\n'));
  if (cut < 0) return {text, QString()};
  QString first = text.left(cut);
  if (first.endsWith(QLatin1Char('\r'))) first.chop(1);
  // Later breaks become spaces and carriage returns are dropped: "a\r\nb\nc" splits into "a" and
  // "b c".
  QString rest = text.mid(cut + 1);
  rest.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return {first, rest};
}

}  // namespace

QColor SuitColour(int strain, bool fourColours) {
  // The colour table lives with the notation, as TColor values (0x00BBGGRR).
  const std::uint32_t colour = model::SuitColor(strain, fourColours);
  // The low byte is red, so a value of 0x00FF0000 gives QColor(0, 0, 255).
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QString SuitSymbolText(int strain, const QString& noTrumpWord) {
  static const QChar kSymbols[4] = {QChar(0x2663), QChar(0x2666), QChar(0x2665), QChar(0x2660)};
  // Any index outside 0..3, negative ones included, gives the no-trump word.
  if (strain >= 0 && strain < 4) return QString(kSymbols[strain]);
  return noTrumpWord;
}

std::vector<SuitTextPiece> SplitSuitEscapes(const QString& text) {
  std::vector<SuitTextPiece> pieces;
  // Labels write suits in lower case too ("1!c").
  std::string escaped = text.toStdString();
  // Only the letter after each '!' is raised to a capital, and only for c, d, h and s; the rest of
  // the text is left as it is.
  for (size_t at = escaped.find('!'); at != std::string::npos; at = escaped.find('!', at + 1)) {
    if (at + 1 < escaped.size() && std::string_view("cdhs").find(escaped[at + 1]) !=
                                       std::string_view::npos) {
      escaped[at + 1] = static_cast<char>(escaped[at + 1] - 'a' + 'A');
    }
  }
  for (const model::EscapedPiece& piece : model::SplitEscapes(escaped)) {
    pieces.push_back(
        {piece.strain < 0 ? QString::fromStdString(piece.text) : QString(), piece.strain});
  }
  return pieces;
}

std::vector<SuitTextPiece> SplitCommentSymbols(const QString& text) {
  static const QString kLetters = QStringLiteral("CDHS");
  std::vector<SuitTextPiece> pieces;
  QString plain;
  auto addSymbol = [&](int strain) {
    if (!plain.isEmpty()) pieces.push_back({plain, -1});
    plain.clear();
    // Plain text gathered so far is flushed first, which keeps the pieces in text order. Only
    // strains 0..3 reach here, so the no-trump word never appears.
    pieces.push_back({SuitSymbolText(strain), strain});
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Compares the character with each of the four suit symbols; any other character gives -1.
    const int symbol = SuitSymbolText(0) == c   ? 0
                       : SuitSymbolText(1) == c ? 1
                       : SuitSymbolText(2) == c ? 2
                       : SuitSymbolText(3) == c ? 3
                                                : -1;
    if (symbol >= 0) {
      addSymbol(symbol);
    } else if (c == QLatin1Char('!') && i + 1 < text.size() && kLetters.contains(text[i + 1])) {
      addSymbol(static_cast<int>(kLetters.indexOf(text[i + 1])));
      // Skips the letter, so "!Hx" gives a heart piece and then "x"; a lower-case "!h" goes to the
      // plain branch.
      ++i;
    } else {
      plain += c;
    }
  }
  if (!plain.isEmpty()) pieces.push_back({plain, -1});
  return pieces;
}

qreal SuitTextWidth(const QFontMetricsF& metrics, const QString& text, const SuitTextStyle& style) {
  qreal width = 0;
  for (const SuitTextPiece& piece : SplitSuitEscapes(text))
    width += metrics.horizontalAdvance(PieceText(piece, style));
  return width;
}

QSizeF SuitTextSize(const QFont& font, const QString& text, const SuitTextStyle& style) {
  const QFontMetricsF metrics(font);
  const auto [first, rest] = SplitLines(text);
  const bool twoLines = text.contains(QLatin1Char('\n'));
  // For one-line text the rest is empty and measures 0, so the first line's width is used.
  const qreal width =
      std::max(SuitTextWidth(metrics, first, style), SuitTextWidth(metrics, rest, style));
  return {width, metrics.height() * (twoLines ? 2 : 1)};
}

qreal DrawSuitText(QPainter& painter, const QPointF& baselineLeft, const QString& text,
                   const SuitTextStyle& style) {
  const QFontMetricsF metrics(painter.font());
  const QPen pen = painter.pen();
  // The pen is checked once: when it is one of the greys, the symbols keep it too.
  const bool keep = KeepsPenColour(pen.color());
  qreal x = baselineLeft.x();
  for (const SuitTextPiece& piece : SplitSuitEscapes(text)) {
    const QString shown = PieceText(piece, style);
    if (piece.strain >= 0 && !keep) {
      painter.setPen(style.coloured ? SuitColour(piece.strain, style.fourColours)
                                    : style.uncolouredColour);
    }
    painter.drawText(QPointF(x, baselineLeft.y()), shown);
    // The pen is restored after each piece, so only symbols take the suit colour and plain text
    // keeps the caller's pen.
    painter.setPen(pen);
    x += metrics.horizontalAdvance(shown);
  }
  return x - baselineLeft.x();
}

qreal DrawSuitTextInRect(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
                         const QString& text, const SuitTextStyle& style) {
  const QFontMetricsF metrics(painter.font());
  const bool twoLines = text.contains(QLatin1Char('\n'));
  const auto [first, rest] = SplitLines(text);
  const qreal lineHeight = metrics.height();
  const qreal blockHeight = lineHeight * (twoLines ? 2 : 1);
  qreal top = rect.top();
  // Bottom takes precedence over vertical centre, and with neither the block sits at the top. For
  // example, two 15-high lines centred in a 40-high rect start 5 below its top.
  if (alignment & Qt::AlignBottom)
    top = rect.bottom() - blockHeight;
  else if (alignment & Qt::AlignVCenter)
    top = rect.top() + (rect.height() - blockHeight) / 2;

  qreal widest = 0;
  auto drawLine = [&](const QString& line, qreal lineTop) {
    const qreal width = SuitTextWidth(metrics, line, style);
    qreal left = rect.left();
    if (alignment & Qt::AlignRight)
      left = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
      left = rect.left() + (rect.width() - width) / 2;
    // Each line is aligned by its own width and drawn with its baseline one ascent below the
    // line's top.
    DrawSuitText(painter, QPointF(left, lineTop + metrics.ascent()), line, style);
    widest = std::max(widest, width);
  };
  drawLine(first, top);
  if (twoLines) drawLine(rest, top + lineHeight);
  return widest;
}

}  // namespace zarvo::gui
