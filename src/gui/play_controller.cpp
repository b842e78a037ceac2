/*
 * Forwards the main window's play clicks and keys to the card-play engine of the deal on view and
 * to its double-dummy side, refusing each command when there is no current engine. Attach records
 * the engine and installs two hooks on it: one asks beforeCard before each card, and the other
 * emits CardPlayed with a tint worked out from the DD replay and the NonDDPlayRed option. Play()
 * accepts the viewer's engine only if it is the one last attached, so Attach must run for each new
 * engine before any command works.
 */
#include "play_controller.h"

#include "model/cards.h"

namespace zarvo::gui {

PlayController::PlayController(app::AppState& app, viewer::TViewerSession& viewer, QObject* parent)
    : QObject(parent), m_app(app), m_viewer(viewer) {}

PlayController::~PlayController() = default;

viewer::CardPlay* PlayController::Play() const {
  // The viewer drops its engine when the file closes; a stale one is never used.
  viewer::CardPlay* play = m_viewer.Play();
  // An engine the viewer holds but Attach has not seen also gives null, so every command is
  // refused until it is attached.
  return play != nullptr && play == m_play ? play : nullptr;
}

viewer::DDReplay* PlayController::DD() const {
  return Play() != nullptr ? m_viewer.DD() : nullptr;
}

void PlayController::Attach(viewer::CardPlay& play) {
  m_play = &play;
  // With no beforeCard function set, every card is allowed.
  play.SetBeforeCardHook([this] { return beforeCard ? beforeCard() : true; });
  play.OnCardPlayed([this](const viewer::PlayEntry& entry) {
    const viewer::CardPlay* current = Play();
    if (current == nullptr) return;
    const viewer::DDReplay* dd = DD();
    // CardsPlayed() - 1 is the index of the card just played: after the fifth card it is 4. A tint
    // needs a DD side, a card that was not best, and the option on.
    const bool tinted = dd != nullptr && dd->PlayedNotBest(current->CardsPlayed() - 1) &&
                        m_app.options.Options().NonDDPlayRed;
    emit CardPlayed(entry.seat, model::CardSuit(entry.card), model::CardRank(entry.card), tinted);
  });
}

bool PlayController::Run(const std::function<void(viewer::CardPlay&)>& command) {
  viewer::CardPlay* play = Play();
  if (play == nullptr) return false;
  command(*play);
  return true;
}

bool PlayController::ClickCard(int seat, int suit, int rank) {
  viewer::CardPlay* play = Play();
  // Only the seat to play may click, and a suit outside 0..3 is refused before the cast; rank is
  // left for the engine to judge.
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
      // Ctrl+B (and Shift+B) play to the end of the trick.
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
  // A zero from NextActual() ends the command with false and nothing changed.
  if (play == nullptr || play->NextActual() == 0) return false;
  play->ActualTrick();
  return true;
}

bool PlayController::Undo(bool wholeTrick) {
  viewer::CardPlay* play = Play();
  // With no card played there is nothing to undo, so false is returned.
  if (play == nullptr || play->CardsPlayed() == 0) return false;
  if (wholeTrick) {
    play->UndoToTrickStart();
  } else {
    play->UndoCards(1);
  }
  return true;
}

bool PlayController::DDPlay(bool wholeTrick) {
  viewer::DDReplay* dd = DD();
  // The viewer's DD Play button must also be enabled; the busy scope lasts for the whole search.
  if (dd == nullptr || !m_viewer.Commands().buttons.ddPlay) return false;
  host::BusyScope busy(m_app.host);
  if (wholeTrick) {
    dd->DDPlayTrick();
    // A whole trick always reports a change, unlike one card, whose result comes from DDPlayOne.
    return true;
  }
  return dd->DDPlayOne();
}

bool PlayController::DDCardsOn() const {
  return m_viewer.DDCardsOn();
}

void PlayController::ToggleDDCards() {
  m_viewer.ToggleDDCards();
}

}  // namespace zarvo::gui
