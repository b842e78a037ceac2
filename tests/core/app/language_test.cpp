/*
 * These tests drive language switching from end to end. LanguageChange and SetLanguage load a
 * gettext-style .po catalogue for a language number, install it as the translator, store the
 * language in the options and rebuild the app's notation: pass word, seat names and letters,
 * honour letters and the no-trump symbol. LanguageTest gives each test its own folder with a
 * languages subfolder, points the environment lookups at it, and removes the translator on tear
 * down so no catalogue leaks into the next test. The other tests cover the folder search order,
 * language codes and names given as arguments, the start language taken from LANG, the translation
 * notice, and a rule every shipped catalogue must keep.
 */
#include "app/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "files/file_flows.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "model/bids.h"
#include "settings/language_list.h"
#include "settings/option.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "viewer/viewer_session.h"

namespace zarvo::app {
namespace {

namespace fs = std::filesystem;

// The header entry declares UTF-8. The "seat letter" context keeps seat letters apart from other
// texts with the same msgid, such as "E".
constexpr const char* kGerman =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "msgid \"File not found:  %1\"\nmsgstr \"Datei nicht gefunden:  %1\"\n\n"
    "msgid \"Pass\"\nmsgstr \"Passe\"\n\n"
    "msgid \"North\"\nmsgstr \"Nord\"\n\n"
    "msgctxt \"seat letter\"\nmsgid \"E\"\nmsgstr \"O\"\n\n"
    "msgctxt \"seat letter\"\nmsgid \"W\"\nmsgstr \"We\"\n";  // two letters: not used

/// A temporary folder with its own data folder and languages folder, an options store
/// opened there and the app state of one run.
class LanguageTest : public ::testing::Test {
 protected:
  // The languages folder must exist before any test writes a catalogue into it.
  void SetUp() override { fs::create_directories(Languages()); }
  fs::path Languages() const { return m_folder.Dir() / "languages"; }
  // Binary mode writes the line ends exactly as given, so line numbers in parse problems match the
  // text.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Languages() / name, std::ios::binary) << text;
  }
  // The four folder keys are always set here and override any values passed in more. Other keys in
  // more, such as LANG, pass through unchanged.
  settings::EnvLookup Env(std::map<std::string, std::string> more = {}) const {
    more["HOME"] = (m_folder.Dir() / "home").string();
    more["ZARVO_DATA_DIR"] = (m_folder.Dir() / "data").string();
    more["ZARVO_DOCUMENTS_DIR"] = (m_folder.Dir() / "docs").string();
    more["ZARVO_LANGUAGES_DIR"] = Languages().string();
    return settings::TableEnvironment(more);
  }
  // The translator is set through a free function and so outlives the fixture. Clearing it keeps
  // later tests in English.
  void TearDown() override { host::SetTranslator(nullptr); }

  support::TempFolder m_folder{"zarvo-language"};
  host::ScriptedHost host;
  AppState app{host};
};

TEST_F(LanguageTest, OneGermanTextGoesThroughTheChainAndBack) {
  Write("de.po", kGerman);
  ASSERT_TRUE(app.options.Open(host, Env()));
  const int counter = app.languageCounter;
  // Language 5 is German.
  LanguageChange(app, 5);
  EXPECT_GT(app.languageCounter, counter) << "cached labels are dropped";
  EXPECT_EQ(app.options.Options().Language, "German");
  EXPECT_EQ(app.options.Options().HonorLetters, "German");

  files::TFileFlows flows(app);
  viewer::TViewerSession viewer(app);
  const std::string missing = (m_folder.Dir() / "gone.pbn").string();
  EXPECT_FALSE(flows.OpenFiles({missing}));
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), "Datei nicht gefunden:  " + missing);

  const fs::path pbn = m_folder.Dir() / "tables.pbn";
  fs::copy_file(fs::path(ZARVO_FIXTURES_DIR) / "viewer" / "tables.pbn", pbn);
  // The hook makes the viewer pick up each file as soon as it is ready, so Display shows the
  // bidding of tables.pbn.
  flows.hooks.fileReady = [&](files::TBridgeINI&) { viewer.FileOpened(); };
  ASSERT_TRUE(flows.OpenFiles({pbn.string()}));
  // Flattens every row of the bidding grid into one list, so the pass word can be found wherever
  // it appears.
  const auto calls = [&] {
    std::vector<std::string> all;
    for (const auto& row : viewer.Display().bidding.calls)
      all.insert(all.end(), row.begin(), row.end());
    return all;
  };
  auto shown = calls();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Passe"), shown.end());
  EXPECT_EQ(viewer.Display().board.seatLetters, "NOSW") << "a two-letter seat letter is not used";
  EXPECT_EQ(app.notation.seatNames[0], "Nord");
  EXPECT_EQ(app.notation.honourLetters, "BDKA");
  EXPECT_EQ(model::SuitSymbol(model::NoTrump, app.notation), "SA");

  // Switching back to language 0 must rebuild the same notation in English, with no reopening of
  // the file.
  LanguageChange(app, 0);
  shown = calls();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Pass"), shown.end());
  EXPECT_EQ(viewer.Display().board.seatLetters, "NESW");
  EXPECT_EQ(app.notation.honourLetters, "JQKA");
  EXPECT_EQ(model::SuitSymbol(model::NoTrump, app.notation), "NT");
  EXPECT_EQ(host::Tr("File not found:  %1"), "File not found:  %1");
}

// Both a missing and a broken catalogue still switch the language: the language's own letters and
// symbols are used even when its words stay English.
TEST_F(LanguageTest, AMissingOrBrokenFileGivesEnglishWordsWithTheLanguagesLetters) {
  ASSERT_TRUE(app.options.Open(host, Env()));
  host.messages.clear();
  // The third argument lists the folders searched for the catalogue.
  const auto load = SetLanguage(app, 3, {Languages()});  // French, no file there
  EXPECT_FALSE(load.found);
  EXPECT_TRUE(host.messages.empty()) << "a missing file is silent";
  EXPECT_EQ(app.language, 3);
  EXPECT_EQ(app.notation.passWord, "Pass");
  EXPECT_EQ(app.notation.honourLetters, "VDR1");
  EXPECT_EQ(model::SuitSymbol(model::NoTrump, app.notation), "SA");

  // The unterminated msgid "x starts the fourth line, which the message must name. The complete
  // entry before it is still loaded.
  Write("nl.po", "msgid \"Pass\"\nmsgstr \"Pas\"\n\nmsgid \"x\nmsgstr \"y\"\n");
  LanguageChange(app, 9);
  ASSERT_EQ(host.messages.size(), 1u) << "one message names the file and its problems";
  EXPECT_NE(host.messages[0].find((Languages() / "nl.po").string()), std::string::npos);
  EXPECT_NE(host.messages[0].find("line 4"), std::string::npos) << host.messages[0];
  EXPECT_EQ(app.notation.passWord, "Pas") << "the rest is read";
}

TEST_F(LanguageTest, StartAndMenuEdgeCases) {
  // English - UK is language 6 with JQKA.
  ASSERT_TRUE(app.options.Open(host, Env()));
  // Language 6 is English - UK, stored as "British".
  LanguageChange(app, 6);
  EXPECT_EQ(app.options.Options().Language, "British");
  EXPECT_EQ(app.notation.honourLetters, "JQKA");

  struct Case {
    const char* lang;
    int language;
  };
  // A fresh options file starts in the system's language; "xx" names none.
  for (const Case c : {Case{"fr_FR.UTF-8", 3}, Case{"xx", 0}, Case{"de_AT", 5}}) {
    SCOPED_TRACE(c.lang);
    support::TempFolder fresh("zarvo-language-fresh");
    host::ScriptedHost h;
    AppState a(h);
    // A fresh folder has no options file, so Open takes the start language from LANG. The region
    // and encoding do not count: "de_AT" gives German and "fr_FR.UTF-8" gives French. An unknown
    // code gives English.
    ASSERT_TRUE(
        a.options.Open(h, settings::TableEnvironment({{"HOME", fresh.Path("home")},
                                                      {"ZARVO_DATA_DIR", fresh.Path("data")},
                                                      {"LANG", c.lang}})));
    EXPECT_EQ(OptionLanguage(a), c.language);
  }
  // An unknown Language, and "NoLanguage", read back as English.
  for (const char* name : {"Klingon", "NoLanguage", ""}) {
    // Change edits the stored options through a callback.
    app.options.Change([name](settings::TOption& o) { o.Language = name; });
    EXPECT_EQ(OptionLanguage(app), 0) << name;
  }
}

// English never needs the notice. Another language needs it unless its number is in the Nomsg
// list: "5,3" holds 3, so French is not due. Removing 3 with NomsgWith makes it due again.
TEST_F(LanguageTest, TheNoticeIsDueUntilItsBoxIsTicked) {
  ASSERT_TRUE(app.options.Open(host, Env()));
  SetLanguage(app, 0, {Languages()});
  EXPECT_FALSE(TranslationNoticeDue(app)) << "English";
  SetLanguage(app, 3, {Languages()});
  app.options.Change([](settings::TOption& o) { o.Nomsg = "5,3"; });
  EXPECT_FALSE(TranslationNoticeDue(app));
  app.options.Change(
      [](settings::TOption& o) { o.Nomsg = settings::NomsgWith(o.Nomsg, 3, false); });
  EXPECT_TRUE(TranslationNoticeDue(app));
}

// The folder from ZARVO_LANGUAGES_DIR comes first, then the data folder's languages, then the
// program folder's languages. FindLanguageFile returns the code's .po file from the first listed
// folder that holds one.
TEST(LanguageFolders, TestsThenTheUsersThenTheProgramsOwn) {
  settings::TFolders folders;
  folders.data = "/d";
  folders.program = "/p/bin";
  const auto list =
      LanguageFolders(settings::TableEnvironment({{"ZARVO_LANGUAGES_DIR", "/t"}}), folders);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], fs::path("/t"));
  EXPECT_EQ(list[1], fs::path("/d/languages"));
  EXPECT_EQ(list[2], fs::path("/p/bin/languages"));

  support::TempFolder a("zarvo-lf-a"), b("zarvo-lf-b");
  std::ofstream(b.Dir() / "de.po") << "";
  EXPECT_EQ(FindLanguageFile("de", {a.Dir(), b.Dir()}), b.Dir() / "de.po");
  std::ofstream(a.Dir() / "de.po") << "";
  EXPECT_EQ(FindLanguageFile("de", {a.Dir(), b.Dir()}), a.Dir() / "de.po") << "the first wins";
}

// A language can be given as a code or an English name, in any case. Unknown codes give no
// language, and UnknownLanguageText lists the valid codes.
TEST(LanguageArgument, CodesAndNamesInAnyCase) {
  EXPECT_EQ(LanguageFromArgument("de"), 5);
  EXPECT_EQ(LanguageFromArgument("GERMAN"), 5);
  EXPECT_EQ(LanguageFromArgument("gb"), 6);
  EXPECT_EQ(LanguageFromArgument("he"), 23);
  EXPECT_EQ(LanguageFromArgument("zz"), std::nullopt);
  EXPECT_EQ(LanguageFromArgument("xx"), std::nullopt) << "NoLanguage is no language to choose";
  EXPECT_NE(UnknownLanguageText("zz").find("de, "), std::string::npos);
}

}  // namespace
}  // namespace zarvo::app

namespace zarvo::app {
namespace {

// A window that changes language takes each shown text back to its English through the
// former catalogue, so no two English texts of a shipped catalogue may share a translation.
TEST(ShippedCatalogues, EveryTranslationNamesOneEnglishText) {
  // The shipped catalogues sit two folders above the test fixtures.
  const fs::path folder = fs::path(ZARVO_FIXTURES_DIR) / ".." / ".." / "languages";
  for (const char* code : {"de", "fr", "nl", "es"}) {
    SCOPED_TRACE(code);
    const auto load = settings::LoadCatalogue(folder / (std::string(code) + ".po"));
    ASSERT_TRUE(load.catalogue);
    EXPECT_TRUE(load.problems.empty());
    std::map<std::string, std::string> english;
    for (const auto& [key, text] : load.catalogue->Texts()) {
      // The map is keyed by translation. A failed emplace means this translation was met before,
      // which is allowed only for the same English text (key.second).
      const auto [it, fresh] = english.emplace(text, key.second);
      EXPECT_TRUE(fresh || it->second == key.second)
          << "\"" << text << "\" stands for \"" << it->second << "\" and \"" << key.second << "\"";
    }
  }
}

}  // namespace
}  // namespace zarvo::app
