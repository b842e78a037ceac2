/*
 * Builds the Change Contract dialog as five exclusive radio groups whose button ids are zero-based
 * indexes, fills them from the deal record, and returns the selection as a
 * viewer::TContractChoice. The level group drives the result group: on each level change, results
 * beyond viewer::MaxResultIndex for that level are disabled. ChangeContract runs the dialog on the
 * stack and passes OK or Save in File to viewer::ApplyContractChange. The zoom is applied on first
 * show and on zoom-key releases; the window rectangle is restored on first show and stored when
 * the dialog closes through done.
 */
#include "dialogs/new_contract_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "window_rect.h"
#include "files/file_session.h"
#include "settings/option.h"
#include "viewer/viewer_session.h"
#include "zoom_keys.h"

namespace zarvo::gui {

namespace {

// A missing id leaves the group unchanged.
void Select(QButtonGroup* group, int index) {
  if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

int Selected(const QButtonGroup* group) {
  // checkedId is -1 when nothing is checked; that case reads as index 0.
  return std::max(0, group->checkedId());
}

}  // namespace

TNewContract::TNewContract(app::AppState& app, const files::TFillRecord& record, QWidget* parent)
    : QDialog(parent), m_app(app), m_record(record) {
  setObjectName("NewContract");
  setWindowTitle(tr("Change Contract"));

  auto* layout = new QVBoxLayout(this);
  auto* heading = new QHBoxLayout;
  auto* title = new QLabel(tr("Change the Contract and/or Declarer"), this);
  title->setObjectName("TitleLabel");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  m_boardLabel = new QLabel(this);
  m_boardLabel->setObjectName("BoardLabel");
  m_boardLabel->setFont(bold);
  heading->addWidget(title);
  heading->addStretch(1);
  heading->addWidget(m_boardLabel);
  layout->addLayout(heading);

  auto* groups = new QHBoxLayout;
  auto addBox = [&](const QString& caption) {
    auto* box = new QGroupBox(caption, this);
    groups->addWidget(box);
    return box;
  };
  QStringList levels;
  // Button ids 0 to 6 stand for levels 1 to 7, which is why SetChoice clamps the level to 0..6.
  for (int level = 1; level <= 7; ++level) levels << QString::number(level);
  m_level = AddGroup(addBox(tr("Level")), "Level", levels);
  m_trump = AddGroup(addBox(tr("Trump")), "Trump",
                     {tr("Club"), tr("Diamond"), tr("Heart"), tr("Spade"), tr("No Trump")});
  QStringList seats;
  // There is one declarer button per seat name, in the notation's order, so ids follow that order.
  for (const std::string& name : m_app.notation.seatNames) seats << QString::fromStdString(name);
  m_declarer = AddGroup(addBox(tr("Declarer")), "DeclarerRG", seats);
  m_doubled = AddGroup(addBox(tr("Doubled")), "DoubledRG", {tr("No"), tr("Yes"), tr("Redoubled")});
  QStringList results;
  for (const char* item : viewer::kResultItems) results << QString::fromLatin1(item);
  m_result = AddGroup(addBox(tr("Result")), "TrksMade", results);
  layout->addLayout(groups);
  // Extra height from a larger placement goes below the groups, not into them.
  layout->addStretch(1);
  // Only the toggle that checks a button acts, not the one that unchecks the previous button, so
  // LimitResults runs once per level change.
  connect(m_level, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) LimitResults();
  });

  auto* buttons = new QHBoxLayout;
  // Auto-default is off on every button so that moving focus cannot move the default away from OK,
  // and Enter always means OK.
  auto addButton = [&](const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    buttons->addWidget(button);
    return button;
  };
  buttons->addStretch(1);
  QPushButton* cancel = addButton("CancelBtn", tr("Cancel"));
  QPushButton* reset = addButton("ResetBtn", tr("Reset"));
  QPushButton* save = addButton("SaveBtn", tr("Save in File"));
  QPushButton* ok = addButton("OKBtn", tr("OK"));
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
  // Reset refills the groups from the record without closing the dialog.
  connect(reset, &QPushButton::clicked, this, &TNewContract::InitialValues);
  connect(save, &QPushButton::clicked, this, [this] { done(SaveInFile); });
  connect(ok, &QPushButton::clicked, this, [this] { done(Ok); });
  layout->addLayout(buttons);

  // pointSizeF is -1 for a font sized in pixels; 10 points is used as the base in that case.
  m_baseFontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 10;
  InitialValues();
}

QButtonGroup* TNewContract::AddGroup(QGroupBox* box, const char* name, const QStringList& items) {
  box->setObjectName(name);
  auto* column = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  group->setObjectName(QString(name) + "Group");
  group->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    column->addWidget(radio);
    group->addButton(radio, i);
  }
  column->addStretch(1);
  return group;
}

void TNewContract::InitialValues() {
  m_boardLabel->setText(
      QString::fromStdString(viewer::BoardLabel(m_record, tr("Board").toStdString())));
  SetChoice(viewer::InitialValues(m_record));
}

viewer::TContractChoice TNewContract::Choice() const {
  viewer::TContractChoice choice;
  choice.level = Selected(m_level);
  choice.trump = Selected(m_trump);
  choice.declarer = Selected(m_declarer);
  choice.doubled = Selected(m_doubled);
  choice.result = Selected(m_result);
  return choice;
}

void TNewContract::SetChoice(const viewer::TContractChoice& choice) {
  // Each value is clamped so that a button is always checked, even for out-of-range input.
  Select(m_level, std::clamp(choice.level, 0, 6));
  Select(m_trump, std::clamp<int>(choice.trump, model::Clubs, model::NoTrump));
  Select(m_declarer, std::clamp<int>(choice.declarer, model::North, model::West));
  Select(m_doubled, std::clamp(choice.doubled, 0, 2));
  // LimitResults must run before the result is selected so that the result is clamped to the range
  // of the new level; a result past that range lands on the highest allowed index.
  LimitResults();
  Select(m_result, std::clamp(choice.result, 0, viewer::MaxResultIndex(Selected(m_level))));
}

void TNewContract::LimitResults() {
  const int highest = viewer::MaxResultIndex(Selected(m_level));
  for (QAbstractButton* button : m_result->buttons()) {
    // A result stays enabled only when its id is at most the highest index; with a highest of 5,
    // ids 6 and above are disabled.
    button->setEnabled(m_result->id(button) <= highest);
  }
  // A checked result past the limit moves down to the highest enabled one; a group with nothing
  // checked (-1) stays unchecked.
  if (m_result->checkedId() > highest) Select(m_result, highest);
}

bool TNewContract::ChangeContract(app::AppState& app, viewer::TViewerSession& viewer,
                                  QWidget* parent) {
  // With no file or no session the dialog is not shown, and false means nothing needs repainting.
  if (!viewer.HasFile() || !app.session) return false;
  TNewContract dialog(app, app.session->FillRecord, parent);
  const int result = dialog.exec();
  // Escape (Closed) and Cancel both return here with nothing applied.
  if (result != Ok && result != SaveInFile) return false;
  viewer::ApplyContractChange(
      viewer, app, dialog.Choice(),
      result == SaveInFile ? viewer::TContractApply::SaveInFile : viewer::TContractApply::View);
  return true;
}

void TNewContract::done(int result) {
  // Storing in done covers every way of closing, including Escape, because reject also goes
  // through done.
  StoreBounds();
  QDialog::done(result);
}

void TNewContract::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show applies the zoom and restores the bounds; later shows keep the current
  // size.
  if (m_shown) return;
  // m_shown is still false here, so ApplyZoom only fits the size to the content; RestoreBounds
  // then overrides it with any stored rectangle.
  ApplyZoom();
  m_shown = true;
  RestoreBounds();
}

void TNewContract::ApplyZoom() {
  const int zoom = m_app.options.Zoom(settings::TZoom::Contract);
  // before is the font size ahead of this step; it scales a dialog whose size the user has set.
  const double before = font().pointSizeF() > 0 ? font().pointSizeF() : m_baseFontSize;
  QFont f = font();
  f.setPointSizeF(m_baseFontSize * ZoomScale(zoom));
  setFont(f);
  // The heading labels carry their own (bold) font; they follow the scale too.
  for (QLabel* label : findChildren<QLabel*>()) {
    QFont lf = label->font();
    lf.setPointSizeF(f.pointSizeF());
    label->setFont(lf);
  }
  if (!m_shown) {
    adjustSize();
    return;
  }
  // A dialog the user sized keeps its proportions, and never gets smaller than its content.
  const double ratio = f.pointSizeF() / before;
  const QSize least = minimumSizeHint();
  resize(std::max(least.width(), static_cast<int>(width() * ratio)),
         std::max(least.height(), static_cast<int>(height() * ratio)));
}

void TNewContract::RestoreBounds() {
  // A file that never stored this dialog keeps the natural place and size.
  RestoreWindowRect(*this, m_app.options, settings::TWindow::Contract, minimumSizeHint());
}

void TNewContract::StoreBounds() {
  // A dialog closed before it was ever shown stores nothing, so its unset rectangle cannot
  // overwrite the stored one.
  if (m_shown) StoreWindowRect(*this, m_app.options, settings::TWindow::Contract);
}

void TNewContract::keyReleaseEvent(QKeyEvent* event) {
  // Zoom keys act on release; a handled step re-applies the zoom and is not passed on to QDialog.
  if (StepZoomByKey(*event, m_app.options, settings::TZoom::Contract)) {
    ApplyZoom();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

}  // namespace zarvo::gui
