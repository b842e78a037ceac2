#include "dd/dd_play.h"

#include <algorithm>

#include "files/game_columns.h"
#include "host/ui_host.h"
#include "model/bids.h"
#include "model/scoring.h"

namespace zarvo::dd {

namespace {

using model::Holding;
using model::TCard;

// The library counts suits from spades down, the program from clubs up.
constexpr int LibrarySuit(model::TSuit suit) {
  return 3 - suit;
}
constexpr int LibraryTrump(model::tTrump strain) {
  return strain == model::NoTrump ? 4 : 3 - strain;
}

TCard CardOf(int librarySuit, int rank) {
  return model::MakeCard(3 - librarySuit, rank);
}

bool Held(const model::THandSuitArray& holdings, model::handtype seat, TCard card) {
  return (holdings[seat][model::CardSuit(card)] >> model::CardRank(card)) & 1;
}

/// The cards of entry i of a solution: the listed card and its equals.
std::vector<TCard> EntryCards(const futureTricks& fut, int i) {
  std::vector<TCard> cards{CardOf(fut.suit[i], fut.rank[i])};
  for (int rank = 2; rank <= model::kAce; ++rank) {
    if ((fut.equals[i] >> rank) & 1) cards.push_back(CardOf(fut.suit[i], rank));
  }
  return cards;
}

}  // namespace

deal PositionOf(const viewer::CardPlay& play) {
  deal dl{};
  dl.trump = LibraryTrump(play.Strain());
  dl.first = play.CardsPlayed() % 4 == 0 ? play.ToPlay() : play.Leader();
  const std::vector<viewer::PlayEntry> trick = play.CurrentTrick();
  for (size_t i = 0; i < trick.size() && i < 3; ++i) {
    dl.currentTrickSuit[i] = LibrarySuit(model::CardSuit(trick[i].card));
    dl.currentTrickRank[i] = model::CardRank(trick[i].card);
  }
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      // Bit 0 marks an unknown card, which the solver cannot play.
      dl.remainCards[seat][LibrarySuit(suit)] = play.Holdings()[seat][suit] & model::kFullSuit;
    }
  }
  return dl;
}

DDPlay::DDPlay(SolverClient& solver, viewer::CardPlay& play, const files::TFillRecord& record,
               host::UiHost& host)
    : m_solver(solver), m_play(play), m_record(record), m_host(host) {}

void DDPlay::Attach() {
  m_play.OnAfterEachCard([this](bool show) {
    if (show) AfterEachCard();
  });
  m_play.OnUndoTrick([this] { AfterUndo(); });
  m_play.SetBestCardProvider([this](const viewer::CardPlay&) { return ProvideBestCard(); });
}

DDPlay::PositionKey DDPlay::KeyOf() const {
  return {m_play.Holdings(), m_play.CardsPlayed(), m_play.Contract(), m_play.Declarer()};
}

int DDPlay::ConvertScore(int score) const {
  if (score < 0) return score;
  if (model::ArePartners(m_play.ToPlay(), m_play.Declarer())) {
    return score + m_play.DeclarerTricks();
  }
  return 13 - (m_play.TricksDone() - m_play.DeclarerTricks() + score);
}

void DDPlay::ChooseBestCard(TCard selected) {
  m_bestCard = 0;
  if (!m_lastValid || m_last.cards <= 0) return;
  m_bestCard = CardOf(m_last.suit[0], m_last.rank[0]);
  if (selected == 0) return;
  for (int i = 0; i < m_last.cards && m_last.score[i] == m_last.score[0]; ++i) {
    const std::vector<TCard> cards = EntryCards(m_last, i);
    if (std::find(cards.begin(), cards.end(), selected) != cards.end()) {
      m_bestCard = selected;
      return;
    }
  }
}

int DDPlay::SolvePosition(int solutions, TCard selected) {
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
    if (rc != ZARVO_RETURN_NO_FAULT) {
      m_lastValid = false;
      m_ddTricks = 0;
      m_bestCard = 0;
      return m_ddTricks;
    }
    m_last = fut;
    m_lastValid = true;
    m_lastSolutions = solutions;
    m_lastKey = key;
  }
  m_ddTricks = m_last.cards > 0 ? ConvertScore(m_last.score[0]) : 0;
  ChooseBestCard(selected);
  return m_ddTricks;
}

void DDPlay::MarkCards() {
  if (!m_lastValid || !(m_lastKey == KeyOf())) return;
  m_values.clear();
  const int required = m_play.TricksRequired();
  for (int i = 0; i < m_last.cards; ++i) {
    const int value = ConvertScore(m_last.score[i]) - required;
    const bool best = m_last.score[i] == m_last.score[0];
    for (TCard card : EntryCards(m_last, i)) m_values.push_back({card, value, best});
  }
}

std::string DDPlay::DDResultText() const {
  if (m_play.PassedOut() || m_ddTricks < 0) return "-";
  return std::to_string(m_ddTricks);
}

const CardDDValue* DDPlay::ValueOf(TCard card) const {
  for (const CardDDValue& value : m_values) {
    if (value.card == card) return &value;
  }
  return nullptr;
}

void DDPlay::AfterEachCard() {
  if (m_play.PassedOut()) {
    m_ddTricks = 0;
    m_values.clear();
    return;
  }
  if (m_play.TricksDone() >= 13) {
    m_ddTricks = m_play.DeclarerTricks();
    m_values.clear();
    return;
  }
  SolvePosition(3, m_play.SelectedCardCode());
  MarkCards();
}

void DDPlay::AfterUndo() {
  // A multi-card undo replays silently and ends with AfterEachCard, which solves once.
  if (m_play.UndoRunning() || m_play.PassedOut()) return;
  host::BusyScope busy(m_host);
  SolvePosition(1, 0);
}

bool DDPlay::DDPlayOne() {
  if (m_play.PassedOut() || m_play.TricksDone() >= 13) return false;
  const TCard selected = m_play.SelectedCardCode();
  const CardDDValue* value = ValueOf(selected);
  TCard card = 0;
  if (value != nullptr && value->isBest && m_lastKey == KeyOf() && m_play.IsPlayable(selected)) {
    card = selected;
  } else {
    SolvePosition(3, selected);
    card = m_bestCard;
  }
  if (card == 0) return false;
  return m_play.PlayCard(card, true);
}

void DDPlay::DDPlayTrick() {
  do {
    if (!DDPlayOne()) break;
  } while (m_play.TrickPos() != 1 && m_play.TricksDone() < 13);
}

TCard DDPlay::ProvideBestCard() {
  // With every card's value, the after-card hook that follows needs no search of its own.
  SolvePosition(3, 0);
  return m_bestCard;
}

DDTricksGrid DDPlay::TricksGrid() const {
  const files::TFillRecord& record = m_record;
  DDTricksGrid grid;
  grid.openingLeader = record.OpeningLeader;
  model::THandSuitArray holdings = record.Holdings;
  for (int trick = 0; trick < 13; ++trick) {
    for (int column = 0; column < 4; ++column) {
      const model::handtype seat = (grid.openingLeader + column) % 4;
      const std::string& text = record.PlayTable[trick][seat];
      if (text.size() < 2 || text[0] == '-' || text[0] == '*') continue;
      const std::string cardText = text.substr(0, 2);
      const TCard card = model::CardFromStr(cardText);
      if (card == 0 || !Held(holdings, seat, card)) {
        grid.error = "Error: " + cardText + " not held by leader";
        return grid;
      }
      holdings[seat][model::CardSuit(card)] &= ~(Holding{1} << model::CardRank(card));
      grid.cells[trick][column] = "!" + cardText;
    }
  }
  return grid;
}

const std::vector<std::string>& DDPlay::NonDDPlays() {
  static const std::vector<std::string> kNone;
  const std::string owner = m_record.ID + "/" + std::to_string(m_play.Contract()) + "/" +
                            std::to_string(m_play.Declarer());
  if (owner != m_nonDDPlaysOf) m_nonDDPlays.clear();
  if (!m_nonDDPlays.empty()) return m_nonDDPlays;
  if (m_play.PassedOut() || !TricksGrid().error.empty()) return kNone;

  std::vector<TCard> position;
  for (int i = 0; i < m_play.CardsPlayed(); ++i) position.push_back(m_play.PlayedCards()[i].card);
  const std::vector<viewer::PlayEntry> recorded = m_play.RecordedPlay();

  std::vector<std::string> list;
  {
    viewer::CardPlay::SilentReplay silent(m_play);
    m_play.StartPlay();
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
  std::sort(list.begin(), list.end());
  if (list.empty()) list.push_back("-");
  m_nonDDPlays = std::move(list);
  m_nonDDPlaysOf = owner;
  return m_nonDDPlays;
}

void DDPlay::NewDeal() {
  m_nonDDPlays.clear();
  m_values.clear();
  m_lastValid = false;
  m_ddTricks = -1;
  m_bestCard = 0;
}

std::string PlayTextOf(const viewer::CardPlay& play) {
  if (play.CardsPlayed() == 0) return "";
  const auto& played = play.PlayedCards();
  const model::handtype leader = played[0].seat;
  std::string text = model::HandtoStr(leader);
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

bool SaveDDPlay(DDPlay& dd, viewer::CardPlay& play, files::TBDB& db, const std::string& id,
                const files::TFillRecord& record, host::UiHost& host) {
  if (play.PassedOut()) return false;
  if (play.RecordedPlayPresent() && !host.AskYesNo("Overwrite cards played in .sql file?")) {
    return false;
  }
  {
    host::BusyScope busy(host);
    viewer::CardPlay::SilentReplay silent(play);
    play.StartPlay();
    while (play.CardsPlayed() < 52) {
      dd.SolvePosition(1, 0);
      const TCard card = dd.BestCard();
      if (card == 0 || !play.PlayCard(card, false)) break;
    }
  }
  if (play.CardsPlayed() < 52) return false;

  const int tricks = play.DeclarerTricks();
  const int score =
      model::ContractScore(play.Contract(), play.Declarer(), tricks,
                           model::IsVulnerable(record.Vulnerability, play.Declarer()));
  db.UpdateGame(id, "Auction", "");
  db.UpdateGame(id, "Play", PlayTextOf(play));
  db.UpdateGame(id, "Result", std::to_string(tricks));
  db.UpdateGame(id, "Score", std::to_string(score));
  db.UpdateGame(id, "Contract", model::FinalBidStrXX(play.Contract()));
  db.UpdateGame(id, "Declarer", model::HandtoStr(play.Declarer()));
  db.Commit();
  return true;
}

std::string DDOpeningLead(SolverClient& solver, const files::TFillRecord& record) {
  if (model::BaseBid(record.Contract) == model::kBidPass) return "0";
  if (record.Strain < 0 || record.Strain > model::NoTrump) return "0";
  const std::string& lead = record.PlayTable[0][record.OpeningLeader % 4];
  if (lead.size() != 2) return "0";
  TCard card = model::CardFromStr(lead);
  if (card == 0) return "0";

  model::THandSuitArray holdings{};
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      holdings[seat][suit] = record.Holdings[seat][suit] & model::kFullSuit;
    }
  }
  if (!model::DealIsComplete(holdings)) return "0";

  const model::handtype declarer = record.Declarer % 4;
  const model::handtype leader = model::NextSeat(declarer);
  const model::TSuit suit = model::CardSuit(card);
  if (!Held(holdings, leader, card)) {
    // A faulty record: the leader's lowest card of the suit stands in.
    const Holding suitCards = holdings[leader][suit];
    if (suitCards == 0) return "0";
    int rank = 2;
    while (!((suitCards >> rank) & 1)) ++rank;
    card = model::MakeCard(suit, rank);
  }

  deal dl{};
  dl.trump = LibraryTrump(record.Strain);
  dl.first = leader;
  for (int seat = 0; seat < 4; ++seat) {
    for (int s = 0; s < 4; ++s) dl.remainCards[seat][LibrarySuit(s)] = holdings[seat][s];
  }

  // Declarer's tricks when the leader is free to choose, from the DD table or, when the
  // table is not known, from the start position.
  int tableTricks = record.DDTable[declarer][record.Strain];
  if (tableTricks < 0 || tableTricks > 13) {
    futureTricks start{};
    if (solver.SolveBoard(dl, -1, 1, 1, &start) != ZARVO_RETURN_NO_FAULT) return "0";
    tableTricks = 13 - start.score[0];
  }

  dl.currentTrickSuit[0] = LibrarySuit(suit);
  dl.currentTrickRank[0] = model::CardRank(card);
  dl.remainCards[leader][LibrarySuit(suit)] &= ~(Holding{1} << model::CardRank(card));
  futureTricks fut{};
  if (solver.SolveBoard(dl, -1, 1, 1, &fut) != ZARVO_RETURN_NO_FAULT) return "0";
  // Dummy is next to play: the score is declarer's side's.
  return fut.score[0] == tableTricks ? "1" : "2";
}

}  // namespace zarvo::dd
