/*
 * Exercises TComments, the editable comment rows of one deal, plus the IsTagRow, ConvertSym and
 * SuitCode helpers. LoadComments reads Note, PlayNote, tag-comment and HTML entries from a deal's
 * Data into Rows under fixed [Alerts] and [PlayNotes] sections, followed by tag sections. SaveMemo
 * and SaveIfChanged parse the rows back, check them, write the keys, and report refused rows
 * through host messages. CommentsTest gives each case a database with three deals. Data and
 * DataLike read back what a save stored.
 */
#include "files/comments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"

namespace zarvo::files {
namespace {

using ::testing::ElementsAre;
using testing::TempFolderTest;

const std::string kSpade = "\u2660";
const std::string kHeart = "\u2665";

TEST(CommentTagRows, RecognisedByTheirPlaceInTheTagList) {
  // Lower-case names and a cut-off name such as "[Eve" count as tag rows. Unknown names, an empty
  // bracket, text after the bracket or a missing bracket do not.
  const std::pair<const char*, bool> cases[] = {
      {"[Alerts]", true},    {"[event]", true}, {"[Eve", true},        {"[Header][Alerts]", true},
      {"[PlayNotes]", true}, {"[Score]", true}, {"[x", false},         {"[Foo]", false},
      {"[]", false},         {"Alerts", false}, {"[Alerts] x", false}, {"", false}};
  for (const auto& [row, tag] : cases) EXPECT_EQ(IsTagRow(row), tag) << row;
}

TEST(ConvertSym, CapitalSuitEscapesBecomeSymbols) {
  // Only capital suit letters after a backslash become symbols. A trailing backslash is dropped,
  // while other escapes stay as written.
  const std::pair<const char*, std::string> cases[] = {{"2\\C Stayman", "2\u2663 Stayman"},
                                                       {"\\D\\H\\S", "\u2666" + kHeart + kSpade},
                                                       {"ends in \\", "ends in "},
                                                       {"lower \\s stays", "lower \\s stays"},
                                                       {"\\x and \\S", "\\x and " + kSpade},
                                                       {"no escapes", "no escapes"},
                                                       {"", ""}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ConvertSym(text), expected) << text;
}

TEST(SuitCode, WrapsSymbolsInColouredFontTags) {
  const std::string black = "<Font face=Arial color=Black>";
  const std::string red = "<Font face=Arial color=Red>";
  const std::string nt =
      "<span style=\"vertical-align:sup;\"><Font face=Arial color=navy size=\"-2\">NT</font>"
      "</span>";
  // Unlike ConvertSym, lower-case suit letters are converted and a trailing backslash is kept.
  // Both "\NT" and "\N" give the no-trump span.
  const std::pair<const char*, std::string> cases[] = {
      {"4\\S by North", "4" + black + kSpade + "</font> by North"},
      {"1\\NT by South", "1" + nt + " by South"},
      {"2\\h and 3\\d", "2" + red + kHeart + "</font> and 3" + red + "\u2666</font>"},
      {"5\\c", "5" + black + "\u2663</font>"},
      {"a \\x then 4\\S", "a \\x then 4\\S"},  // the scan stops at the first non-escape
      {"4\\S then \\x then \\H", "4" + black + kSpade + "</font> then \\x then \\H"},
      {"trailing \\", "trailing \\"},
      {"3\\N alone", "3" + nt + " alone"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(SuitCode(text), expected) << text;
}

TEST(SuitCode, NoTrumpWordFollowsTheLanguage) {
  model::Notation french = model::Notation::ForLanguage(model::kLangFrench);
  // The no-trump word comes from the notation passed in, here "SA".
  EXPECT_NE(SuitCode("1\\NT", french).find(">SA</font>"), std::string::npos);
}

/// A deal database in a temporary folder with deals 1 to 3.
class CommentsTest : public TempFolderTest {
 protected:
  // All three deals share one Event, which HtmlCaption shows later.
  void SetUp() override {
    TempFolderTest::SetUp();
    db = std::make_unique<TBDB>(app, Path("club.sql"), false);
    ASSERT_TRUE(db->IsOpen());
    db->Db().Exec(
        "INSERT INTO Game (ID, Event) VALUES (1, 'Club night'), (2, 'Club night'), "
        "(3, 'Club night')");
    db->Commit();
  }

  TComments Loaded(const std::string& id) {
    TComments c(app);
    c.LoadComments(*db, id);
    return c;
  }

  std::string Data(const std::string& id, const std::string& key) {
    return db->FetchData(id, key, "<none>");
  }

  /// The Data keys of a deal that begin with prefix, as "key=value".
  std::vector<std::string> DataLike(const std::string& id, const std::string& prefix) {
    DataList all;
    db->FetchAllData(id, all);
    std::vector<std::string> out;
    for (const auto& [key, value] : all) {
      // rfind at position 0 matches only keys that start with prefix; sorting makes the comparison
      // independent of storage order.
      if (key.rfind(prefix, 0) == 0) out.push_back(key + "=" + value);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::unique_ptr<TBDB> db;
};

// With no stored texts each fixed section is followed by one single-space row, and nothing counts
// as a change.
TEST_F(CommentsTest, DealWithoutTextsShowsTheFourFixedRows) {
  TComments c = Loaded("1");
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", " "));
  EXPECT_FALSE(c.HasSomethingToShow());
  EXPECT_FALSE(c.ShouldShow());
  EXPECT_FALSE(c.HasHtml());
  EXPECT_EQ(c.Html(), "");
  EXPECT_FALSE(c.Changed());
  EXPECT_EQ(c.ID(), "1");
}

// A stored text that already starts with its number, as "1:" or "(2)", loses it but keeps the
// following space, hence the two spaces. The lower-case key "note4" is still read. Rows sort by
// number, so Note10 comes after note4.
TEST_F(CommentsTest, AlertsAreSortedByNumberAndLoseRepeatedNumbers) {
  db->SetData("1", "Note1", "1: Stayman");
  db->SetData("1", "Note10", "Ten \\H");
  db->SetData("1", "Note2", "(2) Transfer");
  db->SetData("1", "Note3", "(3) Stayman");
  db->SetData("1", "note4", "Key case ignored: (x)");
  TComments c = Loaded("1");
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", "(1)  Stayman", "(2)  Transfer", "(3)  Stayman",
                                  "(4) Key case ignored: (x)", "(10) Ten " + kHeart, " ",
                                  "[PlayNotes]", " "));
  EXPECT_TRUE(c.ShouldShow());
}

// Loading shows "Note01" as note 1, and saving replaces the key with "Note1" and removes the old
// one.
TEST_F(CommentsTest, LeadingZeroOfANoteNumberGoesAwayAndSavingStoresTheShortKey) {
  db->SetData("1", "Note01", "Strong");
  TComments c = Loaded("1");
  EXPECT_EQ(c.Rows[1], "(1) Strong");
  EXPECT_TRUE(c.SaveMemo(*db));
  EXPECT_THAT(DataLike("1", "Note"), ElementsAre("Note1=Strong"));
  EXPECT_TRUE(host.messages.empty());
}

// SaveIfChanged compares Rows with the snapshot taken at load. Without an edit it writes nothing,
// so the "Note01" key survives. The edited save stores "Note1" and calls onPlayNotesSaved once.
TEST_F(CommentsTest, UnchangedRowsAreNotWritten) {
  db->SetData("1", "Note01", "Strong");
  TComments c = Loaded("1");
  EXPECT_EQ(c.SaveIfChanged(*db), TComments::SaveResult::Unchanged);
  EXPECT_THAT(DataLike("1", "Note"), ElementsAre("Note01=Strong"));
  int saves = 0;
  c.onPlayNotesSaved = [&] { ++saves; };
  c.Rows[1] = "(1) Strong club";
  EXPECT_TRUE(c.Changed());
  EXPECT_EQ(c.SaveIfChanged(*db), TComments::SaveResult::Saved);
  EXPECT_THAT(DataLike("1", "Note"), ElementsAre("Note1=Strong club"));
  EXPECT_EQ(saves, 1);
  // What was accepted is the new snapshot.
  EXPECT_FALSE(c.Changed());
  EXPECT_EQ(c.SaveIfChanged(*db), TComments::SaveResult::Unchanged);
}

TEST_F(CommentsTest, AlertRowsAreStoredUnderTheirNumber) {
  TComments c = Loaded("1");
  // "(12)" is stored as Note12 and the padded "(3)" row is trimmed to "spaced". The empty row is
  // skipped, and the row without a number gives the one format message. The save returns false but
  // still writes the valid rows.
  c.Rows.insert(c.Rows.begin() + 1, {"(12) Weak two", "  (3)   spaced  ", "", "no number"});
  EXPECT_FALSE(c.SaveMemo(*db));
  EXPECT_THAT(host.messages, ElementsAre(std::string(kMsgAlertFormat)));
  EXPECT_THAT(DataLike("1", "Note"), ElementsAre("Note12=Weak two", "Note3=spaced"));
}

// Deal 2's note checks that only the saved deal's keys are cleared.
TEST_F(CommentsTest, DeletingTheAlertsRowRemovesEveryAlert) {
  db->SetData("1", "Note1", "Stayman");
  db->SetData("1", "Note2", "Transfer");
  db->SetData("2", "Note1", "Other deal");
  TComments c = Loaded("1");
  c.DeleteRow(0);
  c.SaveMemo(*db);
  EXPECT_TRUE(DataLike("1", "Note").empty());
  EXPECT_THAT(DataLike("2", "Note"), ElementsAre("Note1=Other deal"));
  // The alert rows are now above every section; they are reported rather than lost unseen.
  EXPECT_THAT(host.messages, ElementsAre(std::string(kMsgTopComments)));
}

// A play-note row is "!" plus a card and text: "!S3" alone or "S3" without the mark is a format
// error. "!X3" and the space-led "!D10" are invalid cards. Each message carries the refused row
// after a CRLF.
TEST_F(CommentsTest, PlayNoteRowsNeedACard) {
  db->SetData("1", "PlayNoteHA", "the ace");
  TComments c = Loaded("1");
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", "!HA the ace", " "));
  c.Rows[3] = "!S3";
  c.Rows.insert(c.Rows.begin() + 4, {"!S3 ducked", "!X3 ducked", "S3 no mark", " !D10 ten"});
  EXPECT_FALSE(c.SaveMemo(*db));
  EXPECT_THAT(host.messages, ElementsAre(std::string(kMsgPlayNoteFormat) + "\r\n!S3",
                                         std::string(kMsgInvalidCard) + "\r\n!X3 ducked",
                                         std::string(kMsgPlayNoteFormat) + "\r\nS3 no mark",
                                         std::string(kMsgInvalidCard) + "\r\n!D10 ten"));
  // The accepted row is stored; the old note went with the refused row that replaced it.
  EXPECT_THAT(DataLike("1", "PlayNote"), ElementsAre("PlayNoteS3=ducked"));
  // A refused save leaves the rows marked as changed.
  EXPECT_TRUE(c.Changed());
}

// A tag comment is stored as comma text, one field per row, and "\S" becomes a spade on load.
// Saving quotes every field of a multi-row section and doubles inner quotes, so the trailing empty
// row under [Site] becomes an empty field.
TEST_F(CommentsTest, TagCommentsRoundTripThroughCommaText) {
  db->SetData("1", "_Event", "\"first line\",second,\"with \\S\"");
  db->SetData("1", "_Score", "\"\"");
  TComments c = Loaded("1");
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", " ", "[Event]", "first line",
                                  "second", "with " + kSpade, "[Score]", ""));
  c.Rows[6] = "changed, with \"quotes\"";
  c.Rows.push_back("[Site]");
  c.Rows.push_back("new site comment");
  c.Rows.push_back("");
  EXPECT_TRUE(c.SaveMemo(*db));
  EXPECT_EQ(Data("1", "_Event"),
            "\"first line\",\"changed, with \"\"quotes\"\"\",\"with " + kSpade + "\"");
  EXPECT_EQ(Data("1", "_Site"), "\"new site comment\",\"\"");
  EXPECT_EQ(Data("1", "_Score"), "\"\"");
  // [Site] reloads between [Event] and [Score], though it was appended last, so sections come back
  // in a fixed order rather than the saved order.
  TComments again = Loaded("1");
  EXPECT_THAT(again.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", " ", "[Event]", "first line",
                                      "changed, with \"quotes\"", "with " + kSpade, "[Site]",
                                      "new site comment", "", "[Score]", ""));
}

// "[event]" closes the alert section but opens none, so "(2) Lost" and "lost too" are dropped
// without a message. The single row "new" is stored bare.
TEST_F(CommentsTest, LowerCaseTagRowEndsTheSectionButOpensNone) {
  db->SetData("1", "_Event", "kept");
  TComments c = Loaded("1");
  c.Rows = {"[Alerts]", "(1) One", "[event]", "(2) Lost", "lost too", "[Event]", "new"};
  EXPECT_TRUE(c.SaveMemo(*db));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_THAT(DataLike("1", "Note"), ElementsAre("Note1=One"));
  EXPECT_EQ(Data("1", "_Event"), "new");
  // Removing the section removes its comments.
  c.Rows = {"[Alerts]", "[event]", "lost"};
  EXPECT_TRUE(c.SaveMemo(*db));
  EXPECT_EQ(Data("1", "_Event"), "<none>");
}

TEST_F(CommentsTest, RowsOpeningWithABracketMustBeTagsOrNothingIsWritten) {
  db->SetData("1", "Note1", "Stayman");
  TComments c = Loaded("1");
  c.Rows = {"[Alerts]", "(2) Other", "[Foo]", "[x"};
  // One bracket row that is no comment tag refuses the whole save. Each bad row is reported, then
  // kMsgNoValidTags, and the stored Note1 stays although "(2) Other" was valid.
  EXPECT_FALSE(c.SaveMemo(*db));
  EXPECT_THAT(host.messages, ElementsAre(std::string(kMsgOnlyCommentTags) + "\r\n[Foo]",
                                         std::string(kMsgOnlyCommentTags) + "\r\n[x",
                                         std::string(kMsgNoValidTags)));
  EXPECT_THAT(DataLike("1", "Note"), ElementsAre("Note1=Stayman"));
}

// Header rows appear only with ShowHeader set and only for deal 1. Of its four stored fields only
// the last two become rows, followed by a single-space row.
TEST_F(CommentsTest, HeaderRowsOnlyForTheFirstDealAndOnlyWhenAsked) {
  db->SetData("1", "_Header", "\"% PBN 2.1\",%EXPORT,\"Club night\",\"% kept now\"");
  db->SetData("2", "_Header", "\"Not the first\"");
  EXPECT_EQ(Loaded("1").Rows.front(), "[Alerts]");
  app.options.Change([](settings::TOption& o) { o.ShowHeader = true; });
  TComments c = Loaded("1");
  EXPECT_THAT(c.Rows, ElementsAre("[Header]", "Club night", "% kept now", " ", "[Alerts]", " ",
                                  "[PlayNotes]", " "));
  EXPECT_EQ(Loaded("2").Rows.front(), "[Alerts]");
  // Header rows are never written back.
  c.Rows[1] = "Edited";
  EXPECT_TRUE(c.SaveMemo(*db));
  EXPECT_EQ(Data("1", "_Header"), "\"% PBN 2.1\",%EXPORT,\"Club night\",\"% kept now\"");
}

// The stored alert still counts as something to show, but ShouldShow follows the option.
TEST_F(CommentsTest, ShowCommentsOffKeepsTheWindowHidden) {
  db->SetData("1", "Note1", "Stayman");
  app.options.Change([](settings::TOption& o) { o.ShowComments = false; });
  TComments c = Loaded("1");
  EXPECT_TRUE(c.HasSomethingToShow());
  EXPECT_FALSE(c.ShouldShow());
}

// With HTML commentary the tag comments stay out of the rows and the caption adds the deal's
// Event. The HTML keeps its middle lines joined inside one paragraph. "!S" becomes a bare spade,
// "\n " becomes the no-trump span plus a space, and "\x" is left as written.
TEST_F(CommentsTest, HtmlCommentaryWithTheDefaultStyle) {
  db->SetData("1", "_Zarvo",
              "<frame>\r\nWe bid 4!S and \\n made it.\r\n<br>!HK then \\H2.\r\n"
              "<br>1\\NT was \\x\r\n</frame>");
  db->SetData("1", "_Event", "hidden while there is HTML");
  TComments c = Loaded("1");
  EXPECT_TRUE(c.HasHtml());
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", " "));
  EXPECT_TRUE(c.HasSomethingToShow());
  EXPECT_EQ(c.HtmlCaption(), "Comments - Club night");
  EXPECT_EQ(c.HtmlHead(), "<HMTL><head>" + std::string(kDefaultCommentStyle) + "</head><body>");
  // Hearts and diamonds are red whether they came from "!H" or from "\H".
  const std::string red = "<Font face=Arial color=Red>" + kHeart + "</font>";
  EXPECT_EQ(c.HtmlBody(), "<p>We bid 4" + kSpade + " and " + SuitCode("\\NT ") + "made it.<br>" +
                              red + "K then " + red + "2.<br>1" + SuitCode("\\NT") +
                              " was \\x</p><br /></body></HTML>");
  EXPECT_EQ(c.Html(), c.HtmlHead() + c.HtmlBody());
  // Saving leaves the tag comments alone: the rows never held them.
  c.Rows.push_back("[Event]");
  EXPECT_TRUE(c.SaveMemo(*db));
  EXPECT_EQ(Data("1", "_Event"), "hidden while there is HTML");
}

// The CSS entry names a file beside the database. Its lines are joined with single spaces inside a
// style tag, and "FONT:" in either case becomes "FONT-FACE:".
TEST_F(CommentsTest, StyleFileBesideTheDatabase) {
  {
    std::ofstream css(Path("deal.css"));
    css << "p {FONT: Arial;}\n\tbody {font: Georgia;}\r\n";
  }
  db->SetData("1", "_Zarvo", "x\r\ntext\r\ny");
  db->SetData("1", "CSS", "deal.css");
  TComments c = Loaded("1");
  EXPECT_EQ(c.HtmlHead(),
            "<HMTL><head><style>p {FONT-FACE: Arial;} body {FONT-FACE: Georgia;}</style></head>"
            "<body>");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CommentsTest, StyleNamesThatLeaveTheFolderAreRefusedAsMissing) {
  std::filesystem::create_directories(m_dir / "sub");
  { std::ofstream(Path("sub/in.css")) << "p {color: red}"; }
  { std::ofstream(Path("../outside.css")) << "p {color: red}"; }
  // A subfolder name, a parent path, an absolute path, a backslash form, ".." and a missing name
  // are each refused with the same message and fall back to the default style.
  const std::string names[] = {"sub/in.css", "../outside.css", Path("sub/in.css"), "sub\\in.css",
                               "..",         "missing.css"};
  for (const std::string& name : names) {
    TComments c(app);  // a fresh window state, so the message shows every time
    db->SetData("1", "_Zarvo", "x\r\ntext\r\ny");
    db->SetData("1", "CSS", name);
    host.messages.clear();
    c.LoadComments(*db, "1");
    EXPECT_THAT(host.messages, ElementsAre(std::string(kMsgCssNotFound) + db->SQLPath)) << name;
    EXPECT_NE(c.HtmlHead().find(kDefaultCommentStyle), std::string::npos) << name;
  }
  // The file was written one level above m_dir, so it is removed here.
  std::filesystem::remove(Path("../outside.css"));
}

// One TComments loads deal 1 twice around deal 2, and the missing file of deal 1 still draws only
// one message.
TEST_F(CommentsTest, MissingStyleIsReportedOncePerDatabaseFile) {
  db->SetData("1", "_Zarvo", "x\r\ntext\r\ny");
  db->SetData("1", "CSS", "gone.css");
  db->SetData("2", "_Zarvo", "x\r\ntext\r\ny");
  db->SetData("2", "CSS", "COMMENT");  // names no file: default style, no message
  TComments c(app);
  c.LoadComments(*db, "1");
  c.LoadComments(*db, "2");
  c.LoadComments(*db, "1");
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_NE(c.HtmlHead().find(kDefaultCommentStyle), std::string::npos);
}

TEST_F(CommentsTest, RowCommandsMarkTheRowsChanged) {
  TComments c = Loaded("1");
  // InsertRow after the [Alerts] row adds a numbered "(1)" row and returns its index.
  EXPECT_EQ(c.InsertRow(0), 1);
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", "(1)", " ", "[PlayNotes]", " "));
  EXPECT_EQ(c.InsertRow(4), 5);  // on the last row: an empty row is appended
  EXPECT_EQ(c.Rows.back(), "");
  EXPECT_EQ(c.DeleteRow(5), 4);
  EXPECT_EQ(c.RowUp(0), 0);  // the first row cannot go up
  EXPECT_EQ(c.Rows[0], "[Alerts]");
  // RowUp(2) swaps rows 1 and 2, moving the single-space row above "(1)".
  EXPECT_EQ(c.RowUp(2), 2);
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "(1)", "[PlayNotes]", " "));
  EXPECT_EQ(c.RowDown(2), 2);
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", "(1)", " "));
  EXPECT_EQ(c.RowDown(4), 4);  // on the last row an empty row comes first
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", "(1)", "", " "));
  EXPECT_EQ(c.DeleteRow(3), 3);
  EXPECT_EQ(c.DeleteRow(3), 3);
  EXPECT_THAT(c.Rows, ElementsAre("[Alerts]", " ", "[PlayNotes]", " "));
  // Same rows as loaded, but moved rows count as a change.
  EXPECT_TRUE(c.Changed());
  EXPECT_EQ(c.SaveIfChanged(*db), TComments::SaveResult::Saved);
}

// Rows loaded from club.sql are not saved into another database, even under the same deal id, and
// nothing is written there.
TEST_F(CommentsTest, RowsOfAnotherDatabaseAreNotWritten) {
  TComments c = Loaded("1");
  c.Rows.insert(c.Rows.begin() + 1, "(1) Stayman");
  TBDB other(app, Path("other.sql"), false);
  other.Db().Exec("INSERT INTO Game (ID) VALUES (1)");
  EXPECT_EQ(c.SaveIfChanged(other), TComments::SaveResult::Unchanged);
  EXPECT_EQ(other.FetchData("1", "Note1", "<none>"), "<none>");
}

}  // namespace
}  // namespace zarvo::files
