#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "files/deal_record.h"
#include "host/tr.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::viewer {

class DDReplay;

/// One card in playing order and the seat that played it.
struct PlayEntry {
  model::TCard card = 0;
  model::handtype seat = model::North;
  friend bool operator==(const PlayEntry&, const PlayEntry&) = default;
};

/// Keys the play engine answers (the window turns its key-up events into these).
enum class PlayKey { Left, Right, PageUp, PageDown, Enter, Backspace, Home, Period };

/// Which of the window's play buttons may be pressed now.
struct PlayButtons {
  bool resetDeal = false;
  bool actualPlay = false;
  bool actualTrick = false;
  bool undo = false;
  bool ddPlay = false;
  bool ddCards = false;
  friend bool operator==(const PlayButtons&, const PlayButtons&) = default;
};

/// The replay engine of the deal on view: the play state, following suit, trick winners,
/// declarer's trick count, the recorded play, automatic play for the seats the user does not
/// hold, and undo.
///
/// It knows no display: the main window reads the state after every change. The double-dummy
/// side (DDReplay), when the solver is loaded, is told of every card shown and every undo
/// and gives the solver's card; the window hears of cards through OnCardPlayed. It reads the deal
/// record (holdings, contract, declarer, play table, play notes) and never writes it; the remaining
/// cards live here, so replaying never disturbs the record or the evaluated hands of AppState. Use
/// from the user-interface thread only.
class CardPlay {
 public:
  /// SelectedCard() when no card is selected.
  static constexpr int kNoSelection = 14;

  CardPlay(app::AppState& app, const files::TFillRecord& record);
  CardPlay(const CardPlay&) = delete;
  CardPlay& operator=(const CardPlay&) = delete;

  // --- Starting -------------------------------------------------------------------------

  /// A deal was (re)loaded into the record: its contract is the one the recorded play
  /// belongs to. Runs StartPlay.
  void NewDeal();
  /// The start position under the record's current contract (which may have been changed
  /// since NewDeal); the recorded play is first run through silently to learn its result.
  /// Calls no hook; the window runs AfterEachCard when it has drawn the deal.
  void StartPlay();

  // --- Playing --------------------------------------------------------------------------

  /// A card of the hand to play that may be played now (following suit).
  bool IsPlayable(model::TCard card) const;
  /// Plays a card for ToPlay. show = false when a caller replays silently. False when no
  /// card was played (card not in the hand: the user is told; passed-out deal; 13 tricks
  /// done; the before-card hook refused).
  bool PlayCard(model::TCard card, bool show);
  /// The recorded card for ToPlay at this point, or 0 (see NextActual()).
  model::TCard NextActualCard() const;
  /// Plays the recorded card when there is one.
  bool ActualPlayOne();
  /// Actual Play until the trick is complete or no recorded card is left.
  void ActualTrick();

  /// Updates the selection, tells the hooks, and runs the automatic play.
  void AfterEachCard(bool show);
  /// Plays one card for a seat the user does not hold (option AutoPlay). force: also lead
  /// to a new trick (the user clicked the table).
  void AutoPlayStep(bool force);
  /// The table was clicked: a completed trick is cleared and the automatic play may lead.
  void TableClick();

  // --- Selection and keys ---------------------------------------------------------------

  /// Left arrow / Page Up and Right arrow / Page Down: the previous or next playable card
  /// of the hand to play, wrapping around the hand.
  void SelectPrevious();
  void SelectNext();
  /// Selects a card of the hand to play (no card: none). False when ToPlay does not hold it.
  bool SelectCard(model::TCard card);
  /// Enter: plays the selected card when it is playable and fewer than 13 tricks are done.
  bool PlaySelected();
  /// A click on a card: played when it is a playable card of the hand to play, else ignored.
  bool ClickCard(model::TCard card);
  /// The main window's play keys. ctrl: Ctrl was held. False when the key did nothing here.
  bool HandleKey(PlayKey key, bool ctrl);

  // --- Undo -----------------------------------------------------------------------------

  /// Takes back the cards of the current trick, or the whole previous trick when the
  /// current one is empty (lowering declarer's count when declarer's side won it); with one
  /// card played the deal is reset. The step under UndoCards: it runs no AfterEachCard.
  void UndoTrick();
  /// Takes back n cards (by taking back tricks and playing the rest again).
  void UndoCards(int n);
  /// Undo button, right mouse button, Ctrl+Backspace: back to the start of the trick, or to
  /// the start of the previous trick when the current one is empty.
  void UndoToTrickStart();
  /// Home and Reset Deal: the start position, then AfterEachCard.
  void ResetDeal();

  // --- State ----------------------------------------------------------------------------

  int CardsPlayed() const { return m_cardsPlayed; }
  int TricksDone() const { return m_cardsPlayed / 4; }
  /// 1..4: the position in the current trick of the next card.
  int TrickPos() const { return m_cardsPlayed % 4 + 1; }
  model::handtype Leader() const { return m_leader; }
  model::handtype ToPlay() const { return m_toPlay; }
  /// Seat of the card played last; NoSeat before the first card.
  model::TBidHandtype LastPlayer() const { return m_lastPlayer; }
  model::TSuit LedSuit() const { return m_ledSuit; }
  /// The card winning the current (or just completed) trick so far, its suit and seat.
  model::TCard WinCard() const { return m_winCard; }
  model::TSuit WinSuit() const { return m_winSuit; }
  model::handtype WinSeat() const { return m_winSeat; }
  /// Tricks won so far by declarer's side.
  int DeclarerTricks() const { return m_declarerTricks; }
  /// Cards in playing order; entries from CardsPlayed() on are what one-card undo plays
  /// again (after StartPlay: the recorded play).
  const std::array<PlayEntry, 52>& PlayedCards() const { return m_playedCards; }
  /// Seat that won each trick; NoSeat for tricks not complete.
  const std::array<model::TBidHandtype, 13>& TrickWinners() const { return m_trickWinners; }
  /// Winner of the 13th trick once all 52 cards are played, else NoSeat.
  model::TBidHandtype LastTrickWinner() const { return m_trickWinners[12]; }
  /// 1..13: position of the selected card in HandCards(ToPlay()); kNoSelection for none.
  int SelectedCard() const;
  /// The selected card's code; 0 for none.
  model::TCard SelectedCardCode() const { return m_selected; }
  /// The selected card is the recorded card.
  bool SelectedIsRecorded() const { return m_selected != 0 && m_selected == m_nextActual; }
  /// The recorded card for ToPlay, or 0 (recorded play absent or not applying, nothing
  /// recorded for this turn, or the user left the recorded play and the card is not a
  /// playable card of this hand any more).
  model::TCard NextActual() const { return m_nextActual; }
  /// Set while an undo (or another silent replay) plays cards again: no automatic play and
  /// no claim message.
  bool UndoRunning() const { return m_undoRunning > 0; }

  /// Shows "Error in Bridge file - card not found in hand!" when the deal's recorded play
  /// broke off at a card its hand does not hold while the deal was prepared. Called once the
  /// deal is on screen, so the message stands over the deal it is about; each deal's error is
  /// shown once while the program runs.
  void ShowPendingMessages();

  /// The contract being played (taken from the record by StartPlay).
  model::TBid Contract() const { return m_contract; }
  model::handtype Declarer() const { return m_declarer; }
  model::handtype Dummy() const { return model::PartnerSeat(m_declarer); }
  /// The strain; NoTrump has no trump suit.
  model::tTrump Strain() const { return m_strain; }
  bool PassedOut() const { return m_passedOut; }
  /// Level + 6.
  int TricksRequired() const { return m_tricksRequired; }
  /// Dummy is turned face up at the first card.
  bool DummyFaceUp() const { return m_dummyFaceUp; }

  /// Remaining holdings of the four hands [seat][suit].
  const model::THandSuitArray& Holdings() const { return m_holdings; }
  /// The cards a seat holds, spades first, each suit from the highest down. Selection
  /// positions count in this order.
  std::vector<model::TCard> HandCards(model::handtype seat) const;
  /// Playable cards of a seat as holdings per suit (all 0 for a seat not to play).
  std::array<model::Holding, 4> PlayableHoldings(model::handtype seat) const;
  /// The cards lying on the table in front of each seat (0 for none): the cards of the
  /// current trick, or the completed trick until it is cleared.
  std::array<model::TCard, 4> TableCards() const;
  /// The cards of the current trick from its leader on (empty at the start of a trick).
  std::vector<PlayEntry> CurrentTrick() const;
  int TricksNS() const;
  int TricksEW() const;
  PlayButtons Buttons() const;
  /// "Claim accepted" while the recorded play has ended early, else empty.
  const std::string& ClaimMessage() const { return m_claimMessage; }
  /// "!" + card + " " + note of the card played last with show, when it has a play note.
  const std::string& PlayNote() const { return m_playNote; }

  /// The recorded play: present (more than its leader), and applying (the contract is the
  /// recorded one and fewer than 52 cards are played).
  bool RecordedPlayPresent() const { return m_recordedPresent; }
  bool RecordedPlayApplies() const;
  /// Cards of the recorded play that could be played, and declarer's tricks after them.
  int RecordedCards() const { return m_recordedCards; }
  int RecordedDeclarerTricks() const { return m_recordedDeclarerTricks; }
  /// Those cards in playing order (what Show DD Tricks replays).
  const std::vector<PlayEntry>& RecordedPlay() const { return m_recordedSequence; }

  // --- Hooks ----------------------------------------------------------------------------

  /// The double-dummy side of the replay, or null without the solver. DDReplay attaches
  /// itself for its lifetime.
  void AttachDD(DDReplay* dd) { m_dd = dd; }
  DDReplay* DD() const { return m_dd; }
  /// Runs in PlayCard for each card played with show (sliding, tint), before AfterEachCard.
  void OnCardPlayed(std::function<void(const PlayEntry& entry)> hook);
  /// Runs before a card is played with show; false plays no card (a pending edit of the
  /// bidding grid was stored instead).
  void SetBeforeCardHook(std::function<bool()> hook);

  /// Keeps automatic play and the claim message off for its lifetime (UndoRunning set), for
  /// callers that play many cards silently.
  class SilentReplay {
   public:
    explicit SilentReplay(CardPlay& play) : m_play(play) { ++m_play.m_undoRunning; }
    ~SilentReplay() { --m_play.m_undoRunning; }
    SilentReplay(const SilentReplay&) = delete;
    SilentReplay& operator=(const SilentReplay&) = delete;

   private:
    CardPlay& m_play;
  };

  /// The message shown when a recorded card is not in the hand that should play it.
  static constexpr const char* kCardNotFound =
      host::TrNoop("Error in Bridge file - card not found in hand!");
  static constexpr const char* kClaimAccepted = host::TrNoop("Claim accepted");

 private:
  void ResetPosition();
  /// A card of the play is not in the hand to play it: the message now, or after the deal is
  /// shown when it comes from a silent replay; never twice for one deal.
  void CardNotFound();
  /// The card text of the record's play table for a trick and seat; 0 when none.
  model::TCard RecordedCard(int trick, model::handtype seat) const;
  /// The cards played so far are those of the recorded play.
  bool OnRecordedPath() const;
  bool Holds(model::handtype seat, model::TCard card) const;
  void UpdateNextActual();
  bool AutoSeat(model::handtype seat) const;
  std::string NoteOf(model::TCard card) const;

  app::AppState& m_app;
  const files::TFillRecord& m_record;

  model::THandSuitArray m_holdings{};
  int m_cardsPlayed = 0;
  model::handtype m_leader = model::North;
  model::handtype m_toPlay = model::North;
  model::TBidHandtype m_lastPlayer = model::NoSeat;
  model::TSuit m_ledSuit = model::Clubs;
  model::TCard m_winCard = 0;
  model::TSuit m_winSuit = model::Clubs;
  model::handtype m_winSeat = model::North;
  int m_declarerTricks = 0;
  std::array<PlayEntry, 52> m_playedCards{};
  std::array<model::TBidHandtype, 13> m_trickWinners{};
  model::TCard m_selected = 0;
  model::TCard m_nextActual = 0;
  int m_undoRunning = 0;
  bool m_cardNotFoundPending = false;
  std::set<std::string> m_cardNotFoundShown;  ///< ID and deal text of each deal reported
  /// First entry of m_playedCards still lying on the table.
  int m_tableStart = 0;
  bool m_dummyFaceUp = false;
  std::string m_claimMessage;
  std::string m_playNote;

  model::TBid m_contract = model::kBidPass;
  model::handtype m_declarer = model::North;
  model::tTrump m_strain = model::NoTrump;
  bool m_passedOut = true;
  int m_tricksRequired = 6;

  /// Declarer and strain of the contract the recorded play belongs to.
  model::handtype m_recordedDeclarer = model::North;
  model::tTrump m_recordedStrain = model::NoTrump;
  bool m_recordedPresent = false;
  /// The recorded play as it could be run through, and its result.
  std::vector<PlayEntry> m_recordedSequence;
  int m_recordedCards = 0;
  int m_recordedDeclarerTricks = 0;

  DDReplay* m_dd = nullptr;
  std::vector<std::function<void(const PlayEntry&)>> m_cardPlayed;
  std::function<bool()> m_beforeCard;
};

}  // namespace zarvo::viewer
