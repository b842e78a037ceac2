/*
 * Tests the team score card opened from the main window, over a copied two-match fixture and over
 * a one-match SQL file that needs its closed room downloaded. Each test arranges a callback or a
 * polling timer, then calls TeamScoresClick, which blocks while the card is modal; checks made
 * inside the callback read the card, and checks made after it read what the card left behind. The
 * download test serves pages from a local HTTP server and points the app's web base address at it,
 * so nothing goes over the network.
 */
#include "team_score_card.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "files/deal_importer.h"
#include "files/file_session.h"
#include "main_window.h"
#include "support/test_http_server.h"
#include "window_rig.h"

using zarvo::gui::TTeamScoreCard;

namespace {

/// Runs `action` on the team score card once it is shown modally.
void WhenShown(std::function<void(TTeamScoreCard*)> action) {
  QTimer::singleShot(0, [action] {
    auto* card = qobject_cast<TTeamScoreCard*>(QApplication::activeModalWidget());
    // QVERIFY2 only returns from the lambda, so the action is skipped when no card is modal.
    QVERIFY2(card != nullptr, "the team score card was not shown");
    action(card);
  });
}

QString Cell(TTeamScoreCard* card, int row, int column) {
  const QTableWidgetItem* item = card->Grid()->item(row, column);
  // An empty cell has no item, and reads as an empty string rather than as a null pointer.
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
      // The fixture is copied so that the file the session opens, and anything written next to it,
      // stays in the temporary folder.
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
      // The newer match comes first in the list, so the older match holding deal 1 is index 1.
      QCOMPARE(card->MatchIndex(), 1);
      QCOMPARE(Cell(card, 0, 0), QString("1"));
      QCOMPARE(Cell(card, 0, 9), QString("6"));  // 400 against 150
      // Column 11 is hidden and column 10 is shown in this view.
      QVERIFY(card->Grid()->isColumnHidden(11));
      QVERIFY(!card->Grid()->isColumnHidden(10));
      QCOMPARE(card->NameGrid(0)->item(0, 0)->text(), QString("N: Ann"));
      QCOMPARE(card->NameGrid(1)->item(3, 0)->text(), QString("W: Hal"));
      card->Action("MinusClick")->trigger();  // F2: the prior match in the list
      QCOMPARE(card->MatchIndex(), 0);
      card->Action("MinusClick")->trigger();
      // MinusClick does nothing at index 0, so the index cannot go below the first match.
      QCOMPARE(card->MatchIndex(), 0);  // clamped
      QCOMPARE(Cell(card, 0, 9), QString("-"));
      QCOMPARE(Cell(card, 0, 10), QString("-"));
      QCOMPARE(Cell(card, 3, 0), QString("Totals"));
      card->Action("PlusClick")->trigger();
      card->Action("PlusClick")->trigger();
      QCOMPARE(card->MatchIndex(), 1);  // clamped
      // Picks the first match in the list, the newer one, before the deal is clicked.
      card->MatchClick(0);
      // Board 2's closed-room cell: deal 6.
      card->GridCellClick(1, 6);
    });
    // Returns once the grid click has closed the card, with deal 6 on view.
    rig.window->TeamScoresClick();
    QCOMPARE(rig.Shown(), std::string("6"));
    // The card leaves behind an ID list query that keeps only the rows whose FP is at least "0".
    QCOMPARE(rig.app.session->IDListSQL,
             std::string("SELECT ID,Date,Deal From Game INNER JOIN Player ON ID = IDNo WHERE "
                         "FP>=\"0\" ORDER By ID ASC"));
  }

  void ParViewsCsvAndPrinting() {
    Rig rig;
    rig.Open();
    const QString oldFolder = QDir::currentPath();
    // The working folder is switched so that anything the card writes relative to it lands in the
    // temporary folder; it is set back once the card has closed.
    QDir::setCurrent(rig.dir.path());
    WhenShown([&rig](TTeamScoreCard* card) {
      card->MatchClick(0);
      card->Action("OpenRoomvsPar")->trigger();
      QCOMPARE(card->NameGrid(1)->item(0, 0)->text(), QString("Results"));
      QCOMPARE(Cell(card, 0, 6), QString("400"));   // par in the closed room's columns
      // With the par of 400 against a result of 420, the IMP column shows 1.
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
      // The CSV is named from the match's date and event.
      QVERIFY(csv.find("2024.03.17  -  Spring Cup.csv") != std::string::npos);
      QCOMPARE(rig.host.messages.back(), "CSV file written: " + csv);

      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      const QString pdf = rig.dir.filePath("card.pdf");
      printer.setOutputFileName(pdf);
      // Printing goes into a PDF file, and a non-empty file is all that is checked.
      card->PrintTo(printer);
      QVERIFY(QFileInfo(pdf).size() > 0);
      // Rejecting closes the card, so TeamScoresClick returns and the working folder can be
      // restored.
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
    // The sentinel values fail the later checks if the card never shows.
    size_t matches = 99;
    int rows = -1;
    WhenShown([&](TTeamScoreCard* card) {
      matches = card->Matches().size();
      rows = card->Grid()->rowCount();
      // The card is the timer's context, so the call is dropped if the card has already been
      // destroyed.
      QTimer::singleShot(300, card, [card] { card->reject(); });
    });
    rig.window->TeamScoresClick();
    QCOMPARE(matches, size_t(0));
    QCOMPARE(rows, 0);
    QVERIFY(std::find(rig.host.messages.begin(), rig.host.messages.end(),
                      "No team matches found in this SQL file") != rig.host.messages.end());
  }

  void TheClosedRoomIsFetchedFromTheTeamPageFirst() {
    // Each case sets the server's status and page, and states how many closed-room deals should be
    // added and which message, if any, should start the card's last message.
    struct Case {
      const char* name;
      int status;
      bool threeNames;  // a team line of three names
      int closedDeals;
      const char* message;  // the card's message; "" for none
    };
    const Case cases[] = {
        {"the team page", 200, false, 3, ""},
        {"a team line of three names", 200, true, 0, "Web file not downloaded"},
        {"a page not found", 404, false, 0, "If you've received Closed Room results"}};
    for (const Case& c : cases) {
      Rig rig;
      zarvo::testing::TestHttpServer server;
      std::string page;
      // For the 404 case the page stays empty.
      if (c.status == 200) {
        std::ifstream in(std::string(ZARVO_FIXTURES_DIR) + "/web/team_results.html");
        page.assign(std::istreambuf_iterator<char>(in), {});
      }
      if (c.threeNames) {
        const std::string four = "kestrel77 - wren_n - badger_e - otter_s";
        // Removes the fourth name from the team line, so the page no longer lists a full team of
        // four.
        page.replace(page.find(four), four.size(), "kestrel77 - wren_n - badger_e");
      }
      server.SetRoute("/v2/tview.php", zarvo::testing::TestHttpServer::Page(c.status, page));
      // The app's web requests go to the local server instead of the real site.
      rig.app.web.baseOverride = server.BaseUrl();
      QVERIFY(rig.window->OpenFiles({OpenRoomOnly(rig)}));
      int rows = -1;
      QString closedId;
      // The card shows once the download (and the Player table build under its progress
      // window) is over.
      QTimer poll;
      poll.setInterval(10);
      connect(&poll, &QTimer::timeout, [&] {
        auto* card = qobject_cast<TTeamScoreCard*>(QApplication::activeModalWidget());
        if (!card) return;
        poll.stop();
        rows = card->Grid()->rowCount();
        closedId = Cell(card, 0, 12);
        card->reject();
      });
      poll.start();
      rig.window->TeamScoresClick();
      // A row count of -1 means the card never appeared; the case name labels the failure.
      QVERIFY2(rows >= 0, c.name);
      // Exactly one page request is made per case, even when that request fails.
      QCOMPARE(server.Requests().size(), size_t(1));
      // The session starts with the 3 open-room deals and gains closedDeals new deals.
      QCOMPARE(rig.app.session->CountRows("Game"), 3 + c.closedDeals);
      const std::string last = rig.host.messages.empty() ? "" : rig.host.messages.back();
      if (c.closedDeals > 0) {
        // Boards 1 to 3, a blank row and the totals; board 1's closed room is deal 4, and
        // the Player table was built again with the new deals.
        QCOMPARE(rows, 5);
        QCOMPARE(closedId, QString("4"));
        // Six Player rows: the table was built again once the three closed-room deals had come in.
        QCOMPARE(rig.app.session->CountRows("Player"), 6);
      } else {
        QCOMPARE(rows, 0);
        // The check only looks at the start of the last message.
        QVERIFY2(last.rfind(c.message, 0) == 0, last.c_str());
      }
    }
  }

 private:
  // The open room of a three-board match read from a hand list, with its team link.
  static QString OpenRoomOnly(Rig& rig) {
    // The SQL file is written inside a scope, so the database object is destroyed before the path
    // is returned.
    const QString path = rig.dir.filePath("match.sql");
    {
      zarvo::files::TBDB db(rig.app, path.toStdString(), false);
      // One row per board, giving the North, East, South and West players in that order.
      const char* seats[3][4] = {{"wren_n", "badger_e", "otter_s", "kestrel77"},
                                 {"wren_n", "kestrel77", "otter_s", "badger_e"},
                                 {"kestrel77", "badger_e", "otter_s", "wren_n"}};
      for (int b = 0; b < 3; ++b) {
        // The first seat of the Deal string cycles by board: b = 0 gives "N", 1 gives "E" and 2
        // gives "S".
        const std::string deal = std::string("NES").substr(b, 1) +
                                 ":5432.432.AKQ.AKQ 9876.AKQ.JT985.J AKQJT.765.432.32 "
                                 ".JT98.76.T987654";
        // A fresh importer is used for each board, and Flush writes the board's tags before the
        // next board starts.
        zarvo::files::DatabaseImporter importer(db);
        for (const auto& [tag, value] :
             std::vector<std::pair<std::string, std::string>>{{"Event", "Club Teams"},
                                                              {"Date", "2026.03.05"},
                                                              {"Board", std::to_string(b + 1)},
                                                              {"North", seats[b][0]},
                                                              {"East", seats[b][1]},
                                                              {"South", seats[b][2]},
                                                              {"West", seats[b][3]},
                                                              {"Dealer", "N"},
                                                              {"Vulnerable", "None"},
                                                              {"Deal", deal},
                                                              {"Scoring", "IMP"},
                                                              {"Room", "Open"},
                                                              {"Declarer", "S"},
                                                              {"Contract", "4S"},
                                                              {"Result", "10"},
                                                              {"Score", "420"}}) {
          importer.SetValue(b + 1, tag, value);
        }
        importer.Flush();
      }
      // The team link is stored on deal "1" only.
      db.SetData("1", "TeamLink", "/v2/tview.php?t=99&amp;u=kestrel77");
      db.Commit();
    }
    return path;
  }
};

QTEST_MAIN(TeamScoreCardTest)
#include "team_score_card_test.moc"
