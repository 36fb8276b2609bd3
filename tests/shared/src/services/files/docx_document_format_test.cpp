/*
 * Builds small word-processing packages in memory and checks what DocxDocument::parse makes of
 * them: paragraphs with resolved formatting, list labels, sections, tables, pictures, embedded
 * fonts, text frames and content controls. The helpers write XML fragments as strings, docxOf
 * wraps them into a body and zips it with further parts, and the tests read the resulting blocks.
 * Parts refer to each other by relationship ids, so a header, picture or font needs both its part
 * and an entry in a relationships part. Bounds are tested by going past them and expecting
 * FileBoundError.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/services/files/docx_document.h"
#include "tests/support/hostile_files.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Parts = std::vector<std::pair<std::string, std::string>>;

// Namespace declarations for the root elements. Prefixes left out here, such as mc, wps and w15,
// appear undeclared in later tests, and the parse still accepts them.
constexpr const char* kW = "xmlns:w=\"w\" xmlns:r=\"r\" xmlns:a=\"a\" xmlns:wp=\"wp\"";

// The document part is the one part that is always written, so a test without styles, numbering or
// relationships also shows that the parse can do without them. Text parts and binary entries are
// added under the full names given.
Bytes docxOf(const std::string& body, const Parts& parts = {}, const std::vector<ZipArchiveEntry>& binaries = {}) {
  std::vector<ZipArchiveEntry> entries = {test::xmlEntry(
      "word/document.xml", std::string("<w:document ") + kW + "><w:body>" + body + "</w:body></w:document>")};
  for (const auto& [name, xml] : parts) entries.push_back(test::xmlEntry(name, xml));
  for (const ZipArchiveEntry& entry : binaries) entries.push_back(entry);
  return ZipArchive::encode(entries, 0);
}

std::string relationships(const Parts& idsAndTargets) {
  std::string xml = "<Relationships>";
  // Ids and targets go into the XML as they are, so a caller must not pass characters that need
  // escaping.
  for (const auto& [id, target] : idsAndTargets) {
    xml += "<Relationship Id=\"" + id + "\" Target=\"" + target + "\"/>";
  }
  return xml + "</Relationships>";
}

// Both at and std::get throw, so a missing block or a table in its place fails the test instead of
// reading wrong memory. The reference points into the document, which has to outlive it.
const DocxParagraph& paragraphAt(const DocxDocument& document, std::size_t index) {
  return std::get<DocxParagraph>(document.blocks.at(index));
}

// Formatting is layered: document defaults, then the style chain from its root down, then the
// run's character style, then direct properties. Each value below is set on a different layer, so
// a wrong order shows up as a wrong number.
TEST(DocxDocumentFormatTest, RunsTakeDefaultsThenStyleChainsThenDirectFormattingWithThemeFontsAndColours) {
  const std::string theme =
      "<a:theme xmlns:a=\"a\"><a:themeElements><a:clrScheme><a:dk1><a:sysClr lastClr=\"000000\"/></a:dk1>"
      "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1></a:clrScheme><a:fontScheme>"
      "<a:majorFont><a:latin typeface=\"Head Serif\"/></a:majorFont><a:minorFont><a:latin typeface=\"Body Sans\"/>"
      "</a:minorFont></a:fontScheme></a:themeElements></a:theme>";
  // Child is based on Base, which is based on Normal. Size 22 comes from the defaults and 28 from
  // Base, while Child adds bold, centring and its heading name. Loop names itself as its parent,
  // which would never end if the chain were followed blindly.
  const std::string styles =
      std::string("<w:styles ") + kW +
      "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/><w:sz w:val=\"22\"/></w:rPr>"
      "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/></w:pPr>"
      "</w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:basedOn w:val=\"Normal\"/><w:rPr><w:sz w:val=\"28\"/>"
      "<w:color w:val=\"000000\" w:themeColor=\"accent1\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:name w:val=\"heading 2\"/><w:basedOn w:val=\"Base\"/>"
      "<w:pPr><w:jc w:val=\"center\"/><w:spacing w:before=\"120\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Em\"><w:rPr><w:i/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Loop\"><w:basedOn w:val=\"Loop\"/></w:style></w:styles>";
  // The first paragraph holds three runs that share the Child style and differ in direct
  // formatting, the second has no style at all, and the third uses the looping style with its own
  // direct settings.
  const DocxDocument document = DocxDocument::parse(docxOf(
      "<w:p><w:pPr><w:pStyle w:val=\"Child\"/><w:ind w:left=\"720\" w:right=\"360\" w:hanging=\"360\"/></w:pPr>"
      "<w:r><w:rPr><w:rStyle w:val=\"Em\"/><w:color w:val=\"auto\"/><w:sz w:val=\"30\"/></w:rPr><w:t>styled</w:t></w:r>"
      "<w:r><w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\"/><w:b w:val=\"false\"/><w:highlight w:val=\"yellow\"/>"
      "<w:strike/></w:rPr><w:t>direct</w:t></w:r>"
      "<w:r><w:rPr><w:rFonts w:ascii=\"Liberation Sans\"/><w:color w:val=\"C00000\"/><w:u w:val=\"single\"/>"
      "<w:shd w:fill=\"EEEEEE\"/></w:rPr><w:t>explicit</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>normal</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"Loop\"/><w:jc w:val=\"both\"/><w:spacing w:line=\"360\" w:lineRule=\"exact\"/>"
      "<w:ind w:firstLine=\"240\"/></w:pPr><w:r><w:t>loop</w:t></w:r></w:p>",
      {{"word/styles.xml", styles}, {"word/theme/theme1.xml", theme}}));
  const DocxParagraph& styled = paragraphAt(document, 0);
  EXPECT_EQ(styled.headingLevel, 2) << "the heading level comes from the style's name";
  EXPECT_EQ(styled.format.alignment, DocxAlignment::kCenter);
  EXPECT_EQ(styled.format.spaceBefore, 120);
  // Spacing merges attribute by attribute: Child sets only the space before, so the space after
  // and the line height of the defaults survive beside it.
  EXPECT_EQ(styled.format.spaceAfter, 160) << "from the document defaults";
  EXPECT_EQ(styled.format.line, 259);
  EXPECT_EQ(styled.format.lineRule, DocxLineRule::kAuto);
  EXPECT_EQ(styled.format.indentLeft, 720);
  EXPECT_EQ(styled.format.indentRight, 360);
  // A hanging indent is stored as a negative first-line indent, so one field covers both kinds.
  EXPECT_EQ(styled.format.indentFirstLine, -360);
  ASSERT_EQ(styled.runs.size(), 3U);
  const DocxRun& first = styled.runs[0];
  // The defaults name the font only as minorHAnsi, which the theme part resolves to its minor
  // Latin typeface.
  EXPECT_EQ(first.font, "Body Sans");
  // The run's own 30 beats the 28 of Base and the 22 of the defaults.
  EXPECT_EQ(first.halfPoints, 30);
  EXPECT_TRUE(first.bold) << "from the paragraph style";
  EXPECT_TRUE(first.italic) << "from the character style";
  // The colour auto clears the accent inherited from Base, leaving no colour rather than black.
  EXPECT_EQ(first.color, std::nullopt) << "auto";
  const DocxRun& second = styled.runs[1];
  EXPECT_EQ(second.font, "Head Serif");
  // A bold element with the value false switches off the bold of the paragraph style, so its mere
  // presence must not count as bold.
  EXPECT_FALSE(second.bold);
  EXPECT_TRUE(second.strike);
  EXPECT_EQ(second.halfPoints, 28) << "from the style's parent";
  // Base gives both a plain value of 000000 and a theme colour, and the theme colour wins.
  EXPECT_EQ(second.color, std::optional<DocxRgb>(0x4472C4)) << "the theme's accent";
  // A highlight is given by name and shading by hex fill, yet both end up in the same background
  // field.
  EXPECT_EQ(second.background, std::optional<DocxRgb>(0xFFFF00));
  const DocxRun& third = styled.runs[2];
  EXPECT_EQ(third.font, "Liberation Sans");
  EXPECT_TRUE(third.underline);
  EXPECT_EQ(third.color, std::optional<DocxRgb>(0xC00000));
  EXPECT_EQ(third.background, std::optional<DocxRgb>(0xEEEEEE));
  const DocxParagraph& normal = paragraphAt(document, 1);
  EXPECT_EQ(normal.headingLevel, 0);
  EXPECT_EQ(normal.runs.at(0).halfPoints, 22);
  EXPECT_EQ(normal.format.alignment, DocxAlignment::kLeft);
  const DocxParagraph& loop = paragraphAt(document, 2);
  EXPECT_EQ(loop.text(), "loop") << "a style based on itself ends its chain";
  EXPECT_EQ(loop.format.alignment, DocxAlignment::kBoth);
  // The direct 360 and exact replace the defaults' 259 and auto together, as the number only has
  // meaning with its rule.
  EXPECT_EQ(loop.format.line, 360);
  EXPECT_EQ(loop.format.lineRule, DocxLineRule::kExact);
  EXPECT_EQ(loop.format.indentFirstLine, 240);
}

// Levels count from 0 here, while the placeholders in a level's text count from 1, so level 1
// fills %2. The item carries no indent of its own.
std::string listItem(int numId, int level, const std::string& text) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" +
         std::to_string(numId) + "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

TEST(DocxDocumentFormatTest, ListItemsAreNumberedPerListAndLevelInTheirFormats) {
  // Lists 1 and 2 share one abstract definition but must count apart. In a label, %n stands for
  // the counter of level n in that level's own format, so "%1.%2." with a decimal and a letter
  // level gives "1.a.". The second level states no start and begins at 1, while the third starts
  // at 3.
  const std::string numbering =
      std::string("<w:numbering ") + kW +
      "><w:abstractNum w:abstractNumId=\"0\">"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
      "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%1.%2.\"/>"
      "<w:pPr><w:ind w:left=\"1440\" w:hanging=\"360\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"2\"><w:start w:val=\"3\"/><w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"%3)\"/></w:lvl>"
      "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
      "<w:lvlText w:val=\"\u2013\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"upperLetter\"/>"
      "<w:lvlText w:val=\"(%2)\"/></w:lvl><w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"lowerRoman\"/>"
      "<w:lvlText w:val=\"%3.\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>";
  // The order matters. Item d raises the first level to 2, which restarts the second, so e is
  // "2.a." and not "2.c.". Item f belongs to list 2 and gets "1." without disturbing list 1, whose
  // third level then opens with g.
  const DocxDocument document = DocxDocument::parse(docxOf(
      listItem(1, 0, "a") + listItem(1, 1, "b") + listItem(1, 1, "c") + listItem(1, 0, "d") + listItem(1, 1, "e") +
          listItem(2, 0, "f") + listItem(1, 2, "g") + listItem(1, 2, "h") + listItem(3, 0, "i") + listItem(3, 1, "j") +
          listItem(3, 1, "k") + listItem(3, 2, "l") + listItem(3, 2, "m") + listItem(3, 2, "n") + listItem(3, 2, "o"),
      {{"word/numbering.xml", numbering}}));
  // Items g and h show the start value 3 in upper Roman numerals, III then IV. Items l to o run
  // from i to iv, where the fourth needs the subtractive form and not four strokes.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "1."},  {"b", "1.a."}, {"c", "1.b."}, {"d", "2."},     {"e", "2.a."},
      {"f", "1."},  {"g", "III)"}, {"h", "IV)"},  {"i", "\u2013"}, {"j", "(A)"},
      {"k", "(B)"}, {"l", "i."},   {"m", "ii."},  {"n", "iii."},   {"o", "iv."}};
  // An assertion, not an expectation, because the loop below indexes blocks by the expected count.
  ASSERT_EQ(document.blocks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DocxParagraph& item = paragraphAt(document, i);
    EXPECT_EQ(item.text(), expected[i].first);
    EXPECT_TRUE(item.listItem) << expected[i].first;
    EXPECT_EQ(item.listLabel, expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(paragraphAt(document, 0).format.indentLeft, 720) << "the level's indent";
  EXPECT_EQ(paragraphAt(document, 0).format.indentFirstLine, -360);
  EXPECT_EQ(paragraphAt(document, 1).format.indentLeft, 1440);
}

TEST(DocxDocumentFormatTest, SectionsGiveTheirPagesBreaksAndDefaultHeaderAndFooter) {
  // The header and footer are parts of their own, reached from a section through a relationship
  // id.
  const std::string footer = std::string("<w:ftr ") + kW + "><w:p><w:r><w:t>Page footer</w:t></w:r></w:p></w:ftr>";
  const std::string header = std::string("<w:hdr ") + kW + "><w:p><w:r><w:t>Scope</w:t></w:r></w:p></w:hdr>";
  // Section properties inside a paragraph close a section with that paragraph, and those at the
  // end of the body close the last one. The two targets are written differently: header1.xml is
  // relative to the word folder, while the leading slash of the footer starts at the package root.
  const DocxDocument document = DocxDocument::parse(
      docxOf("<w:p><w:r><w:t>one</w:t><w:br w:type=\"page\"/><w:t>two</w:t><w:br/></w:r></w:p>"
             "<w:p><w:pPr><w:pageBreakBefore/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/>"
             "<w:footerReference w:type=\"first\" r:id=\"rF\"/><w:footerReference w:type=\"default\" r:id=\"rF\"/>"
             "</w:sectPr></w:pPr><w:r><w:t>three</w:t></w:r></w:p>"
             "<w:p><w:r><w:t>wide</w:t></w:r></w:p>"
             "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
             "<w:pgMar w:top=\"720\" w:right=\"1080\" w:bottom=\"720\" w:left=\"1080\" w:header=\"360\"/>"
             "<w:unknownThing/></w:sectPr>",
             {{"word/_rels/document.xml.rels", relationships({{"rH", "header1.xml"}, {"rF", "/word/footer1.xml"}})},
              {"word/header1.xml", header},
              {"word/footer1.xml", footer}}));
  // A page break becomes a form feed and a plain break a line feed, so both stay visible in the
  // flat text.
  EXPECT_EQ(paragraphAt(document, 0).text(), "one\ftwo\n");
  EXPECT_TRUE(paragraphAt(document, 1).format.pageBreakBefore);
  ASSERT_EQ(document.sections.size(), 2U);
  const DocxSection& portrait = document.sections[0];
  // The end is exclusive: the first section covers blocks 0 and 1, and the next one starts at 2.
  EXPECT_EQ(portrait.endBlock, 2U);
  EXPECT_EQ(portrait.pageWidth, 11906) << "A4 when the section says nothing";
  EXPECT_EQ(portrait.pageHeight, 16838);
  // Margins have a default as well, 1440 twentieths of a point, which is one inch.
  EXPECT_EQ(portrait.marginLeft, 1440);
  ASSERT_EQ(portrait.header.size(), 1U);
  EXPECT_EQ(portrait.header[0].text(), "Scope");
  // The first-page and the default reference both lead to the same part, so reading both would
  // give two paragraphs here.
  ASSERT_EQ(portrait.footer.size(), 1U) << "only the default footer";
  EXPECT_EQ(portrait.footer[0].text(), "Page footer");
  const DocxSection& landscape = document.sections[1];
  EXPECT_EQ(landscape.endBlock, 3U);
  EXPECT_EQ(landscape.pageWidth, 16838);
  EXPECT_EQ(landscape.pageHeight, 11906);
  EXPECT_EQ(landscape.marginTop, 720);
  EXPECT_EQ(landscape.marginRight, 1080);
  // The last section names no header, and the one of the section before it is not copied over.
  EXPECT_TRUE(landscape.header.empty());
}

TEST(DocxDocumentFormatTest, TablesKeepTheirGridSpansMergesBordersAndShading) {
  // The first row has two cells, the first spanning two grid columns, and the second row has
  // three. The third column is one vertical merge that starts at Qty and goes on below.
  const DocxDocument document = DocxDocument::parse(docxOf(
      "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"12\"/><w:insideV w:val=\"dashed\" w:sz=\"0\"/>"
      "</w:tblBorders><w:shd w:fill=\"F2F2F2\"/></w:tblPr>"
      "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:shd w:fill=\"D9E2F3\"/></w:tcPr><w:p><w:r><w:t>Item</w:t></w:r>"
      "</w:p></w:tc><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/><w:tcBorders><w:left w:val=\"nil\"/></w:tcBorders>"
      "</w:tcPr><w:p><w:r><w:t>Qty</w:t></w:r></w:p></w:tc></w:tr>"
      "<w:tr><w:tc><w:p><w:r><w:t>Door</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:tcBorders><w:bottom "
      "w:val=\"double\" w:sz=\"6\"/><w:end w:val=\"dotted\" w:sz=\"200\"/></w:tcBorders></w:tcPr><w:p/></w:tc><w:tc>"
      "<w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr>"
      "</w:tbl>"));
  const auto& table = std::get<DocxTable>(document.blocks.at(0));
  EXPECT_EQ(table.gridColumns, (std::vector<int>{2000, 3000, 1000}));
  EXPECT_EQ(table.borders.top, (DocxBorder{"single", 12}));
  // Border sizes are held between 2 and 96 eighths of a point: this 0 is raised to 2, and the 200
  // further down is lowered to 96.
  EXPECT_EQ(table.borders.insideV, (DocxBorder{"dashed", 2})) << "no thinner than a hairline";
  // No value means that nothing was said about this side, which is different from a border that is
  // present and empty.
  EXPECT_EQ(table.borders.bottom, std::nullopt);
  EXPECT_EQ(table.shading, std::optional<DocxRgb>(0xF2F2F2));
  ASSERT_EQ(table.cells.size(), 2U);
  // Cells are kept as written and not expanded to the grid, so a row with a span has fewer cells
  // than there are columns. Code that walks columns has to add up the spans.
  ASSERT_EQ(table.cells[0].size(), 2U);
  EXPECT_EQ(table.cells[0][0].gridSpan, 2);
  EXPECT_EQ(table.cells[0][0].shading, std::optional<DocxRgb>(0xD9E2F3));
  EXPECT_EQ(table.cells[0][0].paragraphs.at(0).text(), "Item");
  EXPECT_EQ(table.cells[0][1].verticalMerge, DocxMerge::kRestart);
  // A nil border must stay set, because an unset side falls back to the table's border and the
  // line would come back.
  EXPECT_EQ(table.cells[0][1].borders.left, DocxBorder{}) << "a nil border draws nothing";
  EXPECT_EQ(table.cells[0][1].borders.top, std::nullopt) << "the table's";
  ASSERT_EQ(table.cells[1].size(), 3U);
  EXPECT_EQ(table.cells[1][1].borders.bottom, (DocxBorder{"double", 6}));
  EXPECT_EQ(table.cells[1][1].borders.right, (DocxBorder{"dotted", 96})) << "w:end is the right side";
  // A vertical merge element without a value continues the merge above it.
  EXPECT_EQ(table.cells[1][2].verticalMerge, DocxMerge::kContinue);
  // The plain text rows follow the written cells too, so the first has two entries and the second
  // three, with empty text for the continued cell.
  EXPECT_EQ(table.rows, (TextCellRows{{"Item", "Qty"}, {"Door", "", ""}}));
}

// A complete run holding one inline picture. The extent is in EMU, 914400 to the inch, so 914400
// by 457200 is one inch by half an inch.
std::string drawingOf(const std::string& id, long cx, long cy) {
  return "<w:r><w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
         "\"/><a:graphic><a:graphicData><pic:pic xmlns:pic=\"p\"><pic:blipFill><a:blip r:embed=\"" + id +
         "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

TEST(DocxDocumentFormatTest, InlinePicturesKeepTheirExtentAndOnlyPngOrJpegBytes) {
  // The first 8 bytes are the PNG signature and the rest is filler, so the kind is told from the
  // leading bytes and the picture is not decoded here.
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
  const Bytes emf = {1, 0, 0, 0, 'E', 'M', 'F'};
  // Three ways a drawing can turn out: rP leads to PNG bytes, rE to a part of another kind, and
  // rMissing to no relationship at all. No drawing uses rU, whose target climbs out of the
  // package, and the parse still succeeds.
  const DocxDocument document = DocxDocument::parse(
      docxOf("<w:p><w:r><w:t>before</w:t></w:r>" + drawingOf("rP", 914400, 457200) + drawingOf("rE", 1828800, 914400) +
                 drawingOf("rMissing", 10, 10) + "<w:r><w:t>after</w:t></w:r></w:p>",
             {{"word/_rels/document.xml.rels",
               relationships({{"rP", "media/image1.png"}, {"rE", "media/image2.emf"}, {"rU", "../../etc/passwd"}})}},
             {{"word/media/image1.png", false, png}, {"word/media/image2.emf", false, emf}}));
  // A picture without usable bytes keeps its place in the list, so the indexes held by the runs
  // stay right and the layout still knows its size.
  ASSERT_EQ(document.pictures.size(), 3U);
  EXPECT_EQ(document.pictures[0].widthEmu, 914400);
  EXPECT_EQ(document.pictures[0].heightEmu, 457200);
  EXPECT_EQ(document.pictures[0].bytes, png);
  EXPECT_EQ(document.pictures[1].widthEmu, 1828800);
  EXPECT_TRUE(document.pictures[1].bytes.empty()) << "another kind draws as an outlined box";
  EXPECT_TRUE(document.pictures[2].bytes.empty());
  const DocxParagraph& paragraph = paragraphAt(document, 0);
  // Every drawing becomes a run of its own between the texts, which keeps the reading order of the
  // paragraph.
  ASSERT_EQ(paragraph.runs.size(), 5U);
  EXPECT_EQ(paragraph.runs[0].text, "before");
  EXPECT_EQ(paragraph.runs[1].picture, 0);
  EXPECT_EQ(paragraph.runs[2].picture, 1);
  EXPECT_EQ(paragraph.runs[3].picture, 2);
  EXPECT_EQ(paragraph.runs[4].text, "after");
}

TEST(DocxDocumentFormatTest, AFontKeyXorsTheFirst32BytesWithTheGuidReadFromItsEnd) {
  // XOR with zero bytes leaves the key itself, so the font afterwards shows the key stream
  // directly.
  Bytes font(40, 0);
  DocxDocument::deobfuscateFont(font, "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // The 32 hex digits of the GUID make 16 bytes, taken in pairs from the end of the text: FF first
  // and 00 last. Braces and dashes are skipped.
  const Bytes key = {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
  // The 16-byte key is used twice to cover 32 bytes, hence the remainder.
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(font[i], key[i % 16]) << i;
  for (std::size_t i = 32; i < 40; ++i) EXPECT_EQ(font[i], 0) << "past 32 bytes the font is as stored";
  // A key that is no GUID is refused with an error instead of being applied in part.
  EXPECT_THROW(DocxDocument::deobfuscateFont(font, "{not-a-guid}"), std::runtime_error);
}

// A font table with a single family. The embed elements inside it say which face each file holds.
std::string fontTable(const std::string& embeds) {
  return std::string("<w:fonts ") + kW + "><w:font w:name=\"Tender Sans\">" + embeds + "</w:font></w:fonts>";
}

TEST(DocxDocumentFormatTest, EmbeddedFontsAreFoundThroughTheFontTableAndDeobfuscated) {
  const std::string key = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  Bytes regular(64);
  // The pattern wraps past 255, as 37 * 7 = 259 is stored as 3, which gives varied bytes beyond
  // the first 32 as well.
  for (std::size_t i = 0; i < regular.size(); ++i) regular[i] = static_cast<std::uint8_t>(i * 7);
  Bytes stored = regular;
  // XOR undoes itself, so the function that clears a font also serves to scramble it for the
  // package.
  DocxDocument::deobfuscateFont(stored, key);
  const Bytes bold = {1, 2, 3};
  // The regular face carries a key and the bold one does not, and each is found through the
  // relationships of the font table, not those of the document.
  const DocxDocument document = DocxDocument::parse(
      docxOf("<w:p/>",
             {{"word/fontTable.xml",
               fontTable("<w:embedRegular r:id=\"rF1\" w:fontKey=\"" + key + "\"/><w:embedBold r:id=\"rF2\"/>")},
              {"word/_rels/fontTable.xml.rels", relationships({{"rF1", "fonts/font1.odttf"}, {"rF2", "fonts/b.ttf"}})}},
             {{"word/fonts/font1.odttf", false, stored}, {"word/fonts/b.ttf", false, bold}}));
  ASSERT_EQ(document.fonts.size(), 2U);
  EXPECT_EQ(document.fonts[0].family, "Tender Sans");
  EXPECT_FALSE(document.fonts[0].bold);
  // Equal to the bytes before scrambling, so the key from the table was applied exactly once.
  EXPECT_EQ(document.fonts[0].bytes, regular);
  EXPECT_TRUE(document.fonts[1].bold);
  EXPECT_FALSE(document.fonts[1].italic);
  // Without a key the bytes come through as stored. Three bytes are no real font, so the parse
  // does not look into the contents.
  EXPECT_EQ(document.fonts[1].bytes, bold);
}

TEST(DocxDocumentFormatTest, FontsPastTheBoundOrWithoutTheirPartFailTheParse) {
  std::string many;
  // The loop runs up to and including the bound, which makes one embed too many. All of them name
  // the same part, so references are what counts, not different files.
  for (std::size_t i = 0; i <= DocxDocument::kMaxFonts; ++i) many += "<w:embedRegular r:id=\"rF\"/>";
  const Parts rels = {{"word/_rels/fontTable.xml.rels", relationships({{"rF", "fonts/f.ttf"}})}};
  Parts tooMany = rels;
  tooMany.emplace_back("word/fontTable.xml", fontTable(many));
  EXPECT_THROW((void)DocxDocument::parse(docxOf("<w:p/>", tooMany, {{"word/fonts/f.ttf", false, {1}}})),
               FileBoundError);
  // The relationship is there but the part it points to is not, and that fails the whole parse
  // instead of dropping the font. A picture without its relationship, by contrast, is let through.
  Parts missing = rels;
  missing.emplace_back("word/fontTable.xml", fontTable("<w:embedRegular r:id=\"rF\"/>"));
  EXPECT_THROW((void)DocxDocument::parse(docxOf("<w:p/>", missing)), std::runtime_error);
}

// One entry per block, with a fixed marker for a table, so a test can compare the order of the
// whole body in one go.
std::vector<std::string> blockTexts(const DocxDocument& document) {
  std::vector<std::string> texts;
  for (const DocxBlock& block : document.blocks) {
    if (const auto* paragraph = std::get_if<DocxParagraph>(&block)) {
      texts.push_back(paragraph->text());
    } else {
      texts.push_back("[table]");
    }
  }
  return texts;
}

// The preserve attribute keeps leading and trailing spaces of the text. Optional run properties go
// in as raw XML, and without them no properties element is written.
std::string plainRun(const std::string& text, const std::string& properties = {}) {
  return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + properties + "</w:rPr>") + "<w:t xml:space=\"preserve\">" +
         text + "</w:t></w:r>";
}

TEST(DocxDocumentFormatTest, RunsOfOnlyASpaceBetweenFormattingChangesKeepIt) {
  // Writers start a run at every change of look, so the spaces between words often stand alone.
  const DocxDocument document = DocxDocument::parse(
      docxOf("<w:p><w:r><w:t>Site</w:t></w:r>" + plainRun(" ") + "<w:r><w:t>report</w:t></w:r></w:p><w:p>" +
             plainRun("has") + plainRun(" ") + plainRun("bold", "<w:b/>") + plainRun(",") + plainRun(" ") +
             plainRun("italic", "<w:i/>") + plainRun(" ") + plainRun("and") + "</w:p>"));
  // Dropping the runs that hold only a space would give "Sitereport" here.
  EXPECT_EQ(blockTexts(document), (std::vector<std::string>{"Site report", "has bold, italic and"}));
  const DocxParagraph& styled = paragraphAt(document, 1);
  // Eight written runs become five, because neighbours with the same look are joined: "has ",
  // "bold", ", ", "italic" and " and".
  ASSERT_EQ(styled.runs.size(), 5U);
  EXPECT_EQ(styled.runs[1].text, "bold");
  EXPECT_TRUE(styled.runs[1].bold);
  EXPECT_EQ(styled.runs[2].text, ", ");
}

// The content is block-level XML, so callers pass whole paragraphs and not bare runs.
std::string textBox(const std::string& paragraphs) { return "<w:txbxContent>" + paragraphs + "</w:txbxContent>"; }

// A run anchoring a floating text box the way a desktop suite writes one: a shape for readers that know it, and the
// same box in the older vector markup for those that do not.
std::string framedRun(const std::string& needs, const std::string& choice, const std::string& fallback) {
  // The needs text lists the prefixes a reader must know to take the choice, separated by spaces;
  // otherwise the fallback applies.
  return "<w:r><mc:AlternateContent><mc:Choice Requires=\"" + needs +
         "\"><w:drawing><wp:anchor><wp:extent cx=\"1828800\" cy=\"914400\"/><wp:docPr id=\"1\" name=\"Text Box 1\"/>"
         "<a:graphic><a:graphicData><wps:wsp><wps:spPr/><wps:txbx>" +
         textBox(choice) +
         "</wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
         "<mc:Fallback><w:pict><v:shape><v:textbox>" +
         textBox(fallback) + "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
}

TEST(DocxDocumentFormatTest, ATextFrameIsReadOnceFromOneBranchAsBlocksAfterItsAnchor) {
  // The same two paragraphs go into both branches, so reading both would show them twice.
  const std::string frame = "<w:p>" + plainRun("Site contact") + "</w:p><w:p>" + plainRun("0400 000 000") + "</w:p>";
  const DocxDocument document = DocxDocument::parse(docxOf(
      "<w:p>" + plainRun("Before") + "</w:p><w:p>" + plainRun("Anchor") + framedRun("wps", frame, frame) +
      "</w:p><w:p>" + plainRun("After") + "</w:p><w:p>" +
      framedRun("w16 wps", "<w:p>" + plainRun("Newer shape") + "</w:p>", "<w:p>" + plainRun("Older box") + "</w:p>") +
      "</w:p><w:tbl><w:tr><w:tc><w:p>" + plainRun("Cell") + framedRun("wps", frame, frame) +
      "</w:p></w:tc></w:tr></w:tbl>"));
  // The blocks of a frame follow the paragraph that anchors it. The second frame requires w16 as
  // well as wps, and knowing only one of them is not enough, so the fallback's "Older box" is
  // read. Its anchor paragraph has no text of its own and stays as an empty entry.
  EXPECT_EQ(blockTexts(document), (std::vector<std::string>{"Before", "Anchor", "Site contact", "0400 000 000", "After",
                                                            "", "Older box", "[table]"}));
  EXPECT_TRUE(document.pictures.empty()) << "a text box is no picture";
  const auto& cell = std::get<DocxTable>(document.blocks.back()).cells.at(0).at(0);
  // Inside a table the frame stays in its cell: the anchor paragraph first, then the two from the
  // frame.
  ASSERT_EQ(cell.paragraphs.size(), 3U);
  EXPECT_EQ(cell.paragraphs[0].text(), "Cell");
  EXPECT_EQ(cell.paragraphs[2].text(), "0400 000 000");
  std::string nested = "<w:p>" + plainRun("deepest") + "</w:p>";
  // Going 40 deep is well past the bound of 16. The fallback is left empty, since repeating the
  // nested text in both branches would double the document at every level.
  for (int i = 0; i < 40; ++i) nested = "<w:p>" + framedRun("wps", nested, {}) + "</w:p>";
  try {
    (void)DocxDocument::parse(docxOf(nested));
    ADD_FAILURE() << "parsed";
  } catch (const FileBoundError& error) {
    // The message is checked too, as other bounds raise the same error type.
    EXPECT_NE(std::string(error.what()).find("nests text frames more than 16 deep"), std::string::npos);
  }
}

// An empty properties text still writes the properties element, so the reader also meets controls
// that say nothing about themselves.
std::string contentControl(const std::string& properties, const std::string& content) {
  return "<w:sdt><w:sdtPr>" + properties + "</w:sdtPr><w:sdtEndPr/><w:sdtContent>" + content +
         "</w:sdtContent></w:sdt>";
}

TEST(DocxDocumentFormatTest, ContentControlsAreReadAtBodyLevelInTablesAndInline) {
  // A table of contents as a desktop suite writes it: entries of hyperlinked runs around a page field.
  const std::string contents = contentControl(
      "<w:docPartObj><w:docPartGallery w:val=\"Table of Contents\"/><w:docPartUnique/></w:docPartObj>",
      "<w:p>" + plainRun("Contents") + "</w:p><w:p><w:hyperlink w:anchor=\"_Toc1\" w:history=\"1\">" +
          plainRun("Scope of works") +
          "<w:r><w:tab/></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
          " PAGEREF _Toc1 \\h </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
          plainRun("2") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:hyperlink></w:p>");
  // This control sits inside a paragraph and wraps a run, not blocks.
  const std::string field = contentControl("<w:alias w:val=\"Client\"/><w:text/>", plainRun("Acme Builders"));
  // Controls at three depths of a table: around a row, around a cell, and around a paragraph in a
  // cell. None of them may hide the row or cell it wraps.
  const std::string rows = contentControl(
      "<w15:repeatingSection/>",
      "<w:tr>" + contentControl("<w:text/>", "<w:tc><w:p>" + plainRun("Item") + "</w:p></w:tc>") + "<w:tc>" +
          contentControl("<w:text/>", "<w:p>" + plainRun("Qty") + "</w:p>") + "</w:tc></w:tr>");
  std::string deep = "<w:p>" + plainRun("Cover page") + "</w:p>";
  // Exactly 64 controls, the deepest nesting that is still read, so this document has to parse.
  for (int i = 0; i < 64; ++i) deep = contentControl("", deep);
  const DocxDocument document =
      DocxDocument::parse(docxOf(contents + "<w:p>" + plainRun("Client: ") + field + "</w:p><w:tbl>" + rows +
                                 "</w:tbl>" + deep + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"));
  // The instruction text of the page field is left out and its stored result, 2, is kept after the
  // tab. The inline control adds its text to the paragraph around it.
  EXPECT_EQ(blockTexts(document), (std::vector<std::string>{"Contents", "Scope of works\t2", "Client: Acme Builders",
                                                            "[table]", "Cover page"}));
  const auto& table = std::get<DocxTable>(document.blocks[3]);
  ASSERT_EQ(table.rows.size(), 1U);
  EXPECT_EQ(table.rows[0], (std::vector<TextCell>{TextCell("Item"), TextCell("Qty")}));
  ASSERT_EQ(document.sections.size(), 1U);
  // Blocks that come out of controls count like others, so the section ends at 5, the full number
  // of blocks.
  EXPECT_EQ(document.sections[0].endBlock, 5U);

  // One more control makes 65, tried once at body level and once inside a paragraph, so the bound
  // has to hold on both paths.
  for (const std::string& past : {contentControl("", deep), "<w:p>" + contentControl("", deep) + "</w:p>"}) {
    try {
      (void)DocxDocument::parse(docxOf(past));
      ADD_FAILURE() << "parsed";
    } catch (const FileBoundError& error) {
      EXPECT_NE(std::string(error.what()).find("nests content controls more than 64 deep"), std::string::npos);
    }
  }

  std::string many;
  // One paragraph more than the bound, all inside a single control, which shows that wrapping
  // blocks does not get them past the count.
  for (std::size_t i = 0; i <= DocxDocument::kMaxBlocks; ++i) many += "<w:p/>";
  try {
    (void)DocxDocument::parse(docxOf(contentControl("", many)));
    ADD_FAILURE() << "parsed";
  } catch (const FileBoundError& error) {
    EXPECT_NE(std::string(error.what()).find("more than 100000 blocks"), std::string::npos) << error.what();
  }
}

TEST(DocxDocumentFormatTest, StylesGiveListsHeadingsBoldAndItalicThroughTheirChains) {
  // Writes one style with the parts in question. An empty parent leaves the based-on element out,
  // and the priority element is there as something the reader has to pass over.
  const auto style = [](const std::string& type, const std::string& id, const std::string& name,
                        const std::string& basedOn, const std::string& body) {
    return "<w:style w:type=\"" + type + "\" w:styleId=\"" + id + "\"><w:name w:val=\"" + name + "\"/>" +
           (basedOn.empty() ? "" : "<w:basedOn w:val=\"" + basedOn + "\"/>") + "<w:uiPriority w:val=\"9\"/>" + body +
           "</w:style>";
  };
  // A heading can be known in three ways: by the built-in name even when the id is localised, as
  // with berschrift1; by outline level when the name is foreign, as with Rubrik 3; or through a
  // parent, as with Schedule Heading. List Number 2 sets only its level and takes the list itself
  // from List Number.
  const std::string styles =
      std::string("<w:styles ") + kW +
      "><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
      "<w:name w:val=\"Default Paragraph Font\"/></w:style>" +
      style("paragraph", "ListBullet", "List Bullet", "Normal",
            "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr><w:contextualSpacing/></w:pPr>") +
      style("paragraph", "ListNumber", "List Number", "Normal",
            "<w:pPr><w:numPr><w:numId w:val=\"2\"/></w:numPr><w:contextualSpacing/></w:pPr>") +
      style("paragraph", "ListNumber2", "List Number 2", "ListNumber",
            "<w:pPr><w:numPr><w:ilvl w:val=\"1\"/></w:numPr></w:pPr>") +
      style("paragraph", "berschrift1", "heading 1", "Normal", "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>") +
      style("paragraph", "Rubrik3", "Rubrik 3", "Normal", "<w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr>") +
      style("paragraph", "Heading2", "heading 2", "Normal", "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr>") +
      style("paragraph", "ScheduleHeading", "Schedule Heading", "Heading2", "<w:rPr><w:caps/></w:rPr>") +
      style("character", "Strong", "Strong", "DefaultParagraphFont", "<w:rPr><w:b/><w:bCs/></w:rPr>") +
      style("character", "Emphasis", "Emphasis", "DefaultParagraphFont", "<w:rPr><w:i/><w:iCs/></w:rPr>") +
      style("character", "StrongAlert", "Strong Alert", "Strong", "<w:rPr><w:color w:val=\"C00000\"/></w:rPr>") +
      "</w:styles>";
  // List 1 is a bullet list, and list 2 has a decimal level and a letter level below it.
  const std::string numbering =
      std::string("<w:numbering ") + kW +
      "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
      "<w:lvlText w:val=\"\u2022\"/><w:pStyle w:val=\"ListBullet\"/><w:pPr><w:ind w:left=\"360\" w:hanging=\"360\"/>"
      "</w:pPr></w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%2)\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/>"
      "</w:num></w:numbering>";
  // The paragraphs name only a style and have no numbering of their own, so every label below must
  // come from the style chain.
  const auto styled = [](const std::string& id, const std::string& runs, const std::string& more = {}) {
    return "<w:p><w:pPr><w:pStyle w:val=\"" + id + "\"/>" + more + "</w:pPr>" + runs + "</w:p>";
  };
  const DocxDocument document = DocxDocument::parse(docxOf(
      styled("berschrift1", plainRun("Leistungsumfang")) + styled("ListBullet", plainRun("Demolition")) +
          styled("ListBullet", plainRun("Make good")) + styled("ListNumber", plainRun("Set out")) +
          styled("ListNumber2", plainRun("Check levels")) + styled("ListNumber", plainRun("Pour")) +
          styled("Rubrik3", plainRun("Omfattning")) + styled("ScheduleHeading", plainRun("Schedule")) +
          styled("Heading2", plainRun("Not a heading"), "<w:outlineLvl w:val=\"9\"/>") +
          styled("Normal",
                 plainRun("Keep ") + "<w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>clear</w:t></w:r>" +
                     plainRun(" ") + "<w:r><w:rPr><w:rStyle w:val=\"Emphasis\"/></w:rPr><w:t>at all times</w:t></w:r>" +
                     "<w:r><w:rPr><w:rStyle w:val=\"StrongAlert\"/></w:rPr><w:t>!</w:t></w:r>"),
      {{"word/styles.xml", styles}, {"word/numbering.xml", numbering}}));
  struct Expected {
    int heading;
    bool listItem;
    std::string label;
  };
  // The numbered items run "1.", then "a)" one level down, then "2.", so the deeper item does not
  // reset the level above. Outline levels count from 0, hence level 2 gives heading 3. Level 9
  // means body text and overrides the heading that the style would give.
  const std::vector<Expected> expected = {{1, false, ""},  {0, true, "\u2022"}, {0, true, "\u2022"},
                                          {0, true, "1."}, {0, true, "a)"},     {0, true, "2."},
                                          {3, false, ""},  {2, false, ""},      {0, false, ""}};
  // The tenth paragraph has no row in the table above and is checked run by run after the loop.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const DocxParagraph& paragraph = paragraphAt(document, i);
    SCOPED_TRACE(paragraph.text());
    EXPECT_EQ(paragraph.headingLevel, expected[i].heading);
    EXPECT_EQ(paragraph.listItem, expected[i].listItem);
    EXPECT_EQ(paragraph.listLabel, expected[i].label);
  }
  // The style says nothing about indents. It names the list, and the list's level supplies the
  // 360.
  EXPECT_EQ(paragraphAt(document, 1).format.indentLeft, 360) << "the level's indent";
  const std::vector<DocxRun>& runs = paragraphAt(document, 9).runs;
  // The space between the two styled runs stays a run of its own, since its look differs from both
  // neighbours.
  ASSERT_EQ(runs.size(), 5U);
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_FALSE(runs[1].italic);
  EXPECT_TRUE(runs[3].italic);
  EXPECT_FALSE(runs[3].bold);
  // Strong Alert sets only a colour and takes bold from its parent, so the character chain must be
  // followed just as the paragraph chain is.
  EXPECT_TRUE(runs[4].bold) << "through the chain of Strong";
  EXPECT_EQ(runs[4].color, std::optional<DocxRgb>(0xC00000));
}

}  // namespace
}  // namespace tessarel
