// The PBN export: what it writes, line by line, and that a file read, exported and read again
// gives the same deals.
#include "files/pbn_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/deal_record.h"
#include "formats/comma_text.h"
#include "formats/pbn_reader.h"

namespace zarvo::files {
namespace {

namespace fs = std::filesystem;

// Hand-written fixture files for these tests sit in the pbn_export folder under the fixtures
// directory that the build defines.
const fs::path kFixtures = fs::path(ZARVO_FIXTURES_DIR) / "pbn_export";
// The shared corpus of real PBN files; the round-trip suite reads every .pbn file here, and its
// test skips when the folder is absent.
const fs::path kCorpus = fs::path(ZARVO_CORPUS_DIR) / "pbn";

// Reads the file as raw bytes, so CR LF pairs and any byte-order mark reach the test unchanged; a
// file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits only at CR LF, so a bare line feed stays inside its line; a final CR LF ends the last
// line without adding an empty one, and a trailing empty line appears only after two CR LFs. For
// "a\r\nb\r\n\r\n" the result is "a", "b", "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Matches a whole line exactly, quotes and spacing included.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Counts lines that begin with the prefix, so "[Event " also counts "[Event \"##A\"]" lines.
int CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

/// One deal as the database keeps it, with the differences that the export makes by design
/// taken out: a missing value is "" or "?" alike; the header lines of the exported file join the
/// first deal's header comments; a passed par result is written with a leading "0", a no-trump
/// par result with "NT".
using Snapshot = std::map<std::string, std::string>;

/// Comment lines as the export gives them back: the file's own header lines are the export's
/// header, and a brace comment the source never closed is closed.
std::string CommentForComparison(const std::string& key, const std::string& value) {
  // Stored comments are comma text, one element per comment line.
  std::vector<std::string> lines = formats::FromCommaText(value);
  // Keys arrive here already lowercased by TakeAll, hence "_header" rather than "_HEADER".
  if (key == "_header") {
    // The export writes its own "% PBN", "% EXPORT" and "% Zarvo" lines, so these are dropped from
    // both sides before comparing; other header comments must still match.
    std::erase_if(lines, [](const std::string& line) {
      return line.rfind("% PBN", 0) == 0 || line == "% EXPORT" || line.rfind("% Zarvo ", 0) == 0;
    });
  }
  // Braces are counted over the whole comment, not line by line, because one brace comment may
  // span several lines.
  std::string all;
  for (const std::string& line : lines) all += line;
  // Closes the comment the way the export does. For the lines "{start" and "more" the text holds
  // one '{' and no '}', and the last line has no brace, so it becomes "more}".
  if (!lines.empty() &&
      std::count(all.begin(), all.end(), '{') > std::count(all.begin(), all.end(), '}') &&
      lines.back().find('}') == std::string::npos) {
    lines.back() += '}';
  }
  return formats::ToCommaText(lines);
}

/// Every deal of the database in ID order (two queries, so that big files compare quickly).
std::vector<Snapshot> TakeAll(TBDB& db) {
  // One snapshot per Game row, in ID order; index maps each ID's text to its position so Data rows
  // can be attached without a query per deal.
  std::vector<Snapshot> deals;
  std::map<std::string, std::size_t> index;
  Statement game = db.Db().Prepare("SELECT * FROM Game ORDER BY ID");
  while (game.Step()) {
    Snapshot snapshot;
    // Column 0 is the ID; it is left out because the read-back file numbers its deals afresh and
    // deals are matched by position instead.
    for (int column = 1; column < game.ColumnCount(); ++column) {
      std::string value = game.Text(column);
      // GetPBNResult gives both sides the PBN form, so a stored "3N NS" and a read-back "3NT NS"
      // compare equal.
      if (game.ColumnName(column) == "OptimumResult") value = GetPBNResult(value);
      snapshot["Game." + game.ColumnName(column)] = value;
    }
    index[game.Text(0)] = deals.size();
    deals.push_back(std::move(snapshot));
  }
  Statement data = db.Db().Prepare("SELECT ID, Key, Value FROM Data");
  while (data.Step()) {
    const auto deal = index.find(data.Text(0));
    // Data rows whose ID matches no Game row are not part of any deal and are skipped.
    if (deal == index.end()) continue;
    std::string key = data.Text(1);
    std::string value = data.Text(2);
    // Keys are lowercased so that keys differing only in letter case compare equal.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Keys starting with '_' hold comments and go through the same normalising as the export.
    if (key[0] == '_') value = CommentForComparison(key, value);
    deals[deal->second]["Data." + key] = value;
  }
  // Dropping empty and "?" values last makes a value missing on one side match an empty or "?"
  // value on the other.
  for (Snapshot& snapshot : deals) {
    std::erase_if(snapshot,
                  [](const auto& entry) { return entry.second.empty() || entry.second == "?"; });
  }
  return deals;
}

/// The differences between two lists of deals, at most `limit` of them.
std::vector<std::string> Differences(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b,
                                     std::size_t limit = 12) {
  // Deals are compared by position, so one deal lost or added shifts every later one and the count
  // line comes first to explain that.
  std::vector<std::string> out;
  if (a.size() != b.size()) {
    out.push_back("deal count " + std::to_string(a.size()) + " vs " + std::to_string(b.size()));
  }
  // The limit is checked in both loops so a badly broken file stops after twelve lines of output.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()) && out.size() < limit; ++i) {
    std::map<std::string, std::string> all = a[i];
    all.insert(b[i].begin(), b[i].end());
    for (const auto& [key, unused] : all) {
      const auto ia = a[i].find(key), ib = b[i].find(key);
      const std::string va = ia == a[i].end() ? "<none>" : ia->second;
      const std::string vb = ib == b[i].end() ? "<none>" : ib->second;
      if (va != vb && out.size() < limit) {
        out.push_back("deal " + std::to_string(i + 1) + " " + key + ": [" + va + "] vs [" + vb +
                      "]");
      }
    }
  }
  return out;
}

// Each test works in its own temporary folder; the databases and exported files land there.
class PbnExportTest : public testing::TempFolderTest {
 protected:
  /// A deal database converted from PBN text, as opening a PBN file does.
  std::unique_ptr<TBDB> FromText(const std::string& name, const std::string& text) {
    {
      // Binary mode keeps the given line endings byte for byte; the stream closes at the end of
      // the block, so the file is complete before FromFile reads it.
      std::ofstream out(m_dir / name, std::ios::binary);
      out << text;
    }
    return FromFile(m_dir / name, name);
  }
  /// A deal database converted from a PBN file; the database lands in the test's folder.
  std::unique_ptr<TBDB> FromFile(const fs::path& source, const std::string& name) {
    // The read's result is dropped; these tests check only what reached the database.
    auto db = std::make_unique<TBDB>(app, Path(name), false);
    ReadPbnFile(source, *db, app, 0);
    // Commit stores the converted rows before the database is returned to be queried or exported.
    db->Commit();
    return db;
  }
  /// Exports and returns the file's text.
  std::string Export(TBDB& db, const std::string& name, PbnExportOptions options = {}) {
    // The file is written to Path(name) and then read back from the test folder under the same
    // name.
    const PbnExportResult result = ExportPBN(db, Path(name), options);
    EXPECT_TRUE(result.written);
    return ReadBytes(m_dir / name);
  }
  /// Exports every deal, reads the export into a second database and lists what differs.
  std::vector<std::string> RoundTrip(TBDB& db, const std::string& name) {
    // Both the exported text and the second database take the name with ".pbn", so a round trip
    // leaves the source database untouched.
    Export(db, name + ".pbn");
    std::unique_ptr<TBDB> again = FromFile(m_dir / (name + ".pbn"), name + ".pbn");
    // Both sides go through TakeAll, so the by-design differences described at Snapshot are taken
    // out before comparing.
    return Differences(TakeAll(db), TakeAll(*again));
  }
};

/// A database filled tag by tag, for stored values the PBN reader would never produce.
class PbnExportStoredTest : public PbnExportTest {
 protected:
  // Every test of this fixture starts from an empty stored database and fills it deal by deal.
  void SetUp() override {
    PbnExportTest::SetUp();
    db = std::make_unique<TBDB>(app, Path("stored.sql"), false);
  }
  // Tags go in through StoreDeal, not the reader, so values the reader would never produce can be
  // stored; each deal is committed at once.
  void AddDeal(int id, const std::vector<std::pair<std::string, std::string>>& tags) {
    testing::StoreDeal(*db, id, tags);
    db->Commit();
  }
  // Every export of this fixture goes to the same out.pbn and overwrites the previous one.
  std::vector<std::string> ExportLines(PbnExportOptions options = {}) {
    return Lines(Export(*db, "out.pbn", options));
  }
  std::unique_ptr<TBDB> db;
};

// The fixture holds three deals; any difference after export and read-back fails with its own
// line.
TEST_F(PbnExportTest, FixtureReadsBackAsTheSameDeals) {
  std::unique_ptr<TBDB> db = FromFile(kFixtures / "club_pairs.pbn", "club_pairs.pbn");
  ASSERT_EQ(db->CountRows("Game"), 3);
  for (const std::string& d : RoundTrip(*db, "export")) ADD_FAILURE() << d;
}

// A whole-file export of deals from one event writes each value common to all deals once, marked
// with "##", and leaves the varying tags with each deal.
TEST_F(PbnExportTest, WholeFileOfOneEventWritesSharedTagsOnceWithHashes) {
  std::unique_ptr<TBDB> db = FromFile(kFixtures / "club_pairs.pbn", "club_pairs.pbn");
  const std::string text = Export(*db, "out.pbn");
  // Every line ends with CR LF: no bare line feed anywhere.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "% PBN 2.1");
  EXPECT_EQ(lines[1], "% EXPORT");
  // The quoted field is empty here because no fixed player is set; the left-out-keys test sees
  // "Sam" in it.
  EXPECT_EQ(lines[2], "% Zarvo 12.99N \"\"");
  // The source's own header lines are not written a second time; its other comment is.
  EXPECT_EQ(lines[3], "% Written by hand for the export tests");
  EXPECT_EQ(CountLines(lines, "% PBN"), 1);
  for (const char* tag :
       {"[Event \"##Club Pairs\"]", "[Site \"##Utrecht\"]", "[Date \"##2024.05.01\"]",
        "[West \"##Wendy\"]", "[Scoring \"##MP\"]", "[Annotator \"##Ann\"]"}) {
    EXPECT_TRUE(Contains(lines, tag)) << tag;
  }
  EXPECT_EQ(CountLines(lines, "[Event "), 1);
  EXPECT_EQ(CountLines(lines, "[Annotator "), 1);
  // Board, Dealer and Deal differ between the deals.
  EXPECT_EQ(CountLines(lines, "[Board "), 3);
  EXPECT_EQ(CountLines(lines, "[Dealer "), 3);
  EXPECT_TRUE(Contains(lines, "[Board \"1\"]"));
  // The last deal ends with an empty line too.
  EXPECT_EQ(lines.back(), "");
}

// A single shown deal shares nothing with other deals, so every tag is written plainly without
// "##", and the lines come in one fixed order.
TEST_F(PbnExportTest, DealIsWrittenInTheFixedOrder) {
  std::unique_ptr<TBDB> db = FromFile(kFixtures / "club_pairs.pbn", "club_pairs.pbn");
  PbnExportOptions options;
  options.mode = pemShownDeal;
  options.shownID = "1";
  const std::vector<std::string> lines = Lines(Export(*db, "out.pbn", options));
  // The DD table lines list seat, strain and tricks right-aligned in two-character columns, seats
  // N, E, S, W and strains C, D, H, S, NT; the final empty string is the blank line that ends the
  // deal.
  const std::vector<std::string> expected = {
      "% PBN 2.1",
      "% EXPORT",
      "% Zarvo 12.99N \"\"",
      "% Written by hand for the export tests",
      "[Event \"Club Pairs\"]",
      "[Site \"Utrecht\"]",
      "[Date \"2024.05.01\"]",
      "[Board \"1\"]",
      "[West \"Wendy\"]",
      "[North \"Nick\"]",
      "[East \"Eve\"]",
      "[South \"Sam\"]",
      "[Dealer \"N\"]",
      "[Vulnerable \"None\"]",
      "[Deal \"N:AKQ2.KJ3.T98.AJ4 T96.Q87.KQJ5.T96 J854.A92.A76.KQ2 73.T654.432.8753\"]",
      "[Scoring \"MP\"]",
      "[Declarer \"S\"]",
      "[Contract \"4S\"]",
      "[Result \"10\"]",
      "{Both majors were",
      "checked first}",
      "[Auction \"N\"]",
      "1C $1 Pass 1S Pass",
      "2NT =1= Pass 4S Pass",
      "Pass Pass",
      "[Note \"1:18-19 balanced\"]",
      "[Play \"W\"]",
      "H4 H3 HQ HA",
      "S3 =1= S2 S6 SJ",
      "*",
      "[Note \"1:count signal\"]",
      "[Annotator \"Ann\"]",
      "[NAGs \"01\"]",
      "[OptimumResult \"4SNS\"]",
      "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]",
      "N  C  8",
      "N  D  9",
      "N  H  7",
      "N  S 10",
      "N NT  9",
      "E  C  4",
      "E  D  3",
      "E  H  5",
      "E  S  2",
      "E NT  3",
      "S  C  8",
      "S  D  9",
      "S  H  7",
      "S  S 10",
      "S NT  9",
      "W  C  4",
      "W  D  3",
      "W  H  5",
      "W  S  2",
      "W NT  3",
      "[OptimumScore \"NS 420\"]",
      "[Score \"NS 420\"]",
      "[ScorePercentage \"62.5\"]",
      "[ScoreTable "
      "\"PairId_NS\\2R;PairId_EW\\2R;Contract\\4L;Declarer\\1R;Result\\2R;Score_NS\\5R\"]",
      "1 2 4S S 10 \"420\"",
      "3 4 3NT N 9 \"400\"",
      ""};
  EXPECT_EQ(lines, expected);
}

// The form for Jack leaves out ScoreTable, Annotator and NAGs, and writes no trump in the DD table
// as "N" rather than "NT".
TEST_F(PbnExportTest, JackFormHasOnlyItsKeysAndNForNoTrump) {
  std::unique_ptr<TBDB> db = FromFile(kFixtures / "club_pairs.pbn", "club_pairs.pbn");
  PbnExportOptions options;
  options.forJack = true;
  const std::vector<std::string> lines = Lines(Export(*db, "jack.pbn", options));
  EXPECT_EQ(CountLines(lines, "[ScoreTable"), 0);
  EXPECT_EQ(CountLines(lines, "[Annotator"), 0);
  EXPECT_EQ(CountLines(lines, "[NAGs"), 0);
  // The DD table itself is still written once, only with the other strain name.
  EXPECT_EQ(CountLines(lines, "[OptimumResultTable"), 1);
  for (const char* line : {"N  N  9", "E  N  3", "S  N  9", "W  N  3"}) {
    EXPECT_TRUE(Contains(lines, line)) << line;
  }
  EXPECT_EQ(CountLines(lines, "N NT"), 0);
  for (const char* line :
       {"[OptimumResult \"4SNS\"]", "[OptimumScore \"NS 420\"]", "[Score \"NS 420\"]",
        "[ScorePercentage \"62.5\"]", "[Score \"NS -110\"]"}) {
    EXPECT_TRUE(Contains(lines, line)) << line;
  }
  // The deal itself, the auction with its notes and the play are written as always.
  EXPECT_TRUE(Contains(lines, "[Note \"1:18-19 balanced\"]"));
  EXPECT_TRUE(Contains(lines, "S3 =1= S2 S6 SJ"));

  // Jack's file reads back with the same DD table.
  std::unique_ptr<TBDB> again = FromFile(m_dir / "jack.pbn", "jack.pbn");
  EXPECT_EQ(again->FetchGameStr("1", "OptimumResultTable", ""),
            db->FetchGameStr("1", "OptimumResultTable", ""));
}

// Stored values in shortened or bare forms: "3N" must become "3NT", a bare score gains "NS", and a
// passed par result gains a leading "0".
TEST_F(PbnExportStoredTest, AuctionIsCompletedContractAndScoresGetTheirPbnForm) {
  AddDeal(1, {{"Board", "1"},
              {"Dealer", "N"},
              {"Contract", "3N"},
              {"Auction", "N,1NT,Pass,3NT,Pass"},
              {"OptimumScore", "420"},
              {"Score", "EW 100"},
              {"ScoreIMP", "-3"},
              {"ScoreMP", "7"},
              {"OptimumResult", "3N S"}});
  // Deal 2 stores "3NT" already, so both deals end up with the same Contract line.
  AddDeal(2, {{"Board", "2"},
              {"Dealer", "E"},
              {"Contract", "3NT"},
              {"Auction", "E,1S,Pass"},
              {"OptimumScore", "EW 50"},
              {"OptimumResult", "pass"}});
  const std::vector<std::string> lines = ExportLines();
  EXPECT_TRUE(Contains(lines, "[Contract \"3NT\"]"));
  EXPECT_EQ(CountLines(lines, "[Contract \"3NT\"]"), 2);
  // N 1NT Pass 3NT Pass gets two more passes; so does E 1S Pass.
  EXPECT_TRUE(Contains(lines, "1NT Pass 3NT Pass"));
  // The auction is written four calls to a line; 1NT Pass 3NT Pass fills one line and the two
  // added passes give the "Pass Pass" line.
  EXPECT_TRUE(Contains(lines, "1S Pass Pass Pass"));
  EXPECT_TRUE(Contains(lines, "Pass Pass"));
  EXPECT_TRUE(Contains(lines, "[OptimumScore \"NS 420\"]"));
  EXPECT_TRUE(Contains(lines, "[OptimumScore \"EW 50\"]"));
  EXPECT_TRUE(Contains(lines, "[Score \"EW 100\"]"));
  EXPECT_TRUE(Contains(lines, "[ScoreIMP \"NS -3\"]"));
  EXPECT_TRUE(Contains(lines, "[ScoreMP \"NS 7\"]"));
  EXPECT_TRUE(Contains(lines, "[OptimumResult \"3NT S\"]"));
  EXPECT_TRUE(Contains(lines, "[OptimumResult \"0pass\"]"));
  // Empty tags of the fixed fifteen are written as "?".
  EXPECT_TRUE(Contains(lines, "[Declarer \"?\"]"));
}

// GetPBNResult drops '!', turns a lone "N" or "T" strain into "NT", puts "0" before a pass and
// leaves an empty value empty; "4HX EW-1" is already in PBN form and is unchanged.
TEST(PbnResultForm, GetPBNResult) {
  const std::pair<const char*, const char*> cases[] = {
      {"4!SNS", "4SNS"},       {"3N NS", "3NT NS"}, {"3T EW", "3NT EW"}, {"3NT NS", "3NT NS"},
      {"6NX-2", "6NTX-2"},     {"Pass", "0Pass"},   {"pass", "0pass"},   {"", ""},
      {"4HX EW-1", "4HX EW-1"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(GetPBNResult(in), out) << in;
}

// The strain and the tricks are each right-aligned to two characters, so "NT" and 13 fill their
// columns and "C", "N", 8 and 0 get a leading space.
TEST(PbnResultForm, DDTableLine) {
  EXPECT_EQ(DDTableLine('N', "C", 8), "N  C  8");
  EXPECT_EQ(DDTableLine('W', "NT", 13), "W NT 13");
  EXPECT_EQ(DDTableLine('E', "N", 0), "E  N  0");
}

// An empty comment row is written as "{}", and a '}' inside a row becomes ')' so that it cannot
// end the comment early.
TEST_F(PbnExportStoredTest, CommentsTheReaderCouldNotTellFromTagsAreKeptAsComments) {
  // Rows typed in the comment window are free text, and may be empty; a "%" comment may be the
  // deal's last line, after which a blank line would not end the deal.
  AddDeal(1, {{"Board", "1"},
              {"_Board", "\"first row\",,\"second row, with a } brace\""},
              {"Lead", "1"},
              {"_Lead", "\"% closing remark\""}});
  AddDeal(2, {{"Board", "2"}, {"Contract", "Pass"}});
  const std::vector<std::string> lines = ExportLines();
  EXPECT_TRUE(Contains(lines, "{first row}"));
  EXPECT_TRUE(Contains(lines, "{}"));
  EXPECT_TRUE(Contains(lines, "{second row, with a ) brace}"));

  // Reading the export back proves that deal 2 still starts after the closing "%" line and that
  // both comments keep their rows.
  std::unique_ptr<TBDB> again = FromFile(m_dir / "out.pbn", "again.pbn");
  ASSERT_EQ(again->CountRows("Game"), 2);
  EXPECT_EQ(again->FetchGameStr("2", "Board", ""), "2");
  EXPECT_EQ(again->FetchGameStr("2", "Contract", ""), "Pass");
  EXPECT_EQ(formats::FromCommaText(again->FetchData("1", "_Lead", "")),
            std::vector<std::string>({"% closing remark"}));
  EXPECT_EQ(formats::FromCommaText(again->FetchData("1", "_Board", "")),
            std::vector<std::string>({"{first row}", "{}", "{second row, with a ) brace}"}));
}

// A comment needs a tag line to follow, so a tag whose value is "?" or missing is written as "?"
// when it carries a comment.
TEST_F(PbnExportStoredTest, CommentsOfTagsWithoutValueKeepTheirPlace) {
  AddDeal(1, {{"Board", "1"},
              {"Score", "?"},
              {"_Score", "\"{no score}\""},
              {"_DoubleDummyTricks", "\"{from the solver}\""},
              {"OptimumResultTable", "xx"},
              {"_OptimumResultTable", "\"{to be computed}\""},
              {"_Zarvo", "<p>commentary</p>"}});
  const std::vector<std::string> lines = ExportLines();
  EXPECT_TRUE(Contains(lines, "[Score \"?\"]"));
  EXPECT_TRUE(Contains(lines, "[DoubleDummyTricks \"?\"]"));
  // _Zarvo holds HTML commentary and is not exported, neither as a tag nor as a comment.
  EXPECT_EQ(CountLines(lines, "[Zarvo"), 0);
  std::unique_ptr<TBDB> again = FromFile(m_dir / "out.pbn", "again.pbn");
  for (const char* key : {"_Score", "_DoubleDummyTricks", "_OptimumResultTable"}) {
    // The comments come back unchanged, including the one on the OptimumResultTable that is itself
    // not written.
    EXPECT_EQ(again->FetchData("1", key, "<none>"), db->FetchData("1", key, "")) << key;
  }
  // A "?" tag read back stores no value, so only the comment survives.
  EXPECT_EQ(again->FetchGameStr("1", "Score", "<none>"), "<none>");
  EXPECT_EQ(again->FetchData("1", "DoubleDummyTricks", "<none>"), "<none>");
}

// H4 has a play note but no reference in the stored play, so the export gives it the next free
// play note number, 2; the auction's note 1 is numbered separately.
TEST_F(PbnExportStoredTest, PlayNoteWithoutReferenceGetsAFreeNumber) {
  AddDeal(1, {{"Board", "1"},
              {"Dealer", "N"},
              {"Auction", "N,1S=1=,Pass,Pass,Pass"},
              {"Note1", "five spades"},
              {"Play", "E,HA,H2=1=,H3,H4,*"},
              {"PlayNoteH2", "count"},
              {"PlayNoteH4", "suit preference"}});
  const std::vector<std::string> lines = ExportLines();
  EXPECT_TRUE(Contains(lines, "1S =1= Pass Pass Pass"));
  EXPECT_TRUE(Contains(lines, "HA H2 =1= H3 H4 =2="));
  EXPECT_TRUE(Contains(lines, "[Note \"2:suit preference\"]"));

  // Reading back turns the numbered notes into their stored keys again: Note1, PlayNoteH2 and
  // PlayNoteH4.
  std::unique_ptr<TBDB> again = FromFile(m_dir / "out.pbn", "again.pbn");
  EXPECT_EQ(again->FetchData("1", "Note1", ""), "five spades");
  EXPECT_EQ(again->FetchData("1", "PlayNoteH2", ""), "count");
  EXPECT_EQ(again->FetchData("1", "PlayNoteH4", ""), "suit preference");
}

// A stored table may separate rows with CR LF or with commas; empty rows are dropped, and a plain
// value's line breaks become spaces and its quotes are escaped.
TEST_F(PbnExportStoredTest, TablesAndPlainValuesSurviveTheirStoredForms) {
  AddDeal(1, {{"Board", "1"},
              {"PlayTimeTable", "Seat;Seconds\r\nN 12\r\n\r\nS 7"},
              {"ExtraTable", "Col1;Col2,1 2,3 4"},
              {"Remark", "two\r\nlines with a \"quote\""},
              {"OptimumResultTable", "xx"}});
  const std::vector<std::string> lines = ExportLines();
  // Here ExtraTable, PlayTimeTable and Remark are the last tags of the deal, in that order.
  const std::vector<std::string> expectedTail = {"[ExtraTable \"Col1;Col2\"]",
                                                 "1 2",
                                                 "3 4",
                                                 "[PlayTimeTable \"Seat;Seconds\"]",
                                                 "N 12",
                                                 "S 7",
                                                 "[Remark \"two lines with a \\\"quote\\\"\"]",
                                                 ""};
  ASSERT_GE(lines.size(), expectedTail.size());
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - static_cast<long>(expectedTail.size()), lines.end()),
      expectedTail);
  // "xx" asks for a recalculation: there is no DD table to write.
  EXPECT_EQ(CountLines(lines, "[OptimumResultTable"), 0);
}

// Some keys are never exported even with a value, while the Player row's DDBidding and DDPlay are
// written as tags of the deal.
TEST_F(PbnExportStoredTest, LeftOutKeysAreNotWritten) {
  AddDeal(1, {{"Board", "1"},
              {"NotDDPlay", "1"},
              {"Zarvo_Filters", "x"},
              {"_Zarvo", "<p>html</p>"},
              {"CSS", "comment"},
              {"Empty", "?"},
              {"Inc", "x"},
              {"Lead", "X"}});
  // FixedPlayer is stored under ID 0 and reaches the file only through the header line, as "Sam".
  db->SetData("0", "FixedPlayer", "Sam");
  db->CreatePlayerTable();
  db->Db().Exec(
      "INSERT INTO Player (IDNo, Bottom, DDBidding, DDPlay) VALUES (1, 'Sam', '-3', '1')");
  db->Commit();
  app.fixedPlayer = "Sam";
  // The header's quoted field takes the fixed player from app.fixedPlayer.
  const std::vector<std::string> lines = ExportLines();
  EXPECT_EQ(lines[2], "% Zarvo 12.99N \"Sam\"");
  for (const char* key :
       {"[NotDDPlay", "[Zarvo_Filters", "[_Zarvo", "[Empty", "[FixedPlayer", "[Bottom", "html"}) {
    EXPECT_EQ(CountLines(lines, key), 0) << key;
  }
  const std::vector<std::string> expectedTail = {"[CSS \"comment\"]", "[DDBidding \"-3\"]",
                                                 "[DDPlay \"1\"]",    "[Inc \"x\"]",
                                                 "[Lead \"X\"]",      ""};
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - static_cast<long>(expectedTail.size()), lines.end()),
      expectedTail);
}

// Each mode chooses its deals, and the "##" sharing is worked out over only the deals written, not
// over the whole database.
TEST_F(PbnExportStoredTest, ModesSelectTheirDealsAndShareOnlyWhatAllWrittenDealsHave) {
  AddDeal(1, {{"Event", "A"}, {"Board", "1"}});
  AddDeal(2, {{"Event", "B"}, {"Board", "2"}});
  AddDeal(3, {{"Event", "A"}, {"Board", "3"}});
  AddDeal(4, {{"Event", "A"}, {"Board", "4"}});

  PbnExportOptions given;
  given.mode = pemGivenIDs;
  // Unknown IDs such as 17 are dropped, and the list comes back in ID order whatever order was
  // given.
  given.ids = {"3", "1", "2", "17"};
  EXPECT_EQ(PbnExportIDs(*db, given), std::vector<std::string>({"1", "2", "3"}));
  // Three rows of the whole file hold Event A, but deal 2 of the three written does not.
  std::vector<std::string> lines = ExportLines(given);
  EXPECT_TRUE(Contains(lines, "[Event \"A\"]"));
  EXPECT_TRUE(Contains(lines, "[Event \"B\"]"));
  EXPECT_EQ(CountLines(lines, "[Event \"##"), 0);

  PbnExportOptions filtered;
  filtered.mode = pemFilteredDeals;
  // The filter is plain SQL whose first column gives the IDs.
  filtered.idListSQL = "SELECT ID FROM Game WHERE Event = 'A' ORDER BY ID ASC";
  EXPECT_EQ(PbnExportIDs(*db, filtered), std::vector<std::string>({"1", "3", "4"}));
  lines = ExportLines(filtered);
  EXPECT_TRUE(Contains(lines, "[Event \"##A\"]"));
  EXPECT_EQ(CountLines(lines, "[Event "), 1);
  EXPECT_EQ(CountLines(lines, "[Board "), 3);

  // The program's default list needs the player analysis; without it nothing is listed.
  filtered.idListSQL =
      "SELECT ID,Date,Deal From Game INNER JOIN Player ON ID = IDNo WHERE FP>=\"0\" ORDER BY ID "
      "ASC";
  // There is no Player table in this database, so the join finds no rows.
  EXPECT_TRUE(PbnExportIDs(*db, filtered).empty());

  // One deal shares nothing.
  PbnExportOptions shown;
  shown.mode = pemShownDeal;
  shown.shownID = "4";
  lines = ExportLines(shown);
  EXPECT_TRUE(Contains(lines, "[Event \"A\"]"));
  EXPECT_TRUE(Contains(lines, "[Board \"4\"]"));
  EXPECT_EQ(CountLines(lines, "[Board "), 1);
  shown.shownID = "9";
  // A shown ID with no deal gives an empty list.
  EXPECT_TRUE(PbnExportIDs(*db, shown).empty());
}

// Aborting between deals still leaves a written file holding the deals finished before the stop.
TEST_F(PbnExportStoredTest, EscapeStopsBetweenDealsAndTheFileKeepsWhatWasWritten) {
  for (int id = 1; id <= 5; ++id) AddDeal(id, {{"Board", std::to_string(id)}});
  app.abort = true;  // left over from an earlier loop: cleared at the start
  int maximumSeen = -1;
  // The host callback records the progress maximum and sets the abort flag on its third call; the
  // export then stops with two deals written.
  host.onProcessEvents = [&](int call) {
    maximumSeen = host.lastMaximum;
    if (call == 3) app.abort = true;
  };
  PbnExportOptions options;
  const PbnExportResult result = ExportPBN(*db, Path("out.pbn"), options);
  EXPECT_TRUE(result.written);
  EXPECT_TRUE(result.aborted);
  EXPECT_EQ(result.total, 5);
  EXPECT_EQ(result.deals, 2);
  // The progress maximum is the number of deals to write, 5.
  EXPECT_EQ(maximumSeen, 5);
  EXPECT_EQ(host.statusTexts, std::vector<std::string>({"Writing PBN file"}));
  EXPECT_EQ(host.lastMaximum, 0);  // the progress is hidden again
  const std::vector<std::string> lines = Lines(ReadBytes(m_dir / "out.pbn"));
  EXPECT_EQ(CountLines(lines, "[Board "), 2);
}

// Writing into a folder that does not exist fails, and the user sees exactly one message.
TEST_F(PbnExportStoredTest, AFileThatCannotBeWrittenIsReported) {
  AddDeal(1, {{"Board", "1"}});
  const PbnExportResult result = ExportPBN(*db, Path("no such folder/out.pbn"), {});
  EXPECT_FALSE(result.written);
  EXPECT_EQ(host.messages,
            std::vector<std::string>(
                {"Error creating PBN file. Perhaps you need to close a file with the same name"}));
}

// One test instance per corpus file, each with the round trip of PbnExportTest.
class PbnExportCorpus : public PbnExportTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PbnExportCorpus, ExportReadsBackAsTheSameDeals) {
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  const std::string name = GetParam();
  // Every corpus file is read into a database named source.pbn in the test folder, so the corpus
  // itself is never written to.
  std::unique_ptr<TBDB> db = FromFile(kCorpus / name, "source.pbn");
  const std::vector<std::string> differences = RoundTrip(*db, "export");
  for (const std::string& d : differences) ADD_FAILURE() << name << ": " << d;
}

// The error_code keeps a missing corpus folder from throwing while the suite is set up; sorting
// gives the instances a fixed order.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kCorpus, error)) {
    if (entry.path().extension() == ".pbn") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // With no .pbn file found the list holds the single name "(none)", so the suite still has one
  // parameter.
  if (names.empty()) names.push_back("(none)");
  return names;
}

INSTANTIATE_TEST_SUITE_P(Corpus, PbnExportCorpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so every
                           // other character becomes '_'; "jfr_16deals_crlf.pbn" runs as
                           // jfr_16deals_crlf_pbn.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zarvo::files
