/*
 * Writes the laid-out sheet of a three-deal fixture to .ods and .xlsx files and reads them back
 * with libzip and libxml2. The texts, styles, column widths, page breaks and gridline setting are
 * checked against the sheet itself. Small readers flatten each format into a plain struct. ReadOds
 * turns each style into a text of its children's attributes and finds a cell's style by name.
 * ReadXlsx follows each cell's style index through cellXfs to a font and a border. Further tests
 * check the file name and format that CopySheetToFile picks, its message to the host, and what is
 * left on disk when writing fails.
 */
#include "print/sheet_file.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "print_test_support.h"
#include "settings/replace_file.h"

namespace zarvo::print {
namespace {

using testing::SheetTest;
using CellTexts = std::map<std::pair<int, int>, std::string>;

/// One member of a zip file, read whole; empty when missing.
std::string ZipMember(const std::string& path, const char* name) {
  int error = 0;
  // A zip that will not open gives the same empty result as a missing member.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!zip) return {};
  std::string data;
  if (zip_file_t* file = zip_fopen(zip, name, 0)) {
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) data.append(buffer, n);
    zip_fclose(file);
  }
  zip_close(zip);
  return data;
}

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The tree is owned by the returned pointer and freed with xmlFreeDoc on every path. A failed
// parse stays null, and callers test for that.
XmlDoc Parse(const std::string& xml) {
  return XmlDoc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "x.xml", nullptr, 0),
                &xmlFreeDoc);
}

bool Is(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Gives direct children only, unlike Find. A null parent, as from a failed parse, gives an empty
// list.
std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
  std::vector<xmlNode*> nodes;
  for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
    if (Is(node, name)) nodes.push_back(node);
  }
  return nodes;
}

/// All elements of a name below node, in document order.
void Find(xmlNode* node, const char* name, std::vector<xmlNode*>& found) {
  for (; node; node = node->next) {
    if (Is(node, name)) found.push_back(node);
    Find(node->children, name, found);
  }
}

// Matches the local name only, so prefixes such as style: or table: do not matter. A missing
// attribute gives an empty string.
std::string Attr(xmlNode* node, const char* name) {
  for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (std::strcmp(reinterpret_cast<const char*>(attr->name), name) == 0) {
      xmlChar* value = xmlNodeGetContent(attr->children);
      std::string text = value ? reinterpret_cast<const char*>(value) : "";
      xmlFree(value);
      return text;
    }
  }
  return {};
}

std::string Content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// Keeps only non-empty cells, so the comparison with a file ignores blank cells however they were
// written.
CellTexts SheetTexts(const TSheet& sheet) {
  CellTexts texts;
  for (int row = 0; row < sheet.RowCount(); ++row) {
    for (int column = 0; column < static_cast<int>(sheet.Row(row).size()); ++column) {
      const std::string text = sheet.Text(row, column);
      if (!text.empty()) texts[{row, column}] = text;
    }
  }
  return texts;
}

/// What the ".ods" file holds: texts by cell, the cell styles' properties as text, column
/// widths, the rows with a page break.
struct OdsContent {
  CellTexts texts;
  std::map<std::pair<int, int>, std::string> styles;
  std::vector<std::string> widths;
  std::vector<int> breaks;
  int spans = 0;
};

OdsContent ReadOds(const std::string& path) {
  OdsContent ods;
  XmlDoc doc = Parse(ZipMember(path, "content.xml"));
  EXPECT_TRUE(doc);
  if (!doc) return ods;
  std::map<std::string, std::string> styleXml;
  std::vector<xmlNode*> styleNodes;
  Find(xmlDocGetRootElement(doc.get()), "style", styleNodes);
  // A style's text is name=value; for every attribute of every child element, so tests search it
  // with find instead of parsing it.
  for (xmlNode* style : styleNodes) {
    std::string props;
    for (xmlNode* child = style->children; child; child = child->next) {
      for (xmlAttr* attr = child->properties; attr; attr = attr->next) {
        props += std::string(reinterpret_cast<const char*>(attr->name)) + "=" +
                 Attr(child, reinterpret_cast<const char*>(attr->name)) + ";";
      }
    }
    styleXml[Attr(style, "name")] = props;
  }
  std::vector<xmlNode*> columns, rows, spans;
  Find(xmlDocGetRootElement(doc.get()), "table-column", columns);
  // Widths are stored in the order of the table-column elements, one entry per element. Repeats
  // are not expanded, so index 7 is column 7 only if the writer emits every column.
  for (xmlNode* column : columns) ods.widths.push_back(styleXml[Attr(column, "style-name")]);
  Find(xmlDocGetRootElement(doc.get()), "table-row", rows);
  Find(xmlDocGetRootElement(doc.get()), "span", spans);
  ods.spans = static_cast<int>(spans.size());
  // A row's index is its position among all table-row elements in the document. A row whose style
  // holds break-before=page is recorded as a break before that row.
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    if (styleXml[Attr(rows[row], "style-name")].find("break-before=page") != std::string::npos) {
      ods.breaks.push_back(row);
    }
    int column = 0;
    for (xmlNode* cell : Children(rows[row], "table-cell")) {
      const std::string repeated = Attr(cell, "number-columns-repeated");
      const std::string text = Content(cell);
      if (!text.empty()) ods.texts[{row, column}] = text;
      ods.styles[{row, column}] = styleXml[Attr(cell, "style-name")];
      // A repeated cell moves the column on by its repeat count, so later cells keep their sheet
      // column. Its text and style are recorded only at the first column of the run.
      column += repeated.empty() ? 1 : std::stoi(repeated);
    }
  }
  return ods;
}

/// What the ".xlsx" file holds.
struct XlsxContent {
  CellTexts texts;
  std::map<std::pair<int, int>, int> styleIndex;
  std::vector<std::string> fonts, borders;
  std::vector<std::pair<int, int>> xfs;  // font, border of each cell format
  std::map<int, std::string> widths;
  std::vector<int> breaks;
  int richStrings = 0;
  std::string sheetView;
};

// Turns an A1 reference into a zero-based row and column. Letters count in base 26 with A as 1, so
// AB12 gives column 1*26+2-1 = 27 and row 11.
std::pair<int, int> CellRef(const std::string& ref) {
  int column = 0;
  std::size_t k = 0;
  for (; k < ref.size() && std::isalpha(static_cast<unsigned char>(ref[k])); ++k) {
    column = column * 26 + (ref[k] - 'A' + 1);
  }
  return {std::stoi(ref.substr(k)) - 1, column - 1};
}

XlsxContent ReadXlsx(const std::string& path) {
  XlsxContent x;
  std::vector<std::string> strings;
  XmlDoc shared = Parse(ZipMember(path, "xl/sharedStrings.xml"));
  EXPECT_TRUE(shared);
  for (xmlNode* si : Children(xmlDocGetRootElement(shared.get()), "si")) {
    strings.push_back(Content(si));
    // A shared string counts as rich when its si element holds r runs.
    x.richStrings += !Children(si, "r").empty();
  }
  XmlDoc styles = Parse(ZipMember(path, "xl/styles.xml"));
  xmlNode* root = xmlDocGetRootElement(styles.get());
  // Flattens the element children of a node into name(style val rgb) pieces, so a bold child reads
  // b() and a thin top edge reads top(thin), the forms the tests search for.
  auto serialise = [](xmlNode* node) {
    std::string text;
    for (xmlNode* child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      text += std::string(reinterpret_cast<const char*>(child->name)) + "(" + Attr(child, "style") +
              Attr(child, "val") + Attr(child, "rgb") + ")";
    }
    return text;
  };
  for (xmlNode* fonts : Children(root, "fonts")) {
    for (xmlNode* font : Children(fonts, "font")) x.fonts.push_back(serialise(font));
  }
  for (xmlNode* borders : Children(root, "borders")) {
    for (xmlNode* border : Children(borders, "border")) x.borders.push_back(serialise(border));
  }
  for (xmlNode* xfs : Children(root, "cellXfs")) {
    for (xmlNode* xf : Children(xfs, "xf")) {
      // Each xf keeps only its fontId and borderId. std::stoi throws if either attribute is
      // missing.
      x.xfs.push_back({std::stoi(Attr(xf, "fontId")), std::stoi(Attr(xf, "borderId"))});
    }
  }

  XmlDoc sheet = Parse(ZipMember(path, "xl/worksheets/sheet1.xml"));
  xmlNode* ws = xmlDocGetRootElement(sheet.get());
  std::vector<xmlNode*> cells, cols, brks, views;
  Find(ws, "c", cells);
  for (xmlNode* c : cells) {
    const auto ref = CellRef(Attr(c, "r"));
    const std::string s = Attr(c, "s");
    // A cell without s counts as format 0.
    x.styleIndex[ref] = s.empty() ? 0 : std::stoi(s);
    // Only shared-string cells, t="s", get a text, looked up by the index held in the cell's
    // value.
    if (Attr(c, "t") == "s") x.texts[ref] = strings.at(std::stoi(Content(c)));
  }
  Find(ws, "col", cols);
  // Widths are keyed by the zero-based first column of each col range, so a range that spans
  // several columns is found only under its first column.
  for (xmlNode* col : cols) x.widths[std::stoi(Attr(col, "min")) - 1] = Attr(col, "width");
  Find(ws, "brk", brks);
  // Break ids are kept as they stand, and the test expects the same 46 as the ODS reader's row
  // index.
  for (xmlNode* brk : brks) x.breaks.push_back(std::stoi(Attr(brk, "id")));
  Find(ws, "sheetView", views);
  if (!views.empty()) x.sheetView = Attr(views[0], "showGridLines");
  return x;
}

class SheetFileTest : public SheetTest {
 protected:
  // The TDealSheet is kept in the fixture because the returned sheet reference comes from it and
  // must outlive this call.
  const TSheet& LaidOut() {
    OpenFixture("three_deals.pbn");
    m_layout = std::make_unique<TDealSheet>(MakeSheet());
    m_layout->FillFirst();
    return m_layout->Sheet();
  }
  std::unique_ptr<TDealSheet> m_layout;
};

TEST_F(SheetFileTest, OdsHoldsTheCellsOfTheSheet) {
  const TSheet& sheet = LaidOut();
  const std::string path = (m_dir / "deals.ods").string();
  ASSERT_TRUE(WriteOds(sheet, path));
  EXPECT_EQ(ZipMember(path, "mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
  const OdsContent ods = ReadOds(path);
  EXPECT_EQ(ods.texts, SheetTexts(sheet));

  // Bold labels, the compass corner's borders, a red run inside the heart cards and calls.
  EXPECT_NE(ods.styles.at({1, 0}).find("font-weight=bold"), std::string::npos);
  EXPECT_NE(ods.styles.at({7, 6}).find("border-top="), std::string::npos);
  EXPECT_NE(ods.styles.at({7, 6}).find("border-left="), std::string::npos);
  EXPECT_EQ(ods.styles.at({7, 6}).find("border-bottom="), std::string::npos);
  EXPECT_NE(ods.styles.at({2, 15}).find("text-underline-style=solid"), std::string::npos);
  EXPECT_NE(ods.styles.at({1, 4}).find("text-align=end"), std::string::npos);
  EXPECT_NE(ods.styles.at({2, 6}).find("color=#000000"), std::string::npos);
  EXPECT_NE(ods.styles.at({3, 6}).find("color=#a91c22"), std::string::npos);
  EXPECT_GT(ods.spans, 3);
  // Widths 18 and 86 pixels; the mark of board 3 breaks the page, the first does not.
  ASSERT_GE(ods.widths.size(), 19u);
  EXPECT_NE(ods.widths[0].find("column-width=0.1875in"), std::string::npos);
  EXPECT_NE(ods.widths[7].find("column-width=0.8958in"), std::string::npos);
  EXPECT_EQ(ods.breaks, std::vector<int>{46});
  EXPECT_NE(ZipMember(path, "settings.xml").find("\"ShowGrid\" config:type=\"boolean\">false"),
            std::string::npos);
}

TEST_F(SheetFileTest, XlsxHoldsTheCellsOfTheSheet) {
  const TSheet& sheet = LaidOut();
  const std::string path = (m_dir / "deals.xlsx").string();
  ASSERT_TRUE(WriteXlsx(sheet, path));
  const XlsxContent x = ReadXlsx(path);
  EXPECT_EQ(x.texts, SheetTexts(sheet));
  EXPECT_GT(x.richStrings, 3);

  auto font = [&](int row, int column) {
    return x.fonts.at(x.xfs.at(x.styleIndex.at({row, column})).first);
  };
  auto border = [&](int row, int column) {
    return x.borders.at(x.xfs.at(x.styleIndex.at({row, column})).second);
  };
  EXPECT_NE(font(1, 0).find("b()"), std::string::npos);
  EXPECT_NE(font(2, 15).find("u("), std::string::npos);
  EXPECT_NE(font(3, 6).find("FFA91C22"), std::string::npos);
  EXPECT_NE(border(7, 6).find("top(thin)"), std::string::npos);
  EXPECT_NE(border(7, 6).find("left(thin)"), std::string::npos);
  EXPECT_NE(border(10, 8).find("right(thin)"), std::string::npos);
  EXPECT_NE(border(10, 8).find("bottom(thin)"), std::string::npos);
  ASSERT_TRUE(x.widths.count(7));
  EXPECT_NE(x.widths.at(0), x.widths.at(7));
  EXPECT_EQ(x.breaks, std::vector<int>{46});
  EXPECT_EQ(x.sheetView, "0");
}

TEST_F(SheetFileTest, CopyNamesTheFileAndItsFormat) {
  const TSheet& sheet = LaidOut();
  const TSheetWords words = TSheetWords::Make(model::EnglishNotation());
  // Each case gives the chosen name, the file expected on disk and the first line of the message.
  // A .xls name is written as .xlsx, and a name without an extension gets .ods.
  const struct {
    const char* chosen;
    const char* written;
    const char* message;
  } kCases[] = {
      {"a.ods", "a.ods", ".ODS file written"},
      {"b.xlsx", "b.xlsx", ".XLSX file written"},
      {"c.xls", "c.xlsx", ".XLSX file written"},
      {"d", "d.ods", ".ODS file written"},
  };
  for (const auto& c : kCases) {
    // Cleared on each pass so that exactly one message is counted per copy.
    host.messages.clear();
    const auto written = CopySheetToFile(sheet, (m_dir / c.chosen).string(), host, words);
    const std::string expected = (m_dir / c.written).string();
    ASSERT_TRUE(written) << c.chosen;
    EXPECT_EQ(*written, expected);
    EXPECT_TRUE(std::filesystem::exists(expected));
    ASSERT_EQ(host.messages.size(), 1u);
    // The message is the format's line, a CR LF, then the full path that was written.
    EXPECT_EQ(host.messages[0], std::string(c.message) + "\r\n" + expected);
  }
}

TEST_F(SheetFileTest, UnwritableTargetIsNamedAndNothingIsWritten) {
  const TSheet& sheet = LaidOut();
  const TSheetWords words = TSheetWords::Make(model::EnglishNotation());
  const std::string missing = (m_dir / "no such folder" / "x.ods").string();
  EXPECT_FALSE(CopySheetToFile(sheet, missing, host, words));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(missing), std::string::npos);

  // A full disk on the final step leaves an old file as it was.
  const std::string old = (m_dir / "old.xlsx").string();
  ASSERT_TRUE(settings::WriteWholeFile(old, "old content"));
  // From here every replace step reports failure, so overwriting old.xlsx and creating old.ods
  // must both return nothing.
  settings::SetReplaceFailureForTests([](const std::string&) { return true; });
  EXPECT_FALSE(CopySheetToFile(sheet, old, host, words));
  EXPECT_FALSE(CopySheetToFile(sheet, (m_dir / "old.ods").string(), host, words));
  // An empty function puts replacing back to normal for later tests.
  settings::SetReplaceFailureForTests({});
  EXPECT_FALSE(std::filesystem::exists(m_dir / "old.ods"));
  std::ifstream in(old);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "old content");
  // No temporary .part file may be left in the folder after the failed writes.
  for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace zarvo::print
