/*
 * Builds small workbooks in memory and checks the rows of text that the reader decodes from them,
 * or the error it throws. The fixture takes sheets as pairs of name and row markup, then optional
 * styles, shared strings and workbook properties. A cell's text depends on several parts at once:
 * its type says how to read the value, its style index leads to a number format, and the
 * workbook's date system fixes what a date serial means. Refusals are matched by a fragment of the
 * error text.
 */
#include "shared/src/files/xlsx_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/xlsx_fixture.h"

namespace tessarel::xlsx_reader_test {
namespace {

using test::XlsxFixture;
using XlsxRows = TextCellRows;

// A cell's "s" attribute is a position in cellXfs, not a format id: s="1" leads to id 14, s="2" to
// the custom date 164 and s="3" to the custom 165. Reordering the xf elements changes what the
// cells show.
const std::string kStyles =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"&quot;Day&quot; 0.00\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>"
    "</styleSheet>";

// The markup leaves out B1 and the whole of row 2, to show that cells are placed by their
// references and not by their order.
TEST(XlsxReaderTest, DecodesTypedCellsAtTheirPositionsUnderTheirFormats) {
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\"><v>2.5</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>45292</v></c><c r=\"B3\" s=\"2\"><v>45292.5</v></c>"
      "<c r=\"C3\" s=\"3\"><v>7</v></c><c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\" t=\"str\"><v>x</v></c>"
      "<c r=\"F3\" t=\"inlineStr\"><is><t>in</t></is></c></row>";
  const XlsxWorkbook workbook = XlsxReader::decode(
      XlsxFixture::workbook({{"Schedule", rows}, {"Empty", ""}}, kStyles, "<sst><si><t>Door</t></si></sst>").bytes());
  // A wrong count ends the test here, before the sheets are indexed.
  ASSERT_EQ(workbook.sheets.size(), 2U);
  EXPECT_EQ(workbook.sheets[0].name, "Schedule");
  // The gaps are filled with an empty text for B1 and an empty row for row 2. Both date formats
  // give ISO text, with the time only where the serial has a fraction: 45292.5 is noon.
  const XlsxRows expected = {
      {"Door", "", "2.5"}, {}, {"2024-01-01", "2024-01-01 12:00:00", "Day 7.00", "TRUE", "x", "in"}};
  EXPECT_EQ(workbook.sheets[0].rows, expected);
  // A sheet without rows is still listed, under its name.
  EXPECT_EQ(workbook.sheets[1], (XlsxSheet{"Empty", {}}));
}

// Letters are digits from 1 to 26, and one is taken off at the end. AA is 1 * 26 + 1 - 1 = 26, and
// XFD, the last column, is 24 * 676 + 6 * 26 + 4 - 1 = 16383. Lower case counts the same, and a
// reference that doesn't start with a letter gives 0.
TEST(XlsxReaderTest, ColumnReferencesCountLettersInBase26FromZero) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"A1", 0}, {"Z9", 25}, {"AA3", 26}, {"ab7", 27}, {"XFD1048576", 16383}, {"1A", 0}, {"", 0}};
  for (const auto& [reference, index] : cases) {
    EXPECT_EQ(XlsxReader::columnRefToIndex(reference), index) << reference;
  }
}

// The same two serials are read under each setting. Serial 0 shows the difference in origin: it is
// the first day of the 1904 system, but in the 1900 one it comes before January 1 and shows as day
// 00. The flag may be written as "1" or "true"; absent or "0" means 1900.
TEST(XlsxReaderTest, DatesCountFromTheWorkbooksDateSystem) {
  // 2024-03-15 is serial 45366 in the 1900 system and 43904 in the 1904 one.
  const std::string styles = "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  const std::string rows = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43904</v></c><c r=\"B1\" s=\"1\"><v>0</v></c></row>";
  const std::vector<std::pair<std::string, TextCellRows>> cases = {
      {"", {{"2020-03-14", "1900-01-00"}}},
      {"<workbookPr date1904=\"1\"/>", {{"2024-03-15", "1904-01-01"}}},
      {"<workbookPr date1904=\"true\"/>", {{"2024-03-15", "1904-01-01"}}},
      {"<workbookPr date1904=\"0\"/>", {{"2020-03-14", "1900-01-00"}}},
  };
  for (const auto& [properties, expected] : cases) {
    const XlsxWorkbook workbook =
        XlsxReader::decode(XlsxFixture::workbook({{"A", rows}}, styles, {}, properties).bytes());
    EXPECT_EQ(workbook.sheets.at(0).rows, expected) << properties;
  }
}

// D1 uses the malformed code and shows its plain number. G1 names no style and I1 names position
// 99 of a list of seven; both show as General and neither is an error.
TEST(XlsxReaderTest, NumbersShowTheirCellsFormatCodeAndAMalformedCodeShowsGeneral) {
  const std::string styles =
      "<styleSheet><numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"&quot;$&quot;#,##0.00\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/><numFmt numFmtId=\"166\" formatCode=\"0.0[Red\"/>"
      "<numFmt numFmtId=\"167\" formatCode=\"#,##0.00 [$\xE2\x82\xAC-407]\"/></numFmts><cellXfs count=\"7\">"
      "<xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
      "<xf numFmtId=\"20\"/><xf numFmtId=\"167\"/></cellXfs></styleSheet>";
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0.25</v></c><c r=\"B1\" s=\"2\"><v>-1234.5</v></c>"
      "<c r=\"C1\" s=\"3\"><v>1.5104166666666667</v></c><c r=\"D1\" s=\"4\"><v>3.25</v></c>"
      "<c r=\"E1\" s=\"5\"><v>0.52083333333333337</v></c><c r=\"F1\" s=\"6\"><v>1234.5</v></c>"
      "<c r=\"G1\"><v>10000000</v></c><c r=\"H1\" s=\"0\"><v>123456789012</v></c><c r=\"I1\" s=\"99\"><v>0.0001</v></c>"
      "</row>";
  const XlsxWorkbook workbook = XlsxReader::decode(XlsxFixture::workbook({{"Prices", rows}}, styles).bytes());
  EXPECT_EQ(workbook.sheets.at(0).rows, (TextCellRows{{"25%", "-$1,234.50", "36:15", "3.25", "12:30",
                                                       "1,234.50 \xE2\x82\xAC", "10000000", "1.23457E+11", "0.0001"}}));
}

// Shared and inline strings are both checked, since each can hold runs and phonetic guides.
// Dropping the runs that hold only a space would give "Total:1,234(overdue)".
TEST(XlsxReaderTest, SpacesBetweenFormattedRunsAreKeptAndPhoneticGuidesAreNotText) {
  // As writers emit a rich cell: a run per formatting change, the spaces in runs of their own. A phonetic
  // guide (rPh) is a reading aid shown above the text, never part of it.
  const std::string shared =
      "<sst><si><r><t>Total:</t></r><r><t xml:space=\"preserve\"> </t></r><r><rPr><b/></rPr><t>1,234</t></r>"
      "<r><t xml:space=\"preserve\"> </t></r><r><rPr><i/></rPr><t>(overdue)</t></r></si>"
      "<si><t>\u6771\u4eac</t><rPh sb=\"0\" eb=\"2\"><t>\u30c8\u30a6\u30ad\u30e7\u30a6</t></rPh>"
      "<phoneticPr fontId=\"1\"/></si></sst>";
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><r><t>Site</t></r>"
      "<r><t xml:space=\"preserve\"> </t></r><r><rPr><b/></rPr><t>report</t></r></is></c>"
      "<c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>\u6771\u4eac</t>"
      "<rPh sb=\"0\" eb=\"2\"><t>\u30c8\u30a6</t></rPh></is></c></row>";
  const XlsxWorkbook workbook = XlsxReader::decode(XlsxFixture::workbook({{"A", rows}}, {}, shared).bytes());
  EXPECT_EQ(workbook.sheets.at(0).rows,
            (TextCellRows{{"Total: 1,234 (overdue)", "Site report", "\u6771\u4eac", "\u6771\u4eac"}}));
}

// `error` is a fragment that the thrown message must contain, not the whole message.
struct RefusalCase {
  std::string label;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// Custom formats start at id 164, so 163 is the highest reserved one. The sheet limits are tested
// one step past the end: row 1048577 follows the last row, and XFE follows the last column, XFD.
TEST(XlsxReaderTest, RefusesWhatTheFormatForbidsSoThatTheViewerRepairsOrReadsRaw) {
  // A style sheet whose only content is one custom format under the given id.
  const auto styles = [](const std::string& id) {
    return "<styleSheet><numFmts><numFmt numFmtId=\"" + id + "\" formatCode=\"0\"/></numFmts></styleSheet>";
  };
  const std::vector<RefusalCase> cases = {
      {"a custom format on built-in id 5", XlsxFixture::workbook({{"A", ""}}, styles("5")).bytes(), "reserved"},
      {"a custom format on built-in id 0", XlsxFixture::workbook({{"A", ""}}, styles("0")).bytes(), "reserved"},
      {"a custom format on id 163", XlsxFixture::workbook({{"A", ""}}, styles("163")).bytes(), "reserved"},
      {"a shared string out of range", XlsxFixture::workbook({{"A", "<row><c t=\"s\"><v>7</v></c></row>"}}).bytes(),
       "Shared string index 7"},
      {"rows out of order", XlsxFixture::workbook({{"A", "<row r=\"2\"/><row r=\"1\"/>"}}).bytes(), "Row 1"},
      {"a row past the sheet", XlsxFixture::workbook({{"A", "<row r=\"1048577\"/>"}}).bytes(), "Row 1048577"},
      {"a column past the sheet", XlsxFixture::workbook({{"A", "<row><c r=\"XFE1\"/></row>"}}).bytes(), "Cell XFE1"},
      {"a number that is none", XlsxFixture::workbook({{"A", "<row><c r=\"A1\"><v>x</v></c></row>"}}).bytes(),
       "holds no number"},
      {"no workbook part", XlsxFixture().part("a.xml", "<a/>").bytes(), "no xl/workbook.xml"},
      {"no sheets", XlsxFixture().part("xl/workbook.xml", "<workbook/>").bytes(), "no sheets"},
  };
  for (const RefusalCase& c : cases) {
    try {
      (void)XlsxReader::decode(c.bytes);
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.label << " was decoded";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.label << ": " << error.what();
    }
  }
}

// Equal text would not prove sharing, so the test compares addresses: the cells must all refer to
// the same string object.
TEST(XlsxReaderTest, AStringSharedByManyCellsIsHeldOnceForAllOfThem) {
  // 400 cells of one megabyte: copied into each, 400 MB; shared, one.
  const XlsxWorkbook workbook = XlsxReader::decode(test::workbookSharingOneString(400, 1 << 20));
  const TextCellRows& rows = workbook.sheets.at(0).rows;
  ASSERT_EQ(rows.size(), 40u);
  // The pointer refers into the decoded workbook, so the workbook has to outlive the comparisons.
  const std::string* shared = &rows[0][0].text();
  EXPECT_EQ(shared->size(), std::size_t{1} << 20);
  for (const auto& row : rows) {
    // 40 rows of 10 cells make up the 400, so no cell goes unchecked.
    ASSERT_EQ(row.size(), 10u);
    for (const TextCell& cell : row) EXPECT_EQ(&cell.text(), shared);
  }
}

}  // namespace
}  // namespace tessarel::xlsx_reader_test
