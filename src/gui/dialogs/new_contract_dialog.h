#pragma once

#include <QDialog>

#include "app/app_state.h"
#include "files/deal_record.h"
#include "viewer/change_contract.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarvo::viewer {
class TViewerSession;
}

namespace zarvo::gui {

/// The Change Contract dialog ("Change Contract"): level, trump, declarer, doubling and result
/// of the deal on view as five single-choice groups, with Cancel, Reset, Save in File and OK.
/// It only chooses; viewer::ApplyContractChange applies the choice. Created when opened and
/// freed when closed; its zoom (Ctrl with plus or minus) and its placement live in the options.
class TNewContract : public QDialog {
  Q_OBJECT

 public:
  /// exec() results. Escape closes with Closed; Cancel gives Cancelled; both change nothing.
  enum Result { Closed = QDialog::Rejected, Ok = QDialog::Accepted, SaveInFile = 2, Cancelled = 3 };

  TNewContract(app::AppState& app, const files::TFillRecord& record, QWidget* parent = nullptr);

  /// Fills the groups from the record (what Reset restores).
  void InitialValues();
  /// The groups' selection.
  viewer::TContractChoice Choice() const;
  void SetChoice(const viewer::TContractChoice& choice);

  /// ChangeContractClick: shows the dialog for the deal on view and applies OK or Save in File
  /// (the deal is then shown again keeping the viewer's state). True when the deal on view
  /// changed and the window must be repainted.
  static bool ChangeContract(app::AppState& app, viewer::TViewerSession& viewer, QWidget* parent);

  QButtonGroup* LevelGroup() const { return m_level; }
  QButtonGroup* TrumpGroup() const { return m_trump; }
  QButtonGroup* DeclarerGroup() const { return m_declarer; }
  QButtonGroup* DoubledGroup() const { return m_doubled; }
  QButtonGroup* ResultGroup() const { return m_result; }
  QLabel* BoardLabel() const { return m_boardLabel; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QButtonGroup* AddGroup(QGroupBox* box, const char* name, const QStringList& items);
  /// Result items beyond 13 tricks for the chosen level are disabled; a selection among them
  /// moves to the highest one left.
  void LimitResults();
  void ApplyZoom();
  void RestoreBounds();
  void StoreBounds();

  app::AppState& m_app;
  const files::TFillRecord& m_record;
  QLabel* m_boardLabel = nullptr;
  QButtonGroup* m_level = nullptr;
  QButtonGroup* m_trump = nullptr;
  QButtonGroup* m_declarer = nullptr;
  QButtonGroup* m_doubled = nullptr;
  QButtonGroup* m_result = nullptr;
  bool m_shown = false;
  double m_baseFontSize = 0;
};

}  // namespace zarvo::gui
