/*
 * Tests the deal-sheet formatter and its options dialog, and the command-line PDF printer. Each
 * GUI test builds a fresh Rig, which points the options at a temporary folder and opens a copy of
 * the three-deal fixture, so no test sees another's settings or file. Modal dialogs are driven by
 * queuing a callback with WhenShown before the call that opens them, because that call does not
 * return until the dialog closes. The PDF test writes its own thirty-deal file and checks the
 * output with poppler's pdfinfo and pdftotext, and it is skipped when those tools are absent.
 */
#include "dialogs/print_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sstream>

#include "app/app_state.h"
#include "controls/sheet_painter.h"
#include "dialogs/print_options.h"
#include "files/file_session.h"
#include "print_pdf.h"
#include "settings/environment.h"
#include "support/scripted_host.h"
#include "window_rig.h"

using zarvo::gui::TPrintForm;
using zarvo::gui::TPrintOptions;

/// The formatter and its options dialog over the three-deal fixture, options in a
/// temporary data folder. With ZARVO_GRAB_DIR set, the formatter is saved there as pictures.
class PrintFormTest : public QObject {
  Q_OBJECT

 private:
  // Members are built in declaration order, so the temporary folder exists before the host and the
  // app state use it, and it is removed last.
  struct Rig {
    QTemporaryDir dir;
    zarvo::host::ScriptedHost host;
    zarvo::app::AppState app{host};

    Rig() {
      const std::string root = dir.path().toStdString();
      // HOME, the data folder and the documents folder all point inside the temporary folder, so
      // reading and writing options never touches the real user profile.
      app.options.Open(host, zarvo::settings::TableEnvironment({{"HOME", root},
                                                                {"ZARVO_DATA_DIR", root + "/data"},
                                                                {"ZARVO_DOCUMENTS_DIR", root}}));
      // Opening the options may post host messages; they are cleared so later checks count only
      // the messages the test itself causes.
      host.messages.clear();
      const QString target = dir.filePath("three_deals.pbn");
      QFile::copy(QStringLiteral(ZARVO_FIXTURES_DIR) + "/print/three_deals.pbn", target);
      // The session opens the copy, not the fixture, so anything the formatter writes stays in the
      // temporary folder.
      app.session = std::make_shared<zarvo::files::TBridgeINI>(app, target.toStdString(), false);
    }
    std::unique_ptr<TPrintForm> Form() {
      // The formatter gets every deal ID of the session and a null parent.
      return std::make_unique<TPrintForm>(app, *app.session, app.session->AllIDs(), nullptr);
    }
  };

  static void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("ZARVO_GRAB_DIR");
    // Without ZARVO_GRAB_DIR nothing is saved, so the grabs cost nothing in a normal run.
    if (folder.isEmpty()) return;
    // Waits briefly so that pending paint events land before the widget is grabbed.
    QTest::qWait(100);
    QVERIFY(w->grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }

  /// Runs `act` on the modal dialog of type T once it is shown.
  template <typename T>
  static void WhenShown(std::function<void(T*)> act) {
    // A zero-delay timer fires only once the event loop runs again, which is inside the modal
    // dialog's own loop after the opening call has shown it.
    QTimer::singleShot(0, [act] {
      // If some other widget is modal, or none is, the cast gives null and act is never run, so
      // the test's later checks are what fail.
      if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) act(dialog);
    });
  }

 private slots:
  void showsTheSheetAndItsCommands() {
    Rig rig;
    auto form = rig.Form();
    form->show();
    QCOMPARE(form->windowTitle(),
             QString("Zarvo: Sheet Club Pairs   -    Test Club   -    2024.05.01"));
    // Cell (1, 6) holds North's name with a number; the names option is on by default.
    QCOMPARE(QString::fromStdString(form->Layout().Sheet().Text(1, 6)), QString("Nan ~ 16"));
    // Over the three-deal fixture both paging actions are disabled.
    QVERIFY(!form->Action("Next25")->isEnabled());
    QVERIFY(!form->Action("Prior25")->isEnabled());
    QVERIFY(form->View()->width() >= 766);
    // The point is x = 184, y = 27: the leading seven terms plus 5 pixels, and 22 plus 5, which
    // puts it just inside the cell at column 7, row 1.
    QCOMPARE(form->View()->CellAt(QPoint(18 + 19 + 24 + 29 + 55 + 15 + 19 + 5, 22 + 5)),
             QPoint(7, 1));
    Grab(form.get(), "formatter-names.png");
    // Escape closes the form, and closing saves its window rectangle to the options, which the
    // next check reads.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    // The window's rectangle is kept in the options.
    QVERIFY(!(rig.app.options.WindowRect(zarvo::settings::TWindow::PrintDeals) ==
              zarvo::settings::kDefaultRect));
  }

  void optionsOkRedoesTheLayoutAndWritesTheOptions() {
    Rig rig;
    auto form = rig.Form();
    form->show();
    // The callback is queued before OptionsClick because OptionsClick runs the dialog modally and
    // blocks until it closes.
    WhenShown<TPrintOptions>([](TPrintOptions* dialog) {
      QVERIFY(dialog->Box(4)->isChecked());
      dialog->Box(4)->setChecked(false);  // Player names
      dialog->findChild<QPushButton*>("OKBtn")->click();
    });
    // Returns only after OK has closed the dialog, so the option and the new layout can be checked
    // right away.
    form->OptionsClick();
    QVERIFY(!rig.app.options.Options().Printing.Names);
    // Without names North's spades take the first row.
    QCOMPARE(QString::fromStdString(form->Layout().Sheet().Text(1, 7)), QString("A K 7 3 "));
    Grab(form.get(), "formatter-no-names.png");
  }

  void optionsEscapeKeepsTheOptions() {
    Rig rig;
    TPrintOptions dialog(rig.app);
    dialog.show();
    // Box 0 is cleared, yet after Escape the Info option is still set, because the dialog writes
    // nothing back unless it is accepted.
    dialog.Box(0)->setChecked(false);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), TPrintOptions::kResultEscape);
    QVERIFY(rig.app.options.Options().Printing.Info);
  }

  void copyToSpreadsheetWritesTheChosenFile() {
    Rig rig;
    auto form = rig.Form();
    form->show();
    const QString path = rig.dir.filePath("sheet.xls");
    // The scripted host answers the next save prompt with this path instead of showing a dialog.
    rig.host.savePaths.push_back(path.toStdString());
    form->CopytoXLSClick();
    QCOMPARE(rig.host.saveRequests.size(), size_t(1));
    QCOMPARE(QString::fromStdString(rig.host.saveRequests[0].proposedName), QString("three_deals"));
    QCOMPARE(QString::fromStdString(rig.host.saveRequests[0].filter),
             QString("Open Office Calc|*.ods|Excel File|*.xlsx"));
    // The chosen name ends in ".xls" and the file written has an "x" added, so "sheet.xls" becomes
    // "sheet.xlsx".
    QVERIFY(QFile::exists(path + "x"));
    QCOMPARE(rig.host.messages.size(), size_t(1));
    // The single message uses a CR LF pair between its text and the path.
    QCOMPARE(QString::fromStdString(rig.host.messages[0]), ".XLSX file written\r\n" + path + "x");
  }

  void printsThirteenPagesToPdf() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    // Both poppler tools are needed to read the PDF back, so without them the test is skipped
    // instead of failing.
    if (pdftotext.isEmpty() || pdfinfo.isEmpty()) QSKIP("poppler-utils are not installed");
    QTemporaryDir dir;
    // RunPrintPdf has no Rig, so it finds its data and documents folders through these environment
    // variables.
    qputenv("ZARVO_DATA_DIR", dir.filePath("data").toUtf8());
    qputenv("ZARVO_DOCUMENTS_DIR", dir.path().toUtf8());
    // 30 deals; the first 25 are laid out, two to a page.
    QFile pbn(dir.filePath("club.pbn"));
    QVERIFY(pbn.open(QIODevice::WriteOnly));
    // Boards 1 to 30 carry the same deal and differ only in their Board tag.
    for (int board = 1; board <= 30; ++board) {
      pbn.write(QString("[Event \"Club Night\"]\n[Board \"%1\"]\n[North \"Nan\"]\n[Dealer \"N\"]\n"
                        "[Vulnerable \"None\"]\n[Deal \"N:AK73.Q42.AK5.T98 Q96.KJ8.QJ3.AKJ2 "
                        "JT852.A75.962.Q4 4.T963.T874.7653\"]\n[Declarer \"S\"]\n"
                        "[Contract \"4S\"]\n[Result \"10\"]\n[Auction \"N\"]\n1S Pass 4S AP\n"
                        "[Play \"W\"]\nH3 H2 HJ HA\n\n")
                    .arg(board)
                    .toUtf8());
    }
    pbn.close();
    const QString out = dir.filePath("club.pdf");
    std::ostringstream stdoutText, stderrText;
    // An exit code of 0 means success; code 2 is used for usage errors.
    QCOMPARE(zarvo::gui::RunPrintPdf({out, pbn.fileName()}, stdoutText, stderrText), 0);
    // Only 25 of the 30 deals are laid out, and at two to a page that is 13 pages, the last with
    // one deal.
    QCOMPARE(QString::fromStdString(stdoutText.str()), "Deals: 25\nPages: 13\nFile: " + out + "\n");

    QProcess info;
    info.start(pdfinfo, {out});
    QVERIFY(info.waitForFinished());
    // pdfinfo's page count confirms the 13 pages in the file itself, not just in the printer's
    // report.
    QVERIFY(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+13")));
    QProcess text;
    // "-layout" keeps the page's columns in order, and "-" sends the text to standard output.
    text.start(pdftotext, {"-layout", out, "-"});
    QVERIFY(text.waitForFinished());
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* word :
         {"Club Night", "Page 1", "Page 13", "Board", "Dealer", "Vul", "IMPs", "Result", "NS Score",
          "West", "North", "South", "Nan", "All Pass", "1."}) {
      QVERIFY2(words.contains(word), word);
    }
    // Letters of a holding are set close: pdftotext may join them.
    QVERIFY(words.contains(QRegularExpression("A ?K ?7 ?3")));
    for (int page = 1; page <= 13; ++page) {
      // The word boundary stops "Page 1" from matching the start of "Page 13".
      QVERIFY2(words.contains(QRegularExpression(QString("Page %1\\b").arg(page))),
               qPrintable(QString::number(page)));
    }
    // Page 1's footer must come before page 2's, so the pages are in order.
    QVERIFY(words.indexOf("Page 2") > words.indexOf("Page 1"));
  }

  void f11OpensTheFormatterAndTheDealOnViewComesBack() {
    WindowRig rig;
    QVERIFY(rig.window->OpenFiles({rig.Fixture("tables.pbn")}));
    // Deal 3 is put on view first, so the test can show that the formatter does not start from it
    // and that the viewer still shows it afterwards.
    rig.window->Viewer().ShowID("3");
    QCOMPARE(rig.window->Viewer().ShownID, std::string("3"));
    bool shown = false;
    WhenShown<TPrintForm>([&shown](TPrintForm* form) {
      shown = true;
      // The formatter lays out from deal "1", not from the deal on view.
      QCOMPARE(form->Layout().LaidOut().front(), std::string("1"));
      QTest::keyClick(form, Qt::Key_Escape);
    });
    QCOMPARE(rig.window->Action("PrintManyHands1")->shortcut(), QKeySequence("F11"));
    rig.window->Action("PrintManyHands1")->trigger();
    // If the formatter had not opened modally, the callback would not have run and this would
    // fail.
    QVERIFY(shown);
    QCOMPARE(rig.window->Viewer().ShownID, std::string("3"));
  }

  void printPdfUsageErrors() {
    std::ostringstream out, err;
    // Each malformed call returns 2: a lone output name, a non-numeric count, a count given
    // together with --all, and an unknown option.
    QCOMPARE(zarvo::gui::RunPrintPdf({"only.pdf"}, out, err), 2);
    QCOMPARE(zarvo::gui::RunPrintPdf({"a.pdf", "b.pbn", "--count", "x"}, out, err), 2);
    QCOMPARE(zarvo::gui::RunPrintPdf({"a.pdf", "b.pbn", "--count", "3", "--all"}, out, err), 2);
    QCOMPARE(zarvo::gui::RunPrintPdf({"a.pdf", "b.pbn", "--bogus"}, out, err), 2);
    // The error stream builds up over the four calls, so this only checks that the usage text
    // appears at least once.
    QVERIFY(QString::fromStdString(err.str()).contains("Usage: zarvo --print-pdf"));
  }
};

QTEST_MAIN(PrintFormTest)
#include "print_form_test.moc"
