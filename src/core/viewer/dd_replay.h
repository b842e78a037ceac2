#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "dd/solver_client.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "model/cards.h"
#include "viewer/card_play.h"
#include "viewer/deal_display.h"

namespace zarvo::viewer {

/// The double-dummy value of one card of the hand to play.
struct CardDDValue {
  model::TCard card = 0;
  /// Declarer's tricks when this card is played, minus level + 6.
  int ddValue = 0;
  /// The card scores as well as the best card.
  bool isBest = false;
};

/// The recorded play laid out for the per-trick grid: columns are seats from the opening
/// leader on; each cell "!" + card text ("!SA"), or empty where no card is recorded.
struct DDTricksGrid {
  model::handtype openingLeader = model::North;
  std::array<std::array<std::string, 4>, 13> cells;
  /// "Error: cc not held by leader" when a recorded card is not in the hand that plays it;
  /// the analysis is not run then.
  std::string error;
};

/// Which play commands may be used now; the DD ones only with the solver.
struct PlayCommandState {
  PlayButtons buttons;
  bool showDDTricks = false;
  bool saveDDPlay = false;
};

/// The solver's position for the card-play engine's current position: trump and suits turned
/// to the library's order, the leader of the current trick, the cards already in it, and the
/// remaining holdings.
deal PositionOf(const CardPlay& play);

/// The double-dummy side of the replay of one deal: the value of the current position, the
/// value of each card of the hand to play, the solver's card, the cards played that were not
/// best, and the analyses of the recorded play. It attaches itself to the play engine, which
/// calls it after each card, after an undo and when it needs the solver's card; what it
/// knows goes into the display state through Decorate. Use from the user-interface thread
/// only.
class DDReplay {
 public:
  /// A search handed elsewhere (a worker thread): the position, the solutions asked for, and
  /// the number of the request; an answer to an older number is not used.
  struct AsideRequest {
    deal position{};
    int solutions = 3;
    unsigned number = 0;
  };

  /// `record` is the one the play engine replays; `app` gives the host (busy cursor,
  /// messages), the options and the notation.
  DDReplay(dd::SolverClient& solver, CardPlay& play, const files::TFillRecord& record,
           app::AppState& app);
  ~DDReplay();
  DDReplay(const DDReplay&) = delete;
  DDReplay& operator=(const DDReplay&) = delete;

  /// Solves the current position for ToPlay (solutions 1: the best card only; 2: every best
  /// card; 3: every card) and returns DDTricks, declarer's tricks with best play counting
  /// those already won; 0 on a library failure or a passed-out deal. `selected` becomes
  /// BestCard when it is flagged best. A position solved before is answered from the last
  /// solution when that one has at least as many cards.
  int SolvePosition(int solutions, model::TCard selected);
  /// Applies the last solution to the cards of the hand to play (equals included). Values of
  /// a failed call stay as they were.
  void MarkCards();

  /// -1 when not computed.
  int DDTricks() const { return m_ddTricks; }
  /// "DD Result": DDTricks as text, "-" for a passed-out deal or before a solve.
  std::string DDResultText() const;
  /// The solver's card for ToPlay; 0 when none.
  model::TCard BestCard() const { return m_bestCard; }
  /// The values of the cards of the hand to play (after MarkCards), in the solver's order.
  const std::vector<CardDDValue>& CardValues() const { return m_values; }
  /// The value of one card of the hand to play; nullptr when it has none.
  const CardDDValue* ValueOf(model::TCard card) const;

  // --- Called by the play engine ----------------------------------------------------------

  /// After each card shown, while fewer than 13 tricks are done: SolvePosition(3, selected
  /// card) and MarkCards under the busy cursor.
  void AfterEachCard();
  /// After an undo: SolvePosition(1, none) under the busy cursor.
  void AfterUndo();
  /// The solver's card for automatic play and the default selection. Every card's value is
  /// solved at once, so the after-card step that follows needs no search of its own.
  model::TCard ProvideBestCard();
  /// A card was played with show: remembers whether it was double-dummy best.
  void CardPlayed(const PlayEntry& entry);
  /// The card played at index (0..51) was not double-dummy best when it was played.
  bool PlayedNotBest(int index) const;

  // --- Commands -----------------------------------------------------------------------------

  /// DD Play, left button / "B": the selected card when it is best, else BestCard.
  bool DDPlayOne();
  /// DD Play, right button / Ctrl+"B": DDPlayOne until the trick is complete.
  void DDPlayTrick();
  /// The play buttons with the DD commands enabled as the position allows.
  PlayCommandState Commands() const;

  /// Show DD Tricks, step 2: the grid of the recorded play and its check.
  DDTricksGrid TricksGrid() const;
  /// Show DD Tricks, step 3: the recorded cards after which the DD result changed, sorted
  /// card texts ("SA"), or just "-". Built once per deal (at most 48 solver calls); the play
  /// position is restored afterwards. Empty when the grid has an error.
  const std::vector<std::string>& NonDDPlays();
  /// The per-trick grid as shown, the non-DD plays marked. Nothing, after the message, when
  /// the recorded play names a card that its player does not hold.
  std::optional<DDTricksState> TricksView();

  // --- Searches made elsewhere ------------------------------------------------------------

  /// When set, the first search of each deal shown is handed here instead of being made at
  /// once: the deal is drawn without its DD values, which follow with SolvedAside.
  std::function<void(const AsideRequest&)> solveAside;
  /// The answer to a request handed to solveAside. Used only when it answers the latest
  /// request and the position is still the one asked about (a deal shown or a card played
  /// since makes it stale); true when used (the values are then marked, and the solver's
  /// card selected when none was).
  bool SolvedAside(unsigned number, int result, const futureTricks& fut);
  /// A search of the position on view is on its way.
  bool WaitingAside() const { return m_aside.waiting; }

  /// A deal was shown from its start. newDeal: another deal, a reload or another contract
  /// (NonDDPlays and the last solution are dropped); false when the same deal is shown again
  /// with its analyses kept.
  void DealShown(bool newDeal);
  /// Forget the deal's NonDDPlays and the last solution. The list is also rebuilt by itself
  /// when the record's ID or the contract changed.
  void NewDeal();

  /// Adds the DD result, the values and tints of the hand to play and the tints of the cards
  /// on the table to what the window paints.
  void Decorate(TDealDisplay& display) const;

 private:
  struct PositionKey {
    model::THandSuitArray holdings{};
    int cardsPlayed = -1;
    model::TBid contract = 0;
    model::handtype declarer = 0;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
  };
  PositionKey KeyOf() const;
  /// Declarer's tricks for a score of ToPlay's side.
  int ConvertScore(int score) const;
  void ChooseBestCard(model::TCard selected);

  dd::SolverClient& m_solver;
  CardPlay& m_play;
  const files::TFillRecord& m_record;
  app::AppState& m_app;
  int m_ddTricks = -1;
  model::TCard m_bestCard = 0;
  std::vector<CardDDValue> m_values;
  futureTricks m_last{};
  bool m_lastValid = false;
  int m_lastSolutions = 0;
  PositionKey m_lastKey;
  std::vector<std::string> m_nonDDPlays;
  /// The deal and contract m_nonDDPlays belongs to.
  std::string m_nonDDPlaysOf;
  /// Cards played (by index) that were not double-dummy best when they were played.
  std::array<bool, 52> m_notBest{};
  /// CardsPlayed when the values were last marked; -1 when they are not known.
  int m_valuesAt = -1;
  /// The search of a newly shown deal handed to solveAside.
  struct Aside {
    bool due = false;      ///< the next after-card step hands its search aside
    bool waiting = false;  ///< a request is out
    unsigned number = 0;   ///< the latest request
    PositionKey key;       ///< the position it asked about
  } m_aside;
};

/// Save DD play for deal: plays the deal out with the solver's best cards and writes Play,
/// Result, Score, Contract and Declarer of the deal's Game row, the Auction emptied, then
/// commits. Asks "Overwrite cards played in .sql file?" when the deal has a recorded play (No
/// cancels). False when nothing was written. The caller reloads the deal, rebuilds the player
/// analysis and shows the deal again.
bool SaveDDPlay(DDReplay& dd, CardPlay& play, files::TBDB& db, const std::string& id,
                const files::TFillRecord& record, host::UiHost& host);

/// The Play text of the 52 cards played: the opening leader's letter, then trick by trick the
/// cards in seat order from the opening leader ("W,SA,S2,...").
std::string PlayTextOf(const CardPlay& play);

}  // namespace zarvo::viewer
