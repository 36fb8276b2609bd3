/*
 * Runs the spreadsheet readers on small workbooks and CSV byte strings made inside each test and
 * compares the complete rows, text or error they give back. The number format repair is checked in
 * three stages: on bare styles text, on a whole archive, and through XlsxReader, which refuses a
 * workbook before the repair and opens it afterwards. The raw reader is checked for cell placement
 * and types, sheet lookup, error messages, entity handling and string sharing. The CSV test covers
 * the choice of text encoding.
 */
#include "shared/src/widgets/files/spreadsheet_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/files/zip_archive.h"
#include "tests/support/hostile_files.h"
#include "tests/support/xlsx_fixture.h"

namespace tessarel::spreadsheet_readers_test {
namespace {

using test::XlsxFixture;
using ReaderRows = SpreadsheetReaders::Rows;
using Bytes = SpreadsheetReaders::Bytes;

// Copies char by char, so a literal's \xE9 arrives as the single byte 0xE9. A literal ends at its
// first NUL when it becomes a std::string, which is why the UTF-16 input further down is put
// together byte by byte instead.
Bytes spreadsheetReadersBytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One row of the repair table. Where nothing has to be renumbered, `fixed` repeats `styles`
// exactly.
struct StylesCase {
  std::string label;
  std::string styles;
  std::string fixed;
};

TEST(SpreadsheetReadersTest, CustomFormatsOnBuiltInIdsAreRenumberedFrom164EverywhereAndNothingElseChanges) {
  // New ids follow the ascending order of the old ones, not the order of declaration: 14 is
  // declared before 5, yet 5 becomes 164 and 14 becomes 165. Only ids declared by a numFmt are
  // moved, so an xf pointing at 9 with no declaration keeps its 9, while one standing before its
  // declaration is still updated. That means the declarations must be known before any xf is
  // rewritten.
  const std::vector<StylesCase> cases = {
      {"5 and 14 become 164 and 165 in declarations and cell formats",
       "<numFmts count=\"2\"><numFmt numFmtId=\"14\" formatCode=\"d/m\"/><numFmt numFmtId=\"5\" formatCode=\"0\"/>"
       "</numFmts><cellXfs><xf numFmtId=\"5\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/><xf numFmtId=\"0\"/>"
       "</cellXfs>",
       "<numFmts count=\"2\"><numFmt numFmtId=\"165\" formatCode=\"d/m\"/><numFmt numFmtId=\"164\" formatCode=\"0\"/>"
       "</numFmts><cellXfs><xf numFmtId=\"164\"/><xf numFmtId=\"165\" applyNumberFormat=\"1\"/><xf numFmtId=\"0\"/>"
       "</cellXfs>"},
      {"the tag name matches without regard to case", "<NUMFMT numFmtId=\"7\"/><xf numFmtId=\"7\"/>",
       "<NUMFMT numFmtId=\"164\"/><xf numFmtId=\"164\"/>"},
      {"ids 0 and 170 stay", "<numFmt numFmtId=\"0\"/><numFmt numFmtId=\"170\"/><xf numFmtId=\"0\"/>",
       "<numFmt numFmtId=\"0\"/><numFmt numFmtId=\"170\"/><xf numFmtId=\"0\"/>"},
      {"bytes that are not UTF-8 are kept", "\xE9<numFmt numFmtId=\"9\"/>\xFF", "\xE9<numFmt numFmtId=\"164\"/>\xFF"},
      {"a declared id used only by cells elsewhere", "<xf numFmtId=\"9\"/><numFmt numFmtId=\"9\"/>",
       "<xf numFmtId=\"164\"/><numFmt numFmtId=\"164\"/>"},
      {"no declaration", "<xf numFmtId=\"9\"/>", "<xf numFmtId=\"9\"/>"},
      {"an unclosed tag", "<numFmt numFmtId=\"12\"", "<numFmt numFmtId=\"164\""},
  };
  for (const StylesCase& c : cases) {
    // Comparing the whole string also catches a change to bytes outside the ids, such as the lone
    // \xE9 and \xFF around one of the tags.
    EXPECT_EQ(SpreadsheetReaders::fixNumFmtIdsInStylesXml(c.styles), c.fixed) << c.label;
  }
}

TEST(SpreadsheetReadersTest, TheWorkbookRepairRewritesOnlyTheStylesPartAndKeepsTheEntryOrder) {
  // Id 5 occurs in the declaration and in a cell format, so a repair that changed just one of them
  // would leave the two disconnected and fail below.
  const std::string styles = "<styleSheet><numFmts><numFmt numFmtId=\"5\"/></numFmts><xf numFmtId=\"5\"/></styleSheet>";
  const Bytes workbook = XlsxFixture::workbook({{"One", "<row><c r=\"A1\"><v>1</v></c></row>"}}, styles).bytes();
  const std::optional<Bytes> fixed = SpreadsheetReaders::fixNumFmtIdInXlsx(workbook);
  ASSERT_TRUE(fixed);
  const std::vector<ZipArchiveEntry> before = ZipArchive::read(workbook);
  const std::vector<ZipArchiveEntry> after = ZipArchive::read(*fixed);
  // Must stop the test on a mismatch, because the loop indexes `before` with positions taken from
  // `after`.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    if (after[i].name == "xl/styles.xml") {
      EXPECT_EQ(std::string(after[i].bytes.begin(), after[i].bytes.end()),
                "<styleSheet><numFmts><numFmt numFmtId=\"164\"/></numFmts><xf numFmtId=\"164\"/></styleSheet>");
    } else {
      // The comparison uses entries as ZipArchive::read returns them, so the rebuilt archive need
      // not equal the source archive byte for byte.
      EXPECT_EQ(after[i].bytes, before[i].bytes) << after[i].name;
    }
  }
}

TEST(SpreadsheetReadersTest, TheWorkbookRepairAnswersNothingWhenThereIsNothingToRepairOrNoArchive) {
  const Bytes clean =
      XlsxFixture::workbook({{"One", ""}}, "<numFmt numFmtId=\"170\"/><numFmt numFmtId=\"0\"/>").bytes();
  // An empty result means the caller should keep using the bytes it has. Ids 170 and 0 need no
  // change, and the next call passes no styles at all.
  EXPECT_FALSE(SpreadsheetReaders::fixNumFmtIdInXlsx(clean));
  EXPECT_FALSE(SpreadsheetReaders::fixNumFmtIdInXlsx(XlsxFixture::workbook({{"One", ""}}).bytes()));
  // The result is empty here too, so it alone can't tell an unreadable archive from one with
  // nothing to repair; the reason arrives through the optional second argument.
  std::string failure;
  EXPECT_FALSE(SpreadsheetReaders::fixNumFmtIdInXlsx(spreadsheetReadersBytesOf("not a zip"), &failure));
  EXPECT_TRUE(failure.starts_with("Failed to fix numFmtId in XLSX: Not a ZIP archive")) << failure;
}

TEST(SpreadsheetReadersTest, TheRawReaderReadsValuesByColumnAndType) {
  // Index 0 is Door. Index 1 joins its two runs, Caf and \xC3\xA9, and leaves out the x, which
  // sits in a phonetic rPh element.
  const std::string shared =
      "<sst><si><t>Door</t></si><si><r><t>Caf</t></r><r><t>\xC3\xA9</t></r><rPh><t>x</t></rPh></si></sst>";
  // The cell reference decides the column, so C1 right after A1 leaves a blank B and D2 gets three
  // blanks before it. Index 7 is past the two shared strings and stays as the text 7. Of the
  // booleans only 1 gives TRUE; the word true gives FALSE. B4 occurs twice and the later value
  // wins, the empty C4 still widens its row to three cells, and row 9 follows the fourth row
  // directly as an empty row, without filler rows for the gap.
  const std::string rows =
      "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
      "<row><c r=\"D2\"><v>2.5</v></c></row>"
      "<row><c r=\"A3\" t=\"s\"><v>7</v></c><c r=\"B3\" t=\"b\"><v>0</v></c><c r=\"C3\" t=\"b\"><v>true</v></c>"
      "<c r=\"D3\" t=\"b\"><v>1</v></c></row>"
      "<row><c r=\"A4\" t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c><c r=\"B4\"><f>A1</f><v>3</v></c>"
      "<c r=\"B4\"><v>later</v></c><c r=\"C4\"/></row>"
      "<row r=\"9\"/>";
  const SpreadsheetReaders::Sheets sheets =
      SpreadsheetReaders::loadExcelRaw(XlsxFixture::workbook({{"Doors", rows}}, {}, shared).bytes());
  ASSERT_EQ(sheets.size(), 1U);
  EXPECT_EQ(sheets[0].first, "Doors");
  // Rows keep their own widths, here 3, 4, 4, 3 and 0, and are not padded to a common one.
  const ReaderRows expected = {
      {"Door", "", "Caf\xC3\xA9"}, {"", "", "", "2.5"}, {"7", "FALSE", "FALSE", "TRUE"}, {"inline", "later", ""}, {}};
  EXPECT_EQ(sheets[0].second, expected);
}

TEST(SpreadsheetReadersTest, TheRawReaderResolvesTargetsAndSkipsSheetsItCannotFind) {
  XlsxFixture fixture;
  // A target with a leading slash counts from the archive root, and b.xml counts from the xl
  // folder. Four sheets are dropped without an error: r9 has no relationship, r3 names an absent
  // part, one has no name and one has a prefixed tag. The last two use r1, which resolves, so
  // their target can't be what excludes them.
  fixture
      .part("xl/workbook.xml",
            "<workbook><sheets><sheet name=\"Abs\" r:id=\"r1\"/><sheet name=\"Rel\" r:id=\"r2\"/>"
            "<sheet name=\"NoTarget\" r:id=\"r9\"/><sheet name=\"NoPart\" r:id=\"r3\"/><sheet r:id=\"r1\"/>"
            "<x:sheet name=\"Prefixed\" r:id=\"r1\"/></sheets></workbook>")
      .part("xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"r1\" Target=\"/xl/a.xml\"/><Relationship Id=\"r2\" Target=\"b.xml\"/>"
            "<Relationship Id=\"r3\" Target=\"missing.xml\"/></Relationships>")
      .part("xl/a.xml", "<worksheet><sheetData><row><c r=\"A1\"><v>a</v></c></row></sheetData></worksheet>")
      .part("xl/b.xml", "<worksheet><sheetData><row><c r=\"B1\"><v>b</v></c></row></sheetData></worksheet>");
  const SpreadsheetReaders::Sheets sheets = SpreadsheetReaders::loadExcelRaw(fixture.bytes());
  ASSERT_EQ(sheets.size(), 2U);
  EXPECT_EQ(sheets[0], (std::pair<std::string, ReaderRows>{"Abs", {{"a"}}}));
  EXPECT_EQ(sheets[1], (std::pair<std::string, ReaderRows>{"Rel", {{"", "b"}}}));
}

// `error` is a fragment that must occur somewhere in the message, not the full text.
struct FailureCase {
  std::string label;
  Bytes bytes;
  std::string error;
};

TEST(SpreadsheetReadersTest, TheRawReaderFailsWithAClearErrorOnBrokenWorkbooks) {
  // A negative shared string index is an error, unlike an index past the end, which is kept as
  // text. In the last case ZZZZZZ read in base 26 is column 321272406, so padding a single row up
  // to it would already go far beyond 5000000 cells.
  const std::vector<FailureCase> cases = {
      {"not a zip", spreadsheetReadersBytesOf("a,b\n1,2"), "Not a ZIP archive"},
      {"no workbook part", XlsxFixture().part("xl/styles.xml", "<a/>").bytes(), "Invalid XLSX: missing workbook.xml"},
      {"no readable sheet", XlsxFixture().part("xl/workbook.xml", "<workbook/>").bytes(),
       "No readable sheets found in XLSX"},
      {"malformed XML", XlsxFixture::workbook({{"One", "<row><c>"}}).bytes(),
       "Malformed XML in xl/worksheets/sheet1.xml"},
      {"invalid UTF-8", XlsxFixture::workbook({{"One", "<row><c><v>\xE9</v></c></row>"}}).bytes(),
       "Invalid UTF-8 in xl/worksheets/sheet1.xml"},
      {"a negative shared string index",
       XlsxFixture::workbook({{"One", "<row><c t=\"s\"><v>-1</v></c></row>"}}, {}, "<sst><si><t>a</t></si></sst>")
           .bytes(),
       "Negative shared string index"},
      {"a column far past any sheet", XlsxFixture::workbook({{"One", "<row><c r=\"ZZZZZZ1\"/></row>"}}).bytes(),
       "more than 5000000 cells"},
  };
  for (const FailureCase& c : cases) {
    try {
      const auto sheets = SpreadsheetReaders::loadExcelRaw(c.bytes);
      // Reached only when the load did not throw. It records a failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << c.label << " was read with " << sheets.size() << " sheets";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.label << ": " << error.what();
    }
  }
}

TEST(SpreadsheetReadersTest, DeclaredEntitiesAreNeverExpanded) {
  // The DOCTYPE doesn't make the workbook unreadable. The predefined &amp; is decoded to &, while
  // &lol2; stays in the cell as literal text; expanding it would give lollol.
  const std::string bomb =
      "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;\">]><sst><si><t>&lol2;&amp;</t></si></sst>";
  const SpreadsheetReaders::Sheets sheets = SpreadsheetReaders::loadExcelRaw(
      XlsxFixture::workbook({{"One", "<row><c t=\"s\"><v>0</v></c></row>"}}, {}, bomb).bytes());
  ASSERT_EQ(sheets.size(), 1U);
  EXPECT_EQ(sheets[0].second, (ReaderRows{{"&lol2;&"}}));
}

TEST(SpreadsheetReadersTest, CsvFilesAreReadAsUtf8ByTheirUtf16MarkAndAsWindows1252OnlyWhenInvalid) {
  // The UTF-8 mark must not end up in the first cell, and the closing line break must not add an
  // empty row.
  EXPECT_EQ(SpreadsheetReaders::loadCsv(spreadsheetReadersBytesOf("\xEF\xBB\xBFItem,Qty\nCaf\xC3\xA9,2\n")),
            (ReaderRows{{"Item", "Qty"}, {"Caf\xC3\xA9", "2"}}));
  // An \xE9 followed by a comma is not valid UTF-8, so the text is read as Windows-1252 and the
  // byte becomes \xC3\xA9. The literals below are split after \x93 and \x80 because a hex escape
  // also swallows hex digits that follow it, such as the D of Door.
  EXPECT_EQ(SpreadsheetReaders::loadCsv(spreadsheetReadersBytesOf("Caf\xE9,2")), (ReaderRows{{"Caf\xC3\xA9", "2"}}));
  // An old export: the euro sign and curly quotes, not invisible controls.
  EXPECT_EQ(SpreadsheetReaders::loadCsv(spreadsheetReadersBytesOf("\x93"
                                                                  "Door\x94,\x80"
                                                                  "45\n")),
            (ReaderRows{{"\xE2\x80\x9C"
                         "Door\xE2\x80\x9D",
                         "\xE2\x82\xAC"
                         "45"}}));
  // A spreadsheet program's "Unicode text": UTF-16 little-endian after its mark, no NUL in any cell.
  const std::u16string utf16 = u"\uFEFFItem,Qty\nCaf\u00E9,2\n";
  Bytes bytes;
  for (const char16_t unit : utf16) {
    // Low byte first makes the leading U+FEFF come out as FF FE, the mark that selects
    // little-endian.
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  EXPECT_EQ(SpreadsheetReaders::loadCsv(bytes), (ReaderRows{{"Item", "Qty"}, {"Caf\xC3\xA9", "2"}}));
  EXPECT_TRUE(SpreadsheetReaders::loadCsv({}).empty());
}

TEST(SpreadsheetReadersTest, TheRawReaderSharesAStringShownByManyCells) {
  // Addresses are compared, not contents: two equal copies of the text would fail. The cells are
  // 39 rows apart, and `at` throws if the workbook has fewer rows than that.
  const SpreadsheetReaders::Sheets raw = SpreadsheetReaders::loadExcelRaw(test::workbookSharingOneString(400, 1 << 20));
  // The raw reading places cells without a reference in the first column; they share all the same.
  EXPECT_EQ(&raw.at(0).second.at(39).at(0).text(), &raw.at(0).second.at(0).at(0).text());
}

TEST(SpreadsheetReadersTest, AWorkbookRefusedForBuiltInFormatIdsOpensAfterTheRepair) {
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"5\" formatCode=\"0.0\"/><numFmt numFmtId=\"14\" formatCode=\"d/m/yy\"/>"
      "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"5\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  // The s attribute is a position in cellXfs: 1 picks the xf with id 5 and 2 the one with id 14.
  // The repair changes ids but not the order of the xf elements, so both cells still find their
  // formats.
  const auto bytes =
      XlsxFixture::workbook({{"A", "<row><c r=\"A1\" s=\"1\"><v>3</v></c><c r=\"B1\" s=\"2\"><v>45292</v></c></row>"}},
                            styles)
          .bytes();
  EXPECT_THROW((void)XlsxReader::decode(bytes), XlsxReaderError);
  const auto repaired = SpreadsheetReaders::fixNumFmtIdInXlsx(bytes);
  ASSERT_TRUE(repaired);
  const XlsxWorkbook workbook = XlsxReader::decode(*repaired);
  // Serial 45292 is 1 January 2024. The d/m/yy format marks the cell as a date, but the text comes
  // out in ISO order.
  EXPECT_EQ(workbook.sheets[0].rows, (TextCellRows{{"3.0", "2024-01-01"}}));
}

}  // namespace
}  // namespace tessarel::spreadsheet_readers_test
