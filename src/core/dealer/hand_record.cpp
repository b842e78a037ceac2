/*
 * Builds the plain-text hand record as one string with CR LF line ends. HandRecord appends the
 * blocks in order: a title line from the Event, Site and Date tags, the board, dealer and
 * vulnerability rows, North's hand, West and East side by side suit by suit, South's hand, the
 * auction grid and the numbered notes. The anonymous helpers each append one block to the same
 * output string. Widths are counted in characters rather than bytes, so three-byte suit symbols
 * take one column like a letter.
 */
#include "dealer/hand_record.h"

#include "files/comments.h"
#include "model/ascii_text.h"

namespace zarvo::dealer {

namespace {

const char* const kNewLine = "\r\n";

size_t CharCount(const std::string& text) {
  size_t count = 0;
  // Every byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character, so a
  // three-byte suit symbol adds 1 to the count.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::string SuitLine(const files::TFillRecord& record, model::handtype seat, model::TSuit suit,
                     const model::Notation& notation) {
  const std::string ranks = model::ForeignSuitStr(record.Holdings[seat][suit], notation);
  // A suit with no cards shows "-" after its symbol, so no suit line is left bare.
  return model::SuitSymbol(suit) + " " + (ranks.empty() ? "-" : ranks);
}

void AddSingleHand(std::string& out, const files::TFillRecord& record, model::handtype seat,
                   const model::Notation& notation) {
  // Twelve blanks set North's and South's hands in from the left edge, where West's column starts.
  const std::string indent(12, ' ');
  out += indent + notation.seatNames[seat] + kNewLine;
  for (int suit = model::Spades; suit >= model::Clubs; --suit)
    out += indent + SuitLine(record, seat, suit, notation) + kNewLine;
}

/// The call of a stored auction as the grid shows it, with symbols.
std::string CallText(const std::string& call, const model::Notation& notation) {
  return model::ConvertSuitSyms(model::FormatBid(call, false, notation));
}

void AddAuction(std::string& out, const files::TFillRecord& record, model::handtype bottom,
                const model::Notation& notation) {
  const std::vector<std::string>& list = record.BidList;
  if (list.size() < 2) return;
  // The first entry of the bid list names the first caller by its initial letter, read
  // upper-cased; an empty entry or an unknown letter falls back to the record's dealer.
  int first = model::SeatIndex(model::AsciiUpper(list[0].empty() ? '?' : list[0][0]));
  if (first < 0) first = record.Dealer;
  const int leftColumn = model::NextSeat(bottom);
  // Dashes fill the columns before the first caller. Adding 4 keeps the difference non-negative: a
  // first caller one seat before the left column gives (−1 + 4) % 4 = 3 dashes, so its call lands
  // in the fourth column.
  std::vector<std::string> cells((first - leftColumn + 4) % 4, "-");
  for (size_t i = 1; i < list.size(); ++i) {
    // Entries from index 1 on are the calls; empty entries are skipped and leave no cell.
    if (!list[i].empty()) cells.push_back(CallText(list[i], notation));
  }
  out += kNewLine;
  std::string header;
  for (int c = 0; c < 4; ++c) header += PadRight(notation.seatNames[(leftColumn + c) % 4], 12);
  out += header + kNewLine;
  // Cells go four to a row under the four seat names; the last row may be shorter.
  for (size_t i = 0; i < cells.size(); i += 4) {
    std::string row;
    for (size_t c = i; c < i + 4 && c < cells.size(); ++c) row += PadRight(cells[c], 12);
    out += row + kNewLine;
  }
}

}  // namespace

std::string PadRight(const std::string& text, size_t width) {
  const size_t count = CharCount(text);
  return count >= width ? text : text + std::string(width - count, ' ');
}

std::string PadLeft(const std::string& text, size_t width) {
  const size_t count = CharCount(text);
  return count >= width ? text : std::string(width - count, ' ') + text;
}

std::string HandRecord(const files::TFillRecord& record, const std::vector<std::string>& notes,
                       model::handtype bottom, const model::Notation& notation) {
  std::string out = record.Tag(files::gcEvent) + "  -  " + record.Tag(files::gcSite) + "  -  " +
                    record.Tag(files::gcDate) + kNewLine;
  out += PadRight("Board", 10) + PadLeft(record.Tag(files::gcBoard), 8) + kNewLine;
  // Masking with 3 keeps the dealer index within the four seat names.
  out += PadRight("Dealer", 10) + PadLeft(notation.seatNames[record.Dealer & 3], 8) + kNewLine;
  out += PadRight("Vulnerable", 10) + PadLeft(record.Tag(files::gcVulnerable), 8) + kNewLine;
  out += kNewLine;
  AddSingleHand(out, record, model::North, notation);
  // East's name is right-aligned in 15 characters after West's 12, so it ends 27 characters in,
  // above East's suit lines, which start after a 26-character West column.
  out += PadRight(notation.seatNames[model::West], 12) +
         PadLeft(notation.seatNames[model::East], 15) + kNewLine;
  for (int suit = model::Spades; suit >= model::Clubs; --suit) {
    out += PadRight(SuitLine(record, model::West, suit, notation), 26) +
           SuitLine(record, model::East, suit, notation) + kNewLine;
  }
  AddSingleHand(out, record, model::South, notation);
  AddAuction(out, record, bottom, notation);
  for (const std::string& note : notes) {
    // A note without "=" is skipped. The text before "=" is read as the note number, giving 0 when
    // it is not a number. The text after it has its backslash suit codes turned into symbols.
    const size_t eq = note.find('=');
    if (eq == std::string::npos) continue;
    const int number = model::ReadInt(note.substr(0, eq), 0);
    out += "(" + std::to_string(number) + ") " +
           model::ConvertSuitSyms(files::ConvertSym(note.substr(eq + 1))) + kNewLine;
  }
  return out;
}

}  // namespace zarvo::dealer
