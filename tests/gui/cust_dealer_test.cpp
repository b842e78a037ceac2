/*
 * Exercises the custom dealer window over a fresh deal database. Each Fixture opens a new session
 * file in a temporary folder, builds the window without a solver and sets seed 1. Tests place
 * cards by buttons, keys, clicks on card faces and drops, finish partial patterns into full deals
 * and step the board number. They also enter an auction with an alert and a lead, save and read
 * the deal back, and check window placement, help and exit results. Widgets are looked up by
 * object name through Find and Click.
 */
#include "dialogs/cust_dealer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "app/app_state.h"
#include "dd/solver_client.h"
#include "dialogs/alert_form.h"
#include "dialogs/help_window.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "support/scripted_host.h"

using zarvo::gui::TCardButton;
using zarvo::gui::TCustCard;
using zarvo::gui::TCustDealer;

/// The Custom Dealer over a new deal database in a temporary folder. With the environment
/// variable ZARVO_GRAB_DIR set, the window is saved there as pictures.
class CustDealerTest : public QObject {
  Q_OBJECT

 private:
  struct Fixture {
    QTemporaryDir dir;
    zarvo::host::ScriptedHost host;
    zarvo::app::AppState app{host};
    std::unique_ptr<TCustDealer> window;

    Fixture() {
      // The session is set before the window is built from the same app state.
      app.session.reset(
          new zarvo::files::TBridgeINI(app, dir.filePath("custom.sql").toStdString(), false));
      // Built with no solver; the double-dummy test replaces the window with one that has a
      // solver.
      window = std::make_unique<TCustDealer>(app, nullptr, 1, nullptr);
      window->SetSeed(1);
    }
    template <typename T>
    T* Find(const QString& name) {
      return window->findChild<T*>(name);
    }
    void Click(const QString& name) {
      // Finds a button of any kind by name; a missing name fails the test and reports that name.
      auto* button = Find<QAbstractButton>(name);
      QVERIFY2(button != nullptr, qPrintable(name));
      button->click();
    }
  };

  static void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("ZARVO_GRAB_DIR");
    if (folder.isEmpty()) return;
    // Shown first, because these windows are not always on screen when grabbed.
    w->show();
    QTest::qWait(200);
    QVERIFY(w->grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }

 private slots:
  void PlacingByButtonsAndKeysFollowsTheRules() {
    Fixture f;
    // The cards go to North, the current hand. Each "x" click places one small spade, so four
    // clicks place four cards.
    f.Click("CardSA");
    f.Click("CardSK");
    f.Click("CardSx");
    f.Click("CardSx");
    QCOMPARE(f.window->Pattern().CardCount(zarvo::model::North), 4);
    QVERIFY(f.Find<TCardButton>("CardSA")->property("dealt").toBool());
    // Keys: Space moves to hearts, "v" marks North void in them.
    QTest::keyClick(f.window.get(), Qt::Key_Space);
    QTest::keyClick(f.window.get(), Qt::Key_V);
    QVERIFY(f.window->Pattern().At(zarvo::model::North, zarvo::model::Hearts).isVoid);
    // The ace again: refused with its message.
    f.window->Pattern().current = zarvo::model::East;
    f.Click("CardSA");
    QVERIFY(!f.host.messages.empty());
    QCOMPARE(f.host.messages.back(), std::string("This card has already been dealt!"));
    // A click on a face returns it; Backspace takes back the last placement.
    auto faces = f.window->findChild<QWidget*>("CustomHandNorth")->findChildren<TCustCard*>();
    // Five faces: the four spades and the hearts void.
    QCOMPARE(faces.size(), 5);
    QTest::mouseClick(faces.first(), Qt::LeftButton);
    // QTRY waits for the click to be handled; -1 means that no hand holds the card.
    QTRY_COMPARE(f.window->Pattern().HolderOf(zarvo::model::Spades, zarvo::model::kAce), -1);
    // Backspace removes the hearts void, so returning the ace did not count as a placement.
    QTest::keyClick(f.window.get(), Qt::Key_Backspace);
    QVERIFY(!f.window->Pattern().At(zarvo::model::North, zarvo::model::Hearts).isVoid);
    // A card dragged to South moves there.
    auto* south = f.window->findChild<zarvo::gui::TCustHand*>("CustomHandSouth");
    emit south->Dropped(zarvo::model::North, zarvo::model::South, zarvo::model::Spades,
                        zarvo::model::kKing);
    // Holder 2 is South, and North is 0, as the check after finishing shows.
    QTRY_COMPARE(f.window->Pattern().HolderOf(zarvo::model::Spades, zarvo::model::kKing), 2);
    Grab(f.window.get(), "cust_dealer_placing.png");
  }

  void FinishDealingKeepsThePatternAndFailsWithTheMessage() {
    Fixture f;
    f.window->PlaceCard(zarvo::model::Spades, zarvo::model::kAce);
    f.window->Pattern().current = zarvo::model::South;
    // Placing kVoidMark marks the current hand, South, as void in hearts.
    f.window->PlaceCard(zarvo::model::Hearts, zarvo::dealer::kVoidMark);
    // Hand text gives the suits in order separated by dots, with "x" for a small card and "v" for
    // a void.
    zarvo::dealer::PlaceHandText(f.window->Pattern(), zarvo::model::North, "Kxx.AQ..");
    zarvo::dealer::PlaceHandText(f.window->Pattern(), zarvo::model::West, "..AKQxx.v");
    f.window->Refresh();
    Grab(f.window.get(), "cust_dealer_pattern.png");
    // Finishing deals the remaining cards but keeps every fixed card and void: the ace stays with
    // North, and South still has zero hearts.
    f.Click("FinishBtn");
    QVERIFY(f.window->Pattern().IsCompleteDeal());
    QCOMPARE(f.window->Pattern().HolderOf(zarvo::model::Spades, zarvo::model::kAce), 0);
    QCOMPARE(f.window->Pattern().At(zarvo::model::South, zarvo::model::Hearts).fixed, 0u);
    Grab(f.window.get(), "cust_dealer_dealt.png");

    Fixture g;
    // North is void in diamonds and clubs. Once East and South hold all the spades and hearts,
    // North cannot get thirteen cards, so finishing fails and the 26 placed cards remain.
    zarvo::dealer::PlaceHandText(g.window->Pattern(), zarvo::model::North, "..v.v");
    zarvo::dealer::PlaceHandText(g.window->Pattern(), zarvo::model::East, "AKQJT98765432...");
    zarvo::dealer::PlaceHandText(g.window->Pattern(), zarvo::model::South, ".AKQJT98765432..");
    g.Click("FinishBtn");
    QVERIFY(!g.host.messages.empty());
    QCOMPARE(g.host.messages.back(), std::string("Use a less restrictive hand pattern"));
    QCOMPARE(g.window->Pattern().TotalCards(), 26);
  }

  void BoardControlWrapsAndSetsDealerAndVulnerability() {
    Fixture f;
    // Thirty clicks from board 1 reach 31, one more wraps to 1, and Down at board 1 stays at 1.
    for (int i = 0; i < 30; ++i) f.Click("BoardUp");
    QCOMPARE(f.window->Board(), 31);
    f.Click("BoardUp");
    QCOMPARE(f.window->Board(), 1);
    f.Click("BoardDown");
    QCOMPARE(f.window->Board(), 1);
    f.Click("BoardUp");  // board 2: East deals, North-South vulnerable
    // Index 1 in each group, for East as dealer and for North-South vulnerable.
    QVERIFY(f.Find<QGroupBox>("DealerGroup")->findChildren<QRadioButton*>().at(1)->isChecked());
    QVERIFY(f.Find<QGroupBox>("VulGroup")->findChildren<QRadioButton*>().at(1)->isChecked());
    QCOMPARE(f.Find<QLabel>("HandNo")->text(), QString("2"));
  }

  void BiddingBoxAlertsAndSaveReadBack() {
    Fixture f;
    f.window->PasteDealRecord(
        "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872");
    QVERIFY(f.window->Pattern().IsCompleteDeal());
    f.Click("AddBiddingBtn");
    // Before any call, double and alert are disabled.
    QVERIFY(!f.Find<QPushButton>("DoubleBtn")->isEnabled());
    QVERIFY(!f.Find<QPushButton>("AlertBtn")->isEnabled());
    f.Click("Bid1NT");
    // After 1NT the lower bids are hidden and double is offered in red.
    QVERIFY(f.Find<QPushButton>("Bid1S")->isHidden());
    QVERIFY(!f.Find<QPushButton>("Bid2C")->isHidden());
    QVERIFY(f.Find<QPushButton>("DoubleBtn")->isEnabled());
    QCOMPARE(f.Find<QPushButton>("DoubleBtn")->palette().color(QPalette::ButtonText),
             QColor(Qt::red));
    f.Click("AlertBtn");
    // Alert opens numbered row 1 for the last call, and its text is saved as Note1.
    QCOMPARE(f.window->AlertForm()->AlertBox()->item(0, 0)->text(), QString("(1)"));
    f.window->AlertForm()->AlertBox()->item(0, 1)->setText("15-17");
    f.Click("PassBtn");
    f.Click("Bid3NT");
    f.Click("DoubleBtn");
    QVERIFY(f.Find<QPushButton>("RedoubleBtn")->isEnabled());
    for (int i = 0; i < 3; ++i) f.Click("PassBtn");
    QVERIFY(f.window->Bidding().IsComplete());
    f.Click("PassBtn");  // complete: refused with a beep
    // Seven calls: 1NT, Pass, 3NT, X and three Passes.
    QCOMPARE(f.window->Bidding().Calls().size(), size_t(7));
    auto* review = f.Find<QTableWidget>("BidReview");
    QCOMPARE(review->item(0, 1)->text(), QString("1NT(1)"));
    auto* lead = f.Find<QComboBox>("LeadBox");
    QCOMPARE(lead->count(), 14);  // none, and East's thirteen cards
    lead->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted here.
    emit lead->activated(1);
    Grab(f.window.get(), "cust_dealer_auction.png");

    // Saving moves to board 2 and clears the pattern.
    QVERIFY(f.window->SaveDealClick());
    QCOMPARE(f.window->Board(), 2);
    QCOMPARE(f.window->Pattern().TotalCards(), 0);
    zarvo::files::TFillRecord record(f.app);
    f.app.session->ReadDeal("1", record, false);
    QCOMPARE(record.Tag(zarvo::files::gcAuction),
             std::string("N,1NT=1=,Pass,3NT,X,Pass,Pass,Pass"));
    QCOMPARE(f.app.session->FetchGameStr("1", "Contract", ""), std::string("3NTX"));
    QCOMPARE(record.Tag(zarvo::files::gcPlay), std::string("E,SJ,*"));
    QCOMPARE(record.DataValue("Note1"), std::string("15-17"));

    // An incomplete deal saves nothing.
    f.window->PlaceCard(zarvo::model::Spades, zarvo::model::kAce);
    QVERIFY(!f.window->SaveDealClick());
    QVERIFY(!f.host.messages.empty());
    QCOMPARE(f.host.messages.back(), std::string("Invalid deal - file not saved."));
  }

  void ADealtDealShowsItsDoubleDummyTableAndPar() {
    zarvo::host::ScriptedHost host;
    zarvo::dd::SolverClient solver{host};
    // Skipped when the solver library cannot be loaded from the build folder.
    if (!solver.Load(ZARVO_BIN_DIR)) QSKIP("no solver library");
    Fixture f;
    f.window = std::make_unique<TCustDealer>(f.app, &solver, 1, nullptr);
    f.window->PasteDealRecord(
        "N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872");
    const QString text = f.Find<QLabel>("DDText")->text();
    QVERIFY2(text.contains("Par "), qPrintable(text));
    // The double-dummy text has five line breaks.
    QCOMPARE(text.count('\n'), 5);
    Grab(f.window.get(), "cust_dealer_dd.png");
  }

  void ItsPlaceIsKeptAndCtrlF5OpensItsHelpPage() {
    Fixture f;
    // Left, top, right, bottom: a 900 by 700 window at (40, 50).
    const zarvo::settings::TRect stored{40, 50, 40 + 900, 50 + 700};
    f.app.options.StoreWindowRect(zarvo::settings::TWindow::CustomHand, stored);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QCOMPARE(f.window->pos(), QPoint(40, 50));
    // Resized after showing, so the rect kept on closing must be the new size.
    f.window->resize(f.window->width() + 30, f.window->height() + 20);
    const QSize size = f.window->size();

    // The guide's page, or the message naming it where the guide was not built.
    QTest::keyClick(f.window.get(), Qt::Key_F5, Qt::ControlModifier);
    // Passes whether the help window opens or a message names the missing page.
    const bool messageNamesPage =
        !f.host.messages.empty() &&
        f.host.messages.back().find("dealer.html") != std::string::npos;
    QVERIFY(zarvo::gui::OpenHelpWindow() != nullptr || messageNamesPage);

    // Closing with 11, the Escape result, stores the window rect.
    f.window->done(11);
    const zarvo::settings::TRect kept =
        f.app.options.WindowRect(zarvo::settings::TWindow::CustomHand);
    QCOMPARE(kept.Width(), size.width());
    QCOMPARE(kept.Height(), size.height());
  }

  void OkAndEscapeSetTheirResults() {
    Fixture f;
    // OK clears the fixed player.
    f.app.fixedPlayer = "**South**";
    // exec blocks, so the click is queued to run once its event loop starts.
    QTimer::singleShot(0, [&] { f.Click("OKBtn"); });
    QCOMPARE(f.window->exec(), 1);
    QVERIFY(f.app.fixedPlayer.empty());

    Fixture g;
    QTimer::singleShot(0, [&] { QTest::keyClick(g.window.get(), Qt::Key_Escape); });
    QCOMPARE(g.window->exec(), 11);
  }
};

QTEST_MAIN(CustDealerTest)
#include "cust_dealer_test.moc"
