#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "viewer/card_play.h"
#include "viewer/deal_display.h"
#include "viewer/viewer_session.h"

namespace zarvo::dd {
class DDPlay;
class SolverClient;
struct DDTricksGrid;
}  // namespace zarvo::dd

namespace zarvo::gui {

/// Which play buttons of the main window may be pressed; the DD ones only with the solver.
struct PlayCommandState {
  viewer::PlayButtons buttons;
  bool showDDTricks = false;
  bool saveDDPlay = false;
};

/// Turns the main window's play clicks and keys into calls of the card-play engine of the deal
/// on view (viewer::CardPlay) and, with the solver library loaded, of its double-dummy side
/// (dd::DDPlay): the DD values of the hand to play, the solver's card for DD Play and for
/// automatic play, and the analyses of the recorded play. It adds to what the window paints
/// the values, the tints of cards that were not double-dummy best and the DD result.
///
/// Solver calls happen here, in the commands and the engine's hooks (under the busy cursor),
/// never while painting. User-interface thread only.
class PlayController : public QObject {
  Q_OBJECT

 public:
  PlayController(host::AppState& app, viewer::TViewerSession& viewer, QObject* parent = nullptr);
  ~PlayController() override;

  /// The loaded solver library, or null: without it the DD commands stay off.
  void SetSolver(dd::SolverClient* solver);
  /// A play engine was made for a newly opened file: the hooks go onto it.
  void Attach(viewer::CardPlay& play);
  /// A deal was shown from its start. newDeal: another deal or a reload (the deal's analyses
  /// are dropped); false when the same deal is shown again with its state kept.
  void DealShown(bool newDeal);

  /// Asked before each card the user plays: false plays no card (an edit of the bidding grid
  /// was stored instead).
  std::function<bool()> beforeCard;

  /// The engine of the deal on view, or null.
  viewer::CardPlay* Play() const;
  /// The double-dummy side, or null without solver or file.
  dd::DDPlay* DD() const;

  // Commands. Each returns whether anything changed.
  bool ClickCard(int seat, int suit, int rank);
  bool TableClick();
  /// The play keys of the window (arrows, Page Up/Down, Enter, Backspace, Home, ".", "B").
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
  bool ResetDeal();
  bool ActualPlay();
  bool ActualTrick();
  /// Undo: one card, or (wholeTrick) back to the start of the trick.
  bool Undo(bool wholeTrick);
  /// DD Play: one card, or (wholeTrick) to the end of the trick.
  bool DDPlay(bool wholeTrick);
  /// DD Cards: the values of the hand to play on or off (kept in the options).
  void ToggleDDCards();
  bool DDCardsOn() const;

  PlayCommandState Commands() const;
  /// Adds the DD values, the tints and the DD result to what the window paints.
  void Decorate(viewer::TDealDisplay& display) const;

  /// Show DD Tricks: the grid of the recorded play with the non-DD plays marked (built once
  /// per deal, up to 48 solver calls). Nothing when the recorded play names a card that its
  /// player does not hold (the message has been shown).
  std::optional<viewer::DDTricksState> DDTricks();
  /// Save DD play for deal. True when the deal was written (the caller shows it again).
  bool SaveDDPlay();

 signals:
  /// A card went to the table (seat, suit, rank); tinted: it was not double-dummy best.
  void CardPlayed(int seat, int suit, int rank, bool tinted);

 private:
  /// Runs a command on the engine; false without one.
  bool Run(const std::function<void(viewer::CardPlay&)>& command);
  void AfterEachCard();
  bool NotBest(int index) const;

  host::AppState& m_app;
  viewer::TViewerSession& m_viewer;
  dd::SolverClient* m_solver = nullptr;
  viewer::CardPlay* m_play = nullptr;
  std::unique_ptr<dd::DDPlay> m_dd;
  /// Cards played (by index) that were not double-dummy best when they were played.
  std::array<bool, 52> m_notBest{};
  /// CardsPlayed when the DD values were last marked; -1 when they are not known.
  int m_valuesAt = -1;
};

}  // namespace zarvo::gui
