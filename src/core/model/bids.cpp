/*
 * Converts calls and contracts between the integer TBid code and the text forms of files and the
 * screen. A TBid holds a base bid 3..37 plus 36 or 72 for doubling; BaseBid, BidLevel, BidStrain
 * and BidDoubling take it apart, and MakeBid builds it. StrToBid reads single calls, and the
 * auction functions run every call through it. The Str, Format and Display functions write codes
 * back as plain, "!"-escaped or symbol text, taking the pass word, seat letters and no-trump word
 * from the Notation.
 */
#include "model/bids.h"

#include <algorithm>

#include "model/ascii_text.h"

namespace zarvo::model {

namespace {

// A letter's position in this string is its strain number (C 0 to N 4), as SplitEscapes relies on.
constexpr std::string_view kStrainLetters = "CDHSN";

bool IsBidValue(TBid base) {
  return base >= kBid1C && base <= kBid7NT;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again and the loop ends.
  for (std::size_t pos = s.find(from); pos != std::string::npos;
       pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
}

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

/// Strain of the second character of a call; the 0xC0.. bytes come from files written with a
/// symbol font. Those bytes may arrive as the UTF-8 of U+00C0.. once the file has been
/// converted, so both forms are understood.
tTrump StrainOfCallChar(std::string_view text) {
  // StrToBid passes at least two characters. A 0xC3 lead with a continuation byte folds back to
  // the one byte it encodes, so C3 82 becomes 0xC2; a bare 0xC3 keeps its own case.
  unsigned char c = static_cast<unsigned char>(text[1]);
  if (c == 0xC3 && text.size() > 2) {
    const unsigned char next = static_cast<unsigned char>(text[2]);
    if (next >= 0x80 && next <= 0xBF) c = static_cast<unsigned char>(0xC0 + (next - 0x80));
  }
  switch (c) {
    case 'C':
    case 'c':
    case 0xC0:
      return Clubs;
    case 'D':
    case 'd':
    case 0xC1:
      return Diamonds;
    case 'H':
    case 'h':
    case 0xC2:
      return Hearts;
    case 'S':
    case 's':
    case 0xC3:
      return Spades;
    case 'N':
    case 'n':
    case 0xC8:
      return NoTrump;
    default:
      return InvalidStrain;
  }
}

}  // namespace

TBid BaseBid(TBid bid) {
  // Example: 93 - 72 = 21 and 57 - 36 = 21, both 4S. Values 0..2 pass through unchanged.
  if (bid >= 74) return bid - 72;
  if (bid >= 38) return bid - 36;
  return bid;
}

bool IsContractBid(TBid contract) {
  return contract >= 3 && contract <= 109 && contract != kBidNone && contract != 74;
}

int BidLevel(TBid bid) {
  const TBid b = BaseBid(bid);
  // For 21: (21 - 3) / 5 + 1 = 4. Levels step by five from 1C at 3, and the strain is (21 - 3) % 5
  // = 3, the S of CDHSN.
  return IsBidValue(b) ? (b - 3) / 5 + 1 : 0;
}

tTrump BidStrain(TBid bid) {
  const TBid b = BaseBid(bid);
  return IsBidValue(b) ? (b - 3) % 5 : NoTrump;
}

int BidDoubling(TBid contract) {
  if (contract < 39) return 0;
  if (contract > 74) return 2;
  return 1;
}

TBid MakeBid(int level, tTrump strain, int doubling) {
  if (level <= 0) return kBidPass;
  if (level > 6) level = 7;
  // 5 * level + strain - 2 equals 3 + 5 * (level - 1) + strain. Example: MakeBid(3, NoTrump, 1) =
  // 15 + 4 - 2 + 36 = 53.
  return 5 * level + strain - 2 + 36 * doubling;
}

TBid NextHigherBid(TBid bid) {
  const TBid b = BaseBid(bid);
  // Passes, doubles and redoubles have no base bid, so the next bid up is 1C.
  if (!IsBidValue(b)) return kBid1C;
  return std::min(b + 1, static_cast<TBid>(kBid7NT));
}

TBid StrToBid(std::string_view input) {
  std::string s(input);
  if (auto bang = s.find('!'); bang != std::string::npos) s.erase(bang, 1);
  if (auto star = s.find('*'); star != std::string::npos) s.resize(star);
  if (auto dollar = s.find('$'); dollar != std::string::npos) s.resize(dollar);

  // A note in "(...)" or after "=" is cut off behind the call. A text that starts with "(" is a
  // call in brackets, "(1C)", and is unwrapped; it is unreadable when the closing bracket is
  // missing.
  std::size_t note = s.find('(');
  if (note == std::string::npos) note = s.find('=');
  if (note != std::string::npos && note > 0) {
    s.resize(note);
  } else if (note == 0) {
    s.erase(0, 1);
    if (s.empty() || s.back() != ')') return kBidNone;
    s.pop_back();
  }

  const auto first = std::find_if_not(s.begin(), s.end(), IsBlankOrControl);
  const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlankOrControl).base();
  s = first < last ? std::string(first, last) : std::string();

  const std::string upper = UpperAscii(s);
  // Pass, double and redouble are recognised by a case-sensitive first letter or by whole forms;
  // only "AP" and "ER" match in any case.
  if (s.empty() || s[0] == 'P' || s[0] == '-' || upper == "AP") return kBidPass;
  if (s[0] == 'D' || s == "X" || s == "XD" || s == "DX") return kBidDouble;
  if (s == "XX" || s[0] == 'R' || upper == "ER") return kBidRedouble;
  if (s.size() < 2) return kBidNone;

  const tTrump strain = StrainOfCallChar(s);
  if (strain == InvalidStrain) return kBidNone;
  // A missing level digit counts as 1, and the digits 0, 8 and 9 are clamped into 1..7.
  int level = s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : 1;
  level = std::clamp(level, 1, 7);
  TBid bid = 3 + 5 * (level - 1) + strain;
  // Some programs write the doubling in lower case ("5Cx") or a redouble as "R" behind the
  // strain ("4SR"); reading those as undoubled would give the wrong score.
  const std::string_view rest = std::string_view(upper).substr(1);
  // rest starts at the strain letter, so 'R' is looked for only behind it. Example: "4Sx" gives 3
  // + 15 + 3 = 21, and the X in rest "SX" makes it 57; "4SR" gives 93.
  if (rest.find("XX") != std::string_view::npos || rest.find('R', 1) != std::string_view::npos)
    bid += 72;
  else if (rest.find('X') != std::string_view::npos)
    bid += 36;
  return bid;
}

bool IsBidText(std::string_view input) {
  std::string s(input);
  s.erase(std::remove(s.begin(), s.end(), '!'), s.end());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char open = s[i];
    if (open != '(' && open != '=') continue;
    const char close = open == '(' ? ')' : '=';
    // A "(" or "=" starts a note only when its closer sits two or three places on, so "1C(1)" and
    // "1C=12=" both leave "1C". Unlike StrToBid, no trimming is done, and strain letters must be
    // upper case.
    if ((i + 2 < s.size() && s[i + 2] == close) || (i + 3 < s.size() && s[i + 3] == close)) {
      s.resize(i);
      break;
    }
  }
  if (s == "Pass") return true;
  return s.size() >= 2 && s[0] >= '1' && s[0] <= '7' &&
         std::string_view("CDHNS").find(s[1]) != std::string_view::npos;
}

bool AuctionComplete(const std::vector<std::string>& list) {
  if (list.empty()) return false;
  const std::string& lastEntry = list.back();
  if (lastEntry == "AP" || lastEntry == "*" || lastEntry == "+") return true;
  // Otherwise the seat letter and at least four calls are needed, the last three starting with
  // 'P', so "N P P P P" is complete but "N P P P" is not.
  if (list.size() < 5) return false;
  return std::all_of(list.end() - 3, list.end(),
                     [](const std::string& call) { return !call.empty() && call[0] == 'P'; });
}

handtype DeclarerFromAuction(const std::vector<std::string>& list, handtype dealer) {
  if (dealer < 0 || dealer > 3) dealer = North;
  std::size_t start = 0;
  if (!list.empty() && (list[0] == "N" || list[0] == "E" || list[0] == "S" || list[0] == "W")) {
    dealer = SeatFromStr(list[0]);
    start = 1;
  }
  struct Bid {
    handtype seat;
    tTrump strain;
  };
  std::vector<Bid> bids;
  for (std::size_t i = start; i < list.size(); ++i) {
    const TBid b = BaseBid(StrToBid(list[i]));
    if (IsBidValue(b))
      bids.push_back({static_cast<handtype>((dealer + (i - start)) % 4), BidStrain(b)});
  }
  if (bids.empty()) return dealer;
  const Bid final = bids.back();
  for (const Bid& b : bids)
    if (b.strain == final.strain && ArePartners(b.seat, final.seat)) return b.seat;
  return final.seat;
}

std::string BidStr2(TBid call, bool forPBN) {
  switch (call) {
    case kBidRedouble:
      return "XX";
    case kBidDouble:
      return "X";
    case kBidPass:
      return forPBN ? "Pass" : "P";
    default:
      break;
  }
  // Only undoubled codes 3..37 get text; FinalBidStrXX passes the base bid and adds the doubling
  // itself.
  if (!IsBidValue(call)) return "??";
  const tTrump strain = BidStrain(call);
  return std::to_string(BidLevel(call)) + (strain == NoTrump ? "NT" : StrainLetter(strain));
}

std::string FinalBidStrXX(TBid contract) {
  std::string s = BidStr2(BaseBid(contract));
  if (contract >= 74)
    s += "XX";
  else if (contract >= 38)
    s += "X";
  return s;
}

std::string BidStr4(TBid call, bool withSymbol) {
  switch (call) {
    case kBidRedouble:
      return "RDbl";
    case kBidDouble:
      return "Dbl";
    case kBidPass:
      return "Pass";
    case kBidNone:
      return "\u2014\u2014\u2014 ";
    default:
      break;
  }
  // Doubled and redoubled contracts are accepted here and get X or XX from BidDoubling. With
  // symbols, no-trump is also an escape ("3!N").
  if (call < 0 || !IsBidValue(BaseBid(call))) return "????";
  const tTrump strain = BidStrain(call);
  std::string s = std::to_string(BidLevel(call));
  if (withSymbol)
    s += "!" + StrainLetter(strain);
  else
    s += strain == NoTrump ? "NT" : StrainLetter(strain);
  const int x = BidDoubling(call);
  if (x == 1)
    s += "X";
  else if (x == 2)
    s += "XX";
  return s;
}

std::string FinalBidStr(TBid contract, int xed, bool withSymbol) {
  switch (contract) {
    case kBidRedouble:
      return "ReDbl";
    case kBidDouble:
      return "Double";
    case kBidPass:
      return "Pass";
    case kBidNone:
      return "No Bid";
    default:
      break;
  }
  std::string s = BidStr4(contract, withSymbol);
  if (xed == 1)
    s += "X";
  else if (xed == 2)
    s += "XX";
  return s;
}

std::string DisplayContract(TBid contract, TBidHandtype aDec, const Notation& notation) {
  switch (contract) {
    case kBidRedouble:
      return "XX";
    case kBidDouble:
      return "X";
    case kBidPass:
      return notation.passWord;
    default:
      break;
  }
  if (contract < 0 || !IsBidValue(BaseBid(contract))) return "??";
  std::string s = std::to_string(BidLevel(contract)) + "!" + StrainLetter(BidStrain(contract));
  if (contract > 74)
    s += "XX";
  else if (contract > 38)
    s += "X";
  // Seats outside 0..3, such as NoSeat, leave the seat letter off.
  if (aDec >= 0 && aDec < 4) s += " " + notation.seatLetters[aDec];
  return s;
}

std::string DisplayResult(TBid contract, TBidHandtype aDec, int trMade, const Notation& notation) {
  std::string s = DisplayContract(contract, aDec, notation);
  if (contract < 0 || !IsBidValue(BaseBid(contract)) || trMade == 0) return s;
  // d is the tricks beyond six plus the level. 4S with 9 tricks gives 9 - 10 = -1, shown " -1"; 10
  // tricks give " =" and 11 give " +1".
  const int d = trMade - (BidLevel(contract) + 6);
  if (d == 0)
    s += " =";
  else if (d < 0)
    s += " " + std::to_string(d);
  else
    s += " +" + std::to_string(d);
  return s;
}

std::string StrtoBidStr(std::string_view text, const Notation& notation) {
  if (text.empty()) return {};
  if (text[0] == 'P') return notation.passWord;
  if (text.find('!') != std::string_view::npos) return std::string(text);
  return std::string(1, text[0]) + "!" + std::string(text.substr(1));
}

std::string FormatBid(std::string_view text, bool utf, const Notation& notation) {
  std::string s(text);
  if (s.empty()) return s;
  // "Pass" is tested before the one-letter forms, and its English word is swapped for the
  // notation's pass word.
  if (s.starts_with("Pass")) {
    ReplaceAll(s, "Pass", notation.passWord);
  } else if (s == "P") {
    s = "Pass";
  } else if (s[0] == 'X') {
    // doubles and redoubles are shown as stored
  } else if (s == "AP") {
    s = "All Pass";
  } else if (s == "D") {
    s = "X";
  } else if (s == "R") {
    s = "XX";
  } else if (!utf) {
    std::string rest = s.substr(1);
    ReplaceAll(rest, "NT", "N");
    s = s.substr(0, 1) + "!" + rest.substr(0, 20);
  } else if (s.size() >= 3 && s.compare(1, 2, "NT") == 0) {
    s = s.substr(0, 1) + SuitSymbol(NoTrump, notation) + s.substr(3);
  } else if (s.size() >= 2) {
    const auto strain = std::string_view("CDHS").find(s[1]);
    if (strain != std::string_view::npos)
      s = s.substr(0, 1) + SuitSymbol(static_cast<tTrump>(strain), notation) + s.substr(2);
  }

  // This runs before the "=" pair becomes brackets, because it decides by whether an "=" is
  // present.
  if (s.find("$15") != std::string::npos)
    ReplaceAll(s, "$15", s.find('=') != std::string::npos ? "" : "#");

  const auto eq1 = s.find('=');
  if (eq1 != std::string::npos) {
    const auto eq2 = s.find('=', eq1 + 1);
    if (eq2 != std::string::npos) {
      // The first two '=' frame a note and become brackets: "...=1=" ends as "...(1)".
      s = s.substr(0, eq1) + "(" + s.substr(eq1 + 1, eq2 - eq1 - 1) + ")" + s.substr(eq2 + 1);
    }
  }
  return s;
}

std::string SuitSymbol(tTrump strain, const Notation& notation) {
  static const std::array<const char*, 4> kSymbols{"\u2663", "\u2666", "\u2665", "\u2660"};
  // A strain outside 0..4 gives an empty text.
  if (strain >= Clubs && strain <= Spades) return kSymbols[strain];
  if (strain != NoTrump) return {};
  switch (notation.language) {
    case kLangFrench:
    case kLangGerman:
    case kLangItalian:
    case kLangDutch:
    case kLangSpanish:
    case kLangPortuguese:
      return "SA";
    case kLangHungarian:
      return "Sz";
    default:
      return "NT";
  }
}

std::string ConvertSuitSyms(std::string_view text) {
  std::string s(text);
  for (char escape : {'@', '!'}) {
    for (int suit = Clubs; suit <= Spades; ++suit) {
      const char upper = kStrainLetters[suit];
      const char lower = static_cast<char>(upper - 'A' + 'a');
      const std::string symbol = SuitSymbol(suit);
      ReplaceAll(s, std::string{escape, upper}, symbol);
      ReplaceAll(s, std::string{escape, lower}, symbol);
    }
  }
  // "!NT" as well as "!N" is the no-trump escape; replacing only "!N" would leave "NTT".
  ReplaceAll(s, "!NT", "NT");
  ReplaceAll(s, "!N", "NT");
  // The backslash forms only become upper case; they are not turned into symbols.
  ReplaceAll(s, "\\nt ", "\\NT ");
  ReplaceAll(s, "\\n ", "\\NT ");
  return s;
}

std::string Superscript(int i) {
  static const std::array<const char*, 10> kDigits{"\u2070", "\u00B9", "\u00B2", "\u00B3",
                                                   "\u2074", "\u2075", "\u2076", "\u2077",
                                                   "\u2078", "\u2079"};
  // The value is widened to long long so negating the lowest int cannot overflow. Example: -12
  // gives the superscript minus sign, then superscript 1 and 2.
  long long v = i;
  std::string s;
  if (v < 0) {
    s = "\u207B";
    v = -v;
  }
  for (char c : std::to_string(v)) s += kDigits[c - '0'];
  return s;
}

std::string LanguageSeat(std::string_view text, const Notation& notation) {
  const auto blank = text.find(' ');
  // Text without a blank comes back unchanged; the first blank itself is kept in the result.
  if (blank == std::string_view::npos) return std::string(text);
  std::string s(text.substr(0, blank + 1));
  for (char c : text.substr(blank + 1)) {
    const auto seat = std::string_view("NESW").find(c);
    if (seat == std::string_view::npos)
      s += c;
    else
      s += notation.seatLetters[seat];
  }
  return s;
}

std::uint32_t SuitColor(int strain, bool fourColours) {
  // Only clubs and diamonds change with fourColours; any strain outside 0..4 gets the last colour.
  switch (strain) {
    case Clubs:
      return fourColours ? 0x008000 : 0x000000;
    case Diamonds:
      return fourColours ? 0x024080FF : 0x221CA9;
    case Hearts:
      return 0x221CA9;
    case Spades:
      return 0x000000;
    case NoTrump:
      return 0xA70000;
    default:
      return 0x800080;
  }
}

std::vector<EscapedPiece> SplitEscapes(std::string_view text, const Notation& notation) {
  std::string s(text);
  // Shortening "!NT" first lets a two-character escape cover no-trump, so no stray "T" is left as
  // plain text.
  ReplaceAll(s, "!NT", "!N");
  std::vector<EscapedPiece> pieces;
  std::string plain;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto strain =
        i + 1 < s.size() && s[i] == '!' ? kStrainLetters.find(s[i + 1]) : std::string_view::npos;
    if (strain == std::string_view::npos) {
      plain += s[i];
      continue;
    }
    if (!plain.empty()) pieces.push_back({std::move(plain), -1});
    // A moved-from string need not be empty, so it is cleared before the next plain run.
    plain.clear();
    pieces.push_back({SuitSymbol(static_cast<tTrump>(strain), notation), static_cast<int>(strain)});
    ++i;
  }
  if (!plain.empty()) pieces.push_back({std::move(plain), -1});
  return pieces;
}

AuctionContract ContractOfCalls(const std::vector<std::string>& calls, handtype dealer) {
  std::size_t first = 0;
  // A first entry is taken as the dealer only when it is one character that SeatIndex accepts.
  if (!calls.empty() && calls[0].size() == 1 && SeatIndex(calls[0][0]) >= 0) {
    dealer = SeatFromStr(calls[0]);
    first = 1;
  }
  std::vector<TBid> bids;
  for (std::size_t i = first; i < calls.size(); ++i) bids.push_back(StrToBid(calls[i]));

  AuctionContract result;
  int doubling = 0;
  // Walks back from the last call, skipping passes and unreadable calls and counting doubles until
  // the final bid. Example: "1H X P P XX P P P" counts XX and X, giving 1H + 72.
  for (std::size_t k = bids.size(); k-- > 0;) {
    const TBid bid = bids[k];
    if (bid == kBidDouble || bid == kBidRedouble) {
      ++doubling;
      continue;
    }
    if (bid < kBid1C || bid > kBid7NT) continue;  // passes and unreadable calls
    const handtype bidder = (dealer + static_cast<int>(k)) % 4;
    const tTrump strain = BidStrain(bid);
    handtype declarer = bidder;
    // Scanning forward finds the earliest bid of this strain by the final bidder's side; if none
    // matches, the declarer stays the final bidder.
    for (std::size_t j = 0; j <= k; ++j) {
      const handtype caller = (dealer + static_cast<int>(j)) % 4;
      if (ArePartners(caller, bidder) && bids[j] >= kBid1C && bids[j] <= kBid7NT &&
          BidStrain(bids[j]) == strain) {
        declarer = caller;
        break;
      }
    }
    result.doubling = std::min(doubling, 2);
    result.contract = bid + 36 * result.doubling;
    result.declarer = declarer;
    result.text = FinalBidStrXX(result.contract);
    return result;
  }
  // Without any bid, the passed-out default is kept with the dealer as declarer.
  result.declarer = dealer;
  return result;
}

}  // namespace zarvo::model
