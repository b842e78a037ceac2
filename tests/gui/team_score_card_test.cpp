#include "team_score_card.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "files/file_session.h"
#include "main_window.h"
#include "window_rig.h"

using zarvo::gui::TTeamScoreCard;

namespace {

/// Runs `action` on the team score card once it is shown modally.
void WhenShown(std::function<void(TTeamScoreCard*)> action) {
  QTimer::singleShot(0, [action] {
    auto* card = qobject_cast<TTeamScoreCard*>(QApplication::activeModalWidget());
    QVERIFY2(card != nullptr, "the team score card was not shown");
    action(card);
  });
}

QString Cell(TTeamScoreCard* card, int row, int column) {
  const QTableWidgetItem* item = card->Grid()->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

class TeamScoreCardTest : public QObject {
  Q_OBJECT

 private:
  // Two matches: "Club Teams" (one board) and the newer "Spring Cup" (two boards).
  struct Rig : WindowRig {
    void Open() {
      const QString target = dir.filePath("two_matches.pbn");
      QFile::copy(QStringLiteral(ZARVO_FIXTURES_DIR) + "/teams/two_matches.pbn", target);
      QVERIFY(window->OpenFiles({target}));
      QVERIFY(window->Action("TeamScores1")->isEnabled());
      QCOMPARE(window->Action("TeamScores1")->shortcut(), QKeySequence("Ctrl+T"));
    }
    std::string Shown() const { return window->Viewer().ShownID; }
  };

 private slots:
  void MovesBetweenMatchesAndPicksADeal() {
    Rig rig;
    rig.Open();
    QCOMPARE(rig.Shown(), std::string("1"));
    WhenShown([](TTeamScoreCard* card) {
      // The viewer's deal 1 is in the older match, the second of the list.
      QCOMPARE(card->Matches().size(), size_t(2));
      QCOMPARE(card->MatchIndex(), 1);
      QCOMPARE(Cell(card, 0, 0), QString("1"));
      QCOMPARE(Cell(card, 0, 9), QString("6"));  // 400 against 150
      QVERIFY(card->Grid()->isColumnHidden(11));
      QVERIFY(!card->Grid()->isColumnHidden(10));
      QCOMPARE(card->NameGrid(0)->item(0, 0)->text(), QString("N: Ann"));
      QCOMPARE(card->NameGrid(1)->item(3, 0)->text(), QString("W: Hal"));
      card->Action("MinusClick")->trigger();  // F2: the prior match in the list
      QCOMPARE(card->MatchIndex(), 0);
      card->Action("MinusClick")->trigger();
      QCOMPARE(card->MatchIndex(), 0);  // clamped
      QCOMPARE(Cell(card, 0, 9), QString("-"));
      QCOMPARE(Cell(card, 0, 10), QString("-"));
      QCOMPARE(Cell(card, 3, 0), QString("Totals"));
      card->Action("PlusClick")->trigger();
      card->Action("PlusClick")->trigger();
      QCOMPARE(card->MatchIndex(), 1);  // clamped
      card->MatchClick(0);
      // Board 2's closed-room cell: deal 6.
      card->GridCellClick(1, 6);
    });
    rig.window->TeamScoresClick();
    QCOMPARE(rig.Shown(), std::string("6"));
    QCOMPARE(rig.app.session->IDListSQL,
             std::string("SELECT ID,Date,Deal From Game INNER JOIN Player ON ID = IDNo WHERE "
                         "FP>=\"0\" ORDER By ID ASC"));
  }

  void ParViewsCsvAndPrinting() {
    Rig rig;
    rig.Open();
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(rig.dir.path());
    WhenShown([&rig](TTeamScoreCard* card) {
      card->MatchClick(0);
      card->Action("OpenRoomvsPar")->trigger();
      QCOMPARE(card->NameGrid(1)->item(0, 0)->text(), QString("Results"));
      QCOMPARE(Cell(card, 0, 6), QString("400"));   // par in the closed room's columns
      QCOMPARE(Cell(card, 0, 9), QString("1"));     // 420 against 400
      QCOMPARE(Cell(card, 1, 9), QString("-"));     // no par
      QCOMPARE(Cell(card, 3, 0), QString("Vs. Par"));
      card->Action("ClosedRoomvsPar")->trigger();
      QCOMPARE(card->NameGrid(0)->item(0, 0)->text(), QString("Results"));
      QCOMPARE(card->NameGrid(1)->item(0, 0)->text(), QString("N: Eve"));
      card->Action("ActualClosedRoomResults1")->trigger();
      QCOMPARE(Cell(card, 3, 0), QString("Totals"));

      const std::string csv = card->CopytoCSV1Click();
      QVERIFY(QFile::exists(QString::fromStdString(csv)));
      QVERIFY(csv.find("2024.03.17  -  Spring Cup.csv") != std::string::npos);
      QCOMPARE(rig.host.messages.back(), "CSV file written: " + csv);

      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      const QString pdf = rig.dir.filePath("card.pdf");
      printer.setOutputFileName(pdf);
      card->PrintTo(printer);
      QVERIFY(QFileInfo(pdf).size() > 0);
      card->reject();
    });
    rig.window->TeamScoresClick();
    QDir::setCurrent(oldFolder);
  }

  void FileWithoutMatchesSaysSo() {
    Rig rig;
    const QString single = rig.dir.filePath("single.pbn");
    {
      QFile file(single);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[Event \"Club\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                 "[Deal \"N:QJT9.AJ6.AQ6.AKJ 876.987.987.9876 543.5432.5432.T5 "
                 "AK2.KQT.KJT.Q432\"]\n[Scoring \"IMP\"]\n[Contract \"3NT\"]\n"
                 "[Declarer \"N\"]\n[Result \"9\"]\n\n");
    }
    QVERIFY(rig.window->OpenFiles({single}));
    size_t matches = 99;
    int rows = -1;
    WhenShown([&](TTeamScoreCard* card) {
      matches = card->Matches().size();
      rows = card->Grid()->rowCount();
      QTimer::singleShot(300, card, [card] { card->reject(); });
    });
    rig.window->TeamScoresClick();
    QCOMPARE(matches, size_t(0));
    QCOMPARE(rows, 0);
    QVERIFY(std::find(rig.host.messages.begin(), rig.host.messages.end(),
                      "No team matches found in this SQL file") != rig.host.messages.end());
  }
};

QTEST_MAIN(TeamScoreCardTest)
#include "team_score_card_test.moc"
