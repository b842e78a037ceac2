/*
 * Lets the user pick a fixed player from the open session's player names and a seat, stores that
 * choice, and then runs the player table build. The seats are North, East, South, West, Bottom
 * Player and Declarer. Players can also be renamed in the session. The name grid is not built in
 * the constructor. The first showEvent starts a 25 ms single-shot timer, and its timeout asks
 * m_chooser for the name rows, initial seat and initial row, then sets m_setUp. Selecting does
 * nothing until m_setUp is set. A left click on a grid row copies its name into Current Name, and
 * a right click copies it into New Name.
 */
#include "dialogs/get_fixed_player.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/player_table_form.h"
#include "files/file_session.h"

namespace zarvo::gui {

TGetFixedPlayer::TGetFixedPlayer(app::AppState& app, dd::SolverClient* solver,
                                 analysis::PlayerTableHooks hooks, QWidget* parent)
    : QDialog(parent), m_app(app), m_solver(solver), m_hooks(std::move(hooks)) {
  setObjectName("GetFixedPlayer");
  setWindowTitle(tr("Select Bottom Player"));

  m_grid = new QTableWidget(0, 2);
  m_grid->setObjectName("NameGrid");
  m_grid->setHorizontalHeaderLabels({tr("Name"), tr("Hands Played")});
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->verticalHeader()->hide();
  m_grid->horizontalHeader()->setSectionsClickable(true);
  m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // Mouse releases on the cells arrive at the viewport, not at the table itself, so the filter has
  // to watch the viewport.
  m_grid->viewport()->installEventFilter(this);
  m_grid->setMinimumWidth(280);
  // The chooser gets the clicked column and the current row and returns the row to select. The
  // grid is then refilled from the chooser's rows, so their order may have changed.
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { FillGrid(m_chooser.ClickColumn(column, m_grid->currentRow())); });

  m_seatGroup = new QGroupBox(tr("Select Fixed Seat"));
  m_seatGroup->setObjectName("SeatGroup");
  m_seats = new QButtonGroup(this);
  auto* seatLayout = new QVBoxLayout(m_seatGroup);
  // Each button's id is its index here. Ids 4 and 5 (Bottom Player, Declarer) are hidden in
  // SetupNameGrid when the chooser has no names.
  const QString seatCaptions[6] = {tr("North"), tr("East"),          tr("South"),
                                   tr("West"),  tr("Bottom Player"), tr("Declarer")};
  for (int seat = 0; seat < 6; ++seat) {
    auto* button = new QRadioButton(seatCaptions[seat]);
    m_seats->addButton(button, seat);
    seatLayout->addWidget(button);
  }

  auto* renameGroup = new QGroupBox(tr("Change Player name in .sql file"));
  m_current = new QLineEdit;
  m_current->setObjectName("CurrentName");
  m_new = new QLineEdit;
  m_new->setObjectName("NewName");
  m_changeName = new QPushButton(tr("Change Name"));
  m_changeName->setObjectName("ChangeNameBtn");
  // With auto-default off, Enter in the name fields goes to the default Select button, not to
  // Change Name.
  m_changeName->setAutoDefault(false);
  auto* renameLayout = new QGridLayout(renameGroup);
  renameLayout->addWidget(new QLabel(tr("Current Name")), 0, 0);
  renameLayout->addWidget(m_current, 0, 1);
  renameLayout->addWidget(new QLabel(tr("New Name")), 1, 0);
  renameLayout->addWidget(m_new, 1, 1);
  renameLayout->addWidget(m_changeName, 2, 1, Qt::AlignRight);
  connect(m_changeName, &QPushButton::clicked, this, [this] { ChangeNameBtnClick(); });

  m_cancel = new QPushButton(tr("Cancel"));
  m_cancel->setObjectName("CancelBtn");
  m_cancel->setAutoDefault(false);
  m_select = new QPushButton(tr("Select Bottom Player"));
  m_select->setObjectName("SelectPlayerBtn");
  m_select->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_select, &QPushButton::clicked, this, [this] { SelectPlayerBtnClick(); });

  auto* right = new QVBoxLayout;
  right->addWidget(m_seatGroup);
  right->addWidget(renameGroup);
  right->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  buttons->addWidget(m_select);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(right);
  resize(640, 420);

  // The delay lets the window appear before the name counting, which runs under a wait cursor.
  m_timer2.setSingleShot(true);
  m_timer2.setInterval(25);
  connect(&m_timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

void TGetFixedPlayer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once m_setUp is true, later shows keep the grid and the name fields as they are.
  if (m_setUp) return;
  m_current->clear();
  m_new->clear();
  m_timer2.start();
}

void TGetFixedPlayer::Timer2Timer() {
  m_timer2.stop();
  SetupNameGrid();
  m_select->setFocus();
  // When the chooser asks for immediate confirmation, the choice is made without waiting for a
  // click.
  if (m_chooser.ConfirmAtOnce()) SelectPlayerBtnClick();
}

void TGetFixedPlayer::SetupNameGrid() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const settings::TOption& options = m_app.options.Options();
  // A fixed player already set on the app state wins over the saved option; an empty one falls
  // back to the option.
  const std::string fixedPlayer =
      m_app.fixedPlayer.empty() ? options.FixedPlayer : m_app.fixedPlayer;
  m_chooser.Setup(analysis::PlayerNameCounts(*m_app.session), options.BottomSeat,
                  m_app.builtForName, fixedPlayer);
  QGuiApplication::restoreOverrideCursor();
  for (int seat = 4; seat < 6; ++seat) m_seats->button(seat)->setVisible(m_chooser.HasNames());
  m_seats->button(m_chooser.InitialSeat())->setChecked(true);
  m_grid->setVisible(m_chooser.HasNames());
  FillGrid(m_chooser.InitialRow());
  m_setUp = true;
}

void TGetFixedPlayer::FillGrid(int selectedRow) {
  const std::vector<analysis::NameGridRow>& rows = m_chooser.Rows();
  m_grid->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    m_grid->setItem(row, analysis::ngName,
                    new QTableWidgetItem(QString::fromStdString(rows[row].name)));
    auto* count = new QTableWidgetItem(QString::number(rows[row].played));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(row, analysis::ngPlayed, count);
  }
  // A row out of range, such as -1, leaves the grid's current cell unchanged.
  if (selectedRow >= 0 && selectedRow < m_grid->rowCount()) {
    m_grid->setCurrentCell(selectedRow, analysis::ngName);
    m_grid->scrollToItem(m_grid->item(selectedRow, analysis::ngName));
  }
}

bool TGetFixedPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // rowAt gives -1 below the last row, so clicks on empty space change neither field.
    const int row = m_grid->rowAt(mouse->position().toPoint().y());
    if (row >= 0 && row < m_grid->rowCount()) {
      const QString name = m_grid->item(row, analysis::ngName)->text();
      if (mouse->button() == Qt::LeftButton) m_current->setText(name);
      if (mouse->button() == Qt::RightButton) m_new->setText(name);
    }
  }
  // The event is passed on, so the table still handles row selection for the same click.
  return QDialog::eventFilter(watched, event);
}

void TGetFixedPlayer::SelectPlayerBtnClick() {
  // Guards against Enter or a timer confirm arriving before the grid has been set up.
  if (!m_setUp) return;
  const settings::TOption& options = m_app.options.Options();
  const std::string current = m_app.fixedPlayer.empty() ? options.FixedPlayer : m_app.fixedPlayer;
  const analysis::FixedPlayerChoice choice =
      m_chooser.Choose(m_seats->checkedId(), m_grid->currentRow(), current);
  m_app.fixedPlayer = choice.fixedPlayer;
  // The seat and name are saved into both the app state and the options before the build, so they
  // stay saved even if the build fails.
  m_app.options.Change([&](settings::TOption& o) {
    o.BottomSeat = choice.bottomSeat;
    o.FixedPlayer = choice.fixedPlayer;
  });
  // The dialog is hidden while the build runs; its result is Accepted only when the build reports
  // success.
  hide();
  const bool built = RunPlayerTableBuild(m_app, m_solver, choice.bottomSeat, choice.fixedPlayer,
                                         parentWidget(), m_hooks);
  done(built ? QDialog::Accepted : QDialog::Rejected);
}

void TGetFixedPlayer::ChangeNameBtnClick() {
  const std::string message =
      analysis::RenamePlayer(*m_app.session, m_current->text().trimmed().toStdString(),
                             m_new->text().trimmed().toStdString());
  m_app.host.ShowMessage(message);
  // The grid is rebuilt so the renamed player and the merged counts show at once.
  SetupNameGrid();
}

bool TGetFixedPlayer::Run(app::AppState& app, dd::SolverClient* solver,
                          const analysis::PlayerTableHooks& hooks, QWidget* parent) {
  // Without an open session, no dialog is shown and false is returned.
  if (!app.session || !app.session->IsOpen()) return false;
  TGetFixedPlayer dialog(app, solver, hooks, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zarvo::gui
