#include "play_controller.h"

#include <algorithm>

#include "dd/dd_play.h"
#include "dd/solver_client.h"
#include "files/file_session.h"
#include "model/cards.h"

namespace zarvo::gui {

namespace {

void SetBit(viewer::SuitSets& sets, int suit, int rank) {
  sets[suit] |= std::uint32_t{1} << rank;
}

}  // namespace

PlayController::PlayController(host::AppState& app, viewer::TViewerSession& viewer, QObject* parent)
    : QObject(parent), m_app(app), m_viewer(viewer) {}

PlayController::~PlayController() = default;

viewer::CardPlay* PlayController::Play() const {
  // The viewer drops its engine when the file closes; a stale one is never used.
  viewer::CardPlay* play = m_viewer.Play();
  return play != nullptr && play == m_play ? play : nullptr;
}

dd::DDPlay* PlayController::DD() const {
  return Play() != nullptr ? m_dd.get() : nullptr;
}

void PlayController::SetSolver(dd::SolverClient* solver) {
  m_solver = solver != nullptr && solver->Loaded() ? solver : nullptr;
  m_dd.reset();
  if (m_play != nullptr && m_play == m_viewer.Play() && m_solver != nullptr) {
    m_dd = std::make_unique<dd::DDPlay>(*m_solver, *m_play, m_app.session->FillRecord, m_app.host);
  }
  m_valuesAt = -1;
}

void PlayController::Attach(viewer::CardPlay& play) {
  m_play = &play;
  m_dd.reset();
  if (m_solver != nullptr && m_app.session) {
    m_dd = std::make_unique<dd::DDPlay>(*m_solver, play, m_app.session->FillRecord, m_app.host);
  }
  m_notBest.fill(false);
  m_valuesAt = -1;

  // The hooks look the DD side up each time, so that a solver loaded later takes part.
  play.OnAfterEachCard([this](bool show) {
    if (show) AfterEachCard();
  });
  play.OnUndoTrick([this] {
    if (dd::DDPlay* dd = DD()) dd->AfterUndo();
  });
  play.SetBestCardProvider([this](const viewer::CardPlay&) -> model::TCard {
    dd::DDPlay* dd = DD();
    if (dd == nullptr) return 0;
    host::BusyScope busy(m_app.host);
    // Every card's value at once: the after-card step that follows needs no search of its own.
    dd->SolvePosition(3, 0);
    return dd->BestCard();
  });
  play.SetBeforeCardHook([this] { return beforeCard ? beforeCard() : true; });
  play.OnCardPlayed([this](const viewer::PlayEntry& entry) {
    const viewer::CardPlay* current = Play();
    if (current == nullptr) return;
    const int index = current->CardsPlayed() - 1;
    bool notBest = false;
    // The values were marked for the position this card was played from.
    if (const dd::DDPlay* dd = DD(); dd != nullptr && m_valuesAt == index) {
      const dd::CardDDValue* value = dd->ValueOf(entry.card);
      notBest = value != nullptr && !value->isBest;
    }
    if (index >= 0 && index < 52) m_notBest[index] = notBest;
    const bool tinted = notBest && m_app.options.Options().NonDDPlayRed;
    emit CardPlayed(entry.seat, model::CardSuit(entry.card), model::CardRank(entry.card), tinted);
  });
}

void PlayController::DealShown(bool newDeal) {
  m_notBest.fill(false);
  m_valuesAt = -1;
  if (dd::DDPlay* dd = DD(); dd != nullptr && newDeal) dd->NewDeal();
}

void PlayController::AfterEachCard() {
  viewer::CardPlay* play = Play();
  dd::DDPlay* dd = DD();
  if (play == nullptr || dd == nullptr) return;
  {
    host::BusyScope busy(m_app.host);
    dd->AfterEachCard();
  }
  m_valuesAt = play->CardsPlayed();
}

bool PlayController::Run(const std::function<void(viewer::CardPlay&)>& command) {
  viewer::CardPlay* play = Play();
  if (play == nullptr) return false;
  command(*play);
  return true;
}

bool PlayController::ClickCard(int seat, int suit, int rank) {
  viewer::CardPlay* play = Play();
  if (play == nullptr || seat != play->ToPlay() || suit < 0 || suit > 3) return false;
  return play->ClickCard(model::MakeCard(static_cast<model::TSuit>(suit), rank));
}

bool PlayController::TableClick() {
  return Run([](viewer::CardPlay& play) { play.TableClick(); });
}

bool PlayController::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  viewer::CardPlay* play = Play();
  if (play == nullptr) return false;
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Left:
      return play->HandleKey(viewer::PlayKey::Left, ctrl);
    case Qt::Key_PageUp:
      return play->HandleKey(viewer::PlayKey::PageUp, ctrl);
    case Qt::Key_Right:
      return play->HandleKey(viewer::PlayKey::Right, ctrl);
    case Qt::Key_PageDown:
      return play->HandleKey(viewer::PlayKey::PageDown, ctrl);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return play->HandleKey(viewer::PlayKey::Enter, ctrl);
    case Qt::Key_Backspace:
      return play->HandleKey(viewer::PlayKey::Backspace, ctrl);
    case Qt::Key_Home:
      return play->HandleKey(viewer::PlayKey::Home, ctrl);
    case Qt::Key_Period:
      return play->HandleKey(viewer::PlayKey::Period, ctrl);
    case Qt::Key_B:
      // Ctrl+B is the Open command's; Shift+B plays to the end of the trick as well.
      return DDPlay(ctrl || (modifiers & Qt::ShiftModifier));
    default:
      return false;
  }
}

bool PlayController::ResetDeal() {
  return Run([](viewer::CardPlay& play) { play.ResetDeal(); });
}

bool PlayController::ActualPlay() {
  viewer::CardPlay* play = Play();
  return play != nullptr && play->ActualPlayOne();
}

bool PlayController::ActualTrick() {
  viewer::CardPlay* play = Play();
  if (play == nullptr || play->NextActual() == 0) return false;
  play->ActualTrick();
  return true;
}

bool PlayController::Undo(bool wholeTrick) {
  viewer::CardPlay* play = Play();
  if (play == nullptr || play->CardsPlayed() == 0) return false;
  if (wholeTrick) {
    play->UndoToTrickStart();
  } else {
    play->UndoCards(1);
  }
  return true;
}

bool PlayController::DDPlay(bool wholeTrick) {
  dd::DDPlay* dd = DD();
  if (dd == nullptr || !Commands().buttons.ddPlay) return false;
  host::BusyScope busy(m_app.host);
  if (wholeTrick) {
    dd->DDPlayTrick();
    return true;
  }
  return dd->DDPlayOne();
}

bool PlayController::DDCardsOn() const {
  return m_app.options.Options().ShowDDBidding;
}

void PlayController::ToggleDDCards() {
  m_app.options.Change([](settings::TOption& o) { o.ShowDDBidding = !o.ShowDDBidding; });
}

PlayCommandState PlayController::Commands() const {
  PlayCommandState state;
  const viewer::CardPlay* play = Play();
  if (play == nullptr) return state;
  state.buttons = play->Buttons();
  const bool dd = DD() != nullptr;
  state.buttons.ddPlay = state.buttons.ddPlay && dd;
  state.buttons.ddCards = state.buttons.ddCards && dd;
  state.showDDTricks = dd && !play->PassedOut() && play->RecordedPlayPresent();
  state.saveDDPlay = dd && !play->PassedOut();
  return state;
}

bool PlayController::NotBest(int index) const {
  return index >= 0 && index < 52 && m_notBest[index];
}

void PlayController::Decorate(viewer::TDealDisplay& display) const {
  const viewer::CardPlay* play = Play();
  if (play == nullptr) return;
  const bool red = m_app.options.Options().NonDDPlayRed;
  const dd::DDPlay* dd = DD();
  if (dd != nullptr) display.score.ddResult = dd->DDResultText();

  // The cards on the table: the current trick, or the completed one until it is cleared.
  const int played = play->CardsPlayed();
  const int firstOfTrick = played == 0 ? 0 : (played - 1) / 4 * 4;
  for (int i = firstOfTrick; i < played; ++i) {
    const viewer::PlayEntry& entry = play->PlayedCards()[i];
    viewer::PlayedCard& shown = display.table.trick.bySeat[entry.seat];
    if (shown.card.IsCard() && shown.card.suit == model::CardSuit(entry.card) &&
        shown.card.rank == model::CardRank(entry.card)) {
      shown.tinted = red && NotBest(i);
    }
  }

  if (dd == nullptr || m_valuesAt != played || play->PassedOut() || play->TricksDone() >= 13) {
    return;
  }
  viewer::HandState& hand = display.table.hands[play->ToPlay()];
  if (const dd::CardDDValue* value = dd->ValueOf(play->SelectedCardCode())) {
    hand.selectedIsBest = value->isBest;
  }
  if (!DDCardsOn()) return;
  for (const dd::CardDDValue& value : dd->CardValues()) {
    const int suit = model::CardSuit(value.card);
    const int rank = model::CardRank(value.card);
    if (suit < 0 || suit > 3 || rank < 2 || rank > 14) continue;
    hand.ddValues[suit][rank] = value.ddValue;
    if (red && !value.isBest) SetBit(hand.nonDDTint, suit, rank);
  }
}

std::optional<viewer::DDTricksState> PlayController::DDTricks() {
  viewer::CardPlay* play = Play();
  dd::DDPlay* dd = DD();
  if (play == nullptr || dd == nullptr) return std::nullopt;
  const dd::DDTricksGrid grid = dd->TricksGrid();
  if (!grid.error.empty()) {
    m_app.host.ShowMessage(grid.error);
    return std::nullopt;
  }
  std::vector<std::string> nonDD;
  {
    host::BusyScope busy(m_app.host);
    nonDD = dd->NonDDPlays();
  }
  viewer::DDTricksState view;
  for (int column = 0; column < 4; ++column) {
    view.seatTitles[column] = m_app.notation.seatLetters[(grid.openingLeader + column) % 4];
  }
  for (int trick = 0; trick < 13; ++trick) {
    for (int column = 0; column < 4; ++column) {
      const std::string& cell = grid.cells[trick][column];
      view.cells[trick][column] = cell;
      view.nonDD[trick][column] =
          cell.size() == 3 && std::find(nonDD.begin(), nonDD.end(), cell.substr(1)) != nonDD.end();
    }
  }
  return view;
}

bool PlayController::SaveDDPlay() {
  viewer::CardPlay* play = Play();
  dd::DDPlay* dd = DD();
  if (play == nullptr || dd == nullptr || !m_app.session) return false;
  const bool written = dd::SaveDDPlay(*dd, *play, *m_app.session, m_viewer.ShownID,
                                      m_app.session->FillRecord, m_app.host);
  if (written) dd->NewDeal();
  return written;
}

}  // namespace zarvo::gui
