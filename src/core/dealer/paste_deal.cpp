/*
 * Reads pasted clipboard text into a HandPattern. PasteDealRecord picks one of three forms: a deal
 * line by its length and seat prefix, a diagram with suit symbols when a spade symbol appears, or
 * a diagram laid out in lines. Both diagram readers share a DiagramReader. It places each rank
 * with Place and does not advance the current hand, turns any other character into an "Illegal
 * character" message, and stops after four of them. CheckPastedDeal then reports a total other
 * than 52 cards, or a suit that is not complete.
 */
#include "dealer/paste_deal.h"

#include "model/ascii_text.h"

namespace zarvo::dealer {

namespace {

// Only the first 800 bytes of the clipboard are read.
constexpr size_t kMaxPaste = 800;
// Both diagram readers stop after four illegal characters, so text that is no diagram gives at
// most four such messages.
constexpr int kMaxIllegal = 4;
/// North, West, East, South: the order of the diagrams.
constexpr model::handtype kDiagramOrder[] = {model::North, model::West, model::East, model::South};

/// Length of the UTF-8 sequence starting at text[i]; 0 when it is not well formed.
size_t SequenceLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
  // 11110xxx gives 4. Any other lead byte, such as a stray continuation byte, gives 0. So does a
  // sequence that runs past the end or has a following byte that is not 10xxxxxx.
  size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The next search starts after the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

/// Reads the characters of the diagram forms; counts illegal characters.
struct DiagramReader {
  HandPattern& pattern;
  std::vector<std::string>& messages;
  int illegal = 0;

  bool Stopped() const { return illegal >= kMaxIllegal; }
  /// Places or reports the character at text[i]; returns its length in bytes.
  size_t Read(model::handtype seat, model::TSuit suit, std::string_view text, size_t i) {
    char c = text[i];
    // A '1' is read as a ten, so "10" becomes T followed by a '0', which both readers strip or
    // skip.
    if (c == '1') c = 'T';
    // Only 2 to 9 and T, J, Q, K, A reach RankFromChar; every other character gives rank 0 and is
    // reported.
    const int rank =
        (c >= '2' && c <= '9') || std::string_view("TJQKA").find(c) != std::string_view::npos
            ? model::RankFromChar(c)
            : 0;
    if (rank >= 2) {
      // Passing false for `advance` keeps the seat the diagram gives, even when that hand reaches
      // 13 cards.
      pattern.Place(seat, suit, rank, false);
      return 1;
    }
    const size_t length = SequenceLength(text, i);
    // A malformed byte is shown as "?" and skipped as one byte, so reading always moves forward.
    const std::string shown = length == 0 ? "?" : std::string(text.substr(i, length));
    messages.push_back("Illegal character \"" + shown + "\"");
    ++illegal;
    return length == 0 ? 1 : length;
  }
};

void ReadSymbolDiagram(HandPattern& pattern, std::string text, std::vector<std::string>& messages) {
  std::string cleaned;
  for (char c : text) {
    // Line breaks, tabs, blanks and the zero of "10" are dropped, which leaves one run of suit
    // marks and ranks.
    if (c != '\r' && c != '\n' && c != '\t' && c != ' ' && c != '0') cleaned += c;
  }
  // Suit symbols become the letters S, H, D and C (the text was upper-cased before). "NONE", which
  // stands for an empty suit, is removed.
  ReplaceAll(cleaned, "\u2660", "S");
  ReplaceAll(cleaned, "\u2665", "H");
  ReplaceAll(cleaned, "\u2666", "D");
  ReplaceAll(cleaned, "\u2663", "C");
  ReplaceAll(cleaned, "NONE", "");
  DiagramReader reader{pattern, messages};
  int hand = -1;
  model::TSuit suit = model::Spades;
  for (size_t i = 0; i < cleaned.size() && !reader.Stopped();) {
    const char c = cleaned[i];
    // The position in "CDHS" is the suit index: clubs 0 up to spades 3.
    const size_t letter = std::string_view("CDHS").find(c);
    if (letter != std::string_view::npos) {
      suit = static_cast<model::TSuit>(letter);
      // Each spade mark opens the next hand in kDiagramOrder; a fifth one ends reading.
      if (suit == model::Spades) ++hand;
      ++i;
      if (hand > 3) break;
      continue;
    }
    if (hand < 0) {
      ++i;  // text before the first hand, such as a title
      continue;
    }
    i += reader.Read(kDiagramOrder[hand], suit, cleaned, i);
  }
}

void ReadSuitText(DiagramReader& reader, model::handtype seat, model::TSuit suit,
                  std::string_view text) {
  for (size_t i = 0; i < text.size() && !reader.Stopped();) {
    const char c = text[i];
    if (c == '-' || c == ' ' || c == '\t' ||
        std::string_view("0CDHS").find(c) != std::string_view::npos) {
      ++i;
    } else if (text.substr(i).starts_with("\u2014")) {
      i += 3;
    } else {
      i += reader.Read(seat, suit, text, i);
    }
  }
}

void ReadLineDiagram(HandPattern& pattern, const std::string& text,
                     std::vector<std::string>& messages) {
  std::vector<std::string> lines;
  // Blank lines are dropped, so spacing between the blocks does not shift which suit a line
  // belongs to.
  for (std::string line : model::SplitAt(text, '\n')) {
    line = model::Trim(line);
    if (!line.empty()) lines.push_back(line);
  }
  DiagramReader reader{pattern, messages};
  for (size_t n = 0; n < lines.size() && n < 12 && !reader.Stopped(); ++n) {
    // Suits run from spades down: n = 6 gives Spades − 2, which is diamonds.
    const auto suit = static_cast<model::TSuit>(model::Spades - n % 4);
    const std::string& line = lines[n];
    if (n >= 4 && n < 8) {
      // West's suit, then East's after a blank or a tab.
      const size_t gap = line.find_first_of(" \t");
      ReadSuitText(reader, model::West, suit, line.substr(0, gap));
      // East's part keeps its leading blank, which ReadSuitText skips.
      if (gap != std::string::npos) ReadSuitText(reader, model::East, suit, line.substr(gap));
    } else {
      ReadSuitText(reader, n < 4 ? model::North : model::South, suit, line);
    }
  }
}

void CheckPastedDeal(const HandPattern& pattern, std::vector<std::string>& messages) {
  // With a wrong total the check stops at one message; the per-suit check runs only on 52 cards.
  if (pattern.TotalCards() != 52) {
    messages.emplace_back("All 52 cards were not dealt");
    return;
  }
  const model::THandSuitArray deal = pattern.Holdings();
  for (int suit = model::Spades; suit >= model::Clubs; --suit) {
    model::Holding all = 0;
    int count = 0;
    for (int seat = 0; seat < 4; ++seat) {
      all |= deal[seat][suit];
      count += model::HoldingLength(deal[seat][suit]);
    }
    // The four holdings must together cover kFullSuit and have lengths that add up to 13. A card
    // held twice leaves a card missing from the union while the lengths still add up to 13, so the
    // suit is reported.
    if (all != model::kFullSuit || count != 13) {
      static constexpr const char* kSuitNames[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
      messages.push_back(std::string("Invalid deal - file not saved.") + " - " + kSuitNames[suit]);
    }
  }
}

}  // namespace

std::vector<std::string> PasteDealRecord(HandPattern& pattern, std::string_view clipboard) {
  std::vector<std::string> messages;
  std::string text(clipboard.substr(0, kMaxPaste));
  text = model::Trim(model::UpperAscii(text));
  const size_t length = text.size();
  // A colon as the second character is read as a seat prefix such as "N:".
  const bool colon = length > 1 && text[1] == ':';
  // A deal line without a prefix is 67 or 71 characters long; with the two-character prefix it is
  // 69 or 73. A deal line without a prefix gets "N:" put in front.
  if (((length == 69 || length == 73) && colon) || length == 67 || length == 71) {
    const model::DealTextResult read = model::ReadDealStr(colon ? text : "N:" + text);
    pattern.Clear();
    // When ReadDealStr rejects the line, the pattern stays empty and CheckPastedDeal reports the
    // missing cards.
    if (read.valid) pattern.SetDeal(read.holdings);
  } else if (colon) {
    // This return skips the deal check, and the pattern is left as it was before the paste.
    messages.push_back("Pasted line is too short \"" + text + "\"");
    return messages;
  } else if (text.find("\u2660") != std::string::npos) {
    pattern.Clear();
    ReadSymbolDiagram(pattern, text, messages);
  } else {
    pattern.Clear();
    ReadLineDiagram(pattern, text, messages);
  }
  CheckPastedDeal(pattern, messages);
  return messages;
}

}  // namespace zarvo::dealer
