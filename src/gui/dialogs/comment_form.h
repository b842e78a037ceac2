#pragma once

#include <QPointer>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "files/comments.h"

class QMenuBar;

namespace zarvo::gui {

/// The one-column list of comment rows; can hand an open cell editor's text to the model.
class CommentGrid : public QTableWidget {
  Q_OBJECT

 public:
  using QTableWidget::QTableWidget;
  /// Stores the text of a cell being edited (the window is about to save or lose focus).
  void CommitEdit();
};

/// The comment window ("Comments"): the alerts, play notes and comments of the deal on view
/// as an editable list of rows, with the deal's HTML commentary rendered below them. Created
/// once with the main window (its parent, which it stays on top of) and shown and hidden for
/// the whole run; the rows always belong to the deal last loaded and are written back when the
/// window loses the focus or is hidden (files::TComments holds the rules).
class TCommentForm : public QWidget {
  Q_OBJECT

 public:
  explicit TCommentForm(app::AppState& app, QWidget* parent = nullptr);

  /// Where rows are read from and written to: the open file, or null when none is open.
  /// Asked at every load and save, so a file that was replaced is never written.
  void SetDatabaseSource(std::function<files::TBDB*()> source) { m_database = std::move(source); }
  /// Called after every save that reached the file (the open file reloads its play notes).
  void SetPlayNotesSaved(std::function<void()> callback);

  /// LoadComments for deal id of the open file: changed rows of the previous deal are written
  /// first; the window is then shown when the option ShowComments is on and the deal has
  /// something to show, and hidden otherwise.
  void LoadComments(const std::string& id);
  /// Hide/Show Bidding Notes (F1): toggles the window when a file is open.
  void AlertClick();
  /// Writes changed rows now (before the open file is closed or replaced).
  files::TComments::SaveResult SavePending();
  /// The main window is about to show another deal: the window is hidden and changed rows
  /// are written once; the LoadComments that follows does not try them again, and refused
  /// rows do not bring the window back (they belong to the deal being left).
  void LeaveDeal();

  files::TComments& Comments() { return m_comments; }
  CommentGrid* Memo() { return m_memo; }
  QTextBrowser* Browser() { return m_browser; }

  // Menu commands.
  void InsertMenuClick();
  void DeleteMenuClick();
  void UpMenuClick();
  void DownMenuClick();
  /// "Save/Exit": with changed rows saves them and hides the window when every row was
  /// accepted; unchanged rows leave everything as it is.
  void SaveExitClick();
  void HelpMenuClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void BuildMenu(QMenuBar* menu);
  void FillGrid(int currentRow);
  void ApplyColours();
  /// FormResize: a pending zoom, then the HTML view shown exactly when there is commentary.
  void ApplyLayout();
  void ApplyZoom();
  void RestoreBounds();
  void StoreBounds();
  /// SaveMemo when the rows changed, the window then hidden after a clean save and kept
  /// visible otherwise.
  files::TComments::SaveResult SaveAndPlace();
  void OnItemChanged(QTableWidgetItem* item);
  int CurrentRow() const;
  void SetCaption();

  app::AppState& m_app;
  files::TComments m_comments;
  std::function<files::TBDB*()> m_database;
  CommentGrid* m_memo = nullptr;
  QTextBrowser* m_browser = nullptr;
  QTimer m_boundsTimer;
  bool m_firstShow = true;
  bool m_saving = false;
  bool m_filling = false;
  /// LeaveDeal has written (or tried to write) the rows; the next load does not.
  bool m_rowsSettled = false;
  bool m_leaving = false;
  /// Zoom value last applied to the window (0 at creation).
  int m_zoomApplied = 0;
  double m_baseFontSize = 0;
};

}  // namespace zarvo::gui
