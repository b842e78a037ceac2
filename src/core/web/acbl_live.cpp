/*
 * Reads ACBL Live result pages, already split into lines, and hands each deal's values to a
 * DealSink keyed by a deal id. ReadAcblRecap walks a pair's recap table. Each row with a link
 * becomes a deal, whose hands come either from a hand-viewer link (ReadViewerLink) or from
 * fetching the board page through the caller's fetch function and reading it with
 * ReadAcblHandPage. ReadAcblHandRecords reads a hand-records page, cut into blocks at each
 * 'board-num' line. Both take the date and event from the "<h1>" heading, and Get4Hands checks
 * that the four marked hands form a full deal. Trouble with a part is noted in the returned
 * AcblRead's messages, and the read goes on.
 */
#include "web/acbl_live.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "formats/text_encoding.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/scoring.h"
#include "web/html_text.h"
#include "web/viewer_link.h"
#include "web/web_text.h"

namespace zarvo::web {

namespace {

using model::LowerAscii;
using model::Trim;

/// Passes the values on and keeps those of the current deal that the reader needs later.
class KeepingSink : public formats::DealSink {
 public:
  // The target must outlive this sink. Every value is forwarded to it at once, so the copy kept
  // here only serves later lookups within the same deal, such as Vulnerable in WriteResult.
  explicit KeepingSink(formats::DealSink& target) : m_target(target) {}
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    // A new id drops the previous deal's kept values, so Value never answers with a tag of another
    // deal.
    if (id != m_id) {
      m_values.clear();
      m_id = id;
    }
    // A repeated tag overwrites the kept value, but every call is still passed on to the target.
    m_values[tag] = value;
    m_target.SetValue(id, tag, value);
  }
  // Gives "" for a tag not set for the current deal.
  std::string Value(const std::string& tag) const {
    const auto it = m_values.find(tag);
    return it == m_values.end() ? std::string() : it->second;
  }

 private:
  formats::DealSink& m_target;
  int m_id = 0;
  std::map<std::string, std::string> m_values;
};

// Matches the exact forms written by VulnerabilityText, plus "All". Anything else, "None" and ""
// included, gives TVul(0).
model::TVul VulOf(const std::string& text) {
  if (text == "NS") return model::TVul(1);
  if (text == "EW") return model::TVul(2);
  if (text == "Both" || text == "All") return model::TVul(3);
  return model::TVul(0);
}

/// "None", "NS", "EW" or "Both" of a page's vulnerability text.
std::string VulnerabilityText(std::string_view text) {
  // Compared trimmed and upper-cased, so " n-s" reads as NS. BOTH or ALL anywhere wins first. The
  // NS and EW forms must match whole, so a lone "N" means NS and any unknown text falls to "None".
  const std::string v = model::UpperAscii(Trim(text));
  if (v.find("BOTH") != std::string::npos || v.find("ALL") != std::string::npos) return "Both";
  if (v == "N-S" || v == "NS" || v == "N/S" || v == "N") return "NS";
  if (v == "E-W" || v == "EW" || v == "E/W" || v == "E") return "EW";
  return "None";
}

/// The suit a line of a hand block names (clubs 0 .. spades 3), or -1.
int SuitOfLine(std::string_view line) {
  const std::string lower = LowerAscii(line);
  // Spades is tested first, so a line naming two suits counts as the first one found in this
  // order.
  if (lower.find("spade") != std::string::npos) return 3;
  if (lower.find("heart") != std::string::npos) return 2;
  if (lower.find("diam") != std::string::npos) return 1;
  if (lower.find("club") != std::string::npos) return 0;
  return -1;
}

/// The cards of a suit line's text: ranks "A".."2", "10" or "T"; other characters skipped.
model::Holding CardsOfText(std::string_view text) {
  model::Holding holding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = model::AsciiUpper(text[i]);
    // "10" is read as the ten and both characters are consumed; a "1" not followed by "0" is
    // skipped.
    if (c == '1' && i + 1 < text.size() && text[i + 1] == '0') {
      holding |= model::RankBitFromChar('T');
      ++i;
    } else if ((c >= '2' && c <= '9') || c == 'T' || c == 'J' || c == 'Q' || c == 'K' || c == 'A') {
      // A letter inside a word is no card ("Void" has none of these, "Both" neither).
      const bool alone =
          (i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1]))) &&
          (i + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 1])));
      // Rank bits are OR-ed in, so a rank repeated in the text counts once.
      if (alone) holding |= model::RankBitFromChar(c);
    }
  }
  return holding;
}

/// The number at the first digit of the text; 0 when none.
int LeadingNumber(std::string_view text) {
  // Without a digit d is npos and the loop never runs, giving 0. Digits stop being added once n
  // reaches 100000: "Board 12:" gives 12, but "1234567" gives 123456.
  const size_t d = text.find_first_of("0123456789");
  int n = 0;
  for (size_t i = d; i != std::string_view::npos && i < text.size() && n < 100000; ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

/// The page's heading: the first "<h1>" line from `from` on.
std::optional<size_t> FindHeading(const std::vector<std::string>& lines, size_t from) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find("<h1>") != std::string::npos) return i;
  }
  return std::nullopt;
}

/// The session's date and event from the heading and the line after it.
void ReadHeading(const std::vector<std::string>& lines, size_t h, AcblRead& read) {
  // The date is "?" when the heading does not read. The event is the title from the next line, up
  // to "</h2>", and then the heading text after " - ": title "Pairs" and heading "... - Session 2"
  // give "Pairs  -  Session 2".
  const std::string heading = GetTag(lines[h]);
  read.date = AcblHeadingDate(heading).value_or("?");
  std::string title;
  if (h + 1 < lines.size()) {
    const std::string& next = lines[h + 1];
    const size_t end = next.find("</h2>");
    title = GetTag(end == std::string::npos ? next : next.substr(0, end));
  }
  const size_t dash = heading.find(" - ");
  read.event = title;
  if (dash != std::string::npos) read.event += "  -  " + heading.substr(dash + 3);
}

/// The text of every "<td>" of a row, up to its "</td>".
std::vector<std::string> RowCells(std::string_view row) {
  // A cell starts after the '>' of each "<td" (attributes allowed). A cell without "</td>" runs to
  // the row's end and ends the scan. Cell text keeps its inner markup; callers strip it with
  // GetTag.
  std::vector<std::string> cells;
  size_t pos = 0;
  while (true) {
    const size_t open = row.find("<td", pos);
    if (open == std::string_view::npos) break;
    const size_t start = row.find('>', open);
    if (start == std::string_view::npos) break;
    const size_t close = row.find("</td>", start);
    cells.emplace_back(
        row.substr(start + 1, (close == std::string_view::npos ? row.size() : close) - start - 1));
    if (close == std::string_view::npos) break;
    pos = close + 5;
  }
  return cells;
}

/// The address of a link in a cell: the hand viewer's when the cell has one, else the first
/// "https:" (or "http:") address, to the quote that closes it.
std::string CellLink(std::string_view cell) {
  // A hand-viewer address is preferred, backed up to the "http" before "handviewer". Otherwise the
  // first https, then http, address is used. Failing both, the text 6 characters past "href=" is
  // used, skipping its opening quote. The address is cut at the first '>' and then at the last
  // quote, and "&amp;" becomes "&".
  size_t start = cell.find("handviewer");
  if (start != std::string_view::npos) {
    const size_t scheme = cell.rfind("http", start);
    start = scheme == std::string_view::npos ? start : scheme;
  } else {
    start = cell.find("https:");
    if (start == std::string_view::npos) start = cell.find("http:");
  }
  if (start == std::string_view::npos) {
    start = cell.find("href=");
    if (start == std::string_view::npos) return {};
    start += 6;
  }
  const size_t gt = cell.find('>', start);
  const std::string_view head =
      cell.substr(start, gt == std::string_view::npos ? cell.size() - start : gt - start);
  const size_t quote = head.find_last_of("\"'");
  return ReplaceAll(std::string(quote == std::string_view::npos ? head : head.substr(0, quote)),
                    "&amp;", "&");
}

/// The score of a score cell: "PASS" 0, otherwise its number.
std::optional<int> ScoreOfCell(const std::string& text) {
  // "pass" in any case scores 0. An unreadable text gives nothing, and a fractional value is
  // truncated toward zero.
  if (model::UpperAscii(text) == "PASS") return 0;
  double value = 0;
  if (!model::ReadNumber(text, value)) return std::nullopt;
  return static_cast<int>(value);
}

class RecapReader {
 public:
  RecapReader(const std::vector<std::string>& lines, formats::DealSink& sink,
              const AcblPageFetch& fetch)
      : m_lines(lines), m_sink(sink), m_fetch(fetch) {}

  AcblRead Read() {
    // The heading is looked for only from line kAcblMinimumLines - 1 on. Without it the page
    // counts as not downloaded, and result keeps its default.
    const auto h = FindHeading(m_lines, kAcblMinimumLines - 1);
    if (!h) {
      m_read.messages.push_back(host::Tr(kWebFileNotDownloaded));
      return m_read;
    }
    ReadHeading(m_lines, *h, m_read);
    size_t line = *h + 1;
    // The pair's direction comes from the first "orange-text" line after the heading. When the
    // first of its text's last two characters is 'E' it is "EW", otherwise "NS"; with no such line
    // it stays "NS".
    for (; line < m_lines.size(); ++line) {
      if (m_lines[line].find("orange-text") == std::string::npos) continue;
      const std::string& pair = m_lines[line];
      const size_t span = pair.find("orange-text");
      const size_t gt = pair.find('>', span);
      const std::string text =
          gt == std::string::npos ? "" : GetTag(pair.substr(gt + 1, pair.find('<', gt) - gt - 1));
      const std::string last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
      m_direction = !last.empty() && last[0] == 'E' ? "EW" : "NS";
      break;
    }
    std::string rest;
    // Trimmed lines from the heading on are joined, so the table searches below cross line ends.
    for (size_t i = *h; i < m_lines.size(); ++i) rest += Trim(m_lines[i]) + "\n";
    size_t table = rest.find("<table");
    // The first table after the heading is skipped; rows are read from the second one only.
    if (table != std::string::npos) table = rest.find("<table", table + 1);
    if (table == std::string::npos) {
      m_read.messages.push_back(host::Tr(kWebFileNotDownloaded));
      return m_read;
    }
    const size_t end = rest.find("</table>", table);
    // Without "</table>", end is npos and substr takes the rest of the text.
    const std::string body = rest.substr(table, end == std::string::npos ? end : end - table);
    // Rows are cut at each "<tr", and only rows holding "href=" are read, so rows without links
    // add no deal.
    for (size_t row = body.find("<tr"); row != std::string::npos;) {
      const size_t next = body.find("<tr", row + 3);
      const std::string_view text =
          std::string_view(body).substr(row, next == std::string::npos ? next : next - row);
      if (text.find("href=") != std::string_view::npos) ReadRow(RowCells(text));
      row = next;
    }
    // The read counts as done even when some rows only added messages.
    m_read.result = 1;
    return m_read;
  }

 private:
  void ReadRow(const std::vector<std::string>& cells) {
    // Rows with under two cells are skipped before an id is taken, so ids number only the rows
    // read.
    if (cells.size() < 2) return;
    const int id = ++m_read.deals;
    KeepingSink sink(m_sink);
    sink.SetValue(id, "Event", m_read.event);
    sink.SetValue(id, "Date", m_read.date);
    // When the first cell's text holds "Play", that cell carries the viewer link and the board is
    // in cell 1. Otherwise the board cell itself carries the link.
    const bool viewer = GetTag(cells[0]).find("Play") != std::string::npos;
    const size_t boardCell = viewer ? 1 : 0;
    const std::string link = CellLink(cells[viewer ? 0 : boardCell]);
    // Offsets from the board cell: 0 board, 1 contract, 2 declarer, 3 (or 4 when 3 is empty)
    // score, 5 matchpoints, 6 percentage. A missing cell reads as "".
    auto cell = [&](size_t k) {
      return boardCell + k < cells.size() ? GetTag(cells[boardCell + k]) : std::string();
    };
    // An unreadable board number is written as "0".
    const std::string board = std::to_string(model::ReadInt(cell(0), 0));
    const std::string contract =
        ParseContract(boardCell + 1 < cells.size() ? cells[boardCell + 1] : "");
    const std::string declarer = model::UpperAscii(cell(2));
    std::string scoreText = cell(3);
    if (scoreText.empty()) scoreText = cell(4);
    std::optional<int> scoreNS = ScoreOfCell(scoreText);
    // Scores on the page are the pair's own, so for an EW pair they are negated: 420 becomes -420
    // for NS.
    if (scoreNS && m_direction == "EW") scoreNS = -*scoreNS;

    if (viewer) {
      ViewerLinkContext context;
      context.id = id;
      context.scoreNS = scoreNS;
      const ViewerLinkRead hand = ReadViewerLink(link, sink, context);
      if (!hand.ok) m_read.messages.push_back(hand.message);
    } else {
      ReadHandOfBoard(link, id, sink);
    }
    // These are written after the hand so that the hand's Vulnerable value is already kept for
    // WriteResult.
    sink.SetValue(id, "Board", board);
    sink.SetValue(id, "Contract", contract);
    sink.SetValue(id, "Declarer", declarer);
    WriteResult(sink, id, contract, declarer, scoreNS);
    // Score keeps the page's text with the direction in front, e.g. "EW 420".
    sink.SetValue(id, "Score", m_direction + " " + scoreText);
    sink.SetValue(id, "Scoring", "MP");
    sink.SetValue(id, "ScoreMP", m_direction + " " + cell(5));
    sink.SetValue(id, "ScorePercentage", m_direction + " " + cell(6));
    sink.SetValue(id, "Link", link);
  }

  void ReadHandOfBoard(const std::string& link, int id, KeepingSink& sink) {
    // Only the part from "/event" on is handed to the fetch. A link without it, a missing fetch or
    // an unreadable page adds the not-downloaded message.
    const size_t event = link.find("/event");
    std::optional<std::string> page;
    if (event != std::string::npos && m_fetch) page = m_fetch(link.substr(event));
    if (!page || !ReadAcblHandPage(formats::SplitLines(*page), id, sink, std::nullopt)) {
      m_read.messages.push_back(host::Tr(kWebFileNotDownloaded));
    }
  }

  static void WriteResult(KeepingSink& sink, int id, const std::string& contractText,
                          const std::string& declarerText, std::optional<int> scoreNS) {
    const model::TBid contract = model::StrToBid(contractText);
    const int seat = declarerText.empty() ? -1 : model::SeatIndex(declarerText[0]);
    // A passed-out board gets Result "0". Any other contract needs a contract bid, a declarer seat
    // 0..3 and a score, or no Result is written.
    if (contract == model::kBidPass) {
      sink.SetValue(id, "Result", "0");
      return;
    }
    if (!model::IsContractBid(contract) || seat < 0 || seat > 3 || !scoreNS) return;
    const auto declarer = static_cast<model::handtype>(seat);
    // The vulnerability comes from the Vulnerable value kept for this deal; if it was never set,
    // "" reads as none.
    const bool vul = model::IsVulnerable(VulOf(sink.Value("Vulnerable")), declarer);
    // The NS score is kept as it is when the declarer's SideCode is 1 and negated otherwise.
    // Result is "?" when TricksFromScore finds no trick count.
    const auto tricks = TricksFromScore(contract, declarer, vul,
                                        model::SideCode(declarer) == 1 ? *scoreNS : -*scoreNS);
    sink.SetValue(id, "Result", tricks ? std::to_string(*tricks) : "?");
  }

  const std::vector<std::string>& m_lines;
  formats::DealSink& m_sink;
  const AcblPageFetch& m_fetch;
  AcblRead m_read;
  std::string m_direction = "NS";
};

}  // namespace

std::optional<std::string> AcblHeadingDate(std::string_view heading) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The first 12 characters must have the form "Mmm dd, yyyy" with the comma at index 6; shorter
  // text fails the size check.
  const std::string text = Trim(heading).substr(0, 12);
  if (text.size() < 12 || text[6] != ',') return std::nullopt;
  int month = 0;
  for (int m = 0; m < 12; ++m) {
    // The month is matched on its first three letters, in any case.
    if (model::EqualNoCase(text.substr(0, 3), kMonths[m])) month = m + 1;
  }
  const int day = model::ReadInt(text.substr(4, 2), 0);
  const int year = model::ReadInt(text.substr(8, 4), 0);
  // The day is only checked to lie in 1..31, not against its month's length. The result is written
  // as "yyyy.mm.dd".
  if (month == 0 || day < 1 || day > 31 || year < 1900) return std::nullopt;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", year, month, day);
  return std::string(buffer);
}

std::string GetTag(std::string_view html) {
  // Tags are stripped first, then HTML entities decoded, then the text trimmed.
  return Trim(DecodeHtmlEntities(CleanInnerText(html)));
}

std::string ParseContract(std::string_view cell) {
  const std::string text = LowerAscii(GetTag(cell));
  // The level is the first digit 1..7 of the text. "pass" anywhere, or no such digit, gives
  // "Pass".
  const size_t digit = text.find_first_of("1234567");
  if (text.find("pass") != std::string::npos || digit == std::string::npos) return "Pass";
  std::string contract(1, text[digit]);
  // The strain is searched in the raw cell, markup included, and "N" is the fallback when no suit
  // word is found. Then "xx" anywhere gives "XX", and any other 'x' gives "X": "4 spade x" gives
  // "4SX".
  const std::string lower = LowerAscii(cell);
  if (lower.find("spade") != std::string::npos) {
    contract += "S";
  } else if (lower.find("heart") != std::string::npos) {
    contract += "H";
  } else if (lower.find("diam") != std::string::npos) {
    contract += "D";
  } else if (lower.find("club") != std::string::npos) {
    contract += "C";
  } else {
    contract += "N";
  }
  if (text.find("xx") != std::string::npos) {
    contract += "XX";
  } else if (text.find('x') != std::string::npos) {
    contract += "X";
  }
  return contract;
}

std::optional<model::THandSuitArray> Get4Hands(const std::vector<std::string>& lines,
                                               std::size_t from) {
  static const std::pair<const char*, model::handtype> kMarkers[] = {
      {"<!-- north hand -->", model::North},
      {"<!-- east hand -->", model::East},
      {"<!-- south hand -->", model::South},
      {"<!-- west hand -->", model::West}};
  model::THandSuitArray hands{};
  for (const auto& [marker, seat] : kMarkers) {
    // Each seat's search restarts at from, so the markers may come in any order.
    size_t i = from;
    while (i < lines.size() && lines[i].find(marker) == std::string::npos) ++i;
    if (i == lines.size()) return std::nullopt;
    int suits = 0;
    bool seen[4] = {false, false, false, false};
    // Lines that name no suit, or a suit already read for this seat, are skipped until four suits
    // are found.
    for (size_t k = i; k < lines.size() && suits < 4; ++k) {
      // The marker's own line may carry the first suit after it.
      std::string_view line = lines[k];
      // On the marker's own line, only the text after the marker counts.
      if (k == i) line = line.substr(line.find(marker) + std::strlen(marker));
      const int suit = SuitOfLine(line);
      if (suit < 0 || seen[suit]) continue;
      seen[suit] = true;
      hands[seat][suit] = CardsOfText(GetTag(line));
      ++suits;
    }
    if (suits < 4) return std::nullopt;
  }
  // No card may be held by two seats.
  for (int suit = 0; suit < 4; ++suit) {
    model::Holding all = 0;
    for (int seat = 0; seat < 4; ++seat) {
      if (all & hands[seat][suit]) return std::nullopt;
      all |= hands[seat][suit];
    }
  }
  // Each seat needs exactly 13 cards; with the overlap check above, that makes a full 52-card
  // deal.
  for (int seat = 0; seat < 4; ++seat) {
    int cards = 0;
    for (int suit = 0; suit < 4; ++suit) cards += model::HoldingLength(hands[seat][suit]);
    if (cards != 13) return std::nullopt;
  }
  return hands;
}

bool ReadAcblHandPage(const std::vector<std::string>& lines, int id, formats::DealSink& sink,
                      std::optional<int> /*scoreNS*/) {
  // The search for "Dlr: " starts at index 99, so a dealer line before it is never seen.
  size_t i = 99;
  while (i < lines.size() && lines[i].find("Dlr: ") == std::string::npos) ++i;
  if (i >= lines.size()) return false;
  const std::string& dlr = lines[i];
  const size_t at = dlr.find("Dlr: ") + 5;
  const int dealer = at < dlr.size() ? model::SeatIndex(model::AsciiUpper(dlr[at])) : -1;
  std::string vul = "None";
  // The vulnerability is read from the following line, between "Vul: " and the next '<'; it stays
  // "None" without it.
  if (i + 1 < lines.size()) {
    const std::string& v = lines[i + 1];
    const size_t vat = v.find("Vul: ");
    if (vat != std::string::npos)
      vul = VulnerabilityText(v.substr(vat + 5, v.find('<', vat) - vat - 5));
  }
  // The hand markers are searched from the dealer line on.
  const auto hands = Get4Hands(lines, i);
  if (dealer < 0 || dealer > 3 || !hands) return false;
  sink.SetValue(id, "Dealer", model::HandtoStr(static_cast<model::handtype>(dealer)));
  sink.SetValue(id, "Vulnerable", vul);
  // The Deal text is built starting from North.
  sink.SetValue(id, "Deal", model::SetupDealStr(model::North, *hands));
  sink.SetValue(id, "Play", "?");
  sink.SetValue(id, "Room", "Open");
  return true;
}

AcblRead ReadAcblRecap(const std::vector<std::string>& lines, formats::DealSink& sink,
                       const AcblPageFetch& fetchHand) {
  RecapReader reader(lines, sink, fetchHand);
  return reader.Read();
}

AcblRead ReadAcblHandRecords(const std::vector<std::string>& lines, formats::DealSink& sink) {
  AcblRead read;
  const auto h = FindHeading(lines, 0);
  if (!h) {
    read.messages.push_back(host::Tr(kWebFileNotDownloaded));
    return read;
  }
  ReadHeading(lines, *h, read);
  std::vector<size_t> starts;
  for (size_t i = *h; i < lines.size(); ++i) {
    if (lines[i].find("'board-num'") != std::string::npos) starts.push_back(i);
  }
  for (size_t b = 0; b < starts.size(); ++b) {
    const size_t end = b + 1 < starts.size() ? starts[b + 1] : lines.size();
    const std::vector<std::string> block(lines.begin() + starts[b], lines.begin() + end);
    // The id is used only when the block holds a complete deal, so ids stay consecutive; an
    // incomplete board only adds a message.
    const int id = read.deals + 1;
    std::string dealer = "?";
    std::string vul = "None";
    // When several lines of a block carry "Dlr: " or "Vul: ", the last one wins.
    for (const std::string& line : block) {
      const size_t d = line.find("Dlr: ");
      if (d != std::string::npos && d + 5 < line.size()) {
        const int seat = model::SeatIndex(model::AsciiUpper(line[d + 5]));
        if (seat >= 0 && seat < 4) dealer = model::HandtoStr(static_cast<model::handtype>(seat));
      }
      const size_t v = line.find("Vul: ");
      if (v != std::string::npos) vul = VulnerabilityText(GetTag(line.substr(v + 5)));
    }
    const auto hands = Get4Hands(block);
    if (!hands) {
      read.messages.push_back("Board " + GetTag(lines[starts[b]]) + ": no complete deal");
      continue;
    }
    ++read.deals;
    sink.SetValue(id, "Event", read.event);
    sink.SetValue(id, "Site", "ACBL Live");
    sink.SetValue(id, "Date", read.date);
    sink.SetValue(id, "Scoring", "MP");
    sink.SetValue(id, "Dealer", dealer);
    sink.SetValue(id, "Vulnerable", vul);
    // The board number is the first number in the board-num line's text, e.g. "Board 7" gives "7".
    sink.SetValue(id, "Board", std::to_string(LeadingNumber(GetTag(lines[starts[b]]))));
    // The players, contract and result are not on this page, so they are written as "?".
    for (const char* tag : {"North", "East", "South", "West"}) sink.SetValue(id, tag, "?");
    sink.SetValue(id, "Contract", "?");
    sink.SetValue(id, "Result", "?");
    sink.SetValue(id, "Deal", model::SetupDealStr(model::North, *hands));
  }
  read.result = 1;
  return read;
}

}  // namespace zarvo::web
