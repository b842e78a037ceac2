/*
 * Reads the HTML hand list line by line, taking each line as one table cell, and passes tag/value
 * pairs for numbered deals to a formats::DealSink. HandListReader finds the header line and then
 * sends each cell on by its class. A "handnum" cell starts the next deal ID. Seat, result, score
 * and traveller cells set values directly. A "movie" cell goes to MovieReader, which splits its
 * URL-decoded LIN text into pairs, collects calls, cards and a claim, and in Finish writes the
 * auction, score and play. Its score uses the tricks of a result cell read earlier for the same
 * deal, else the claim, else the tricks counted from the play. Problems go to the returned
 * messages and to the optional report callback.
 */
#include "web/hand_list_reader.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "model/ascii_text.h"
#include "formats/deal_limits.h"
#include "formats/lin_reader.h"
#include "model/bids.h"
#include "model/cards.h"
#include "model/scoring.h"
#include "web/web_text.h"

namespace zarvo::web {

using model::LowerAscii;
using model::UpperAscii;

namespace {

// The LIN tags the movie reader accepts without reporting a problem. They are compared in lower
// case.
constexpr std::array<std::string_view, 21> kMovieTags = {"vg", "rs", "pn", "nt", "qx", "md", "sv",
                                                         "pg", "mb", "pc", "mc", "an", "st", "rh",
                                                         "ah", "pw", "mp", "bn", "mn", "sa", "cr"};

bool IsMovieTag(std::string_view tag) {
  return std::find(kMovieTags.begin(), kMovieTags.end(), tag) != kMovieTags.end();
}

/// A known tag other than "vg": the place where a slipped pair list can be caught again.
bool IsResyncTag(const std::string& item) {
  // Lower-casing lets "MB" or "Pc" count as known tags.
  const std::string tag = LowerAscii(item);
  return tag != "vg" && IsMovieTag(tag);
}

/// A number with "." as the decimal separator; 0 when it does not parse.
double NumberOrZero(std::string_view text) {
  double value = 0;
  return model::ReadNumber(text, value) ? value : 0.0;
}

/// The leading digits of text as a number (0 when there are none).
int LeadingNumber(std::string_view text) {
  int n = 0;
  for (char c : text) {
    // Stopping once n passes 100 keeps the value small whatever follows: "12abc" gives 12, "99999"
    // stops at 999.
    if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

/// "2020-04-24" as "2020.04.24"; other texts as they are.
std::string StoredDate(std::string text) {
  text = model::Trim(text);
  // Only a ten-character text with dashes at positions 4 and 7 is rewritten; any other date text
  // is stored as trimmed.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    text[4] = '.';
    text[7] = '.';
  }
  return text;
}

std::string TextAfterFirstBlank(std::string_view value) {
  const auto blank = value.find(' ');
  // A value with no blank is returned whole.
  return std::string(blank == std::string_view::npos ? value : value.substr(blank + 1));
}

/// A LIN call as stored: "D" a double, "R" a redouble, "P" a pass, "1N" one no-trump.
std::string RewriteCall(const std::string& upper) {
  if (upper.empty()) return upper;
  if (upper[0] == 'D') return "X" + upper.substr(1);
  if (upper[0] == 'R') return "XX" + upper.substr(1);
  if (upper == "PASS" || upper == "P" || upper == "-") return "Pass";
  if (upper.size() >= 2 && upper[1] == 'N') {
    std::string rest = upper.substr(2);
    if (!rest.empty() && rest[0] == 'T') rest.erase(0, 1);  // already "1NT"
    return upper.substr(0, 1) + "NT" + rest;
  }
  return upper;
}

bool IsCardText(const std::string& card) {
  // Needs exactly an upper-case suit letter followed by an upper-case rank character.
  return card.size() == 2 && std::string_view("SHDC").find(card[0]) != std::string_view::npos &&
         std::string_view("23456789TJQKA").find(card[1]) != std::string_view::npos;
}

}  // namespace

std::vector<std::string> HandListLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') continue;
    if (c == '\r' || c == '\n') {
      // A CR followed by LF counts as one break; a lone CR or a lone LF each make a break.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back() += c;
  }
  // Only one trailing empty line is dropped: "a\n" gives {"a"}, and empty input gives no lines.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::optional<HandListHeader> FindHandListHeader(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("Hands played by") == std::string::npos) continue;
    const auto at = line.find("username");
    // Only the first line with "Hands played by" is looked at; if it lacks "username", later lines
    // are not searched.
    if (at == std::string::npos) return std::nullopt;
    // Skips the eight letters of "username" and the two characters after them. The clamp keeps
    // substr in range on a short line.
    const std::size_t from = std::min(at + 10, line.size());
    const auto end = line.find('<', from);
    HandListHeader header;
    header.line = i;
    header.user = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
    return header;
  }
  return std::nullopt;
}

HandListCell ReadHandListCell(std::string_view line) {
  HandListCell cell;
  std::size_t search = 0;
  const auto cls = line.find("class=\"");
  if (cls != std::string_view::npos) {
    const std::size_t from = cls + 7;
    const auto end = line.find('"', from);
    cell.cls = std::string(line.substr(from, end == std::string_view::npos ? end : end - from));
    // The search for '>' starts after the class value's closing quote, so the '>' found ends the
    // tag rather than appearing inside the attribute.
    search = end == std::string_view::npos ? line.size() : end;
  }
  const auto gt = line.find('>', search);
  // With no '>' or no "</td>" the value stays empty.
  if (gt == std::string_view::npos) return cell;
  const auto close = line.find("</td>", gt + 1);
  if (close != std::string_view::npos)
    cell.value = std::string(line.substr(gt + 1, close - gt - 1));
  return cell;
}

std::string GetBBOResult(std::string_view value) {
  if (value.size() < 3 || value[0] == 'P') return "P";
  std::string r(value);
  // A no-trump result such as "3NS=" has no suit markup and is returned as it is.
  if (r[1] == 'N') return r;
  // The span openings go first, leaving texts such as red">&hearts; that the next four
  // replacements turn into suit letters.
  r = ReplaceAll(r, "<span style=\"color:", "");
  r = ReplaceAll(r, "</span>", "");
  r = ReplaceAll(r, "black\">&spades;", "S");
  r = ReplaceAll(r, "red\">&hearts;", "H");
  r = ReplaceAll(r, "red\">&diams;", "D");
  r = ReplaceAll(r, "black\">&clubs;", "C");
  return r;
}

CellResult ReadResultCell(std::string_view value) {
  const std::string r = UpperAscii(GetBBOResult(value));
  CellResult result;
  // Anything shorter than four characters after this, including the "P" of a pass-out, is read as
  // passed out.
  if (r.size() < 4) {
    result.contract = "Pass";
    result.declarer = "?";
    return result;
  }
  // Contract length: level and strain give 2, plus one per X. "4HXS-2" gives k = 3, so the
  // contract is "4HX" and the declarer is 'S'.
  const std::size_t k = r.find("XX") != std::string::npos  ? 4
                        : r.find('X') != std::string::npos ? 3
                                                           : 2;
  result.contract = r.substr(0, k);
  const char seat = k < r.size() ? r[k] : '?';
  result.declarer = model::SeatIndex(seat) >= 0 ? std::string(1, seat) : std::string("?");
  // A level outside 1..7 counts as 0. For "4HXS-2", 4 + 6 = 10 tricks, and the "-2" below takes
  // that to 8.
  int tricks = (r[0] >= '1' && r[0] <= '7' ? r[0] - '0' : 0) + 6;
  // Searching from index 1 keeps a leading sign out of the count.
  const auto plus = r.find('+', 1);
  const auto minus = r.find('-', 1);
  if (plus != std::string::npos) {
    tricks += LeadingNumber(std::string_view(r).substr(plus + 1));
  } else if (minus != std::string::npos) {
    tricks -= LeadingNumber(std::string_view(r).substr(minus + 1));
  }
  // Keeps results such as "7N+9" within 0..13.
  result.tricks = std::clamp(tricks, 0, 13);
  return result;
}

Tourney GetTourney(std::string_view value) {
  Tourney t;
  auto start = value.find("http:");
  // "https:" needs its own search because it does not contain "http:".
  if (start == std::string_view::npos) start = value.find("https:");
  std::size_t after = 0;
  if (start != std::string_view::npos) {
    const auto end = value.find('"', start);
    const std::string address(
        value.substr(start, end == std::string_view::npos ? end : end - start));
    after = end == std::string_view::npos ? value.size() : end;
    // The "|" stays only when the address has no ".com"; otherwise the link is what follows
    // ".com".
    t.teamLink = "|" + address;
    const auto com = t.teamLink.find(".com");
    if (com != std::string::npos) t.teamLink = t.teamLink.substr(com + 4);
  }
  // The name is the text between the first '>' after the address and the next '<'. With no address
  // the search starts at 0.
  const auto gt = value.find('>', after);
  if (gt != std::string_view::npos) {
    const auto lt = value.find('<', gt + 1);
    t.name =
        DecodeHtmlEntities(value.substr(gt + 1, lt == std::string_view::npos ? lt : lt - gt - 1));
  }
  return t;
}

// ---- The movie cell -------------------------------------------------------------------------

void MovieReader::StartDeal() {
  // m_claim and m_movieNotes are not reset here; Read resets them for each movie cell.
  m_noteCounter = 0;
  m_noteFlag = false;
  m_calls.clear();
  m_play.clear();
  m_dealer = -1;
  m_vul = model::VulNone;
  m_cellTricks.reset();
}

void MovieReader::Set(const std::string& tag, const std::string& value) {
  m_sink.SetValue(m_id, tag, value);
}

void MovieReader::Read(int id, std::string_view cellValue) {
  m_id = id;
  // Decoded first so that "&myhand=" and "pn|" can be found in plain text.
  std::string text = UrlDecode(cellValue);
  const auto myhand = text.find("&myhand=");
  if (myhand != std::string::npos) {
    const std::size_t from = myhand + 8;
    const auto end = text.find('"', from);
    Set("Link", text.substr(from, end == std::string::npos ? end : end - from));
  }
  // Quotes are removed only after the link has been cut out at its closing quote.
  std::erase(text, '"');
  const auto pn = text.find("pn|");
  // Everything before the first "pn|" is dropped so that the pairs line up with a tag first.
  // Without one, the whole text is read.
  if (pn != std::string::npos) text.erase(0, pn);

  const std::vector<std::string> items = model::SplitAt(text, '|');
  const std::size_t n = items.size();
  m_play.clear();
  m_claim = -1;
  m_movieNotes = 0;
  std::size_t next = 0;
  // A pair is read only when at least one more item follows its value. Text ending in "|" gives an
  // empty last item that meets this.
  for (std::size_t i = 0; i + 2 < n; i = next) {
    // The default step is one pair; ReadCall and the resynchronising branch below can move next.
    next = i + 2;
    const std::string tag = LowerAscii(items[i]);
    const std::string& value = items[i + 1];
    if (tag == "vg") {
      ReadVg(value);
    } else if (tag == "pn") {
      ReadNames(value);
    } else if (tag == "nt") {
      // Numbered by its own counter, apart from the call notes numbered in ReadCall.
      Set("Note" + std::to_string(++m_movieNotes), value);
    } else if (tag == "md") {
      ReadDeal(value);
    } else if (tag == "sv") {
      ReadVulnerability(value);
    } else if (tag == "mb") {
      ReadCall(items, i, next);
    } else if (tag == "pc") {
      const std::string card = UpperAscii(model::TrimmedView(value));
      // Only well-formed cards are kept, and no more than kMaxCardsPerDeal of them.
      if (IsCardText(card) && m_play.size() < formats::kMaxCardsPerDeal) m_play.push_back(card);
    } else if (tag == "mc") {
      // A claim that does not read as a number becomes 0.
      m_claim = std::clamp(model::ReadInt(value, 0), 0, 13);
    } else if (tag == "ah") {
      // "ah" sets the board only when it holds a blank: "Board 7" gives "7".
      if (value.find(' ') != std::string::npos) Set("Board", TextAfterFirstBlank(value));
    } else if (tag == "bn") {
      Set("Board", TextAfterFirstBlank(value));
    } else if (!IsMovieTag(tag)) {
      // The pairs slipped: the next pair starts at the known tag before or after this one.
      if (i > 0 && IsResyncTag(items[i - 1])) {
        next = i - 1;
      } else if (IsResyncTag(items[i + 1])) {
        next = i + 1;
      }
      std::string text = "Possible data problem. Key =" + items[i] + "; Value=" + value +
                         "; ID=" + std::to_string(m_id) + "\r\n";
      // The report lists every item of the cell, one a line, so the slipped pair can be seen in
      // context.
      for (const std::string& item : items) text += item + "\r\n";
      if (m_report) m_report(text);
    }
  }
  // Runs after every movie cell, so Auction, Score and Play are set even when the cell had no
  // calls or cards.
  Finish();
}

void MovieReader::ReadVg(std::string_view value) {
  const auto fields = model::SplitAt(value, ',');
  Set("Event", fields[0]);
  Set("Site", "BBO");
  if (fields.size() > 1) Set("Round", fields[1]);
  if (fields.size() > 2) {
    const char first = fields[2].empty() ? ' ' : model::AsciiUpper(fields[2][0]);
    // The first letter of the third field decides: M or P gives MP, B gives BAM, anything else,
    // blank included, gives IMP.
    Set("Scoring", first == 'M' || first == 'P' ? "MP" : first == 'B' ? "BAM" : "IMP");
  }
  if (fields.size() > 5) Set("TeamNS", fields[5]);
  if (fields.size() > 7) Set("TeamEW", fields[7]);
}

void MovieReader::ReadNames(std::string_view value) {
  const auto names = model::SplitAt(value, ',');
  // Anything other than exactly four names is ignored. The order in the cell is South, West,
  // North, East.
  if (names.size() != 4) return;
  Set("South", names[0]);
  Set("West", names[1]);
  Set("North", names[2]);
  Set("East", names[3]);
}

void MovieReader::ReadDeal(std::string_view value) {
  const auto deal = formats::ReadMd(value);
  // An unreadable deal leaves the dealer and the calls as they were.
  if (!deal) return;
  m_dealer = deal->dealer;
  // The calls restart with the dealer's letter as element 0, and the actual calls follow it;
  // Finish relies on this.
  m_calls.assign(1, model::HandtoStr(deal->dealer));
  m_noteCounter = 0;
  Set("Deal", model::SetupDealStr(deal->dealer, deal->hands));
  Set("Dealer", model::HandtoStr(deal->dealer));
}

void MovieReader::ReadVulnerability(std::string_view raw) {
  const std::string value = UpperAscii(model::TrimmedView(raw));
  std::string text = "None";
  if (value == "N") {
    text = "NS";
  } else if (value == "E") {
    text = "EW";
  } else if (value == "B" || value == "A") {
    text = "All";
  }
  m_vul = model::VulFromStr(text);
  Set("Vulnerable", text);
}

void MovieReader::ReadCall(const std::vector<std::string>& items, std::size_t i,
                           std::size_t& next) {
  const std::size_t n = items.size();
  std::string call = items[i + 1];
  // Once the limit is reached, further calls are dropped silently.
  if (m_calls.size() >= formats::kMaxCallsPerDeal) return;
  // "PPP" adds three passes and never takes a note.
  if (call == "PPP") {
    for (int k = 0; k < 3; ++k) m_calls.emplace_back("Pass");
    return;
  }
  bool explained = false;
  // An "an" pair right after the call becomes the next numbered note, and next skips past it. i+4
  // < n is the loop's own condition applied to that pair.
  if (i + 4 < n && LowerAscii(items[i + 2]) == "an") {
    ++m_noteCounter;
    m_noteFlag = true;
    Set("Note" + std::to_string(m_noteCounter), items[i + 3]);
    next = i + 4;
    explained = true;
  }
  if (call.find('!') != std::string::npos) {
    std::erase(call, '!');
    // An alerted call with no explanation gets the suffix " $15" instead of a note; the alert mark
    // itself is always removed.
    if (!explained) call += " $15";
  }
  call = RewriteCall(UpperAscii(model::TrimmedView(call)));
  // Only an "an" pair read for this call sets the flag, so the call is marked with its note
  // number: the second explained call reads e.g. "2C=2=".
  if (m_noteFlag) call += "=" + std::to_string(m_noteCounter) + "=";
  m_calls.push_back(call);
  m_noteFlag = false;
}

void MovieReader::Finish() {
  // South stands in when no "md" pair gave a dealer.
  const model::handtype dealer = m_dealer >= 0 ? m_dealer : model::South;
  model::AuctionContract contract;
  // Because element 0 is the dealer's letter, two elements mean at least one real call. The
  // auction is joined with commas.
  if (m_calls.size() >= 2) {
    std::string auction;
    for (std::size_t k = 0; k < m_calls.size(); ++k) auction += (k ? "," : "") + m_calls[k];
    Set("Auction", auction);
    contract = model::ContractOfCalls(m_calls, dealer);
  } else {
    Set("Auction", "?");
  }
  const bool passedOut = contract.contract == model::kBidPass;
  // The opening lead comes from the seat after the declarer.
  const model::handtype leader = model::NextSeat(contract.declarer);
  const formats::PlayLayout layout =
      formats::LayOutPlay(m_play, leader, model::BidStrain(contract.contract), contract.declarer);
  int tricks = 0;
  if (!passedOut) {
    // The result cell's tricks win, then a claim, then the tricks counted from the laid-out play.
    tricks = m_cellTricks ? *m_cellTricks : m_claim >= 0 ? m_claim : layout.declarerTricks;
  }
  const int score =
      passedOut ? 0
                : model::ContractScore(
                      contract.contract, contract.declarer, tricks,
                      model::IsVulnerable(static_cast<model::TVul>(m_vul), contract.declarer));
  Set("Score", std::to_string(score));
  if (m_play.size() >= 2) {
    std::string play = model::HandtoStr(leader);
    for (const std::string& cell : layout.cells) play += "," + cell;
    // "*" marks a play record shorter than the full 52 cards.
    if (layout.cards < 52) play += ",*";
    Set("Play", play);
  } else {
    Set("Play", "?");
  }
}

// ---- The list -------------------------------------------------------------------------------

namespace {

class HandListReader {
 public:
  // The movie reader's problems go through Message, so they reach the returned messages as well.
  // The lambda holds this, so the reader must not be copied or moved; ReadHandList only builds it
  // as a temporary.
  HandListReader(const std::vector<std::string>& lines, formats::DealSink& sink,
                 const MovieReader::Report& report)
      : m_lines(lines),
        m_sink(sink),
        m_report(report),
        m_movie(sink, [this](const std::string& text) { Message(text); }) {}

  HandListRead Read() {
    const auto header = FindHandListHeader(m_lines);
    // Without a header nothing is read and the sink's Finish is not called.
    if (!header) return m_result;
    m_result.header = true;
    m_result.user = UpperAscii(header->user);
    // m_index is a member because a score cell consumes the line after it.
    for (m_index = header->line + 1; m_index < m_lines.size(); ++m_index) {
      const HandListCell cell = ReadHandListCell(m_lines[m_index]);
      // The first "even" or "odd" row is the totals row that ends the list.
      if (cell.cls == "even" || cell.cls == "odd") {
        m_result.complete = true;
        break;
      }
      Handle(cell);
    }
    // The sink is told the deal count even when the list stopped before its totals row.
    m_sink.Finish(m_result.deals);
    return m_result;
  }

 private:
  void Message(const std::string& text) {
    m_result.messages.push_back(text);
    if (m_report) m_report(text);
  }

  void Set(const std::string& tag, const std::string& value) { m_sink.SetValue(m_id, tag, value); }

  void Handle(const HandListCell& cell) {
    const std::string& cls = cell.cls;
    if (cls.empty()) {
      const std::string& line = m_lines[m_index];
      // A cell spanning eleven columns holds the date of the deals that follow.
      if (line.find("colspan=\"11\"") != std::string::npos) {
        const auto gt = line.find('>');
        const auto lt = gt == std::string::npos ? gt : line.find('<', gt + 1);
        if (gt != std::string::npos) {
          m_date = StoredDate(line.substr(gt + 1, lt == std::string::npos ? lt : lt - gt - 1));
        }
      } else if (m_id > 0 && cell.value.find(':') != std::string::npos) {
        Set("Time", cell.value);
      }
    } else if (cls == "mbc") {
      // The one-letter section "m" makes StartDeal fall back to its default event name.
      m_section = "m";
    } else if (cls == "tourneyName") {
      const Tourney t = GetTourney(cell.value);
      m_teamLink = t.teamLink;
      // A repeated tourney name gets " *" to tell it apart from the one before: "Pairs", "Pairs"
      // gives "Pairs", "Pairs *", and a third "Pairs" gives "Pairs" again.
      m_section = t.name == m_section ? t.name + " *" : t.name;
    } else if (cls == "handnum") {
      StartDeal();
    } else if (m_id == 0) {
      // Cells before the first deal belong to none.
    } else if (cls == "north" || cls == "south" || cls == "east" || cls == "west") {
      std::string tag = cls;
      tag[0] = model::AsciiUpper(tag[0]);
      Set(tag, cell.value);
      // If the list's user sat East or West, the scores of this deal are read from that side; the
      // comparison is made in upper case.
      if ((cls == "east" || cls == "west") && UpperAscii(cell.value) == m_result.user) {
        m_eastWest = true;
      }
    } else if (cls == "result") {
      const CellResult r = ReadResultCell(cell.value);
      Set("Contract", r.contract);
      Set("Declarer", r.declarer);
      Set("Result", std::to_string(r.tricks));
      // A pass-out leaves no cell tricks. The movie cell must come after this cell to use them,
      // and StartDeal forgets them.
      if (r.contract != "Pass") m_movie.SetCellTricks(r.tricks);
    } else if (cls == "score" || cls == "negscore") {
      // For an East-West user the sign is turned. The next line holds the percentage or IMP
      // detail, and advancing m_index keeps the main loop from reading it again.
      Set("Score", m_eastWest ? std::to_string(-model::ReadInt(cell.value, 0)) : cell.value);
      if (m_index + 1 < m_lines.size()) {
        ++m_index;
        ScoreDetail(ReadHandListCell(m_lines[m_index]).value);
      }
    } else if (cls == "movie") {
      m_movie.Read(m_id, cell.value);
    } else if (cls == "traveller") {
      const auto at = cell.value.find("traveller=");
      if (at != std::string::npos) {
        const auto end = cell.value.find('"', at + 10);
        // The link runs from after "traveller=" to the next quote, with "&amp;" turned back into
        // "&".
        Set("Link",
            ReplaceAll(cell.value.substr(at + 10, end == std::string::npos ? end : end - at - 10),
                       "&amp;", "&"));
      }
      // A team link goes only to the first traveller after its tourneyName cell and is then
      // cleared.
      if (!m_teamLink.empty()) {
        Set("TeamLink", m_teamLink);
        m_teamLink.clear();
      }
    }
  }

  void StartDeal() {
    ++m_result.deals;
    m_id = m_result.deals;
    m_eastWest = false;
    m_movie.StartDeal();
    // Section "t" gives "BBO Tourney"; a name longer than one character is used as is; an empty
    // section or "m" gives "BBO Hands".
    const std::string event = m_section == "t"       ? "BBO Tourney"
                              : m_section.size() > 1 ? m_section
                                                     : "BBO Hands";
    Set("Event", event);
    Set("Site", "On line");
    Set("Date", m_date.empty() ? std::string("?") : m_date);
    Set("Room", "Open");
  }

  void ScoreDetail(const std::string& v) {
    const auto percent = v.find('%');
    if (percent != std::string::npos) {
      double p = NumberOrZero(v.substr(0, percent));
      // For East-West the percentage is mirrored: 62.5% becomes 37.5.
      if (m_eastWest) p = 100.0 - p;
      Set("Scoring", "MP");
      Set("ScorePercentage", model::FormatTwoDecimals(p));
    } else {
      double imps = NumberOrZero(v);
      if (m_eastWest) imps = -imps;
      Set("Scoring", "IMP");
      Set("ScoreIMP", model::FormatTwoDecimals(imps));
    }
  }

  // A reference to the caller's lines, which must outlive the reader; the same holds for m_report.
  const std::vector<std::string>& m_lines;
  formats::DealSink& m_sink;
  const MovieReader::Report& m_report;
  MovieReader m_movie;
  HandListRead m_result;
  std::size_t m_index = 0;
  int m_id = 0;
  std::string m_date;
  std::string m_section;
  std::string m_teamLink;
  bool m_eastWest = false;
};

}  // namespace

// The reader is a temporary that lives only for this call.
HandListRead ReadHandList(const std::vector<std::string>& lines, formats::DealSink& sink,
                          const MovieReader::Report& report) {
  return HandListReader(lines, sink, report).Read();
}

}  // namespace zarvo::web
