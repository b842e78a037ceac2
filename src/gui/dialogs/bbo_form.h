#pragma once

#include <QDialog>

#include "app/app_state.h"
#include "web/bbo_download.h"
#include "web/web_import.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo::gui {

/// The download window "Download recent deals": a player's hand list of a period is fetched
/// by the user's browser into the download folder and read into a new deal database
/// (web/bbo_download.h holds the rules), and hosts the web imports of web/web_import.h. exec()
/// gives the results of web::TDownloadResult: 1 a new file is the current session, 4 the
/// custom dealer was asked for, 11 Escape, 0 nothing.
class TBBOForm : public QDialog {
  Q_OBJECT

 public:
  /// fetch: how the hand list reaches the folder (by default the browser opens the address).
  TBBOForm(app::AppState& app, QWidget* parent = nullptr, web::HandListFetch fetch = {});

  /// Shows the window modally; its result.
  static int Run(app::AppState& app, QWidget* parent);

  QLineEdit* FolderEdit() const { return m_folder; }
  QComboBox* NameList() const { return m_names; }
  QButtonGroup* PeriodGroup() const { return m_period; }
  QButtonGroup* MonthNameGroup() const { return m_monthName; }
  QPushButton* GetResultsButton() const { return m_getResults; }
  /// The moment the periods are counted from (tests set it before pressing Get Results).
  web::LocalMoment now = web::CurrentLocalMoment();

  void GetBBOHandsBtnClick();
  /// The three ACBL Live buttons, told apart by their kind (tag 0, 1, 2).
  void ACBLLiveBtnClick(web::ImportKind kind);
  /// "Get PBN File".
  void PBNBtnClick();
  QLineEdit* UrlEdit() const { return m_url; }
  QLineEdit* PbnUrlEdit() const { return m_pbnUrl; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void FormShow();
  void DefaultBtnClick();
  void HelpBtnClick();
  void ApplyZoom();
  void RestoreBounds();
  void StoreBounds();

  app::AppState& m_app;
  web::HandListFetch m_fetch;
  QLineEdit* m_folder = nullptr;
  QComboBox* m_names = nullptr;
  QButtonGroup* m_period = nullptr;
  QButtonGroup* m_monthName = nullptr;
  QPushButton* m_getResults = nullptr;
  QLabel* m_blankName = nullptr;
  QLineEdit* m_url = nullptr;
  QLineEdit* m_pbnUrl = nullptr;
  bool m_shown = false;
  double m_baseFontSize = 0;
};

}  // namespace zarvo::gui
