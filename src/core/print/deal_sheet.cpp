/*
 * Lays out a list of deals on a grid of cells, one block per deal, and pages through the list in
 * sets. FillTheseHands drives it: it finds the start position in m_ids, clears the sheet, reads
 * each deal through the session into m_record and passes it to FillEntireHand. FillEntireHand
 * places the board data, compass box, play, DD table, four hands and bidding at fixed offsets from
 * the block's top row. m_first and m_last hold the list positions of the sheet's first and last
 * deal, and Prior25 and Next25 move them and refill. LayOutRequest and SetSheetOption set up a
 * sheet from outside.
 */
#include "print/deal_sheet.h"

#include <algorithm>

#include "analysis/fixed_player.h"
#include "files/file_session.h"
#include "files/game_columns.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/scoring.h"

namespace zarvo::print {

namespace {

using files::TFillRecord;

/// The colour of the players' names above the hands.
constexpr TRgb kNameColour{0x00, 0x30, 0x40};
// MakeCaption drops the site, then the date, while the caption is longer than this many chars of
// the string.
constexpr std::size_t kCaptionLimit = 100;
/// Rows the sheet grows by before each block.
constexpr int kBlockRows = 30;

// Turns the "?" placeholder of a tag into an empty string, so callers treat an unknown value as
// absent; any other value passes through unchanged.
std::string Given(const std::string& value) {
  return value == "?" ? std::string() : value;
}

// The number of pieces of the Play tag split at commas, or 0 when the tag is empty or "?".
// FillEntireHand lays out the play only when this is above 1.
int PlayEntries(const TFillRecord& record) {
  const std::string& play = record.Tag(files::gcPlay);
  if (play.empty() || play == "?") return 0;
  return static_cast<int>(model::SplitAt(play, ',').size());
}

// Negative entries mean unknown tricks, so a table holding only negatives counts as absent and no
// DD block is laid out.
bool HasDDTable(const TFillRecord& record) {
  for (const auto& seat : record.DDTable) {
    for (int tricks : seat) {
      if (tricks >= 0) return true;
    }
  }
  return false;
}

/// One side's DD tricks: one number when both players take as many, else both.
std::string SideTricks(int first, int second) {
  // Worked cases: 9 and 9 give "9"; 9 and 8 give "9 - 8"; -1 and 8 give "? - 8".
  auto text = [](int tricks) { return tricks < 0 ? std::string("?") : std::to_string(tricks); };
  if (first == second) return text(first);
  return text(first) + " - " + text(second);
}

// Empty pieces from repeated spaces are dropped, so each kept word fills one row of the DD heading
// column.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (const std::string& word : model::SplitAt(text, ' ')) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

}  // namespace

// Built once on first call; the 19 widths cover every column the layout writes, the last being
// column 18 of the DD heading words.
const std::vector<int>& TDealSheet::ColumnWidths() {
  static const std::vector<int> kWidths{18, 19, 24, 29, 55, 15, 19, 86, 16, 6,
                                        19, 65, 76, 14, 25, 70, 70, 70, 70};
  return kWidths;
}

// The deal list starts as every ID the session reports.
TDealSheet::TDealSheet(app::AppState& app, files::TBridgeINI& session, TSheetWords words,
                       settings::TPrintOptions options)
    : m_app(app),
      m_session(session),
      m_words(std::move(words)),
      m_options(options),
      m_record(app),
      m_ids(session.AllIDs()) {}

// m_last of -1 means no deal is laid out, so a Next25 right after this starts from position 0.
void TDealSheet::SetDealList(std::vector<std::string> ids) {
  m_ids = std::move(ids);
  m_first = 0;
  m_last = -1;
}

// With an empty list the start is empty; FillTheseHands then finds no match, clamps m_first to 0
// and lays out nothing.
void TDealSheet::FillFirst() {
  m_first = 0;
  FillTheseHands(m_ids.empty() ? std::string() : m_ids.front(), kPageSet);
}

void TDealSheet::Prior25() {
  // Steps back a set, stopping at 0: m_first 30 becomes 5, and m_first 10 becomes 0. The bound
  // check skips the refill when the list is empty.
  m_first = std::max(0, m_first - kPageSet);
  if (m_first < static_cast<int>(m_ids.size())) FillTheseHands(m_ids[m_first], kPageSet);
}

void TDealSheet::Next25() {
  // Does nothing when the last deal on the sheet is the list's last; otherwise starts one past it,
  // e.g. m_last 24 of 60 IDs starts at position 25.
  if (m_last + 1 >= static_cast<int>(m_ids.size())) return;
  m_first = m_last + 1;
  FillTheseHands(m_ids[m_first], kPageSet);
}

std::string TDealSheet::MakeCaption(const std::string& event, const std::string& site,
                                    const std::string& date) {
  // Tried in order: event, site and date; then without the site; then the event alone, which is
  // returned even when it still exceeds the limit.
  std::string caption = "Zarvo: " + event + "   -    " + site + "   -    " + date;
  if (caption.size() > kCaptionLimit) caption = "Zarvo: " + event + "   -    " + date;
  if (caption.size() > kCaptionLimit) caption = "Zarvo: " + event;
  return caption;
}

void TDealSheet::FillTheseHands(const std::string& start, int count) {
  host::BusyScope busy(m_app.host);
  m_startID = start;
  m_sheet.Clear();
  // Lookup is by ID value; when start is not in the list, m_first keeps the position set before
  // the call (by Prior25, Next25 or SetDealList).
  const auto found = std::find(m_ids.begin(), m_ids.end(), start);
  if (found != m_ids.end()) m_first = static_cast<int>(found - m_ids.begin());
  // Clamps the position into the list; an empty list gives 0 and the loop below does not run.
  m_first = std::clamp(m_first, 0, std::max(0, static_cast<int>(m_ids.size()) - 1));

  m_sheet.SetColumnWidths(ColumnWidths());
  int row = 1;
  m_laidOut.clear();
  // If no deal gets laid out, m_last stays one before m_first, so Next25 would start from m_first
  // again.
  m_last = m_first - 1;
  m_caption = "Zarvo: ";
  m_title.clear();
  // kAllDeals lifts the count limit instead of being used as a count.
  const bool all = count == kAllDeals;
  for (int index = m_first; index < static_cast<int>(m_ids.size()) &&
                            (all || static_cast<int>(m_laidOut.size()) < count);
       ++index) {
    const std::string& id = m_ids[index];
    m_session.ReadDeal(id, m_record, false);
    // Only the first deal laid out sets the caption.
    if (m_laidOut.empty()) {
      m_caption =
          MakeCaption(Given(m_record.Tag(files::gcEvent)), Given(m_record.Tag(files::gcSite)),
                      Given(m_record.Tag(files::gcDate)));
    }
    // Reserves the rows of this block before any cell of it is written.
    m_sheet.EnsureRows(row + kBlockRows);
    FillCards(m_record);
    // Two deals share a printed page: a mark before the 1st, 3rd, 5th ... deal.
    if (m_laidOut.size() % 2 == 0) Put(row - 1, 0, TSheet::kPageMark);
    // FillEntireHand returns its last row plus 2, so adding 1 leaves the row above the next block
    // free for its page mark and play headings.
    row = FillEntireHand(m_record, files::AuctionNotes(m_record.Data), row) + 1;
    m_laidOut.push_back(id);
    m_last = index;
    // Overwritten on each deal, so it ends as the Event of the last deal laid out.
    m_title = Given(m_record.Tag(files::gcEvent));
  }
  // Both flags follow the positions just laid out, so Next25 and Prior25 stay consistent with
  // them.
  m_nextEnabled = m_last + 1 < static_cast<int>(m_ids.size());
  m_priorEnabled = m_first > 0;
}

void TDealSheet::FillCards(const TFillRecord& record) {
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      m_cards[seat][suit] = ZarvoSuitStr(record.Holdings[seat][suit], m_words.notation);
    }
  }
}

// Returns the cell so callers can set its style after the text.
TCell& TDealSheet::Put(int row, int column, std::string text) {
  TCell& cell = m_sheet.At(row, column);
  cell.SetText(std::move(text));
  return cell;
}

// Indexed by seat number, in the order North, East, South, West, matching the seat indexes the
// layout uses.
std::array<std::string, 4> TDealSheet::Names(const TFillRecord& record) const {
  return {Given(record.Tag(files::gcNorth)), Given(record.Tag(files::gcEast)),
          Given(record.Tag(files::gcSouth)), Given(record.Tag(files::gcWest))};
}

int TDealSheet::FillEntireHand(const TFillRecord& record, const std::vector<std::string>& notes,
                               int row) {
  // A set bottomSeat callback wins over the fixed player; any result outside North to West falls
  // back to South.
  int bottom = bottomSeat ? bottomSeat(record) : analysis::FixedPlayerSeat(record, m_app.fixedPlayer);
  if (bottom < model::North || bottom > model::West) bottom = model::South;
  FillCards(record);
  // Clockwise from the bottom seat: the partner sits on top, the next seat on the left and the
  // previous seat on the right.
  const int top = model::PartnerSeat(bottom), left = model::NextSeat(bottom),
            right = model::PrevSeat(bottom);
  const bool names = m_options.Names;
  const std::array<std::string, 4> players = Names(record);

  if (m_options.Info) LayOutInfo(record, row);
  // The compass lines up with the side hands: rows row+4 to row+7, or row+6 to row+9 when each
  // hand has a name row.
  LayOutCompass(record, names ? row + 6 : row + 4, bottom);

  int lastPlayRow = -1;
  if (m_options.Plays && PlayEntries(record) > 1) lastPlayRow = LayOutPlay(record, row);
  int lastDDRow = -1;
  if (m_options.DD && HasDDTable(record)) {
    // The DD block goes two rows under the last play row, or starts at row+2 when no play was laid
    // out.
    lastDDRow = LayOutDD(record, lastPlayRow >= 0 ? lastPlayRow + 2 : row + 2);
  }

  // Worked rows with names on (shift 1): top name at row, suits row+1 to row+4; side names row+5,
  // suits row+6 to row+9; bottom name row+10, suits row+11 to row+14; current becomes row+15.
  // Without names each hand loses its name row and current becomes row+12.
  const int shift = names ? 1 : 0;
  LayOutHand(top, players[top], row, row + shift, 6);
  LayOutHand(left, players[left], row + 4 + shift, row + 4 + 2 * shift, 1);
  LayOutHand(right, players[right], row + 4 + shift, row + 4 + 2 * shift, 10);
  LayOutHand(bottom, players[bottom], row + 8 + 2 * shift, row + 8 + 3 * shift, 6);
  int current = row + 12 + 3 * shift;

  // The first BidList entry names the first caller (see LayOutBidding), so at least two entries
  // are needed for any call.
  if (m_options.Bids && record.BidList.size() > 1) {
    current = LayOutBidding(record, notes, current + 1, bottom);
  }
  // The block ends below whichever of the bidding and the DD table reaches lower.
  return std::max(current, lastDDRow) + 2;
}

// Four label rows in column 0 with values right-aligned in column 4, and four result labels in
// column 10 with values in column 12.
void TDealSheet::LayOutInfo(const TFillRecord& record, int row) {
  const std::array<std::string, 4> labels{"Board", "Dealer", "Vul",
                                          record.MatchPoints ? "MPs" : "IMPs"};
  const std::array<std::string, 4> results{"Result", "NS Score", "Par", "NS Par Score"};
  for (int k = 0; k < 4; ++k) {
    TCell& label = Put(row + k, 0, m_words.Tr(labels[k]));
    label.bold = true;
    label.size = 9;
    TCell& result = Put(row + k, 10, m_words.Tr(results[k]));
    result.bold = true;
    result.size = 9;
  }

  std::string score;
  // A percentage is shown only when the file gives a percentage or MP score; otherwise the cell
  // stays empty.
  if (record.MatchPoints) {
    if (!Given(record.Tag(files::gcScorePercentage)).empty() ||
        !Given(record.Tag(files::gcScoreMP)).empty()) {
      score = model::FormatTwoDecimals(record.Percentage) + " %";
    }
  } else if (!Given(record.Tag(files::gcScoreIMP)).empty()) {
    score = model::FormatTwoDecimals(record.IMPScore);
  }
  const std::array<std::string, 4> values{Given(record.Tag(files::gcBoard)),
                                          m_words.notation.seatLetters[record.Dealer],
                                          VulLang(record.Vulnerability, m_words), score};
  for (int k = 0; k < 4; ++k) {
    // Empty values leave their cell untouched.
    if (values[k].empty()) continue;
    TCell& cell = Put(row + k, 4, values[k]);
    cell.size = 9;
    cell.align = TAlign::Right;
  }

  // Writes coloured or plain runs rather than text, so bid symbols can carry their own colour.
  auto putRuns = [&](int r, std::vector<TRun> runs) {
    TCell& cell = m_sheet.At(r, 12);
    cell.runs = std::move(runs);
    cell.size = 9;
    cell.align = TAlign::Right;
  };
  // A result of "-" counts as no result.
  if (!record.ResultText.empty() && record.ResultText != "-") {
    putRuns(row, UTFBid(record.ResultText, m_words));
  }
  const std::string nsScore = Given(record.Tag(files::gcScore));
  if (!nsScore.empty()) putRuns(row + 1, {TRun{nsScore}});
  if (!record.ParText.empty()) putRuns(row + 2, UTFBid(record.ParText, m_words));
  const std::string parScore = Given(record.Tag(files::gcOptimumScore));
  if (!parScore.empty()) putRuns(row + 3, {TRun{LangScore(parScore, m_words)}});
}

// Draws a box over columns 6 to 8 and four rows; borders are OR-ed in, so borders already on those
// cells are kept.
void TDealSheet::LayOutCompass(const TFillRecord& record, int row, int bottom) {
  for (int r = row; r < row + 4; ++r) {
    for (int column = 6; column <= 8; ++column) {
      TCell& cell = m_sheet.At(r, column);
      cell.borderTop = cell.borderTop || r == row;
      cell.borderBottom = cell.borderBottom || r == row + 3;
      cell.borderLeft = cell.borderLeft || column == 6;
      cell.borderRight = cell.borderRight || column == 8;
    }
  }
  auto letter = [&](int r, int column, int seat) {
    TCell& cell = Put(r, column, m_words.notation.seatLetters[seat]);
    cell.bold = true;
    cell.align = TAlign::Centre;
  };
  letter(row, 7, model::PartnerSeat(bottom));
  letter(row + 1, 6, model::NextSeat(bottom));
  letter(row + 1, 8, model::PrevSeat(bottom));
  letter(row + 3, 7, bottom);
  // The deal ID goes in the box's centre cell, on the row of the side letters.
  if (m_options.IDNo) {
    TCell& id = Put(row + 1, 7, "#" + record.ID);
    id.size = 14;
    id.bold = true;
    id.align = TAlign::Centre;
  }
}

// Writes headings in row-1 and row, then one row per trick; returns the last trick row, or row
// when no trick holds a card.
int TDealSheet::LayOutPlay(const TFillRecord& record, int row) {
  const bool names = m_options.Names;
  const std::array<std::string, 4> players = Names(record);
  std::array<int, 4> seatOf{};
  // Columns 15 to 18 run clockwise from the seat after declarer: declarer 2 gives seats 3, 0, 1,
  // 2.
  for (int k = 0; k < 4; ++k) seatOf[k] = (record.Declarer + 1 + k) % 4;

  for (int k = 0; k < 4; ++k) {
    TCell& seat = Put(row - 1, 15 + k, m_words.notation.seatNames[seatOf[k]]);
    seat.align = TAlign::Centre;
    seat.bold = true;
    seat.underline = !names;
    if (names) {
      TCell& player = Put(row, 15 + k, players[seatOf[k]]);
      player.align = TAlign::Centre;
      player.size = 8;
      player.underline = true;
    }
  }

  // The trick count is the last trick holding at least one card, so trailing empty tricks are not
  // laid out.
  int tricks = 0;
  for (int t = 0; t < 13; ++t) {
    for (const std::string& card : record.PlayTable[t]) {
      if (model::CardFromStr(card) != 0) tricks = t + 1;
    }
  }
  const int first = names ? row + 1 : row;
  int leader = record.OpeningLeader;
  // The card of each trick's leader is underlined; the next trick's leader is the winner of this
  // one.
  for (int t = 0; t < tricks; ++t) {
    const int r = first + t;
    TCell& number = Put(r, 14, std::to_string(t + 1) + ".");
    number.align = TAlign::Right;
    for (int k = 0; k < 4; ++k) {
      const std::string& card = record.PlayTable[t][seatOf[k]];
      // Marks of the play text ("*", "-") are no cards.
      if (model::CardFromStr(card) == 0) continue;
      TCell& cell = m_sheet.At(r, 15 + k);
      const model::tTrump suit = model::SuitFromChar(card.substr(0, 1));
      if (suit == model::Hearts || suit == model::Diamonds) {
        // Red suits are split into a rank run and a red symbol run so that only the symbol is
        // coloured.
        cell.runs = {TRun{card.substr(1)}, TRun{model::SuitSymbol(suit), true, TRgb{0xFF, 0, 0}}};
      } else {
        cell.SetText(UTFCard(card));
      }
      cell.size = 9;
      cell.align = TAlign::Centre;
      cell.underline = seatOf[k] == leader;
    }
    leader = record.TrickWinner[t];
  }
  return tricks > 0 ? first + tricks - 1 : row;
}

// Writes the side headings in row header, then five strain rows below it; the heading words run
// down column 18 beside them. Returns the last row used.
int TDealSheet::LayOutDD(const TFillRecord& record, int header) {
  auto heading = [&](int column, std::string text) {
    TCell& cell = Put(header, column, std::move(text));
    cell.bold = true;
    cell.underline = true;
    cell.align = TAlign::Centre;
  };
  heading(16, TwoTeams(model::North, m_words));
  heading(17, TwoTeams(model::East, m_words));
  const std::vector<std::string> words = Words(m_words.Tr("Double Dummy Tricks"));
  for (std::size_t k = 0; k < words.size(); ++k)
    Put(header + 1 + static_cast<int>(k), 18, words[k]);

  // Strain rows run from no trump down through the suits.
  static constexpr std::array<model::tTrump, 5> kOrder{model::NoTrump, model::Spades, model::Hearts,
                                                       model::Diamonds, model::Clubs};
  const auto& dd = record.DDTable;
  for (int k = 0; k < 5; ++k) {
    const int r = header + 1 + k;
    const model::tTrump strain = kOrder[k];
    TCell& symbol = m_sheet.At(r, 15);
    symbol = SuitSymbolCell(strain, m_options.FourColors, m_words.notation);
    symbol.align = TAlign::Right;
    Put(r, 16, SideTricks(dd[model::North][strain], dd[model::South][strain])).align =
        TAlign::Centre;
    Put(r, 17, SideTricks(dd[model::East][strain], dd[model::West][strain])).align = TAlign::Centre;
  }
  // The block is at least five rows deep, more when the heading has more words than five.
  return header + std::max<int>(5, static_cast<int>(words.size()));
}

// With names on, the name goes in nameRow; the four suit rows start at firstSuitRow, symbol in
// column and holding in column+1.
void TDealSheet::LayOutHand(int seat, const std::string& name, int nameRow, int firstSuitRow,
                            int column) {
  if (m_options.Names) {
    std::string text = name;
    // The HCP count comes from the app's hands by seat, not from the record.
    if (m_options.ShowHCP) text += " ~ " + std::to_string(m_app.hands[seat].hcp);
    TCell& cell = Put(nameRow, column, text);
    cell.bold = true;
    cell.colour = kNameColour;
  }
  for (int k = 0; k < 4; ++k) {
    // Suits are written from spades down, one row each.
    const model::TSuit suit = model::Spades - k;
    m_sheet.At(firstSuitRow + k, column) =
        SuitSymbolCell(suit, m_options.FourColors, m_words.notation);
    TCell& holding = Put(firstSuitRow + k, column + 1, m_cards[seat][suit]);
    holding.size = 9;
  }
}

// Columns 1, 4, 7 and 10 hold left, partner, right and bottom, so bottom's call ends each bidding
// row. Returns the last row written.
int TDealSheet::LayOutBidding(const TFillRecord& record, const std::vector<std::string>& notes,
                              int row, int bottom) {
  const std::array<int, 4> seats{model::NextSeat(bottom), model::PartnerSeat(bottom),
                                 model::PrevSeat(bottom), bottom};
  std::array<int, 4> columnOf{};
  const std::array<int, 4> columns{1, 4, 7, 10};
  for (int k = 0; k < 4; ++k) columnOf[seats[k]] = columns[k];

  const bool names = m_options.Names;
  const std::array<std::string, 4> players = Names(record);
  for (int k = 0; k < 4; ++k) {
    TCell& seat = Put(row, columns[k], m_words.notation.seatNames[seats[k]]);
    seat.bold = true;
    seat.underline = !names;
    if (names) Put(row + 1, columns[k], ShortName(players[seats[k]])).underline = true;
  }

  int r = names ? row + 2 : row + 1;
  const std::vector<std::string>& list = record.BidList;
  // The first letter of the first BidList entry names the first caller (empty gives 'N'); a letter
  // that is no seat falls back to the dealer.
  int caller = model::SeatIndex(model::AsciiUpper(list[0].empty() ? 'N' : list[0][0]));
  if (caller < 0) caller = record.Dealer;
  std::vector<std::string> calls;
  // Calls start at the second entry; blank entries are skipped so they take no seat's turn.
  for (std::size_t k = 1; k < list.size(); ++k) {
    const std::string call = model::Trim(list[k]);
    if (!call.empty()) calls.push_back(call);
  }
  for (std::size_t k = 0; k < calls.size(); ++k) {
    m_sheet.At(r, columnOf[caller]).runs = CallRuns(calls[k], m_words);
    // A new row starts after bottom's call, except after the final call, so no empty row is left
    // before the notes.
    if (caller == bottom && k + 1 < calls.size()) ++r;
    caller = model::NextSeat(caller);
  }
  // Each note takes its own row under the last bidding row.
  for (const std::string& note : notes) Put(++r, 1, NoteRowText(note));
  return r;
}

// Looks the key up case-insensitively in a table of member pointers and sets that option; false
// when no key matches.
bool SetSheetOption(settings::TPrintOptions& options, std::string_view key, bool value) {
  const struct {
    std::string_view key;
    bool settings::TPrintOptions::*member;
  } kKeys[] = {
      {"Info", &settings::TPrintOptions::Info},
      {"Bids", &settings::TPrintOptions::Bids},
      {"Plays", &settings::TPrintOptions::Plays},
      {"DD", &settings::TPrintOptions::DD},
      {"Names", &settings::TPrintOptions::Names},
      {"ShowHCP", &settings::TPrintOptions::ShowHCP},
      {"4Colors", &settings::TPrintOptions::FourColors},
      {"IDNo", &settings::TPrintOptions::IDNo},
      {"JustNS", &settings::TPrintOptions::JustNS},
  };
  for (const auto& k : kKeys) {
    if (model::EqualNoCase(k.key, key)) {
      options.*k.member = value;
      return true;
    }
  }
  return false;
}

bool LayOutRequest(TDealSheet& sheet, const TSheetRequest& request) {
  // Copied because SetDealList below replaces the list DealList refers to; requests filter the
  // sheet's current list, not always the whole file.
  const std::vector<std::string> allIDs = sheet.DealList();
  std::vector<std::string> ids = allIDs;
  if (!request.ids.empty()) {
    ids.clear();
    // Keeps the requested order and drops IDs the list lacks.
    for (const std::string& id : request.ids) {
      if (std::find(allIDs.begin(), allIDs.end(), id) != allIDs.end()) ids.push_back(id);
    }
    if (ids.empty()) return false;
  }
  sheet.SetDealList(ids);
  const bool known = std::find(ids.begin(), ids.end(), request.from) != ids.end();
  // An unset or unknown start falls back to the first deal of the new list.
  const std::string start = known ? request.from : (ids.empty() ? std::string() : ids.front());
  sheet.FillTheseHands(start, request.count);
  return true;
}

}  // namespace zarvo::print
