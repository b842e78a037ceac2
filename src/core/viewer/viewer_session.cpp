/*
 * Drives what the viewer shows of the open file. It owns the navigation list, the card play of the
 * shown deal and, when a loaded solver is set, a double-dummy replay over that play. FileOpened
 * builds the play and the replay for the session, loads the list and shows the session's first
 * deal. Every move (Next, Prior, Next Table, Jump, ShowID) sets the list's current row and then
 * goes through ProcessDeal, which stores any pending auction edit, has the session load the row
 * and restarts the play. Display collects options, high-card points and the other table's result
 * into a context, builds the painted state and lets the replay decorate it. Auction edits are read
 * back from the grid, turned into stored calls and written to the Game row.
 */
#include "viewer/viewer_session.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "files/file_session.h"
#include "files/game_columns.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::viewer {

namespace {

using model::EqualNoCase;
using model::Trim;
using model::UpperAscii;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so replacing "C" with "CC" does not match its own
  // output again.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos)) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

bool DealTextValid(const std::string& deal) {
  // An empty Deal and the "?" placeholder count as invalid before any parsing; a parsed deal must
  // also pass DealIsComplete.
  if (deal.empty() || deal == "?") return false;
  const model::DealTextResult result = model::ReadDealStr(deal);
  return result.valid && model::DealIsComplete(result.holdings);
}

int HighCardPoints(const model::THandSuitArray& holdings, int seat) {
  int points = 0;
  for (int suit = 0; suit < 4; ++suit) {
    const model::Holding h = holdings[seat][suit];
    for (int rank = model::kJack; rank <= model::kAce; ++rank) {
      // Each honour held adds rank - 10; with ranks as in SuitSets, where the ace is 14, an ace
      // adds 4.
      if ((h >> rank) & 1u) points += rank - 10;
    }
  }
  return points;
}

/// One edited cell as a stored call ("1NT", "Pass", "X", with a note "=1="); "" when it
/// does not read as a call.
std::string StoredCall(const std::string& cell, const model::Notation& notation) {
  std::string call = Trim(cell);
  // Suit escapes lose their "!", so "1!H" reads as "1H".
  call.erase(std::remove(call.begin(), call.end(), '!'), call.end());
  // Symbols typed or pasted from elsewhere.
  ReplaceAll(call, "\u2663", "C");
  ReplaceAll(call, "\u2666", "D");
  ReplaceAll(call, "\u2665", "H");
  ReplaceAll(call, "\u2660", "S");
  // Brackets become "=", so "1C(1)" is stored as "1C=1=".
  ReplaceAll(call, "(", "=");
  ReplaceAll(call, ")", "=");
  const size_t notePos = call.find('=');
  std::string base = Trim(call.substr(0, notePos));
  const std::string note = notePos == std::string::npos ? "" : call.substr(notePos);
  // A cell holding only a note, such as "=1=", yields no call.
  if (base.empty()) return "";
  // The notation's pass word, "Pass" and "P" are all accepted in any letter case.
  if (EqualNoCase(base, notation.passWord) || EqualNoCase(base, "Pass") || EqualNoCase(base, "P"))
    return "Pass" + note;
  if (EqualNoCase(base, "All Pass") || EqualNoCase(base, "AP")) return "AP" + note;
  const std::string upper = UpperAscii(base);
  if (upper == "X" || upper == "D" || upper == "DBL") return "X" + note;
  if (upper == "XX" || upper == "R" || upper == "RDBL") return "XX" + note;
  // A bid: level 1..7, then the strain letter (the language's no-trump word too).
  if (upper.size() < 2 || upper[0] < '1' || upper[0] > '7') return "";
  std::string strain = upper.substr(1);
  const std::string noTrump = UpperAscii(model::SuitSymbol(model::NoTrump, notation));
  // The notation's no-trump symbol, "NT" and "N" all become "NT", so "3n" is stored as "3NT".
  if (strain == noTrump || strain == "NT" || strain == "N") strain = "NT";
  if (strain != "C" && strain != "D" && strain != "H" && strain != "S" && strain != "NT") return "";
  // Only the level and strain are upper-cased; the note keeps its text, so "2h=x=" gives "2H=x=".
  return upper.substr(0, 1) + strain + note;
}

}  // namespace

TViewerSession::TViewerSession(app::AppState& app) : m_app(app) {}

TViewerSession::~TViewerSession() = default;

bool TViewerSession::HasFile() const {
  // True only while the play was built for the very session the app now holds and the list has
  // rows; otherwise every command returns early.
  return m_app.session && m_play && m_playSession == m_app.session.get() && !m_nav.Empty();
}

void TViewerSession::FileOpened() {
  files::TBridgeINI* session = m_app.session.get();
  if (!session) {
    FileClosed();
    return;
  }
  // The old replay refers to the old play, so it is dropped before the play is replaced.
  m_dd.reset();
  m_play = std::make_unique<CardPlay>(m_app, session->FillRecord);
  m_playSession = session;
  m_play->OnCardPlayed([this](const PlayEntry&) {
    // The DD panels cover the trick: they make way for the card.
    DDTableShown = false;
    m_ddTricks.shown = false;
  });
  // A replay is built only when SetSolver has accepted a loaded solver.
  if (m_solver != nullptr) {
    m_dd = std::make_unique<DDReplay>(*m_solver, *m_play, session->FillRecord, m_app);
    m_dd->solveAside = m_solveAside;
  }
  if (playCreated) playCreated(*m_play);
  LoadNavigation(*session);
  // Counted once per file for InvalidDealsText, using the same test as DealTextValid.
  m_invalidDeals =
      static_cast<int>(std::count_if(m_nav.Rows().begin(), m_nav.Rows().end(),
                                     [](const TNavRow& row) { return !DealTextValid(row.deal); }));
  ShownID.clear();
  PendingAuctionEdit.clear();
  BiddingEditing = false;
  CameByNextPrior = false;
  // The session has loaded its first deal already.
  if (!session->FillRecord.ID.empty()) m_nav.SetCurrentID(session->FillRecord.ID);
  ProcessDeal(false);
}

void TViewerSession::FileClosed() {
  m_nav.Clear();
  m_dd.reset();
  m_play.reset();
  m_playSession = nullptr;
  ShownID.clear();
  StartDeal.clear();
  RowDeal.clear();
  PendingAuctionEdit.clear();
  BiddingEditing = false;
  CameByNextPrior = false;
  m_invalidDeals = 0;
}

std::string TViewerSession::InvalidDealsText() const {
  if (m_invalidDeals <= 0) return "";
  return std::to_string(m_invalidDeals) + " " + host::Tr(kInvalidDealsInFile);
}

void TViewerSession::ProcessDeal(bool keepState) {
  if (!HasFile()) return;
  files::TBridgeINI& session = *m_app.session;
  // A pending edit belongs to the deal on view; it is stored before another is loaded.
  if (!PendingAuctionEdit.empty()) {
    // When no storePendingEdit handler is set, the edit is discarded all the same.
    if (storePendingEdit) storePendingEdit();
    PendingAuctionEdit.clear();
    BiddingEditing = false;
  }
  if (beforeShowDeal) beforeShowDeal();
  if (!keepState) {
    const TNavRow* row = m_nav.Current();
    // The session may load a row other than the one asked for and returns the ID it loaded, so the
    // list is moved onto that ID.
    const std::string loaded = session.ProcessDeal(row->idText, CameByNextPrior);
    m_nav.SetCurrentID(loaded);
    session.LoadOtherTable();
  }
  // Current() is not null here, because HasFile requires a non-empty list and both Load forms then
  // set a current row.
  RowDeal = m_nav.Current()->deal;
  if (session.FillRecord.ID != ShownID) ShownID = session.FillRecord.ID;
  UpdateBottomSeat();
  // keepState replays the same deal from its start; otherwise NewDeal begins the deal just loaded.
  if (keepState) {
    m_play->StartPlay();
  } else {
    m_play->NewDeal();
  }
  // m_keepingAnalyses is set around ToggleDDTricks's ProcessDeal(true); in every other case the
  // deal counts as new, so the DD Tricks grid closes and its refusal is forgotten.
  const bool newDeal = !m_keepingAnalyses;
  if (m_dd) m_dd->DealShown(newDeal);
  if (newDeal) {
    m_ddTricks.shown = false;
    m_ddTricksRefused = false;
  }
  if (afterShowDeal) afterShowDeal();
  // The start position's selection, DD values and buttons, as after every card.
  m_play->AfterEachCard(true);
  m_play->ShowPendingMessages();
}

void TViewerSession::UpdateBottomSeat() {
  const files::TFillRecord& record = m_app.session->FillRecord;
  m_bottomSeat = ViewerBottomSeat(m_app.options.Options().BottomSeat, record, m_app.fixedPlayer);
  m_app.bottomSeat = m_bottomSeat;
}

void TViewerSession::PositionOnShown() {
  // Puts the list back on the deal on view, in case the current row moved without that deal being
  // shown.
  if (!ShownID.empty()) m_nav.SetCurrentID(ShownID);
}

void TViewerSession::NextDealClick(bool forward, bool ctrl) {
  if (!HasFile()) return;
  PositionOnShown();
  NavShift = ctrl;
  // The step skips rows with the shown row's Deal, so repeats of the same board are passed over.
  StartDeal = m_nav.Current()->deal;
  if (forward) {
    m_nav.StepForward(StartDeal, ctrl);
  } else {
    m_nav.StepBack(StartDeal, ctrl);
  }
  // Tells the session that the move came from Next or Prior; the other moves clear this flag.
  CameByNextPrior = true;
  ProcessDeal(false);
}

void TViewerSession::ShowCurrentRow() {
  ProcessDeal(false);
}

void TViewerSession::NextTableClick() {
  if (!HasFile()) return;
  const std::vector<std::string>& ids = m_app.session->TableIDs;
  if (ids.size() < 2) return;
  auto it = std::find(ids.begin(), ids.end(), ShownID);
  const size_t next =
      it == ids.end() ? 0 : (static_cast<size_t>(it - ids.begin()) + 1) % ids.size();
  // A table ID that is not in the navigation list leaves everything unchanged.
  if (!m_nav.SetCurrentID(ids[next])) return;
  CameByNextPrior = false;
  ProcessDeal(false);
}

bool TViewerSession::JumpToDeal(const std::string& idText, const std::string& dateText) {
  if (!HasFile()) return false;
  const std::string idTrimmed = Trim(idText);
  std::int64_t id = 0;
  {
    auto [end, ec] = std::from_chars(idTrimmed.data(), idTrimmed.data() + idTrimmed.size(), id);
    // Any text that is not wholly a number, the empty field included, counts as 0, so the date is
    // used instead.
    if (ec != std::errc() || end != idTrimmed.data() + idTrimmed.size()) id = 0;
  }
  int index = -1;
  if (id > 0) {
    const std::int64_t first = m_nav.Row(0).id;
    const std::int64_t last = m_nav.Row(m_nav.Count() - 1).id;
    // IDs are sorted, so an ID outside first..last is refused; the message names both bounds in
    // place of "LLL" and "HHH".
    if (id < first || id > last) {
      std::string text = host::Tr(kJumpOutsideRange);
      ReplaceAll(text, "LLL", m_nav.Row(0).idText);
      ReplaceAll(text, "HHH", m_nav.Row(m_nav.Count() - 1).idText);
      m_app.host.ShowMessage(text);
      return false;
    }
    // An ID that lies between two stored IDs lands on the next higher one: with IDs 3, 5, 9, the
    // ID 6 shows the row of 9.
    index = m_nav.FirstAtOrAbove(id);
    if (index < 0) {
      m_app.host.ShowMessage(host::Tr(kJumpBeyondLastID) + " " +
                             m_nav.Row(m_nav.Count() - 1).idText);
      return false;
    }
  } else {
    // The date is used only when the ID field is not a positive number.
    const std::optional<std::string> date = NormaliseDate(dateText);
    if (!date) {
      m_app.host.ShowMessage(Trim(dateText) + " " + host::Tr(kJumpIllegalDate));
      return false;
    }
    index = m_nav.FirstOnOrAfterDate(*date);
    if (index < 0) {
      m_app.host.ShowMessage(host::Tr(kJumpBeyondLastDate) + " " + m_nav.LastDate());
      return false;
    }
  }
  m_nav.SetCurrentIndex(index);
  CameByNextPrior = false;
  ProcessDeal(false);
  return true;
}

void TViewerSession::ShowID(const std::string& id) {
  if (!HasFile()) return;
  // An unknown ID falls back to the first row instead of leaving the view unchanged.
  if (!m_nav.SetCurrentID(id)) m_nav.SetCurrentIndex(0);
  CameByNextPrior = false;
  ProcessDeal(false);
}

void TViewerSession::LoadNavigation(files::TBridgeINI& session) {
  // The default statement with no parameters takes the plain query; any other statement goes
  // through the list form, which falls back to all rows.
  if (session.IDListSQL == files::kDefaultIDListSQL && session.IDListParams.empty()) {
    m_nav.Load(session);
  } else {
    m_nav.Load(session, session.IDListSQL, session.IDListParams);
  }
}

void TViewerSession::ReloadNavigation(const std::string& id) {
  if (!m_app.session) {
    FileClosed();
    return;
  }
  LoadNavigation(*m_app.session);
  // A file left with no rows is treated as closed.
  if (m_nav.Empty()) {
    FileClosed();
    return;
  }
  // The board's tables may have changed.
  m_app.session->TableDeal.clear();
  m_app.session->TableIDs.clear();
  ShowID(id);
}

void TViewerSession::ToggleDDTable() {
  DDTableShown = !DDTableShown;
  // The DD table and the DD Tricks grid are never open together: opening the table closes the
  // grid.
  if (DDTableShown) m_ddTricks.shown = false;
}

void TViewerSession::SetSolveAside(std::function<void(const DDReplay::AsideRequest&)> solve) {
  m_solveAside = std::move(solve);
  // Kept in m_solveAside so that replays built later by FileOpened or SetSolver receive it too.
  if (m_dd) m_dd->solveAside = m_solveAside;
}

void TViewerSession::SetSolver(dd::SolverClient* solver) {
  // A solver that is not loaded counts as none, so no replay is built.
  m_solver = solver != nullptr && solver->Loaded() ? solver : nullptr;
  m_dd.reset();
  if (m_play && m_solver != nullptr && m_app.session) {
    m_dd = std::make_unique<DDReplay>(*m_solver, *m_play, m_app.session->FillRecord, m_app);
    m_dd->solveAside = m_solveAside;
  }
}

bool TViewerSession::DDCardsOn() const {
  return m_app.options.Options().ShowDDBidding;
}

void TViewerSession::ToggleDDCards() {
  m_app.options.Change([](settings::TOption& o) { o.ShowDDBidding = !o.ShowDDBidding; });
}

PlayCommandState TViewerSession::Commands() const {
  PlayCommandState state;
  if (!HasFile()) return state;
  // With a replay, its command state decides everything; without one, the play's buttons are used
  // with both DD buttons off.
  if (m_dd) return m_dd->Commands();
  state.buttons = m_play->Buttons();
  state.buttons.ddPlay = false;
  state.buttons.ddCards = false;
  return state;
}

bool TViewerSession::DDTricksEnabled() const {
  // Enabled while the grid is shown, so that it can be closed, or when the replay offers the grid
  // and has not refused it for this deal.
  return HasFile() && (m_ddTricks.shown || (Commands().showDDTricks && !m_ddTricksRefused));
}

void TViewerSession::ToggleDDTricks() {
  if (!HasFile()) return;
  if (m_ddTricks.shown) {
    m_ddTricks.shown = false;
    return;
  }
  if (!m_dd) return;
  std::optional<DDTricksState> tricks = m_dd->TricksView();
  if (!tricks) {
    // The message has been shown; the recorded play of this deal cannot be analysed.
    m_ddTricksRefused = true;
    return;
  }
  // The deal starts again with its analyses kept, the grid over the table.
  m_keepingAnalyses = true;
  // The flag is true only for this call, so ProcessDeal tells the replay the deal is not new and
  // leaves the grid state alone; the grid is set afterwards.
  ProcessDeal(true);
  m_keepingAnalyses = false;
  DDTableShown = false;
  m_ddTricks = *tricks;
  m_ddTricks.shown = true;
}

bool TViewerSession::SaveDDPlay() {
  if (!HasFile() || !m_dd || !Commands().saveDDPlay) return false;
  // The count taken before saving tells whether a failed save played cards; if it did, the play is
  // reset to the start.
  const int before = m_play->CardsPlayed();
  if (viewer::SaveDDPlay(*m_dd, *m_play, *m_app.session, ShownID, m_app.session->FillRecord,
                         m_app.host)) {
    m_dd->NewDeal();
    // Shown again as stored: the solver's play is now the deal's recorded play.
    ShowID(ShownID);
    return true;
  }
  if (m_play->CardsPlayed() != before) m_play->ResetDeal();
  return false;
}

void TViewerSession::ToggleShowAllHands() {
  m_app.options.Change([](settings::TOption& o) { o.Show4Hands = !o.Show4Hands; });
}

TNavEnabling TViewerSession::Enabling() const {
  TNavEnabling enabling;
  if (!HasFile()) return enabling;
  // Nothing is enabled when the shown deal is not in the list.
  const int shown = m_nav.IndexOf(ShownID);
  if (shown < 0) return enabling;
  // A step must end on another board: Prior and Next need a row with another Deal on their
  // side. (Comparing with the first and last row alone would lock Next on a deal whose board
  // comes again at the end of the file, with other boards still ahead.)
  const std::string& deal = m_nav.Row(shown).deal;
  const auto& rows = m_nav.Rows();
  auto other = [&deal](const TNavRow& row) { return row.deal != deal; };
  // With Deals A, B, A and the last row shown, Prior is on and Next is off; from row 0, Next is
  // on.
  enabling.prior = std::any_of(rows.begin(), rows.begin() + shown, other);
  enabling.next = std::any_of(rows.begin() + shown + 1, rows.end(), other);
  enabling.nextTable = m_app.session->TableIDs.size() > 1;
  enabling.jump = true;
  return enabling;
}

std::string TViewerSession::Caption() const {
  std::string caption = std::string("Zarvo ") + ZARVO_VERSION_TEXT;
  if (HasFile()) caption += " -  " + m_app.session->GetTitle();
  return caption;
}

TDealDisplay TViewerSession::Display() const {
  if (!HasFile()) return {};
  const files::TBridgeINI& session = *m_app.session;
  const files::TFillRecord& record = session.FillRecord;
  const settings::TOption& options = m_app.options.Options();
  TDisplayContext context;
  context.bottomSeat = m_bottomSeat;
  context.notation = &m_app.notation;
  context.showAllHands = options.Show4Hands;
  context.displayHCP = options.DisplayHCP;
  // High-card points are given only for a valid record; otherwise the display gets none.
  if (record.Valid) {
    std::array<int, 4> hcp{};
    for (int seat = 0; seat < 4; ++seat) hcp[seat] = HighCardPoints(record.Holdings, seat);
    context.hcp = hcp;
  }
  context.fixedPlayer = m_app.fixedPlayer;
  context.play = m_play.get();
  // The Other Table text is filled only when the board has exactly two tables and the other
  // table's ID is set.
  if (session.TableIDs.size() == 2 && !session.OtherTable.ID.empty()) {
    context.otherTable = OtherTableText(session.OtherTable.Contract, session.OtherTable.Declarer,
                                        session.OtherTable.Result, m_app.notation);
  }
  context.ddTableShown = DDTableShown;
  context.contractFromPar = session.ContractFromPar;
  TDealDisplay display = MakeDealDisplay(record, context);
  if (m_dd) m_dd->Decorate(display);
  // The grid is the session's own state, set by ToggleDDTricks, and is not rebuilt from the
  // record.
  display.ddTricks = m_ddTricks;
  return display;
}

void TViewerSession::BeginAuctionEdit() {
  if (!HasFile()) return;
  // The pending edit remembers the shown ID, so a later ProcessDeal stores it for this deal before
  // loading another.
  PendingAuctionEdit = ShownID;
  BiddingEditing = true;
}

std::optional<std::vector<std::string>> TViewerSession::AuctionFromGrid(
    const std::vector<std::array<std::string, 4>>& callRows, int bottomSeat,
    const model::Notation& notation, std::string* badCell) {
  std::vector<std::string> list;
  int firstColumn = -1;
  for (const auto& row : callRows) {
    for (int column = 0; column < 4; ++column) {
      // Blank cells are skipped anywhere in the grid, so gaps do not end the auction.
      if (Trim(row[column]).empty()) continue;
      const std::string call = StoredCall(row[column], notation);
      if (call.empty()) {
        if (badCell) *badCell = row[column];
        return std::nullopt;
      }
      // The first filled column fixes the dealer, whose seat is put before the calls. With South
      // at the bottom and the first call in column 0, the dealer is West.
      if (firstColumn < 0) firstColumn = column;
      list.push_back(call);
    }
  }
  if (firstColumn >= 0)
    list.insert(list.begin(), model::HandtoStr(BiddingColumnSeat(bottomSeat, firstColumn)));
  // An empty grid gives an empty list rather than nullopt.
  return list;
}

bool TViewerSession::StoreAuctionEdit(const std::vector<std::array<std::string, 4>>& callRows) {
  // The pending edit is cleared before validation, so a refused grid is not stored again by
  // ProcessDeal. With no pending edit or no session, nothing is written and the result is true.
  const std::string id = PendingAuctionEdit;
  PendingAuctionEdit.clear();
  BiddingEditing = false;
  if (id.empty() || !m_app.session) return true;
  std::string bad;
  const auto list = AuctionFromGrid(callRows, m_bottomSeat, m_app.notation, &bad);
  if (!list) {
    m_app.host.ShowMessage(bad + "\n" + host::Tr(kIllegalBid));
    return false;
  }
  std::string joined;
  // Stored as one comma-separated text: the dealer's seat text first, then each call.
  for (size_t i = 0; i < list->size(); ++i) joined += (i ? "," : "") + (*list)[i];
  m_app.session->UpdateGame(id, "Auction", joined);
  m_app.session->Commit();
  return true;
}

}  // namespace zarvo::viewer
