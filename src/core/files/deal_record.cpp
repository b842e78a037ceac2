/*
 * Builds a TFillRecord view of one deal from a deal database. Load clears the derived fields and
 * fetches the Game row with its Player values, then derives in turn: validity, bids, score-table
 * values, declarer, contract, hand figures, par, the play and scores. Later steps read what
 * earlier ones set: GuessDeclarer needs the DD table and dealer, EvaluateHands and LayOutPlay need
 * Strain, and ReadParResult uses the hand figures, so the order matters. Load reads Data as it
 * stands and neither fetches nor clears it. The pair list is read at most once between calls to
 * Clear.
 */
#include "files/deal_record.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "files/score_table.h"
#include "formats/dd_table_text.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "model/hands.h"
#include "model/scoring.h"

namespace zarvo::files {

namespace {

using model::EqualNoCase;
using model::ReadInt;
using model::ReadNumber;
using model::SplitAt;
using model::StartsWithNoCase;
using model::Trim;
using model::UpperAscii;
using model::handtype;
using model::TBid;

}  // namespace

TFillRecord::TFillRecord(app::AppState& app) : m_app(app) {
  Clear();
}

// Clear also forgets the pair list, so the next deal with a ScoreTable reads the ranking again.
void TFillRecord::Clear() {
  Tags.fill("?");
  Data.clear();
  PairList.clear();
  m_pairListRead = false;
  ClearDerived();
}

// Only what Load derives is reset: Tags, Data, ID and the pair list are kept, so Data filled
// before Load survives it.
void TFillRecord::ClearDerived() {
  Valid = false;
  Dealer = Declarer = model::North;
  Contract = ContractCopy = model::kBidPass;
  Strain = model::NoTrump;
  Level = Doubling = 0;
  // Six is level 0 plus 6, the same rule SetContract uses.
  TricksNeeded = 6;
  Tricks = Score = 0;
  ScoreComputed = false;
  IMPScore = Percentage = 0;
  MatchPoints = false;
  ResultText.clear();
  Vulnerability = model::VulNone;
  Holdings = {};
  CardCount = {};
  HandTexts = {};
  HandFigure = {};
  ZarPoints = {};
  for (auto& seat : DDTable) seat.fill(-1);
  ParContract = model::kBidPass;
  ParDeclarer = model::North;
  ParTricks = ParScore = 0;
  ParText.clear();
  // "-" marks a card not played, the same mark LayOutPlay writes.
  for (auto& trick : PlayTable) trick.fill("-");
  TrickWinner.fill(-1);
  OpeningLeader = model::North;
  BidList.clear();
  AuctionList.clear();
  DoublingCount = 0;
  ScoreColumns.clear();
  ScoreRows.clear();
  FixedPlayerRow.clear();
  PlayerValues.clear();
}

std::string TFillRecord::DataValue(std::string_view key, const std::string& def) const {
  // Keys are compared without case, and the first match wins when a key occurs twice.
  for (const auto& [k, v] : Data) {
    if (EqualNoCase(k, key)) return v;
  }
  return def;
}

void TFillRecord::Load(const std::string& id, TBDB& db) {
  ClearDerived();
  Tags.fill("?");
  ID = id;
  // Tags were just set to "?" and FetchGameRow leaves them untouched when there is no such deal,
  // so an unknown ID leaves an all-"?" record with Valid false.
  if (!db.FetchGameRow(id, Tags, PlayerValues)) return;

  // Derived from the tags as stored: deal and auction.
  Valid = DealIsValid();
  if (!Tags[gcAuction].empty()) BidList = SplitAt(Tags[gcAuction], ',');
  // An auction holding only the first-caller entry and an empty second one (for example "N,") has
  // no calls, so the list is cleared.
  if (BidList.size() == 2 && BidList[1].empty()) BidList.clear();

  // The fixed player's row of a score table may fill contract, result and names.
  ProcessScoreTables(db);

  // Board number and a lead given without a play.
  if (Tags[gcBoard].empty()) Tags[gcBoard] = id;
  // The size test keeps out the "?" default. The lead becomes a play string led by the seat after
  // the declarer, for example lead "hk" becomes "<seat>,HK", and Lead is cleared so the card is
  // not taken twice.
  if (Tags[gcPlay].empty() && Tags[gcLead].size() > 1) {
    handtype declarer = model::SeatFromStr(Tags[gcDeclarer]);
    Tags[gcPlay] = model::HandtoStr(model::NextSeat(declarer)) + "," + UpperAscii(Tags[gcLead]);
    Tags[gcLead].clear();
  }

  // The DD table is read first: it decides the declarer when the file names none.
  Dealer = model::SeatFromStr(Tags[gcDealer]);
  Vulnerability = model::VulFromStr(Tags[gcVulnerable]);
  ReadDDTable();
  // An empty or "?" declarer is guessed from the DD table read just above.
  if (Tags[gcDeclarer].empty() || Tags[gcDeclarer] == "?") {
    GuessDeclarer();
  } else {
    Declarer = model::SeatFromStr(Tags[gcDeclarer]);
  }

  // Contract ("NT" read as "N") and tricks.
  std::string& contractText = Tags[gcContract];
  // The search resumes at the 'N' just kept, so "3NTX" becomes "3NX" and every "NT" is handled.
  for (size_t pos = contractText.find("NT"); pos != std::string::npos;
       pos = contractText.find("NT", pos)) {
    contractText.erase(pos + 1, 1);
  }
  SetContract(model::StrToBid(contractText));
  // An unreadable result such as "?" counts as 0 tricks.
  Tricks = std::clamp(ReadInt(Tags[gcResult], 0), 0, 13);

  // Hand evaluation, par and the play trick by trick.
  EvaluateHands();
  ReadParResult();
  LayOutPlay();

  // The score as given, else computed from contract and tricks.
  Score = ScoreFromTextInt(Tags[gcScore]);
  // Without a trick count there is nothing to score.
  double resultTricks = 0;
  // A score of 0 (missing, "0" or unreadable) is recomputed only when the result is a number.
  // Writing it back to the tag lets GetResultString treat the score as known.
  if (Score == 0 && Contract != model::kBidPass && model::IsContractBid(Contract) &&
      ReadNumber(Tags[gcResult], resultTricks)) {
    Score = model::ContractScore(Contract, Declarer, Tricks,
                                 model::IsVulnerable(Vulnerability, Declarer));
    Tags[gcScore] = std::to_string(Score);
    ScoreComputed = true;
  }

  // Result text, IMPs and matchpoints.
  ResultText = GetResultString(Contract);
  IMPScore = ScoreFromText(Tags[gcScoreIMP]);
  MatchPoints = IsMatchPoints();
  if (MatchPoints) {
    // The percentage tag is preferred; the matchpoint tag is used only when it is "?".
    Percentage = PercentageFromText(Tags[gcScorePercentage] != "?" ? Tags[gcScorePercentage]
                                                                   : Tags[gcScoreMP]);
  }
}

void TFillRecord::SetContract(TBid contract) {
  Contract = contract;
  ContractCopy = contract;
  TBid base = model::BaseBid(contract);
  Strain = model::BidStrain(base);
  Level = model::BidLevel(base);
  Doubling = model::BidDoubling(contract);
  // For example 4S gives 10 tricks needed.
  TricksNeeded = Level + 6;
}

bool TFillRecord::ReadDealText() {
  model::DealTextResult result = model::ReadDealStr(Tags[gcDeal]);
  // The parsed hands are kept even when the deal text is invalid.
  Holdings = result.holdings;
  CardCount = result.counts;
  HandTexts = result.handTexts;
  return result.valid;
}

bool TFillRecord::DealIsValid() {
  const std::string& deal = Tags[gcDeal];
  // A missing deal clears the hand data, so nothing from an earlier deal remains.
  if (deal.empty() || deal == "?") {
    Holdings = {};
    CardCount = {};
    HandTexts = {};
    return false;
  }
  return ReadDealText() && model::DealIsComplete(Holdings);
}

void TFillRecord::EvaluateHands() {
  for (int seat = 0; seat < 4; ++seat) {
    model::THands& hand = m_app.hands[seat];
    hand.trump = Strain;
    hand.SetHoldings(Holdings[seat], PtType);
    // Halves to even (the default rounding mode), as the statistics count the points.
    HandFigure[seat] = static_cast<int>(std::lrint(hand.chosenFigure));
    ZarPoints[seat] = hand.zar;
  }
}

void TFillRecord::ReadDDTable() {
  formats::ReadDDTableText(Tags[gcOptimumResultTable], DDTable);
}

void TFillRecord::GuessDeclarer() {
  // The highest makeable bid of any seat; a tie goes to the seat that calls first.
  Declarer = Dealer;
  TBid best = model::kBidPass;
  for (int k = 0; k < 4; ++k) {
    handtype seat = (Dealer + k) % 4;
    for (int strain = 0; strain < 5; ++strain) {
      if (DDTable[seat][strain] < 0) continue;
      TBid bid = model::MakeBid(DDTable[seat][strain] - 6, strain, 0);
      if (bid != model::kBidPass && bid > best) {
        best = bid;
        Declarer = seat;
      }
    }
  }
}

void TFillRecord::ReadParResult() {
  std::string& result = Tags[gcOptimumResult];
  // Text under four characters is taken as no par, and the par tags themselves are cleared.
  if (result.size() < 4) {
    ParContract = model::kBidPass;
    ParDeclarer = Dealer;
    ParTricks = 0;
    ParScore = 0;
    ParText.clear();
    result.clear();
    Tags[gcOptimumScore].clear();
    return;
  }
  ParText = result;
  ParScore = ScoreFromTextInt(Tags[gcOptimumScore]);
  // Any text starting with p or P is a passed-out par.
  if (result[0] == 'p' || result[0] == 'P') {
    ParContract = model::kBidPass;
    ParDeclarer = Dealer;
    ParTricks = 0;
    return;
  }
  // The display text gets "!" after the level, for example "4S NS+1" becomes "4!S NS+1", as
  // GetResultString marks contracts.
  ParText.insert(1, "!");

  // The first three characters are read as the bid and give the trick count it needs.
  ParContract = model::StrToBid(result.substr(0, 3));
  int needed = model::BidLevel(model::BaseBid(ParContract)) + 6;
  ParTricks = needed;

  std::string rest;
  if (result.find('X') == std::string::npos) {
    // Undoubled form: the side comes before "+", for example "4S NS+1" gives 10 + 1 = 11 tricks
    // and rest "NS".
    rest = result.substr(3);
    size_t plus = rest.find('+');
    if (plus != std::string::npos) {
      ParTricks = needed + ReadInt(rest.substr(plus + 1), 0);
      rest.erase(plus);
    }
  } else {
    // Doubled form, for example "5HX EW-2": rest "EW-2" gives 11 - 2 = 9 tricks. An unreadable
    // count falls back to -10 without a message; only a count beyond ten down is reported.
    rest = result.size() > 4 ? result.substr(4) : std::string();
    size_t minus = rest.find('-');
    if (minus != std::string::npos) {
      int down = ReadInt(rest.substr(minus), -10);
      if (down < -10) m_app.host.ShowMessage(host::Fill(host::Tr("Error: %1"), {result}));
      ParTricks = needed + down;
      rest.erase(minus);
    }
  }

  rest = Trim(rest);
  ParDeclarer = Dealer;
  // One letter names the declarer; no letters leave the dealer.
  if (rest.size() == 1) {
    ParDeclarer = model::SeatFromStr(UpperAscii(rest));
  } else if (rest.size() >= 2) {
    // A side: the seat with the better hand by the chosen figure, then the longer trumps.
    handtype first = model::SeatFromStr(UpperAscii(rest.substr(0, 1)));
    handtype second = model::SeatFromStr(UpperAscii(rest.substr(1, 1)));
    double a = m_app.hands[first].chosenFigure;
    double b = m_app.hands[second].chosenFigure;
    model::tTrump strain = model::BidStrain(model::BaseBid(ParContract));
    if (a != b) {
      ParDeclarer = a > b ? first : second;
    } else if (strain < model::NoTrump && model::HoldingLength(Holdings[second][strain]) >
                                              model::HoldingLength(Holdings[first][strain])) {
      ParDeclarer = second;
    } else {
      ParDeclarer = first;
    }
  }
}

void TFillRecord::LayOutPlay() {
  // The table is cleared on each call, so a deal without play shows no cards from an earlier deal.
  for (auto& trick : PlayTable) trick.fill("-");
  TrickWinner.fill(-1);
  const std::string& play = Tags[gcPlay];
  if (play.empty() || play == "?") return;

  std::vector<std::string> entries;
  for (std::string entry : SplitAt(play, ',')) {
    // Note marks ("=1=") are not part of the card.
    size_t eq = entry.find('=');
    if (eq != std::string::npos) entry.erase(eq);
    entries.push_back(Trim(entry));
  }
  // The first letter of the first entry names the opening leader.
  if (entries.empty() || entries[0].empty()) return;
  OpeningLeader = model::SeatFromStr(UpperAscii(entries[0].substr(0, 1)));

  // At most 52 cards are placed. Card i goes to trick i/4, at the seat i%4 places after the
  // opening leader in every trick: with leader West (3), card 5 is trick 1, North (0).
  size_t cards = std::min<size_t>(entries.size() - 1, 52);
  for (size_t i = 0; i < cards; ++i) {
    const std::string& entry = entries[i + 1];
    // Only the first two characters, the card itself, are kept.
    PlayTable[i / 4][(OpeningLeader + i % 4) % 4] = entry.empty() ? "-" : entry.substr(0, 2);
  }

  // Trick winners, each trick led by the winner of the one before.
  handtype leader = OpeningLeader;
  for (int trick = 0; trick < 13; ++trick) {
    std::array<model::TCard, 4> card{};
    bool complete = true;
    for (int seat = 0; seat < 4; ++seat) {
      card[seat] = model::CardFromStr(PlayTable[trick][seat]);
      if (card[seat] == 0) complete = false;
    }
    // Winners stop at the first trick with a missing or unreadable card, and later tricks keep -1.
    if (!complete) break;
    model::TSuit led = model::CardSuit(card[leader]);
    handtype winner = leader;
    for (int k = 1; k < 4; ++k) {
      handtype seat = (leader + k) % 4;
      model::TSuit suit = model::CardSuit(card[seat]);
      model::TSuit best = model::CardSuit(card[winner]);
      bool beats = false;
      // A card beats the current winner by a higher rank in the winner's suit, or by being a trump
      // when the winner is not, so once a trump wins only a higher trump beats it.
      if (suit == best) {
        beats = model::CardRank(card[seat]) > model::CardRank(card[winner]);
      } else if (suit == Strain && Strain < model::NoTrump) {
        beats = true;
      }
      if (beats) winner = seat;
      (void)led;
    }
    TrickWinner[trick] = winner;
    leader = winner;
  }
}

void TFillRecord::NormaliseAuction() {
  const std::vector<std::string>& input = BidList;
  AuctionList.clear();
  // A bad first entry is reported but kept, and the calls are still normalised.
  if (input.empty() || input[0].size() != 1 ||
      model::SeatIndex(model::AsciiUpper(input[0][0])) < 0) {
    m_app.host.ShowMessage(host::Fill(host::Tr("Invalid dealer: %1"), {Tags[gcAuction]}));
  }
  for (size_t i = 0; i < input.size(); ++i) {
    std::string entry = input[i];
    if (entry.empty()) continue;
    if (i > 0) {
      // The first entry (the first caller) is never rewritten: for example "D" becomes "X" and
      // "Dbl!" becomes "X!".
      if (entry == "P") {
        entry = "Pass";
      } else if (entry[0] == 'D' || entry[0] == 'd') {
        // "D" and "Dbl" are doubles; what follows the word (a note mark) stays.
        entry = "X" + entry.substr(StartsWithNoCase(entry, "DBL") ? 3 : 1);
      }
      // Only a final "*" stands for the three closing passes.
      if (entry == "*" && i + 1 == input.size()) {
        for (int k = 0; k < 3; ++k) AuctionList.push_back("Pass");
        continue;
      }
    }
    AuctionList.push_back(entry);
  }
  std::string text;
  for (const std::string& call : AuctionList) {
    if (!text.empty()) text += ",";
    text += call;
  }
  // The auction tag is replaced by the normalised calls joined with commas.
  Tags[gcAuction] = text;
}

std::string TFillRecord::ContractFromBids(TBid& thisContract) {
  // The first entry names the first caller; one that is no seat letter is passed over, and
  // the record's dealer calls first.
  std::vector<std::string> calls = BidList;
  if (!calls.empty() && !(calls[0].size() == 1 && model::SeatIndex(calls[0][0]) >= 0)) {
    calls.erase(calls.begin());
  }
  // The record's dealer calls first. A passed-out auction leaves the dealer as declarer, and the
  // declarer tag is rewritten either way.
  const model::AuctionContract result = model::ContractOfCalls(calls, Dealer);
  DoublingCount = result.doubling;
  Doubling = result.doubling;
  Declarer = result.contract == model::kBidPass ? Dealer : result.declarer;
  Tags[gcDeclarer] = model::HandtoStr(Declarer);
  thisContract = result.contract;
  return model::FinalBidStrXX(result.contract);
}

std::string TFillRecord::GetResultString(TBid thisContract) const {
  const std::string& score = Tags[gcScore];
  // An unknown score gives "-", so a result is shown only for scored deals.
  if (score == "?" || score.empty()) return "-";
  if (thisContract == model::kBidPass) return "Pass";
  if (!model::IsContractBid(thisContract)) return "-";
  std::string text = UpperAscii(model::FinalBidStrXX(thisContract));
  text.insert(1, "!");
  // After the "!" is inserted, "3!NT" is shortened to "3!N".
  if (text.size() > 3 && text.compare(2, 2, "NT") == 0) text.erase(3, 1);
  if (score == "0") return text;
  // For example 4S with 11 tricks gives over = 1 and the suffix " +1"; a score of "0" returned
  // just the contract above.
  int over = Tricks - (model::BidLevel(model::BaseBid(thisContract)) + 6);
  text += " " + model::HandtoStr(Declarer);
  if (over > 0) {
    text += " +" + std::to_string(over);
  } else if (over < 0) {
    text += " -" + std::to_string(-over);
  } else {
    text += " =";
  }
  return text;
}

bool TFillRecord::IsMatchPoints() const {
  return IsMatchPoints(Tags[gcScoring]);
}

bool TFillRecord::IsMatchPoints(std::string_view scoring) {
  size_t semicolon = scoring.find(';');
  std::string_view head = scoring.substr(0, semicolon);
  // Only the text before ';' is compared. Without ';', any text starting with MP counts, so
  // "MP_Tops" is true, while "MP2;x" is false.
  if (EqualNoCase(head, "MP") || EqualNoCase(head, "MatchPoints")) return true;
  return semicolon == std::string_view::npos && StartsWithNoCase(scoring, "MP");
}

double TFillRecord::ScoreFromText(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  if (parts.empty()) return 0;
  double value = 0;
  // With two or more parts the second is the number and an "EW" first part negates it, so "EW,50"
  // gives -50; further parts are ignored. An unreadable number gives 0.
  if (parts.size() >= 2) {
    if (!ReadNumber(parts[1], value)) return 0;
    return parts[0] == "EW" ? -value : value;
  }
  return ReadNumber(parts[0], value) ? value : 0;
}

int TFillRecord::ScoreFromTextInt(std::string_view text) {
  double value = ScoreFromText(text);
  // Magnitudes above 1e9 give 0, keeping the int conversion in range; lround rounds halves away
  // from zero.
  if (std::fabs(value) > 1e9) return 0;
  return static_cast<int>(std::lround(value));
}

double TFillRecord::PercentageFromText(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != '%') plain += c;
  }
  double value = ScoreFromText(plain);
  // East-West percentages are turned into North-South ones: "EW 40%" gives -40 + 100 = 60, and "EW
  // 0" gives 100.
  if (value < 0 || (value == 0 && plain.find("EW") != std::string::npos)) value += 100;
  return value;
}

int TFillRecord::NthHighestRank(handtype seat, model::TSuit suit, int n) const {
  // A seat or suit outside 0..3 gives 2 without reading the holdings.
  if (seat < 0 || seat > 3 || suit < 0 || suit > 3) return 2;
  return model::NthHighestRank(Holdings, seat, suit, n);
}

void TFillRecord::ProcessScoreTables(TBDB& db) {
  std::string scoreTable = DataValue("ScoreTable", "");
  if (!scoreTable.empty() && scoreTable != "?") {
    // m_pairListRead stops further reads even when the ranking was missing or unreadable.
    if (PairList.empty() && !m_pairListRead) {
      // The ranking is the file's, usually on one deal only: read once, from this deal's
      // Data when it has one, else from the file.
      std::string total = DataValue("TotalScoreTable", "");
      if (total.empty() || total == "?") total = db.TotalScoreTable();
      m_pairListRead = true;
      if (!total.empty() && !ReadPairList(total, PairList)) {
        m_app.host.ShowMessage(host::Tr(
            "Error: TotalScoreTable does not have a column for \"PairID\" or \"PlayerID\""));
      }
    }
    // ScoreTable percentages are shown with two decimals; HTML scores use four.
    ApplyScoreTable(ParseScoreTable(scoreTable), "%5.2f");
  }
  std::string html = DataValue("HTMLScores", "");
  // The record's own reader, when set, takes precedence over the program-wide one.
  const auto& reader = HtmlTableReader ? HtmlTableReader : m_app.htmlScoresReader;
  if (!html.empty() && html != "?" && reader) {
    ScoreTable table;
    if (reader(html, table.header, table.rows)) ApplyScoreTable(table, "%5.4f");
  }
}

void TFillRecord::ApplyScoreTable(const ScoreTable& table, const char* percentFormat) {
  // Forwards the record's tags, trick count and result lists, which the score-table code may fill
  // from the fixed player's row.
  files::ApplyScoreTable(table, percentFormat, m_app.fixedPlayer, PairList, Tags, Tricks,
                         {ScoreColumns, ScoreRows, FixedPlayerRow});
}

}  // namespace zarvo::files
