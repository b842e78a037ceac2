/*
 * Runs the card play of one deal. It keeps the four hands as per-suit bitmasks, plays cards into
 * tricks, decides trick winners and counts declarer's tricks. StartPlay replays the recorded play
 * silently once to learn its sequence, then resets to the opening lead. Cards then come from the
 * user, from the recorded play, or from automatic play backed by the DD helper. Every card passes
 * through PlayCard, whose AfterEachCard calls AutoPlayStep, so automatic play chains on. Undo
 * rewinds whole tricks, then replays forward silently.
 */
#include "viewer/card_play.h"

#include <algorithm>

#include "files/game_columns.h"
#include "host/tr.h"
#include "viewer/dd_replay.h"

namespace zarvo::viewer {

using model::handtype;
using model::Holding;
using model::TCard;

namespace {

bool IsSeat(int seat) {
  return seat >= model::North && seat <= model::West;
}

/// A play text holds a recorded play when some entry after the leader's letter is a card;
/// "W", "W,-" and a play of nothing but fillers and the claim mark "*" are no play.
bool PlayTextHasCards(const std::string& play) {
  // The first entry (before any comma) is the leader's letter and is never tested. Each later
  // entry is trimmed of leading blanks, and its first two characters are tested as a card.
  if (play.empty() || play == "?") return false;
  size_t start = play.find(',');
  while (start != std::string::npos) {
    size_t end = play.find(',', start + 1);
    std::string entry = play.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    entry.erase(0, entry.find_first_not_of(" \t"));
    if (model::CardFromStr(entry.substr(0, 2)) != 0) return true;
    start = end;
  }
  return false;
}

}  // namespace

CardPlay::CardPlay(app::AppState& app, const files::TFillRecord& record)
    : m_app(app), m_record(record) {
  m_trickWinners.fill(model::NoSeat);
}

// --- Starting ---------------------------------------------------------------------------

void CardPlay::NewDeal() {
  m_cardNotFoundPending = false;
  // The recorded declarer and strain are kept apart from m_declarer and m_strain so that
  // RecordedPlayApplies can test whether they still match. Invalid values fall back to North and
  // no trump, as in StartPlay.
  m_recordedDeclarer = IsSeat(m_record.Declarer) ? m_record.Declarer : model::North;
  m_recordedStrain = m_record.Strain >= model::Clubs && m_record.Strain <= model::NoTrump
                         ? m_record.Strain
                         : model::NoTrump;
  StartPlay();
}

void CardPlay::ResetPosition() {
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      // Unknown cards ("-" in a deal text) sit in bit 0 and can never be played.
      m_holdings[seat][suit] = m_record.Holdings[seat][suit] & model::kFullSuit;
    }
  }
  m_cardsPlayed = 0;
  m_lastPlayer = model::NoSeat;
  // The trick state before the first card; PlayCard overwrites the winner at each lead.
  m_ledSuit = model::Clubs;
  m_winCard = 0;
  m_winSuit = model::Clubs;
  m_winSeat = model::North;
  m_declarerTricks = 0;
  m_trickWinners.fill(model::NoSeat);
  m_tableStart = 0;
  m_selected = 0;
  m_nextActual = 0;
}

void CardPlay::StartPlay() {
  m_contract = m_record.Contract;
  // A passed-out deal refuses every card in PlayCard and IsPlayable.
  m_passedOut = model::BaseBid(m_contract) == model::kBidPass;
  m_declarer = IsSeat(m_record.Declarer) ? m_record.Declarer : model::North;
  m_strain = m_record.Strain >= model::Clubs && m_record.Strain <= model::NoTrump ? m_record.Strain
                                                                                  : model::NoTrump;
  // Tricks needed are the bid level plus six: a level-4 contract needs 10.
  m_tricksRequired = model::BidLevel(model::BaseBid(m_contract)) + 6;
  m_recordedPresent = PlayTextHasCards(m_record.Tag(files::gcPlay));

  // The recorded play is run through once, so that one-card undo can play it again and the
  // recorded result is known.
  ResetPosition();
  // The silent run honours the file's opening leader; an invalid one gives the seat after
  // declarer.
  m_leader = m_toPlay =
      IsSeat(m_record.OpeningLeader) ? m_record.OpeningLeader : model::NextSeat(m_declarer);
  if (m_recordedPresent) {
    SilentReplay silent(*this);
    while (m_cardsPlayed < 52) {
      TCard card = RecordedCard(TricksDone(), m_toPlay);
      // The run ends at the first missing recorded card or at the first one PlayCard refuses.
      if (card == 0 || !PlayCard(card, false)) break;
    }
  }
  m_recordedCards = m_cardsPlayed;
  m_recordedDeclarerTricks = m_declarerTricks;
  // Only the cards that played through are kept. For example, a play claimed after the 37th card
  // keeps 37.
  m_recordedSequence.assign(m_playedCards.begin(), m_playedCards.begin() + m_cardsPlayed);

  ResetPosition();
  // The live play starts from the seat after declarer, whatever opening leader the file names.
  m_leader = m_toPlay = model::NextSeat(m_declarer);
  m_dummyFaceUp = false;
  m_claimMessage.clear();
  m_playNote.clear();
  // Comes after the reset, so the first recorded card is offered.
  UpdateNextActual();
}

// --- Playing ----------------------------------------------------------------------------

bool CardPlay::Holds(handtype seat, TCard card) const {
  if (!IsSeat(seat) || card <= 0) return false;
  int rank = model::CardRank(card);
  // Ranks outside 2 to 14 are refused, so bit 0 (unknown cards) never counts as held.
  if (rank < 2 || rank > 14) return false;
  return (m_holdings[seat][model::CardSuit(card)] >> rank) & 1u;
}

bool CardPlay::IsPlayable(TCard card) const {
  if (m_passedOut || m_cardsPlayed >= 52 || !Holds(m_toPlay, card)) return false;
  // A lead (trick position 1) may be any held card. Later cards must follow suit unless the hand
  // holds none of the led suit.
  if (TrickPos() == 1 || model::CardSuit(card) == m_ledSuit) return true;
  return (m_holdings[m_toPlay][m_ledSuit] & model::kFullSuit) == 0;
}

void CardPlay::CardNotFound() {
  // The key joins the record's ID and deal text, so this object shows the message at most once per
  // deal.
  if (m_cardNotFoundShown.count(m_record.ID + '\t' + m_record.Tag(files::gcDeal)) != 0) return;
  m_cardNotFoundPending = true;
  // During an undo replay the message stays pending until UndoCards calls ShowPendingMessages.
  if (!UndoRunning()) ShowPendingMessages();
}

void CardPlay::ShowPendingMessages() {
  if (!m_cardNotFoundPending) return;
  m_cardNotFoundPending = false;
  if (m_cardNotFoundShown.insert(m_record.ID + '\t' + m_record.Tag(files::gcDeal)).second)
    m_app.host.ShowMessage(host::Tr(kCardNotFound));
}

bool CardPlay::PlayCard(TCard card, bool show) {
  if (m_passedOut || m_cardsPlayed >= 52 || card <= 0) return false;
  // The before-card hook can refuse a shown play; silent replays skip it.
  if (show && m_beforeCard && !m_beforeCard()) return false;

  // Dummy turns face up and the table start moves even when the card turns out not to be held.
  if (m_cardsPlayed == 0) m_dummyFaceUp = true;
  if (TrickPos() == 1) m_tableStart = m_cardsPlayed;
  if (!Holds(m_toPlay, card)) {
    CardNotFound();
    return false;
  }

  const model::TSuit suit = model::CardSuit(card);
  m_holdings[m_toPlay][suit] &= ~(Holding{1} << model::CardRank(card));
  // Entries past m_cardsPlayed stay after undo, and UndoCards replays forward from them.
  m_playedCards[m_cardsPlayed] = {card, m_toPlay};

  if (TrickPos() == 1) {
    m_ledSuit = suit;
    m_leader = m_toPlay;
    m_winCard = card;
    m_winSuit = suit;
    m_winSeat = m_toPlay;
  } else {
    // A trump beats any winner that is not a trump; otherwise only a higher card of the winning
    // suit takes over, so discards never win. For example, with spades trumps and hearts led to
    // the heart king, the spade two takes over and a later heart ace does not.
    const bool trumps = m_strain != model::NoTrump && suit == m_strain;
    const bool winnerTrumps = m_strain != model::NoTrump && m_winSuit == m_strain;
    // Within one suit a higher code is a higher card.
    if ((suit == m_winSuit && card > m_winCard) || (trumps && !winnerTrumps)) {
      m_winCard = card;
      m_winSuit = suit;
      m_winSeat = m_toPlay;
    }
  }
  if (TrickPos() == 4) {
    // Tricks won by declarer or dummy count for declarer's side.
    if (model::ArePartners(m_winSeat, m_declarer)) ++m_declarerTricks;
    m_leader = m_winSeat;
    m_trickWinners[TricksDone()] = m_winSeat;
  }

  ++m_cardsPlayed;
  m_lastPlayer = m_toPlay;
  // m_leader is the current trick's leader, or the winner once a trick is complete, so this gives
  // the next seat. For example, leader 2 after 6 cards gives (2+6)%4 = 0, the third seat of that
  // trick.
  m_toPlay = (m_leader + m_cardsPlayed) % 4;

  if (show) {
    // Notes, the DD helper and the OnCardPlayed hooks see only shown plays.
    m_playNote = NoteOf(card);
    const PlayEntry& entry = m_playedCards[m_cardsPlayed - 1];
    if (m_dd != nullptr) m_dd->CardPlayed(entry);
    for (auto& hook : m_cardPlayed) hook(entry);
  }
  // Recomputed after every card, silent or not, so the next recorded card is always current.
  UpdateNextActual();
  AfterEachCard(show);
  return true;
}

TCard CardPlay::RecordedCard(int trick, handtype seat) const {
  if (trick < 0 || trick >= 13 || !IsSeat(seat)) return 0;
  const std::string& text = m_record.PlayTable[trick][seat];
  // '-' fillers and the claim mark '*' count as no recorded card.
  if (text.empty() || text[0] == '-' || text[0] == '*') return 0;
  return model::CardFromStr(text);
}

bool CardPlay::RecordedPlayApplies() const {
  return m_recordedPresent && !m_passedOut && m_declarer == m_recordedDeclarer &&
         m_strain == m_recordedStrain && m_cardsPlayed < 52;
}

bool CardPlay::OnRecordedPath() const {
  // The cards so far must match the recorded sequence card for card; seats are not compared.
  if (m_cardsPlayed > static_cast<int>(m_recordedSequence.size())) return false;
  for (int i = 0; i < m_cardsPlayed; ++i) {
    if (m_playedCards[i].card != m_recordedSequence[i].card) return false;
  }
  return true;
}

TCard CardPlay::NextActualCard() const {
  if (!RecordedPlayApplies()) return 0;
  TCard card = RecordedCard(TricksDone(), m_toPlay);
  if (card == 0) return 0;
  // Once the user has left the recorded play, a recorded card that this hand no longer
  // holds (or may not play) is no card for this turn. On the recorded path it is offered
  // as it stands, so that a faulty file shows its error where the fault is.
  if (IsPlayable(card) || OnRecordedPath()) return card;
  return 0;
}

void CardPlay::UpdateNextActual() {
  m_nextActual = NextActualCard();
  if (!RecordedPlayApplies()) return;
  if (RecordedCard(TricksDone(), m_toPlay) != 0) {
    m_claimMessage.clear();
  } else if (!UndoRunning()) {
    // The recorded play stops before the deal is played out: the rest was claimed.
    m_claimMessage = host::Tr(kClaimAccepted);
  }
}

bool CardPlay::ActualPlayOne() {
  if (m_nextActual == 0) return false;
  return PlayCard(m_nextActual, true);
}

void CardPlay::ActualTrick() {
  // The condition is tested after each card, so a trick begun at a lead is played to its end
  // unless a recorded card is missing.
  do {
    if (!ActualPlayOne()) break;
  } while (TrickPos() != 1);
}

void CardPlay::AfterEachCard(bool show) {
  if (show) {
    // The next recorded card is preselected when the hand to play holds it. Otherwise the DD
    // helper's best card is chosen, if it is playable.
    m_selected = Holds(m_toPlay, m_nextActual) ? m_nextActual : 0;
    if (m_selected == 0 && !m_passedOut && TricksDone() < 13 && m_dd != nullptr) {
      TCard best = m_dd->ProvideBestCard();
      if (IsPlayable(best)) m_selected = best;
    }
    if (m_dd != nullptr) m_dd->AfterEachCard();
  }
  AutoPlayStep(false);
}

bool CardPlay::AutoSeat(handtype seat) const {
  // An invalid bottom seat counts as South.
  const handtype bottom = IsSeat(m_app.bottomSeat) ? m_app.bottomSeat : model::South;
  const handtype partner = model::PartnerSeat(bottom);
  // The two seats not on the bottom seat's side always play automatically.
  if (seat != bottom && seat != partner) return true;
  // Dummy on the bottom seat's side is the user's to play; the declaring partner of a
  // defender at the bottom is not.
  return seat == partner && !model::ArePartners(m_declarer, bottom);
}

void CardPlay::AutoPlayStep(bool force) {
  if (TricksDone() >= 13 || m_passedOut || UndoRunning()) return;
  // A new trick, and the opening lead, wait for the user to click the table or play.
  if (m_toPlay == m_leader && TrickPos() == 1 && !force) return;
  if (!m_app.options.Options().AutoPlay || !AutoSeat(m_toPlay)) return;

  TCard card = m_nextActual;
  if (card == 0 && m_dd != nullptr) {
    card = m_dd->ProvideBestCard();
    // A DD card that may not be played stops automatic play here.
    if (!IsPlayable(card)) return;
  }
  // PlayCard ends in AfterEachCard, which calls back here, so automatic seats keep playing until
  // the user's seat or a new trick.
  if (card != 0) PlayCard(card, true);
}

void CardPlay::TableClick() {
  // Clicking after a finished trick clears it from the table before automatic play goes on.
  if (m_cardsPlayed > 0 && TrickPos() == 1) m_tableStart = m_cardsPlayed;
  AutoPlayStep(true);
}

// --- Selection and keys -----------------------------------------------------------------

std::vector<TCard> CardPlay::HandCards(handtype seat) const {
  std::vector<TCard> cards;
  if (!IsSeat(seat)) return cards;
  // Cards come in display order: spades down to clubs, and ace down to two within each suit.
  for (int suit = model::Spades; suit >= model::Clubs; --suit) {
    for (int rank = model::kAce; rank >= 2; --rank) {
      if ((m_holdings[seat][suit] >> rank) & 1u) cards.push_back(model::MakeCard(suit, rank));
    }
  }
  return cards;
}

int CardPlay::SelectedCard() const {
  if (m_selected == 0) return kNoSelection;
  std::vector<TCard> cards = HandCards(m_toPlay);
  auto it = std::find(cards.begin(), cards.end(), m_selected);
  // Positions are 1-based in HandCards order; a selection not in the hand gives kNoSelection.
  return it == cards.end() ? kNoSelection : static_cast<int>(it - cards.begin()) + 1;
}

bool CardPlay::SelectCard(TCard card) {
  if (card == 0) {
    m_selected = 0;
    return true;
  }
  if (!Holds(m_toPlay, card)) return false;
  m_selected = card;
  return true;
}

void CardPlay::SelectNext() {
  if (m_passedOut || TricksDone() >= 13) return;
  std::vector<TCard> cards = HandCards(m_toPlay);
  const int n = static_cast<int>(cards.size());
  // Without a selection, start is -1, so the first step tries the first card. The search wraps and
  // skips unplayable cards. It leaves the selection unchanged when no card is playable, and does
  // nothing for an empty hand.
  const int start = SelectedCard() == kNoSelection ? -1 : SelectedCard() - 1;
  for (int step = 1; step <= n; ++step) {
    TCard card = cards[(start + step + n) % n];
    if (IsPlayable(card)) {
      m_selected = card;
      return;
    }
  }
}

void CardPlay::SelectPrevious() {
  if (m_passedOut || TricksDone() >= 13) return;
  std::vector<TCard> cards = HandCards(m_toPlay);
  const int n = static_cast<int>(cards.size());
  // Without a selection, start is n, so the first step tries the last card.
  const int start = SelectedCard() == kNoSelection ? n : SelectedCard() - 1;
  for (int step = 1; step <= n; ++step) {
    TCard card = cards[(start - step + n) % n];
    if (IsPlayable(card)) {
      m_selected = card;
      return;
    }
  }
}

bool CardPlay::PlaySelected() {
  if (TricksDone() >= 13 || !IsPlayable(m_selected)) return false;
  return PlayCard(m_selected, true);
}

bool CardPlay::ClickCard(TCard card) {
  if (!IsPlayable(card)) return false;
  return PlayCard(card, true);
}

bool CardPlay::HandleKey(PlayKey key, bool ctrl) {
  switch (key) {
    case PlayKey::Left:
    case PlayKey::PageUp:
      SelectPrevious();
      return true;
    case PlayKey::Right:
    case PlayKey::PageDown:
      SelectNext();
      return true;
    case PlayKey::Enter:
      return PlaySelected();
    case PlayKey::Backspace:
      if (m_cardsPlayed == 0) return false;
      // Ctrl+Backspace undoes to the trick's start; Backspace alone undoes one card.
      if (ctrl) {
        UndoToTrickStart();
      } else {
        UndoCards(1);
      }
      return true;
    case PlayKey::Home:
      ResetDeal();
      return true;
    case PlayKey::Period:
      if (m_nextActual == 0) return false;
      if (ctrl) {
        ActualTrick();
      } else {
        ActualPlayOne();
      }
      return true;
  }
  return false;
}

// --- Undo -------------------------------------------------------------------------------

void CardPlay::UndoTrick() {
  if (m_cardsPlayed == 0) return;
  // Undoing the only card restarts the play instead of rewinding it.
  if (m_cardsPlayed == 1) {
    StartPlay();
    return;
  }
  // At trick position 1 the last completed trick is taken back, and it comes off declarer's count
  // if declarer's side won it.
  if (TrickPos() == 1 && model::ArePartners(m_trickWinners[TricksDone() - 1], m_declarer)) {
    --m_declarerTricks;
  }
  // Returns cards to their hands back to the trick's first card: a whole trick of four at a
  // boundary, fewer mid-trick.
  do {
    --m_cardsPlayed;
    const PlayEntry& entry = m_playedCards[m_cardsPlayed];
    m_holdings[entry.seat][model::CardSuit(entry.card)] |= Holding{1}
                                                           << model::CardRank(entry.card);
  } while (m_cardsPlayed % 4 != 0);
  for (int trick = TricksDone(); trick < 13; ++trick) m_trickWinners[trick] = model::NoSeat;

  // The rewound trick's first entry stays in m_playedCards, and its seat led that trick.
  m_leader = m_toPlay = m_playedCards[m_cardsPlayed].seat;
  m_lastPlayer = m_cardsPlayed > 0 ? m_playedCards[m_cardsPlayed - 1].seat : model::NoSeat;
  m_tableStart = m_cardsPlayed;
  m_winCard = 0;
  m_selected = 0;
  m_claimMessage.clear();
  m_playNote.clear();
  UpdateNextActual();
  if (m_dd != nullptr) m_dd->AfterUndo();
}

void CardPlay::UndoCards(int n) {
  if (n <= 0 || m_cardsPlayed == 0) return;
  // Undo goes back by whole tricks, then plays forward to the target. For example, with 10 cards
  // played, undoing one rewinds to 8 and replays index 8 to reach 9.
  const int target = std::max(0, m_cardsPlayed - n);
  // The replayed cards are drawn at once by the final AfterEachCard: no sliding, no DD
  // values per card, no automatic play and no claim message in between.
  SilentReplay silent(*this);
  while (m_cardsPlayed > target) UndoTrick();
  while (m_cardsPlayed < target) {
    // A replayed card that fails ends the replay short of the target.
    if (!PlayCard(m_playedCards[m_cardsPlayed].card, false)) break;
  }
  m_claimMessage.clear();
  m_playNote.clear();
  AfterEachCard(true);
  ShowPendingMessages();
}

void CardPlay::UndoToTrickStart() {
  // For example, at trick position 3 two cards are taken back; at position 1 the whole previous
  // trick is.
  if (m_cardsPlayed == 0) return;
  // The same as one-card undo repeated until the trick is empty (at least once), in one
  // replay.
  UndoCards(TrickPos() == 1 ? 4 : TrickPos() - 1);
}

void CardPlay::ResetDeal() {
  StartPlay();
  // Refreshes selection and the DD helper for the opening lead; automatic play still waits there
  // for the user.
  AfterEachCard(true);
}

// --- State ------------------------------------------------------------------------------

std::array<Holding, 4> CardPlay::PlayableHoldings(handtype seat) const {
  std::array<Holding, 4> playable{};
  // Only the hand to play gets playable cards; any other seat gets empty masks.
  if (seat != m_toPlay) return playable;
  for (TCard card : HandCards(seat)) {
    if (IsPlayable(card)) playable[model::CardSuit(card)] |= Holding{1} << model::CardRank(card);
  }
  return playable;
}

std::array<TCard, 4> CardPlay::TableCards() const {
  std::array<TCard, 4> cards{};
  // Cards from m_tableStart on are placed by seat, and seats with no card there stay 0.
  for (int i = m_tableStart; i < m_cardsPlayed; ++i) {
    cards[m_playedCards[i].seat] = m_playedCards[i].card;
  }
  return cards;
}

std::vector<PlayEntry> CardPlay::CurrentTrick() const {
  // The trick in progress, from its first card to the last one played; it is empty at a lead.
  return {m_playedCards.begin() + TricksDone() * 4, m_playedCards.begin() + m_cardsPlayed};
}

int CardPlay::TricksNS() const {
  // Declarer's side gets m_declarerTricks, and the other side gets the rest of the completed
  // tricks.
  return model::SideCode(m_declarer) == 1 ? m_declarerTricks : TricksDone() - m_declarerTricks;
}

int CardPlay::TricksEW() const {
  return model::SideCode(m_declarer) == 2 ? m_declarerTricks : TricksDone() - m_declarerTricks;
}

PlayButtons CardPlay::Buttons() const {
  PlayButtons buttons;
  buttons.resetDeal = true;
  // Actual-play buttons need a recorded card for this turn. DD buttons need a deal that was not
  // passed out and tricks still to play.
  buttons.actualPlay = buttons.actualTrick = m_nextActual != 0;
  buttons.undo = m_cardsPlayed > 0;
  buttons.ddPlay = buttons.ddCards = !m_passedOut && TricksDone() < 13;
  return buttons;
}

std::string CardPlay::NoteOf(TCard card) const {
  const std::string name = model::PBNCardtoStr(card);
  const std::string note = m_record.DataValue("PlayNote" + name);
  // A note of "?" counts as no note.
  if (note.empty() || note == "?") return "";
  return "!" + name + " " + note;
}

// --- Hooks ------------------------------------------------------------------------------

void CardPlay::OnCardPlayed(std::function<void(const PlayEntry& entry)> hook) {
  m_cardPlayed.push_back(std::move(hook));
}

void CardPlay::SetBeforeCardHook(std::function<bool()> hook) {
  m_beforeCard = std::move(hook);
}

}  // namespace zarvo::viewer
