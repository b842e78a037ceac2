/*
 * Builds the new-version notice from a settings::TNewVersionNotice. The caption becomes the window
 * title, two labels give the versions, and the download address is shown as a rich-text link.
 * Activating the link calls the host's OpenUrl with the notice's address rather than with the text
 * the signal carries, and OK accepts the dialog.
 */
#include "dialogs/new_version_form.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarvo::gui {

TNewVersionForm::TNewVersionForm(app::AppState& app, const settings::TNewVersionNotice& notice,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName("NewVersionForm");
  setModal(true);
  setWindowTitle(QString::fromStdString(notice.caption));
  auto* version = new QLabel(tr("Version") + QStringLiteral(" ") +
                             QString::fromStdString(notice.versionLine.substr(
                                 std::min(notice.versionLine.size(), std::size_t{8}))));
  version->setObjectName("VersionLine");
  auto* available = new QLabel(QString::fromStdString(notice.publishedVersion) +
                               QStringLiteral(" ") + tr("Now available for download at"));
  available->setObjectName("Available");
  const QString url = QString::fromStdString(notice.url);
  // The address is HTML-escaped for both the href and the shown text, so characters such as '&' or
  // '<' cannot break the label's markup.
  m_link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
  m_link->setObjectName("Link");
  m_link->setTextFormat(Qt::RichText);
  m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(m_link, &QLabel::linkActivated, this,
          [&app, url](const QString&) { app.host.OpenUrl(url.toStdString()); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(version);
  layout->addWidget(available);
  layout->addWidget(m_link);
  layout->addWidget(buttons);
}

}  // namespace zarvo::gui
