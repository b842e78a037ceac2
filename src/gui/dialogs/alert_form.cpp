/*
 * Keeps a two-column table of alert numbers and texts. SetAlertNumber labels row k−1 and grows the
 * table to fit, AlertText reads the typed text back, AlertCount counts the labelled rows, and
 * Clear empties the cells and returns to eight rows.
 */
#include "dialogs/alert_form.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace zarvo::gui {

namespace {

constexpr int kInitialRows = 8;

}  // namespace

TAlertForm::TAlertForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("AlertForm");
  setWindowTitle(tr("Alerts"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_alertBox = new QTableWidget(kInitialRows, 2, this);
  m_alertBox->setObjectName("AlertBox");
  m_alertBox->setHorizontalHeaderLabels({tr("#"), tr("Alert")});
  m_alertBox->verticalHeader()->hide();
  m_alertBox->horizontalHeader()->setStretchLastSection(true);
  m_alertBox->setColumnWidth(0, 44);
  // The cell editor is always at hand: typing or clicking a cell edits it at once.
  m_alertBox->setEditTriggers(QAbstractItemView::AllEditTriggers);
  m_alertBox->setToolTip(
      tr("Use \\c \\d \\h  \\s or \\nt  to show trump symbols. Dont exceed the lines width!"));
  layout->addWidget(m_alertBox);
  resize(360, 220);
}

void TAlertForm::SetAlertNumber(int k) {
  if (k < 1) return;
  // Rows only ever grow here: alert 11 on an eight-row table makes it 11 rows, with "(11)" in row
  // 10.
  if (m_alertBox->rowCount() < k) m_alertBox->setRowCount(k);
  m_alertBox->setItem(k - 1, 0, new QTableWidgetItem(QString("(%1)").arg(k)));
  // The text cell is created only when it is absent, so a number written again keeps the text
  // already typed.
  if (m_alertBox->item(k - 1, 1) == nullptr) m_alertBox->setItem(k - 1, 1, new QTableWidgetItem);
}

std::string TAlertForm::AlertText(int k) const {
  // k below 1 or past the last row gives an empty string.
  if (k < 1 || k > m_alertBox->rowCount()) return {};
  const QTableWidgetItem* item = m_alertBox->item(k - 1, 1);
  return item == nullptr ? std::string() : item->text().trimmed().toStdString();
}

int TAlertForm::AlertCount() const {
  int count = 0;
  for (int r = 0; r < m_alertBox->rowCount(); ++r) {
    const QTableWidgetItem* item = m_alertBox->item(r, 0);
    if (item != nullptr && !item->text().isEmpty()) ++count;
  }
  return count;
}

void TAlertForm::Clear() {
  // clearContents empties the cells but keeps the rows, and setRowCount then drops any rows that
  // SetAlertNumber added.
  m_alertBox->clearContents();
  m_alertBox->setRowCount(kInitialRows);
}

}  // namespace zarvo::gui
