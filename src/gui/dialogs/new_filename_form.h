#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "files/file_flows.h"

class QLineEdit;
class QTableWidget;

namespace zarvo::gui {

/// The merge dialog "File name ?": the chosen files in a grid (File, Deals, Date, a hidden
/// full path, Bottom Player) that a click on a column title sorts, and the name of the new
/// merged file. The grid's order is the merge order; the sorting rules are core's.
class TNewFilename : public QDialog {
  Q_OBJECT

 public:
  TNewFilename(files::TMergeGrid& grid, const std::string& proposedName, QWidget* parent = nullptr);

  /// The edited name ("" when empty).
  std::string FileName() const;
  QTableWidget* Grid() const { return m_table; }
  QLineEdit* NameEdit() const { return m_name; }

  /// Shows the dialog; the confirmed name, or nothing when it was cancelled.
  static std::optional<std::string> Run(QWidget* parent, files::TMergeGrid& grid,
                                        const std::string& proposedName);

 private:
  void Fill();

  files::TMergeGrid& m_grid;
  QTableWidget* m_table = nullptr;
  QLineEdit* m_name = nullptr;
};

}  // namespace zarvo::gui
