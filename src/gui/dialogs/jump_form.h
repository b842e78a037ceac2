#pragma once

#include <QDialog>

class QLineEdit;

namespace zarvo::gui {

/// "Jump to deal": a game ID (up to six digits) or a date ("yyyy.mm.dd"). The window reads
/// the two texts after OK and asks the viewer to jump; the rules are the viewer's.
class TJumpForm : public QDialog {
  Q_OBJECT

 public:
  explicit TJumpForm(QWidget* parent = nullptr);

  QString IDText() const;
  QString DateText() const;
  QLineEdit* IDEdit() const { return m_id; }
  QLineEdit* DateEdit() const { return m_date; }

 private:
  QLineEdit* m_id = nullptr;
  QLineEdit* m_date = nullptr;
};

}  // namespace zarvo::gui
