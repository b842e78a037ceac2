/*
 * Paints the auction as a four-column table and edits call cells in place. All layout is
 * recomputed from the state on demand. The column width is the widest title, capped name or call
 * over all columns, and each row kind has a fixed height. CellRect, CellAt, sizeHint and
 * paintEvent all derive from these. A double-click only emits EditRequested; BeginEdit opens the
 * editor. FinishEdit writes into a copy of the state and applies it through SetState before
 * emitting EditFinished. Rows 0 and 1 hold titles and names, so the call index is always row minus
 * 2.
 */
#include "controls/bidding_grid.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zarvo::gui {

namespace {

// Point sizes for ScaledFont. The column limits are unscaled units converted through Px.
constexpr qreal kTitleFont = 13, kNameFont = 11, kCallFont = 14;
constexpr qreal kMinColumn = 54, kMaxNameColumn = 92;
const QColor kVulnerable(206, 32, 41);

}  // namespace

BiddingGrid::BiddingGrid(QWidget* parent) : DisplayWidget(parent) {}

void BiddingGrid::SetState(const viewer::BiddingGridState& state) {
  // The whole state is replaced before StateChanged. FinishEdit also writes its edits through
  // here.
  m_state = state;
  StateChanged();
}

void BiddingGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const auto [row, column] = CellAt(event->position());
  // Title and name rows cannot be edited, and a point outside the grid gives column -1. The event
  // is accepted either way.
  if (row >= 2 && column >= 0) emit EditRequested(row, column);
  event->accept();
}

bool BiddingGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_editor && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter ends the edit here; it must not go on to play a card.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FinishEdit();
      return true;
    }
  }
  // Other keys, and events for other objects, go on to the base filter.
  return DisplayWidget::eventFilter(watched, event);
}

void BiddingGrid::BeginEdit(int row, int column) {
  // Finishing first writes any open cell before another opens. Rows below 2 and columns outside
  // 0..3 are then refused.
  FinishEdit();
  if (row < 2 || column < 0 || column > 3) return;
  // The editor is created once and reused, so the filter and the editingFinished connection are
  // installed only that time.
  if (!m_editor) {
    m_editor = new QLineEdit(this);
    m_editor->setObjectName("BidCellEditor");
    m_editor->setAlignment(Qt::AlignCenter);
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { FinishEdit(); });
    m_editor->installEventFilter(this);
  }
  m_editRow = row;
  m_editColumn = column;
  m_editor->setGeometry(CellRect(row, column).toAlignedRect());
  // '!' marks are stripped from the text offered for editing, so the written cell lacks them
  // unless they are typed back.
  m_editor->setText(CellText(row, column).remove('!'));
  m_editor->show();
  m_editor->setFocus();
  m_editor->selectAll();
}

void BiddingGrid::FinishEdit() {
  // This guard also stops re-entry: if hiding the editor moves focus and emits editingFinished,
  // the nested call finds the editor hidden and returns.
  if (!Editing()) return;
  m_editor->hide();
  viewer::BiddingGridState state = m_state;
  const size_t callRow = static_cast<size_t>(m_editRow - 2);
  // Editing past the stored calls grows the list with empty rows. Row 5 with two call rows resizes
  // the list to 4.
  if (state.calls.size() <= callRow) state.calls.resize(callRow + 1);
  state.calls[callRow][m_editColumn] = m_editor->text().trimmed().toStdString();
  // The edit position is cleared before SetState, so any repaint during it sees no edit in
  // progress.
  m_editRow = m_editColumn = -1;
  SetState(state);
  emit EditFinished();
}

void BiddingGrid::HideEditor() {
  if (m_editor) m_editor->hide();
}

bool BiddingGrid::Editing() const {
  return m_editor && !m_editor->isHidden() && m_editRow >= 2;
}

int BiddingGrid::RowCount() const {
  // The row count is at least minRows: minRows 6 with 2 call rows shows 6 rows; with 5 call rows
  // it shows 7.
  return std::max(m_state.minRows, 2 + static_cast<int>(m_state.calls.size()));
}

QString BiddingGrid::CellText(int row, int column) const {
  // An invalid column or a negative row gives an empty string. Call rows beyond the stored calls
  // are blank.
  if (column < 0 || column > 3 || row < 0) return {};
  if (row == 0) return ToQString(m_state.seatTitles[column]);
  if (row == 1) return ToQString(m_state.shortNames[column]);
  const size_t callRow = row - 2;
  return callRow < m_state.calls.size() ? ToQString(m_state.calls[callRow][column]) : QString();
}

qreal BiddingGrid::ColumnWidth() const {
  const QFontMetricsF titles(ScaledFont(kTitleFont, true));
  const QFontMetricsF names(ScaledFont(kNameFont));
  const QFontMetricsF calls(ScaledFont(kCallFont));
  const SuitTextStyle style = TextStyle();
  // The width starts at the minimum and grows to the widest content of any column, so every column
  // has the same width.
  qreal w = Px(kMinColumn);
  for (int c = 0; c < 4; ++c) {
    w = std::max(w, titles.horizontalAdvance(ToQString(m_state.seatTitles[c])) + Px(10));
    // Long names are cut rather than widening the grid beyond reason.
    w = std::max(w, std::min(names.horizontalAdvance(ToQString(m_state.shortNames[c])) + Px(8),
                             Px(kMaxNameColumn)));
  }
  // Every call in every row counts, measured in the suit-symbol style with Px(10) of padding.
  for (const auto& row : m_state.calls)
    for (const std::string& call : row)
      w = std::max(w, SuitTextWidth(calls, ToQString(call), style) + Px(10));
  // The width is rounded up to whole pixels so column edges fall on integers.
  return std::ceil(w);
}

qreal BiddingGrid::RowHeight(int row) const {
  // Each row kind is its font's line height times a fixed factor, rounded up.
  if (row == 0) return std::ceil(QFontMetricsF(ScaledFont(kTitleFont, true)).height() * 1.45);
  if (row == 1) return std::ceil(QFontMetricsF(ScaledFont(kNameFont)).height() * 1.35);
  return std::ceil(QFontMetricsF(ScaledFont(kCallFont)).height() * 1.4);
}

qreal BiddingGrid::RowTop(int row) const {
  qreal top = 0;
  // The height is summed afresh on each call, so the cost grows with the row number.
  for (int r = 0; r < row; ++r) top += RowHeight(r);
  return top;
}

QRectF BiddingGrid::CellRect(int row, int column) const {
  return QRectF(column * ColumnWidth(), RowTop(row), ColumnWidth(), RowHeight(row));
}

std::pair<int, int> BiddingGrid::CellAt(const QPointF& point) const {
  const qreal w = ColumnWidth();
  // Points left of, right of or above the grid miss. A point below the last row falls through to
  // the final miss.
  if (point.x() < 0 || point.x() >= 4 * w || point.y() < 0) return {-1, -1};
  for (int row = 0; row < RowCount(); ++row)
    if (point.y() < RowTop(row) + RowHeight(row)) return {row, static_cast<int>(point.x() / w)};
  return {-1, -1};
}

QSize BiddingGrid::sizeHint() const {
  // The total height is the top of the row just past the last one.
  return PanelSizeHint(4 * ColumnWidth(), RowTop(RowCount()));
}

void BiddingGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = ColumnWidth();
  const int rows = RowCount();
  const QRectF panel(0, 0, 4 * w, RowTop(rows));
  PaintPanel(painter, panel, Qt::white);

  // Title row and name row backgrounds, clipped to the panel's rounded top.
  painter.save();
  QPainterPath clip;
  // The clip is inset half a pixel with radius Px(6), so the title and name fills stay inside the
  // panel's rounded outline.
  clip.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), Px(6), Px(6));
  painter.setClipPath(clip);
  for (int c = 0; c < 4; ++c) {
    // Vulnerable seats get the kVulnerable title fill, and their title text is drawn white below.
    painter.fillRect(CellRect(0, c), m_state.vulnerable[c] ? kVulnerable : Colours().panel2);
    painter.fillRect(CellRect(1, c), Colours().light.lighter(104));
  }
  painter.restore();

  painter.setPen(QPen(QColor(215, 215, 215), 1));
  // Column dividers run the full height. Row lines start at row 2, so the title and name rows get
  // none.
  for (int c = 1; c < 4; ++c) painter.drawLine(QPointF(c * w, 0), QPointF(c * w, panel.bottom()));
  for (int r = 2; r < rows; ++r)
    painter.drawLine(QPointF(0, RowTop(r)), QPointF(panel.right(), RowTop(r)));

  const QFont titleFont = ScaledFont(kTitleFont, true);
  QFont nameFont = ScaledFont(kNameFont);
  nameFont.setItalic(true);
  const QFont callFont = ScaledFont(kCallFont);
  const SuitTextStyle style = TextStyle();
  for (int c = 0; c < 4; ++c) {
    painter.setFont(titleFont);
    painter.setPen(m_state.vulnerable[c] ? QColor(Qt::white) : BandInk());
    painter.drawText(CellRect(0, c), Qt::AlignCenter, CellText(0, c));
    painter.setFont(nameFont);
    painter.setPen(QColor(70, 70, 70));
    // Names are inset Px(3) on each side and cut with an ellipsis at the right, since ColumnWidth
    // caps what a name may claim.
    const QRectF nameCell = CellRect(1, c).adjusted(Px(3), 0, -Px(3), 0);
    painter.drawText(
        nameCell, Qt::AlignCenter,
        QFontMetricsF(nameFont).elidedText(CellText(1, c), Qt::ElideRight, nameCell.width()));
    painter.setFont(callFont);
    painter.setPen(Ink());
    // Every call row is drawn, including blank rows kept by minRows.
    for (int r = 2; r < rows; ++r)
      DrawSuitTextInRect(painter, CellRect(r, c), Qt::AlignCenter, CellText(r, c), style);
  }
}

}  // namespace zarvo::gui
