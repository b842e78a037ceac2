/*
 * Tests the Qt host's pure conversions, plus the routing of progress colours to a callback. File
 * filters given as caption|pattern pairs become Qt's "Caption (patterns)" form joined by ";;", and
 * message text with CR, LF or mixed pairs gets plain LF line breaks. The data-driven slots each
 * feed their rows through a single call and compare the result.
 */
#include "qt_host.h"

#include <QtTest>

/// The Qt host's conversions between what core asks for and what Qt's dialogs take.
class QtHostTest : public QObject {
  Q_OBJECT

 private slots:
  void FileFilterInQtForm_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // Each row is a filter in the caption|pattern form and the Qt filter expected for it.
    QTest::newRow("one kind") << "PBN files|*.pbn"
                              << "PBN files (*.pbn)";
    QTest::newRow("two kinds") << "PBN files|*.pbn|SQL files|*.sql"
                               << "PBN files (*.pbn);;SQL files (*.sql)";
    // Patterns separated by semicolons become patterns separated by spaces inside one pair of
    // parentheses.
    QTest::newRow("several patterns") << "Bridge Files|*.pbn;*.lin;*.sql"
                                      << "Bridge Files (*.pbn *.lin *.sql)";
    // A final caption that has no pattern after it is dropped, leaving only the CSV pair.
    QTest::newRow("caption without patterns") << "CSV|*.csv|Other"
                                              << "CSV (*.csv)";
    // A filter already in Qt's form passes through unchanged.
    QTest::newRow("already Qt's form") << "PBN files (*.pbn)"
                                       << "PBN files (*.pbn)";
    QTest::newRow("empty") << ""
                           << "";
  }
  void FileFilterInQtForm() {
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(zarvo::gui::QtFileFilter(filter.toStdString()), expected);
  }

  void MessageLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
    // An LF CR pair counts as one break, not two.
    QTest::newRow("LF CR") << "Unable\n\rto" << "Unable\nto";
    // Each CR LF pair is one break, so two pairs in a row keep the blank line.
    QTest::newRow("blank line kept") << "a\r\n\r\nb" << "a\n\nb";
    // A lone CR and a lone LF each become one LF, and two LFs stay two.
    QTest::newRow("lone CR and LF") << "a\rb\nc\n\nd" << "a\nb\nc\n\nd";
  }
  void MessageLineBreaks() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(zarvo::gui::MessageText(text.toStdString()), expected);
  }

  void ProgressColourGoesToTheSink() {
    zarvo::gui::QtHost host;
    std::vector<zarvo::host::ProgressColour> seen;
    host.SetProgressColour(zarvo::host::ProgressColour::Lime);  // no sink yet: ignored
    // The sink is a plain callback field, and colours set before it was assigned are not replayed
    // to it.
    host.progressColourSink = [&seen](zarvo::host::ProgressColour c) { seen.push_back(c); };
    host.SetProgressColour(zarvo::host::ProgressColour::Aqua);
    QCOMPARE(seen.size(), size_t(1));
    QVERIFY(seen[0] == zarvo::host::ProgressColour::Aqua);
  }
};

QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
