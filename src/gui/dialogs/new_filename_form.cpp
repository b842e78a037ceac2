/*
 * Shows the files to merge and an edit for the new file's name. The table is a read-only view of
 * files::TMergeGrid's rows and is refilled from them after every header click has the grid
 * re-sort. The grid is held by reference, so the order left by those clicks stays with the caller.
 * Run returns the trimmed name on OK and nothing when the dialog is cancelled.
 */
#include "dialogs/new_filename_form.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarvo::gui {

TNewFilename::TNewFilename(files::TMergeGrid& grid, const std::string& proposedName,
                           QWidget* parent)
    : QDialog(parent), m_grid(grid) {
  setObjectName("NewFilename");
  setWindowTitle(tr("File name ?"));
  m_table = new QTableWidget(0, 5);
  m_table->setObjectName("MergeGrid");
  m_table->setHorizontalHeaderLabels(
      {tr("File"), tr("Deals"), tr("Date"), QStringLiteral("Path"), tr("Bottom Player")});
  // Each row still fills the path cell, but the column stays hidden; the column indexes follow the
  // files::mc constants.
  m_table->setColumnHidden(files::mcPath, true);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionMode(QAbstractItemView::NoSelection);
  m_table->setFocusPolicy(Qt::NoFocus);
  m_table->verticalHeader()->hide();
  // A header click goes to the grid's ClickColumn, which decides the new order; Fill then redraws
  // the rows in the order the grid now holds.
  m_table->horizontalHeader()->setSectionsClickable(true);
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_table->horizontalHeader()->setStretchLastSection(true);
  connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    m_grid.ClickColumn(column);
    Fill();
  });

  m_name = new QLineEdit(QString::fromStdString(proposedName));
  m_name->setObjectName("NameEdit");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table);
  layout->addWidget(new QLabel(tr("Name of new merged file")));
  layout->addWidget(m_name);
  layout->addWidget(buttons);
  resize(640, 360);
  Fill();
}

void TNewFilename::Fill() {
  // setRowCount matches the table to the grid's row count. Each cell gets a new item, and setItem
  // deletes any item that was already there.
  m_table->setRowCount(static_cast<int>(m_grid.rows.size()));
  for (int row = 0; row < static_cast<int>(m_grid.rows.size()); ++row) {
    const files::TMergeFileInfo& info = m_grid.rows[row];
    const QString cells[5] = {QString::fromStdString(info.title), QString::number(info.deals),
                              QString::fromStdString(info.date), QString::fromStdString(info.path),
                              QString::fromStdString(info.bottomPlayer)};
    for (int column = 0; column < 5; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      // Only the deal count is right-aligned, as a number.
      if (column == files::mcDeals) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_table->setItem(row, column, item);
    }
  }
}

std::string TNewFilename::FileName() const {
  // The text is trimmed, so a name made only of spaces gives an empty string.
  return m_name->text().trimmed().toStdString();
}

std::optional<std::string> TNewFilename::Run(QWidget* parent, files::TMergeGrid& grid,
                                             const std::string& proposedName) {
  TNewFilename dialog(grid, proposedName, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.FileName();
}

}  // namespace zarvo::gui
