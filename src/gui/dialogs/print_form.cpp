/*
 * Shows the sheet that print::TDealSheet lays out in a scrollable view and drives it from a menu
 * bar. The constructor creates the layout with translated words and the printing options, then
 * hands it the deal list and the seat function. The first show restores the window rectangle,
 * fills the sheet and calls ShowSheet. Every command that changes the layout calls ShowSheet again
 * to refresh the caption, the view and the paging actions. Printing, the preview and the
 * spreadsheet export all read m_layout->Sheet().
 */
#include "dialogs/print_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>

#include "window_rect.h"
#include "controls/sheet_painter.h"
#include "dialogs/print_options.h"
#include "files/file_session.h"
#include "print/sheet_file.h"

namespace zarvo::gui {

namespace {

QString ToQString(const std::string& text) {
  // Decodes the text as UTF-8 with its explicit length, so the bytes are not read up to a
  // terminator.
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

TPrintForm::TPrintForm(app::AppState& app, files::TBridgeINI& session,
                       std::vector<std::string> ids,
                       std::function<int(const files::TFillRecord&)> bottomSeat, QWidget* parent)
    : QDialog(parent), m_app(app), m_session(session) {
  setObjectName("PrintForm");
  setWindowTitle(tr("Bridge Formatter"));
  m_layout =
      std::make_unique<print::TDealSheet>(app, session, Words(), app.options.Options().Printing);
  m_layout->bottomSeat = std::move(bottomSeat);
  m_layout->SetDealList(std::move(ids));

  auto* menu = new QMenuBar(this);
  // Gives each menu action an object name, so Action() can find it through findChild.
  auto add = [this, menu](const char* name, const QString& caption, auto slot) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  add("Options", tr("Options"), [this] { OptionsClick(); });
  add("CopytoXLS", tr("Copy to spreadsheet"), [this] { CopytoXLSClick(); });
  m_prior = add("Prior25", tr("Prior 25"), [this] { Prior25Click(); });
  m_next = add("Next25", tr("Next 25"), [this] { Next25Click(); });
  // Starts disabled; ShowSheet enables it when the layout reports another page of deals.
  m_next->setEnabled(false);
  add("Print", tr("Print"), [this] { PrintClick(); });
  add("PrintPreview", tr("Print Preview"), [this] { PreviewClick(); });

  m_view = new SheetView;
  m_scroll = new QScrollArea;
  m_scroll->setObjectName("GridScroll");
  m_scroll->setWidget(m_view);
  m_scroll->setBackgroundRole(QPalette::Base);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menu);
  layout->addWidget(m_scroll);
  resize(900, 700);
}

TPrintForm::~TPrintForm() = default;

print::TSheetWords TPrintForm::Words() const {
  // Rebuilt on each call, so it follows the current notation. Texts are translated in the
  // "TPrintForm" context.
  return print::TSheetWords::Make(m_app.notation, [](const std::string& text) {
    return QCoreApplication::translate("TPrintForm", text.c_str()).toStdString();
  });
}

QAction* TPrintForm::Action(const char* name) const {
  return findChild<QAction*>(name);
}

void TPrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filling happens on the first show only; hiding and showing the window again keeps the current
  // page.
  if (!m_shown) FormShow();
}

void TPrintForm::FormShow() {
  m_shown = true;
  RestoreWindowRect(*this, m_app.options, settings::TWindow::PrintDeals, QSize(300, 200));
  m_layout->FillFirst();
  ShowSheet();
}

void TPrintForm::ShowSheet() {
  setWindowTitle(ToQString(m_layout->Caption()));
  m_view->SetSheet(&m_layout->Sheet());
  // The paging actions follow the layout's state after every refill or page step.
  m_next->setEnabled(m_layout->NextEnabled());
  m_prior->setEnabled(m_layout->PriorEnabled());
}

void TPrintForm::OptionsClick() {
  TPrintOptions dialog(m_app, this);
  // Any result other than OK leaves the sheet untouched. On OK the layout takes the options just
  // written and is filled again with FillFirst, as on the first show.
  if (dialog.exec() != TPrintOptions::kResultOk) return;
  m_layout->SetOptions(m_app.options.Options().Printing);
  m_layout->FillFirst();
  ShowSheet();
}

void TPrintForm::Prior25Click() {
  m_layout->Prior25();
  ShowSheet();
}

void TPrintForm::Next25Click() {
  // Next25 runs only while the layout reports more deals.
  if (!m_layout->NextEnabled()) return;
  m_layout->Next25();
  ShowSheet();
}

void TPrintForm::CopytoXLSClick() {
  host::SaveFileRequest request;
  // The proposed name is the file part of SQLFileName, or of SQLPath when SQLFileName is empty,
  // passed through RemoveFileEXT.
  request.proposedName = files::RemoveFileEXT(std::filesystem::path(m_session.SQLFileName.empty()
                                                                        ? m_session.SQLPath
                                                                        : m_session.SQLFileName)
                                                  .filename()
                                                  .string());
  request.folder = m_app.options.Options().InitDir;
  // With no InitDir set, the dialog starts in the documents folder.
  if (request.folder.empty()) request.folder = m_app.options.Folders().documents.string();
  // The filter is a string of caption and pattern pairs joined by "|": one pair for .ods and one
  // for .xlsx.
  request.filter =
      (tr("Open Office Calc") + "|*.ods|" + tr("Excel File") + "|*.xlsx").toStdString();
  const auto chosen = m_app.host.ChooseSaveFile(request);
  // A cancelled save dialog writes nothing.
  if (!chosen) return;
  print::CopySheetToFile(m_layout->Sheet(), *chosen, m_app.host, Words());
}

void TPrintForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(m_layout->Title()));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Keeps the host's busy state for the length of the painting.
  host::BusyScope busy(m_app.host);
  PaintSheetPages(printer, m_layout->Sheet(), ToQString(m_layout->Title()));
}

void TPrintForm::PreviewClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Print Preview"));
  // The preview asks for pages on each paintRequested, so it always paints the current sheet.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
    PaintSheetPages(*p, m_layout->Sheet(), ToQString(m_layout->Title()));
  });
  dialog.exec();
}

void TPrintForm::keyReleaseEvent(QKeyEvent* event) {
  // Escape is handled on release and goes to reject; every other key goes to QDialog.
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TPrintForm::done(int result) {
  // The rectangle is stored only after the first show, because FormShow is where it was restored.
  if (m_shown) StoreWindowRect(*this, m_app.options, settings::TWindow::PrintDeals);
  QDialog::done(result);
}

}  // namespace zarvo::gui
