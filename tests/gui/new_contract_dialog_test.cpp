/*
 * Tests the Change Contract dialog: its captions, the choice it opens on, the clamping of the
 * result, the close codes, zoom and stored placement, and a save through to a real file. Most
 * tests build a TNewContract directly over a Fixture record. Modal runs work because a zero-delay
 * timer is queued before exec() or ChangeContract blocks, and that timer then clicks inside the
 * running dialog. Pictures are saved only when ZARVO_GRAB_DIR is set.
 */
#include "dialogs/new_contract_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/app_state.h"
#include "files/file_flows.h"
#include "files/file_session.h"
#include "files/game_columns.h"
#include "support/scripted_host.h"
#include "viewer/viewer_session.h"

using zarvo::gui::TNewContract;
using zarvo::viewer::TContractChoice;

/// The dialog over hand-made records, and once over a real file. With the environment
/// variable ZARVO_GRAB_DIR set, the dialog is saved there as a picture.
class NewContractDialogTest : public QObject {
  Q_OBJECT

 private:
  // Member order matters: app is constructed from host and record from app, so the declarations
  // must stay in this order.
  struct Fixture {
    zarvo::host::ScriptedHost host;
    zarvo::app::AppState app{host};
    zarvo::files::TFillRecord record{app};

    /// Board 7: four spades doubled by South, 11 tricks.
    Fixture() {
      record.Tag(zarvo::files::gcBoard) = "7";
      record.SetContract(zarvo::model::StrToBid("4SX"));
      record.Declarer = zarvo::model::South;
      record.Tag(zarvo::files::gcResult) = "11";
    }
  };

  // Does nothing without ZARVO_GRAB_DIR. The 100 ms wait lets pending paint events run before the
  // widget is grabbed.
  static void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("ZARVO_GRAB_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(100);
    QVERIFY(w->grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }

  // Reads buttons by id from 0 upward, so the comparison checks both the texts and that ids follow
  // the listed order.
  static QStringList Items(const QButtonGroup* group) {
    QStringList texts;
    for (int i = 0; i < group->buttons().size(); ++i) texts << group->button(i)->text();
    return texts;
  }

  /// A click on a radio button's indicator: the middle of a stretched button may lie past its
  /// text, where a click does not count.
  static void Pick(QAbstractButton* radio) {
    // x = 6 lands on the indicator of a left-aligned radio button, whatever the button's width.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }

  static QPushButton* Button(QWidget& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(name);
  }

  /// Runs exec() with `act` done once the dialog is up; the result of exec().
  static int Exec(TNewContract& dialog, const std::function<void()>& act) {
    // Queued with the dialog as context, so `act` runs on the first pass of exec()'s event loop
    // and is dropped if the dialog is gone.
    QTimer::singleShot(0, &dialog, act);
    return dialog.exec();
  }

 private slots:
  void GroupsAndButtonsReadAsTheProgramWritesThem() {
    Fixture f;
    TNewContract dialog(f.app, f.record);
    QCOMPARE(dialog.windowTitle(), QString("Change Contract"));
    QCOMPARE(dialog.findChild<QLabel*>("TitleLabel")->text(),
             QString("Change the Contract and/or Declarer"));
    QCOMPARE(dialog.BoardLabel()->text(), QString("Board 7"));
    const struct {
      const char* box;
      const char* caption;
      QButtonGroup* group;
      QStringList items;
    } groups[] = {
        {"Level", "Level", dialog.LevelGroup(), {"1", "2", "3", "4", "5", "6", "7"}},
        {"Trump", "Trump", dialog.TrumpGroup(), {"Club", "Diamond", "Heart", "Spade", "No Trump"}},
        {"DeclarerRG", "Declarer", dialog.DeclarerGroup(), {"North", "East", "South", "West"}},
        {"DoubledRG", "Doubled", dialog.DoubledGroup(), {"No", "Yes", "Redoubled"}},
        {"TrksMade",
         "Result",
         dialog.ResultGroup(),
         {"-4", "-3", "-2", "-1", "=", "+1", "+2", "+3", "+4"}},
    };
    // Each group must sit in the named box, list its items in id order and allow only one checked
    // button.
    for (const auto& g : groups) {
      QCOMPARE(dialog.findChild<QGroupBox*>(g.box)->title(), QString(g.caption));
      QCOMPARE(Items(g.group), g.items);
      QVERIFY(g.group->exclusive());
    }
    QCOMPARE(Button(dialog, "CancelBtn")->text(), QString("Cancel"));
    QCOMPARE(Button(dialog, "ResetBtn")->text(), QString("Reset"));
    QCOMPARE(Button(dialog, "SaveBtn")->text(), QString("Save in File"));
    QCOMPARE(Button(dialog, "OKBtn")->text(), QString("OK"));
    QVERIFY(Button(dialog, "OKBtn")->isDefault());
  }

  void OpensOnTheDealsContractAndResetRestoresIt() {
    Fixture f;
    TNewContract dialog(f.app, f.record);
    // Fields are the level index, trump, declarer, doubled index and result index. 4SX gives level
    // 3 (four) and doubled 1 (Yes). With 11 tricks against 10 needed, the result is "+1", which is
    // index 5 after -4..-1 and "=".
    const TContractChoice shown{3, zarvo::model::Spades, zarvo::model::South, 1, 5};
    QCOMPARE(dialog.Choice(), shown);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Grab(&dialog, "change-contract.png");
    // Clicks change the groups; Reset brings back the deal's values and keeps the dialog open.
    Pick(dialog.LevelGroup()->button(5));
    Pick(dialog.DeclarerGroup()->button(1));
    Pick(dialog.DoubledGroup()->button(0));
    QCOMPARE(dialog.Choice(), (TContractChoice{5, zarvo::model::Spades, zarvo::model::East, 0, 5}));
    // Reset must not close the dialog, which is why isVisible is checked before Choice.
    QTest::mouseClick(Button(dialog, "ResetBtn"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.Choice(), shown);
  }

  void APassedOutDealOffersOneClubMade() {
    Fixture f;
    // A pass and an unknown result "?" leave no contract to show, so the groups fall back to 1
    // Club made.
    f.record.SetContract(zarvo::model::kBidPass);
    f.record.Tag(zarvo::files::gcResult) = "?";
    TNewContract dialog(f.app, f.record);
    QCOMPARE(dialog.LevelGroup()->checkedId(), 0);
    QCOMPARE(dialog.TrumpGroup()->checkedId(), int(zarvo::model::Clubs));
    QCOMPARE(dialog.DoubledGroup()->checkedId(), 0);
    QCOMPARE(dialog.ResultGroup()->checkedButton()->text(), QString("="));
  }

  void ResultsBeyondThirteenTricksCannotBeChosen() {
    Fixture f;
    f.record.SetContract(zarvo::model::StrToBid("1NT"));
    f.record.Tag(zarvo::files::gcResult) = "13";
    TNewContract dialog(f.app, f.record);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // 1NT needs 7 tricks, so 13 would be +6. The highest item, "+4", is the one checked.
    QCOMPARE(dialog.ResultGroup()->checkedButton()->text(), QString("+4"));
    // Six: "+1" is 13 tricks; the higher items go grey and the selection comes down to "+1".
    Pick(dialog.LevelGroup()->button(5));
    QCOMPARE(dialog.ResultGroup()->checkedButton()->text(), QString("+1"));
    QVERIFY(dialog.ResultGroup()->button(5)->isEnabled());
    QVERIFY(!dialog.ResultGroup()->button(6)->isEnabled());
    // At level one, "+4" is 11 tricks, so button 8 is enabled again.
    Pick(dialog.LevelGroup()->button(0));
    QVERIFY(dialog.ResultGroup()->button(8)->isEnabled());
  }

  void EachButtonClosesWithItsResult_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "OKBtn" << int(TNewContract::Ok);
    QTest::newRow("Save in File") << "SaveBtn" << int(TNewContract::SaveInFile);
    QTest::newRow("Cancel") << "CancelBtn" << int(TNewContract::Cancelled);
    // An empty name stands for Escape, which must give Closed, a code apart from Cancel's.
    QTest::newRow("Escape") << "" << int(TNewContract::Closed);
  }
  void EachButtonClosesWithItsResult() {
    QFETCH(QString, button);
    QFETCH(int, result);
    Fixture f;
    TNewContract dialog(f.app, f.record);
    const int got = Exec(dialog, [&] {
      if (button.isEmpty()) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
      } else {
        QTest::mouseClick(Button(dialog, button.toLatin1().constData()), Qt::LeftButton);
      }
    });
    QCOMPARE(got, result);
  }

  void ZoomWithCtrlPlusAndPlacementFromTheOptions() {
    Fixture f;
    // The rect holds left, top, right and bottom: 760 − 60 = 700 and 520 − 70 = 450, the size
    // checked below.
    f.app.options.StoreWindowRect(zarvo::settings::TWindow::Contract, {60, 70, 760, 520});
    TNewContract dialog(f.app, f.record);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(700, 450));
    const double before = dialog.font().pointSizeF();
    QTest::keyClick(&dialog, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f.app.options.Zoom(zarvo::settings::TZoom::Contract), 10);
    QVERIFY(dialog.font().pointSizeF() > before);
    QVERIFY(dialog.BoardLabel()->font().pointSizeF() > before);
    // The size the user gave grows with the scale.
    QVERIFY(dialog.width() > 700 && dialog.height() > 450);
    Grab(&dialog, "change-contract-zoomed.png");
    // The keypad minus must undo the zoom as the main-keyboard plus made it.
    QTest::keyClick(&dialog, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(f.app.options.Zoom(zarvo::settings::TZoom::Contract), 0);
    QCOMPARE(dialog.font().pointSizeF(), before);
    // Without Zooming the keys change nothing.
    f.app.options.Change([](zarvo::settings::TOption& o) { o.Zooming = false; });
    QTest::keyClick(&dialog, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f.app.options.Zoom(zarvo::settings::TZoom::Contract), 0);
    // Closing stores where the dialog was.
    dialog.resize(720, 460);
    // Even a cancelled close stores the rect, so the 720 × 460 set just before must be found in
    // the options.
    dialog.done(TNewContract::Cancelled);
    const zarvo::settings::TRect stored =
        f.app.options.WindowRect(zarvo::settings::TWindow::Contract);
    QCOMPARE(stored.Width(), 720);
    QCOMPARE(stored.Height(), 460);
  }

  void SaveInFileReachesTheOpenFile() {
    QTemporaryDir dir;
    const QString pbn = dir.filePath("contracts.pbn");
    // The fixture is copied into a temporary folder, so Save in File never writes to the shared
    // fixture.
    QVERIFY(QFile::copy(QString(ZARVO_FIXTURES_DIR) + "/contract/contracts.pbn", pbn));
    zarvo::host::ScriptedHost host;
    zarvo::app::AppState app{host};
    zarvo::files::TFileFlows flows{app};
    zarvo::viewer::TViewerSession viewer{app};
    // FileOpened must run once the file is ready, or ShowID would have no deal to show.
    flows.hooks.fileReady = [&](zarvo::files::TBridgeINI&) { viewer.FileOpened(); };
    QVERIFY(flows.OpenFiles({pbn.toStdString()}));
    viewer.ShowID("4");
    QCOMPARE(viewer.ShownID, std::string("4"));

    // Choose 4, Spade, South, Yes, "+1" and Save in File.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TNewContract*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      // Deal 4 opens as three no trump by North, undoubled, made exactly: level 2, doubled 0,
      // result 4.
      QCOMPARE(dialog->Choice(),
               (TContractChoice{2, zarvo::model::NoTrump, zarvo::model::North, 0, 4}));
      Pick(dialog->LevelGroup()->button(3));
      Pick(dialog->TrumpGroup()->button(3));
      Pick(dialog->DeclarerGroup()->button(2));
      Pick(dialog->DoubledGroup()->button(1));
      Pick(dialog->ResultGroup()->button(5));
      QTest::mouseClick(dialog->findChild<QPushButton*>("SaveBtn"), Qt::LeftButton);
    });
    // The timer queued above fires once ChangeContract has put up its modal dialog, which
    // activeModalWidget then finds. True means Save in File was pressed.
    QVERIFY(TNewContract::ChangeContract(app, viewer, nullptr));
    QCOMPARE(app.session->FetchGameStr("4", "Contract", ""), std::string("4SX"));
    QCOMPARE(app.session->FetchGameStr("4", "Declarer", ""), std::string("S"));
    QCOMPARE(app.session->FetchGameStr("4", "Result", ""), std::string("11"));
    // The score is written together with contract, declarer and result when the choice is saved.
    QCOMPARE(app.session->FetchGameStr("4", "Score", ""), std::string("690"));
    // The viewer's play follows the new declarer as well as the stored record.
    QCOMPARE(viewer.Play()->Declarer(), zarvo::model::South);

    // Cancel leaves everything as it is.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TNewContract*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      Pick(dialog->LevelGroup()->button(0));
      QTest::mouseClick(dialog->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    });
    // Cancel makes ChangeContract return false, and the level-one pick made in the dialog must not
    // reach the record.
    QVERIFY(!TNewContract::ChangeContract(app, viewer, nullptr));
    QCOMPARE(app.session->FillRecord.Contract, zarvo::model::StrToBid("4SX"));
    // The host records any message shown, so neither run may have reported a problem.
    QVERIFY(host.messages.empty());
  }
};

QTEST_MAIN(NewContractDialogTest)
#include "new_contract_dialog_test.moc"
