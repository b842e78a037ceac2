/*
 * Reads one game from a hand-viewer link into a DealSink. ReadViewerLink cuts the query with
 * CutViewerLink. A query opening with a LIN prefix goes whole to ReadLin; any other query is split
 * into parameters that LinkReader turns into tags. LinkReader checks the hands and the auction
 * before it writes anything. It then writes the names, the deal, the auction with its notes, the
 * contract and the play, and last the result and score. The later writers read the dealer and
 * vulnerability that WriteDeal keeps, so that order is needed.
 */
#include "web/viewer_link.h"

#include "formats/lin_reader.h"
#include "model/ascii_text.h"
#include "model/scoring.h"
#include "web/web_text.h"

namespace zarvo::web {

namespace {

using model::LowerAscii;
using model::Trim;
using model::UpperAscii;

/// The parameters of a link, keys lower-cased; the last of a key wins.
struct LinkParameters {
  std::vector<std::pair<std::string, std::string>> items;

  const std::string* Find(std::string_view key) const {
    const std::string* found = nullptr;
    for (const auto& [k, v] : items) {
      if (k == key) found = &v;
    }
    return found;
  }
};

// Splits at '&', and splits at '|' instead when that gives fewer than five parts, so
// "n=...|s=...|a=..." also reads. Parts without '=' are dropped; keys are trimmed and lower-cased,
// values only trimmed.
LinkParameters SplitParameters(std::string_view query) {
  std::vector<std::string> parts = model::SplitAt(query, '&');
  if (parts.size() < 5) parts = model::SplitAt(query, '|');
  LinkParameters params;
  for (const std::string& part : parts) {
    const size_t eq = part.find('=');
    if (eq == std::string::npos) continue;
    params.items.emplace_back(LowerAscii(Trim(part.substr(0, eq))), Trim(part.substr(eq + 1)));
  }
  return params;
}

// The "v" letter, in any case, mapped to the Vulnerable tag text; any other value, or none, gives
// "None".
std::string VulnerabilityText(std::string_view value) {
  const std::string v = LowerAscii(value);
  if (v == "n") return "NS";
  if (v == "e") return "EW";
  if (v == "b") return "Both";
  return "None";
}

model::TVul VulnerabilityOf(const std::string& text) {
  if (text == "NS") return model::TVul(1);
  if (text == "EW") return model::TVul(2);
  if (text == "Both") return model::TVul(3);
  return model::TVul(0);
}

/// The four hands of the link; a single missing hand is what the other three do not hold.
std::optional<model::THandSuitArray> LinkHands(const LinkParameters& params) {
  // Seats follow the keys n, e, s, w as 0 to 3. A second missing or empty hand, or a hand
  // HandString cannot read, gives nothing.
  model::THandSuitArray hands{};
  int missing = -1;
  const char* keys[4] = {"n", "e", "s", "w"};
  for (int seat = 0; seat < 4; ++seat) {
    const std::string* text = params.Find(keys[seat]);
    if (text == nullptr || text->empty()) {
      if (missing >= 0) return std::nullopt;
      missing = seat;
      continue;
    }
    const auto hand = HandString(*text);
    if (!hand) return std::nullopt;
    hands[seat] = *hand;
  }
  if (missing >= 0) {
    for (int suit = 0; suit < 4; ++suit) {
      // Each suit starts from the mask 32764 and loses every card the other three seats hold; what
      // is left goes to the missing seat.
      model::Holding rest = 32764;
      for (int seat = 0; seat < 4; ++seat) {
        if (seat != missing) rest &= ~hands[seat][suit];
      }
      hands[missing][suit] = rest;
    }
  }
  // A deal: thirteen cards each, no card twice.
  for (int suit = 0; suit < 4; ++suit) {
    model::Holding seen = 0;
    for (int seat = 0; seat < 4; ++seat) {
      if (seen & hands[seat][suit]) return std::nullopt;
      seen |= hands[seat][suit];
    }
  }
  // Together with the overlap check this rejects a filled-in hand that comes out with 12 or 14
  // cards.
  for (int seat = 0; seat < 4; ++seat) {
    int cards = 0;
    for (int suit = 0; suit < 4; ++suit) cards += model::HoldingLength(hands[seat][suit]);
    if (cards != 13) return std::nullopt;
  }
  return hands;
}

/// "AKQ.JT9.8.765" of one hand (spades first).
std::string PbnHand(const std::array<model::Holding, 4>& hand) {
  return model::SuitStr(hand[3]) + "." + model::SuitStr(hand[2]) + "." + model::SuitStr(hand[1]) +
         "." + model::SuitStr(hand[0]);
}

class LinkReader {
 public:
  LinkReader(formats::DealSink& sink, const ViewerLinkContext& context)
      : m_sink(sink), m_context(context) {}

  // Hands and auction are both checked before any Set, so a rejected link writes nothing to the
  // sink. An unreadable auction puts its raw "a" text after the message.
  ViewerLinkRead Read(const LinkParameters& params) {
    ViewerLinkRead read;
    const auto hands = LinkHands(params);
    if (!hands) {
      read.message = host::Tr(kInvalidUrlMessage);
      return read;
    }
    std::vector<ViewerCall> calls;
    const std::string* auction = params.Find("a");
    if (auction != nullptr && !auction->empty()) {
      const auto parsed = ReadViewerAuction(*auction);
      if (!parsed) {
        read.message = host::Tr(kUnknownBidsMessage) + *auction;
        return read;
      }
      calls = *parsed;
    }
    WriteNames(params);
    WriteDeal(params, *hands);
    WriteAuctionAndResult(params, calls);
    read.ok = true;
    read.deals = 1;
    return read;
  }

 private:
  void Set(const std::string& tag, const std::string& value) {
    m_sink.SetValue(m_context.id, tag, value);
  }

  void WriteNames(const LinkParameters& params) {
    const std::pair<const char*, const char*> names[] = {
        {"nn", "North"}, {"en", "East"}, {"sn", "South"}, {"wn", "West"}};
    for (const auto& [key, tag] : names) {
      if (const std::string* name = params.Find(key)) Set(tag, *name);
    }
    if (const std::string* board = params.Find("b")) Set("Board", *board);
  }

  // The dealer is North unless the first letter of "d" names a seat. The Dealer tag is written
  // only when "d" is present, and it says North when that letter names no seat.
  void WriteDeal(const LinkParameters& params, const model::THandSuitArray& hands) {
    const std::string* dealer = params.Find("d");
    m_dealer = model::North;
    if (dealer != nullptr && !dealer->empty()) {
      const int seat = model::SeatIndex(model::AsciiUpper((*dealer)[0]));
      if (seat >= 0 && seat < 4) m_dealer = static_cast<model::handtype>(seat);
      Set("Dealer", model::HandtoStr(m_dealer));
    }
    const std::string* vul = params.Find("v");
    m_vulText = VulnerabilityText(vul != nullptr ? *vul : "");
    Set("Vulnerable", m_vulText);
    Set("Deal", "N:" + PbnHand(hands[0]) + " " + PbnHand(hands[1]) + " " + PbnHand(hands[2]) + " " +
                    PbnHand(hands[3]));
  }

  // The list opens with the dealer, so two entries mean at least one call. Explained calls get
  // numbered markers and NoteN tags in order: 1C(art) P 1H(nat) gives "<dealer>,1C=1=,Pass,1H=2="
  // with Note1 and Note2. Without calls the contract stays default and no Auction or Declarer tag
  // is written.
  void WriteAuctionAndResult(const LinkParameters& params, const std::vector<ViewerCall>& calls) {
    std::vector<std::string> list = {model::HandtoStr(m_dealer)};
    int notes = 0;
    for (const ViewerCall& call : calls) {
      std::string text = call.call;
      if (!call.explanation.empty()) {
        ++notes;
        text += "=" + std::to_string(notes) + "=";
        Set("Note" + std::to_string(notes), call.explanation);
      }
      list.push_back(text);
    }
    model::AuctionContract contract;
    if (list.size() >= 2) {
      std::string auction;
      for (size_t k = 0; k < list.size(); ++k) auction += (k ? "," : "") + list[k];
      Set("Auction", auction);
      contract = model::ContractOfCalls(list, m_dealer);
      Set("Declarer",
          contract.contract == model::kBidPass ? "?" : model::HandtoStr(contract.declarer));
    }
    Set("Site", "Online");
    Set("Scoring", "MP");
    Set("Contract", contract.text);
    Set("Room", "Open");

    // The seat after the declarer leads. An unreadable "p" text leaves the play empty, so Play is
    // written as "?", the same as for a single card.
    const model::handtype leader = model::NextSeat(contract.declarer);
    std::vector<std::string> play;
    if (const std::string* p = params.Find("p")) {
      if (auto cards = ReadViewerPlay(*p)) play = std::move(*cards);
    }
    const formats::PlayLayout layout =
        formats::LayOutPlay(play, leader, model::BidStrain(contract.contract), contract.declarer);
    if (play.size() >= 2) {
      std::string text = model::HandtoStr(leader);
      for (const std::string& cell : layout.cells) text += "," + cell;
      if (layout.cards < 52) text += ",*";
      Set("Play", text);
    } else {
      Set("Play", "?");
    }
    WriteResult(params, contract, layout);
  }

  // Tricks come from the first of these that applies: a claim "c" from 0 to 13, the outside NS
  // score turned to the declarer's side, or a complete 52-card play. With none of them, Result and
  // Score are "?".
  void WriteResult(const LinkParameters& params, const model::AuctionContract& contract,
                   const formats::PlayLayout& layout) {
    if (calls_passed_out(contract)) {
      Set("Result", "0");
      Set("Score", "NS 0");
      return;
    }
    const bool vulnerable = model::IsVulnerable(VulnerabilityOf(m_vulText), contract.declarer);
    std::optional<int> tricks;
    const std::string* claim = params.Find("c");
    const int claimed = claim != nullptr ? model::ReadInt(*claim, -1) : -1;
    if (claimed >= 0 && claimed <= 13) {
      tricks = claimed;
    } else if (m_context.scoreNS) {
      // A declarer with side code 1 keeps the NS score as it is; otherwise the score is negated,
      // so NS -420 becomes 420 for the other side.
      const bool ns = model::SideCode(contract.declarer) == 1;
      tricks = TricksFromScore(contract.contract, contract.declarer, vulnerable,
                               ns ? *m_context.scoreNS : -*m_context.scoreNS);
    } else if (layout.cards == 52) {
      tricks = layout.declarerTricks;
    }
    if (!tricks) {
      Set("Result", "?");
      Set("Score", "?");
      return;
    }
    Set("Result", std::to_string(*tricks));
    Set("Score", "NS " + std::to_string(model::ContractScore(contract.contract, contract.declarer,
                                                             *tricks, vulnerable)));
  }

  static bool calls_passed_out(const model::AuctionContract& contract) {
    return contract.contract == model::kBidPass;
  }

  formats::DealSink& m_sink;
  const ViewerLinkContext& m_context;
  model::handtype m_dealer = model::North;
  std::string m_vulText = "None";
};

}  // namespace

// A '>' at position 1 or later marks a pasted anchor, and the text before it is kept. Otherwise
// the cut starts at the '?' of ".html?", since ".html" has five characters: "x.html?n=SAK" gives
// "?n=SAK".
std::string CutViewerLink(std::string_view text) {
  std::string cut;
  const size_t gt = text.find('>');
  if (gt != std::string_view::npos && gt >= 1) {
    cut = std::string(text.substr(0, gt));
  } else {
    const size_t html = text.find(".html?");
    cut = std::string(html == std::string_view::npos ? text : text.substr(html + 5));
  }
  cut = ReplaceAll(std::move(cut), "%20", " ");
  cut = UrlDecode(cut);
  return ReplaceAll(std::move(cut), "amp;", " ");
}

// Suit letters switch the current suit and may come in any order; a rank before the first suit
// letter fails. "10" is read as T and uses both characters, so "SA10" gives the spade ace and ten.
// An empty text gives four empty holdings.
std::optional<std::array<model::Holding, 4>> HandString(std::string_view text) {
  std::array<model::Holding, 4> hand{};
  int suit = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = model::AsciiUpper(text[i]);
    if (c == 'S' || c == 'H' || c == 'D' || c == 'C') {
      suit = c == 'S' ? 3 : c == 'H' ? 2 : c == 'D' ? 1 : 0;
      continue;
    }
    if (c == '-' || c == ' ') continue;
    if (suit < 0) return std::nullopt;
    model::Holding bit = 0;
    if (c == '1' && i + 1 < text.size() && text[i + 1] == '0') {
      bit = model::RankBitFromChar('T');
      ++i;
    } else {
      bit = model::RankBitFromChar(c);
    }
    if (bit == 0 || (hand[suit] & bit)) return std::nullopt;
    hand[suit] |= bit;
  }
  return hand;
}

// Scans an upper-cased copy but takes explanations from the original text at the same positions,
// which keeps their case. A level digit uses up its strain letter, so "1D" is one diamond while a
// lone "D" is a double. "1NTP" reads 1NT and then Pass, with the 'T' skipped.
std::optional<std::vector<ViewerCall>> ReadViewerAuction(std::string_view text) {
  std::vector<ViewerCall> calls;
  const std::string upper = UpperAscii(text);
  size_t i = 0;
  while (i < upper.size()) {
    const char c = upper[i];
    if (c == ' ' || c == '!') {
      ++i;
      continue;
    }
    if (c == '(') {
      const size_t close = upper.find(')', i);
      if (calls.empty() || close == std::string::npos) return std::nullopt;
      calls.back().explanation = Trim(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    ViewerCall call;
    if (c == 'P') {
      call.call = "Pass";
    } else if (c == 'D' || c == 'X') {
      call.call = "X";
    } else if (c == 'R') {
      call.call = "XX";
    } else if (c >= '1' && c <= '7' && i + 1 < upper.size()) {
      const char strain = upper[i + 1];
      if (strain == 'N') {
        call.call = std::string(1, c) + "NT";
        if (i + 2 < upper.size() && upper[i + 2] == 'T') ++i;
      } else if (strain == 'S' || strain == 'H' || strain == 'D' || strain == 'C') {
        call.call = std::string(1, c) + strain;
      } else {
        return std::nullopt;
      }
      ++i;
    } else {
      return std::nullopt;
    }
    calls.push_back(call);
    ++i;
  }
  return calls;
}

// Cards take two characters, or three with "10", with no separators: "d2dadk" gives D2, DA, DK. A
// lone suit letter at the end, an unknown rank or more than 52 cards fails.
std::optional<std::vector<std::string>> ReadViewerPlay(std::string_view text) {
  std::vector<std::string> cards;
  const std::string upper = UpperAscii(Trim(text));
  size_t i = 0;
  while (i < upper.size()) {
    const char suit = upper[i];
    if (suit != 'S' && suit != 'H' && suit != 'D' && suit != 'C') return std::nullopt;
    if (i + 1 >= upper.size()) return std::nullopt;
    char rank = upper[i + 1];
    i += 2;
    if (rank == '1' && i < upper.size() && upper[i] == '0') {
      rank = 'T';
      ++i;
    }
    if (model::RankBitFromChar(rank) == 0) return std::nullopt;
    cards.push_back(std::string(1, suit) + rank);
    if (cards.size() > 52) return std::nullopt;
  }
  return cards;
}

// Tries trick counts from 0 upward and returns the lowest whose DeclarerScore matches.
std::optional<int> TricksFromScore(model::TBid contract, model::handtype declarer, bool vulnerable,
                                   int declarerScore) {
  for (int tricks = 0; tricks <= 13; ++tricks) {
    if (model::DeclarerScore(contract, declarer, tricks, vulnerable) == declarerScore) {
      return tricks;
    }
  }
  return std::nullopt;
}

ViewerLinkRead ReadViewerLink(std::string_view link, formats::DealSink& sink,
                              const ViewerLinkContext& context) {
  ViewerLinkRead read;
  const std::string text = CutViewerLink(link);
  const size_t question = text.find('?');
  if (question == std::string::npos) {
    read.message = host::Tr(kInvalidUrlMessage);
    return read;
  }
  const std::string query = text.substr(question + 1);
  // The prefix must open the query. lastId is one below the context's id, so the first LIN deal
  // gets that id; the read is ok when at least one deal came out.
  for (const char* prefix : {"bbo=y&lin=", "lin="}) {
    if (query.rfind(prefix, 0) == 0) {
      formats::LinSource source;
      source.fileName = "URL";
      source.date = context.date;
      source.lastId = context.id - 1;
      const formats::ReadResult lin =
          formats::ReadLin(query.substr(std::string_view(prefix).size()), source, sink);
      read.deals = lin.deals;
      read.ok = lin.deals > 0;
      if (!read.ok) read.message = host::Tr(kInvalidUrlMessage);
      return read;
    }
  }
  LinkReader reader(sink, context);
  return reader.Read(SplitParameters(query));
}

}  // namespace zarvo::web
