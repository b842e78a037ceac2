#pragma once

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <string>

#include "app/app_state.h"
#include "dealer/bidding_box.h"
#include "dealer/deal_random.h"
#include "dealer/hand_pattern.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace zarvo::dd {
class SolverClient;
}

namespace zarvo::gui {

class TAlertForm;

/// A button of the deck: one of "vx23456789TJQKA" of a suit.
class TCardButton : public QPushButton {
  Q_OBJECT
 public:
  TCardButton(int suit, int button, QWidget* parent);
  const int suit;
  const int button;
  /// Marked as dealt (a hand holds the card).
  void SetDealt(bool dealt);
};

/// A card face in a hand of the custom dealer, with the seat that holds it. A click returns
/// it to the deck, a drag moves it to another hand.
class TCustCard : public QWidget {
  Q_OBJECT
 public:
  TCustCard(int seat, int suit, int button, QWidget* parent);
  const int seat;
  const int suit;
  const int button;
  QSize sizeHint() const override { return {40, 57}; }

 signals:
  void Clicked(int seat, int suit, int button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint m_pressAt;
  bool m_pressed = false;
};

/// One hand of the custom dealer (rectangle `CustomHand`): its label and card faces; takes
/// cards dragged from other hands; a click on it makes it the current hand.
class TCustHand : public QFrame {
  Q_OBJECT
 public:
  TCustHand(int seat, QWidget* parent);
  const int seat;
  void SetCurrent(bool current);

 signals:
  void Chosen(int seat);
  void Dropped(int fromSeat, int toSeat, int suit, int button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

/// The small board picture `DupBd`: board number, dealer letter and vulnerability, the
/// vulnerable sides' bars red.
class TDupBoard : public QWidget {
  Q_OBJECT
 public:
  explicit TDupBoard(QWidget* parent);
  void Set(int board, int dealer, int vul);
  QSize sizeHint() const override { return {96, 96}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_board = 1;
  int m_dealer = 0;
  int m_vul = 0;
};

/// The Custom Dealer window: deals built card by card, partly described hands finished at
/// random, board, dealer and vulnerability, an auction with alerts and a lead, saved into the
/// current file session. Results: 1 (OK), 11 (Escape), 0 (closed otherwise).
class TCustDealer : public QDialog {
  Q_OBJECT

 public:
  enum : int { kResultOk = 1, kResultEscape = 11 };

  /// The window over the current file session (see dealer::OpenDealerTarget), starting at
  /// firstBoard. The solver, when given, shows the DD table and par of a finished deal.
  TCustDealer(app::AppState& app, dd::SolverClient* solver, int firstBoard, QWidget* parent);
  ~TCustDealer() override;

  /// Chooses the target, then shows the window modally; the result of exec, or 0 when no
  /// target was opened.
  static int Run(app::AppState& app, dd::SolverClient* solver, QWidget* parent);

  dealer::HandPattern& Pattern() { return m_pattern; }
  dealer::BiddingBox& Bidding() { return m_bidding; }
  int Board() const { return m_board; }
  /// Seeds the generator (tests).
  void SetSeed(std::uint64_t seed) { m_random = dealer::DealRandom(seed); }

  // The buttons' actions, also for the tests.
  void PlaceCard(int suit, int button);
  void ReturnCard(int seat, int suit, int button);
  void MoveCard(int from, int to, int suit, int button);
  void ClearClick();
  void SwapClick();
  void FinishDealingClick();
  void PasteDealRecord(const std::string& text);
  void BoardStep(int direction);
  void AddBiddingClick();
  void CallClick(const std::string& call);
  void AlertBidClick();
  void TakeBackClick();
  void ClearAllClick();
  void RedoBiddingClick();
  /// "Save Deal"; true when the deal was saved.
  bool SaveDealClick();
  void OkClick();
  /// Closes with a result, keeping the window's place in the options file.
  void done(int result) override;

  TAlertForm* AlertForm() { return m_alertForm; }
  /// Redraws deck, hands and bidding box from the pattern and the auction.
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildDeck(QWidget* parent);
  void BuildHands(QWidget* parent);
  void BuildControls(QWidget* parent);
  void BuildBiddingBox(QWidget* parent);
  /// The no-trump word of the current language ("NT", "SA").
  QString NoTrumpText() const;
  void RefreshHands();
  void RefreshDeck();
  void RefreshBidding();
  void ShowBoard();
  void ShowDD();
  void Message(const std::string& text);
  void SetCurrentHand(int seat);

  app::AppState& m_app;
  dd::SolverClient* m_solver;
  dealer::HandPattern m_pattern;
  dealer::BiddingBox m_bidding;
  dealer::DealRandom m_random;
  int m_board = 1;
  int m_lead = 0;

  std::array<std::array<TCardButton*, 15>, 4> m_deck{};
  std::array<QLabel*, 4> m_suitLabels{};
  std::array<TCustHand*, 4> m_hands{};
  QComboBox* m_fromHand = nullptr;
  QComboBox* m_toHand = nullptr;
  QLabel* m_boardLabel = nullptr;
  TDupBoard* m_dupBd = nullptr;
  QButtonGroup* m_dealerGroup = nullptr;
  QButtonGroup* m_vulGroup = nullptr;
  QButtonGroup* m_scoringGroup = nullptr;
  QLabel* m_ddText = nullptr;
  QGroupBox* m_bidPad = nullptr;
  QLabel* m_bidder = nullptr;
  std::array<std::array<QPushButton*, 5>, 7> m_bidButtons{};
  QPushButton* m_pass = nullptr;
  QPushButton* m_double = nullptr;
  QPushButton* m_redouble = nullptr;
  QPushButton* m_alert = nullptr;
  QPushButton* m_takeBack = nullptr;
  QTableWidget* m_bidReview = nullptr;
  QComboBox* m_leadBox = nullptr;
  TAlertForm* m_alertForm = nullptr;
  bool m_shown = false;
};

}  // namespace zarvo::gui
