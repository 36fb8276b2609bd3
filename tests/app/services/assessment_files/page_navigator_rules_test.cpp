/*
 * Verifies the decisions behind a page navigator: its width classes, the pixel size of thumbnails,
 * what can be done with each kind of file, and the labels it shows. A file is first reduced to a
 * PageNavigatorFileKind, which later rules use to choose between pages and sheets and between two
 * sources for the page count. Labels and file lookup have defined fallbacks for missing names,
 * indexes outside the list and unknown ids.
 */
#include "app/services/assessment_files/page_navigator_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel::page_navigator_rules_test {
namespace {

// The stored object is created only when a content type or a key is given; otherwise the file has
// none and its kind must come from the name. The preview is independent of that and can exist
// without a stored object.
std::shared_ptr<AssessmentFile> pageNavigatorRulesFileNamed(std::optional<std::string> name,
                                                            std::optional<std::string> contentType = {},
                                                            std::string key = "", bool withPreview = false,
                                                            std::string id = "f1") {
  std::shared_ptr<S3Object> object;
  if (contentType || !key.empty()) {
    object = std::make_shared<S3Object>(std::nullopt, "bucket", key);
    object->contentType = contentType;
  }
  auto file = std::make_shared<AssessmentFile>(object, id, name);
  if (withPreview) file->previewFile = std::make_shared<S3Object>(std::nullopt, "bucket", "preview.pdf");
  return file;
}

// The three flags are checked as a set: a narrower class also sets the flags of the wider ones.
TEST(PageNavigatorRules, WidthClassesAreStrictAndEachImpliesTheNext) {
  struct Case {
    double width;
    PageNavigatorWidth expected;
  };
  // The limits are 64, 112 and 180, and a width equal to a limit is already outside that class:
  // 63.9 sets all three flags, 64 only the last two, and 180 none.
  const Case cases[] = {
      {0, {true, true, true}},      {63.9, {true, true, true}},    {64, {false, true, true}},
      {111.9, {false, true, true}}, {112, {false, false, true}},   {179.9, {false, false, true}},
      {180, {false, false, false}}, {1280, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(PageNavigatorRules::widthFor(c.width), c.expected);
    // wide() has to agree with the last limit, so it is true from 180 on, where no flag is set.
    EXPECT_EQ(PageNavigatorRules::widthFor(c.width).wide(), c.width >= 180);
  }
}

TEST(PageNavigatorRules, AThumbnailFitsItsCellKeepingItsShapeAndNeverPassesThreeHundredDpi) {
  struct Case {
    const char* label;
    // Page sizes are in points, 72 to the inch, and cell sizes in pixels.
    double pageWidth, pageHeight, cellWidth, cellHeight;
    ThumbnailPixels expected;
  };
  // The smallest of three scales wins: cell width over page width, cell height over page height,
  // and 300 / 72. For A4 these are about 0.252, 0.238 and 4.17, so the height decides and 595.28 *
  // 0.238 rounds to 141. The 72-point page would need a scale of 13.9 to fill its cell and stops
  // at 300 pixels. In the 0.2 cell both sides would round to 0 and are raised to 1.
  const Case cases[] = {
      {"A4 portrait in a 3:4 cell is held by its height", 595.28, 841.89, 150, 200, {141, 200}},
      {"A1 landscape is held by the cell's width", 2383.94, 1683.78, 150, 200, {150, 106}},
      {"a small page in a large cell stops at 300 dpi", 72, 72, 1000, 1000, {300, 300}},
      {"a tiny cell still renders a pixel", 595.28, 841.89, 0.2, 0.2, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PageNavigatorRules::thumbnailPixels(c.pageWidth, c.pageHeight, c.cellWidth, c.cellHeight), c.expected);
  }
  // A page or cell side that is zero or negative gives the default value, not the one-pixel
  // minimum.
  const ThumbnailPixels none{};
  EXPECT_EQ(PageNavigatorRules::thumbnailPixels(0, 100, 150, 200), none);
  EXPECT_EQ(PageNavigatorRules::thumbnailPixels(100, 100, 0, 200), none);
  EXPECT_EQ(PageNavigatorRules::thumbnailPixels(100, -1, 150, 200), none);
}

TEST(PageNavigatorRules, TheKindComesFromTheNameAndTheStoredObjectNotThePreview) {
  struct Case {
    const char* label;
    std::shared_ptr<AssessmentFile> file;
    SupportedFileType type;
    bool spreadsheet, paged, renderable;
  };
  // Paged and renderable are separate answers. Excel files are paged but not renderable, and csv
  // is a spreadsheet without being paged. A drawing is always paged in these rows but becomes
  // renderable only with a preview. The preview never changes the type: the image stays an image
  // although its preview is a PDF.
  const Case cases[] = {
      {"pdf", pageNavigatorRulesFileNamed("plans.pdf", "application/pdf", "k/plans.pdf"), SupportedFileType::pdf, false,
       true, true},
      {"pdf without an object", pageNavigatorRulesFileNamed("plans.pdf"), SupportedFileType::pdf, false, true, true},
      {"xlsx", pageNavigatorRulesFileNamed("rates.xlsx"), SupportedFileType::xlsx, true, true, false},
      {"xls", pageNavigatorRulesFileNamed("rates.xls"), SupportedFileType::xls, true, true, false},
      {"csv is a spreadsheet but not paged", pageNavigatorRulesFileNamed("rates.csv"), SupportedFileType::csv, true,
       false, false},
      {"cad without a preview", pageNavigatorRulesFileNamed("site.dwg"), SupportedFileType::cad, false, true, false},
      {"cad with a preview", pageNavigatorRulesFileNamed("site.dwg", {}, "", true), SupportedFileType::cad, false, true,
       true},
      {"a preview does not make an image paged", pageNavigatorRulesFileNamed("photo.jpg", {}, "", true),
       SupportedFileType::image, false, false, false},
      {"word", pageNavigatorRulesFileNamed("spec.docx"), SupportedFileType::docx, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const PageNavigatorFileKind kind = PageNavigatorRules::kindOf(*c.file);
    EXPECT_EQ(kind.type, c.type);
    EXPECT_EQ(kind.spreadsheet, c.spreadsheet);
    EXPECT_EQ(kind.paged, c.paged);
    EXPECT_EQ(kind.renderable, c.renderable);
  }
}

TEST(PageNavigatorRules, TheHeaderCountsTheStatesPagesWhenRenderableElseTheHosts) {
  const PageNavigatorFileKind pdf = PageNavigatorRules::kindOf(*pageNavigatorRulesFileNamed("a.pdf"));
  const PageNavigatorFileKind sheets = PageNavigatorRules::kindOf(*pageNavigatorRulesFileNamed("a.xlsx"));
  const PageNavigatorFileKind cad = PageNavigatorRules::kindOf(*pageNavigatorRulesFileNamed("a.dwg"));
  // The second argument is the state's count and the third the host's. A PDF is renderable, so 6
  // is shown; the workbook and the drawing without a preview are not, so they show the host's 3
  // and 4. The word "Sheets" follows from the spreadsheet flag.
  EXPECT_EQ(PageNavigatorRules::pagesHeaderLabel(pdf, PageNavigatorRules::displayedCount(pdf, 6, 2)), "Pages (6)");
  EXPECT_EQ(PageNavigatorRules::pagesHeaderLabel(sheets, PageNavigatorRules::displayedCount(sheets, 1, 3)),
            "Sheets (3)");
  EXPECT_EQ(PageNavigatorRules::pagesHeaderLabel(cad, PageNavigatorRules::displayedCount(cad, 1, 4)), "Pages (4)");
}

TEST(PageNavigatorRules, ThumbnailsTakeTrimmedNonBlankNamesAndSheetRowsTakeThemUnchanged) {
  // One padded name, one of spaces only and one empty, so that trimming and blank checks can be
  // told apart.
  const std::optional<std::vector<std::string>> names = std::vector<std::string>{"  Ground floor ", "   ", ""};
  EXPECT_EQ(PageNavigatorRules::thumbnailLabel(names, 0), "Ground floor");
  EXPECT_EQ(PageNavigatorRules::thumbnailLabel(names, 1), std::nullopt);
  EXPECT_EQ(PageNavigatorRules::thumbnailLabel(names, 2), std::nullopt);
  // An index past the end or below zero gives no label, the same as a blank name or a missing
  // list.
  EXPECT_EQ(PageNavigatorRules::thumbnailLabel(names, 3), std::nullopt);
  EXPECT_EQ(PageNavigatorRules::thumbnailLabel(names, -1), std::nullopt);
  EXPECT_EQ(PageNavigatorRules::thumbnailLabel(std::nullopt, 0), std::nullopt);

  EXPECT_EQ(PageNavigatorRules::sheetRowName(names, 0), "  Ground floor ");
  // A blank name is still an entry in the list and is shown as it stands. The numbered text
  // appears only when there is no entry, and it counts from one: index 3 becomes "Sheet 4".
  EXPECT_EQ(PageNavigatorRules::sheetRowName(names, 1), "   ");
  EXPECT_EQ(PageNavigatorRules::sheetRowName(names, 3), "Sheet 4");
  EXPECT_EQ(PageNavigatorRules::sheetRowName(std::nullopt, 0), "Sheet 1");
}

TEST(PageNavigatorRules, AFileWithoutANameIsUnnamedAndThisFileInTheQuestion) {
  const auto named = pageNavigatorRulesFileNamed("plans.pdf");
  const auto unnamed = pageNavigatorRulesFileNamed(std::nullopt);
  EXPECT_EQ(PageNavigatorRules::selectorTooltip(*named), "Select file: plans.pdf");
  // The two fallbacks differ on purpose of the text: a tooltip says "Unnamed file", while the
  // question reads "this file".
  EXPECT_EQ(PageNavigatorRules::selectorTooltip(*unnamed), "Select file: Unnamed file");
  EXPECT_EQ(PageNavigatorRules::deleteQuestion(*named), "Are you sure you want to delete \"plans.pdf\"?");
  EXPECT_EQ(PageNavigatorRules::deleteQuestion(*unnamed), "Are you sure you want to delete \"this file\"?");
  const auto csv = pageNavigatorRulesFileNamed("rates.csv");
  // The label part comes from the shared helper, so this checks the colon and the name after it,
  // not the label's wording.
  EXPECT_EQ(PageNavigatorRules::fileInformationTooltip(PageNavigatorRules::kindOf(*csv), *csv),
            FileTypeUtils::fileTypeLabel(SupportedFileType::csv) + ": rates.csv");
}

TEST(PageNavigatorRules, SelectingAnIdTakesTheFirstMatchElseTheOpenFile) {
  const auto open = pageNavigatorRulesFileNamed("open.pdf", {}, "", false, "f0");
  const auto first = pageNavigatorRulesFileNamed("a.pdf", {}, "", false, "f2");
  // Shares the id "f2" with the file before it. The comparison is by pointer, so returning this
  // one instead of the first match would fail.
  const auto second = pageNavigatorRulesFileNamed("b.pdf", {}, "", false, "f2");
  EXPECT_EQ(PageNavigatorRules::fileWithId({open, first, second}, "f2", open), first);
  // The fallback is returned even though it is not in the list that was searched.
  EXPECT_EQ(PageNavigatorRules::fileWithId({first, second}, "missing", open), open);
}

}  // namespace
}  // namespace tessarel::page_navigator_rules_test
