#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/tr.h"
#include "viewer/card_play.h"
#include "viewer/dd_replay.h"
#include "viewer/deal_display.h"
#include "viewer/navigation.h"

namespace zarvo::viewer {

/// Which navigation commands may be used for the deal on view.
struct TNavEnabling {
  bool prior = false;
  bool next = false;
  bool nextTable = false;
  bool jump = false;
  friend bool operator==(const TNavEnabling&, const TNavEnabling&) = default;
};

/// Messages of the Jump dialog.
inline constexpr const char* kJumpOutsideRange =
    host::TrNoop("Outside the LLL to HHH range in this file.");
inline constexpr const char* kJumpBeyondLastID = host::TrNoop("Beyond last ID in file:");
inline constexpr const char* kJumpIllegalDate = host::TrNoop("is an illegal date");
inline constexpr const char* kJumpBeyondLastDate = host::TrNoop("Beyond last date in file:");
inline constexpr const char* kIllegalBid = host::TrNoop("Illegal Bid - file not updated.");
inline constexpr const char* kInvalidDealsInFile = host::TrNoop("Invalid deals in file");

/// The main window's viewer state over the open file session (AppState::session): the
/// navigation list, the deal on view, how it was reached, the bottom seat, the DD table
/// toggle, the play state of the deal, and a pending edit of the bidding grid.
///
/// It knows no display: the window calls the commands and then paints Display(). The hooks
/// let the window and its companion windows (comments, the bidding grid's editor) act at the
/// points where a deal is left and shown. User-interface thread only.
class TViewerSession {
 public:
  explicit TViewerSession(app::AppState& app);
  ~TViewerSession();
  TViewerSession(const TViewerSession&) = delete;
  TViewerSession& operator=(const TViewerSession&) = delete;

  // --- State of the viewer ---------------------------------------------------------------

  /// The ID last shown; a new ID resets the per-deal state.
  std::string ShownID;
  /// The Deal text when a Next/Prior command started, and that of the current row.
  std::string StartDeal;
  std::string RowDeal;
  /// The deal was reached with Next or Prior (the fixed player's table is then chosen).
  bool CameByNextPrior = false;
  /// Ctrl was held when Next or Prior was pressed.
  bool NavShift = false;
  /// The DD table covers the table; kept from deal to deal.
  bool DDTableShown = false;
  /// The ID whose bidding grid was edited and not yet stored ("" for none).
  std::string PendingAuctionEdit;
  /// A bidding-grid cell is being edited: the window's keys are off.
  bool BiddingEditing = false;

  // --- The file ------------------------------------------------------------------------

  /// A file with deals is open and navigation is possible.
  bool HasFile() const;
  /// The session in AppState was (re)opened and its first deal loaded: reads the navigation
  /// list, counts the invalid deals and shows the session's current deal.
  void FileOpened();
  /// No file is open any more (the session was freed or replaced by nothing).
  void FileClosed();
  const TNavigationList& Navigation() const { return m_nav; }
  /// Deals of the file whose Deal text is missing, unreadable or incomplete.
  int InvalidDeals() const { return m_invalidDeals; }
  /// "n Invalid deals in file", or "" when there are none.
  std::string InvalidDealsText() const;

  // --- Commands ------------------------------------------------------------------------

  /// Shows the current navigation row (keepState false: the deal is loaded again).
  void ProcessDeal(bool keepState);
  /// Next (forward) or Prior; ctrl goes to the last or first row.
  void NextDealClick(bool forward, bool ctrl);
  /// Without a sender: shows the navigation list's current row unchanged.
  void ShowCurrentRow();
  /// The next table of the board, wrapping to the first.
  void NextTableClick();
  /// Jump to deal: a game ID above 0, otherwise a date. False (after the message) when the
  /// deal on view stays.
  bool JumpToDeal(const std::string& idText, const std::string& dateText);
  /// Shows deal id (e.g. after a secondary window); the first deal when id is gone.
  void ShowID(const std::string& id);
  /// Reads the navigation list again (deals were added or deleted) and shows deal id, or
  /// the first deal when id is gone.
  void ReloadNavigation(const std::string& id);
  /// The DD Table button; the DD table hides the per-trick grid.
  void ToggleDDTable();
  /// Hide/Show Opponents Cards: flips option Show4Hands (written to the options file).
  void ToggleShowAllHands();
  TNavEnabling Enabling() const;

  // --- The deal on view ----------------------------------------------------------------

  /// The seat drawn at the bottom for the deal on view.
  int BottomSeat() const { return m_bottomSeat; }
  /// "Zarvo 12.99N", and " -  " + the session title while a file is open.
  std::string Caption() const;
  /// Everything the window paints for the deal on view.
  TDealDisplay Display() const;
  /// The play state of the deal on view; null while no file is open.
  CardPlay* Play() { return m_play.get(); }
  const CardPlay* Play() const { return m_play.get(); }

  // --- Double dummy --------------------------------------------------------------------

  /// The loaded solver library, or null: without it the DD commands stay off.
  void SetSolver(dd::SolverClient* solver);
  /// Hands the first search of each deal shown to `solve` (a worker), so that moving between
  /// deals draws at once; the answers come back through DD()->SolvedAside. Empty: every
  /// search is made at once.
  void SetSolveAside(std::function<void(const DDReplay::AsideRequest&)> solve);
  /// The double-dummy side of the play of the deal on view; null without solver or file.
  DDReplay* DD() { return m_dd.get(); }
  const DDReplay* DD() const { return m_dd.get(); }
  /// DD Cards: the values of the hand to play on or off (kept in the options).
  bool DDCardsOn() const;
  void ToggleDDCards();
  /// The play buttons; the DD ones only with the solver.
  PlayCommandState Commands() const;
  /// Show DD Tricks / Hide DD Tricks. Showing analyses the recorded play (when its check
  /// fails, after the message, the command stays off for this deal), shows the deal again
  /// from its start with its analyses kept, and lays the grid over the table.
  void ToggleDDTricks();
  /// The per-trick grid over the table is shown.
  bool DDTricksShown() const { return m_ddTricks.shown; }
  /// Show DD Tricks may be pressed (or Hide DD Tricks, while the grid is shown).
  bool DDTricksEnabled() const;
  /// Save DD play for deal. True when the deal was written and shown again.
  bool SaveDDPlay();

  // --- Bidding grid edits --------------------------------------------------------------

  /// A cell of the grid is being edited (records PendingAuctionEdit).
  void BeginAuctionEdit();
  /// Stores the edited calls (rows of four cells in grid column order, the title rows left
  /// out) as the Auction of PendingAuctionEdit. False, after the message, when a call is
  /// illegal; nothing is stored then. The pending edit ends either way.
  bool StoreAuctionEdit(const std::vector<std::array<std::string, 4>>& callRows);
  /// The calls of an edited grid as stored: the first caller's seat letter, then the calls,
  /// in the stored form ("1NT", "Pass", "X") with notes "(n)" written "=n="; nothing, with the
  /// offending cell in badCell, when a call does not read.
  static std::optional<std::vector<std::string>> AuctionFromGrid(
      const std::vector<std::array<std::string, 4>>& callRows, int bottomSeat,
      const model::Notation& notation, std::string* badCell = nullptr);

  // --- Hooks ---------------------------------------------------------------------------

  /// Before another deal is shown while PendingAuctionEdit is set: the window hands the
  /// edited cells to StoreAuctionEdit.
  std::function<void()> storePendingEdit;
  /// A deal is about to be shown (the comment window hides itself).
  std::function<void()> beforeShowDeal;
  /// The deal is loaded and the play state reset (DD per-card values, comments).
  std::function<void()> afterShowDeal;
  /// A play engine was made for a newly opened file, before its first deal is shown (the
  /// window installs its hooks on it).
  std::function<void(CardPlay&)> playCreated;

 private:
  /// The navigation list: the session's list query while it is not the default, else every
  /// deal.
  void LoadNavigation(files::TBridgeINI& session);
  void PositionOnShown();
  void UpdateBottomSeat();

  app::AppState& m_app;
  TNavigationList m_nav;
  std::unique_ptr<CardPlay> m_play;
  dd::SolverClient* m_solver = nullptr;
  std::unique_ptr<DDReplay> m_dd;
  std::function<void(const DDReplay::AsideRequest&)> m_solveAside;
  /// The per-trick grid of the recorded play over the table.
  DDTricksState m_ddTricks;
  /// The recorded play of the deal on view failed its check: no analysis for it.
  bool m_ddTricksRefused = false;
  /// The deal is being shown again with its analyses kept.
  bool m_keepingAnalyses = false;
  const void* m_playSession = nullptr;
  int m_bottomSeat = kSouth;
  int m_invalidDeals = 0;
};

}  // namespace zarvo::viewer
