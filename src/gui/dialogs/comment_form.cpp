/*
 * Shows the comment rows of the deal on view in a one-column table, with the deal's HTML
 * commentary in a text view below when it has any. FillGrid copies files::TComments::Rows into the
 * table, OnItemChanged copies each edit back, and SavePending writes the rows to whatever database
 * the source callback returns at that moment. Saves happen on hide, on losing activation, on
 * Save/Exit and before the next deal loads. The flags m_filling, m_saving, m_leaving and
 * m_rowsSettled stop these paths from writing twice or re-entering each other. Bounds are restored
 * on the first show and stored through a debounce timer.
 */
#include "dialogs/comment_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "window_rect.h"
#include "controls/suit_text.h"
#include "dialogs/help_window.h"
#include "model/bids.h"
#include "settings/color_schemes.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

// Reads one colour of the current scheme. The option is clamped, so an out-of-range setting falls
// back to the first or last scheme. The colour number is 1-based: colour 1 is entry 0.
QColor SchemeColour(const app::AppState& app, int colour) {
  const int scheme = std::clamp(app.options.Options().BackgroundColor, 0,
                                static_cast<int>(settings::kColorSchemes.size()) - 1);
  const settings::TRgb rgb = settings::kColorSchemes[scheme].colors[colour - 1];
  return QColor(rgb.r, rgb.g, rgb.b);
}

/// Rows that name a section are drawn bold in the scheme's window colour; suit symbols, and
/// the escapes "!D" and the like that alert texts are often stored with, are drawn as symbols
/// in their suit colours (the row's text itself stays as stored).
class CommentRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Text colour for section rows. ApplyColours sets it on every load; the constructor also calls
  // it, so it is set before the first paint.
  QColor tagColour;

  // A row with no suit piece gets the stock painting. Otherwise the background, selection and
  // focus are drawn with the text removed. Then each piece is drawn left to right in its own pen,
  // and the rect's left edge moves by the piece's measured width. While a row is selected, every
  // piece uses the highlighted text colour so it stays readable on the selection.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // A piece with strain >= 0 is a suit symbol; the other pieces are plain text.
    const std::vector<SuitTextPiece> pieces = SplitCommentSymbols(o.text);
    const bool hasSymbol = std::any_of(pieces.begin(), pieces.end(),
                                       [](const SuitTextPiece& p) { return p.strain >= 0; });
    if (!hasSymbol) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // Without clearing the text, drawControl would paint the stored text (escapes included) under
    // the coloured pieces.
    o.text.clear();
    QStyle* style = o.widget != nullptr ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    // Text is inset on both sides by the style's focus-frame margin plus one pixel.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget)
                  .adjusted(margin, 0, -margin, 0);
    const bool selected = o.state & QStyle::State_Selected;
    const QColor normal = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setFont(o.font);
    const QFontMetrics metrics(o.font);
    for (const SuitTextPiece& piece : pieces) {
      // In a row wider than the cell, the remaining pieces are skipped once the rect has no width
      // left.
      if (r.width() <= 0) break;
      const bool coloured = piece.strain >= 0 && !selected;
      painter->setPen(coloured ? SuitColour(piece.strain) : normal);
      painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, piece.text);
      r.setLeft(r.left() + metrics.horizontalAdvance(piece.text));
    }
    painter->restore();
  }

 protected:
  // paint calls this too, so the bold font and tag colour also apply on the symbol path. A row
  // counts as a section only if it starts with '[' and has at least three characters: "[N]" is
  // bold, "[" or "[x" is not.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.size() >= 3 && option->text.startsWith('[')) {
      option->font.setBold(true);
      option->palette.setColor(QPalette::Text, tagColour);
    }
  }
};

/// The default commentary style as the text view understands it: the same rules without the
/// quoted values (a quoted colour would paint the page black) and with the last rule closed.
constexpr const char* kDefaultStyleForView =
    "<style>p {margin-top:0; margin-bottom:0;} body {font-family: Consolas, monospace; "
    "font-size: 10pt; background-color: lightgray;} p.header {font-weight: bold; color: navy;}"
    "</style>";

// Only the first copy of the stored default style block is replaced. Commentary with a style of
// its own, or with none, passes through unchanged.
QString HtmlForView(const files::TComments& comments) {
  std::string html = comments.Html();
  const std::string_view style = files::kDefaultCommentStyle;
  const size_t at = html.find(style);
  if (at != std::string::npos) html.replace(at, style.size(), kDefaultStyleForView);
  return QString::fromStdString(html);
}

// Lower limit for the resize in ApplyZoom and for the stored rect in RestoreBounds. RestoreBounds
// also uses kMinWidth to decide whether the space beside the main window is wide enough.
constexpr int kMinWidth = 220;
constexpr int kMinHeight = 140;

}  // namespace

void CommentGrid::CommitEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  // Cell editors are children of the viewport; whichever is open holds the text.
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Only the visible editor holds live text. A hidden leftover editor is not committed, so stale
    // text cannot overwrite a row.
    if (editor->isVisible()) commitData(editor);
  }
}

// A Qt::Tool window floats over its parent. ApplyColours must come last because it reads the
// delegate installed on m_memo.
TCommentForm::TCommentForm(app::AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_app(app), m_comments(app) {
  setObjectName("CommentForm");
  setWindowTitle(tr("Comments"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menu = new QMenuBar(this);
  BuildMenu(menu);
  layout->setMenuBar(menu);

  // Zero rows and one column; FillGrid sets the row count on every load.
  m_memo = new CommentGrid(0, 1, this);
  m_memo->setObjectName("Memo");
  m_memo->horizontalHeader()->hide();
  m_memo->verticalHeader()->hide();
  m_memo->horizontalHeader()->setStretchLastSection(true);
  m_memo->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_memo->setShowGrid(false);
  m_memo->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed lets typing on the current row start editing it straight away.
  m_memo->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  m_memo->setWordWrap(false);
  m_memo->setItemDelegate(new CommentRowDelegate(m_memo));
  layout->addWidget(m_memo, 1);
  // itemChanged also fires while FillGrid adds items; OnItemChanged checks m_filling to ignore
  // those.
  connect(m_memo, &QTableWidget::itemChanged, this, &TCommentForm::OnItemChanged);

  m_browser = new QTextBrowser(this);
  m_browser->setObjectName("HtmlView");
  // Links in commentary open in the user's browser, never inside this view.
  m_browser->setOpenLinks(false);
  // Only http and https links are passed to the host; any other scheme is ignored.
  connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == "http" || url.scheme() == "https") {
      m_app.host.OpenUrl(url.toString().toStdString());
    }
  });
  m_browser->hide();
  layout->addWidget(m_browser, 2);

  // pointSizeF is -1 for a font set in pixels; 10 points is used as the zoom base then.
  m_baseFontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 10;
  // Each move or resize restarts this single-shot timer. The bounds are therefore stored 300 ms
  // after the last change, not on every event.
  m_boundsTimer.setSingleShot(true);
  m_boundsTimer.setInterval(300);
  connect(&m_boundsTimer, &QTimer::timeout, this, &TCommentForm::StoreBounds);
  resize(460, 380);
  ApplyColours();
}

void TCommentForm::BuildMenu(QMenuBar* menu) {
  // Each action is given an object name, so it can be looked up by name.
  auto add = [&](const char* name, const QString& caption, void (TCommentForm::*slot)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
  };
  add("InsertMenu", tr("Insert Row"), &TCommentForm::InsertMenuClick);
  add("DeleteMenu", tr("Delete Row"), &TCommentForm::DeleteMenuClick);
  add("UpMenu", tr("Row Up"), &TCommentForm::UpMenuClick);
  add("DownMenu", tr("Row Down"), &TCommentForm::DownMenuClick);
  add("SaveExitMenu", tr("Save/Exit"), &TCommentForm::SaveExitClick);
  add("HelpMenu", tr("Help"), &TCommentForm::HelpMenuClick);
}

void TCommentForm::SetPlayNotesSaved(std::function<void()> callback) {
  m_comments.onPlayNotesSaved = std::move(callback);
}

// With no open file, the window is hidden and the current rows are kept. Otherwise the previous
// deal's rows are saved first unless LeaveDeal already did. m_rowsSettled is then cleared so the
// next load saves again. Colours are reread because the scheme option may have changed. The first
// row becomes current.
void TCommentForm::LoadComments(const std::string& id) {
  files::TBDB* db = m_database ? m_database() : nullptr;
  if (db == nullptr) {
    hide();
    return;
  }
  if (!m_rowsSettled) SavePending();
  m_rowsSettled = false;
  m_comments.LoadComments(*db, id);
  ApplyColours();
  FillGrid(0);
  m_memo->scrollToTop();
  if (m_comments.HasHtml()) {
    m_browser->setHtml(HtmlForView(m_comments));
  } else {
    m_browser->clear();
  }
  SetCaption();
  ApplyLayout();
  // Whether the window shows follows TComments::ShouldShow. Hiding a visible window here passes
  // through hideEvent, which saves again.
  setVisible(m_comments.ShouldShow());
}

void TCommentForm::AlertClick() {
  // Does nothing while no file is open. Hiding through this toggle runs hideEvent and so saves the
  // rows.
  if (m_database == nullptr || m_database() == nullptr) return;
  setVisible(!isVisible());
}

files::TComments::SaveResult TCommentForm::SavePending() {
  files::TBDB* db = m_database ? m_database() : nullptr;
  // While a save is running, a nested call gets Unchanged. The queued deactivation handler in
  // changeEvent also checks m_saving, so a message box raised by the save cannot start a second
  // one.
  if (db == nullptr || m_saving) return files::TComments::SaveResult::Unchanged;
  // An edit still open in a cell is committed first, so text being typed is part of the save.
  m_memo->CommitEdit();
  m_saving = true;
  const auto result = m_comments.SaveIfChanged(*db);
  m_saving = false;
  return result;
}

void TCommentForm::LeaveDeal() {
  // m_leaving stops SaveAndPlace, reached through hideEvent, from showing the window again for
  // refused rows of the deal being left. m_rowsSettled, set once the save is done, tells the
  // following LoadComments not to save again.
  m_leaving = true;
  if (isVisible()) {
    hide();  // the hide writes the rows
  } else {
    SavePending();
  }
  m_leaving = false;
  m_rowsSettled = true;
}

// Saved hides the window. Invalid while the window is hidden, and not during LeaveDeal, schedules
// a show. Unchanged leaves visibility as it is.
files::TComments::SaveResult TCommentForm::SaveAndPlace() {
  const auto result = SavePending();
  if (result == files::TComments::SaveResult::Saved) {
    hide();
  } else if (result == files::TComments::SaveResult::Invalid && !isVisible() && !m_leaving) {
    // Refused rows stay in view; showing again from inside a hide waits for the next turn.
    QTimer::singleShot(0, this, [this] { show(); });
  }
  return result;
}

void TCommentForm::SaveExitClick() {
  SaveAndPlace();
}

// Every item is replaced. m_filling keeps OnItemChanged from writing the loaded text back into
// Rows. The requested row is clamped: with 5 rows, 7 becomes 4 and -1 becomes 0. NoUpdate moves
// the current cell without selecting it.
void TCommentForm::FillGrid(int currentRow) {
  m_filling = true;
  const int count = static_cast<int>(m_comments.Rows.size());
  m_memo->setRowCount(count);
  for (int r = 0; r < count; ++r) {
    m_memo->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(m_comments.Rows[r])));
  }
  m_filling = false;
  // The current row is where the row commands act; it is not highlighted until clicked.
  if (count > 0) {
    m_memo->setCurrentCell(std::clamp(currentRow, 0, count - 1), 0, QItemSelectionModel::NoUpdate);
  }
}

void TCommentForm::OnItemChanged(QTableWidgetItem* item) {
  // Edits to a row outside Rows' range are dropped.
  if (m_filling || item == nullptr) return;
  const int row = item->row();
  if (row >= 0 && row < static_cast<int>(m_comments.Rows.size())) {
    m_comments.Rows[row] = item->text().toStdString();
  }
}

int TCommentForm::CurrentRow() const {
  // -1 when there is no current cell; the TComments row commands receive it as given.
  return m_memo->currentRow();
}

// The open edit is committed before FillGrid rebuilds the items, which would otherwise lose it.
// The model returns the row to make current. ApplyLayout follows because the row count sets the
// table's height when commentary is shown.
void TCommentForm::InsertMenuClick() {
  m_memo->CommitEdit();
  FillGrid(m_comments.InsertRow(CurrentRow()));
  ApplyLayout();
}

void TCommentForm::DeleteMenuClick() {
  m_memo->CommitEdit();
  FillGrid(m_comments.DeleteRow(CurrentRow()));
  ApplyLayout();
}

// Moving a row keeps the count, so no layout pass is needed.
void TCommentForm::UpMenuClick() {
  m_memo->CommitEdit();
  FillGrid(m_comments.RowUp(CurrentRow()));
}

void TCommentForm::DownMenuClick() {
  m_memo->CommitEdit();
  FillGrid(m_comments.RowDown(CurrentRow()));
}

void TCommentForm::HelpMenuClick() {
  ShowHelp(m_app.host, "comments.html", this);
}

void TCommentForm::SetCaption() {
  // With commentary, the caption comes from HtmlCaption, with "Comments" passed to it. Otherwise
  // the caption reads "Comments # " followed by the deal's ID.
  if (m_comments.HasHtml()) {
    setWindowTitle(QString::fromStdString(m_comments.HtmlCaption(tr("Comments").toStdString())));
  } else {
    setWindowTitle(tr("Comments") + " # " + QString::fromStdString(m_comments.ID()));
  }
}

// The table background uses scheme colour 4 and section rows use colour 3. The cast relies on the
// CommentRowDelegate set in the constructor.
void TCommentForm::ApplyColours() {
  QPalette palette = m_memo->palette();
  palette.setColor(QPalette::Base, SchemeColour(m_app, 4));
  m_memo->setPalette(palette);
  auto* delegate = static_cast<CommentRowDelegate*>(m_memo->itemDelegate());
  delegate->tagColour = SchemeColour(m_app, 3);
}

// Returns at once when the zoom is unchanged, except on the first show, which always sets the
// font. m_zoomApplied starts at 0, so a first show at zoom 0 sets the font but does not resize. If
// ZoomScale gave 1.0 and 1.25, a 460×380 window would become 575×475; the result never goes below
// kMinWidth×kMinHeight.
void TCommentForm::ApplyZoom() {
  const int zoom = m_app.options.Zoom(settings::TZoom::Notes);
  if (zoom == m_zoomApplied && !m_firstShow) return;
  QFont f = font();
  f.setPointSizeF(m_baseFontSize * ZoomScale(zoom));
  setFont(f);
  if (zoom != m_zoomApplied) {
    const double ratio = ZoomScale(zoom) / ZoomScale(m_zoomApplied);
    resize(std::max(kMinWidth, static_cast<int>(width() * ratio)),
           std::max(kMinHeight, static_cast<int>(height() * ratio)));
  }
  m_zoomApplied = zoom;
}

// Rows are the font height plus 6 pixels. With commentary, the table height is capped at what its
// rows need, but never above the larger of two rows or 3/5 of the window. For example, 4 rows of
// 20 px with a 1 px frame need 82 px. In a 380 px window the cap is max(40, 228) = 228, so the
// table gets 82 px and the commentary the rest.
void TCommentForm::ApplyLayout() {
  const int rowHeight = m_memo->fontMetrics().height() + 6;
  m_memo->verticalHeader()->setDefaultSectionSize(rowHeight);
  if (m_comments.HasHtml()) {
    // The rows take what they need (up to most of the window); the commentary the rest.
    const int shownRowHeight = m_memo->rowCount() > 0 ? m_memo->rowHeight(0) : rowHeight;
    const int needed = m_memo->rowCount() * shownRowHeight + 2 * m_memo->frameWidth();
    m_memo->setMaximumHeight(std::min(needed, std::max(rowHeight * 2, height() * 3 / 5)));
    m_browser->show();
  } else {
    m_memo->setMaximumHeight(QWIDGETSIZE_MAX);
    m_browser->hide();
  }
}

// A stored rect takes precedence. Without one, the window keeps its size and goes to the right of
// the main window, narrowed if needed, or over its lower-right corner.
void TCommentForm::RestoreBounds() {
  if (RestoreWindowRect(*this, m_app.options, settings::TWindow::Comments,
                        QSize(kMinWidth, kMinHeight))) {
    return;
  }
  // A file that never stored this window: keep our size and stand beside the main window, or
  // inside its right edge when the screen has no room.
  const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
  // Without a parent window or a screen, the window stays where Qt put it.
  const QScreen* s = main ? main->screen() : screen();
  if (main == nullptr || s == nullptr) return;
  const QRect frame = main->frameGeometry();
  const QRect room = s->availableGeometry();
  // The window goes a third of the way down the main window's frame, moved up if it would leave
  // the screen. The max keeps clamp's upper bound at or above its lower bound when the window is
  // taller than the available area.
  const int y = std::clamp(frame.top() + frame.height() / 3, room.top(),
                           std::max(room.top(), room.bottom() - height()));
  // Example: main frame right edge 1000, width 460, screen right 1919. Since 1461 <= 1919, the
  // window is placed at x = 1001.
  if (frame.right() + 1 + width() <= room.right()) {
    move(frame.right() + 1, y);
    return;
  }
  // Less room: narrower, still beside it, as long as the rows stay readable.
  const int beside = room.right() - frame.right();
  // Example: frame right 1600, screen right 1919 gives 319 >= 280. The window becomes 319 px wide
  // at x = 1601, so its right edge meets the screen's.
  if (beside >= kMinWidth + 60) {
    resize(beside, height());
    move(frame.right() + 1, y);
    return;
  }
  // Inside, a smaller window over the bottom-right corner covers the least of the table.
  resize(std::min(width(), 330), std::min(height(), 230));
  // The window is shrunk to at most 330×230 and sits 12 px inside the main window's right edge and
  // 60 px above its bottom. It is never placed left of or above the available area.
  const QRect inner = main->geometry();
  move(std::max(room.left(), inner.right() - width() - 12),
       std::max(room.top(), inner.bottom() - height() - 60));
}

void TCommentForm::StoreBounds() {
  // Nothing is stored until the first show has placed the window.
  if (!m_firstShow) StoreWindowRect(*this, m_app.options, settings::TWindow::Comments);
}

// Spontaneous shows, such as the system restoring a minimised window, change nothing. ApplyZoom
// runs before RestoreBounds so that a stored rect overrides the zoom's resize. ApplyLayout comes
// last so it sees the final height.
void TCommentForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  SetCaption();
  ApplyZoom();
  if (m_firstShow) RestoreBounds();
  ApplyLayout();
  m_firstShow = false;
}

void TCommentForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  // A pending timer is stopped and the bounds are stored at once, before SaveAndPlace can queue a
  // show again.
  m_boundsTimer.stop();
  StoreBounds();
  SaveAndPlace();
}

void TCommentForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) SetCaption();
  // Only a visible window that has just lost activation continues past here.
  if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible()) return;
  // Leaving the window writes the rows; message boxes wait until the focus change is done.
  QTimer::singleShot(0, this, [this] {
    // The handler checks again because, one turn later, the window may be active again, hidden, or
    // already saving.
    if (!isActiveWindow() && isVisible() && !m_saving) SaveAndPlace();
  });
}

void TCommentForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Moves made during the first show (RestoreBounds) or while hidden do not start a store.
  if (!m_firstShow && isVisible()) m_boundsTimer.start();
}

void TCommentForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
  if (!m_firstShow && isVisible()) m_boundsTimer.start();
}

void TCommentForm::keyReleaseEvent(QKeyEvent* event) {
  // Zoom keys step the Notes zoom option and relayout; any other key goes to the base class.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::Notes)) {
    ApplyZoom();
    ApplyLayout();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

}  // namespace zarvo::gui
