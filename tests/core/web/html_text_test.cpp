// The page-to-lines extractor and the results-table reader.
#include "web/html_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/ascii_text.h"

namespace zarvo::web {
namespace {

namespace fs = std::filesystem;

// Each call uses a fresh extractor, so no state carries over between pages.
std::string Lines(std::string_view html) {
  THtmlTextExtractor extractor;
  return extractor.ExtractFromHtml(html);
}

TEST(ExtractFromHtml, RowsBecomeLinesOfCellsAndSkippedPartsVanish) {
  const std::string page =
      "<html><head><script>var x = '<td>no</td>';</script><title> Scores </title></head>"
      "<body><table><tr><td> 1 </td><td>4S</td><td></td><td>N</td></tr>\n"
      "<tr><td>2</td><td>3N</td></tr></table>"
      "<button>Press</button><p>one<br>two</p><div>Ren&eacute; &amp; Ann&nbsp;Lee</div>"
      "</body></html>";
  // The script text and the button vanish, and the title becomes a line of its own. Cells are
  // trimmed, an empty cell leaves no bar, and each row, paragraph piece and div ends in "|" and
  // CRLF.
  EXPECT_EQ(Lines(page), "Scores|1|4S|N|\r\n2|3N|\r\none|\r\ntwo|\r\nRené & Ann Lee|\r\n");
}

TEST(ExtractFromHtml, ListedEntitiesGiveTheirLettersAndBrokenPagesDoNotStopIt) {
  EXPECT_EQ(Lines("<p>&auml;&Ouml;&szlig;&lt;x&gt;</p>"), "äÖß<x>|\r\n");
  // Unclosed cells and rows still close at the next tag or at the end of the page. An empty page
  // gives nothing at all.
  EXPECT_EQ(Lines("<table><tr><td>a<td>b</tr><tr><td>c"), "a|b|\r\nc|\r\n");
  EXPECT_EQ(Lines(""), "");
  EXPECT_EQ(Lines("plain"), "plain|\r\n");  // the tokenizer closes the paragraph
}

TEST(HtmlHelpers, DeQuoteAndCleanInnerText) {
  EXPECT_EQ(DeQuote("\"3\""), "3");
  // A leading quote drops the first and the last character, whatever that last one is. A lone
  // quote, or text with no quote, comes back as it stands.
  EXPECT_EQ(DeQuote("\"3\" c"), "3\" ");
  EXPECT_EQ(DeQuote("\""), "\"");
  EXPECT_EQ(DeQuote("3"), "3");
  // Tags are removed, and a line break with the spaces after it becomes one space. An unclosed tag
  // drops everything from its "<" on.
  EXPECT_EQ(CleanInnerText(" <b>4</b>\r\n  S<i>X</i> "), " 4 SX ");
  EXPECT_EQ(CleanInnerText("a<unclosed"), "a");
}

TEST(ReadHTMLTable, HeadingSpansNameTheColumnsAndDataRowsAreCounted) {
  const std::string html =
      "<table><tr><th colspan=3>Contract</th><th>Lead</th><th colspan=\"2\">Score</th></tr>"
      "<tr><th>&nbsp;</th><th colspan=2>N-S</th><th>E-W</th></tr>"
      "<tr><td>4&hearts;</td><td>E</td><td>&minus;1</td><td><span style=\"color: red\">"
      "&diams;</span>K</td><td></td><td>50</td></tr>"
      "<tr><td>3N</td><td>S</td><td>=</td><td>SA</td><td>400</td><td></td></tr>"
      "<tr><td>2&clubs;&times;</td><td>W</td><td>+1</td><td>H2</td><td>\n<b>-</b> 280</td></tr>"
      "</table><table><tr><td>not read</td></tr></table>";
  const HtmlTable table = ReadHTMLTable(html);
  // rowCount and rows hold only the three td rows; the second table is never read.
  EXPECT_EQ(table.rowCount, 3);
  ASSERT_EQ(table.rows.size(), 3u);
  const std::vector<std::string> headers = {"Contract", "Declarer", "Result",
                                            "Lead",     "Score",    "Score"};
  for (size_t i = 0; i < headers.size(); ++i) EXPECT_EQ(table.headers[i], headers[i]) << i;
  // headers reaches past the six named columns, and the seventh is empty.
  EXPECT_EQ(table.headers[6], "");
  // Suit entities and symbol spans become letters, &minus; becomes "-" and &times; becomes X.
  EXPECT_EQ(table.rows[0][0], "4H");
  EXPECT_EQ(table.rows[0][2], "-1");
  EXPECT_EQ(table.rows[0][3], "DK");
  EXPECT_EQ(table.rows[0][5], "50");
  EXPECT_EQ(table.rows[1][4], "400");
  EXPECT_EQ(table.rows[2][0], "2CX");
  // The tags inside the cell are cut, but the line break becomes a space, so the text keeps its
  // leading blanks.
  EXPECT_EQ(table.rows[2][4], " - 280");
  EXPECT_FALSE(table.tooMany);
}

TEST(ReadHTMLTable, CellsBeyondTheGridAreDroppedAndFlaggedOnce) {
  std::string html = "<table>";
  // Builds 52 rows of 17 cells. Each cell holds row*100+column, so its place in the grid can be
  // checked.
  for (int r = 0; r < 52; ++r) {
    html += "<tr>";
    for (int c = 0; c < 17; ++c) html += "<td>" + std::to_string(r * 100 + c) + "</td>";
    html += "</tr>";
  }
  const HtmlTable table = ReadHTMLTable(html);  // no </table>: read to the end
  EXPECT_EQ(table.rowCount, 52);
  // rowCount counts all 52 rows, while rows keeps only 50. rows[49][15] holds 49*100+15 = 4915, so
  // at least 16 columns are kept.
  EXPECT_EQ(table.rows.size(), 50u);
  EXPECT_EQ(table.rows[49][15], "4915");
  // tooMany is set because cells fell outside the grid.
  EXPECT_TRUE(table.tooMany);
}

// --- the corpus -----------------------------------------------------------------------

std::string Corpus(const std::string& name) {
  // A missing corpus file opens as an empty stream and gives "", which the tests take as a reason
  // to skip.
  std::ifstream in(fs::path(ZARVO_CORPUS_DIR) / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HtmlCorpus, EveryClubRecapTableHasItsTenHeaders) {
  const std::string page = Corpus("html/acblscore_club_recap_2017-01-09.html");
  if (page.empty()) GTEST_SKIP() << "corpus page missing";
  const std::vector<std::string> wanted = {"Contract", "Declarer", "Result",      "Lead",
                                           "Score",    "Score",    "Matchpoints", "Matchpoints",
                                           "Pair",     "Pair"};
  int tables = 0;
  // Each table on the recap page is found in turn; at+1 moves the search past the match just
  // found.
  for (size_t at = page.find("<table class=bcst"); at != std::string::npos;
       at = page.find("<table class=bcst", at + 1)) {
    // Reading from each table's offset gives that table first, so the headers checked are its own.
    const HtmlTable table = ReadHTMLTable(std::string_view(page).substr(at));
    for (size_t i = 0; i < wanted.size(); ++i) {
      ASSERT_EQ(table.headers[i], wanted[i]) << "table " << tables << " column " << i;
    }
    EXPECT_GT(table.rowCount, 0);
    ++tables;
  }
  EXPECT_GT(tables, 20);
}

TEST(HtmlCorpus, TravellerRowsBecomeOneLineEach) {
  for (const char* name :
       {"html/myhands_traveller_1607_2013.html", "html/myhands_traveller_17901_2021.html"}) {
    const std::string page = Corpus(name);
    if (page.empty()) GTEST_SKIP() << "corpus page missing";
    size_t movies = 0;
    for (size_t at = page.find(">Movie<"); at != std::string::npos;
         at = page.find(">Movie<", at + 1))
      ++movies;
    size_t rowLines = 0;
    for (const std::string& line : HtmlLines(page)) {
      if (line.find("|Movie|") != std::string::npos) {
        ++rowLines;
        // Each row line is split on its bars and must have at least ten cells.
        EXPECT_GE(model::SplitAt(line, '|').size(), 10u) << line;
      }
    }
    EXPECT_GT(movies, 20u) << name;
    // Every Movie link on the page must come out on a line of its own.
    EXPECT_EQ(rowLines, movies) << name;
  }
}

}  // namespace
}  // namespace zarvo::web

namespace zarvo::web {
namespace {

TEST(HtmlScoresReader, GivesTrimmedCellsAndWarnsOncePerReading) {
  std::vector<std::string> shown;
  // The reader reports warnings through the given callback rather than returning them.
  const HtmlScoresReader reader =
      MakeHtmlScoresReader([&shown](const std::string& m) { shown.push_back(m); });
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(
      reader("<table><tr><th> Pair </th><th>Score</th></tr>"
             "<tr><td> 1 </td><td>420</td></tr></table>",
             header, rows));
  // Cell text is trimmed. The th row becomes header and the td rows become rows.
  EXPECT_EQ(header, (std::vector<std::string>{"Pair", "Score"}));
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"1", "420"}}));
  EXPECT_TRUE(shown.empty());
  std::string wide = "<table><tr>";
  for (int c = 0; c < 20; ++c) wide += "<td>x</td>";
  wide += "</tr></table>";
  // Twenty cells do not fit the grid, so kTooManyCellsMessage is shown, and only once.
  reader(wide, header, rows);
  EXPECT_EQ(shown, std::vector<std::string>{kTooManyCellsMessage});
  // A page with no table gives false.
  EXPECT_FALSE(reader("<p>no table</p>", header, rows));
}

}  // namespace
}  // namespace zarvo::web
