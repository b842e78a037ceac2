/*
 * Connects the card-play engine to the double-dummy solver. PositionOf turns the CardPlay state
 * into a solver position. DDReplay keeps one solver answer, keyed by holdings, card count,
 * contract and declarer; it converts that answer's scores into declarer's total tricks, marks each
 * card's value and picks the best card. AfterEachCard solves at once or, right after a new deal is
 * shown, hands the search to solveAside and waits for SolvedAside. NonDDPlays and SaveDDPlay
 * replay silently through the same CardPlay, then restore or replace its position.
 */
#include "viewer/dd_replay.h"

#include <algorithm>

#include "dd/dd_play.h"
#include "host/tr.h"
#include "host/ui_host.h"
#include "model/bids.h"
#include "model/scoring.h"

namespace zarvo::viewer {

namespace {

using model::Holding;
using model::TCard;

/// The cards of entry i of a solution: the listed card and its equals.
std::vector<TCard> EntryCards(const futureTricks& fut, int i) {
  // The listed card comes first. equals holds one bit per rank, so with bits 11 and 12 set, the
  // suit's rank-11 and rank-12 cards follow it.
  std::vector<TCard> cards{dd::LibraryCard(fut.suit[i], fut.rank[i])};
  for (int rank = 2; rank <= model::kAce; ++rank) {
    if ((fut.equals[i] >> rank) & 1) cards.push_back(dd::LibraryCard(fut.suit[i], rank));
  }
  return cards;
}

}  // namespace

deal PositionOf(const CardPlay& play) {
  deal dl{};
  dl.trump = dd::LibraryTrump(play.Strain());
  // At a trick start (0, 4, 8 … cards played) the seat to play leads; otherwise the solver gets
  // the trick's leader and the cards already on the table.
  dl.first = play.CardsPlayed() % 4 == 0 ? play.ToPlay() : play.Leader();
  const std::vector<PlayEntry> trick = play.CurrentTrick();
  // Only the first three cards are copied, since the seat to play is at most the fourth.
  for (size_t i = 0; i < trick.size() && i < 3; ++i) {
    dl.currentTrickSuit[i] = dd::LibrarySuit(model::CardSuit(trick[i].card));
    dl.currentTrickRank[i] = model::CardRank(trick[i].card);
  }
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      // Bit 0 marks an unknown card, which the solver cannot play.
      dl.remainCards[seat][dd::LibrarySuit(suit)] = play.Holdings()[seat][suit] & model::kFullSuit;
    }
  }
  return dl;
}

DDReplay::DDReplay(dd::SolverClient& solver, CardPlay& play, const files::TFillRecord& record,
                   app::AppState& app)
    : m_solver(solver), m_play(play), m_record(record), m_app(app) {
  // The destructor detaches again, so CardPlay never keeps a pointer to a destroyed DDReplay.
  m_play.AttachDD(this);
}

DDReplay::~DDReplay() {
  m_play.AttachDD(nullptr);
}

DDReplay::PositionKey DDReplay::KeyOf() const {
  return {m_play.Holdings(), m_play.CardsPlayed(), m_play.Contract(), m_play.Declarer()};
}

int DDReplay::ConvertScore(int score) const {
  // Negative scores pass through. Otherwise a score counts for the side to play. With declarer's
  // side to play it is added to declarer's tricks so far (3 + 6 = 9). With the defenders to play,
  // after 5 tricks of which declarer won 3, a score of 4 gives 13 - (2 + 4) = 7.
  if (score < 0) return score;
  if (model::ArePartners(m_play.ToPlay(), m_play.Declarer())) {
    return score + m_play.DeclarerTricks();
  }
  return 13 - (m_play.TricksDone() - m_play.DeclarerTricks() + score);
}

void DDReplay::ChooseBestCard(TCard selected) {
  m_bestCard = 0;
  if (!m_lastValid || m_last.cards <= 0) return;
  // The default is the first listed card. A selected card replaces it when the selection, or one
  // of its equals, is in an entry scoring the same as the first, so an equal-best choice of the
  // user is kept.
  m_bestCard = dd::LibraryCard(m_last.suit[0], m_last.rank[0]);
  if (selected == 0) return;
  for (int i = 0; i < m_last.cards && m_last.score[i] == m_last.score[0]; ++i) {
    const std::vector<TCard> cards = EntryCards(m_last, i);
    if (std::find(cards.begin(), cards.end(), selected) != cards.end()) {
      m_bestCard = selected;
      return;
    }
  }
}

int DDReplay::SolvePosition(int solutions, TCard selected) {
  // A passed-out deal gives 0 and a finished one gives the actual count; neither asks the solver.
  if (m_play.PassedOut()) {
    m_ddTricks = 0;
    m_bestCard = 0;
    return m_ddTricks;
  }
  if (m_play.TricksDone() >= 13) {
    m_ddTricks = m_play.DeclarerTricks();
    m_bestCard = 0;
    return m_ddTricks;
  }
  const PositionKey key = KeyOf();
  // The after-card hook, the best-card provider and DD Play ask about the same position in
  // turn: one search answers all of them.
  if (!(m_lastValid && key == m_lastKey && m_lastSolutions >= solutions)) {
    futureTricks fut{};
    const int rc = m_solver.SolveBoard(PositionOf(m_play), -1, solutions, 1, &fut);
    // A failed search drops the cache, so the next call searches again; it reports 0 tricks and no
    // best card.
    if (rc != ZARVO_RETURN_NO_FAULT) {
      m_lastValid = false;
      m_ddTricks = 0;
      m_bestCard = 0;
      return m_ddTricks;
    }
    m_last = fut;
    m_lastValid = true;
    // A search made with a larger solutions value answers later calls that ask for as many or
    // fewer.
    m_lastSolutions = solutions;
    m_lastKey = key;
  }
  m_ddTricks = m_last.cards > 0 ? ConvertScore(m_last.score[0]) : 0;
  ChooseBestCard(selected);
  return m_ddTricks;
}

void DDReplay::MarkCards() {
  // The marks are rebuilt only when the cached answer belongs to the current position; otherwise
  // the previous marks stay.
  if (!m_lastValid || !(m_lastKey == KeyOf())) return;
  m_values.clear();
  const int required = m_play.TricksRequired();
  for (int i = 0; i < m_last.cards; ++i) {
    // The value is tricks over or under the contract: a converted 9 with 10 required gives -1.
    const int value = ConvertScore(m_last.score[i]) - required;
    const bool best = m_last.score[i] == m_last.score[0];
    for (TCard card : EntryCards(m_last, i)) m_values.push_back({card, value, best});
  }
}

std::string DDReplay::DDResultText() const {
  // -1 (a search still running elsewhere) and a passed-out deal both show "-".
  if (m_play.PassedOut() || m_ddTricks < 0) return "-";
  return std::to_string(m_ddTricks);
}

const CardDDValue* DDReplay::ValueOf(TCard card) const {
  for (const CardDDValue& value : m_values) {
    if (value.card == card) return &value;
  }
  return nullptr;
}

void DDReplay::AfterEachCard() {
  if (m_play.PassedOut()) {
    m_ddTricks = 0;
    m_values.clear();
  } else if (m_play.TricksDone() >= 13) {
    m_ddTricks = m_play.DeclarerTricks();
    m_values.clear();
  } else if (m_aside.due && solveAside) {
    // The deal is drawn first; its values follow from the search made elsewhere.
    m_aside.due = false;
    m_aside.waiting = true;
    m_aside.key = KeyOf();
    // -1 here shows "-" and hides all values until SolvedAside answers. The raised number lets
    // SolvedAside drop answers to older requests.
    m_ddTricks = -1;
    m_bestCard = 0;
    m_values.clear();
    m_valuesAt = -1;
    solveAside({PositionOf(m_play), 3, ++m_aside.number});
    return;
  } else {
    host::BusyScope busy(m_app.host);
    SolvePosition(3, m_play.SelectedCardCode());
    MarkCards();
  }
  m_aside.due = false;
  // The marks belong to this card count; Decorate and CardPlayed ignore them at any other count.
  m_valuesAt = m_play.CardsPlayed();
}

bool DDReplay::SolvedAside(unsigned number, int result, const futureTricks& fut) {
  // An answer to another request or for a changed position is ignored with false; true means it
  // was taken, even a failed one.
  if (!m_aside.waiting || number != m_aside.number || !(KeyOf() == m_aside.key)) return false;
  m_aside.waiting = false;
  if (result != ZARVO_RETURN_NO_FAULT) {
    m_lastValid = false;
    m_ddTricks = 0;
    return true;
  }
  m_last = fut;
  m_lastValid = true;
  m_lastSolutions = 3;
  m_lastKey = m_aside.key;
  m_ddTricks = m_last.cards > 0 ? ConvertScore(m_last.score[0]) : 0;
  ChooseBestCard(m_play.SelectedCardCode());
  MarkCards();
  m_valuesAt = m_play.CardsPlayed();
  // With no card selected yet, the solver's card becomes the selection.
  if (m_play.SelectedCardCode() == 0 && m_bestCard != 0) m_play.SelectCard(m_bestCard);
  return true;
}

void DDReplay::AfterUndo() {
  // A multi-card undo replays silently and ends with AfterEachCard, which solves once.
  if (m_play.UndoRunning() || m_play.PassedOut()) return;
  host::BusyScope busy(m_app.host);
  // Only declarer's total and the best card are refreshed here; the per-card marks are not
  // rebuilt.
  SolvePosition(1, 0);
}

bool DDReplay::DDPlayOne() {
  if (m_play.PassedOut() || m_play.TricksDone() >= 13) return false;
  const TCard selected = m_play.SelectedCardCode();
  const CardDDValue* value = ValueOf(selected);
  TCard card = 0;
  // The selected card is played as it stands only when the marks say it is best, were made for
  // this position, and it is playable. Otherwise a cached or fresh search picks the card, still
  // keeping an equal-best selection.
  if (value != nullptr && value->isBest && m_lastKey == KeyOf() && m_play.IsPlayable(selected)) {
    card = selected;
  } else {
    SolvePosition(3, selected);
    card = m_bestCard;
  }
  if (card == 0) return false;
  return m_play.PlayCard(card, true);
}

void DDReplay::DDPlayTrick() {
  // At least one card is played; play continues until the trick is complete (TrickPos back to 1)
  // or 13 tricks are done. From a trick start that is four cards.
  do {
    if (!DDPlayOne()) break;
  } while (m_play.TrickPos() != 1 && m_play.TricksDone() < 13);
}

TCard DDReplay::ProvideBestCard() {
  // A deal just shown selects the solver's card when the search made elsewhere answers.
  if (m_aside.due && solveAside) return 0;
  host::BusyScope busy(m_app.host);
  SolvePosition(3, 0);
  return m_bestCard;
}

void DDReplay::CardPlayed(const PlayEntry& entry) {
  // The card just played sits at index CardsPlayed() - 1.
  const int index = m_play.CardsPlayed() - 1;
  if (index < 0 || index >= 52) return;
  // The values were marked for the position this card was played from.
  const CardDDValue* value = m_valuesAt == index ? ValueOf(entry.card) : nullptr;
  // A card without a mark counts as best, so only cards the marks show as worse are flagged.
  m_notBest[index] = value != nullptr && !value->isBest;
}

bool DDReplay::PlayedNotBest(int index) const {
  return index >= 0 && index < 52 && m_notBest[index];
}

DDTricksGrid DDReplay::TricksGrid() const {
  const files::TFillRecord& record = m_record;
  DDTricksGrid grid;
  grid.openingLeader = record.OpeningLeader;
  model::THandSuitArray holdings = record.Holdings;
  for (int trick = 0; trick < 13; ++trick) {
    for (int column = 0; column < 4; ++column) {
      // Columns run from the opening leader: with leader 1, column 2 is seat 3.
      const model::handtype seat = (grid.openingLeader + column) % 4;
      const std::string& text = record.PlayTable[trick][seat];
      // Cells shorter than two characters, or starting with '-' or '*', hold no card.
      if (text.size() < 2 || text[0] == '-' || text[0] == '*') continue;
      const std::string cardText = text.substr(0, 2);
      const TCard card = model::CardFromStr(cardText);
      // The first card not in the remaining hand ends the grid with an error, and the later cells
      // stay empty.
      if (card == 0 || !dd::Held(holdings, seat, card)) {
        grid.error = "Error: " + cardText + " not held by leader";
        return grid;
      }
      // Removing the card from the copy catches a card recorded twice.
      holdings[seat][model::CardSuit(card)] &= ~(Holding{1} << model::CardRank(card));
      grid.cells[trick][column] = "!" + cardText;
    }
  }
  return grid;
}

const std::vector<std::string>& DDReplay::NonDDPlays() {
  static const std::vector<std::string> kNone;
  // The list is cached per deal ID, contract and declarer; a change in any of them drops it.
  const std::string owner = m_record.ID + "/" + std::to_string(m_play.Contract()) + "/" +
                            std::to_string(m_play.Declarer());
  if (owner != m_nonDDPlaysOf) m_nonDDPlays.clear();
  if (!m_nonDDPlays.empty()) return m_nonDDPlays;
  // A passed-out deal or an unreadable recorded play gives an empty list, which is not cached.
  if (m_play.PassedOut() || !TricksGrid().error.empty()) return kNone;

  std::vector<TCard> position;
  for (int i = 0; i < m_play.CardsPlayed(); ++i) position.push_back(m_play.PlayedCards()[i].card);
  // This is a copy, so the loop below never reads the play's own vector while StartPlay runs
  // again.
  const std::vector<PlayEntry> recorded = m_play.RecordedPlay();

  std::vector<std::string> list;
  {
    CardPlay::SilentReplay silent(m_play);
    m_play.StartPlay();
    // The first card sets the base. Each later card is listed when declarer's double-dummy total
    // after it differs from the total after the card before it.
    int before = -1;
    // The last trick never changes the result.
    const size_t cards = std::min<size_t>(recorded.size(), 48);
    for (size_t i = 0; i < cards; ++i) {
      if (!m_play.PlayCard(recorded[i].card, false)) break;
      const int now = SolvePosition(2, 0);
      if (before >= 0 && now != before) list.push_back(model::PBNCardtoStr(recorded[i].card));
      before = now;
    }
    // Back to where the user was.
    m_play.StartPlay();
    for (TCard card : position) {
      if (!m_play.PlayCard(card, false)) break;
    }
  }
  // "-" stands for no such card, so the cached list is never empty and is not searched again on
  // the next call.
  std::sort(list.begin(), list.end());
  if (list.empty()) list.push_back("-");
  m_nonDDPlays = std::move(list);
  m_nonDDPlaysOf = owner;
  return m_nonDDPlays;
}

void DDReplay::NewDeal() {
  m_nonDDPlays.clear();
  m_values.clear();
  m_lastValid = false;
  m_ddTricks = -1;
  m_bestCard = 0;
}

PlayCommandState DDReplay::Commands() const {
  PlayCommandState state;
  state.buttons = m_play.Buttons();
  // Show DD Tricks needs a recorded play; Save DD Play needs only a contract.
  state.showDDTricks = !m_play.PassedOut() && m_play.RecordedPlayPresent();
  state.saveDDPlay = !m_play.PassedOut();
  return state;
}

std::optional<DDTricksState> DDReplay::TricksView() {
  const DDTricksGrid grid = TricksGrid();
  if (!grid.error.empty()) {
    m_app.host.ShowMessage(grid.error);
    return std::nullopt;
  }
  std::vector<std::string> nonDD;
  {
    host::BusyScope busy(m_app.host);
    nonDD = NonDDPlays();
  }
  DDTricksState view;
  for (int column = 0; column < 4; ++column) {
    view.seatTitles[column] = m_app.notation.seatLetters[(grid.openingLeader + column) % 4];
  }
  for (int trick = 0; trick < 13; ++trick) {
    for (int column = 0; column < 4; ++column) {
      const std::string& cell = grid.cells[trick][column];
      view.cells[trick][column] = cell;
      // Only cells of "!" plus a two-character card are compared, by their card text without the
      // "!".
      view.nonDD[trick][column] =
          cell.size() == 3 && std::find(nonDD.begin(), nonDD.end(), cell.substr(1)) != nonDD.end();
    }
  }
  return view;
}

void DDReplay::DealShown(bool newDeal) {
  m_notBest.fill(false);
  m_valuesAt = -1;
  // Any request still out is for the deal shown before.
  m_aside.waiting = false;
  if (newDeal) NewDeal();
  // Only a newly loaded deal has its first search run elsewhere.
  m_aside.due = newDeal;
}

void DDReplay::Decorate(TDealDisplay& display) const {
  const bool red = m_app.options.Options().NonDDPlayRed;
  display.score.ddResult = DDResultText();

  // The cards on the table: the current trick, or the completed one until it is cleared.
  const int played = m_play.CardsPlayed();
  // With 8 cards played the completed second trick (entries 4..7) is scanned; with 9 played, only
  // entry 8.
  const int firstOfTrick = played == 0 ? 0 : (played - 1) / 4 * 4;
  for (int i = firstOfTrick; i < played; ++i) {
    const PlayEntry& entry = m_play.PlayedCards()[i];
    PlayedCard& shown = display.table.trick.bySeat[entry.seat];
    // The tint applies only when the display shows that same card for that seat.
    if (shown.card.IsCard() && shown.card.suit == model::CardSuit(entry.card) &&
        shown.card.rank == model::CardRank(entry.card)) {
      shown.tinted = red && PlayedNotBest(i);
    }
  }

  // Values are drawn only when they belong to this card count, and never for a passed-out or
  // finished deal.
  if (m_valuesAt != played || m_play.PassedOut() || m_play.TricksDone() >= 13) return;
  HandState& hand = display.table.hands[m_play.ToPlay()];
  if (const CardDDValue* value = ValueOf(m_play.SelectedCardCode())) {
    hand.selectedIsBest = value->isBest;
  }
  // DD Cards off: the values of the hand to play are not shown.
  if (!m_app.options.Options().ShowDDBidding) return;
  for (const CardDDValue& value : m_values) {
    const int suit = model::CardSuit(value.card);
    const int rank = model::CardRank(value.card);
    if (suit < 0 || suit > 3 || rank < 2 || rank > 14) continue;
    hand.ddValues[suit][rank] = value.ddValue;
    // Each rank sets one bit in its suit's tint mask.
    if (red && !value.isBest) hand.nonDDTint[suit] |= std::uint32_t{1} << rank;
  }
}

std::string PlayTextOf(const CardPlay& play) {
  if (play.CardsPlayed() == 0) return "";
  const auto& played = play.PlayedCards();
  const model::handtype leader = played[0].seat;
  std::string text = model::HandtoStr(leader);
  // Only complete tricks are written, each in seat order from the opening leader rather than the
  // trick's leader. Six cards give the leader, one trick's four cards, then ",*".
  for (int trick = 0; trick < play.CardsPlayed() / 4; ++trick) {
    for (int column = 0; column < 4; ++column) {
      const model::handtype seat = (leader + column) % 4;
      for (int i = trick * 4; i < trick * 4 + 4; ++i) {
        if (played[i].seat == seat) text += "," + model::PBNCardtoStr(played[i].card);
      }
    }
  }
  if (play.CardsPlayed() < 52) text += ",*";
  return text;
}

bool SaveDDPlay(DDReplay& dd, CardPlay& play, files::TBDB& db, const std::string& id,
                const files::TFillRecord& record, host::UiHost& host) {
  if (play.PassedOut()) return false;
  // The user is asked only when a recorded play exists; answering No leaves the file untouched.
  if (play.RecordedPlayPresent() &&
      !host.AskYesNo(host::Tr("Overwrite cards played in .sql file?"))) {
    return false;
  }
  {
    host::BusyScope busy(host);
    CardPlay::SilentReplay silent(play);
    play.StartPlay();
    // From the start position, each step plays the solver's best card; the loop stops when the
    // solver gives none or the card is refused.
    while (play.CardsPlayed() < 52) {
      dd.SolvePosition(1, 0);
      const TCard card = dd.BestCard();
      if (card == 0 || !play.PlayCard(card, false)) break;
    }
  }
  // A play that stops short of 52 cards writes nothing, and the play is left where it stopped.
  if (play.CardsPlayed() < 52) return false;

  const int tricks = play.DeclarerTricks();
  const int score =
      model::ContractScore(play.Contract(), play.Declarer(), tricks,
                           model::IsVulnerable(record.Vulnerability, play.Declarer()));
  // The auction is written empty; all six fields are then ended by one commit.
  db.UpdateGame(id, "Auction", "");
  db.UpdateGame(id, "Play", PlayTextOf(play));
  db.UpdateGame(id, "Result", std::to_string(tricks));
  db.UpdateGame(id, "Score", std::to_string(score));
  db.UpdateGame(id, "Contract", model::FinalBidStrXX(play.Contract()));
  db.UpdateGame(id, "Declarer", model::HandtoStr(play.Declarer()));
  db.Commit();
  return true;
}

}  // namespace zarvo::viewer
