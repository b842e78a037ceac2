/*
 * Reads BBO LIN text into deals for a DealSink. SplitLinPairs cuts the text into command and value
 * pairs, and LinReader handles them in order. Session data (event, names, results and matchpoint
 * lists) is kept in members, while the board being read lives in m_board. StoreBoard sends a
 * board's remaining tags when the next board begins or the text ends. A board begins at "qx", or,
 * in files of single hands, at a deal; IDs rise from source.lastId + 1. Team IMPs pair a board
 * with the stored board before it, and the earlier one is changed through UpdateEarlier.
 */
#include "formats/lin_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "model/ascii_text.h"
#include "formats/comma_text.h"
#include "formats/deal_limits.h"
#include "formats/text_encoding.h"
#include "model/scoring.h"

namespace zarvo::formats {

using model::IsSpaceOrControl;
using model::LowerAscii;
using model::TrimmedView;
using model::UpperAscii;
using model::EqualNoCase;
using model::handtype;
using model::Holding;
using model::TBid;
using model::THandSuitArray;
using model::tTrump;
using model::TVul;

namespace {

// The event used when neither "vg" nor "mn" gave one.
constexpr std::string_view kDefaultEvent = "Bridge Base Online";
// Room numbers index m_names and are added to the list index (board position * 2 + room).
constexpr int kOpenRoom = 0;
constexpr int kClosedRoom = 1;

/// Whole text as an integer (blanks around allowed); nothing for anything else.
std::optional<int> ParseInt(std::string_view s) {
  s = TrimmedView(s);
  // from_chars does not accept a leading '+', so it is removed first: " +12 " gives 12, while
  // "12a" gives nothing.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

/// Whole text as a number with "." as the decimal separator, whatever the locale.
std::optional<double> ParseNumber(std::string_view s) {
  s = TrimmedView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "inf" and "nan"; the isfinite check rejects them.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

/// "80", "12.5": the shortest text that reads back as the number.
std::string FormatNumber(double value) {
  char buffer[64];
  // Without a format argument to_chars writes the shortest text that reads back exactly. On
  // failure "0" is returned.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

/// Splits at commas; a double-quoted field counts as one and loses its quotes.
std::vector<std::string> SplitQuoted(std::string_view value) {
  // Each double quote toggles quoting, wherever it stands. Example: "Marsh, K",Bob gives Marsh, K
  // and Bob. An empty value gives one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : value) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Unlike SplitQuoted, quotes stay as ordinary characters; n commas always give n + 1 fields.
std::vector<std::string> SplitCommas(std::string_view value) {
  std::vector<std::string> fields(1);
  for (char c : value) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

/// Year, month and day read from three texts; "yyyy.mm.dd" when they make a plausible date.
std::optional<std::string> MakeDate(std::string_view y, std::string_view m, std::string_view d) {
  const auto year = ParseInt(y);
  const auto month = ParseInt(m);
  const auto day = ParseInt(d);
  // Only the ranges are checked, so 2023.02.31 still passes as a date.
  if (!year || !month || !day || *year < 1900 || *year > 2199 || *month < 1 || *month > 12 ||
      *day < 1 || *day > 31) {
    return std::nullopt;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", *year, *month, *day);
  return std::string(buffer);
}

/// A round text of the form year.month.day (blanks inside the parts allowed).
std::optional<std::string> DateFromRound(std::string_view round) {
  std::vector<std::string> pieces(1);
  for (char c : round) {
    if (c == '.') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  // The year part must be four characters once trimmed: "2023.5.7" gives 2023.05.07, but "23.5.7"
  // gives nothing.
  if (pieces.size() != 3 || TrimmedView(pieces[0]).size() != 4) return std::nullopt;
  return MakeDate(pieces[0], pieces[1], pieces[2]);
}

bool IsCardSuit(char c) {
  return c == 'S' || c == 'H' || c == 'D' || c == 'C';
}
bool IsRankChar(char c) {
  return std::string_view("23456789TJQKA").find(c) != std::string_view::npos;
}
/// LIN seat digits: 1 South, 2 West, 3 North, 4 East; anything else counts as 1.
handtype DealerFromDigit(char c) {
  switch (c) {
    case '2':
      return model::West;
    case '3':
      return model::North;
    case '4':
      return model::East;
    default:
      return model::South;
  }
}

// 'C', and any other character, gives clubs.
int SuitOfLetter(char c) {
  switch (c) {
    case 'S':
      return model::Spades;
    case 'H':
      return model::Hearts;
    case 'D':
      return model::Diamonds;
    default:
      return model::Clubs;
  }
}

}  // namespace

// Needs more than 49 characters: a dealer digit, then either four comma-separated hands South,
// West, North, East, or the packed form.
std::optional<LinDeal> ReadMd(std::string_view raw) {
  if (raw.size() <= 49) return std::nullopt;
  // Upper-casing lets lower-case suit letters and ranks be read the same way.
  const std::string value = UpperAscii(raw);
  LinDeal deal;
  deal.dealer = DealerFromDigit(value[0]);
  const std::string_view hands = std::string_view(value).substr(1);
  std::array<bool, 4> given{};

  // Cards that come before any suit letter go to spades, the starting suit.
  auto addCards = [&deal](handtype seat, std::string_view text) {
    int suit = model::Spades;
    for (char c : text) {
      if (IsSpaceOrControl(c)) continue;
      if (IsCardSuit(c)) {
        suit = SuitOfLetter(c);
      } else {
        deal.hands[seat][suit] |= model::RankBitFromChar(c);
      }
    }
  };

  if (hands.find(',') != std::string_view::npos) {
    // South, West, North, East; a missing East is what the other three do not hold.
    static constexpr std::array<handtype, 4> kOrder = {model::South, model::West, model::North,
                                                       model::East};
    const auto parts = SplitCommas(hands);
    // Parts beyond the fourth are ignored. A blank part leaves its hand empty and not marked as
    // given.
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
      if (TrimmedView(parts[i]).empty()) continue;
      addCards(kOrder[i], parts[i]);
      given[kOrder[i]] = true;
    }
    // Only East is filled in from the other three. Any other missing hand stays empty, and the
    // deal later counts as invalid if it is incomplete.
    if (!given[model::East]) {
      for (int suit = 0; suit < 4; ++suit) {
        deal.hands[model::East][suit] =
            model::kFullSuit & ~(deal.hands[model::South][suit] | deal.hands[model::West][suit] |
                                 deal.hands[model::North][suit]);
      }
    }
    return deal;
  }

  // Packed form: each "S" starts the next hand, from the dealer's partner on clockwise,
  // passing over the dealer, whose hand is what the other three do not hold.
  const std::string_view packed = hands.substr(0, std::min<std::size_t>(hands.size(), 53));
  // The three packed hands go, in order, to the dealer's partner, PrevSeat of the dealer and
  // NextSeat of the dealer.
  const std::array<handtype, 3> order = {
      model::PartnerSeat(deal.dealer), model::PrevSeat(deal.dealer), model::NextSeat(deal.dealer)};
  int hand = -1;
  int suit = model::Spades;
  for (char c : packed) {
    if (IsSpaceOrControl(c)) continue;
    if (c == 'S') {
      // Characters before the first "S" are skipped because hand is -1. A fourth "S" ends the
      // reading.
      if (++hand >= 3) break;
      suit = model::Spades;
    } else if (IsCardSuit(c)) {
      suit = SuitOfLetter(c);
    } else if (hand >= 0) {
      deal.hands[order[hand]][suit] |= model::RankBitFromChar(c);
    }
  }
  // The dealer's hand is always the complement of the other three, and it replaces whatever was
  // there.
  for (int s = 0; s < 4; ++s) {
    Holding others = 0;
    for (handtype seat : order) others |= deal.hands[seat][s];
    deal.hands[deal.dealer][s] = model::kFullSuit & ~others;
  }
  return deal;
}

namespace {

/// The tricks of a results-list entry ("4HE=", "3NN+3", "4SEx-2"); nothing when it gives none.
std::optional<int> TricksOfResult(std::string_view entry) {
  entry = TrimmedView(entry);
  // A level digit of 1 to 7 gives level + 6 tricks. Example: "4HE=" gives 10, "3NN+3" gives 12 and
  // "4SEx-2" gives 8.
  if (entry.empty() || entry[0] < '1' || entry[0] > '7') return std::nullopt;
  int tricks = entry[0] - '0' + 6;
  // Entries of four characters or fewer are taken as made exactly. The sign search starts after
  // the level digit.
  if (entry.size() > 4) {
    const auto sign = entry.find_first_of("+-", 1);
    if (sign != std::string_view::npos) {
      std::size_t end = sign + 1;
      while (end < entry.size() && std::isdigit(static_cast<unsigned char>(entry[end]))) ++end;
      // A sign with no digits after it counts as 0. Counts above 13 are cut to 13, and the total
      // is clamped to 0..13.
      const int n = std::min(ParseInt(entry.substr(sign + 1, end - sign - 1)).value_or(0), 13);
      tricks += entry[sign] == '+' ? n : -n;
    }
  }
  return std::clamp(tricks, 0, 13);
}

}  // namespace

// Groups the played cards into tricks of four cells. Cells are placed by seat relative to the
// opening leader, and "- " stands for a seat that has not played. The winner of a trick is the
// first card, beaten by a higher card in the winning card's suit or by the first trump on a
// non-trump winner.
PlayLayout LayOutPlay(const std::vector<std::string>& cards, handtype openingLeader, tTrump trump,
                      handtype declarer) {
  PlayLayout layout;
  const int count = static_cast<int>(std::min<std::size_t>(cards.size(), 52));
  layout.cards = count;
  handtype leader = openingLeader;
  for (int first = 0; first < count; first += 4) {
    std::array<std::string, 4> trick = {"- ", "- ", "- ", "- "};
    handtype winner = leader;
    char winSuit = 0;
    int winRank = 0;
    const int inTrick = std::min(4, count - first);
    for (int k = 0; k < inTrick; ++k) {
      const std::string& card = cards[first + k];
      // The k-th card of a trick belongs to the seat k places after the trick's leader.
      const handtype seat = (leader + k) % 4;
      // The cell is chosen by seat relative to the opening leader, so each seat keeps the same
      // column in every trick even when the lead changes.
      trick[(seat - openingLeader + 4) % 4] = card;
      const char suit = card[0];
      const int rank = static_cast<int>(std::string_view("23456789TJQKA").find(card[1]));
      const bool isTrump = trump != model::NoTrump && SuitOfLetter(suit) == trump;
      // The k > 0 guard is needed because winSuit holds no card before the first one is seen.
      const bool winIsTrump = trump != model::NoTrump && k > 0 && SuitOfLetter(winSuit) == trump;
      if (k == 0 || (suit == winSuit && rank > winRank) || (isTrump && !winIsTrump)) {
        winner = seat;
        winSuit = suit;
        winRank = rank;
      }
    }
    layout.cells.insert(layout.cells.end(), trick.begin(), trick.end());
    // Only a complete trick is scored and passes the lead; a short last trick is laid out without
    // a winner.
    if (inTrick == 4) {
      // Tricks won by the declarer's partner count for the declarer too.
      if (model::ArePartners(winner, declarer)) ++layout.declarerTricks;
      leader = winner;
    }
  }
  return layout;
}

namespace {

/// "an" text as it is stored: \' becomes ', a backslash is doubled, " gets a backslash.
std::string EscapeNote(std::string_view text) {
  // Example: it\'s "x" becomes it's \"x\", and any other backslash is doubled.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\'') {
      out += '\'';
      ++i;
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else {
      out += c;
    }
  }
  return out;
}

/// One call of "mb" as stored; nothing for "-" and empty values.
struct NormalisedCall {
  std::string text;
  bool alerted = false;
};

// Example: "d" gives X, "r" gives XX, "p" gives Pass, "1n" gives 1NT and "1s!" gives "1S $15". The
// alert is taken out of the text and returned as the suffix plus the alerted flag.
std::optional<NormalisedCall> NormaliseCall(std::string_view raw) {
  std::string call = UpperAscii(TrimmedView(raw));
  NormalisedCall result;
  if (call.find('!') != std::string::npos) {
    result.alerted = true;
    std::erase(call, '!');
  }
  std::erase(call, '@');
  if (call.empty() || call == "-") return std::nullopt;
  if (call[0] == 'D') {
    call = "X" + call.substr(1);
  } else if (call[0] == 'R') {
    call = "XX" + call.substr(1);
  } else if (call == "P" || call.starts_with("PASS")) {
    call = "Pass" + (call == "P" ? std::string() : call.substr(4));
  } else if (call.size() >= 2 && call[1] == 'N' && (call.size() == 2 || call[2] != 'T')) {
    call.insert(2, "T");
  }
  if (result.alerted) call += " $15";
  result.text = call;
  return result;
}

/// A packed auction ("mb|1SP2HPPP|"): a digit and the next character are one bid, "P" is a
/// pass, "D" a double, "R" a redouble; other characters are passed over.
std::vector<std::string> UnpackCalls(std::string_view upper) {
  std::vector<std::string> calls;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c >= '1' && c <= '7') {
      if (i + 1 >= upper.size()) break;
      std::string bid{c, upper[i + 1]};
      // In "1NT" the N is completed here, and the following T is then passed over as an unknown
      // character.
      if (bid[1] == 'N') bid += 'T';
      calls.push_back(bid);
      ++i;
    } else if (c == 'P') {
      calls.emplace_back("Pass");
    } else if (c == 'D') {
      calls.emplace_back("X");
    } else if (c == 'R') {
      calls.emplace_back("XX");
    }
  }
  return calls;
}

/// The board being read.
struct Board {
  // The sink ID under which every tag of this board is set.
  int id = 0;
  bool fromQx = false;  ///< begun by "qx" (rooms known); else begun by its deal
  int room = kOpenRoom;
  // number is used for list positions and the dealer fallback; numberText is what the Board tag
  // holds, and "ah" may set it to text that is not a number.
  int number = 1;
  std::string numberText;
  std::optional<LinDeal> deal;
  TVul vul = model::VulNone;
  std::vector<std::string> calls;
  std::vector<std::string> notes;
  std::vector<int> noteOfCall;  ///< note number per call, 0 for none
  std::vector<std::string> auctionComments;
  std::vector<std::string> playComments;
  // Set by the first "pc", valid or not: "nt" comments before it are auction comments, and those
  // after it are play comments.
  bool playBegun = false;
  std::vector<std::string> play;
  std::string leaderLetter;  ///< a single seat letter given as the first play entry
  // Tricks from "mc", already rounded and clamped to 0..13.
  std::optional<int> claim;
  // True when any single call was alerted; it makes StoreBoard set NAGs to 15.
  bool alert = false;
  /// The table's names, fixed once names for a later board arrive.
  std::optional<std::array<std::string, 4>> names;
  /// Bytes of notes and comments, against the limit of deal_limits.h.
  std::size_t textBytes = 0;
  /// The limits already reported for this board.
  std::vector<std::string_view> limitsReported;
};

/// What team IMPs need of the board stored last.
struct StoredBoard {
  int id = 0;
  int number = 0;
  int room = kOpenRoom;
  bool fromQx = false;
  std::string dealText;
  TVul vul = model::VulNone;
  int score = 0;
  // True once this board was matched as the second room of a pair, so it cannot also be paired
  // with the board after it.
  bool paired = false;
};

/// Fills and stores the boards of one LIN text.
class LinReader {
 public:
  // m_id starts at source.lastId, so the first board gets lastId + 1.
  LinReader(const LinSource& source, DealSink& target)
      : m_source(source), m_target(target), m_id(source.lastId) {}

  // A board still open at the end is stored, unless "cr" was seen. When no deal was delivered,
  // lastId stays source.lastId and so is below firstId.
  ReadResult Read(std::string_view text) {
    for (const LinPair& pair : SplitLinPairs(text)) Dispatch(pair.command, pair.value);
    if (m_board && !m_resumed) StoreBoard();
    m_result.firstId = m_source.lastId + 1;
    m_result.lastId = m_result.deals > 0 ? m_lastStoredId : m_source.lastId;
    m_target.Finish(m_result.deals > 0 ? m_lastStoredId : 0);
    return m_result;
  }

 private:
  std::string Tr(const std::string& english) const { return m_source.words.Tr(english); }

  void Message(const std::string& text) {
    m_result.messages.push_back(text);
    // showMessage is called once for each distinct text, while m_result keeps every message,
    // duplicates included.
    if (m_source.showMessage && m_shown.insert(text).second) m_source.showMessage(text);
  }

  /// Reports the board beyond one of the limits of deal_limits.h, once per board and limit.
  void BeyondLimit(std::size_t limit, std::string_view what) {
    // Every caller in this file passes a string literal, so the views kept in limitsReported stay
    // valid, and find compares them by content.
    auto& reported = m_board->limitsReported;
    if (std::find(reported.begin(), reported.end(), what) != reported.end()) return;
    reported.push_back(what);
    Message(m_source.fileName + "\r\n\r\n" + Tr("Board") + " " + QuotedText(m_board->numberText) +
            "\r\n" + BeyondLimitMessage(limit, what, m_source.words));
  }

  /// Whether the board may take text of the given size as a note or comment.
  bool TakeText(std::size_t size) {
    // Once the limit is exceeded, textBytes is set to the limit, so every later text of one byte
    // or more is refused as well.
    if (m_board->textBytes + size > kMaxCommentBytesPerDeal) {
      m_board->textBytes = kMaxCommentBytesPerDeal;
      BeyondLimit(kMaxCommentBytesPerDeal, "bytes of comments");
      return false;
    }
    m_board->textBytes += size;
    return true;
  }

  // Only valid while m_board holds a board.
  void Set(const std::string& tag, const std::string& value) {
    m_target.SetValue(m_board->id, tag, value);
  }

  // Commands arrive already lower-cased by SplitLinPairs. The order of pairs matters: header, name
  // and list commands act on the boards begun or stored after them.
  void Dispatch(const std::string& command, const std::string& value) {
    if (command == "vg") {
      ReadVg(value);
    } else if (command == "rs") {
      m_results = SplitCommas(value);
    } else if (command == "pn") {
      ReadNames(value, false);
    } else if (command == "pw") {
      ReadNames(value, true);
    } else if (command == "nt") {
      if (m_board && !TrimmedView(value).empty() && TakeText(value.size())) {
        (m_board->playBegun ? m_board->playComments : m_board->auctionComments).push_back(value);
      }
    } else if (command == "qx") {
      BeginBoard(true, value);
    } else if (command == "md") {
      ReadDeal(value);
    } else if (command == "sv") {
      ReadVulnerability(value);
    } else if (command == "mb") {
      ReadCall(value);
    } else if (command == "pc") {
      ReadCard(value);
    } else if (command == "mc") {
      if (m_board) {
        const auto tricks = ParseNumber(value);
        // Example: "9.6" gives a claim of 10. A value that is not a number is ignored.
        if (tricks) m_board->claim = static_cast<int>(std::lround(std::clamp(*tricks, 0.0, 13.0)));
      }
    } else if (command == "an") {
      ReadExplanation(value);
    } else if (command == "ah") {
      ReadBoardHeader(value);
    } else if (command == "mp") {
      ReadMatchpoints(value);
    } else if (command == "bn") {
      m_boardNumbers = SplitCommas(value);
    } else if (command == "mn") {
      // "mn" only fills an empty event, whereas "vg" always replaces it.
      if (m_event.empty()) m_event = TrimmedView(value);
    } else if (command == "cr") {
      m_resumed = true;
    }
    // "pg", "st", "rh", "sa" and unknown commands carry nothing the deal needs.
  }

  void ReadVg(std::string_view value) {
    // The fields used are 0 event, 1 round, 2 scoring, 3 first board, 5 and 6 NS team and
    // carry-over, 7 and 8 EW team and carry-over. Field 4 is not read, and non-blank fields past
    // the ninth are reported.
    auto fields = SplitQuoted(value);
    for (std::size_t i = 9; i < fields.size(); ++i) {
      if (!TrimmedView(fields[i]).empty()) Message(Tr("Unknown VG data:") + " " + fields[i]);
    }
    // Padding to nine fields lets a short "vg" read as empty fields.
    fields.resize(9);
    m_event = TrimmedView(fields[0]);
    m_round = TrimmedView(fields[1]);
    const std::string scoring = UpperAscii(TrimmedView(fields[2]));
    // Only the first letter counts; an unknown letter leaves the earlier scoring in place.
    if (scoring.starts_with("I")) {
      m_scoring = "IMP";
    } else if (scoring.starts_with("M") || scoring.starts_with("P")) {
      m_scoring = "MP";
    } else if (scoring.starts_with("B")) {
      m_scoring = "BAM";
    }
    m_firstBoard = ParseInt(fields[3]).value_or(1);
    m_teamNS = TrimmedView(fields[5]);
    m_teamEW = TrimmedView(fields[7]);
    const auto carryNS = ParseNumber(fields[6]);
    const auto carryEW = ParseNumber(fields[8]);
    m_carryOver.clear();
    // Example: carry-overs "12.5" and blank give "12.5,0". The value goes to the next board begun
    // and is then cleared.
    if (carryNS || carryEW) {
      m_carryOver = FormatNumber(carryNS.value_or(0)) + "," + FormatNumber(carryEW.value_or(0));
    }
  }

  void ReadNames(std::string_view value, bool bothRooms) {
    auto names = SplitQuoted(value);
    // More than eight names with "pn" are refused with a message, as a sign of unquoted commas.
    // With "pw" the extra names are simply dropped.
    if (names.size() > 8) {
      if (bothRooms) {
        names.resize(8);
      } else {
        Message(Tr("Comma problem with player names. If a player's name includes a comma, you "
                   "must enclose\r\nthe entire name within double quotes. Edit the LIN file and "
                   "place at least one name within\r\ndouble-quotes; e.g. ,\"Marsh, K\",") +
                "\r\n" + Tr("File:") + " " + m_source.fileName + "\r\n" + Tr("Names:") + " " +
                std::string(value));
        return;
      }
    }
    // Names that come after a board's deal are meant for a later board.
    if (m_board && m_board->deal) {
      // Storing the board resets m_board, so the names that follow are then read for the open
      // room.
      if (!m_board->fromQx) {
        StoreBoard();  // single hands: the names begin the next hand
      } else if (!m_board->names) {
        m_board->names = m_names[m_board->room];
      }
    }
    // LIN lists the seats South, West, North, East; eight names fill the open room, then the
    // closed room. Four names right after a "qx" are that table's; otherwise the open room's.
    static constexpr std::array<handtype, 4> kSeats = {model::South, model::West, model::North,
                                                       model::East};
    // Example: "qx|c3|pn|a,b,c,d|" before any deal gives the closed room South a, West b, North c,
    // East d.
    const bool oneTable = names.size() <= 4 && m_board && m_board->fromQx && !m_board->deal;
    const int firstRoom = oneTable ? m_board->room : kOpenRoom;
    // i / 4 picks the room. With oneTable there are at most four names, so firstRoom + i / 4 never
    // goes past the closed room.
    for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
      m_names[firstRoom + i / 4][kSeats[i % 4]] = TrimmedView(names[i]);
    }
    // Closed-room seats still empty after "pw" take the open room's name for that seat.
    if (bothRooms) {
      for (int s = 0; s < 4; ++s) {
        if (m_names[kClosedRoom][s].empty()) m_names[kClosedRoom][s] = m_names[kOpenRoom][s];
      }
    }
  }

  void BeginBoard(bool fromQx, std::string_view qx) {
    // An open board is stored before the new one begins, so board IDs stay consecutive.
    if (m_board) StoreBoard();
    m_board.emplace();
    m_board->id = ++m_id;
    m_board->fromQx = fromQx;
    if (fromQx) {
      m_sawQx = true;
      const std::string_view head = TrimmedView(qx.substr(0, std::min(qx.size(), qx.find(','))));
      // A head starting with 'c' or 'C' means the closed room, and anything else the open room.
      // Example: "c12,..." gives closed room, board 12. A missing, zero or unreadable number gives
      // 1.
      m_board->room = !head.empty() && (head[0] == 'c' || head[0] == 'C') ? kClosedRoom : kOpenRoom;
      const auto number = head.size() > 1 ? ParseInt(head.substr(1)) : std::nullopt;
      m_board->number = number && *number > 0 ? *number : 1;
      m_board->numberText = std::to_string(m_board->number);
    }
    Set("Event", m_event.empty() ? std::string(kDefaultEvent) : m_event);
    Set("Site", "BBO");
    if (!m_round.empty()) Set("Round", m_round);
    // A date in the round text is preferred over source.date.
    const auto roundDate = DateFromRound(m_round);
    if (roundDate) {
      Set("Date", *roundDate);
    } else if (!m_source.date.empty()) {
      Set("Date", m_source.date);
    }
    if (fromQx) {
      Set("Board", m_board->numberText);
      Set("Room", m_board->room == kClosedRoom ? "Closed" : "Open");
    }
    Set("Scoring", m_scoring.empty() ? "IMP" : m_scoring);
    if (!m_teamNS.empty()) Set("TeamNS", m_teamNS);
    if (!m_teamEW.empty()) Set("TeamEW", m_teamEW);
    if (!m_carryOver.empty()) {
      Set("CarryOver", m_carryOver);
      // The carry-over goes only to the first board begun after its "vg".
      m_carryOver.clear();
    }
  }

  void ReadDeal(std::string_view value) {
    const auto deal = ReadMd(value);
    // An unreadable "md" is ignored and does not begin a board.
    if (!deal) return;
    // Files of single hands have no "qx": there the deal begins the board.
    if (!m_board || (!m_board->fromQx && m_board->deal)) BeginBoard(false, {});
    // On a "qx" board a second "md" replaces the deal and sets Dealer and Deal again.
    m_board->deal = deal;
    Set("Dealer", model::HandtoStr(deal->dealer));
    Set("Deal", model::SetupDealStr(deal->dealer, deal->hands));
  }

  void ReadVulnerability(std::string_view raw) {
    if (!m_board) return;
    const std::string value = UpperAscii(TrimmedView(raw));
    std::string text;
    // "0" or "O" gives None, "N" NS, "E" EW, and "B" or "A" All; any other value is reported and
    // gives None.
    if (value == "0" || value == "O") {
      text = "None";
    } else if (value == "N") {
      text = "NS";
    } else if (value == "E") {
      text = "EW";
    } else if (value == "B" || value == "A") {
      text = "All";
    } else {
      Message(Tr("Bad Vulnerability:") + " " + std::string(raw));
      text = "None";
    }
    m_board->vul = model::VulFromStr(text);
    Set("Vulnerable", text);
  }

  void ReadCall(std::string_view raw) {
    if (!m_board) return;
    const std::string upper = UpperAscii(raw);
    // A value holding "PPP" is read as a whole packed auction, whose calls carry no alert.
    if (upper.find("PPP") != std::string::npos) {
      for (std::string& call : UnpackCalls(upper)) AddCall(std::move(call));
      return;
    }
    auto call = NormaliseCall(raw);
    if (!call) return;
    if (call->alerted) m_board->alert = true;
    AddCall(std::move(call->text));
  }

  void AddCall(std::string call) {
    if (m_board->calls.size() >= kMaxCallsPerDeal) {
      BeyondLimit(kMaxCallsPerDeal, "calls");
      return;
    }
    // noteOfCall grows together with calls, so the two always have the same length.
    m_board->calls.push_back(std::move(call));
    m_board->noteOfCall.push_back(0);
  }

  void ReadExplanation(std::string_view raw) {
    // An "an" explains the last call; one that comes before any call is ignored.
    if (!m_board || m_board->calls.empty()) return;
    // Notes are bounded by the calls they explain; their text by the comments' limit.
    const std::string text = EscapeNote(raw);
    int& note = m_board->noteOfCall.back();
    // Refused text creates no note and leaves the call unmarked.
    if (!TakeText(text.size())) return;
    if (note > 0) {
      // A second explanation of the same call extends its note.
      m_board->notes[note - 1] += " " + text;
      return;
    }
    // Example: calls ending in "1C $15" and then "an|strong|" give call "1C=1=" and note 1
    // "strong". Notes are numbered from 1 in order of arrival.
    m_board->notes.push_back(text);
    note = static_cast<int>(m_board->notes.size());
    std::string& call = m_board->calls.back();
    const auto mark = call.find(" $15");
    if (mark != std::string::npos) call.erase(mark, 4);
    call += "=" + std::to_string(note) + "=";
  }

  void ReadCard(std::string_view raw) {
    if (!m_board) return;
    const std::string card = UpperAscii(TrimmedView(raw));
    m_board->playBegun = true;
    // A single seat letter as the first play entry names the opening leader and is not a card.
    if (m_board->play.empty() && m_board->leaderLetter.empty() && card.size() == 1 &&
        model::SeatIndex(card[0]) >= 0) {
      m_board->leaderLetter = card;
      return;
    }
    // Cards are upper-cased first, so "sa" is accepted as SA.
    if (card.size() != 2 || !IsCardSuit(card[0]) || !IsRankChar(card[1])) {
      Message(Tr("Illegal card"));
      return;
    }
    if (m_board->play.size() >= kMaxCardsPerDeal) {
      BeyondLimit(kMaxCardsPerDeal, "cards played");
      return;
    }
    m_board->play.push_back(card);
  }

  void ReadBoardHeader(std::string_view raw) {
    // Ignored before any board and once "cr" has been seen.
    if (!m_board || m_resumed) return;
    std::string_view value = TrimmedView(raw);
    // Example: "Board 12 of 24" gives 12. Without the word, the whole trimmed value is used: "12a"
    // becomes numberText while number stays unchanged.
    const auto word = UpperAscii(value).find("BOARD");
    if (word != std::string_view::npos) {
      // "Board 12": the word after "Board".
      value = TrimmedView(value.substr(word + 5));
      const auto blank = std::find_if(value.begin(), value.end(), IsSpaceOrControl);
      value = value.substr(0, static_cast<std::size_t>(blank - value.begin()));
    }
    if (value.empty()) return;
    m_board->numberText = value;
    if (const auto number = ParseInt(value); number && *number > 0) m_board->number = *number;
    Set("Board", m_board->numberText);
  }

  void ReadMatchpoints(std::string_view value) {
    m_matchpoints = SplitCommas(value);
    // An odd-length list gets "0.0" added, so every board has an entry for both rooms.
    if (m_matchpoints.size() % 2 == 1) m_matchpoints.emplace_back("0.0");
    if (value.find('%') == std::string_view::npos) return;
    m_scoring = "MP";
    for (std::size_t i = 0; i + 1 < m_matchpoints.size(); i += 2) {
      std::string first = m_matchpoints[i];
      std::erase(first, '%');
      const auto percent = ParseNumber(first);
      if (!percent) {
        m_matchpoints[i].clear();
        m_matchpoints[i + 1].clear();
        continue;
      }
      // The second entry of the pair is recomputed from the first: 60% gives 40% for the other
      // room. An unreadable first entry clears both.
      m_matchpoints[i] = model::FormatTwoDecimals(*percent) + "%";
      m_matchpoints[i + 1] = model::FormatTwoDecimals(100.0 - *percent) + "%";
    }
  }

  /// Index of the board's entry in the results and matchpoint lists: two entries per board,
  /// open room first, boards in the order of the board-number list or from the first board of
  /// the vugraph header.
  std::optional<std::size_t> ListIndex() const {
    long long position = -1;
    if (!m_boardNumbers.empty()) {
      for (std::size_t i = 0; i < m_boardNumbers.size(); ++i) {
        if (TrimmedView(m_boardNumbers[i]) == m_board->numberText ||
            ParseInt(m_boardNumbers[i]) == std::optional<int>(m_board->number)) {
          position = static_cast<long long>(i);
          break;
        }
      }
    } else {
      // Example: with no board-number list, first board 5 and board 7 in the closed room, the
      // index is (7 - 5) * 2 + 1 = 5.
      position = static_cast<long long>(m_board->number) - m_firstBoard;
    }
    // A board before the first board, or one absent from the board-number list, has no entries.
    if (position < 0) return std::nullopt;
    return static_cast<std::size_t>(position) * 2 + static_cast<std::size_t>(m_board->room);
  }

  static std::string EntryAt(const std::vector<std::string>& list, std::optional<std::size_t> i) {
    // An index past the end of the list gives the empty text, just as no index does.
    return i && *i < list.size() ? std::string(TrimmedView(list[*i])) : std::string();
  }

  void StoreBoard() {
    Board& b = *m_board;
    // Names frozen into the board take precedence over the current names of its room.
    const auto& names = b.names ? *b.names : m_names[b.room];
    std::array<std::string, 4> fixedNames;
    for (int seat = 0; seat < 4; ++seat) fixedNames[seat] = RobotForSitout(names[seat]);
    Set("North", fixedNames[model::North]);
    Set("East", fixedNames[model::East]);
    Set("South", fixedNames[model::South]);
    Set("West", fixedNames[model::West]);
    // When the fixed player sat East or West, a percentage from the list is turned into 100 minus
    // itself.
    const bool seenFromEW = !m_source.fixedPlayer.empty() &&
                            (EqualNoCase(m_source.fixedPlayer, fixedNames[model::East]) ||
                             EqualNoCase(m_source.fixedPlayer, fixedNames[model::West]));

    if (b.alert) Set("NAGs", "15");
    // Without a deal, the dealer comes from the board number.
    const handtype dealer = b.deal ? b.deal->dealer : model::BoardDealerVul(b.number).dealer;
    if (!b.auctionComments.empty()) Set("_Auction", ToCommaText(b.auctionComments));
    // Auction is the dealer's text followed by the calls, all separated by commas.
    std::string auction = model::HandtoStr(dealer) + ",";
    for (std::size_t i = 0; i < b.calls.size(); ++i) auction += (i ? "," : "") + b.calls[i];
    Set("Auction", auction);
    for (std::size_t i = 0; i < b.notes.size(); ++i) {
      Set("Note" + std::to_string(i + 1), b.notes[i]);
    }

    const auto listIndex = ListIndex();
    const std::string resultEntry = EntryAt(m_results, listIndex);
    StoredBoard stored{b.id,
                       b.number,
                       b.room,
                       b.fromQx,
                       b.deal ? model::SetupDealStr(b.deal->dealer, b.deal->hands) : "",
                       b.vul};

    // A board without calls, play or claim was not played (hand records, deal sets): it
    // gets no contract, result or score.
    const bool played = !b.calls.empty() || !b.play.empty() || b.claim.has_value();
    // A board that was not played gets no contract, result or score, and does not replace
    // m_previous for team IMPs.
    if (played) {
      const model::AuctionContract contract = model::ContractOfCalls(b.calls, dealer);
      const bool passedOut = contract.contract == model::kBidPass;
      // Without a leader letter, the opening leader is NextSeat of the declarer.
      const handtype leader = !b.leaderLetter.empty() ? model::SeatFromStr(b.leaderLetter)
                                                      : model::NextSeat(contract.declarer);
      const PlayLayout layout =
          LayOutPlay(b.play, leader, model::BidStrain(contract.contract), contract.declarer);
      int tricks = 0;
      // Tricks come first from the results list, then from a claim, then from the tricks counted
      // in the play. A passed-out board always scores 0 tricks.
      if (!passedOut) {
        if (const auto fromList = TricksOfResult(resultEntry)) {
          tricks = *fromList;
        } else if (b.claim) {
          tricks = *b.claim;
        } else {
          tricks = layout.declarerTricks;
        }
      }
      Set("Result", std::to_string(tricks));
      Set("Contract", contract.text);
      Set("Declarer", passedOut ? std::string() : model::HandtoStr(contract.declarer));
      if (!b.playComments.empty()) Set("_Play", ToCommaText(b.playComments));
      if (!layout.cells.empty()) {
        std::string play = model::HandtoStr(leader);
        for (const std::string& cell : layout.cells) play += "," + cell;
        // Fewer than 52 cards adds ",*" after the cells.
        if (layout.cards < 52) play += ",*";
        Set("Play", play);
      }
      stored.score = model::ContractScore(contract.contract, contract.declarer, tricks,
                                          model::IsVulnerable(b.vul, contract.declarer));
      Set("Score", std::to_string(stored.score));

      const std::string scoreText = EntryAt(m_matchpoints, listIndex);
      // Team IMPs are worked out only when the board has no results-list entry. The earlier board
      // must be an unpaired "qx" board with the same number, the other room and the same
      // vulnerability and deal text. This board gets the IMPs of the score difference, and the
      // earlier one gets the negated value.
      if (resultEntry.empty()) {
        // Team IMPs: the second room of a board against the first.
        if (m_previous && m_previous->fromQx && b.fromQx && !m_previous->paired &&
            m_previous->number == b.number && m_previous->room != b.room &&
            m_previous->vul == b.vul && m_previous->dealText == stored.dealText) {
          const int imps = model::IMPsFromDiff(stored.score - m_previous->score);
          Set("ScoreIMP", std::to_string(imps));
          m_target.UpdateEarlier(m_previous->id, "ScoreIMP", std::to_string(-imps));
          stored.paired = true;
        }
      } else if (!scoreText.empty()) {
        const auto percent = scoreText.find('%');
        // An entry with '%' sets MP scoring and a two-decimal percentage. Any other entry is
        // stored unchanged as ScoreIMP.
        if (percent != std::string::npos) {
          const double mp = ParseNumber(scoreText.substr(0, percent)).value_or(0);
          Set("Scoring", "MP");
          Set("ScoreMP", model::FormatTwoDecimals(seenFromEW ? 100.0 - mp : mp));
        } else {
          Set("Scoring", "IMP");
          Set("ScoreIMP", scoreText);
        }
      }
      m_previous = stored;
    }

    ++m_result.deals;
    // Every stored board counts as a deal. It also counts as invalid when its deal is missing or
    // incomplete.
    if (!b.deal || !model::DealIsComplete(b.deal->hands)) ++m_result.invalid;
    m_lastStoredId = b.id;
    // After the reset, per-board commands are ignored until a new board begins.
    m_board.reset();
  }

  const LinSource& m_source;
  DealSink& m_target;
  ReadResult m_result;
  // Messages already passed to showMessage.
  std::set<std::string> m_shown;

  // The last ID given to a board.
  int m_id = 0;
  int m_lastStoredId = 0;
  std::optional<Board> m_board;
  // The last played board stored, kept for team IMPs.
  std::optional<StoredBoard> m_previous;
  bool m_sawQx = false;
  // Set by "cr": the open board is not stored at the end, and later "ah" values are ignored.
  bool m_resumed = false;

  std::string m_event;
  std::string m_round;
  std::string m_scoring;
  std::string m_teamNS;
  std::string m_teamEW;
  std::string m_carryOver;
  int m_firstBoard = 1;
  // Names by room, then seat, from "pn" and "pw".
  std::array<std::array<std::string, 4>, 2> m_names;
  // Result entries from "rs", two per board, read by ListIndex.
  std::vector<std::string> m_results;
  std::vector<std::string> m_matchpoints;
  std::vector<std::string> m_boardNumbers;
};

}  // namespace

// Example: "pn|a,b|md|..." gives (pn, "a,b") and (md, ...). Commands are trimmed and lower-cased;
// an empty command from a stray "|" is skipped, and text after a command with no "|" is dropped.
std::vector<LinPair> SplitLinPairs(std::string_view text) {
  std::vector<LinPair> pairs;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t bar = text.find('|', pos);
    if (bar == std::string_view::npos) break;  // a command without a value
    const std::string command = LowerAscii(TrimmedView(text.substr(pos, bar - pos)));
    pos = bar + 1;
    if (command.empty()) continue;  // a stray "|"
    const std::size_t end = text.find('|', pos);
    if (end == std::string_view::npos) {
      // The last value lost its closing "|" (commentary runs to the end of the file).
      if (pos < text.size()) pairs.push_back({command, std::string(text.substr(pos))});
      break;
    }
    pairs.push_back({command, std::string(text.substr(pos, end - pos))});
    pos = end + 1;
  }
  return pairs;
}

std::string RobotForSitout(std::string_view name) {
  // Any name that holds "sitout", in any case, becomes "Robot".
  return UpperAscii(name).find("SITOUT") != std::string::npos ? "Robot" : std::string(name);
}

// Searches only the base name, scanning from digits that do not follow another digit. Example:
// "match_20230514.lin" gives 2023.05.14, from exactly eight digits, and "2023-5-14 x.lin" gives
// the same, from four digits and then one or two digits twice behind the same '-', '.' or '_'.
std::optional<std::string> DateFromFileName(std::string_view fileName) {
  const auto slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t n = fileName.size();
  for (std::size_t i = 0; i + 8 <= n; ++i) {
    if (!isDigit(fileName[i]) || (i > 0 && isDigit(fileName[i - 1]))) continue;
    std::size_t digits = i;
    while (digits < n && isDigit(fileName[digits])) ++digits;
    if (digits - i == 8) {
      if (auto date = MakeDate(fileName.substr(i, 4), fileName.substr(i + 4, 2),
                               fileName.substr(i + 6, 2))) {
        return date;
      }
      // An eight-digit run that is not a plausible date is skipped, and the scan goes on with
      // later runs.
      continue;
    }
    if (digits - i != 4 || digits >= n) continue;
    const char sep = fileName[digits];
    if (sep != '-' && sep != '.' && sep != '_') continue;
    std::size_t m = digits + 1;
    while (m < n && isDigit(fileName[m])) ++m;
    if (m - digits - 1 < 1 || m - digits - 1 > 2 || m >= n || fileName[m] != sep) continue;
    std::size_t d = m + 1;
    while (d < n && isDigit(fileName[d])) ++d;
    if (d - m - 1 < 1 || d - m - 1 > 2) continue;
    if (auto date = MakeDate(fileName.substr(i, 4), fileName.substr(digits + 1, m - digits - 1),
                             fileName.substr(m + 1, d - m - 1))) {
      return date;
    }
  }
  return std::nullopt;
}

std::string LinFileDate(const std::string& path) {
  // Falls back to the file's modification day in local time, and to the empty text when the file
  // cannot be examined.
  if (auto date = DateFromFileName(path)) return *date;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  std::tm local{};
  if (localtime_r(&info.st_mtime, &local) == nullptr) return {};
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y.%m.%d", &local);
  return buffer;
}

ReadResult ReadLin(std::string_view text, const LinSource& source, DealSink& target) {
  LinReader reader(source, target);
  return reader.Read(text);
}

std::string JoinLinLines(std::string text) {
  // Line breaks are removed without putting anything in their place, so a value split over two
  // lines is joined directly.
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

// The file is read as raw bytes and decoded by DecodeText before the line breaks are removed; a
// file that cannot be opened or read gives nothing.
std::optional<std::string> LoadLinText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return JoinLinLines(DecodeText(bytes));
}

}  // namespace zarvo::formats
