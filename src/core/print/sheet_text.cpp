/*
 * Turns the formatter's raw texts into what the sheet's cells show: calls, contracts, results,
 * cards, scores, vulnerability, names and notes. Suit letters and escapes become suit symbols, and
 * side and seat words come from a TSheetWords that TSheetWords::Make builds from the translation.
 * A bid or call with a heart or diamond strain comes back as runs from WithRedSymbol, where only
 * the symbol carries its own colour; other texts are plain strings or a single run.
 */
#include "print/sheet_text.h"

#include <cctype>

#include "model/ascii_text.h"
#include "model/bids.h"

namespace zarvo::print {

namespace {

/// The "red" of the heart and diamond symbols inside calls, cards and results.
constexpr TRgb kRunRed{0xFF, 0x00, 0x00};

bool IsRedStrain(model::tTrump strain) {
  return strain == model::Hearts || strain == model::Diamonds;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // expanded again: ReplaceAll("a", "a", "aa") gives "aa".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

bool ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

/// "\C", "!C" and their lower-case forms (all four suits) as symbols.
std::string SymbolsFromEscapes(std::string text) {
  static constexpr std::string_view kLetters = "CDHS";
  for (int suit = 0; suit < 4; ++suit) {
    // The letter at index `suit` of kLetters is paired with model::SuitSymbol(suit), so "\h",
    // "!h", "\H" and "!H" all become the symbol for index 2.
    const std::string symbol = model::SuitSymbol(suit);
    for (char lead : {'\\', '!'}) {
      for (char letter : {kLetters[suit], model::AsciiLower(kLetters[suit])}) {
        text = ReplaceAll(std::move(text), std::string{lead, letter}, symbol);
      }
    }
  }
  return text;
}

/// Number of UTF-8 characters of text.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx); a three-byte symbol followed by
  // "A" counts 2.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

/// Runs of a text in which one symbol is red: before, the symbol, after.
std::vector<TRun> WithRedSymbol(const std::string& before, const std::string& symbol,
                                const std::string& after) {
  std::vector<TRun> runs;
  if (!before.empty()) runs.push_back(TRun{before});
  runs.push_back(TRun{symbol, true, kRunRed});
  if (!after.empty()) runs.push_back(TRun{after});
  return runs;
}

/// Position and length of a note mark "=12=" in text.
bool FindNoteMark(std::string_view text, std::size_t& at, std::size_t& length) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first "=" is tried: if it has no closing "=", no mark is found. "2C=12=" gives at 2
    // and length 4.
    if (text[i] != '=') continue;
    const std::size_t close = text.find('=', i + 1);
    if (close == std::string_view::npos) return false;
    at = i;
    length = close + 1 - i;
    return true;
  }
  return false;
}

}  // namespace

TSheetWords TSheetWords::Make(const model::Notation& notation,
                              std::function<std::string(const std::string&)> translate) {
  TSheetWords words;
  words.notation = notation;
  words.translate = std::move(translate);
  words.textNS = words.Tr("N-S");
  words.textEW = words.Tr("E-W");
  // The side words come from the translated forms, so a translated "N-S" keeps its letters and
  // loses only the dash.
  words.sideNS = ReplaceAll(words.textNS, "-", "");
  words.sideEW = ReplaceAll(words.textEW, "-", "");
  return words;
}

std::string FirstCharacter(std::string_view text) {
  if (text.empty()) return {};
  std::size_t end = 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return std::string(text.substr(0, end));
}

std::string ZarvoSuitStr(model::Holding bits, const model::Notation& notation) {
  std::string text;
  for (char rank : model::ForeignSuitStr(bits, notation)) {
    text += rank;
    text += ' ';
  }
  return text;
}

std::string UTFTrump(model::tTrump t, const model::Notation& notation) {
  if (t >= model::Clubs && t <= model::Spades) return model::SuitSymbol(t, notation);
  if (t == model::NoTrump) {
    // Only a notation whose no-trump symbol is "SA" keeps it; every other notation gets "NT".
    return model::SuitSymbol(model::NoTrump, notation) == "SA" ? "SA" : "NT";
  }
  return "?";
}

std::vector<TRun> UTFBid(std::string_view s, const TSheetWords& words) {
  std::string text = model::UpperAscii(s);
  // Texts shorter than two characters, and passes (a leading "P"), come back as one plain run.
  if (text.size() < 2 || text[0] == 'P') return {TRun{text}};
  text = ReplaceAll(std::move(text), "!", "");
  if (text.size() < 2) return {TRun{text}};
  const model::tTrump strain = model::SuitFromChar(text.substr(1, 1));
  // "3NT" loses its T, so the strain letter is at index 1 and what follows starts at index 2.
  if (strain == model::NoTrump && text.size() > 2 && text[2] == 'T') text.erase(2, 1);

  const std::size_t blank = text.find(' ');
  if (blank != std::string::npos) {
    std::string part = text.substr(blank + 1);
    if (!ReplaceFirst(part, "NS", words.sideNS) && !ReplaceFirst(part, "EW", words.sideEW)) {
      bool found = false;
      for (int seat = 0; seat < 4 && !found; ++seat) {
        found = ReplaceFirst(part, model::HandtoStr(seat), words.notation.seatLetters[seat]);
      }
      if (!found) part = "???";
    }
    text = text.substr(0, blank + 1) + part;
  }
  const std::string symbol = UTFTrump(strain, words.notation);
  const std::string head = text.substr(0, 1), rest = text.substr(2);
  // Example: "4!hx e -2" is upper-cased and loses its "!" to become "4HX E -2". After the seat
  // part is translated, head is "4" and rest is "X E -2", giving the runs "4", a red heart symbol
  // and the rest.
  if (IsRedStrain(strain)) return WithRedSymbol(head, symbol, rest);
  return {TRun{head + symbol + rest}};
}

std::string UTFCard(std::string_view s) {
  if (s.size() < 2) return std::string(s);
  const model::tTrump suit = model::SuitFromChar(s.substr(0, 1));
  // The suit letter is read and shown with the English notation, whatever the language.
  return UTFTrump(suit, model::EnglishNotation()) + std::string(s.substr(1));
}

std::string LangScore(std::string_view s, const TSheetWords& words) {
  if (s.substr(0, 2) == "NS") return words.textNS + std::string(s.substr(2));
  if (s.substr(0, 2) == "EW") return words.textEW + std::string(s.substr(2));
  return std::string(s);
}

std::string VulLang(int vul, const TSheetWords& words) {
  switch (vul) {
    case model::VulNone:
      return words.Tr("None");
    case model::VulNS:
      return words.sideNS;
    case model::VulEW:
      return words.sideEW;
    case model::VulBoth:
      return words.Tr("Both");
    default:
      return "?";
  }
}

std::string TwoTeams(model::handtype h, const TSheetWords& words) {
  const auto& names = words.notation.seatNames;
  if (h == model::North || h == model::South) {
    return FirstCharacter(names[model::North]) + FirstCharacter(names[model::South]);
  }
  return FirstCharacter(names[model::East]) + FirstCharacter(names[model::West]);
}

std::string NewAlert(std::string_view S) {
  std::string text(S);
  const std::size_t colon = text.find(':');
  // A colon at index 0 is not taken as a number mark; "1:Stayman" becomes "(1) Stayman".
  if (colon != std::string::npos && colon >= 1) {
    text = "(" + text.substr(0, colon) + ") " + text.substr(colon + 1);
  }
  return SymbolsFromEscapes(std::move(text));
}

std::string EqualtoParens(std::string_view s) {
  const std::size_t first = s.find('=');
  if (first == std::string_view::npos) return std::string(s);
  const std::size_t second = s.find('=', first + 1);
  if (second == std::string_view::npos) return std::string(s);
  // "2C=12=x" becomes "2C(12)x"; a text with fewer than two "=" is returned unchanged.
  return std::string(s.substr(0, first)) + "(" +
         std::string(s.substr(first + 1, second - first - 1)) + ")" +
         std::string(s.substr(second + 1));
}

std::string ShortName(std::string_view s) {
  std::string name(s);
  std::size_t count = CharacterCount(name);
  if (count <= 24) return name;
  // Drop characters from the front until 24 are left.
  std::size_t at = 0;
  // Steps over whole UTF-8 characters, so the cut never splits one. A 30-character name loses its
  // first 6 characters, then everything up to its first blank, so it may end shorter than 24.
  while (count > 24) {
    at += FirstCharacter(std::string_view(name).substr(at)).size();
    --count;
  }
  name.erase(0, at);
  const std::size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(blank + 1);
}

std::string NoteRowText(std::string_view note) {
  std::string number, text(note);
  // The session's entries: the note number in two digits, "=" (or ":") and the text.
  const std::size_t mark = text.find_first_of("=:");
  // A mark at index 0 is left in the text; "01=Stayman" gives number "01" and text "Stayman".
  if (mark != std::string::npos && mark > 0) {
    number = text.substr(0, mark);
    text.erase(0, mark + 1);
  }
  // A text that still starts with its own number ("1:Stayman") gives that number once.
  const std::size_t colon = text.find(':');
  // Applies only when everything before the colon is digits or blanks, since find_first_not_of
  // then returns the colon's position or later (npos included). "01=3:Stayman" ends with number
  // "3".
  if (colon != std::string::npos && colon > 0 && text.find_first_not_of("0123456789 ") >= colon) {
    number = text.substr(0, colon);
    text.erase(0, colon + 1);
  }
  // After trimming, leading zeros are removed but one digit always stays: "01" becomes "1" and
  // "00" becomes "0".
  number = model::Trim(number);
  while (number.size() > 1 && number[0] == '0') number.erase(0, 1);
  if (number.empty()) return SymbolsFromEscapes(text);
  return "(" + number + ") " + SymbolsFromEscapes(model::Trim(text));
}

std::vector<TRun> CallRuns(std::string_view input, const TSheetWords& words) {
  std::string call = model::Trim(input);
  std::size_t at = 0, length = 0;
  // The note mark is looked for in the whole call before the call is split, and it decides below
  // how "$15" and the mark are shown.
  const bool hasNote = FindNoteMark(call, at, length);

  std::string level, rest;
  model::tTrump strain = model::InvalidStrain;
  if (model::StartsWithNoCase(call, "Pass")) {
    // The prefix match ignores case, but only an exact "Pass" is replaced by the language's pass
    // word.
    rest = ReplaceAll(call, "Pass", words.notation.passWord);
  } else if (!call.empty() && call[0] == 'X') {
    rest = call;
  } else if (call == "AP") {
    rest = words.Tr("All Pass");
  } else if (call == "D") {
    rest = "X";
  } else if (call == "R") {
    rest = "XX";
  } else if (call.size() >= 2 && call[0] >= '1' && call[0] <= '7' &&
             model::SuitFromChar(call.substr(1, 1)) != model::InvalidStrain) {
    level = call.substr(0, 1);
    strain = model::SuitFromChar(call.substr(1, 1));
    std::size_t after = 2;
    if (strain == model::NoTrump && call.size() > 2 && (call[2] == 'T' || call[2] == 't')) {
      after = 3;
    }
    rest = call.substr(after);
  } else {
    rest = call;
  }

  // Order matters. Without a note, "$15" becomes "#"; with a note it is removed first. Then, for
  // "1C=3=", the rest "=3=" is turned into "(3)" after the club symbol.
  rest = ReplaceAll(std::move(rest), "$15", hasNote ? "" : "#");
  if (hasNote) rest = EqualtoParens(rest);

  if (strain == model::InvalidStrain) return {TRun{rest}};
  const std::string symbol = model::SuitSymbol(strain, words.notation);
  if (IsRedStrain(strain)) return WithRedSymbol(level, symbol, rest);
  return {TRun{level + symbol + rest}};
}

TRgb SuitCellColour(model::tTrump strain, bool fourColours) {
  switch (strain) {
    case model::Clubs:
      // With four colours, clubs turn green and diamonds blue. Hearts stay red and no-trump navy
      // either way, and spades and anything else are black.
      return fourColours ? TRgb{0x00, 0x80, 0x00} : kBlack;
    case model::Diamonds:
      return fourColours ? TRgb{0x00, 0x00, 0xFF} : kSuitRed;
    case model::Hearts:
      return kSuitRed;
    case model::NoTrump:
      return TRgb{0x00, 0x00, 0x80};
    default:
      return kBlack;
  }
}

TCell SuitSymbolCell(model::tTrump strain, bool fourColours, const model::Notation& notation) {
  TCell cell;
  cell.SetText(" " + model::SuitSymbol(strain, notation));
  cell.bold = true;
  cell.size = strain == model::NoTrump ? 8 : 10;
  cell.colour = SuitCellColour(strain, fourColours);
  return cell;
}

}  // namespace zarvo::print
