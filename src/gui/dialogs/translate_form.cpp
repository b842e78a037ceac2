/*
 * Shows a notice about the current language's translation file, with a box that records in the
 * option Nomsg whether to show it again. FormShow fills the text from the language table entry at
 * m_app.language, the language file in use and the data folder's languages folder. It then sets
 * the box without emitting toggled. After that, each toggle goes to MsgClick, which writes Nomsg
 * through the options.
 */
#include "dialogs/translate_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/language.h"
#include "settings/language_list.h"
#include "settings/option.h"

namespace zarvo::gui {

TTranslateForm::TTranslateForm(app::AppState& app, QWidget* parent) : QDialog(parent), m_app(app) {
  setObjectName("TranslateForm");
  setWindowTitle(tr("Translation Help"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(tr("Zarvo Translations"), this);
  heading->setObjectName("Heading");
  QFont font = heading->font();
  // The heading is one and a half times the label's default size, in bold.
  font.setPointSizeF(font.pointSizeF() * 1.5);
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);
  m_text = new QLabel(this);
  m_text->setObjectName("NoticeText");
  m_text->setWordWrap(true);
  // Selectable, so the file paths can be copied.
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_text->setMinimumWidth(460);
  layout->addWidget(m_text);
  m_msg = new QCheckBox(tr("Please don't show the message again"), this);
  m_msg->setObjectName("Msg");
  layout->addWidget(m_msg);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_msg, &QCheckBox::toggled, this, &TTranslateForm::MsgClick);
  FormShow();
}

void TTranslateForm::FormShow() {
  // The language name is taken from kLanguages at index m_app.language.
  const QString language =
      QString::fromUtf8(settings::kLanguages[m_app.language].name.data(),
                        static_cast<int>(settings::kLanguages[m_app.language].name.size()));
  const QString file = QString::fromStdString(app::CurrentLanguageFile(m_app).string());
  const QString own =
      QString::fromStdString((m_app.options.Folders().data / app::kLanguagesFolderName).string());
  m_text->setText(
      tr("Zarvo's texts in %1 come from the translation file\n%2\n\n"
         "It has not been reviewed by a native bridge player yet. Please correct it with a "
         "free PO editor (Poedit, for example) and send the file, or single corrections, to "
         "the maker of Zarvo; a corrected copy in %3 is used in place of the program's own. "
         "Suggestions of every kind are welcome too.")
          .arg(language, file, own));
  // Without the blocker, setting the box here would fire MsgClick and write Nomsg just because the
  // window opened.
  const QSignalBlocker quiet(m_msg);
  m_msg->setChecked(settings::NomsgHas(m_app.options.Options().Nomsg, m_app.language));
}

void TTranslateForm::MsgClick(bool checked) {
  const int language = m_app.language;
  // The language is captured by value, so the change uses the index that was current at the click.
  m_app.options.Change([language, checked](settings::TOption& o) {
    o.Nomsg = settings::NomsgWith(o.Nomsg, language, checked);
  });
}

}  // namespace zarvo::gui
