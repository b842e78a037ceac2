// The Language menu at run time: a generated pseudo-language (every catalogue text wrapped
// in markers) shows which texts of the main window and its dialogs are not marked for
// translation, or stay in the former language after a switch.
#include "language_switch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <fstream>
#include <functional>

#include "analysis/player_table.h"
#include "app/language.h"
#include "controls/bidding_grid.h"
#include "controls/board_panel.h"
#include "dialogs/bbo_form.h"
#include "dialogs/cust_dealer.h"
#include "dialogs/get_fixed_player.h"
#include "dialogs/help_window.h"
#include "dialogs/jump_form.h"
#include "dialogs/options_form.h"
#include "dialogs/player_table_form.h"
#include "dialogs/print_form.h"
#include "dialogs/print_options.h"
#include "dialogs/translate_form.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "main_window.h"
#include "settings/option.h"
#include "settings/po_catalogue.h"
#include "tot_score_table_form.h"
#include "window_rig.h"

using zarvo::gui::TSolver;

namespace {

// The pseudo-language wraps every text in these two brackets. A shown text that contains kOpen
// counts as translated.
const QString kOpen = QStringLiteral("\u27E6");
const QString kClose = QStringLiteral("\u27E7");

/// Writes German as a pseudo-language: every text of the committed template, wrapped in
/// the markers.
void WritePseudoGerman(const std::filesystem::path& folder) {
  // The template is found relative to the fixtures folder, two levels up and then in languages.
  const auto pot =
      std::filesystem::path(ZARVO_FIXTURES_DIR) / ".." / ".." / "languages" / "zarvo.pot";
  std::ifstream in(pot, std::ios::binary);
  // The whole template is read as raw bytes for ParsePo.
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const auto file = zarvo::settings::ParsePo(bytes);
  // More than 100 entries guards against an unreadable or empty template, which would write an
  // empty catalogue and let every check pass for nothing.
  QVERIFY(file.entries.size() > 100);
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "de.po", std::ios::binary);
  // Builds a PO string literal. Quotes and backslashes get a backslash, and newline and carriage
  // return become \n and \r, so a"b is written as "a\"b" on one line.
  const auto quoted = [](const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') q += '\\';
      if (c == '\n') {
        q += "\\n";
        continue;
      }
      if (c == '\r') {
        q += "\\r";
        continue;
      }
      q += c;
    }
    return q + "\"";
  };
  for (const auto& entry : file.entries) {
    // The entry with an empty id is the catalogue header, so it gets no wrapped translation.
    if (entry.id.empty()) continue;
    // The context is written before msgid, so a text with a context is translated only in that
    // context.
    if (!entry.context.empty()) out << "msgctxt " << quoted(entry.context) << "\n";
    // Each translation is the id between the markers, so Board becomes ⟦Board⟧.
    out << "msgid " << quoted(entry.id) << "\nmsgstr "
        << quoted(kOpen.toStdString() + entry.id + kClose.toStdString()) << "\n\n";
  }
}

/// Every text a user reads on `root` and its children: titles, captions, hints, items.
QStringList ShownTexts(QWidget* root) {
  QStringList texts;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren returns only descendants, so the root is added for its own title and actions.
  widgets.prepend(root);
  const auto addAction = [&texts](QAction* a) {
    // Actions marked with kKeepTextProperty, and separators, are skipped, so texts meant to stay
    // unchanged are not reported as untranslated.
    if (a->property(zarvo::gui::kKeepTextProperty).toBool() || a->isSeparator()) return;
    texts << a->text() << a->toolTip() << a->statusTip();
  };
  for (QWidget* w : widgets) {
    // Only top-level windows have a title that a user sees.
    if (w->isWindow()) texts << w->windowTitle();
    texts << w->toolTip() << w->statusTip();
    for (QAction* a : w->actions()) addAction(a);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    }
    // The scoreboard's totals strip: labels between the figures.
    if (auto* t = qobject_cast<QTableWidget*>(w); t && t->objectName() == "Totals") {
      // The wildcard * matches every item, so all labels and figures of the Totals table are
      // collected; Unmarked later drops the figures.
      for (auto* item : t->findItems("*", Qt::MatchWildcard)) texts << item->text();
    }
    // Horizontal header labels are read for any item view that has a model.
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      const QAbstractItemModel* model = view->model();
      for (int i = 0; i < model->columnCount(); ++i) {
        texts << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
      }
    }
  }
  return texts;
}

/// The texts of the modal window `trigger` opens, read once it is shown; the window is then
/// closed with Escape.
QStringList ModalTexts(QAction* trigger) {
  QStringList texts;
  bool shown = false;
  // Queued before the trigger, so it runs inside the dialog's exec. Escape then closes the dialog
  // and lets trigger() return.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    shown = true;
    texts = ShownTexts(modal);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  trigger->trigger();
  // If no modal window came up, the list stays empty and only a warning is given.
  if (!shown) qWarning("%s showed no window", qPrintable(trigger->objectName()));
  return texts;
}

/// Texts that hold words but no marker: unmarked, or stale.
QStringList Unmarked(const QStringList& texts) {
  // A text needs two letters in a row to count, so "10 - 11", empty strings and single letters are
  // ignored, while "Board" is checked.
  static const QRegularExpression kWord("[A-Za-z]{2,}");
  QStringList found;
  for (const QString& text : texts) {
    if (text.contains(kOpen) || !text.contains(kWord)) continue;
    found << text;
  }
  // Duplicates are removed, so each untranslated text appears once in the failure message.
  found.removeDuplicates();
  return found;
}

}  // namespace

class LanguageSwitchTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test, so a failing test cannot leave its translator installed for the next
  // one.
  void cleanup() { zarvo::host::SetTranslator(nullptr); }

  void choosingGermanRetitlesEverythingAtOnce() {
    WindowRig rig;
    // The pseudo-German catalogue goes into the languages folder under the rig's data folder,
    // before the switch loads it.
    WritePseudoGerman(rig.app.options.Folders().data / "languages");
    QVERIFY(rig.window->OpenFiles({rig.Fixture("tables.pbn")}));
    zarvo::gui::TJumpForm jump(rig.window.get());
    QCheckBox* box = nullptr;
    zarvo::gui::TTranslateForm notice(rig.app, rig.window.get());
    box = notice.MsgBox();
    // Before the switch, the notice box still shows plain English.
    QCOMPARE(box->text(), QString("Please don't show the message again"));

    // Language 5 is German, as the stored Language and HonorLetters values show.
    rig.window->LanguageClick(5);
    QCOMPARE(rig.app.language, 5);
    QCOMPARE(QString::fromStdString(rig.app.options.Options().Language), QString("German"));
    QCOMPARE(QString::fromStdString(rig.app.options.Options().HonorLetters), QString("German"));
    QCOMPARE(rig.window->Action("OpenBridgeFile1")->text(), kOpen + "Open Bridge File" + kClose);
    QCOMPARE(box->text(), kOpen + "Please don't show the message again" + kClose);
    QCOMPARE(notice.windowTitle(), kOpen + "Translation Help" + kClose);
    auto* menu = rig.window->menuBar()->findChild<QMenu*>("LanguageMenu");
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->title(), kOpen + "&Language" + kClose);
    // The language menu must check German and uncheck English - US.
    for (QAction* item : menu->actions()) {
      if (item->text() == "German") QVERIFY(item->isChecked());
      if (item->text() == "English - US") QVERIFY(!item->isChecked());
    }
    // The deal is shown again in the language.
    const auto& calls = rig.window->Bidding()->State().calls;
    bool pseudoPass = false;
    for (const auto& row : calls) {
      // The bidding grid is rebuilt in the new language, so at least one Pass call carries the
      // markers.
      for (const auto& call : row) pseudoPass |= call == "\u27E6Pass\u27E7";
    }
    QVERIFY(pseudoPass);
    QCOMPARE(QString::fromStdString(rig.window->Board()->State().boardCaption),
             kOpen + "Board" + kClose);

    // Switching back to language 0 restores plain English in actions, menu and board caption.
    rig.window->LanguageClick(0);
    QCOMPARE(rig.window->Action("OpenBridgeFile1")->text(), QString("Open Bridge File"));
    QCOMPARE(QString::fromStdString(rig.app.options.Options().Language), QString("English"));
    QCOMPARE(menu->title(), QString("&Language"));
    QCOMPARE(QString::fromStdString(rig.window->Board()->State().boardCaption), QString("Board"));
  }

  void pseudoLanguageFindsNoUnmarkedOrStaleText() {
    WindowRig rig;
    WritePseudoGerman(rig.app.options.Folders().data / "languages");
    QVERIFY(rig.window->OpenFiles({rig.Fixture("tables.pbn")}));
    // The main window and its comment window are open while the language changes; the
    // dialogs it opens are modal, so they are made in the new language.
    rig.window->LanguageClick(5);
    // The dialogs are built after the switch, because modal dialogs are made in the language
    // current when they open.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new zarvo::gui::TJumpForm(rig.window.get()));
    dialogs.emplace_back(new zarvo::gui::TGetDDOptions(rig.app, true, rig.window.get()));
    dialogs.emplace_back(new zarvo::gui::TBBOForm(rig.app, rig.window.get()));
    dialogs.emplace_back(new zarvo::gui::TPrintOptions(rig.app, rig.window.get()));
    dialogs.emplace_back(new zarvo::gui::TTranslateForm(rig.app, rig.window.get()));

    QStringList texts = ShownTexts(rig.window.get());
    for (const auto& w : dialogs) texts << ShownTexts(w.get());
    // What the program composes from the file itself: the caption and file names.
    const QString caption = QString::fromStdString(rig.window->Viewer().Caption());
    const QString folder = rig.dir.path();
    // The file caption and texts containing the temporary folder come from the file itself, so
    // they are dropped before the check.
    texts.removeIf([&](const QString& t) { return t == caption || t.contains(folder); });
    const QStringList unmarked = Unmarked(texts);
    QVERIFY2(unmarked.isEmpty(), qPrintable("not translated: " + unmarked.join(" | ")));

    // The dialogs are destroyed before switching back, so only the main window's texts are checked
    // for stale markers.
    dialogs.clear();
    rig.window->LanguageClick(0);
    QStringList stale;
    // After switching to English, any text still holding the opening marker was not retranslated.
    for (const QString& text : ShownTexts(rig.window.get())) {
      if (text.contains(kOpen)) stale << text;
    }
    QVERIFY2(stale.isEmpty(), qPrintable("left in the former language: " + stale.join(" | ")));
  }

  void pseudoLanguageWalksTheResultsAndToolWindows() {
    WindowRig rig;
    WritePseudoGerman(rig.app.options.Folders().data / "languages");
    QVERIFY(rig.window->OpenFiles({rig.Fixture("totalscores.pbn")}));
    // The fixed player is set and the Player table built directly, so the scoreboard and score
    // windows have data to show.
    rig.app.session->SetFixedPlayer("**South**", true);
    zarvo::analysis::BuildPlayerTable(*rig.app.session, 2, "**South**", {}, false);
    rig.window->Redisplay();
    rig.window->LanguageClick(5);

    QStringList texts = ModalTexts(rig.window->Action("ScoreBoard"));
    texts << ModalTexts(rig.window->Action("FilterDeals1"));
    rig.window->Action("ShowTotalScores")->trigger();
    texts << ShownTexts(rig.window->TotalScores());
    // The chooser is shown without exec, so its texts can be read after it finishes setup.
    zarvo::gui::TGetFixedPlayer chooser(rig.app, nullptr, {}, rig.window.get());
    chooser.show();
    QVERIFY(QTest::qWaitFor([&] { return chooser.IsSetUp(); }, 3000));
    texts << ShownTexts(&chooser);
    chooser.hide();
    std::vector<std::unique_ptr<QWidget>> windows;
    // These windows are made only to read their texts, then destroyed.
    windows.emplace_back(
        new zarvo::gui::TPlayerTableForm(rig.app, nullptr, 2, "**South**", {}, rig.window.get()));
    windows.emplace_back(new zarvo::gui::TCustDealer(rig.app, nullptr, 1, rig.window.get()));
    windows.emplace_back(
        new zarvo::gui::TPrintForm(rig.app, *rig.app.session, rig.app.session->AllIDs(), nullptr));
    windows.emplace_back(new zarvo::gui::THelpWindow(rig.dir.path()));
    for (const auto& w : windows) texts << ShownTexts(w.get());
    windows.clear();

    // The team fixture is copied into the rig's folder, so its path contains folder and is
    // filtered out below.
    const QString teams = rig.dir.filePath("two_matches.pbn");
    QFile::copy(QStringLiteral(ZARVO_FIXTURES_DIR) + "/teams/two_matches.pbn", teams);
    QVERIFY(rig.window->OpenFiles({teams}));
    texts << ModalTexts(rig.window->Action("TeamScores1"));

    // What comes from the files (the file's name, match dates and names) and the bids of the
    // custom dealer in the language's own no-trump word.
    const QString folder = rig.dir.path();
    // Drops texts that begin with a date and the spaced dash, as a match title does, and the
    // custom dealer's bids 1SA to 7SA.
    static const QRegularExpression kFromFile("^\\d{4}\\.\\d\\d\\.\\d\\d   -   |^[1-7]SA$");
    texts.removeIf([&](const QString& t) { return t.contains(folder) || t.contains(kFromFile); });
    const QStringList unmarked = Unmarked(texts);
    QVERIFY2(unmarked.isEmpty(), qPrintable("not translated: " + unmarked.join(" | ")));
  }
};

QTEST_MAIN(LanguageSwitchTest)
#include "language_switch_test.moc"
