/*
 * Tests reading PO translation files and what is built from them. ParsePo turns text into entries
 * plus problems with line numbers, and TCatalogue keeps only the entries usable as translations
 * for lookup by context and id. host::Tr and host::Fill translate and fill placeholders through
 * the installed catalogue, LoadCatalogue wraps reading and parsing for a file path, and CheckPo
 * compares a parsed file against the keys the program uses.
 */
#include "settings/po_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/tr.h"
#include "settings/po_check.h"
#include "support/temp_folder.h"

namespace zarvo::settings {
namespace {

// One input text, with the context, id and translation of the single entry it must yield.
struct ReadCase {
  const char* name;
  std::string text;
  std::string context, id, str;  // the one entry expected
};

TEST(PoReader, ReadsEveryFormOfAnEntry) {
  // Continued strings are joined, escapes including hex and octal forms are decoded, comments are
  // skipped, line ends are accepted in either form, and blanks around keywords and strings are
  // ignored.
  const ReadCase cases[] = {
      {"plain", "msgid \"Pass\"\nmsgstr \"Passe\"\n", "", "Pass", "Passe"},
      {"context", "msgctxt \"seat letter\"\nmsgid \"E\"\nmsgstr \"O\"\n", "seat letter", "E", "O"},
      {"continued", "msgid \"\"\n\"Cannot \"\n\"write\"\nmsgstr \"Kann nicht \"\n  \"schreiben\"\n",
       "", "Cannot write", "Kann nicht schreiben"},
      {"escapes", "msgid \"a\\n\\t\\\"b\\\\\"\nmsgstr \"\\x41\\101\\r\"\n", "", "a\n\t\"b\\",
       "AA\r"},
      {"comments", "# translator\n#. extracted\n#: src/x.cpp:1\nmsgid \"Date\"\nmsgstr \"Datum\"\n",
       "", "Date", "Datum"},
      {"crlf and bom", "\xEF\xBB\xBFmsgid \"Board\"\r\nmsgstr \"Spiel\"\r\n", "", "Board", "Spiel"},
      {"windows-1252", "msgid \"Vul\"\nmsgstr \"Gef\xE4hrdung\"\n", "", "Vul", "Gef\xC3\xA4hrdung"},
      {"utf-8 kept", "msgid \"North\"\nmsgstr \"\xE5\x8C\x97\"\n", "", "North", "\xE5\x8C\x97"},
      {"blanks around", "  msgid   \"Score\"   \nmsgstr\t\"Score\"\t\n", "", "Score", "Score"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PoFile file = ParsePo(c.text);
    // The streamed message is evaluated only on failure, when problems is not empty, so front()
    // always has an element.
    EXPECT_TRUE(file.problems.empty()) << file.problems.front().text;
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_EQ(file.entries[0].context, c.context);
    EXPECT_EQ(file.entries[0].id, c.id);
    EXPECT_EQ(file.entries[0].str, c.str);
  }
}

TEST(PoReader, ReportsMalformedLinesAndSkipsOnlyTheirEntry) {
  struct Case {
    const char* name;
    std::string bad;  // an entry that must be skipped
    int line;         // its reported line
    const char* problem;
  };
  const Case cases[] = {
      {"open string", "msgid \"Date\nmsgstr \"Datum\"\n", 4, "string not closed"},
      {"unknown keyword", "msgid \"Date\"\nmsgtxt \"Datum\"\n", 5, "unknown keyword msgtxt"},
      {"unknown escape", "msgid \"Date\"\nmsgstr \"Da\\qtum\"\n", 5, "unknown escape \\q"},
      {"msgstr without msgid", "msgstr \"Datum\"\n", 4, "msgstr without msgid"},
      {"text outside quotes", "msgid \"Date\"\nmsgstr Datum\n", 5, "text outside quotes"},
      {"after the quote", "msgid \"Date\" x\nmsgstr \"Datum\"\n", 4,
       "text after the closing quote"},
      {"stray string", "\"Datum\"\n", 4, "text outside an entry"},
      {"no msgstr", "msgid \"Date\"\n", 4, "msgid without msgstr"},
      {"context alone", "msgctxt \"N\"\n", 4, "msgctxt without msgid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        "msgid \"Pass\"\nmsgstr \"Passe\"\n\n" + c.bad + "\nmsgid \"Board\"\nmsgstr \"Spiel\"\n";
    const PoFile file = ParsePo(text);
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].line, c.line);
    EXPECT_EQ(file.problems[0].text, c.problem);
    // Only the broken entry is lost; reading resumes so the entries before and after it are kept.
    ASSERT_EQ(file.entries.size(), 2u) << "the good entries around it are read";
    EXPECT_EQ(file.entries[0].id, "Pass");
    EXPECT_EQ(file.entries[1].id, "Board");
  }
}

TEST(PoCatalogue, UsesOnlyWholeTranslationsAndTheFirstOfDuplicates) {
  // The empty msgid is the header. Among the following entries, only those with a whole
  // translation should reach the catalogue.
  const PoFile file = ParsePo(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgid \"Pass\"\nmsgstr \"Passe\"\n\n"
      "msgid \"Pass\"\nmsgstr \"Second\"\n\n"
      "msgid \"Date\"\nmsgstr \"\"\n\n"
      "#, fuzzy\nmsgid \"Board\"\nmsgstr \"Spiel\"\n\n"
      "#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n\n"
      "msgid \"%1 deal\"\nmsgid_plural \"%1 deals\"\nmsgstr[0] \"%1 Spiel\"\nmsgstr[1] \"%1 "
      "Spiele\"\n\n"
      "msgid \"Cannot write %1\"\nmsgstr \"Kann nicht schreiben\"\n\n"
      "msgid \"Cannot read %1 or %2\"\nmsgstr \"%2 oder %1 nicht lesbar\"\n\n"
      "msgid \"4!S made\"\nmsgstr \"4!H erfüllt\"\n\n"
      "msgctxt \"seat letter\"\nmsgid \"E\"\nmsgstr \"O\"\n");
  EXPECT_TRUE(file.problems.empty());
  // The catalogue drops empty, fuzzy, obsolete and plural entries, translations that lose a
  // placeholder or change a suit escape, and the header; of duplicates it keeps the first.
  const TCatalogue catalogue(file);
  const auto find = [&](std::string_view ctx, std::string_view id) {
    const std::string* s = catalogue.Find(ctx, id);
    return s ? *s : std::string("<none>");
  };
  EXPECT_EQ(find("", "Pass"), "Passe");
  EXPECT_EQ(find("", "Date"), "<none>") << "empty means English";
  EXPECT_EQ(find("", "Board"), "<none>") << "fuzzy";
  EXPECT_EQ(find("", "Old"), "<none>") << "obsolete";
  EXPECT_EQ(find("", "%1 deal"), "<none>") << "plural";
  EXPECT_EQ(find("", "Cannot write %1"), "<none>") << "a dropped placeholder loses the file name";
  // Placeholders may change order as long as each one is still present.
  EXPECT_EQ(find("", "Cannot read %1 or %2"), "%2 oder %1 nicht lesbar") << "order may change";
  EXPECT_EQ(find("", "4!S made"), "<none>") << "suit escape changed";
  EXPECT_EQ(find("seat letter", "E"), "O");
  EXPECT_EQ(find("", "E"), "<none>") << "the context tells texts apart";
  EXPECT_EQ(find("", ""), "<none>") << "the header is no text";
}

TEST(PoCatalogue, TrFollowsTheTranslatorAndFillsPlaceholders) {
  auto catalogue = std::make_shared<TCatalogue>(
      ParsePo("msgid \"Cannot write %1: %2\"\nmsgstr \"%2 - %1 nicht schreibbar\"\n"));
  // The translator is installed globally for Tr, so it is reset to nullptr afterwards and later
  // code sees English again.
  host::SetTranslator(catalogue);
  // Fill replaces the placeholders in one pass, so the '%2' inside the first argument is not
  // replaced again.
  EXPECT_EQ(host::Fill(host::Tr("Cannot write %1: %2"), {"/t/a%2.sql", "full"}),
            "full - /t/a%2.sql nicht schreibbar");
  host::SetTranslator(nullptr);
  EXPECT_EQ(host::Fill(host::Tr("Cannot write %1: %2"), {"a", "b"}), "Cannot write a: b");
  // A placeholder without a matching argument stays as written.
  EXPECT_EQ(host::Fill("%1 of %3", {"x"}), "x of %3");
}

TEST(PoCatalogue, FilesThatAreNoTranslationsAreReportedAndGiveEnglish) {
  support::TempFolder dir("zarvo-po");
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir.Dir() / name, std::ios::binary) << bytes;
    return dir.Dir() / name;
  };
  // A missing file gives found false and no problems, so no message is built for it.
  const auto missing = LoadCatalogue(dir.Dir() / "de.po");
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.problems.empty()) << "a missing file is silent";
  EXPECT_TRUE(CatalogueProblemsMessage(missing).empty());

  // The string is built with an explicit length of 10 so that it keeps its NUL byte; the file is
  // then rejected whole, with one problem and no catalogue.
  const auto nul = LoadCatalogue(write("nul.po", std::string("msgid \"a\"\0", 10)));
  EXPECT_TRUE(nul.found);
  EXPECT_FALSE(nul.catalogue);
  ASSERT_EQ(nul.problems.size(), 1u);

  // One byte over kMaxPoFileBytes also gives no catalogue.
  const auto big = LoadCatalogue(write("big.po", std::string(kMaxPoFileBytes + 1, '#')));
  EXPECT_FALSE(big.catalogue);
  EXPECT_EQ(big.problems.size(), 1u);

  std::string many = "msgid \"Pass\"\nmsgstr \"Passe\"\n";
  for (int i = 0; i < 7; ++i) many += "\nmsgstr \"x\"\n";
  const auto load = LoadCatalogue(write("many.po", many));
  ASSERT_TRUE(load.catalogue);
  EXPECT_EQ(load.catalogue->Size(), 1u);
  const std::string message = CatalogueProblemsMessage(load);
  EXPECT_NE(message.find((dir.Dir() / "many.po").string()), std::string::npos) << message;
  EXPECT_NE(message.find("line 4: msgstr without msgid"), std::string::npos) << message;
  EXPECT_NE(message.find("line 12:"), std::string::npos) << "the fifth";
  EXPECT_EQ(message.find("line 14:"), std::string::npos) << "only the first five";
}

TEST(PoCheck, FindsWhatATranslatorMustMend) {
  // The trailing comments give the first line of each entry, which is the line its finding must
  // report.
  const PoFile file = ParsePo(
      "msgid \"\"\nmsgstr \"x\"\n\n"                             // 1 header
      "msgid \"Pass\"\nmsgstr \"Passe\"\n\n"                     // 4 fine
      "msgid \"Date\"\nmsgstr \"\"\n\n"                          // 7 untranslated
      "#, fuzzy\nmsgid \"Board\"\nmsgstr \"Spiel\"\n\n"          // 11 fuzzy
      "msgid \"Gone\"\nmsgstr \"Weg\"\n\n"                       // 14 stale
      "msgid \"Cannot write %1\"\nmsgstr \"Nein\"\n\n"           // 17 placeholder
      "msgctxt \"seat letter\"\nmsgid \"N\"\nmsgstr \"No\"\n\n"  // 21 seat letter
      "msgid \"Pass\"\nmsgstr \"Passe\"\n\n"                     // 24 duplicate
      "msgid \"Open\n");                                         // 27 malformed
  // These are the texts the program uses; an entry whose text is not listed here counts as stale.
  PoKeys keys{
      {"", "Pass"}, {"", "Date"}, {"", "Board"}, {"", "Cannot write %1"}, {"seat letter", "N"}};
  std::vector<std::pair<int, PoFindingKind>> got;
  for (const auto& f : CheckPo(file, keys)) got.emplace_back(f.line, f.kind);
  // The header and the first Pass give no finding. The lost placeholder and the seat-letter entry
  // are mismatches, the second Pass is a duplicate, and the unclosed string is malformed.
  const std::vector<std::pair<int, PoFindingKind>> want{
      {7, PoFindingKind::Untranslated}, {11, PoFindingKind::Fuzzy},
      {14, PoFindingKind::Stale},       {17, PoFindingKind::Mismatch},
      {21, PoFindingKind::Mismatch},    {24, PoFindingKind::Duplicate},
      {27, PoFindingKind::Malformed}};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace zarvo::settings
