#pragma once

#include <QObject>
#include <functional>

#include "app/app_state.h"
#include "viewer/card_play.h"
#include "viewer/dd_replay.h"
#include "viewer/viewer_session.h"

namespace zarvo::gui {

/// Turns the main window's play clicks and keys into calls of the card-play engine of the deal
/// on view (viewer::CardPlay) and, with the solver library loaded, of its double-dummy side
/// (viewer::DDReplay), and tells the window of each card that goes to the table. What the
/// window paints, DD values and tints included, comes from the viewer's display state.
/// User-interface thread only.
class PlayController : public QObject {
  Q_OBJECT

 public:
  PlayController(app::AppState& app, viewer::TViewerSession& viewer, QObject* parent = nullptr);
  ~PlayController() override;

  /// A play engine was made for a newly opened file: the hooks go onto it.
  void Attach(viewer::CardPlay& play);

  /// Asked before each card the user plays: false plays no card (an edit of the bidding grid
  /// was stored instead).
  std::function<bool()> beforeCard;

  /// The engine of the deal on view, or null.
  viewer::CardPlay* Play() const;
  /// The double-dummy side, or null without solver or file.
  viewer::DDReplay* DD() const;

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

 signals:
  /// A card went to the table (seat, suit, rank); tinted: it was not double-dummy best.
  void CardPlayed(int seat, int suit, int rank, bool tinted);

 private:
  /// Runs a command on the engine; false without one.
  bool Run(const std::function<void(viewer::CardPlay&)>& command);

  app::AppState& m_app;
  viewer::TViewerSession& m_viewer;
  viewer::CardPlay* m_play = nullptr;
};

}  // namespace zarvo::gui
