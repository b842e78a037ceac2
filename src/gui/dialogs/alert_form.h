#pragma once

#include <QTableWidget>
#include <QWidget>
#include <string>

namespace zarvo::gui {

/// The small window ("Alerts") in which the custom dealer keeps the explanations of the calls
/// alerted in the auction being entered: column "#" holds "(k)" for alert k, column "Alert"
/// the text the user types. The dealer numbers the alerts and reads the texts back when it
/// saves the deal.
class TAlertForm : public QWidget {
  Q_OBJECT

 public:
  explicit TAlertForm(QWidget* parent = nullptr);

  QTableWidget* AlertBox() { return m_alertBox; }

  /// Writes "(k)" into the first column of row k (k from 1), adding rows as needed.
  void SetAlertNumber(int k);
  /// The text typed for alert k (trimmed); empty when there is none.
  std::string AlertText(int k) const;
  /// Rows that hold an alert number.
  int AlertCount() const;
  /// Empties both columns for a new auction.
  void Clear();

 private:
  QTableWidget* m_alertBox = nullptr;
};

}  // namespace zarvo::gui
