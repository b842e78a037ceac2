/*
 * Lets the user tick eight boolean printing options. kMembers and kNames are parallel to m_boxes,
 * so box k shows and sets the member kMembers[k] of settings::TPrintOptions. FormShow loads the
 * boxes from the options, and OkClick writes them back in one Change call. Every way out goes
 * through done, which turns Rejected into kResultEscape and stores the window rectangle once the
 * window has been shown.
 */
#include "dialogs/print_options.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "window_rect.h"
#include "settings/color_schemes.h"

namespace zarvo::gui {

namespace {

using Member = bool settings::TPrintOptions::*;
// Pointers to members of TPrintOptions; their order must match the captions and kNames index by
// index.
const std::array<Member, 8> kMembers{
    &settings::TPrintOptions::Info,       &settings::TPrintOptions::Bids,
    &settings::TPrintOptions::Plays,      &settings::TPrintOptions::DD,
    &settings::TPrintOptions::Names,      &settings::TPrintOptions::ShowHCP,
    &settings::TPrintOptions::FourColors, &settings::TPrintOptions::IDNo};
const std::array<const char*, 8> kNames{"InfoBox",  "BidsBox",    "PlaysBox",  "DDBox",
                                        "NamesBox", "ShowHCPBox", "ColorsBox", "IDNoBox"};

}  // namespace

TPrintOptions::TPrintOptions(app::AppState& app, QWidget* parent) : QDialog(parent), m_app(app) {
  setObjectName("PrintOptions");
  setWindowTitle(tr("Print Options"));
  const std::array<QString, 8> captions{
      tr("Board data and results"), tr("Bidding"),          tr("Play"),
      tr("Double Dummy results"),   tr("Player names"),     tr("HCP"),
      tr("4 Color Suit Symbols"),   tr("Display ID number")};
  auto* layout = new QVBoxLayout(this);
  for (int k = 0; k < 8; ++k) {
    m_boxes[k] = new QCheckBox(captions[k]);
    m_boxes[k]->setObjectName(kNames[k]);
    layout->addWidget(m_boxes[k]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OkClick(); });
  layout->addWidget(buttons);
  // Called from the constructor, so the boxes and the colour are set before exec shows the window.
  FormShow();
}

void TPrintOptions::FormShow() {
  const settings::TOption& options = m_app.options.Options();
  for (int k = 0; k < 8; ++k) m_boxes[k]->setChecked(options.Printing.*kMembers[k]);
  // The window takes the colour scheme's panel colour.
  const int scheme =
      std::clamp(options.BackgroundColor, 0, static_cast<int>(settings::kColorSchemes.size()) - 1);
  const settings::TRgb c = settings::kColorSchemes[scheme].colors[0];
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
  setPalette(p);
  setAutoFillBackground(true);
}

void TPrintOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The rectangle is restored only on the first show.
  if (m_shown) return;
  m_shown = true;
  RestoreWindowRect(*this, m_app.options, settings::TWindow::PrintOpts, minimumSizeHint());
}

void TPrintOptions::OkClick() {
  m_app.options.Change([this](settings::TOption& option) {
    // All eight values are written in one Change call, in kMembers order.
    for (int k = 0; k < 8; ++k) option.Printing.*kMembers[k] = m_boxes[k]->isChecked();
  });
  done(kResultOk);
}

void TPrintOptions::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(kResultEscape);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TPrintOptions::done(int result) {
  // QDialog's own Escape handling rejects; it counts as Escape here.
  if (result == QDialog::Rejected) result = kResultEscape;
  if (m_shown) StoreWindowRect(*this, m_app.options, settings::TWindow::PrintOpts);
  QDialog::done(result);
}

}  // namespace zarvo::gui
