/*
 * Builds small workbooks in memory, decodes them with XlsxReader and compares sheets, cell texts
 * and error messages with literal expectations. Most tests pass a fixture's bytes straight to
 * decode, while the date tests call the static helpers numberText and isDateFormat directly. Two
 * tests also go through SpreadsheetReaders, for its raw reading and for the repair that makes a
 * refused workbook decodable. The tests share no mutable state and need no order.
 */
#include "app/screens/assessments/tender/widgets/viewers/xlsx_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_readers.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/xlsx_fixture.h"
#include "tests/support/hostile_files.h"

namespace tessarel {
namespace {

using test::XlsxFixture;
using XlsxRows = TextCellRows;

// A cell's s attribute is a zero-based index into cellXfs, not a format id: s="1" leads to id 14,
// s="2" to 164 and s="3" to 165. Reordering the xf elements therefore changes what the cells below
// mean.
const std::string kStyles =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"&quot;Day&quot; 0.00\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>"
    "</styleSheet>";

TEST(XlsxReaderTest, DecodesTypedCellsAtTheirPositionsWithDatesUnderDateFormats) {
  // Row 2 and cell B1 are absent from the XML, so the decoder has to fill both gaps to keep later
  // cells at their positions.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\"><v>2.5</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>45292</v></c><c r=\"B3\" s=\"2\"><v>45292.5</v></c>"
      "<c r=\"C3\" s=\"3\"><v>7</v></c><c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"E3\" t=\"str\"><v>x</v></c>"
      "<c r=\"F3\" t=\"inlineStr\"><is><t>in</t></is></c></row>";
  const XlsxWorkbook workbook = XlsxReader::decode(
      XlsxFixture::workbook({{"Schedule", rows}, {"Empty", ""}}, kStyles, "<sst><si><t>Door</t></si></sst>").bytes());
  ASSERT_EQ(workbook.sheets.size(), 2U);
  EXPECT_EQ(workbook.sheets[0].name, "Schedule");
  // Dates come out in ISO form whatever their own pattern says, and the half day of 45292.5
  // becomes 12:00:00. C3 stays a plain 7 because the letters of its quoted "Day" are no date
  // parts. Rows are not padded to a common width: the first ends at column C, the third at F.
  const XlsxRows expected = {{"Door", "", "2.5"}, {}, {"2024-01-01", "2024-01-01 12:00:00", "7", "TRUE", "x", "in"}};
  EXPECT_EQ(workbook.sheets[0].rows, expected);
  EXPECT_EQ(workbook.sheets[1], (XlsxSheet{"Empty", {}}));
}

TEST(XlsxReaderTest, DateSerialsFollowTheFormatsCalendar) {
  // This calendar has a 29 February 1900, serial 60, so 61 is 1 March. The last case lies less
  // than a millisecond before midnight and rounds up to serial 1, a whole day without a time.
  const std::vector<std::pair<double, std::string>> cases = {
      {1, "1900-01-01"},          {59, "1900-02-28"},    {60, "1900-02-29"},
      {61, "1900-03-01"},         {25569, "1970-01-01"}, {45292.25, "2024-01-01 06:00:00"},
      {0.999999999, "1900-01-01"}};
  for (const auto& [serial, text] : cases) {
    EXPECT_EQ(XlsxReader::numberText(serial, true), text) << serial;
  }
  EXPECT_EQ(XlsxReader::numberText(0.1, false), "0.1");
  EXPECT_EQ(XlsxReader::numberText(42, false), "42");
}

TEST(XlsxReaderTest, DateFormatsAreTheBuiltInDateIdsAndCustomCodesWithDateParts) {
  EXPECT_TRUE(XlsxReader::isDateFormat(14, ""));
  EXPECT_TRUE(XlsxReader::isDateFormat(47, ""));
  EXPECT_FALSE(XlsxReader::isDateFormat(4, ""));
  EXPECT_TRUE(XlsxReader::isDateFormat(170, "yyyy-mm-dd"));
  // Both codes hold the letter d outside a date part, once in quoted text and once in a bracketed
  // colour, so a plain search for letters would fail here.
  EXPECT_FALSE(XlsxReader::isDateFormat(170, "\"Day\" 0.00"));
  EXPECT_FALSE(XlsxReader::isDateFormat(170, "[Red]0.00"));
}

struct RefusalCase {
  std::string label;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

TEST(XlsxReaderTest, RefusesWhatTheFormatForbidsSoThatTheViewerRepairsOrReadsRaw) {
  // Ids 0, 5 and 163 are refused, while the first test decodes 164 and 165, which pins the
  // boundary between 163 and 164.
  const auto styles = [](const std::string& id) {
    return "<styleSheet><numFmts><numFmt numFmtId=\"" + id + "\" formatCode=\"0\"/></numFmts></styleSheet>";
  };
  // The position cases sit one past the limits: a sheet has 1048576 rows, and XFE is column 24*676
  // + 6*26 + 5 = 16385, after the last column XFD.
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

TEST(XlsxReaderTest, AStringSharedByManyCellsIsHeldOnceForAllOfThem) {
  // 400 cells of one megabyte: copied into each, 400 MB; shared, one.
  const XlsxWorkbook workbook = XlsxReader::decode(test::workbookSharingOneString(400, 1 << 20));
  const TextCellRows& rows = workbook.sheets.at(0).rows;
  ASSERT_EQ(rows.size(), 40u);
  // Addresses are compared because equal text in separate copies would pass a comparison by value.
  const std::string* shared = &rows[0][0].text();
  EXPECT_EQ(shared->size(), std::size_t{1} << 20);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 10u);
    for (const TextCell& cell : row) EXPECT_EQ(&cell.text(), shared);
  }
  const SpreadsheetReaders::Sheets raw = SpreadsheetReaders::loadExcelRaw(test::workbookSharingOneString(400, 1 << 20));
  // The raw reading places cells without a reference in the first column; they share all the same.
  EXPECT_EQ(&raw.at(0).second.at(39).at(0).text(), &raw.at(0).second.at(0).at(0).text());
}

TEST(XlsxReaderTest, AWorkbookRefusedForBuiltInFormatIdsOpensAfterTheRepair) {
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"5\" formatCode=\"0.0\"/><numFmt numFmtId=\"14\" formatCode=\"d/m/yy\"/>"
      "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"5\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  const auto bytes =
      XlsxFixture::workbook({{"A", "<row><c r=\"A1\" s=\"1\"><v>3</v></c><c r=\"B1\" s=\"2\"><v>45292</v></c></row>"}},
                            styles)
          .bytes();
  // Without this check the test would also pass on a workbook that needed no repair.
  EXPECT_THROW((void)XlsxReader::decode(bytes), XlsxReaderError);
  const auto repaired = SpreadsheetReaders::fixNumFmtIdInXlsx(bytes);
  ASSERT_TRUE(repaired);
  const XlsxWorkbook workbook = XlsxReader::decode(*repaired);
  // Each cell must keep its own format through the repair: 3 stays a number under style 1, and
  // 45292 stays a date under style 2.
  EXPECT_EQ(workbook.sheets[0].rows, (XlsxRows{{"3", "2024-01-01"}}));
}

}  // namespace
}  // namespace tessarel
