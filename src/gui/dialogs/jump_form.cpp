/*
 * Builds the Jump to deal dialog: two line edits with OK and Cancel. IDText and DateText return
 * the raw texts for the caller to read after exec.
 */
#include "dialogs/jump_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarvo::gui {

TJumpForm::TJumpForm(QWidget* parent) : QDialog(parent) {
  setObjectName("JumpForm");
  setWindowTitle(tr("Jump to deal"));
  m_id = new QLineEdit;
  m_id->setObjectName("GameIDEdit");
  m_id->setMaxLength(6);
  // The pattern accepts zero to six digits, so an empty ID stays acceptable and letters cannot be
  // typed; setMaxLength enforces the same limit.
  m_id->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), m_id));
  m_date = new QLineEdit;
  m_date->setObjectName("DateEdit");
  // The date has only a length limit and a placeholder, with no validator, so any ten characters
  // can be entered.
  m_date->setMaxLength(10);
  m_date->setPlaceholderText("yyyy.mm.dd");

  auto* form = new QFormLayout;
  form->addRow(tr("Go to Game ID"), m_id);
  form->addRow(tr("Go to Date"), m_date);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  m_id->setFocus();
}

QString TJumpForm::IDText() const {
  return m_id->text();
}

QString TJumpForm::DateText() const {
  return m_date->text();
}

}  // namespace zarvo::gui
