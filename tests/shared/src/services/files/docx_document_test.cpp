/*
 * Feeds DocxDocument::parse archives built in memory and checks either the blocks it answers or
 * the error it throws. Accepted input is read back through std::get on the block variant, so a
 * block of the wrong kind fails its test with an exception. Refused input falls into two groups:
 * bytes that are no readable document, and documents that are well formed but exceed a size bound,
 * which must raise FileBoundError. The oversized and deeply nested fixtures are generated from
 * repeated markup.
 */
#include "shared/src/services/files/docx_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/zip_archive.h"
#include "tests/support/hostile_files.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DocxDocumentTest, ReadsParagraphsRunsHeadingsListsAndTablesInOrder) {
  const DocxDocument document = DocxDocument::parse(test::docxWithBody(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:t>Scope</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">Plain </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
      "<w:r><w:rPr><w:b w:val=\"0\"/><w:i/></w:rPr><w:t>italic</w:t><w:tab/><w:t>x</w:t><w:br/></w:r>"
      "<w:hyperlink><w:r><w:rPr><w:i/></w:rPr><w:t>link</w:t></w:r></w:hyperlink></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>Item</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Door</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>pairs</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc/></w:tr></w:tbl>"
      "<w:sectPr/>"));
  // The closing sectPr element adds no block, so two paragraphs, one list item and one table make
  // four.
  ASSERT_EQ(document.blocks.size(), 4U);
  const auto& heading = std::get<DocxParagraph>(document.blocks[0]);
  EXPECT_EQ(heading.headingLevel, 2);
  EXPECT_EQ(heading.text(), "Scope");
  const auto& runs = std::get<DocxParagraph>(document.blocks[1]).runs;
  // Neighbouring runs of equal formatting are joined. The tab element becomes \t and the break \n,
  // and the italic hyperlink text continues the italic run before it, giving "italic\tx\nlink". A
  // w:b with the value 0 switches bold off, which is why that run is italic alone.
  const std::vector<DocxRun> expected = {{"Plain "}, {"bold", true}, {"italic\tx\nlink", false, true}};
  EXPECT_EQ(runs, expected);
  EXPECT_TRUE(std::get<DocxParagraph>(document.blocks[2]).listItem);
  // Two paragraphs in one cell are joined with a newline, so "2" and "pairs" read as "2\npairs". A
  // cell with no paragraph still counts and reads as empty text.
  EXPECT_EQ(std::get<DocxTable>(document.blocks[3]).rows, (TextCellRows{{"Door", "2\npairs"}, {""}}));
}

struct FailureCase {
  std::string label;
  Bytes bytes;
  std::string error;
};

TEST(DocxDocumentTest, WhatIsNoDocxFailsWithAClearError) {
  const std::vector<FailureCase> cases = {
      {"legacy .doc bytes", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0, 0, 0}, "Not a ZIP archive"},
      {"an archive without the document part", ZipArchive::encode({{"a.xml", false, {'<', 'a', '/', '>'}}}, 0),
       "no word/document.xml"},
      {"malformed XML", test::docxWithBody("<w:p>"), "Malformed XML in word/document.xml"},
  };
  for (const FailureCase& c : cases) {
    try {
      (void)DocxDocument::parse(c.bytes);
      ADD_FAILURE() << c.label << " was parsed";
    } catch (const std::exception& error) {
      // Matches a fragment of the message, so the wording around it may change without breaking
      // the case.
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.label << ": " << error.what();
    }
  }
}

TEST(DocxDocumentTest, ATableOfAsManyCellsAsTheBoundIsRead) {
  // With a bound of 50000 cells this makes 5000 rows of 10, exactly at the limit. Counted from
  // zero, the last cell is row 4999, column 9, hence "4999.9".
  const DocxDocument document = DocxDocument::parse(test::docxWithTable(DocxDocument::kMaxCells / 10, 10));
  ASSERT_EQ(document.blocks.size(), 2U);
  const auto& table = std::get<DocxTable>(document.blocks[1]);
  ASSERT_EQ(table.rows.size(), DocxDocument::kMaxCells / 10);
  EXPECT_EQ(table.rows.back().back(), TextCell("4999.9"));
}

TEST(DocxDocumentTest, ADocumentPastWhatTheViewShowsIsRefusedNamingTheBound) {
  const auto repeated = [](std::string_view part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
  };
  // Builds one cell more than asked for: 50000 gives 50 rows of 1000 plus a final row of one,
  // 50001 in all. The division rounds down, so pass a multiple of 1000.
  const auto rowsOfEmptyCells = [&](std::size_t cells) {
    return "<w:tbl>" + repeated("<w:tr>" + repeated("<w:tc/>", 1000) + "</w:tr>", cells / 1000) +
           "<w:tr><w:tc/></w:tr>" + "</w:tbl>";
  };
  // The first two rows hit different bounds. Forty million characters are stopped while the
  // archive entry is inflated, whereas kMaxCharacters + 1 inflates within its limit and is stopped
  // by the character count.
  const std::vector<FailureCase> cases = {
      {"one paragraph of forty million characters",
       test::docxWithBody("<w:p><w:r><w:t>" + std::string(40'000'000, 'x') + "</w:t></w:r></w:p>"),
       "\"word/document.xml\" inflates past"},
      {"more characters than the view shows",
       test::docxWithBody("<w:p><w:r><w:t>" + std::string(DocxDocument::kMaxCharacters + 1, 'x') +
                          "</w:t></w:r></w:p>"),
       "more than 10000000 characters"},
      {"more table cells than the view shows", test::docxWithBody(rowsOfEmptyCells(DocxDocument::kMaxCells)),
       "more than 50000 cells"},
      {"more paragraphs than the view shows", test::docxWithBody(repeated("<w:p/>", DocxDocument::kMaxBlocks + 1)),
       "more than 100000 blocks"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Repeated text compresses to very little, so a check on the size of the archive alone would
    // let these documents through.
    EXPECT_LT(c.bytes.size(), 200'000U) << "the fixture is small on disk";
    try {
      (void)DocxDocument::parse(c.bytes);
      ADD_FAILURE() << "parsed";
    } catch (const FileBoundError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

// A parser that called itself for each of the 20000 open elements could exhaust the stack. The
// wrappers are also looked through: the run inside them still belongs to the paragraph.
TEST(DocxDocumentTest, DeepNestingIsReadWithoutRecursion) {
  std::string nested;
  for (int i = 0; i < 20000; ++i) nested += "<w:smartTag>";
  nested += "<w:r><w:t>deep</w:t></w:r>";
  for (int i = 0; i < 20000; ++i) nested += "</w:smartTag>";
  const DocxDocument document = DocxDocument::parse(test::docxWithBody("<w:p>" + nested + "</w:p>"));
  EXPECT_EQ(std::get<DocxParagraph>(document.blocks[0]).text(), "deep");
}

}  // namespace
}  // namespace tessarel
