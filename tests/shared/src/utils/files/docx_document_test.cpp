/*
 * Builds small Word documents in memory and checks the blocks that DocxDocument::parse makes of
 * them. docxWithBody wraps a fragment of body markup in the document element and packs it into a
 * ZIP archive, so a test states just the part it is about. Input that is no readable document must
 * end in an exception whose message says what is wrong.
 */
#include "shared/src/utils/files/docx_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/files/zip_archive.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes docxWithBody(const std::string& body) {
  // The body goes in unescaped, so a caller can also pass broken markup. The [Content_Types].xml
  // entry is empty, which shows that parse needs nothing from it.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
      body + "</w:body></w:document>";
  return ZipArchive::encode(
      {{"[Content_Types].xml", false, {}}, {"word/document.xml", false, {xml.begin(), xml.end()}}}, 0);
}

TEST(DocxDocumentTest, ReadsParagraphsRunsHeadingsListsAndTablesInOrder) {
  const DocxDocument document = DocxDocument::parse(docxWithBody(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:t>Scope</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">Plain </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
      "<w:r><w:rPr><w:b w:val=\"0\"/><w:i/></w:rPr><w:t>italic</w:t><w:tab/><w:t>x</w:t><w:br/></w:r>"
      "<w:hyperlink><w:r><w:rPr><w:i/></w:rPr><w:t>link</w:t></w:r></w:hyperlink></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>Item</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Door</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>pairs</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc/></w:tr></w:tbl>"
      "<w:sectPr/>"));
  // Heading, text, list item and table make four blocks; the closing w:sectPr adds none.
  ASSERT_EQ(document.blocks.size(), 4U);
  const auto& heading = std::get<DocxParagraph>(document.blocks[0]);
  EXPECT_EQ(heading.headingLevel, 2);
  EXPECT_EQ(heading.text(), "Scope");
  const auto& runs = std::get<DocxParagraph>(document.blocks[1]).runs;
  // Four w:r elements become three runs: w:val="0" turns bold off, the tab and the break become
  // characters, and the italic hyperlink joins the italic run before it, whose formatting it
  // shares.
  const std::vector<DocxRun> expected = {{"Plain "}, {"bold", true}, {"italic\tx\nlink", false, true}};
  EXPECT_EQ(runs, expected);
  EXPECT_TRUE(std::get<DocxParagraph>(document.blocks[2]).listItem);
  // Paragraphs within a cell are joined by a line feed, and a cell without a paragraph still
  // yields an empty string.
  EXPECT_EQ(std::get<DocxTable>(document.blocks[3]).rows,
            (std::vector<std::vector<std::string>>{{"Door", "2\npairs"}, {""}}));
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
      {"malformed XML", docxWithBody("<w:p>"), "Malformed XML in word/document.xml"},
  };
  for (const FailureCase& c : cases) {
    try {
      (void)DocxDocument::parse(c.bytes);
      ADD_FAILURE() << c.label << " was parsed";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.label << ": " << error.what();
    }
  }
}

TEST(DocxDocumentTest, DeepNestingIsReadWithoutRecursion) {
  std::string nested;
  // A reader that called itself for each level could run out of stack at 20000 levels. The run
  // inside must still count as text of the paragraph.
  for (int i = 0; i < 20000; ++i) nested += "<w:smartTag>";
  nested += "<w:r><w:t>deep</w:t></w:r>";
  for (int i = 0; i < 20000; ++i) nested += "</w:smartTag>";
  const DocxDocument document = DocxDocument::parse(docxWithBody("<w:p>" + nested + "</w:p>"));
  EXPECT_EQ(std::get<DocxParagraph>(document.blocks[0]).text(), "deep");
}

}  // namespace
}  // namespace tessarel
