/*
 * Reads PBN text into a DealSink, one deal per ID from firstId upward. PbnLineStream drops a web
 * page's "<pre>" wrapper, and Read hands each remaining line to ReadLine, which treats blank lines
 * as deal boundaries. ReadText then acts on the current mode: tags, a tag value continued over
 * lines, an auction, a play, a table section, or a brace comment spanning lines. Tags go through
 * ProcessTag to Store, which writes them to the sink; a section gathers its lines in m_section
 * until CloseSection stores them as one value. EndDeal flushes the deal's comments, NAGs, derived
 * double-dummy table and board tags, counts the deal and resets the per-deal state.
 */
#include "formats/pbn_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

#include "model/ascii_text.h"
#include "formats/comma_text.h"
#include "formats/dd_table_text.h"
#include "formats/deal_limits.h"
#include "formats/text_encoding.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::formats {

using model::AsciiLower;
using model::AsciiUpper;
using model::EqualNoCase;
using model::IsSpaceOrControl;
using model::LowerAscii;
using model::StartsWithNoCase;
using model::TrimmedView;
using model::UpperAscii;

namespace {

// Joins section lines and NAG numbers inside stored values, so a multi-line table comes out with
// Windows line breaks whatever the file used.
constexpr std::string_view kLineBreak = "\r\n";

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t';
}

/// Empty or made of blanks and tabs only: the PBN line that separates two deals.
bool IsSemiEmpty(std::string_view line) {
  return std::all_of(line.begin(), line.end(), IsBlankChar);
}

// Puts the separator only between items, so an empty vector gives "" and a single item has no
// separator; works for vectors of std::string and std::string_view alike.
template <typename Text>
std::string Join(const std::vector<Text>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

/// Leading characters 0..32 and U+0080..U+00BF (C1 controls, no-break space and the like,
/// which hand-edited files carry in front of their lines) are not part of the line.
std::size_t SkipLeadingJunk(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    const std::size_t len = DecodeUtf8At(text, pos, cp);
    if (cp <= 32 || (cp >= 0x80 && cp <= 0xBF)) {
      pos += len;
    } else {
      break;
    }
  }
  return pos;
}

// Skips IsSpaceOrControl characters, a wider set than IsBlankChar, so line-ending controls after a
// tag or comment are passed over too.
std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsSpaceOrControl(text[pos])) ++pos;
  return pos;
}

/// The closing double quote of a PBN string opened at q1: a backslash escapes a quote or a
/// backslash. When only escaped quotes follow, the last quote of the text closes it.
std::size_t ClosingQuote(std::string_view text, std::size_t q1) {
  for (std::size_t i = q1 + 1; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  const std::size_t last = text.rfind('"');
  return last != std::string_view::npos && last > q1 ? last : std::string_view::npos;
}

/// A whole line of the form [Name "value"]: what a brace comment that was never closed
/// runs into.
bool LooksLikeTagLine(std::string_view line) {
  line = TrimmedView(line);
  if (line.size() < 5 || line.front() != '[' || line.back() != ']') return false;
  std::size_t pos = 1;
  const std::size_t nameStart = pos;
  while (pos < line.size() &&
         (std::isalnum(static_cast<unsigned char>(line[pos])) || line[pos] == '_')) {
    ++pos;
  }
  if (pos == nameStart || pos >= line.size() || line[pos] != ' ') return false;
  pos = SkipBlanks(line, pos);
  if (pos >= line.size() || line[pos] != '"') return false;
  const std::size_t close = ClosingQuote(line, pos);
  return close != std::string_view::npos && TrimmedView(line.substr(close + 1)) == "]";
}

/// A strict decimal number: optional sign, digits, optional fraction.
bool ParseNumber(std::string_view text, double& value) {
  if (text.empty()) return false;
  std::size_t pos = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    ++pos;
  }
  bool digits = false;
  double number = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    number = number * 10 + (text[pos++] - '0');
    digits = true;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    double scale = 0.1;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      number += (text[pos++] - '0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  if (!digits || pos != text.size() || !std::isfinite(number)) return false;
  value = negative ? -number : number;
  return true;
}

/// A number in its plain written form: 620, -100, 26.32.
std::string PlainNumber(double value) {
  // -0.0 compares equal to 0, so this assignment replaces it with +0. "%.15g" then prints 620 as
  // "620" and 26.32 as "26.32", with no trailing zeros.
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// The tags whose values NormaliseScore reduces to a plain number.
bool IsScoreTag(std::string_view name) {
  for (std::string_view tag : {"Score", "ScoreIMP", "ScoreMP", "ScorePercentage", "OptimumScore"}) {
    if (EqualNoCase(name, tag)) return true;
  }
  return false;
}

/// The seven tags of the deal itself, which a "#" value may not stand for.
bool IsDealTag(std::string_view name) {
  for (std::string_view tag :
       {"Dealer", "Vulnerable", "Deal", "Declarer", "Contract", "Auction", "Play"}) {
    if (EqualNoCase(name, tag)) return true;
  }
  return false;
}

/// Tag names written wholly in capitals get their usual spelling.
std::string FixCapitals(const std::string& name) {
  bool hasLetter = false;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') return name;
    if (c >= 'A' && c <= 'Z') hasLetter = true;
  }
  if (!hasLetter) return name;
  static constexpr std::pair<std::string_view, std::string_view> kKnown[] = {
      {"OPTIMUMRESULTTABLE", "OptimumResultTable"},
      {"OPTIMUMPLAYTABLE", "OptimumPlayTable"},
      {"OPTIMUMRESULT", "OptimumResult"},
      {"OPTIMUMSCORE", "OptimumScore"},
      {"SCOREIMP", "ScoreIMP"},
      {"SCOREMP", "ScoreMP"},
  };
  for (const auto& [caps, spelled] : kKnown) {
    if (name == caps) return std::string(spelled);
  }
  std::string out = name;
  for (std::size_t i = 1; i < out.size(); ++i) out[i] = AsciiLower(out[i]);
  return out;
}

/// Score values hold a plain number: "NS 620" 620, "EW 100" -100, "MP;EW 40%" -40.
bool NormaliseScore(const std::string& name, std::string& value) {
  std::string text = value;
  std::replace(text.begin(), text.end(), ',', '.');
  if (const std::size_t semi = text.find(';'); semi != std::string::npos) {
    text = std::string(TrimmedView(std::string_view(text).substr(semi + 1)));
  }
  if (EqualNoCase(name, "ScorePercentage")) {
    if (const std::size_t percent = text.find('%'); percent != std::string::npos && percent > 0) {
      text.resize(percent);
    }
  }
  const std::vector<std::string_view> parts = SplitTokens(text);
  double number = 0;
  bool ok;
  if (parts.size() >= 2) {
    ok = ParseNumber(parts[1], number);
    if (parts[0] == "EW") number = -number;
  } else {
    ok = parts.size() == 1 && ParseNumber(parts[0], number);
  }
  if (!ok || number > 9999) {
    value = "?";
    return false;
  }
  value = PlainNumber(number);
  return true;
}

// Upper-case suit letter, then rank character; anything after the first two characters is not
// checked here.
bool IsCard(std::string_view text) {
  return text.size() >= 2 && std::string_view("CDHS").find(text[0]) != std::string_view::npos &&
         std::string_view("23456789TJQKA").find(text[1]) != std::string_view::npos;
}

// "*" ends the play, "-" and "--" stand for no card. A card passes when its third character, if
// any, is one of the annotation marks; characters after the third are not checked, so "SA=1="
// passes.
bool IsPlayEntry(std::string_view entry) {
  if (entry == "*" || entry == "-" || entry == "--") return true;
  if (!IsCard(entry)) return false;
  return entry.size() == 2 || std::string_view("=$!?*-+").find(entry[2]) != std::string_view::npos;
}

/// "=12=" anywhere in text: its position and length.
bool FindNoteReference(std::string_view text, std::size_t& at, std::size_t& length) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') continue;
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > i + 1 && j < text.size() && text[j] == '=') {
      at = i;
      length = j + 1 - i;
      return true;
    }
  }
  return false;
}

// A token opening with "!", "$", "=" or "?" is a mark or note reference, not a call or card of its
// own.
bool IsAnnotationToken(std::string_view token) {
  return !token.empty() && std::string_view("!$=?").find(token[0]) != std::string_view::npos;
}

// Trick counts 0..13 as one hexadecimal digit, with a..d or A..D for 10..13; any other character
// gives -1.
int HexTricks(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'd') return c - 'a' + 10;
  if (c >= 'A' && c <= 'D') return c - 'A' + 10;
  return -1;
}

/// Five tricks digits in the order no-trump, spades, hearts, diamonds, clubs into one seat's
/// row of the table; false when one is no trick count.
bool ReadDDRow(std::string_view digits, std::array<int, 5>& row) {
  if (digits.size() != 5) return false;
  for (int i = 0; i < 5; ++i) {
    const int tricks = HexTricks(digits[i]);
    if (tricks < 0) return false;
    row[4 - i] = tricks;
  }
  return true;
}

}  // namespace

// Returns the section kind that ProcessTag passes to OpenSection, compared case-insensitively. Any
// other name ending in "Table" gets 10, and other tags 0. Because the name must be longer than
// five characters, the "Table" tag itself gives 0.
int TagKind(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 7> kKinds = {{
      {"Auction", 3},
      {"Play", 4},
      {"OptimumPlayTable", 5},
      {"OptimumResultTable", 6},
      {"PlayTimeTable", 7},
      {"ScoreTable", 8},
      {"TotalScoreTable", 9},
  }};
  for (const auto& [tag, kind] : kKinds) {
    if (EqualNoCase(name, tag)) return kind;
  }
  if (name.size() > 5 && EqualNoCase(name.substr(name.size() - 5), "Table")) return 10;
  return 0;
}

// Whitespace, control characters and commas all separate, and runs of them count as one, so ",,a,
// b" gives "a" and "b". The tokens are views into s, which must outlive them.
std::vector<std::string_view> SplitTokens(std::string_view s) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos < s.size()) {
    while (pos < s.size() && (IsSpaceOrControl(s[pos]) || s[pos] == ',')) ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && !IsSpaceOrControl(s[pos]) && s[pos] != ',') ++pos;
    if (pos > start) tokens.emplace_back(s.substr(start, pos - start));
  }
  return tokens;
}

// Exactly 20 trick digits after trimming: five each for North, South, East and West in that order.
// Any length or digit problem gives "".
std::string DDTextFromDoubleDummyTricks(std::string_view value) {
  value = TrimmedView(value);
  if (value.size() != 20) return {};
  DDTableArray table{};
  constexpr model::handtype kSeats[] = {model::North, model::South, model::East, model::West};
  for (int i = 0; i < 4; ++i) {
    if (!ReadDDRow(value.substr(5 * i, 5), table[kSeats[i]])) return {};
  }
  return DDTableText(table);
}

// Each token must be seven characters: a seat letter, a colon and five trick digits. A seat given
// twice keeps its last row. An empty value, or one that misses a seat, gives "".
std::string DDTextFromAbility(std::string_view value) {
  DDTableArray table{};
  std::array<bool, 4> given{};
  for (const std::string_view item : SplitTokens(value)) {
    if (item.size() != 7 || item[1] != ':') return {};
    const int seat = model::SeatIndex(AsciiUpper(item[0]));
    if (seat < 0 || !ReadDDRow(std::string_view(item).substr(2), table[seat])) return {};
    given[seat] = true;
  }
  if (std::find(given.begin(), given.end(), false) != given.end()) return {};
  return DDTableText(table);
}

// Trace: "p" gives "PASS" and then "Pass"; "1n!" gives "1N!", then "1NT!"; "3NT" and "2H" only get
// upper-cased. Any text starting with P that is not already PASS gets its first letter replaced by
// PASS.
std::string CorrectCall(std::string_view text) {
  std::string call = UpperAscii(text);
  if (!call.empty() && call[0] == 'P' && call.rfind("PASS", 0) != 0) {
    call = "PASS" + call.substr(1);
  }
  if (call.size() >= 2 && call[1] == 'N' && (call.size() < 3 || call[2] != 'T')) {
    call = call.substr(0, 1) + "NT" + call.substr(2);
  }
  if (call.rfind("PASS", 0) == 0) call.replace(0, 4, "Pass");
  return call;
}

// ---------------------------------------------------------------------------------------------

PbnLineStream::PbnLineStream(std::vector<std::string> lines) : m_lines(std::move(lines)) {
  // A web page carrying PBN text: its "<pre>" and "</pre>" lines and the blank lines around
  // the text are no part of it.
  const auto wrapper = [](const std::string& line, std::string_view mark) {
    // Any blank line also counts as wrapper, so blank lines around the text are trimmed as well.
    if (TrimmedView(line).empty()) return true;
    const std::size_t at = line.find(mark);
    // The mark must start within the first three characters, so " <pre>" still counts but text
    // that only mentions it later does not.
    return at != std::string::npos && at < 3;
  };
  // After trimming, the lines to read are [m_next, m_end). Example: "", "<pre>", "[Event \"x\"]",
  // "</pre>" gives m_next 2 and m_end 3.
  m_end = m_lines.size();
  while (m_next < m_end && wrapper(m_lines[m_next], "<pre>")) ++m_next;
  while (m_end > m_next && wrapper(m_lines[m_end - 1], "</pre>")) --m_end;
  m_current = m_next;
}

// The first call returns the first line after the wrapper; later calls step one line on. Read
// checks AtEnd before each call, because Next itself makes no bounds check.
const std::string& PbnLineStream::Next() {
  m_current = m_started ? m_current + 1 : m_next;
  m_started = true;
  m_next = m_current + 1;
  return m_lines[m_current];
}

// Indexes m_lines directly, so the line before may be a wrapper line. It is empty before the first
// Next or on the very first line.
std::string_view PbnLineStream::Previous() const {
  if (!m_started || m_current == 0) return {};
  return m_lines[m_current - 1];
}

// ---------------------------------------------------------------------------------------------

PbnReader::PbnReader(DealSink& target, std::string fileName, int firstId)
    : m_target(target), m_fileName(std::move(fileName)), m_id(firstId) {
  // lastId starts one below firstId so that a read storing no deal is recognisable: Read then
  // passes 0 to Finish.
  m_result.firstId = firstId;
  m_result.lastId = firstId - 1;
}

// After the loop, the order matters. An unclosed brace comment first gives back the mode beneath
// it, so a pending continued tag can be parsed and an open section closed. EndDeal(true) then
// stores the last deal without advancing m_id.
void PbnReader::Read(std::vector<std::string> lines) {
  m_stream = PbnLineStream(std::move(lines));
  while (!m_stream.AtEnd()) ReadLine(m_stream.Next());
  if (m_mode == kBraceComment) m_mode = m_modeBeforeComment;
  if (m_mode == kContinuedTag) FinishContinuedTag();
  if (SectionKind() >= kAuction) CloseSection();
  EndDeal(true);
  m_target.Finish(m_result.lastId >= m_result.firstId ? m_result.lastId : 0);
}

void PbnReader::ReadLine(const std::string& rawLine) {
  std::string_view line = rawLine;
  // The first line of an HTML-wrapped file starts with "<pre>% PBN"; removing the five characters
  // leaves the usual "%" header line.
  if (line.rfind("<pre>% PBN", 0) == 0) line.remove_prefix(5);
  if (line == "</pre>") return;
  // Kept for messages that quote the current line.
  m_line = std::string(line);

  const bool blank = IsSemiEmpty(line);
  if (m_mode != kBraceComment) {
    const std::size_t start = SkipLeadingJunk(line);
    const bool opensTag = start < line.size() && line[start] == '[';
    // Table sections end at a blank line or a new tag. Auctions and plays are closed by ReadText
    // on "[" instead, and also by their own contents.
    if (m_mode >= kOptimumPlayTable && (blank || opensTag)) CloseSection();
    // A continued tag value never runs into the next tag.
    if (m_mode == kContinuedTag && opensTag) FinishContinuedTag();
    if (blank) {
      if (m_mode == kContinuedTag) FinishContinuedTag();
      if (m_mode >= kAuction) CloseSection();
      // The blank line after the "% PBN" header lines does not end a deal.
      if (m_stream.Previous().rfind('%', 0) != 0) EndDeal(false);
      return;
    }
    ReadText(line, start);
    return;
  }

  // Inside a brace comment spanning lines. A comment that was never closed must not swallow
  // the rest of the file: a line that is a complete tag ends it (and, when the comment took
  // in a blank line, that blank line ended the deal).
  if (line.find('}') == std::string_view::npos && LooksLikeTagLine(line)) {
    m_mode = m_modeBeforeComment;
    if (m_commentSawBlank) {
      if (m_mode == kContinuedTag) FinishContinuedTag();
      if (SectionKind() >= kAuction) CloseSection();
      EndDeal(false);
    }
    ReadLine(rawLine);
    return;
  }
  // An empty line inside a comment becomes " ", so ReadText runs once and the comment keeps an
  // empty line instead of losing it.
  if (line.empty()) line = " ";
  if (blank) m_commentSawBlank = true;
  ReadText(line, 0);
}

// In tag mode one line may hold several tags and comments, and the loop goes on after each. The
// other modes take the rest of the line and return.
void PbnReader::ReadText(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    if (m_mode == kBraceComment) {
      pos = ReadBraceCommentEnd(text, pos);
      continue;
    }
    const char c = text[pos];
    // A tag on the same line as auction or play text ends the section first; the "[" is then read
    // as a tag because the mode is kTags again.
    if (c == '[' && (m_mode == kAuction || m_mode == kPlay)) CloseSection();
    if (c == '%' || c == ';') {
      AddComment(text.substr(pos));
      return;
    }
    if (c == '{') {
      const std::size_t close = text.find('}', pos);
      if (close == std::string_view::npos) {
        OpenLongComment(text.substr(pos));
        return;
      }
      AddComment(text.substr(pos, close + 1 - pos));
      pos = SkipBlanks(text, close + 1);
      continue;
    }
    switch (m_mode) {
      case kTags:
        pos = ReadTag(text, pos, false);
        break;
      // Continued pieces are joined with a space. Once a line holds "]", the whole text is parsed
      // with final set, so it cannot be continued again.
      case kContinuedTag:
        m_continued += ' ';
        m_continued += text.substr(pos);
        if (text.find(']', pos) != std::string_view::npos) {
          m_mode = kTags;
          std::string whole = std::move(m_continued);
          m_continued.clear();
          ReadTag(whole, 0, true);
        }
        return;
      case kAuction:
        ReadAuctionLine(text.substr(pos));
        return;
      case kPlay:
        ReadPlayLine(text.substr(pos));
        return;
      default:
        ReadTableLine(text.substr(pos));
        return;
    }
    pos = SkipBlanks(text, pos);
  }
}

// Returns the position after the closing brace and the blanks that follow, or the line's end when
// the comment goes on.
std::size_t PbnReader::ReadBraceCommentEnd(std::string_view text, std::size_t pos) {
  const std::size_t close = text.find('}', pos);
  if (close == std::string_view::npos) {
    AddComment(text.substr(pos));
    return text.size();
  }
  AddComment(text.substr(pos, close + 1 - pos));
  m_mode = m_modeBeforeComment;
  return SkipBlanks(text, close + 1);
}

// --- Tags ------------------------------------------------------------------------------------

std::size_t PbnReader::ReadTag(std::string_view text, std::size_t pos, bool final) {
  const std::size_t open = text.find('[', pos);
  if (open == std::string_view::npos) {
    if (text[pos] != '*') Error(m_words.Tr("Unknown line format") + " \r\n");
    return text.size();
  }
  const std::size_t q1 = text.find('"', open);
  const std::size_t q2 = q1 == std::string_view::npos ? q1 : ClosingQuote(text, q1);
  std::size_t close = text.find(']', q2 != std::string_view::npos ? q2 + 1 : open + 1);
  if (close == std::string_view::npos) {
    // Only a tag that has neither a closing quote nor "]" on its line is carried over. With final
    // set, or with the quote closed, the line's end serves as the closing bracket.
    if (q2 == std::string_view::npos && !final) {
      // The value goes on over the next lines.
      m_continued = std::string(text.substr(open));
      m_mode = kContinuedTag;
      return text.size();
    }
    close = text.size() - 1;
  }
  if (q2 == std::string_view::npos) {
    Error(m_words.Tr("Missing \" in tag") + " \r\n");
    return close + 1;
  }
  // Import format allows blanks between "[" and the name.
  const std::size_t nameStart = SkipBlanks(text, open + 1);
  if (nameStart >= q1) {
    Error(m_words.Tr("Illegal Key") + "\r\n");
    return close + 1;
  }
  std::size_t nameEnd = nameStart;
  while (nameEnd < text.size() && !IsSpaceOrControl(text[nameEnd])) ++nameEnd;
  if (nameEnd > q1) {
    Error(m_words.Tr("No space after tag") + " \r\n");
    nameEnd = q1;
  }
  ProcessTag(std::string(text.substr(nameStart, nameEnd - nameStart)),
             std::string(text.substr(q1 + 1, q2 - q1 - 1)));
  return close + 1;
}

// The mode is reset before the re-parse so that ProcessTag may open a section. An empty buffer
// reads nothing.
void PbnReader::FinishContinuedTag() {
  m_mode = kTags;
  std::string whole = std::move(m_continued);
  m_continued.clear();
  if (!whole.empty()) ReadTag(whole, 0, true);
}

// The steps run in this order: fix capitals, end the deal on a repeated board tag, key notes,
// resolve "#" values, normalise Room/Table, scores and Contract, then pick plain tag or section.
void PbnReader::ProcessTag(std::string name, std::string value) {
  name = FixCapitals(name);
  std::string key = name;

  // A tag of the board that the deal already has begins the next deal: files joined without
  // a blank line between them would otherwise merge a deal at every junction.
  for (std::size_t i = 0; i < kBoardTags.size(); ++i) {
    if (m_boardTagGiven[i] && EqualNoCase(name, kBoardTags[i])) {
      Error(std::string(kBoardTags[i]) + " " + m_words.Tr("given twice: a new deal starts here") +
            "\r\n");
      EndDeal(false);
      break;
    }
  }

  // "12:text" gives number 12 and value "text"; with no colon the number is "99" and the whole
  // value stays. Past kMaxNotesPerDeal, further notes are dropped and the limit is reported once.
  if (StartsWithNoCase(name, "Note")) {
    if (++m_notes > kMaxNotesPerDeal) {
      BeyondLimit(kMaxNotesPerDeal, "notes");
      return;
    }
    const std::size_t colon = value.find(':');
    std::string number = "99";
    if (colon != std::string::npos) {
      if (const auto given = TrimmedView(std::string_view(value).substr(0, colon));
          !given.empty()) {
        number = std::string(given);
      }
      value.erase(0, colon + 1);
    }
    // Inside a play, a note whose number a card referenced ("SA=2=") is keyed by that card, for
    // example PlayNoteSA; otherwise by its number.
    if (m_inPlay) {
      const auto card = m_playNoteCards.find(number);
      key = "PlayNote" + (card != m_playNoteCards.end() ? card->second : number);
    } else {
      key = "Note" + number;
    }
  }

  // "##value" strips every leading "#" and remembers the value as inherited, so Store writes it
  // into each later deal when that deal begins. "#" alone repeats the last remembered value, or ""
  // when there is none. Other values are remembered without inheritance. A value of exactly "##"
  // is remembered as it is.
  if (IsDealTag(name)) {
    if (!value.empty() && value[0] == '#') {
      Error(m_words.Tr("Can not use # feature") + "\r\n");
      return;
    }
  } else if (value.size() > 2 && value.rfind("##", 0) == 0) {
    value.erase(0, value.find_first_not_of('#'));
    Remember(key, value, true);
  } else if (value == "#") {
    const Remembered* before = FindRemembered(key);
    value = before != nullptr ? before->value : "";
  } else {
    Remember(key, value, false);
  }

  // Taken after "#" is resolved; Error quotes it in every message.
  if (EqualNoCase(name, "Board")) m_board = value;
  if (EqualNoCase(name, "Room") || EqualNoCase(name, "Table")) {
    const std::string_view trimmed = TrimmedView(value);
    // A table number is no room; it stays as it is.
    const bool number =
        EqualNoCase(name, "Table") && !trimmed.empty() &&
        std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Anything not starting with "o"/"O" becomes "Closed", an empty value included: "Open Room"
    // gives "Open", "2a" gives "Closed", and a Table of digits only, such as "12", stays.
    if (!number) value = !trimmed.empty() && AsciiUpper(trimmed[0]) == 'O' ? "Open" : "Closed";
  }

  if (IsScoreTag(name)) {
    // Unknown scores ("", "?") are simply missing; only a text that should be a number and
    // is not is reported.
    const std::string_view trimmed = TrimmedView(value);
    if (trimmed.empty() || trimmed == "?") {
      value = "?";
    } else if (!NormaliseScore(name, value)) {
      Error(m_words.Tr("Non-numeric score") + " \r\n");
    }
  }

  if (EqualNoCase(name, "Contract")) {
    if (value == "P") {
      Error(m_words.Tr("Illegal Contract") + " \r\n" + QuotedText(m_line));
      value = "Pass";
    } else {
      // "3n" becomes "3NT" and "p" becomes "Pass" without a message; only the exact value "P" is
      // reported.
      value = CorrectCall(value);
    }
  }

  int kind = TagKind(name);
  if (kind == kAuction || kind >= kPlayTimeTable) {
    // A value of more than two tokens for an auction or one of the later table kinds is stored as
    // a plain tag instead of opening a section.
    if (SplitTokens(value).size() > 2) kind = kTags;
  }

  // Comments gathered so far are filed under the previous tag's key (m_tagName still holds it
  // here), or under "HEADER" at the start of a deal.
  StoreComments();
  m_tagName = key;
  if (kind == kTags) {
    Store(key, value);
  } else {
    OpenSection(kind, key, value);
  }
}

// Keys are lower-cased, so lookups ignore case.
const PbnReader::Remembered* PbnReader::FindRemembered(std::string_view name) const {
  const auto it = m_remembered.find(LowerAscii(name));
  return it == m_remembered.end() ? nullptr : &it->second;
}

// The latest value wins; the stored name keeps the spelling of the tag that set it, and that is
// the name inherited values are written under.
void PbnReader::Remember(const std::string& name, const std::string& value, bool inherit) {
  m_remembered[LowerAscii(name)] = {name, value, inherit};
}

// --- Sections --------------------------------------------------------------------------------

int PbnReader::SectionKind() const {
  // Looks through an open brace comment to the mode beneath it; every mode below kAuction reads as
  // kTags.
  const int mode = m_mode == kBraceComment ? m_modeBeforeComment : m_mode;
  return mode >= kAuction ? mode : kTags;
}

void PbnReader::SetSectionKind(int kind) {
  // While a brace comment is open, the new kind goes beneath it, so closing a section does not end
  // the comment.
  if (m_mode == kBraceComment) {
    m_modeBeforeComment = kind;
  } else {
    m_mode = kind;
  }
}

void PbnReader::OpenSection(int kind, const std::string& key, const std::string& value) {
  // m_section[0] holds the tag value itself (for Auction the dealer seat), and m_sectionLines runs
  // in parallel with the stream line of each entry.
  m_section.assign(1, value);
  m_sectionLines.assign(1, m_stream.LineNumber());
  m_lastCall.clear();
  m_sectionExpected = 0;
  if (kind == kPlay) m_inPlay = true;
  // 21 is the header plus one line for each seat and strain: 4 × 5 = 20 lines.
  if (kind == kOptimumResultTable) m_sectionExpected = 21;
  // Four lines per card played; without a play the table ends like any other.
  if (kind == kOptimumPlayTable && m_cardsPlayed > 0) m_sectionExpected = 1 + 4 * m_cardsPlayed;
  m_tagName = key;
  m_mode = kind;
}

void PbnReader::CloseSection() {
  const int kind = SectionKind();
  // The mode is reset before closing, so a close reached again from inside does nothing more. A
  // kTags kind returns without clearing m_section.
  SetSectionKind(kTags);
  switch (kind) {
    case kAuction:
      CloseAuction();
      break;
    case kPlay:
      ClosePlay();
      break;
    case kOptimumResultTable:
      CloseOptimumResultTable();
      break;
    case kTags:
      return;
    default:
      // Other table sections are stored line by line under the tag's key, joined with CRLF.
      Store(m_tagName, Join(m_section, kLineBreak));
      break;
  }
  m_section.clear();
  m_sectionLines.clear();
}

/// Keeps the start of a brace comment that is not closed on its line; the next lines are read
/// as its continuation until the closing brace.
void PbnReader::OpenLongComment(std::string_view start) {
  AddComment(start);
  // The earlier mode comes back at the closing brace, at a line that is a whole tag, or at the end
  // of the file.
  m_modeBeforeComment = m_mode;
  m_mode = kBraceComment;
  m_commentSawBlank = false;
}

/// Brace comments and ";" or "%" comments inside a section line go to the comment lines;
/// what is left is returned. An unclosed brace opens a comment that spans lines.
std::string PbnReader::CutComments(std::string_view text) {
  if (text.find_first_of("{;%") == std::string_view::npos) return std::string(text);
  std::string rest;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '{') {
      const std::size_t close = text.find('}', pos);
      if (close == std::string_view::npos) {
        OpenLongComment(text.substr(pos));
        break;
      }
      AddComment(text.substr(pos, close + 1 - pos));
      rest += ' ';
      pos = close + 1;
    } else if (c == ';' || c == '%') {
      AddComment(text.substr(pos));
      break;
    } else {
      rest += c;
      ++pos;
    }
  }
  return rest;
}

void PbnReader::ReadAuctionLine(std::string_view text) {
  const std::string line = UpperAscii(CutComments(text));
  const std::vector<std::string_view> tokens = SplitTokens(line);
  std::vector<std::string> calls;
  std::string leading;
  for (const std::string_view token : tokens) {
    if (!IsAnnotationToken(token)) {
      // The limit counts calls already in the section (all entries but the header) plus those
      // taken from this line.
      if (m_section.size() - 1 + calls.size() >= kMaxCallsPerDeal) {
        BeyondLimit(kMaxCallsPerDeal, "calls");
        break;
      }
      calls.emplace_back(token);
    } else if (!calls.empty()) {
      Annotate(calls.back(), token);
    } else {
      Annotate(leading, token);
    }
  }
  // The line's leading marks are added to m_lastCall, and the stored entry is rebuilt from it. Its
  // NAGs are pushed again, and EndDeal removes the duplicates.
  if (!leading.empty() && m_section.size() > 1 && !m_lastCall.empty()) {
    // Annotations at the start of a line belong to the last call of the line before.
    Annotate(m_lastCall, leading);
    m_section.back() = AnnotateCall(m_lastCall);
  }
  for (const std::string& token : calls) {
    const std::string call = CorrectCall(token);
    // A token starting with "-" before any call moves a one-letter dealer on to the next seat in
    // SeatIndex order; later "-" tokens are dropped.
    if (call[0] == '-') {
      // A skipped seat before the first call: the auction starts one seat later.
      if (m_section.size() == 1 && m_section[0].size() == 1) {
        const int seat = model::SeatIndex(AsciiUpper(m_section[0][0]));
        if (seat >= 0) m_section[0] = model::HandtoStr((seat + 1) % 4);
      }
      continue;
    }
    m_lastCall = call;
    m_section.push_back(AnnotateCall(call));
    m_sectionLines.push_back(m_stream.LineNumber());
  }
  // The check includes the dealer entry at m_section[0]; a complete auction ends the section
  // without waiting for a blank line or tag.
  if (m_section.size() > 1 && model::AuctionComplete(m_section)) CloseSection();
}

// Trace "1NT!=3=": the call is "1NT", the rest "!=3=" loses its note reference "=3=", and "!"
// gives NAG 1, so "1NT=3=$1" is stored. Each mark pair is looked for before the single marks, so
// "!!" is NAG 3 and not 1 twice.
std::string PbnReader::AnnotateCall(const std::string& call) {
  std::size_t callLength;
  if (call.size() == 1) {
    callLength = 1;
  } else if (call.size() >= 3 && call.compare(1, 2, "NT") == 0) {
    callLength = 3;
  } else if (call.rfind("XX", 0) == 0) {
    callLength = 2;
  } else if (call[0] == 'X') {
    callLength = 1;
  } else if (call.rfind("Pass", 0) == 0) {
    callLength = 4;
  } else {
    callLength = 2;
  }
  std::string stored = call.substr(0, callLength);
  std::string rest = call.substr(callLength);

  std::size_t at, length;
  std::string noteReference;
  if (FindNoteReference(rest, at, length)) {
    noteReference = rest.substr(at, length);
    rest.erase(at, length);
  }
  std::vector<int> nags;
  if (rest.find_first_of("!?") != std::string::npos) {
    static constexpr std::pair<std::string_view, int> kMarks[] = {{"!!", 3}, {"??", 4}, {"!?", 5},
                                                                  {"?!", 6}, {"!", 1},  {"?", 2}};
    for (const auto& [mark, nag] : kMarks) {
      if (const std::size_t p = rest.find(mark); p != std::string::npos) {
        rest.erase(p, mark.size());
        nags.push_back(nag);
      }
    }
  }
  // A lone "*" with no note reference is NAG 0. "$" numbers are read only when the rest starts
  // with "$", at most nine digits each, and from_chars drops numbers that overflow.
  if (rest == "*" && noteReference.empty()) {
    nags.push_back(0);
  } else if (!rest.empty() && rest[0] == '$') {
    for (std::size_t p = rest.find('$'); p != std::string::npos; p = rest.find('$', p + 1)) {
      std::size_t end = p + 1;
      while (end < rest.size() && end - p <= 9 && rest[end] >= '0' && rest[end] <= '9') ++end;
      int nag = 0;
      if (end > p + 1 &&
          std::from_chars(rest.data() + p + 1, rest.data() + end, nag).ec == std::errc()) {
        nags.push_back(nag);
      }
    }
  }
  // "$12$4" is stored as "$4$12": sorted and without repeats. Each NAG also goes to m_nags for the
  // deal's NAGs tag.
  std::sort(nags.begin(), nags.end());
  nags.erase(std::unique(nags.begin(), nags.end()), nags.end());
  stored += noteReference;
  for (int nag : nags) {
    stored += '$' + std::to_string(nag);
    m_nags.push_back(nag);
  }
  return stored;
}

void PbnReader::CloseAuction() {
  // An empty Auction tag with no calls becomes "?". Otherwise passes are appended until
  // AuctionComplete holds, and the dealer entry leads the comma list.
  if (m_section.size() == 1 && m_section[0].empty()) {
    Store("Auction", "?");
    return;
  }
  while (!model::AuctionComplete(m_section)) m_section.push_back("Pass");
  Store("Auction", Join(m_section, ","));
}

void PbnReader::ReadPlayLine(std::string_view text) {
  const std::string line = UpperAscii(CutComments(text));
  const std::vector<std::string_view> tokens = SplitTokens(line);
  for (const std::string_view token : tokens) {
    // 53 entries are the tag value and 52 cards; further tokens on the line are ignored.
    if (m_section.size() >= 53) break;
    if (IsAnnotationToken(token)) {
      // Annotations and note references stay with the card before them, also when they
      // open the next line.
      if (m_section.size() > 1) Annotate(m_section.back(), token);
    } else {
      m_section.emplace_back(token);
      m_sectionLines.push_back(m_stream.LineNumber());
    }
    if (m_section.size() > 1 && m_section.back() == "*") break;
  }
  for (std::size_t i = 1; i < m_section.size(); ++i) {
    std::size_t at, length;
    const std::string& entry = m_section[i];
    if (entry.size() > 2 && IsCard(entry) && FindNoteReference(entry, at, length)) {
      // The map is rebuilt from every entry after each line. emplace keeps the first card for a
      // number: "SA=2=" maps "2" to "SA", which ProcessTag uses to key PlayNote tags.
      m_playNoteCards.emplace(entry.substr(at + 1, length - 2), entry.substr(0, 2));
    }
  }
  if (m_section.size() >= 53 || (m_section.size() > 1 && m_section.back() == "*")) {
    CloseSection();
  }
}

void PbnReader::ClosePlay() {
  std::vector<std::string>& entries = m_section;
  if (entries.size() == 1 && TrimmedView(entries[0]).empty()) {
    Store("Play", "?");
    return;
  }
  // A play without an end mark gets "*", unless it already holds 52 cards.
  if (entries.size() < 53 && entries.back() != "*") {
    entries.push_back("*");
    m_sectionLines.push_back(m_stream.LineNumber());
  }
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (!IsPlayEntry(entries[i])) {
      Error(m_words.Tr("Play card error") + " \r\n" + QuotedText(m_stream.Line(m_sectionLines[i])));
      // Only the first bad entry is reported; the tag value then gets ",*" appended.
      entries[0] += ",*";
      break;
    }
  }
  // Example: the tag value, 10 cards and "*" make 12 entries, giving 10 cards. OpenSection uses
  // this to size an OptimumPlayTable section.
  m_cardsPlayed = entries.size() == 53 ? 52 : static_cast<int>(entries.size()) - 2;
  Store("Play", Join(entries, ","));
}

void PbnReader::ReadTableLine(std::string_view text) {
  const int kind = m_mode;
  if (kind == kOptimumResultTable) {
    const std::vector<std::string_view> values = SplitTokens(text);
    // A bad line is kept as "0 0 0" so that the line count that closes the section at 21 still
    // advances.
    if (values.size() != 3) {
      Error(m_words.Tr("Optimum Result Table needs 3 values per line") + " \r\n" +
            QuotedText(m_line));
      m_section.emplace_back("0 0 0");
    } else {
      m_section.push_back(Join(values, " "));
    }
  } else {
    m_section.emplace_back(text);
  }
  if (m_sectionExpected > 0 && m_section.size() >= m_sectionExpected) CloseSection();
}

void PbnReader::CloseOptimumResultTable() {
  // Only a whole table is a double-dummy table; a shorter section (some programs write just
  // the played contract there) would pass for one in the database.
  if (m_section.size() < 21) return;
  DDTableArray table{};
  for (std::size_t i = 1; i < m_section.size(); ++i) {
    const std::vector<std::string_view> values = SplitTokens(m_section[i]);
    if (values.size() != 3) continue;
    const model::handtype seat = model::SeatFromStr(values[0]);
    const model::tTrump strain = model::SuitFromChar(values[1]);
    if (strain > model::NoTrump) continue;
    double tricks = 0;
    // Non-numeric counts and counts outside 0..13 become 0, and fractions are truncated.
    if (!ParseNumber(values[2], tricks) || tricks < 0 || tricks > 13) tricks = 0;
    table[seat][strain] = static_cast<int>(tricks);
  }
  Store("OptimumResultTable", DDTableText(table));
}

// --- Storing and deal boundaries -------------------------------------------------------------

void PbnReader::Store(const std::string& key, const std::string& value) {
  // OptimumContract is dropped. Ability is both converted and stored, while DoubleDummyTricks is
  // only converted.
  if (EqualNoCase(key, "OptimumContract")) return;
  if (EqualNoCase(key, "DoubleDummyTricks")) {
    // Not kept as such; a table in it still serves when the deal has no OptimumResultTable.
    if (const std::string table = DDTextFromDoubleDummyTricks(value); !table.empty()) {
      m_ddFromDoubleDummyTricks = table;
    }
    return;
  }
  if (EqualNoCase(key, "Ability")) m_ddFromAbility = DDTextFromAbility(value);
  if (EqualNoCase(key, "OptimumResultTable")) m_ddTableStored = true;
  if (!m_dealStarted) {
    // A deal begins with its first stored tag, so blank lines in a row, or a block holding
    // only comments, make no empty deals.
    m_dealStarted = true;
    // The earlier deal's comment lines serve only while no new deal has begun; see EndDeal.
    m_lastStoredComments.clear();
    m_target.SetValue(m_id, "Scoring", "IMP");
    m_target.SetValue(m_id, "Score", "?");
    for (const auto& [lower, r] : m_remembered) {
      if (r.inherit) m_target.SetValue(m_id, r.name, r.value);
    }
  }
  // Kept for the validity check in EndDeal.
  if (EqualNoCase(key, "Deal")) m_dealText = value;
  for (std::size_t i = 0; i < kBoardTags.size(); ++i) {
    if (EqualNoCase(key, kBoardTags[i])) {
      // The board tag values feed TakeOverBoardTags, and the given flags feed the repeated-tag
      // check in ProcessTag.
      m_boardTags[i] = value;
      m_boardTagGiven[i] = true;
    }
  }
  m_target.SetValue(m_id, key, value);
}

void PbnReader::TakeOverBoardTags() {
  // Some archives write the second table of a board as a game that gives only what differs
  // (players, contract, auction, play). Such a game, with no Deal of its own, right after a
  // game of the same board, is that board at another table.
  const bool ownDeal = m_boardTagGiven[kBoardTagDeal];
  // A game without a Board tag counts as the same board.
  const bool sameBoard = !m_boardTagGiven[kBoardTagBoard] ||
                         m_boardTags[kBoardTagBoard] == m_previousBoardTags[kBoardTagBoard];
  if (!ownDeal && sameBoard && !m_previousBoardTags[kBoardTagDeal].empty()) {
    for (std::size_t i = 0; i < kBoardTags.size(); ++i) {
      // Store also records the copied values in m_boardTags, so a third table of the board
      // inherits them in turn.
      if (!m_boardTagGiven[i]) Store(std::string(kBoardTags[i]), m_previousBoardTags[i]);
    }
  }
  m_previousBoardTags = m_boardTags;
  m_boardTags = {};
  m_boardTagGiven = {};
}

// Keys start with "_" and name the tag the comments follow, so they are stored beside that tag's
// value.
void PbnReader::StoreComments() {
  if (m_comments.empty()) return;
  // Kept per key until the deal ends, so that a second comment after the same tag adds to
  // the first instead of replacing it.
  auto& lines = m_storedComments["_" + m_tagName];
  lines.insert(lines.end(), std::make_move_iterator(m_comments.begin()),
               std::make_move_iterator(m_comments.end()));
  m_comments.clear();
}

void PbnReader::EndDeal(bool atEnd) {
  if (!m_dealStarted && m_storedComments.empty()) {
    // Nothing was stored: comment lines wait for the next deal, and at the end of the file
    // stay with the last deal.
    if (atEnd && !m_comments.empty() && m_lastStoredId >= 0) {
      const std::string key = "_" + m_lastStoredTagName;
      auto& lines = m_lastStoredComments[key];
      lines.insert(lines.end(), m_comments.begin(), m_comments.end());
      m_target.SetValue(m_lastStoredId, key, ToCommaText(lines));
      m_comments.clear();
    }
    return;
  }
  if (!m_nags.empty()) {
    std::sort(m_nags.begin(), m_nags.end());
    m_nags.erase(std::unique(m_nags.begin(), m_nags.end()), m_nags.end());
    std::vector<std::string> numbers;
    for (int nag : m_nags) {
      char buffer[16];
      // Each NAG is written with at least two digits, one per line: NAGs 1 and 12 give "01" CRLF
      // "12".
      std::snprintf(buffer, sizeof buffer, "%02d", nag);
      numbers.emplace_back(buffer);
    }
    Store("NAGs", Join(numbers, kLineBreak));
  }
  if (!m_ddTableStored) {
    const std::string& table =
        !m_ddFromDoubleDummyTricks.empty() ? m_ddFromDoubleDummyTricks : m_ddFromAbility;
    if (!table.empty()) Store("OptimumResultTable", table);
  }
  // These run before counting so that copied board tags and comment values go to the current ID.
  TakeOverBoardTags();
  StoreComments();
  for (const auto& [key, lines] : m_storedComments) Store(key, ToCommaText(lines));

  ++m_result.deals;
  m_result.lastId = m_id;
  const model::DealTextResult deal = model::ReadDealStr(m_dealText);
  // A deal with no Deal tag, "?", text ReadDealStr rejects, or an incomplete deal still counts in
  // deals, and also in invalid.
  if (m_dealText.empty() || m_dealText == "?" || !deal.valid ||
      !model::DealIsComplete(deal.holdings)) {
    ++m_result.invalid;
  }

  m_lastStoredId = m_id;
  m_lastStoredTagName = m_tagName;
  m_lastStoredComments = std::move(m_storedComments);
  m_storedComments.clear();
  m_dealStarted = false;
  m_dealText.clear();
  m_ddTableStored = false;
  m_ddFromDoubleDummyTricks.clear();
  m_ddFromAbility.clear();
  m_nags.clear();
  m_inPlay = false;
  m_cardsPlayed = 0;
  m_playNoteCards.clear();
  // The first comments of the next deal are filed under "HEADER".
  m_tagName = "HEADER";
  m_notes = 0;
  m_commentBytes = 0;
  m_limitsReported.clear();
  // At the end of the file the ID is not advanced, so Finish gets the ID of the last deal stored.
  if (!atEnd) ++m_id;
}

void PbnReader::Error(const std::string& text) {
  // Only the fixed phrases are translated; the file name, the quoted board and the stream's
  // current line are joined between them.
  m_result.messages.push_back(
      m_fileName + "\r\n\r\n" + m_words.Tr("Board") + " " + QuotedText(m_board) + "\r\n" + text +
      "\r\n" + m_words.Tr("Look near line") + " " + std::to_string(m_stream.LineNumber()));
}

void PbnReader::BeyondLimit(std::size_t limit, std::string_view what) {
  // Each kind of limit is reported once per deal, since EndDeal clears m_limitsReported.
  if (std::find(m_limitsReported.begin(), m_limitsReported.end(), what) != m_limitsReported.end()) {
    return;
  }
  m_limitsReported.push_back(what);
  Error(BeyondLimitMessage(limit, what, m_words) + "\r\n");
}

void PbnReader::AddComment(std::string_view text) {
  if (m_commentBytes + text.size() > kMaxCommentBytesPerDeal) {
    // The count is pinned at the limit, so every later non-empty comment of the deal is dropped
    // too, however short.
    m_commentBytes = kMaxCommentBytesPerDeal;
    BeyondLimit(kMaxCommentBytesPerDeal, "bytes of comments");
    return;
  }
  m_commentBytes += text.size();
  m_comments.emplace_back(text);
}

void PbnReader::Annotate(std::string& entry, std::string_view token) {
  // A token that would pass the limit is dropped whole, and the entry keeps its earlier marks.
  if (entry.size() + token.size() > kMaxAnnotationBytes) {
    BeyondLimit(kMaxAnnotationBytes, "characters of annotations on a call or card");
    return;
  }
  entry += token;
}

}  // namespace zarvo::formats
