/*
 * Builds the viewer's display state for one deal from a deal record and a display context: the
 * board panel, the table with its four hands and the current trick, the bidding grid, the score
 * panel, the par panel and the double-dummy table. When the context carries a play engine, the
 * table and the trick counts follow that engine's holdings, declarer and pass state; otherwise
 * they follow the record. Text uses the context's notation, or English when it has none.
 * MakeDealDisplay calls each panel builder once, and the builders share nothing but the record and
 * the context. The file also chooses the bottom seat, applies the face-up rule for hands and
 * shortens player names.
 */
#include "viewer/deal_display.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/dd_bidding.h"
#include "analysis/fixed_player.h"
#include "files/game_columns.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/cards.h"
#include "model/scoring.h"
#include "viewer/card_play.h"

namespace zarvo::viewer {

namespace {

using analysis::FindFixedPlayer;
using analysis::PlayerNames;
using analysis::TFixedPlayerSeat;
using analysis::VerdictLabel;
using model::EqualNoCase;

// Both an empty value and "?" count as no value, so "?" tags show as blank or "-".
bool Missing(const std::string& value) {
  return value.empty() || value == "?";
}

// The context's notation pointer may be null; the English notation is used then.
const model::Notation& NotationOf(const TDisplayContext& context) {
  return context.notation ? *context.notation : model::EnglishNotation();
}

bool IsSeat(int seat) {
  return seat >= kNorth && seat <= kWest;
}

// Only positive values get a "+"; zero gives "0".
std::string Signed(int value) {
  return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

// IMPs as the score sheets write them: whole numbers without decimals, fractions with two.
std::string ImpText(double imps) {
  // A whole value such as 3.0 gives "+3"; a fraction goes through FormatTwoDecimals, with "+"
  // added in front when it is positive.
  if (std::fabs(imps - std::round(imps)) < 1e-9) return Signed(static_cast<int>(std::round(imps)));
  std::string text = model::FormatTwoDecimals(imps);
  return imps > 0 ? "+" + text : text;
}

SuitSets ToSuitSets(const std::array<model::Holding, 4>& holding) {
  SuitSets sets{};
  // Bits outside kFullSuit are masked off each suit.
  for (int suit = 0; suit < 4; ++suit) sets[suit] = holding[suit] & model::kFullSuit;
  return sets;
}

CardRef ToCardRef(model::TCard card) {
  // A card code of zero or below means no card and gives an empty CardRef.
  if (card <= 0) return {};
  return CardRef{model::CardSuit(card), model::CardRank(card)};
}

// The text of a recorded contract for the grid: escapes, "Pass" in the language.
std::string ContractCellText(model::TBid contract, const model::Notation& notation) {
  // A passed-out contract shows the notation's pass word instead of going through DisplayContract.
  if (model::BaseBid(contract) == model::kBidPass) return notation.passWord;
  return model::DisplayContract(contract, model::NoSeat, notation);
}

}  // namespace

int ViewerBottomSeat(int bottomSeatOption, const files::TFillRecord& record,
                     const std::string& fixedPlayer) {
  // Options 0 to 3 pick that seat. Option 4 picks the fixed player's seat, or South when that
  // player is not at the table. Any other value follows the declarer, or South when there is none.
  if (IsSeat(bottomSeatOption)) return bottomSeatOption;
  if (bottomSeatOption == 4) {
    const TFixedPlayerSeat found = FindFixedPlayer(PlayerNames(record), fixedPlayer);
    return found.found ? found.seat : kSouth;
  }
  return IsSeat(record.Declarer) ? record.Declarer : kSouth;
}

bool HandFaceUp(int seat, int bottomSeat, int declarer, bool passedOut, bool dummyFaceUp,
                bool showAllHands) {
  // The bottom hand is always shown, and every hand is shown when showAllHands is set.
  if (showAllHands || seat == bottomSeat) return true;
  const bool declares = !passedOut && IsSeat(declarer);
  const bool isDummy = declares && seat == (declarer + 2) % 4;
  // The partner of the bottom seat is shown only when that side declares. If the partner is dummy,
  // it also waits for dummyFaceUp. For example, with bottom South and declarer North, North is
  // shown; with declarer South, North is dummy and is shown only once dummy is face up.
  if (seat == (bottomSeat + 2) % 4) {
    const bool ourSide = declares && (declarer == bottomSeat || declarer == seat);
    return ourSide && (!isDummy || dummyFaceUp);
  }
  // An opponent's hand is shown only when it is dummy and dummy is face up.
  return isDummy && dummyFaceUp;
}

namespace {

// "A" or "A." (a single UTF-8 character, optionally followed by a dot).
bool IsInitial(const std::string& word) {
  // One trailing dot is dropped, then the UTF-8 continuation bytes after the first byte are
  // skipped. The word is an initial when nothing else remains, so "J." and "É" qualify but "Jo"
  // does not. A lone "." is kept whole and rejected.
  std::string letter = word;
  if (letter.size() > 1 && letter.back() == '.') letter.pop_back();
  if (letter.empty()) return false;
  size_t end = 1;
  while (end < letter.size() && (static_cast<unsigned char>(letter[end]) & 0xC0) == 0x80) ++end;
  return end == letter.size() && letter != ".";
}

}  // namespace

std::string ShortName(const std::string& name) {
  std::vector<std::string> words;
  // The name is split on single spaces, and empty pieces from repeated spaces are skipped.
  for (size_t start = 0; start < name.size();) {
    const size_t space = name.find(' ', start);
    const size_t stop = space == std::string::npos ? name.size() : space;
    if (stop > start) words.push_back(name.substr(start, stop - start));
    start = stop + 1;
  }
  if (words.empty()) return {};
  // Players entered as "A BAKER" or "J. Smith" are known by their last name.
  std::string word = IsInitial(words.front()) ? words.back() : words.front();
  // Cut on a character boundary of UTF-8 text.
  size_t count = 0, end = 0;
  // Up to 10 characters are kept, with each continuation byte (10xxxxxx) counted together with its
  // lead byte. "Abercrombie" therefore becomes "Abercrombi".
  while (end < word.size() && count < 10) {
    ++end;
    while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
    ++count;
  }
  return word.substr(0, end);
}

std::string VulnerabilityText(model::TVul vul) {
  switch (vul) {
    case model::VulNS:
      return host::Tr("N-S");
    case model::VulEW:
      return host::Tr("E-W");
    case model::VulBoth:
      return host::Tr("vulnerability", "Both");
    // Any value other than the three named ones, VulNone included, reads as "None".
    default:
      return host::Tr("vulnerability", "None");
  }
}

std::string OtherTableText(const std::string& contract, const std::string& declarer, int tricks,
                           const model::Notation& notation) {
  std::string text = contract;
  // "3NT" is read as no-trump, as the deal record reads its own contract.
  for (size_t pos = text.find("NT"); pos != std::string::npos; pos = text.find("NT", pos))
    text.erase(pos + 1, 1);
  // After the loop above erases the "T" of each "NT", "3NT" reaches StrToBid as "3N".
  const model::TBid bid = model::StrToBid(text);
  // An unreadable contract and a missing one both give "-".
  if (bid == model::kBidNone || Missing(contract)) return "-";
  if (model::BaseBid(bid) == model::kBidPass) return notation.passWord;
  // Without a declarer the result is formatted with NoSeat.
  const model::TBidHandtype seat = Missing(declarer) ? model::NoSeat : model::SeatFromStr(declarer);
  return model::DisplayResult(bid, seat, tricks, notation);
}

BoardPanelState MakeBoardPanel(const files::TFillRecord& record, const TDisplayContext& context) {
  const model::Notation& notation = NotationOf(context);
  BoardPanelState board;
  board.idText = " # " + record.ID;
  board.boardText = Missing(record.Tag(files::gcBoard)) ? "" : record.Tag(files::gcBoard);
  board.dealer = IsSeat(record.Dealer) ? record.Dealer : kNoSeat;
  // The dealer letter stays empty when the record's dealer is not a seat.
  board.dealerText = board.dealer == kNoSeat ? "" : notation.seatLetters[board.dealer];
  board.vulText = VulnerabilityText(record.Vulnerability);
  board.nsVulnerable =
      record.Vulnerability == model::VulNS || record.Vulnerability == model::VulBoth;
  board.ewVulnerable =
      record.Vulnerability == model::VulEW || record.Vulnerability == model::VulBoth;
  board.dateText = Missing(record.Tag(files::gcDate)) ? "" : record.Tag(files::gcDate);
  board.seatLetters.clear();
  for (const std::string& letter : notation.seatLetters) board.seatLetters += letter;
  board.bottomSeat = context.bottomSeat;
  // The horizontal layout is used when East or West sits at the bottom.
  board.horizontal = context.bottomSeat == kEast || context.bottomSeat == kWest;
  return board;
}

TableState MakeTable(const files::TFillRecord& record, const TDisplayContext& context) {
  const model::Notation& notation = NotationOf(context);
  const std::array<std::string, 4> names = PlayerNames(record);
  const CardPlay* play = context.play;
  // A play engine, when present, overrides the record's declarer and pass state.
  const int declarer = play ? play->Declarer() : record.Declarer;
  const bool passedOut =
      play ? play->PassedOut() : model::BaseBid(record.Contract) == model::kBidPass;
  const bool dummyFaceUp = play && play->DummyFaceUp();
  // A deal is in play only when an engine exists, the deal is not passed out and fewer than 52
  // cards are played. Only then are the hand to play and the trick's turn marked.
  const bool playing = play && !play->PassedOut() && play->CardsPlayed() < 52;

  TableState table;
  table.bottomSeat = context.bottomSeat;
  for (int seat = 0; seat < 4; ++seat) {
    HandState& hand = table.hands[seat];
    hand.seat = seat;
    hand.seatName = notation.seatNames[seat];
    hand.playerName = names[seat];
    hand.faceUp = HandFaceUp(seat, context.bottomSeat, declarer, passedOut, dummyFaceUp,
                             context.showAllHands);
    // The points of a hidden hand would give its cards away.
    if (context.displayHCP && context.hcp && hand.faceUp)
      hand.hcpText = std::to_string((*context.hcp)[seat]);
    // The engine's holdings no longer hold the cards already played, unlike the record's.
    hand.cards = ToSuitSets(play ? play->Holdings()[seat] : record.Holdings[seat]);
    // Only the hand to play gets its playable cards and its selected card.
    if (playing && play->ToPlay() == seat) {
      hand.toPlay = true;
      hand.playable = ToSuitSets(play->PlayableHoldings(seat));
      hand.selected = ToCardRef(play->SelectedCardCode());
    }
  }
  table.trick.seatLetters.clear();
  for (const std::string& letter : notation.seatLetters) table.trick.seatLetters += letter;
  if (play) {
    const std::array<model::TCard, 4> onTable = play->TableCards();
    for (int seat = 0; seat < 4; ++seat) table.trick.bySeat[seat].card = ToCardRef(onTable[seat]);
    // kNoSeat marks that no one is to play once play is over.
    table.trick.toPlay = playing ? play->ToPlay() : kNoSeat;
    table.trick.message = play->ClaimMessage();
    table.trick.note = play->PlayNote();
  }
  return table;
}

BiddingGridState MakeBiddingGrid(const files::TFillRecord& record, const TDisplayContext& context) {
  const model::Notation& notation = NotationOf(context);
  const std::array<std::string, 4> names = PlayerNames(record);
  BiddingGridState grid;
  for (int column = 0; column < 4; ++column) {
    // Grid columns are turned by BiddingColumnSeat relative to the bottom seat.
    const int seat = BiddingColumnSeat(context.bottomSeat, column);
    grid.seatTitles[column] = notation.seatNames[seat];
    grid.shortNames[column] = ShortName(names[seat]);
    grid.vulnerable[column] = model::IsVulnerable(record.Vulnerability, seat);
  }
  // The stored auction starts with the first caller's seat letter.
  const std::vector<std::string>& bids = record.BidList;
  // The first element is the seat letter, so more than one element means at least one call. An
  // unreadable letter falls back to the dealer, and empty calls are skipped.
  if (bids.size() > 1) {
    int first = model::SeatFromStr(bids[0]);
    if (!IsSeat(first)) first = record.Dealer;
    std::vector<std::string> calls;
    for (size_t i = 1; i < bids.size(); ++i) {
      if (bids[i].empty()) continue;
      calls.push_back(model::FormatBid(bids[i], false, notation));
    }
    grid.PlaceCalls(context.bottomSeat, first, calls);
  } else {
    // Without an auction only the contract is placed, under the declarer or under the dealer when
    // passed out. Nothing is placed when the contract tag is missing or did not parse.
    const std::string& contract = record.Tag(files::gcContract);
    if (!Missing(contract) && record.Contract != model::kBidNone) {
      const bool passedOut = model::BaseBid(record.Contract) == model::kBidPass;
      grid.PlaceContract(context.bottomSeat, passedOut ? record.Dealer : record.Declarer,
                         ContractCellText(record.Contract, notation));
    }
  }
  return grid;
}

ScorePanelState MakeScorePanel(const files::TFillRecord& record, const TDisplayContext& context) {
  const model::Notation& notation = NotationOf(context);
  ScorePanelState score;
  // An empty result text shows as "-", which is also how hasResult below detects that there is no
  // result.
  score.actualContract =
      model::LanguageSeat(record.ResultText.empty() ? "-" : record.ResultText, notation);
  score.otherContract = context.otherTable;
  score.nsCaption = notation.seatLetters[kNorth] + "-" + notation.seatLetters[kSouth];
  score.ewCaption = notation.seatLetters[kEast] + "-" + notation.seatLetters[kWest];

  // Whose view: the fixed player's when the bottom player is the fixed player, else the
  // fixed player's teammates (who sit the other way round at this table). Without a fixed
  // player the bottom seat's side is the view.
  const int bottom = context.bottomSeat;
  const bool bottomEW = bottom == kEast || bottom == kWest;
  const std::array<std::string, 4> names = PlayerNames(record);
  // When turned, the record's score and IMPs are negated and its percentage becomes 100 minus
  // itself. Example: with a fixed player found at North and South at the bottom, the caption is
  // "Teammates" and turned flips from false to true.
  bool turned = bottomEW;
  if (context.fixedPlayer.empty()) {
    score.sideCaption = names[bottom].empty() ? notation.seatNames[bottom] : names[bottom];
  } else {
    const TFixedPlayerSeat found = FindFixedPlayer(names, context.fixedPlayer);
    if (found.found && found.seat == bottom) {
      score.sideCaption = context.fixedPlayer;
    } else {
      score.sideCaption = host::Tr("Teammates");
      turned = !bottomEW;
    }
  }

  // hasResult is taken before the "Par contract" label can replace the "-" text.
  const bool hasResult = score.actualContract != "-";
  // A hand record has no result of its own; say what the hands are replayed in.
  if (!hasResult && context.contractFromPar && model::IsContractBid(record.Contract)) {
    score.actualContract = host::Tr("Par contract");
  }
  const bool passedOut = model::BaseBid(record.Contract) == model::kBidPass;
  // The tricks made show as "-" for a passed-out deal or when there is no result.
  score.made = hasResult && !passedOut ? std::to_string(record.Tricks) : "-";
  score.score = hasResult ? Signed(turned ? -record.Score : record.Score) : "-";
  if (record.MatchPoints) {
    score.impsCaption = host::Tr("MP %");
    const std::string& mp = record.Tag(files::gcScorePercentage);
    // The percentage counts as known when either the percentage tag or the matchpoint tag is
    // present. It is still read from record.Percentage.
    const bool known = !Missing(mp) || !Missing(record.Tag(files::gcScoreMP));
    score.imps =
        known ? model::FormatTwoDecimals(turned ? 100.0 - record.Percentage : record.Percentage)
              : "-";
  } else {
    score.impsCaption = host::Tr("IMPs");
    const bool known = !Missing(record.Tag(files::gcScoreIMP));
    score.imps = known ? ImpText(turned ? -record.IMPScore : record.IMPScore) : "-";
  }

  // Trick counts are filled only with an engine and a deal not passed out; otherwise they keep
  // their defaults.
  if (context.play && !context.play->PassedOut()) {
    score.tricksNS = std::to_string(context.play->TricksNS());
    score.tricksEW = std::to_string(context.play->TricksEW());
  }
  return score;
}

ParPanelState MakeParPanel(const files::TFillRecord& record, const TDisplayContext& context) {
  const model::Notation& notation = NotationOf(context);
  ParPanelState par;
  // The pass word is used only when the par contract is a pass and its text starts with "p" or
  // "P"; any other par text goes through LanguageSeat.
  if (record.ParText.empty()) {
    par.contractText = "-";
  } else if (model::BaseBid(record.ParContract) == model::kBidPass &&
             (record.ParText[0] == 'p' || record.ParText[0] == 'P')) {
    par.contractText = notation.passWord;
  } else {
    par.contractText = model::LanguageSeat(record.ParText, notation);
  }
  if (!record.ParText.empty()) {
    const int parScore = record.ParScore;
    // A positive par score belongs to North-South, a negative one to East-West, and zero reads
    // "Pass Out". Example: -420 gives East-West's letters, three spaces, then "420".
    std::string side = parScore > 0   ? notation.seatLetters[kNorth] + notation.seatLetters[kSouth]
                       : parScore < 0 ? notation.seatLetters[kEast] + notation.seatLetters[kWest]
                                      : host::Tr("Pass Out");
    par.scoreText = side + "   " + std::to_string(std::abs(parScore));
  }
  par.verdictText = "-";
  // The name is matched without regard to case. Only a value that parses wholly as an integer is
  // used, a later match replaces an earlier one, and "-" stays otherwise.
  for (const auto& [name, value] : record.PlayerValues) {
    if (!EqualNoCase(name, "DDBidding")) continue;
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() && *end == '\0')
      par.verdictText = VerdictLabel(static_cast<int>(number));
  }
  return par;
}

DDTableState MakeDDTable(const files::TFillRecord& record, const TDisplayContext& context) {
  const model::Notation& notation = NotationOf(context);
  DDTableState dd;
  dd.title = host::Tr("Maximum DD tricks");
  dd.shown = context.ddTableShown;
  dd.nsTitle = notation.seatLetters[kNorth] + "-" + notation.seatLetters[kSouth];
  dd.ewTitle = notation.seatLetters[kEast] + "-" + notation.seatLetters[kWest];
  // Any cell outside 0..13 marks the table invalid, yet the value is clamped so the grid still
  // draws; -1 shows as 0.
  dd.valid = true;
  for (int seat = 0; seat < 4; ++seat) {
    for (int strain = 0; strain < 5; ++strain) {
      const int tricks = record.DDTable[seat][strain];
      if (tricks < 0 || tricks > 13) dd.valid = false;
      dd.tricks[seat][strain] = std::clamp(tricks, 0, 13);
    }
  }
  return dd;
}

TDealDisplay MakeDealDisplay(const files::TFillRecord& record, const TDisplayContext& context) {
  TDealDisplay display;
  display.board = MakeBoardPanel(record, context);
  display.table = MakeTable(record, context);
  display.bidding = MakeBiddingGrid(record, context);
  display.score = MakeScorePanel(record, context);
  display.par = MakeParPanel(record, context);
  display.dd = MakeDDTable(record, context);
  return display;
}

}  // namespace zarvo::viewer
