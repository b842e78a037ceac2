#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "print/deal_sheet.h"

class QAction;
class QScrollArea;

namespace zarvo::files {
class TBridgeINI;
class TFillRecord;
}  // namespace zarvo::files

namespace zarvo::gui {

class SheetView;

/// "Bridge Formatter": up to 25 deals of the open file laid out on a sheet (print::TDealSheet)
/// and shown; "Prior 25" and "Next 25" page through the deal list, "Print" prints the sheet
/// (a print dialog, then two deals to a page), "Print Preview" shows those pages, "Copy to
/// spreadsheet" writes it as ".ods" or ".xlsx", "Options" chooses the parts of a deal.
/// Shown modally by the main window; Escape closes it.
class TPrintForm : public QDialog {
  Q_OBJECT

 public:
  /// ids: the deal list to page through; bottomSeat: the seat laid out at the bottom of a
  /// deal (the fixed player's).
  TPrintForm(app::AppState& app, files::TBridgeINI& session, std::vector<std::string> ids,
             std::function<int(const files::TFillRecord&)> bottomSeat, QWidget* parent = nullptr);
  ~TPrintForm() override;

  print::TDealSheet& Layout() { return *m_layout; }
  SheetView* View() const { return m_view; }
  QAction* Action(const char* name) const;

  void OptionsClick();
  void CopytoXLSClick();
  void Prior25Click();
  void Next25Click();
  void PrintClick();
  void PreviewClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FormShow();
  /// Shows the sheet after a layout: caption, grid and the paging commands.
  void ShowSheet();
  print::TSheetWords Words() const;

  app::AppState& m_app;
  files::TBridgeINI& m_session;
  std::unique_ptr<print::TDealSheet> m_layout;
  SheetView* m_view = nullptr;
  QScrollArea* m_scroll = nullptr;
  QAction* m_next = nullptr;
  QAction* m_prior = nullptr;
  bool m_shown = false;
};

}  // namespace zarvo::gui
