/*
 * Builds and runs the download dialog: a felt-coloured window holding a hand-list panel, a
 * web-results panel, a PBN address panel and a panel of extra links. BuildWindow creates the
 * widgets once, and FormShow fills them from web::ShowDownloadForm. Each button passes its fields
 * to a web function and closes the dialog as opened when that function reports success. Every
 * close goes through done, which saves the folder, period and month choice and stores the window
 * rectangle. On the first show and on zoom keys, the base font is scaled and the minimum height
 * raised so the panels still fit.
 */
#include "dialogs/bbo_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "window_rect.h"
#include "controls/table_colours.h"
#include "qt_host.h"
#include "settings/folders.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

constexpr int kMinimumHeight = 493;

void SetFace(QPushButton* button, const QColor& colour) {
  QPalette p = button->palette();
  p.setColor(QPalette::Button, colour);
  p.setColor(QPalette::ButtonText, Qt::white);
  button->setPalette(p);
  button->setAutoFillBackground(true);
  // colour.name() gives the "#rrggbb" form that the style sheet takes; the sheet also sets bold
  // white text and padding.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; "
                                       "font-weight: bold; padding: 6px; }")
                            .arg(colour.name()));
}

QGroupBox* Panel(const QString& name, const QString& title, const QColor& colour) {
  auto* panel = new QGroupBox(title);
  panel->setObjectName(name);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, colour);
  // The Window colour is painted only because autoFillBackground is on; without it the group box
  // would show the felt behind it.
  panel->setPalette(p);
  panel->setAutoFillBackground(true);
  return panel;
}

}  // namespace

TBBOForm::TBBOForm(app::AppState& app, QWidget* parent, web::HandListFetch fetch)
    : QDialog(parent), m_app(app), m_fetch(std::move(fetch)) {
  // The default fetch only opens the address in the browser, ignores its second argument and
  // reports success; a caller can pass a different fetch instead.
  if (!m_fetch) {
    // The user's browser carries the login; it saves the list into the download folder.
    m_fetch = [this](const std::string& url, const std::string&) {
      m_app.host.OpenUrl(url);
      return true;
    };
  }
  setObjectName("BBOForm");
  setWindowTitle(tr("Download recent deals"));
  // pointSizeF is −1 for a font sized in pixels, so 9 points serves as the base then.
  m_baseFontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 9.0;
  BuildWindow();
  // FormShow looks buttons up by id, so it has to run after BuildWindow has created them.
  FormShow();
}

void TBBOForm::BuildWindow() {
  const TableColours colours = ColoursOfScheme(m_app.options.Options().BackgroundColor);
  QPalette back = palette();
  back.setColor(QPalette::Window, colours.felt);
  setPalette(back);
  setAutoFillBackground(true);
  // The width is fixed, so only the height can follow the zoom.
  setFixedWidth(952);
  setMinimumHeight(kMinimumHeight);

  // The hand list of the service.
  QGroupBox* bbo = Panel("BBOPanel", tr("BBO hand records"), colours.panel);
  auto* bboGrid = new QGridLayout(bbo);
  auto* logo = new QPushButton(tr("BBO"));
  logo->setObjectName("BBOBut");
  SetFace(logo, QColor(99, 156, 199));
  connect(logo, &QPushButton::clicked, this,
          [this] { m_app.host.OpenUrl(m_app.web.Rebase(m_app.web.service)); });
  bboGrid->addWidget(logo, 0, 0);
  auto* folderLabel = new QLabel(tr("Download folder"));
  bboGrid->addWidget(folderLabel, 0, 1);
  m_folder = new QLineEdit;
  m_folder->setObjectName("DLFedit");
  bboGrid->addWidget(m_folder, 0, 2, 1, 2);
  auto* getFolder = new QPushButton(tr("Get Downloads Folder"));
  getFolder->setObjectName("GetDLBtn");
  connect(getFolder, &QPushButton::clicked, this, [this] { DefaultBtnClick(); });
  bboGrid->addWidget(getFolder, 0, 4);

  auto* periodBox = new QGroupBox(tr("Period to download"));
  periodBox->setObjectName("Period");
  auto* periodGrid = new QGridLayout(periodBox);
  m_period = new QButtonGroup(this);
  // Button ids equal their index, which FormShow's button(i) and the checkedId reads depend on.
  // The buttons fill columns of five: id 7 goes to row 2, column 1.
  for (int i = 0; i < web::kPeriodCount; ++i) {
    auto* item = new QRadioButton;
    item->setObjectName(QStringLiteral("Period%1").arg(i));
    m_period->addButton(item, i);
    periodGrid->addWidget(item, i % 5, i / 5);
  }
  bboGrid->addWidget(periodBox, 1, 0, 3, 2);

  auto* monthBox = new QGroupBox(tr("Month name in file name"));
  monthBox->setObjectName("MonthName");
  auto* monthRow = new QHBoxLayout(monthBox);
  m_monthName = new QButtonGroup(this);
  const QStringList yesNo = {tr("Yes"), tr("No")};
  // Id 0 is "Yes" and id 1 is "No", so a month-name flag of true matches id 0 throughout the file.
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(yesNo[i]);
    m_monthName->addButton(item, i);
    monthRow->addWidget(item);
  }
  bboGrid->addWidget(monthBox, 1, 2);

  auto* nameLabel = new QLabel(tr("BBO Name"));
  bboGrid->addWidget(nameLabel, 2, 2);
  m_names = new QComboBox;
  m_names->setObjectName("BBOList");
  m_names->setEditable(true);
  // NoInsert stops the combo from adding a typed name itself; the list is rebuilt from the options
  // after Get Results.
  m_names->setInsertPolicy(QComboBox::NoInsert);
  bboGrid->addWidget(m_names, 2, 3);
  m_getResults = new QPushButton(tr("Get Results"));
  m_getResults->setObjectName("GetBBOHands");
  // As the default button, Get Results takes Return anywhere in the dialog, except in the PBN
  // field, whose filter takes it first.
  m_getResults->setDefault(true);
  connect(m_getResults, &QPushButton::clicked, this, [this] { GetBBOHandsBtnClick(); });
  bboGrid->addWidget(m_getResults, 2, 4);
  m_blankName = new QLabel(tr(web::kBlankNameMessage));
  m_blankName->setObjectName("BlankName");
  m_blankName->hide();
  bboGrid->addWidget(m_blankName, 3, 3);
  auto* hint =
      new QLabel(tr("Zarvo will open your browser to download BBO files but you will "
                    "have to close the browser."));
  hint->setObjectName("Label2");
  hint->setWordWrap(true);
  bboGrid->addWidget(hint, 3, 2, 1, 3);

  // The web imports.
  QGroupBox* acbl = Panel("ACBLPanel", tr("ACBL Live results"), colours.panel);
  auto* acblGrid = new QGridLayout(acbl);
  auto* acblBut = new QPushButton(tr("ACBL Live"));
  acblBut->setObjectName("ACBLLiveBut");
  SetFace(acblBut, QColor(0, 82, 155));
  connect(acblBut, &QPushButton::clicked, this, [this] { m_app.host.OpenUrl(web::kAcblLiveSite); });
  acblGrid->addWidget(acblBut, 0, 0);
  m_url = new QLineEdit;
  m_url->setObjectName("URLEdit");
  m_url->setPlaceholderText(tr("Paste URL here"));
  m_url->setClearButtonEnabled(true);
  acblGrid->addWidget(m_url, 0, 1, 1, 3);
  struct AcblButton {
    const char* name;
    QString group;
    QString caption;
    web::ImportKind kind;
  };
  const AcblButton acblButtons[] = {
      {"ACBLRecapScores", tr("Recap Scores (one pair's results for session)"),
       tr("Download Recap Scores"), web::ImportKind::RecapScores},
      {"ACBLHandRecords", tr("Hand Records (entire session)"), tr("Download Hand Records"),
       web::ImportKind::HandRecords},
      {"ACBLSingleGame", tr("Play (single game)"), tr("Download Single Game"),
       web::ImportKind::SingleGame}};
  // The three import groups go into row 1, columns 1 to 3, under the address field, which spans
  // the same columns.
  int column = 1;
  for (const AcblButton& b : acblButtons) {
    auto* group = new QGroupBox(b.group);
    auto* groupRow = new QVBoxLayout(group);
    auto* button = new QPushButton(b.caption);
    button->setObjectName(b.name);
    // The "tag" property holds the import kind as an int, while the click handler uses the kind it
    // captured.
    button->setProperty("tag", static_cast<int>(b.kind));
    connect(button, &QPushButton::clicked, this, [this, kind = b.kind] { ACBLLiveBtnClick(kind); });
    groupRow->addWidget(button);
    if (b.kind == web::ImportKind::SingleGame) {
      auto* explain =
          new QLabel(tr("This is a long URL that holds one game in BBO (LIN) notation."));
      explain->setWordWrap(true);
      groupRow->addWidget(explain);
    }
    acblGrid->addWidget(group, 1, column++);
  }

  QGroupBox* pbn = Panel("PBNPanel", tr("URL Address of PBN file"), colours.panel);
  auto* pbnRow = new QHBoxLayout(pbn);
  m_pbnUrl = new QLineEdit;
  m_pbnUrl->setObjectName("PBNurl");
  m_pbnUrl->setClearButtonEnabled(true);
  pbnRow->addWidget(m_pbnUrl, 1);
  auto* pbnBtn = new QPushButton(tr("Get PBN File"));
  pbnBtn->setObjectName("PBNBtn");
  connect(pbnBtn, &QPushButton::clicked, this, [this] { PBNBtnClick(); });
  m_pbnUrl->installEventFilter(this);
  pbnRow->addWidget(pbnBtn);

  QGroupBox* more = Panel("MorePanel", QString(), colours.panel);
  auto* moreRow = new QHBoxLayout(more);
  auto* help = new QPushButton(tr("Help"));
  help->setObjectName("HelpButton");
  connect(help, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  moreRow->addWidget(help);
  auto* ddSite = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(ToQString(m_app.web.ddProblems), tr("Double dummy problems")));
  ddSite->setObjectName("Label13");
  ddSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(ddSite, &QLabel::linkActivated, this,
          [this] { m_app.host.OpenUrl(m_app.web.ddProblems); });
  moreRow->addWidget(ddSite);
  moreRow->addStretch(1);
  auto* dealer = new QPushButton(tr("Open Custom Dealer"));
  dealer->setObjectName("OpenCustomDealerBtn");
  // Closing through done with drCustomDealer saves the fields just as the other closes do.
  connect(dealer, &QPushButton::clicked, this, [this] { done(web::drCustomDealer); });
  moreRow->addWidget(dealer);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bbo);
  layout->addWidget(acbl);
  layout->addWidget(pbn);
  layout->addWidget(more);
  layout->addStretch(1);
}

void TBBOForm::FormShow() {
  // The returned state supplies the folder, the remembered names, the period captions, the chosen
  // period, the month-name flag and the UTC hint.
  const web::DownloadFormState state = web::ShowDownloadForm(m_app, now);
  m_folder->setText(ToQString(state.folder));
  m_names->clear();
  for (const std::string& name : state.names) m_names->addItem(ToQString(name));
  if (m_names->count() > 0) m_names->setCurrentIndex(0);
  for (int i = 0; i < web::kPeriodCount; ++i) {
    m_period->button(i)->setText(tr(state.periods[static_cast<std::size_t>(i)].c_str()));
  }
  // state.period is used directly as a button id, so it has to lie in 0..kPeriodCount−1.
  m_period->button(state.period)->setChecked(true);
  m_monthName->button(state.monthName ? 0 : 1)->setChecked(true);
  findChild<QGroupBox*>("Period")->setToolTip(ToQString(state.utcHint));
}

void TBBOForm::GetBBOHandsBtnClick() {
  web::DownloadRequest request;
  request.folder = m_folder->text().trimmed().toStdString();
  request.name = m_names->currentText().trimmed().toStdString();
  // checkedId is −1 when no button is checked, and max turns that into the first period.
  request.period = std::max(0, m_period->checkedId());
  request.monthName = m_monthName->checkedId() == 0;
  request.now = now;
  // The result is set first, so the dialog holds drNothing unless a later step closes it as
  // opened.
  setResult(web::drNothing);
  const int result = web::GetBBOHands(m_app, request, m_fetch);
  // The list box shows the names as they now stand.
  const QString chosen = m_names->currentText();
  // GetBBOHands may have changed the stored names, so the list is rebuilt from the options, and
  // setCurrentText puts back the text that was there.
  m_names->clear();
  for (const std::string& name : web::ListedBBONames(m_app.options.Options().BBONames)) {
    m_names->addItem(ToQString(name));
  }
  m_names->setCurrentText(chosen);
  if (result == web::drOpened) done(web::drOpened);
}

void TBBOForm::ACBLLiveBtnClick(web::ImportKind kind) {
  setResult(web::drNothing);
  // The host is kept busy for the whole import, and each click makes a new HTTP client that lives
  // only for that call.
  host::BusyScope busy(m_app.host);
  const auto client = web::MakeCurlHttpClient(web::HttpOptions{});
  const web::ImportResult result =
      web::ACBLLiveBtnClick(m_app, *client, kind, m_url->text().trimmed().toStdString());
  // A result of 1 closes the dialog as opened; any other result leaves it open.
  if (result.result == 1) done(web::drOpened);
}

void TBBOForm::PBNBtnClick() {
  setResult(web::drNothing);
  host::BusyScope busy(m_app.host);
  const auto client = web::MakeCurlHttpClient(web::HttpOptions{});
  const web::ImportResult result = web::PBNBtnClick(m_app, *client, m_pbnUrl->text().toStdString());
  if (result.result == 1) done(web::drOpened);
}

void TBBOForm::DefaultBtnClick() {
  // The system downloads folder is written to the options at once, not only when the dialog
  // closes.
  const std::string folder = m_app.options.Folders().downloads.string();
  m_app.options.Change([&](settings::TOption& o) { o.DownloadFolder = folder; });
  m_folder->setText(ToQString(folder));
}

void TBBOForm::HelpBtnClick() {
  const std::string file = (m_app.options.Folders().program / "ZarvoHelp.chm").string();
  if (!QFileInfo::exists(ToQString(file))) {
    m_app.host.ShowMessage(tr("Help File not found.\r\r%1").arg(ToQString(file)).toStdString());
    return;
  }
  m_app.host.OpenUrl("file://" + file);
}

void TBBOForm::done(int result) {
  // The fields are saved on every close, Escape included, whatever the result code.
  web::CloseDownloadForm(m_app, m_folder->text().trimmed().toStdString(),
                         std::max(0, m_period->checkedId()), m_monthName->checkedId() == 0);
  StoreBounds();
  QDialog::done(result);
}

int TBBOForm::Run(app::AppState& app, QWidget* parent) {
  // The dialog is modal and lives on the stack; the value passed to done is what exec returns.
  TBBOForm form(app, parent);
  return form.exec();
}

void TBBOForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Zoom is applied before the bounds are restored, so the minimum height is known before a stored
  // height is checked against it.
  if (m_shown) return;
  ApplyZoom();
  m_shown = true;
  RestoreBounds();
}

void TBBOForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes through done with drEscape rather than QDialog's own handling, so the settings
  // are still saved.
  if (event->key() == Qt::Key_Escape) {
    done(web::drEscape);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TBBOForm::eventFilter(QObject* watched, QEvent* event) {
  // Return in the PBN address fetches that file rather than pressing "Get Results".
  if (watched == m_pbnUrl && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      PBNBtnClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TBBOForm::keyReleaseEvent(QKeyEvent* event) {
  // StepZoomByKey returns true only when the key changed the zoom, and the new scale is then
  // applied.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::Download)) {
    ApplyZoom();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TBBOForm::ApplyZoom() {
  QFont f = font();
  f.setPointSizeF(m_baseFontSize * ZoomScale(m_app.options.Zoom(settings::TZoom::Download)));
  setFont(f);
  // Never lower than its panels need at this font, or the period buttons overlap.
  setMinimumHeight(std::max(kMinimumHeight, layout()->totalMinimumSize().height()));
  // The window is made taller only when it is below the new minimum, so it never shrinks here.
  if (height() < minimumHeight()) resize(width(), minimumHeight());
}

void TBBOForm::RestoreBounds() {
  const settings::TRect rect = m_app.options.WindowRect(settings::TWindow::DownloadsForm);
  // A stored rectangle equal to kDefaultRect means none was saved, so the position and size from
  // the layout are kept.
  if (rect == settings::kDefaultRect) return;
  move(rect.left, rect.top);
  // The width stays fixed and only the height is restored, never below the minimum: a stored 400
  // with a minimum of 493 gives 493.
  resize(width(), std::max(minimumHeight(), rect.Height()));
}

void TBBOForm::StoreBounds() {
  // A dialog that was never shown stores nothing, so its unplaced geometry does not overwrite the
  // saved one.
  if (m_shown) StoreWindowRect(*this, m_app.options, settings::TWindow::DownloadsForm);
}

}  // namespace zarvo::gui
