/*
 * Tests OptionsStore, which opens the options INI file in the data folder named by the
 * environment, creates it with defaults on the first start, and reads each known key with a
 * fallback for damaged values. Changes go back to the file as the whole known key set. The fixture
 * reopens a fresh store on the same TempHome to act as a new run of the program, fixes the store's
 * clock at kNow, and uses a ScriptedHost to record the messages the store shows. The free helpers
 * for recent lists and the Nomsg comma text are tested alongside.
 */
#include "settings/options_store.h"

#include <gtest/gtest.h>

#include "settings/option_keys.h"
#include "settings_test_env.h"
#include "support/scripted_host.h"

namespace zarvo::settings {
namespace {

namespace fs = std::filesystem;

// A fixed time, so the dates the store stamps from its clock can be compared exactly.
const TDateTime kNow = *IniToDateTime("2024-06-01 12:00:00");

class OptionsStoreTest : public ::testing::Test {
 protected:
  /// Opens a fresh store on the temporary home, as a new run of the program would.
  OptionsStore& Reopen() {
    // Assigning to the pointer destroys the previous store before Open runs on the new one.
    m_store = std::make_unique<OptionsStore>();
    // The clock is set before Open so that any time Open stamps is kNow.
    m_store->clock = [] { return kNow; };
    EXPECT_TRUE(m_store->Open(host, home.Env()));
    return *m_store;
  }
  /// Writes an options file by hand before the run starts.
  void WriteFile(const std::string& text) { home.MakeFile("data/Zarvo12 Options.INI", text); }

  testing::TempHome home;
  host::ScriptedHost host;
  std::unique_ptr<OptionsStore> m_store;
};

TEST_F(OptionsStoreTest, FirstStartCreatesTheFileWithEveryKeyAndItsDefault) {
  OptionsStore& store = Reopen();
  // Exactly one message is shown: the announcement that the file was created.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "File created: " + home.OptionsFile().string());
  ASSERT_TRUE(fs::exists(home.OptionsFile()));

  IniFile ini;
  ASSERT_TRUE(ini.LoadFile(home.OptionsFile()));
  EXPECT_EQ(ini.SectionNames(),
            (std::vector<std::string>{"Options", "ScreenSize", "Windows", "Printing", "BBONames",
                                      "ACBLNos", "RecentFiles", "ClubGames", "NightGames"}));
  const std::string downloads = (home.root / "home" / "Downloads").string();
  const std::string docs = (home.root / "docs").string();
  // The default folders follow the environment. DownloadFolder is Downloads under HOME and InitDir
  // is ZARVO_DOCUMENTS_DIR, while both dates come from the fixed clock.
  const std::pair<const char*, std::string> expected[] = {
      {"Options.AskFileExt", "True"},
      {"Options.AutoPlay", "False"},
      {"Options.BackColor", "32768"},
      {"Options.BackgroundColor", "6"},
      {"Options.BottomSeat", "4"},
      {"Options.CardStyle", "2"},
      {"Options.DDCardsOn", "True"},
      {"Options.DisplayHCP", "True"},
      {"Options.DownloadFolder", downloads},
      {"Options.DownloadPeriod", "1"},
      {"Options.FixedPlayer", ""},
      {"Options.HonorLetters", "English"},
      {"Options.InitDir", docs},
      {"Options.Language", "English"},
      {"Options.LastPlayed", "2024-06-01 12:00:00"},
      {"Options.LastUpdateCheck", "2024-06-01 12:00:00"},
      {"Options.MonthName", "True"},
      {"Options.Nomsg", ""},
      {"Options.NonDDPlayRed", "True"},
      {"Options.SaveFilters", "False"},
      {"Options.ShowComments", "True"},
      {"Options.ShowDDBidding", "True"},
      {"Options.ShowHeader", "False"},
      {"Options.Show4Hands", "True"},
      {"Options.SlidingCards", "False"},
      {"Options.WestArea", "False"},
      {"Options.Zooming", "True"},
      {"ScreenSize.Main", "40"},
      {"ScreenSize.Opt", "0"},
      {"ScreenSize.Notes", "0"},
      {"Windows.Comments", "10,10,100,100"},
      {"Windows.TeamScore", "10,10,100,100"},
      {"Printing.DD", "True"},
      {"Printing.JustNS", "False"},
      {"Printing.4Colors", "True"},
      {"Printing.IDNo", "True"},
      {"BBONames.0", "-"},
      {"ACBLNos.7", "-"},
      {"RecentFiles.0", ""},
      {"NightGames.3", "-"},
  };
  for (const auto& [name, value] : expected) {
    const std::string n = name;
    // The name is split at its first dot into section and key, so keys such as '4Colors' or '7'
    // stay whole.
    const auto dot = n.find('.');
    EXPECT_EQ(ini.Read(n.substr(0, dot), n.substr(dot + 1)), value) << name;
  }
  // The whole set: 27 options, 10 zoom values, 15 windows, 9 print flags, 5 lists of 8.
  size_t keys = 0;
  // HasKey yields a bool, which adds as 0 or 1, so keys counts the known keys present in the file.
  for (const auto& key : OptionKeys()) keys += ini.HasKey(key.section, key.key);
  // 27 + 10 + 15 + 9 + 40 makes 101. Matching OptionKeys().size() means every known key is
  // written.
  EXPECT_EQ(keys, 27u + 10 + 15 + 9 + 40);
  EXPECT_EQ(OptionKeys().size(), keys);

  EXPECT_EQ(store.Options().Zoom(TZoom::Main), 40);
  EXPECT_EQ(store.Options().BottomSeat, 4);

  Reopen();
  // The second open finds the existing file, so no new message is added.
  EXPECT_EQ(host.messages.size(), 1u) << "only the first start is announced";
}

// Sets every field away from its default, then checks that a new run reads back the same values,
// key by key and as a whole.
TEST_F(OptionsStoreTest, EveryKindOfValueSurvivesARun) {
  // The recent files must exist and dl must be an existing folder; otherwise the reread would drop
  // them or replace the folder with its default.
  home.MakeFile("recent/a.sql");
  home.MakeFile("recent/b.pbn");
  fs::create_directories(home.root / "dl");
  OptionsStore& store = Reopen();
  store.Change([&](TOption& o) {
    o.AskFileExt = false;
    o.AutoPlay = true;
    o.BackColor = 0x123456;
    o.BackgroundColor = 0;
    o.BottomSeat = 7;
    o.CardStyle = 3;
    o.DisplayHCP = false;
    o.DownloadFolder = (home.root / "dl").string();
    o.DownloadPeriod = 5;
    o.FixedPlayer = "Zia Mahmood";
    o.HonorLetters = "German";
    o.InitDir = (home.root / "somewhere").string();
    o.Language = "French";
    o.LastUpdateCheck = *IniToDateTime("2023-12-31 23:59:58");
    o.MonthName = false;
    o.Nomsg = "3,5";
    o.NonDDPlayRed = false;
    o.SaveFilters = true;
    o.ShowComments = false;
    o.ShowDDBidding = false;
    o.ShowHeader = true;
    o.Show4Hands = false;
    o.SlidingCards = true;
    o.WestArea = true;
    o.Zooming = false;
    // The zoom values run from -20 upward, so negative numbers must also survive as text.
    for (int i = 0; i < kZoomCount; ++i) o.ScreenSize[i] = i * 10 - 20;
    for (int i = 0; i < kWindowCount; ++i) o.Windows[i] = {i, -i, 500 + i, 400 + i};
    o.Printing = {false, false, false, false, false, true, false, false, false};
    o.BBONames = {"bob", "ann", "-", "-", "-", "-", "-", "zed"};
    o.ACBLNos = {"1", "2", "3", "4", "5", "6", "7", "8"};
    o.RecentFiles = {(home.root / "recent/b.pbn").string(), (home.root / "recent/a.sql").string()};
    o.ClubGames = {"c", "-", "-", "-", "-", "-", "-", "-"};
    o.NightGames = {"-", "-", "-", "-", "-", "-", "-", "n"};
  });
  TOption written = store.Options();
  // The store stamps LastPlayed from its clock when it writes, giving kNow.
  EXPECT_EQ(written.LastPlayed, kNow);

  TOption read = Reopen().Options();
  EXPECT_EQ(read.LastPlayed, TDateTime{}) << "LastPlayed is never read";
  // LastPlayed is written but not read, so it is copied over before comparing. Comparing encode
  // per key first names any key that differs.
  read.LastPlayed = written.LastPlayed;
  for (const auto& key : OptionKeys()) {
    EXPECT_EQ(key.encode(read), key.encode(written)) << key.FullName();
  }
  EXPECT_EQ(read, written);
  // DDCardsOn follows ShowDDBidding in the file: True at first start, False here after
  // ShowDDBidding was set false.
  EXPECT_NE(home.ReadOptionsFile().find("DDCardsOn=False"), std::string::npos);
}

TEST_F(OptionsStoreTest, DamagedAndMissingValuesFallBackToDefaults) {
  home.vars["LANG"] = "fr_FR.UTF-8";
  // Section and key names match without regard to case, as with '[options]' and 'askfileEXT' here.
  WriteFile(
      "[options]\n"
      "askfileEXT=False\n"
      "AutoPlay=true\n"
      "ShowComments=yes\n"
      "BackgroundColor=9\n"
      "CardStyle=x\n"
      "BottomSeat=\n"
      "DownloadPeriod=-3\n"
      "DownloadFolder=C:\\Users\\me\\Downloads\\\n"
      "InitDir=" +
      (home.root / "docs").string() +
      "\\\n"
      "Language=?\n"
      "LastUpdateCheck=yesterday\n"
      "LastPlayed=2001-01-01 00:00:00\n"
      "DDCardsOn=False\n"
      "NoMsg=3\n"
      "[ScreenSize]\n"
      "Main=big\n"
      "Opt=20\n"
      "[Windows]\n"
      "Form=a,b\n"
      "Options=1,2,zz,4\n"
      "[BBONames]\n"
      "0=bob\n"
      "1= \n"
      "2=\n"
      "[Printing]\n"
      "JustNS=True\n"
      "DD=0\n");
  const TOption& o = Reopen().Options();
  // The file already exists, so nothing is announced.
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(o.AskFileExt);
  EXPECT_FALSE(o.AutoPlay) << "\"true\" is not \"True\"";
  EXPECT_FALSE(o.ShowComments) << "a present Boolean is true only for \"True\"";
  EXPECT_TRUE(o.ShowDDBidding) << "DDCardsOn is never read";
  // BackgroundColor 9 is rejected and falls back to 6, 'x' and an empty BottomSeat fall back to
  // their defaults, and DownloadPeriod keeps -3.
  EXPECT_EQ(o.BackgroundColor, 6);
  EXPECT_EQ(o.CardStyle, 2);
  EXPECT_EQ(o.BottomSeat, 4);
  EXPECT_EQ(o.DownloadPeriod, -3);
  // The download folder written with backslashes is replaced by the default, while InitDir loses
  // its trailing backslash.
  EXPECT_EQ(o.DownloadFolder, (home.root / "home" / "Downloads").string());
  EXPECT_EQ(o.InitDir, (home.root / "docs").string());
  // Language '?' is unknown, so the French locale from LANG decides; HonorLetters is missing from
  // the file and is French too.
  EXPECT_EQ(o.Language, "French");
  EXPECT_EQ(o.HonorLetters, "French");
  // An unreadable LastUpdateCheck falls back to the clock's kNow.
  EXPECT_EQ(o.LastUpdateCheck, kNow);
  EXPECT_EQ(o.Nomsg, "3");
  EXPECT_EQ(o.Zoom(TZoom::Main), 40);
  EXPECT_EQ(o.Zoom(TZoom::Opt), 20);
  // Form has only two parts and neither is a number, so the whole default applies; for Options
  // only 'zz' falls back to 100.
  EXPECT_EQ(o.Window(TWindow::Form), kDefaultRect);
  EXPECT_EQ(o.Window(TWindow::Options), (TRect{1, 2, 100, 4}));
  // A blank or empty name becomes '-', like the unset entries.
  EXPECT_EQ(o.BBONames, (tOptArray{"bob", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_TRUE(o.Printing.JustNS);
  EXPECT_FALSE(o.Printing.DD);
  // Bids is missing and keeps its default of true, while 'DD=0' is not exactly 'True' and so reads
  // false.
  EXPECT_TRUE(o.Printing.Bids);
}

TEST_F(OptionsStoreTest, DownloadFolderMustBeAnExistingFolderWithoutBackslashes) {
  const std::string downloads = (home.root / "home" / "Downloads").string();
  fs::create_directories(home.root / "dl");
  const std::string dl = (home.root / "dl").string();
  // An existing folder is kept; an empty value, any backslash, or a folder that does not exist
  // gives the Downloads default.
  const std::pair<std::string, std::string> cases[] = {
      {dl, dl},
      {"", downloads},
      {dl + "\\", downloads},
      {dl + "\\\\x", downloads},
      {(home.root / "gone").string(), downloads},
  };
  for (const auto& [stored, expected] : cases) {
    WriteFile("[Options]\nDownloadFolder=" + stored + "\n");
    EXPECT_EQ(Reopen().Options().DownloadFolder, expected) << stored;
  }
}

TEST_F(OptionsStoreTest, RecentFilesKeepOnlyExistingFilesMovedUp) {
  const std::string kept = home.MakeFile("games/kept.sql").string();
  home.MakeFile("games/later.pbn");
  // Missing files, the '-' entry and a folder are all dropped, the one survivor moves to the
  // front, and the remaining places are empty strings.
  WriteFile("[RecentFiles]\n0=" + (home.root / "games/deleted1.sql").string() + "\n1=" + kept +
            "\n2=" + (home.root / "games/deleted2.pbn").string() +
            "\n3=-\n4=" + (home.root / "games").string() + "\n");
  OptionsStore& store = Reopen();
  EXPECT_EQ(store.Options().RecentFiles, (tOptArray{kept, "", "", "", "", "", "", ""}));

  const std::string later = (home.root / "games/later.pbn").string();
  // AddRecentFile reports whether the list changed: later and then kept each move to the front,
  // kept a second time changes nothing, and an empty name is refused.
  EXPECT_TRUE(store.AddRecentFile(later));
  EXPECT_TRUE(store.AddRecentFile(kept));
  EXPECT_FALSE(store.AddRecentFile(kept)) << "already first";
  EXPECT_FALSE(store.AddRecentFile(""));
  EXPECT_EQ(Reopen().Options().RecentFiles, (tOptArray{kept, later, "", "", "", "", "", ""}));
}

// AddToRecentList puts the name first, removes an earlier copy that matches exactly, and keeps
// eight entries by dropping the last.
TEST(RecentList, NewNameFirstWithoutItsOldCopyCutToEight) {
  tOptArray list{"a", "b", "c", "d", "e", "f", "g", "h"};
  EXPECT_TRUE(AddToRecentList(list, "x"));
  EXPECT_EQ(list, (tOptArray{"x", "a", "b", "c", "d", "e", "f", "g"}));
  EXPECT_TRUE(AddToRecentList(list, "d"));
  EXPECT_EQ(list, (tOptArray{"d", "x", "a", "b", "c", "e", "f", "g"}));
  // Names compare with case, so 'D' is added beside 'd' and 'g' falls off the end.
  EXPECT_TRUE(AddToRecentList(list, "D")) << "names differ by case";
  EXPECT_EQ(list, (tOptArray{"D", "d", "x", "a", "b", "c", "e", "f"}));
  EXPECT_FALSE(AddToRecentList(list, ""));
  EXPECT_EQ(list[0], "D");
}

TEST_F(OptionsStoreTest, BBONamesAreWrittenAtOnce) {
  // AddBBOName writes the file without a separate Save, so the next run already sees the name.
  Reopen().AddBBOName("zia");
  EXPECT_EQ(Reopen().Options().BBONames, (tOptArray{"zia", "-", "-", "-", "-", "-", "-", "-"}));
}

TEST_F(OptionsStoreTest, TheFileAlwaysHoldsExactlyTheKnownSet) {
  // The file holds an unknown key and an unknown section besides AutoPlay.
  WriteFile("[Options]\nAutoPlay=True\nObsolete=1\n[Foo]\nbar=baz\n");
  OptionsStore& store = Reopen();
  EXPECT_TRUE(store.Options().AutoPlay);
  // The file is rebuilt from the known keys, so the unknown key and section disappear while
  // AutoPlay keeps its value.
  store.Save();
  const std::string text = home.ReadOptionsFile();
  EXPECT_EQ(text.find("Obsolete"), std::string::npos);
  EXPECT_EQ(text.find("[Foo]"), std::string::npos);
  EXPECT_NE(text.find("AutoPlay=True\n"), std::string::npos);
}

TEST_F(OptionsStoreTest, WindowRectanglesAndZoomValuesAreKeptByKey) {
  OptionsStore& store = Reopen();
  EXPECT_TRUE(store.StoreWindowRect(TWindow::ScoreBoard, {100, 50, 900, 650}));
  // Each step moves a zoom value by 10, so Main goes from 40 to 50 and Opt from 0 to -10, and the
  // new value is returned.
  EXPECT_EQ(store.ChangeZoom(TZoom::Main, +1), 50);
  EXPECT_EQ(store.ChangeZoom(TZoom::Opt, -1), -10);

  OptionsStore& next = Reopen();
  EXPECT_EQ(next.WindowRect(TWindow::ScoreBoard), (TRect{100, 50, 900, 650}));
  EXPECT_EQ(next.WindowRect(TWindow::ScoreBoard).Width(), 800);
  EXPECT_EQ(next.Zoom(TZoom::Main), 50);
  EXPECT_EQ(next.Zoom(TZoom::Opt), -10);

  next.Change([](TOption& o) { o.Zooming = false; });
  // With Zooming off, ChangeZoom returns no value and leaves the stored zoom at 50, as the next
  // run confirms.
  EXPECT_FALSE(next.ChangeZoom(TZoom::Main, +1).has_value());
  EXPECT_EQ(Reopen().Zoom(TZoom::Main), 50);
}

TEST_F(OptionsStoreTest, KeysCanBeSetAndReadAsTheFileHoldsThem) {
  OptionsStore& store = Reopen();
  // A name without a section resolves to Options, and section and key names match without regard
  // to case.
  EXPECT_TRUE(store.SetValue("autoplay", "True"));
  EXPECT_TRUE(store.SetValue("Windows.Form", "1,2,3,4"));
  EXPECT_TRUE(store.SetValue("BBONames.2", "ann"));
  EXPECT_TRUE(store.SetValue("Printing.4Colors", "False"));
  EXPECT_TRUE(store.SetValue("InitDir", "/x/y/"));
  // SetValue refuses an out-of-range or unreadable value, the unread DDCardsOn key, and unknown
  // keys or sections.
  EXPECT_FALSE(store.SetValue("CardStyle", "9"));
  EXPECT_FALSE(store.SetValue("LastUpdateCheck", "soon"));
  EXPECT_FALSE(store.SetValue("DDCardsOn", "False"));
  EXPECT_FALSE(store.SetValue("Nope", "1"));
  EXPECT_FALSE(store.SetValue("Windows.Nope", "1,2,3,4"));

  OptionsStore& next = Reopen();
  EXPECT_EQ(next.GetValue("Options.AutoPlay"), "True");
  EXPECT_EQ(next.GetValue("windows.form"), "1,2,3,4");
  EXPECT_EQ(next.GetValue("BBONames.2"), "ann");
  EXPECT_EQ(next.GetValue("Printing.4Colors"), "False");
  // The trailing slash of InitDir is gone after the file is read again.
  EXPECT_EQ(next.GetValue("InitDir"), "/x/y");
  EXPECT_EQ(next.GetValue("CardStyle"), "2");
  // The refused SetValue left DDCardsOn at its default, which reads back as True.
  EXPECT_EQ(next.GetValue("DDCardsOn"), "True");
  EXPECT_FALSE(next.GetValue("Nope").has_value());
}

TEST_F(OptionsStoreTest, AFileThatCannotBeWrittenIsReportedOnce) {
  // A folder sitting at the file's path makes every write of the file fail.
  fs::create_directories(home.OptionsFile());  // a folder where the file should be
  OptionsStore& store = Reopen();
  // Change reports the failed write yet keeps the new value in memory; the further failure in Save
  // adds no message.
  EXPECT_FALSE(store.Change([](TOption& o) { o.AutoPlay = true; }));
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Options().AutoPlay) << "the change is kept for the run";
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Cannot write " + home.OptionsFile().string());
}

TEST(OptionsStore, ADataFolderThatCannotBeCreatedFailsTheOpen) {
  testing::TempHome home;
  home.MakeFile("blocker");
  // A plain file sits on the data path, so the data folder cannot be created below it.
  home.vars["ZARVO_DATA_DIR"] = (home.root / "blocker" / "Zarvo").string();
  host::ScriptedHost host;
  OptionsStore store;
  EXPECT_FALSE(store.Open(host, home.Env()));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"Cannot create " + home.vars["ZARVO_DATA_DIR"]});
}

TEST(Nomsg, ListsLanguageNumbersAsCommaText) {
  // NomsgHas matches whole numbers in the comma list, so 1 is not found in 13. NomsgWith appends
  // or removes a number, and appending one already present leaves the text alone.
  EXPECT_TRUE(NomsgHas("3,13", 13));
  EXPECT_FALSE(NomsgHas("3,13", 1));
  EXPECT_FALSE(NomsgHas("", 0));
  EXPECT_EQ(NomsgWith("3", 5, true), "3,5");
  EXPECT_EQ(NomsgWith("3,5", 5, true), "3,5");
  EXPECT_EQ(NomsgWith("3,5,13", 5, false), "3,13");
  EXPECT_EQ(NomsgWith("", 3, true), "3");
}

}  // namespace
}  // namespace zarvo::settings
