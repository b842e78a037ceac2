/*
 * Carries out the core's UiHost requests with Qt. Message boxes and Yes/No questions are parented
 * to m_parent and titled with the application name. The native save dialog, the override cursor,
 * the clipboard and the desktop URL handler cover the rest. Progress and progress colour go to the
 * callbacks the owner installs and are dropped while none is set. Two free helpers turn the core's
 * file filters and line breaks into the forms Qt expects.
 */
#include "qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

namespace zarvo::gui {

// Reads the filter as caption/pattern pairs: "Text|*.txt|Bridge|*.pbn;*.lin" gives "Text
// (*.txt);;Bridge (*.pbn *.lin)". A trailing caption without patterns is dropped by the i + 1
// bound.
QString QtFileFilter(const std::string& filter) {
  const QStringList parts = ToQString(filter).split('|');
  if (parts.size() < 2) return ToQString(filter);
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << parts[i] + " (" + patterns + ")";
  }
  return filters.join(";;");
}

QString MessageText(const std::string& text) {
  std::string lines;
  // The output is never longer than the input, since a pair of breaks becomes a single one.
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      lines += c;
      continue;
    }
    // Each lone CR or LF becomes one LF; "a\r\n\r\nb" gives two breaks, and "\n\n" also stays two
    // because the pair check needs two different characters.
    lines += '\n';
    // A CR LF or LF CR pair is one break.
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c)
      ++i;
  }
  return ToQString(lines);
}

void QtHost::ShowMessage(const std::string& text) {
  QMessageBox::information(m_parent, QApplication::applicationName(), MessageText(text));
}

// Only an explicit Yes returns true; any other way of closing the box counts as No.
bool QtHost::AskYesNo(const std::string& text) {
  return QMessageBox::question(m_parent, QApplication::applicationName(), MessageText(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtHost::ChooseSaveFile(const host::SaveFileRequest& request) {
  QString start = ToQString(request.folder);
  // Joining folder and name preselects the proposed name in the starting folder; with no name the
  // dialog simply opens in the folder.
  if (!request.proposedName.empty()) start += "/" + ToQString(request.proposedName);
  // Every caller asks about an existing file itself (replace, append or another name).
  QString path =
      QFileDialog::getSaveFileName(m_parent, QString(), start, QtFileFilter(request.filter),
                                   nullptr, QFileDialog::DontConfirmOverwrite);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void QtHost::SetProgress(int position, int maximum, const std::string& status) {
  // Progress is dropped while no sink is installed.
  if (progressSink) progressSink(position, maximum, ToQString(status));
}

void QtHost::SetProgressColour(host::ProgressColour colour) {
  if (progressColourSink) progressColourSink(colour);
}

void QtHost::ProcessEvents() {
  QCoreApplication::processEvents();
}

void QtHost::SetBusy(bool busy) {
  // Each SetBusy(true) pushes onto Qt's override cursor stack, so calls must pair with
  // SetBusy(false) or the wait cursor stays.
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void QtHost::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(ToQString(url)));
}

void QtHost::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string QtHost::ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

}  // namespace zarvo::gui
