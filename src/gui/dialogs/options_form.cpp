/*
 * Builds the options dialog from the current settings::TOption, turned into dialog values:
 * colour-scheme radios with clickable swatches, display checkboxes, card-style radios and a
 * bottom-player line. Values reads the widgets back. OK passes them to
 * settings::AcceptOptionsDialog before closing, while Cancel, Escape and reject close with their
 * own result codes and never call it. Picking a scheme repaints the dialog's background at once,
 * the font follows the Opt zoom, and every close goes through done, which stores the window
 * rectangle.
 */
#include "dialogs/options_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/table_colours.h"
#include "settings/color_schemes.h"
#include "settings/options_store.h"
#include "window_rect.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

QColor ToQColor(const settings::TRgb& rgb) {
  return QColor(rgb.r, rgb.g, rgb.b);
}

// The four colours of a scheme side by side (colour 3, colour 2, colour 1 wide, colour 4);
// a click selects the scheme.
class Swatch : public QWidget {
 public:
  Swatch(int scheme, std::function<void(int)> onClick, QWidget* parent = nullptr)
      : QWidget(parent), m_scheme(scheme), m_onClick(std::move(onClick)) {
    setObjectName(QStringLiteral("Swatch%1").arg(scheme));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(120, 18);
  }
  QSize sizeHint() const override { return {150, 20}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // m_scheme indexes kColorSchemes directly; the dialog creates swatches only with that table's
    // loop indexes.
    const auto& colours = settings::kColorSchemes[m_scheme].colors;
    QPainter painter(this);
    // The width is split into five units: three one-unit parts and one two-unit part, so a
    // 150-pixel swatch gives 30, 30, 60 and 30.
    const qreal unit = width() / 5.0;
    const QRectF parts[4] = {QRectF(0, 0, unit, height()), QRectF(unit, 0, unit, height()),
                             QRectF(2 * unit, 0, 2 * unit, height()),
                             QRectF(4 * unit, 0, unit, height())};
    // order maps each drawn part to a colour index, so index 0 (colour 1) fills the wide third
    // part.
    const int order[4] = {2, 1, 0, 3};
    for (int i = 0; i < 4; ++i) painter.fillRect(parts[i], ToQColor(colours[order[i]]));
    painter.setPen(QColor(0, 0, 0, 90));
    // The outline is shrunk by one pixel so that its right and bottom edges are drawn inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Only a left-button release selects; other buttons are ignored.
    if (event->button() == Qt::LeftButton && m_onClick) m_onClick(m_scheme);
  }

 private:
  int m_scheme;
  std::function<void(int)> m_onClick;
};

}  // namespace

TGetDDOptions::TGetDDOptions(app::AppState& app, bool fileOpen, QWidget* parent)
    : QDialog(parent), m_app(app), m_fileOpen(fileOpen) {
  setObjectName("GetDDOptions");
  setWindowTitle(tr(std::string(settings::kOptionsDialogCaption).c_str()));
  // Without auto-fill, the Window colour that ApplyBackground sets in the palette would not be
  // painted behind the dialog.
  setAutoFillBackground(true);
  // The base size is kept once, and ApplyZoom always scales from it, so repeated zoom steps do not
  // compound.
  m_baseFontPoints = font().pointSizeF();
  const settings::TOption& option = m_app.options.Options();
  const settings::TOptionsDialogValues values = settings::TOptionsDialogValues::FromOption(option);

  auto* colorBox = new QGroupBox(tr("Colors"));
  colorBox->setObjectName("ColorGroup");
  auto* colorGrid = new QGridLayout(colorBox);
  m_colors = new QButtonGroup(this);
  for (int scheme = 0; scheme < int(settings::kColorSchemes.size()); ++scheme) {
    const auto name = settings::kColorSchemes[scheme].name;
    auto* radio = new QRadioButton(tr(std::string(name).c_str()));
    radio->setObjectName(QStringLiteral("Scheme%1").arg(scheme));
    m_colors->addButton(radio, scheme);
    colorGrid->addWidget(radio, scheme, 0);
    // A swatch click goes through SelectScheme, which also checks the radio. A radio click arrives
    // through idClicked and only repaints, because that button is already checked.
    colorGrid->addWidget(new Swatch(scheme, [this](int s) { SelectScheme(s); }), scheme, 1);
  }
  connect(m_colors, &QButtonGroup::idClicked, this, &TGetDDOptions::ApplyBackground);

  auto* checkBox = new QGroupBox(tr("Display"));
  auto* checkLayout = new QVBoxLayout(checkBox);
  for (size_t i = 0; i < settings::kOptionsDialogChecks.size(); ++i) {
    const auto caption = settings::kOptionsDialogChecks[i].caption;
    m_checks[i] = new QCheckBox(tr(std::string(caption).c_str()));
    m_checks[i]->setObjectName(QStringLiteral("Check%1").arg(i));
    // The checkboxes, kOptionsDialogChecks and values.checks share the same index order.
    m_checks[i]->setChecked(values.checks[i]);
    checkLayout->addWidget(m_checks[i]);
  }

  auto* styleBox = new QGroupBox(tr("Card Style"));
  styleBox->setObjectName("CardStyleRG");
  auto* styleLayout = new QVBoxLayout(styleBox);
  m_cardStyles = new QButtonGroup(this);
  for (int style = 0; style < int(settings::kCardStyleCaptions.size()); ++style) {
    auto* radio = new QRadioButton(tr(std::string(settings::kCardStyleCaptions[style]).c_str()));
    radio->setObjectName(QStringLiteral("CardStyle%1").arg(style));
    m_cardStyles->addButton(radio, style);
    styleLayout->addWidget(radio);
  }
  // An id with no button checks nothing, and Values then reads that group as 0.
  if (QAbstractButton* b = m_cardStyles->button(values.cardStyle)) b->setChecked(true);
  if (QAbstractButton* b = m_colors->button(values.colorScheme)) b->setChecked(true);

  m_bottomPlayer = new QLabel;
  m_bottomPlayer->setObjectName("BottomPlayer");
  m_changeBottom = new QPushButton(tr(std::string(settings::kChangeBottomPlayerCaption).c_str()));
  m_changeBottom->setObjectName("ChangeBottomBtn");
  // The button stays disabled until SetChangeBottomPlayer supplies a chooser while a file is open.
  m_changeBottom->setEnabled(false);
  connect(m_changeBottom, &QPushButton::clicked, this, [this] {
    if (m_changeBottomPlayer) m_changeBottomPlayer();
    // The label is refreshed after the chooser runs, so a changed bottom player shows at once.
    UpdateBottomPlayer();
  });
  UpdateBottomPlayer();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    settings::AcceptOptionsDialog(m_app.options, Values());
    done(settings::kOptionsDialogOk);
  });
  connect(buttons, &QDialogButtonBox::rejected, this,
          [this] { done(settings::kOptionsDialogCancel); });

  auto* right = new QVBoxLayout;
  right->addWidget(checkBox);
  right->addWidget(styleBox);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(colorBox);
  top->addLayout(right);
  auto* bottomLine = new QHBoxLayout;
  bottomLine->addWidget(m_bottomPlayer, 1);
  bottomLine->addWidget(m_changeBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottomLine);
  layout->addWidget(buttons);

  ApplyBackground(values.colorScheme);
  ApplyZoom();
  RestoreWindowRect(*this, m_app.options, settings::TWindow::Options, QSize(100, 100));
}

TGetDDOptions::~TGetDDOptions() = default;

void TGetDDOptions::SetChangeBottomPlayer(std::function<void()> chooser) {
  m_changeBottomPlayer = std::move(chooser);
  // A chooser given when no file is open, or an empty chooser, leaves the button disabled.
  m_changeBottom->setEnabled(m_fileOpen && m_changeBottomPlayer != nullptr);
}

settings::TOptionsDialogValues TGetDDOptions::Values() const {
  settings::TOptionsDialogValues values;
  for (size_t i = 0; i < m_checks.size(); ++i) values.checks[i] = m_checks[i]->isChecked();
  // checkedId is -1 when nothing is checked; both groups then read as 0.
  values.cardStyle = std::max(0, m_cardStyles->checkedId());
  values.colorScheme = std::max(0, m_colors->checkedId());
  return values;
}

void TGetDDOptions::SelectScheme(int scheme) {
  if (QAbstractButton* b = m_colors->button(scheme)) b->setChecked(true);
  ApplyBackground(scheme);
}

void TGetDDOptions::ApplyBackground(int scheme) {
  QPalette p = palette();
  // The panel colour of the chosen scheme becomes the dialog's Window colour.
  p.setColor(QPalette::Window, ColoursOfScheme(scheme).panel);
  setPalette(p);
}

void TGetDDOptions::ApplyZoom() {
  // A pixel-sized font gives a non-positive point size, and the zoom is then skipped.
  if (m_baseFontPoints <= 0) return;
  QFont f = font();
  f.setPointSizeF(
      std::max(6.0, m_baseFontPoints * (100 + m_app.options.Zoom(settings::TZoom::Opt)) / 100.0));
  setFont(f);
}

void TGetDDOptions::UpdateBottomPlayer() {
  m_bottomPlayer->setText(QString::fromStdString(
      settings::BottomPlayerText(m_app.options.Options(), m_app.notation.seatNames)));
}

void TGetDDOptions::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape is caught before QDialog turns it into reject, so it closes with its own result code
    // instead of the Cancel code.
    done(settings::kOptionsDialogEscape);
    return;
  }
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::Opt)) {
    ApplyZoom();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TGetDDOptions::reject() {
  // A reject from elsewhere, such as the window's close button, closes with the Cancel code
  // instead of QDialog::Rejected.
  done(settings::kOptionsDialogCancel);
}

void TGetDDOptions::done(int result) {
  // The rectangle is stored on every close, whatever the result.
  StoreWindowRect(*this, m_app.options, settings::TWindow::Options);
  QDialog::done(result);
}

}  // namespace zarvo::gui
