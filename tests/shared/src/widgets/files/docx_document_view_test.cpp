/*
 * Builds small DOCX packages in memory and checks them at two levels. The DocxPagesTest cases
 * parse a package, lay it out with DocxPages::layOut and inspect the resulting texts, boxes and
 * lines, whose positions are in pixels at 96 to the inch, so 15 twips make one pixel. The
 * DocxDocumentViewTest cases hand the bytes to the widget and run the main loop until it has
 * settled, then check the visible page, the number of parses and the log. The helpers at the top
 * assemble the XML, embed a font, and read measurements back from Pango.
 */
#include "shared/src/widgets/files/docx_document_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/files/private_temp_directory.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/services/files/docx_document.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/files/docx_pages.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/hostile_files.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Bytes = DocxDocumentView::Bytes;
using Parts = std::vector<ZipArchiveEntry>;

// Every root element written here declares these prefixes, because a prefix without a declaration
// is an error in namespaced XML.
constexpr const char* kNamespaces = "xmlns:w=\"w\" xmlns:r=\"r\" xmlns:a=\"a\" xmlns:wp=\"wp\"";
constexpr const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// Used twice: to obscure the stored face and as the w:fontKey in the font table. Both must be the
// same key, or the face would not be restored to a readable font.
constexpr const char* kFontKey = "{6C2E3A41-9B1D-4F7E-A5C3-0D8E2F14B9A7}";

// `body` is raw XML for the inside of w:body. The main part is added last, after any parts the
// caller passes, such as relationships, footers, media and fonts.
Bytes docxBytes(const std::string& body, Parts parts = {}) {
  parts.push_back(test::xmlEntry(
      "word/document.xml", std::string("<w:document ") + kNamespaces + "><w:body>" + body + "</w:body></w:document>"));
  return ZipArchive::encode(parts, 0);
}

std::shared_ptr<const Bytes> docx(const std::string& body, Parts parts = {}) {
  return std::make_shared<const Bytes>(docxBytes(body, std::move(parts)));
}

// `text` goes into the XML as it is, so it must hold no markup characters such as & or <.
// `properties` is raw XML for w:pPr. The xml:space attribute keeps spaces at the ends of the text.
std::string paragraph(const std::string& text, const std::string& properties = {}) {
  return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// A file that cannot be opened gives an empty vector, because the iterator over a failed stream is
// at its end at once. Callers use that to skip the font or the whole test.
Bytes fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document whose text is set in a font it embeds, obfuscated, under a family no system has.
Parts embeddedMonoFont(const Bytes& face) {
  Bytes stored = face;
  // The scheme XORs the start of the file with the key, so the same call both obscures and
  // restores. Here it turns the plain face into the stored form.
  DocxDocument::deobfuscateFont(stored, kFontKey);
  return {
      test::xmlEntry("word/fontTable.xml", std::string("<w:fonts ") + kNamespaces +
                                               "><w:font w:name=\"Tender Mono Fixture\"><w:embedRegular r:id=\"rF\" "
                                               "w:fontKey=\"" +
                                               kFontKey + "\"/></w:font></w:fonts>"),
      test::xmlEntry("word/_rels/fontTable.xml.rels",
                     "<Relationships><Relationship Id=\"rF\" Target=\"fonts/font1.odttf\"/></Relationships>"),
      {"word/fonts/font1.odttf", false, std::move(stored)}};
}

std::string monoRun(const std::string& text) {
  return "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Tender Mono Fixture\"/></w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
}

int firstLineWidth(PangoLayout* layout) {
  PangoRectangle logical{};
  pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
  return logical.width;
}

// Reports the family of the font chosen for the first run, not the one the document asked for, so
// a fallback is visible. A first line without a run gives an empty string.
std::string firstFontFamily(PangoLayout* layout) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
  std::string family;
  if (run) {
    PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
    // The name belongs to the description, so it is copied into the string before the description
    // is freed.
    family = pango_font_description_get_family(description);
    pango_font_description_free(description);
  }
  pango_layout_iter_free(iter);
  return family;
}

bool defaultFontMapHas(const std::string& family) {
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || family == pango_font_family_get_name(families[i]);
  // Only the array is the caller's to free; the families in it belong to the font map.
  g_free(families);
  return found;
}

// Counts the directories that hold embedded faces on disk. Tests compare it with a count taken at
// their start and not with zero, so directories already there do not matter.
std::size_t fontDirectories() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(privateTempDirectory())) {
    count += entry.path().filename().string().starts_with("docx-fonts-") ? 1 : 0;
  }
  return count;
}

// A section's properties stand in its last paragraph, here "end", and those of the last section at
// the end of the body. The first section gives three pages: "one", then "two" after the page
// break, then "three" with "end". The third page therefore has three texts with the footer, the
// other two have two each.
TEST(DocxPagesTest, PagesTakeEachSectionsSizeAndBreakAtPageAndSectionBreaksAndOverflow) {
  const std::string footer = std::string("<w:ftr ") + kNamespaces + ">" + paragraph("Footer text") + "</w:ftr>";
  std::string overflowing;
  // The landscape page is about 794 px high, which leaves about 698 px between its 48 px margins.
  // Eighty lines of 11 pt text need well over 1100 px, so this section takes at least two pages
  // and the total is at least five.
  for (int i = 0; i < 80; ++i) overflowing += paragraph("Line " + std::to_string(i) + " of the schedule");
  const Bytes bytes = docxBytes(
      paragraph("one") + "<w:p><w:r><w:br w:type=\"page\"/><w:t>two</w:t></w:r></w:p>" +
          paragraph("three", "<w:pageBreakBefore/>") +
          paragraph("end", "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rF\"/></w:sectPr>") + overflowing +
          "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/><w:pgMar w:top=\"720\" w:bottom=\"720\" w:left=\"720\" "
          "w:right=\"720\"/></w:sectPr>",
      {test::xmlEntry("word/_rels/document.xml.rels",
                      "<Relationships><Relationship Id=\"rF\" Target=\"footer1.xml\"/></Relationships>"),
       test::xmlEntry("word/footer1.xml", footer)});
  const std::shared_ptr<DocxPages> laid = DocxPages::layOut(DocxDocument::parse(bytes));
  const auto& pages = laid->pages();
  ASSERT_GE(pages.size(), 5U) << "three pages of the first section, then the landscape one overflowing";
  for (std::size_t i = 0; i < 3; ++i) {
    // 11906 twips / 15 = 793.7 px and 16838 / 15 = 1122.5 px.
    EXPECT_NEAR(pages[i].width, 793.7, 0.1) << "A4 when the section says nothing";
    EXPECT_NEAR(pages[i].height, 1122.5, 0.1);
    EXPECT_EQ(pages[i].texts.size(), i == 2 ? 3U : 2U) << "the page's text and the section's footer on page " << i + 1;
  }
  EXPECT_NEAR(pages[3].width, 1122.5, 0.1);
  EXPECT_GT(pages[3].width, pages[3].height) << "landscape";
  EXPECT_NEAR(pages[3].texts.front().y, 48.0, 0.1) << "the top margin of 720 twips";
  EXPECT_NEAR(pages[0].texts.front().x, 96.0, 0.1) << "1440 twips of margin";
  for (const DocxPages::Page& page : pages) {
    for (const DocxPages::Text& text : page.texts) EXPECT_LE(text.y, page.height);
  }
}

// A split paragraph is laid out once. Each page holds a text that refers to the same layout and
// shows a band of it, given by clipTop and clipHeight, so the bands must join without a gap or an
// overlap.
TEST(DocxPagesTest, AParagraphTallerThanAPageGoesOnOverTheNextBetweenItsLines) {
  std::string words;
  for (int i = 0; i < 1500; ++i) words += "partition ";
  const std::shared_ptr<DocxPages> laid =
      DocxPages::layOut(DocxDocument::parse(docxBytes(paragraph("Before") + paragraph(words) + paragraph("After"))));
  const auto& pages = laid->pages();
  ASSERT_GE(pages.size(), 2U);
  ASSERT_GE(pages[0].texts.size(), 2U);
  const DocxPages::Text& head = pages[0].texts[1];
  EXPECT_EQ(head.clipTop, 0);
  EXPECT_GT(head.clipHeight, 0);
  // 1122.5 is the page height and 96 the bottom margin; half a pixel is left for rounding.
  EXPECT_LE(head.y + head.clipHeight, 1122.5 - 96 + 0.5) << "no line passes the bottom margin";
  const DocxPages::Text& tail = pages[1].texts[0];
  EXPECT_EQ(tail.layout, head.layout);
  EXPECT_NEAR(tail.clipTop, head.clipHeight, 0.01) << "the next page goes on from the first line that did not fit";
  // y is where the top of the whole layout would be, which lies above the page for a continued
  // paragraph. If the first page showed 900 px, clipTop is 900 and y is 96 - 900 = -804, so the
  // first visible line starts at 96.
  EXPECT_NEAR(tail.y + tail.clipTop, 96, 0.5) << "at the next page's top margin";
  const DocxPages::Text& after = pages.back().texts.back();
  EXPECT_EQ(std::string(pango_layout_get_text(after.layout)), "After");
}

// The columns are 100, 200 and 100 px wide. Boxes come row by row: "Item" across two columns,
// "Qty" which starts the vertical merge, then "1" and "Door". A w:vMerge without a value continues
// the cell above, so the last cell adds height to box 1 and no box of its own.
TEST(DocxPagesTest, TableCellsSpanTheirGridColumnsAndMergedCellsTheirRows) {
  const std::shared_ptr<DocxPages> laid = DocxPages::layOut(DocxDocument::parse(
      docxBytes("<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol "
                "w:w=\"1500\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"1500\"/></w:tblGrid>"
                "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:shd w:fill=\"D9E2F3\"/></w:tcPr>" +
                paragraph("Item") + "</w:tc><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr>" + paragraph("Qty") +
                "</w:tc></w:tr>"
                "<w:tr><w:tc>" +
                paragraph("1") + "</w:tc><w:tc>" + paragraph("Door") +
                "</w:tc><w:tc><w:tcPr><w:vMerge/>"
                "</w:tcPr><w:p/></w:tc></w:tr></w:tbl>")));
  const auto& boxes = laid->pages().at(0).boxes;
  ASSERT_EQ(boxes.size(), 4U) << "the continued cell draws no box of its own";
  EXPECT_NEAR(boxes[0].width, 300, 0.01) << "two grid columns of 1500 and 3000 twips";
  EXPECT_EQ(boxes[0].fill, std::optional<std::uint32_t>(0xD9E2F3));
  EXPECT_FALSE(boxes[0].outlined) << "its borders are lines of their own";
  // One line for the top of each of the two cells in the first row.
  EXPECT_EQ(laid->pages()[0].lines.size(), 2U) << "the table sets only its top";
  EXPECT_NEAR(boxes[1].x, boxes[0].x + 300, 0.01);
  EXPECT_NEAR(boxes[1].height, boxes[0].height + boxes[2].height, 0.01) << "the merged cell spans both rows";
  EXPECT_NEAR(boxes[2].width, 100, 0.01);
  EXPECT_NEAR(boxes[3].x, boxes[2].x + 100, 0.01);
}

// Border sizes are in eighths of a point, so a size of sz is sz / 8 * 96 / 72 = sz / 6 pixels: 24
// gives 4 px and 12 gives 2 px. A side set on the cell wins, then the table's outer border on an
// outer edge or its inside border between cells.
TEST(DocxPagesTest, EachSideOfACellTakesItsOwnBorderElseTheTablesWidthAndStyle) {
  // With empty `borders` the cell sets no side itself and takes all of them from the table.
  const auto cell = [](const std::string& borders, const std::string& text) {
    return "<w:tc><w:tcPr><w:tcBorders>" + borders + "</w:tcBorders></w:tcPr>" + paragraph(text) + "</w:tc>";
  };
  const std::shared_ptr<DocxPages> laid = DocxPages::layOut(DocxDocument::parse(docxBytes(
      "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"8\"/><w:left w:val=\"nil\"/><w:bottom "
      "w:val=\"double\" w:sz=\"4\"/><w:right w:val=\"none\" w:sz=\"0\"/><w:insideH w:val=\"dashed\" w:sz=\"12\"/>"
      "<w:insideV w:val=\"dotted\" w:sz=\"2\"/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
      "<w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr>" +
      cell("<w:left w:val=\"single\" w:sz=\"24\"/>", "Item") + cell("", "Qty") + "</w:tr><w:tr>" +
      cell("<w:top w:val=\"nil\"/>", "Door") + cell("", "2") + "</w:tr></w:tbl>")));
  using Stroke = DocxPages::Stroke;
  struct Side {
    Stroke stroke;
    double width;
    bool level;
  };
  // Each cell's top, bottom, left and right in turn, the sides without a border left out.
  const std::vector<Side> expected = {
      {Stroke::kSolid, 8 / 6.0, true},   {Stroke::kDashed, 2, true},       {Stroke::kSolid, 4, false},
      {Stroke::kDotted, 2 / 6.0, false}, {Stroke::kSolid, 8 / 6.0, true},  {Stroke::kDashed, 2, true},
      {Stroke::kDotted, 2 / 6.0, false}, {Stroke::kDouble, 4 / 6.0, true}, {Stroke::kDotted, 2 / 6.0, false},
      {Stroke::kDashed, 2, true},        {Stroke::kDouble, 4 / 6.0, true}, {Stroke::kDotted, 2 / 6.0, false}};
  const std::vector<DocxPages::Line>& lines = laid->pages().at(0).lines;
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].stroke, expected[i].stroke);
    EXPECT_NEAR(lines[i].width, expected[i].width, 0.001);
    EXPECT_EQ(lines[i].y1 == lines[i].y2, expected[i].level);
  }
  EXPECT_NEAR(lines[0].x2 - lines[0].x1, 200, 0.01) << "a cell of 3000 twips";
  EXPECT_NEAR(lines[3].x1, lines[0].x2, 0.01) << "the first cell's right side";
  EXPECT_NEAR(lines[7].y1, lines[2].y2 + (lines[8].y2 - lines[8].y1), 0.01) << "the bottom row's bottom";
}

// With "exact" and "atLeast" the value is in twips, so 360 gives 24 px and 600 gives 40 px. 150
// twips are 10 px: "exact" squeezes the line to that, while "atLeast" leaves the taller line of
// the font. With "auto" the value counts in 240ths of a line, so 480 sets no fixed pitch.
TEST(DocxPagesTest, ExactAndLeastLineSpacingSetTheLinePitch) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "partition ";
  struct Case {
    std::string rule;
    int twips;
    double pitch;  // 0: the font's own line
  };
  const std::vector<Case> cases = {
      {"exact", 360, 24}, {"exact", 150, 10}, {"atLeast", 600, 40}, {"atLeast", 150, 0}, {"auto", 480, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule + " " + std::to_string(c.twips));
    const std::shared_ptr<DocxPages> laid = DocxPages::layOut(DocxDocument::parse(docxBytes(
        paragraph(words, "<w:spacing w:line=\"" + std::to_string(c.twips) + "\" w:lineRule=\"" + c.rule + "\"/>"))));
    PangoLayout* layout = laid->pages().at(0).texts.at(0).layout;
    const int lines = pango_layout_get_line_count(layout);
    // The words must wrap, as the pitch cannot be judged from a line or two.
    ASSERT_GT(lines, 2);
    int height = 0;
    pango_layout_get_pixel_size(layout, nullptr, &height);
    if (c.pitch > 0) {
      // The tolerance is one pixel per line, since the height is read in whole pixels.
      EXPECT_NEAR(height, lines * c.pitch, lines);
    } else {
      // 11 pt is about 14.7 px, so a line of the font's own height is above 14 px.
      EXPECT_GT(height, lines * 14) << "at least the 11 pt font's own line";
    }
  }
}

// Extents are in EMU, 914400 to the inch, so each picture takes 96 x 48 px. Both relationships
// exist, but only the first leads to a PNG; the bytes of the second are no picture that can be
// shown, and it must still keep its place in the line.
TEST(DocxPagesTest, APictureStandsInItsLineBetweenTheWordsAroundIt) {
  const auto picture = [](const std::string& id) {
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData><a:blip "
           "r:embed=\"" +
           id + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
  };
  const std::shared_ptr<DocxPages> laid = DocxPages::layOut(DocxDocument::parse(docxBytes(
      "<w:p><w:r><w:t xml:space=\"preserve\">Before </w:t></w:r>" + picture("rP") +
          "<w:r><w:t xml:space=\"preserve\"> after</w:t></w:r>" + picture("rX") + "</w:p>",
      {test::xmlEntry("word/_rels/document.xml.rels",
                      "<Relationships><Relationship Id=\"rP\" Target=\"media/image1.png\"/><Relationship Id=\"rX\" "
                      "Target=\"media/image2.emf\"/></Relationships>"),
       {"word/media/image1.png", false, test::solidPng(96, 48, 0x2E7D32FF)},
       {"word/media/image2.emf", false, Bytes(64, 1)}})));
  const DocxPages::Page& page = laid->pages().at(0);
  ASSERT_EQ(page.texts.size(), 1U) << "one paragraph, one layout";
  PangoLayout* layout = page.texts[0].layout;
  EXPECT_EQ(pango_layout_get_line_count(layout), 1) << "the words and pictures share the line";
  ASSERT_EQ(page.boxes.size(), 2U);
  const DocxPages::Box& shown = page.boxes[0];
  EXPECT_EQ(shown.picture, 0);
  EXPECT_NEAR(shown.width, 96, 0.01);
  EXPECT_NEAR(shown.height, 48, 0.01);
  EXPECT_GT(shown.x, page.texts[0].x + 30) << "after the word before it";
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  // The picture is taller than a line of text, so room for it has to be part of the layout.
  // Otherwise it would overlap the lines around it.
  EXPECT_GE(height, 48) << "the line is as high as the picture";
  EXPECT_GE(shown.y, page.texts[0].y - 0.5);
  EXPECT_LE(shown.y + shown.height, page.texts[0].y + height + 0.5);
  const DocxPages::Box& placeholder = page.boxes[1];
  EXPECT_TRUE(placeholder.placeholder) << "a picture of another kind draws as its outlined box";
  EXPECT_GT(placeholder.x, shown.x + shown.width + 20) << "after the words that follow the first";
  EXPECT_NEAR(placeholder.y + placeholder.height, shown.y + shown.height, 0.5) << "both on the baseline";
}

// Eight letters i and eight letters W are equally wide only in a monospaced face, so equal widths
// show that the embedded font is really used for measuring. The same text without the font must
// come out unequal, which shows that the first result did not come from the fallback.
TEST(DocxPagesTest, AnEmbeddedFontMeasuresTheTextInItWhileTheAppsFontMapNeverListsIt) {
  const Bytes face = fileBytes(kMonoFont);
  if (face.empty()) GTEST_SKIP() << kMonoFont << " is not installed";
  const std::size_t before = fontDirectories();
  {
    const std::shared_ptr<DocxPages> laid = DocxPages::layOut(
        DocxDocument::parse(docxBytes(monoRun("iiiiiiii") + monoRun("WWWWWWWW"), embeddedMonoFont(face))));
    ASSERT_EQ(laid->pages().size(), 1U);
    const auto& texts = laid->pages()[0].texts;
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(firstFontFamily(texts[0].layout), "Tender Mono Fixture");
    EXPECT_EQ(firstLineWidth(texts[0].layout), firstLineWidth(texts[1].layout)) << "a monospaced face";
    EXPECT_EQ(fontDirectories(), before + 1);
  }
  EXPECT_FALSE(defaultFontMapHas("Tender Mono Fixture"));
  EXPECT_EQ(fontDirectories(), before) << "the faces' files go with the pages";
  const std::shared_ptr<DocxPages> fallback =
      DocxPages::layOut(DocxDocument::parse(docxBytes(monoRun("iiiiiiii") + monoRun("WWWWWWWW"))));
  const auto& texts = fallback->pages()[0].texts;
  EXPECT_LT(firstLineWidth(texts[0].layout), firstLineWidth(texts[1].layout)) << "without it, a proportional fallback";
}

// Six hundred equal bytes are no font file. The layout must fail with the font's name in the
// message and must also remove the directory it made for the faces.
TEST(DocxPagesTest, AFontThatCannotBeRegisteredFailsTheLayout) {
  const std::size_t before = fontDirectories();
  try {
    (void)DocxPages::layOut(DocxDocument::parse(docxBytes(monoRun("x"), embeddedMonoFont(Bytes(600, 7)))));
    ADD_FAILURE() << "laid out";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Tender Mono Fixture"), std::string::npos) << error.what();
  }
  EXPECT_EQ(fontDirectories(), before);
}

// The CRC-32 that PNG uses, taken bit by bit from `from` to the end. 0U - (crc & 1U) is all ones
// when the lowest bit is set and zero otherwise, so the polynomial is applied only in the first
// case.
std::uint32_t pngCrc(const Bytes& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

void pngChunk(Bytes& png, const std::string& type, const Bytes& data) {
  const auto put = [&](std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(value >> shift));
  };
  put(static_cast<std::uint32_t>(data.size()));
  // Taken after the length was written: the checksum of a PNG chunk covers its type and data but
  // not its length.
  const std::size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  put(pngCrc(png, start));
}

// A PNG whose header states 10000 × 5000 pixels: a few bytes that would decode to 200 MB.
Bytes hugePng() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  pngChunk(png, "IHDR", {0, 0, 0x27, 0x10, 0, 0, 0x13, 0x88, 8, 2, 0, 0, 0});
  pngChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  pngChunk(png, "IEND", {});
  return png;
}

// The drawing itself is only 96 x 48 px on the page. What counts is the size stated in the file:
// 10000 × 5000 is 50,000,000 pixels, past the bound of 40,000,000 named in the message.
TEST(DocxPagesTest, APicturePastItsPixelBoundFailsTheLayout) {
  const Bytes bytes = docxBytes(
      "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:blip r:embed=\"rP\"/></wp:inline>"
      "</w:drawing></w:r></w:p>",
      {test::xmlEntry("word/_rels/document.xml.rels",
                      "<Relationships><Relationship Id=\"rP\" Target=\"media/huge.png\"/></Relationships>"),
       {"word/media/huge.png", false, hugePng()}});
  try {
    (void)DocxPages::layOut(DocxDocument::parse(bytes));
    ADD_FAILURE() << "laid out";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("more than 40000000 pixels"), std::string::npos) << error.what();
  }
}

// The theme is applied to the whole screen and so outlives a test. SetUp fixes the light one, and
// TearDown applies the default options again for whatever runs next.
class DocxDocumentViewTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
  }
  void TearDown() override {
    window_.hide();
    (void)ThemeStyleProvider::applyToScreen({});
  }

  // The view must go before the fixture's window does, which holds for the local views of the
  // tests. The window is wide by default because one test measures pages over 1000 px.
  void showInWindow(Gtk::Widget& view, int width = 1280) {
    window_.add(view);
    window_.set_default_size(width, 800);
    window_.show_all();
    test::pumpEvents();
  }

  // Declared before window_ so that GTK is initialised when the window is constructed.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
};

TEST_F(DocxDocumentViewTest, WhatCannotBeRenderedShowsTheFailureCentredAndLogsIt) {
  test::startRecordingLogs();
  std::string tooMany;
  // The comparison includes the bound, so the body has one block more than is allowed.
  for (std::size_t i = 0; i <= DocxDocument::kMaxBlocks; ++i) tooMany += "<w:p/>";
  const std::vector<std::pair<std::string, std::shared_ptr<const Bytes>>> cases = {
      {"legacy .doc", std::make_shared<const Bytes>(Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})},
      {"no DOCX", std::make_shared<const Bytes>(Bytes{'h', 'e', 'l', 'l', 'o'})},
      {"past a bound", docx(tooMany)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    // Remembers how many records there were, so that only the lines logged by this case are
    // counted.
    const std::size_t logged = AppLoggingService::instance().bufferedRecords().size();
    DocxDocumentView view(bytes);
    Gtk::Window window;
    window.add(view);
    window.show_all();
    // The wait is long because the last case has to build and parse a document up to its block
    // limit.
    ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }, std::chrono::seconds(60)));
    EXPECT_EQ(view.get_visible_child_name(), "error");
    auto* error = test::findWidgetAs<Gtk::Label>(view, "docx_document_view_error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error->get_text()), "This document could not be rendered.");
    EXPECT_EQ(error->get_halign(), Gtk::ALIGN_CENTER);
    EXPECT_EQ(error->get_valign(), Gtk::ALIGN_CENTER);
    const std::vector<std::string> lines = test::logLines(logged);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].starts_with("error Failed to render DOCX document: ")) << lines[0];
    // The condition is never true, so this just runs the loop for 100 ms, time in which a retry
    // would start and raise the count.
    test::runLoopUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(view.parses(), 1) << "nothing is retried";
  }
}

// The view compares the pointer and not the content: the same shared bytes start nothing, while a
// copy with equal content is parsed again.
TEST_F(DocxDocumentViewTest, TheSameBytesParseNothingAndNewBytesOfEqualContentParseAgain) {
  auto bytes = docx(paragraph("Door schedule"));
  DocxDocumentView view(bytes);
  showInWindow(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }));
  view.update(bytes);
  EXPECT_EQ(view.parses(), 1);
  EXPECT_EQ(view.get_visible_child_name(), "document");
  view.update(std::make_shared<const Bytes>(*bytes));
  // Checked without running the loop: the count rises and the pending page appears when a parse
  // starts, not when it ends.
  EXPECT_EQ(view.parses(), 2);
  EXPECT_EQ(view.get_visible_child_name(), "pending") << "the progress ring while they are parsed";
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }));
  EXPECT_EQ(view.pageCount(), 1U);
}

// The old document has two pages and the new one has one, so the page count tells which of them is
// shown.
TEST_F(DocxDocumentViewTest, BytesReplacedWhileParsingShowOnlyTheNewOnes) {
  DocxDocumentView view(docx(paragraph("old") + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"));
  view.update(docx(paragraph("new")));
  showInWindow(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }));
  // Leaves time for a late result of the first parse, which must not replace the new pages.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(view.pageCount(), 1U);
}

std::string pngPicture() {
  // The extent is 192 x 96 px, twice the size of the 96 x 48 image it is used with, so the picture
  // is also scaled.
  return "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Site photo "
         "</w:t></w:r><w:r><w:drawing><wp:inline><wp:extent cx=\"1828800\" "
         "cy=\"914400\"/><a:graphic><a:graphicData><a:blip r:embed=\"rP\"/></a:graphicData></a:graphic></wp:inline>"
         "</w:drawing></w:r><w:r><w:t xml:space=\"preserve\"> in its line</w:t></w:r></w:p>";
}

TEST_F(DocxDocumentViewTest, PagesStandInOneColumnAtTheirAspectInTheLightAndDarkThemes) {
  const Bytes face = fileBytes(kMonoFont);
  // Without the font file the document is still built, and the mono line falls back to another
  // face. Nothing checked below depends on it.
  Parts parts = face.empty() ? Parts{} : embeddedMonoFont(face);
  parts.push_back(
      test::xmlEntry("word/_rels/document.xml.rels",
                     "<Relationships><Relationship Id=\"rP\" Target=\"media/image1.png\"/></Relationships>"));
  parts.push_back({"word/media/image1.png", false, test::solidPng(96, 48, 0x2E7D32FF)});
  // Makes three pages. The first ends at the page break. "Landscape" stands on the second, and its
  // empty w:sectPr closes the first section at the default portrait size. "Wide page" then falls
  // under the section at the end of the body, which is 16838 x 11906 twips and so landscape.
  auto bytes =
      docx(paragraph("Scope of works", "<w:pStyle w:val=\"Heading1\"/><w:jc w:val=\"center\"/>") +
               "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr><w:t>Level 2 fit-out</w:t></w:r><w:r><w:rPr>"
               "<w:color w:val=\"C00000\"/></w:rPr><w:t xml:space=\"preserve\"> explicit red</w:t></w:r></w:p>" +
               monoRun("Embedded mono text") + pngPicture() +
               "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"12\"/><w:bottom w:val=\"double\" "
               "w:sz=\"6\"/><w:insideH w:val=\"dashed\" w:sz=\"4\"/><w:insideV w:val=\"dotted\" w:sz=\"8\"/>"
               "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol "
               "w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:shd "
               "w:fill=\"D9E2F3\"/></w:tcPr>" +
               paragraph("Door schedule") + "</w:tc></w:tr><w:tr><w:tc>" + paragraph("Lever") + "</w:tc><w:tc>" +
               paragraph("12") + "</w:tc></w:tr></w:tbl>" +
               "<w:p><w:r><w:br w:type=\"page\"/><w:t>Second page</w:t></w:r></w:p>" +
               paragraph("Landscape", "<w:sectPr/>") + paragraph("Wide page") +
               "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr>",
           parts);
  DocxDocumentView view(bytes);
  showInWindow(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.settled(); }));
  ASSERT_EQ(view.pageCount(), 3U);
  test::pumpEvents();
  auto* first = test::findWidgetByName(view, "docx_document_view_page_1");
  auto* third = test::findWidgetByName(view, "docx_document_view_page_3");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  // The pages get their final width only in a later layout, so the loop runs until the first one
  // fills the 1280 px window.
  ASSERT_TRUE(test::runLoopUntil([&] { return first->get_allocated_width() > 1000; }));
  EXPECT_EQ(first->get_allocated_width(), third->get_allocated_width()) << "each as wide as the view";
  // A page's height follows from its width: at 1200 px wide, a portrait page is about 1697 px high
  // and the landscape one about 849 px.
  EXPECT_NEAR(static_cast<double>(first->get_allocated_height()) / first->get_allocated_width(), 16838.0 / 11906.0,
              0.01);
  EXPECT_NEAR(static_cast<double>(third->get_allocated_height()) / third->get_allocated_width(), 11906.0 / 16838.0,
              0.01);
  EXPECT_EQ(view.colors().paper, 0xFFFFFFU);
  ASSERT_TRUE(test::waitForPaintedFrame(view));
  (void)test::saveScreenshot(window_, "docx_document_view_light_1280.png");
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // Read right after the theme is applied, with no new document and no run of the loop, so the
  // view has to follow the theme by itself.
  EXPECT_NE(view.colors().paper, 0xFFFFFFU) << "the dark viewing theme, switched live";
  EXPECT_NE(view.colors().automatic, 0x000000U);
  ASSERT_TRUE(test::waitForPaintedFrame(view));
  (void)test::saveScreenshot(window_, "docx_document_view_dark_1280.png");
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
  window_.resize(800, 800);
  // After the window shrinks the pages must shrink too, not keep their old width and run past the
  // edge.
  ASSERT_TRUE(test::runLoopUntil([&] { return first->get_allocated_width() < 800; }));
  ASSERT_TRUE(test::waitForPaintedFrame(view));
  (void)test::saveScreenshot(window_, "docx_document_view_light_800.png");
}

// The view goes right after its construction, before the loop can deliver a result. The loop then
// runs for 200 ms so that a late result has the chance to arrive. No value can be checked here:
// touching the destroyed view would show as a crash or in a memory checker.
TEST_F(DocxDocumentViewTest, AViewDestroyedWhileParsingChangesNothingLater) {
  auto view = std::make_unique<DocxDocumentView>(docx(paragraph("gone")));
  view.reset();
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  SUCCEED() << "nothing touched the view after it went";
}

}  // namespace
}  // namespace tessarel
