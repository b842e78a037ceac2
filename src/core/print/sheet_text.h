#pragma once

// The texts of a deal sheet: holdings, cards, calls, scores and notes as the formatter writes
// them into its cells, in the current language.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards.h"
#include "model/notation.h"
#include "print/sheet.h"

namespace zarvo::print {

/// The words of the current language a sheet uses.
struct TSheetWords {
  /// Pass word, seat letters and names, honour letters.
  model::Notation notation;
  /// The language's "N-S" and "E-W".
  std::string textNS = "N-S";
  std::string textEW = "E-W";
  /// The side words: textNS and textEW with the dash removed.
  std::string sideNS = "NS";
  std::string sideEW = "EW";
  /// Translates an English text of the program; null leaves it English.
  std::function<std::string(const std::string&)> translate;

  std::string Tr(const std::string& text) const { return translate ? translate(text) : text; }

  /// The words of a notation, the sheet's labels translated by `translate`.
  static TSheetWords Make(const model::Notation& notation,
                          std::function<std::string(const std::string&)> translate = {});
};

/// "A K 7 3 ": each card of the holding from the ace down, its rank character and a blank.
std::string ZarvoSuitStr(model::Holding bits, const model::Notation& notation);

/// The suit symbols for clubs to spades; for no-trump "SA" in the languages that use it,
/// else "NT"; "?" for anything else.
std::string UTFTrump(model::tTrump t, const model::Notation& notation);

/// A contract or result text ("3!N S +1", "4!SX E -2") with the strain as its symbol and the
/// seats and sides in the language; hearts and diamonds in red.
std::vector<TRun> UTFBid(std::string_view s, const TSheetWords& words);

/// "SA" -> the spade symbol and "A"; shorter texts as they are.
std::string UTFCard(std::string_view s);

/// A leading "NS" or "EW" in the language's "N-S" or "E-W".
std::string LangScore(std::string_view s, const TSheetWords& words);

/// "None", the side word of North-South or East-West, "Both"; "?" for anything else.
std::string VulLang(int vul, const TSheetWords& words);

/// The first letters of North and South (for North or South) or of East and West.
std::string TwoTeams(model::handtype h, const TSheetWords& words);

/// "(1) text" when S holds ":" after its first character; suit escapes as symbols.
std::string NewAlert(std::string_view S);

/// The text between the first two "=" in parentheses, then what follows the second "=";
/// text before the first "=" is kept in front.
std::string EqualtoParens(std::string_view s);

/// A name longer than 24 characters cut to its last 24 and then to the part after its
/// first blank.
std::string ShortName(std::string_view s);

/// The text of a note row from an auction note of the session ("01=text" or "01:text"):
/// the note's own number once, in parentheses, then its text with suit symbols.
std::string NoteRowText(std::string_view note);

/// The runs of a call of the bidding table: the language's pass word, "All Pass", "X",
/// "XX", bids with strain symbols (hearts and diamonds in red), alert and note marks.
std::vector<TRun> CallRuns(std::string_view call, const TSheetWords& words);

/// The colour of a strain's symbol cell, with or without four suit colours.
TRgb SuitCellColour(model::tTrump strain, bool fourColours);

/// A suit symbol cell: a blank and the strain's symbol (the no-trump word for no-trump),
/// bold, 10 point (8 for no-trump), in the strain's colour.
TCell SuitSymbolCell(model::tTrump strain, bool fourColours, const model::Notation& notation);

/// The first character of a UTF-8 text.
std::string FirstCharacter(std::string_view text);

}  // namespace zarvo::print
