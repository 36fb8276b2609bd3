/*
 * Checks the overlay data of one PDF page as a plain value: when it counts as having annotations,
 * and what a copy with replaced lists keeps. No backend or run loop is needed, as the tests build
 * the data directly from small rectangle annotations.
 */
#include "app/services/measurement/pdf_page_overlay_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::pdf_page_overlay_data_test {
namespace {

// The geometry and paint are the same for every box; only the id differs.
std::shared_ptr<Annotation> box(const char* id) {
  return std::make_shared<RectangleAnnotation>(id, AnnotationPaint{}, Rect2D{0.1, 0.1, 0.2, 0.2});
}

// Each list is filled alone in turn, so a check that skipped one of the three would fail on its
// own labelled case.
TEST(PdfPageOverlayDataTest, AnyOfTheThreeListsGivesThePageAnnotations) {
  const struct {
    const char* label;
    PdfPageOverlayData page;
    bool has;
  } cases[] = {
      {"nothing", {.pdfPageId = "p"}, false},
      {"drawn only", {.pdfPageId = "p", .annotations = {box("d")}}, true},
      {"the agent's only", {.pdfPageId = "p", .agentAnnotations = {box("a")}}, true},
      {"index annotations only", {.pdfPageId = "p", .indexAnnotations = {box("i")}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.page.hasAnnotations(), c.has);
  }
}

TEST(PdfPageOverlayDataTest, ACopyWithTwoEmptyListsKeepsEverythingElse) {
  const PdfPageOverlayData page{.pdfPageId = "p1",
                                .scaleDenominator = 100,
                                .paperFormat = "A1",
                                .annotations = {box("d")},
                                .resultId = "r1",
                                .agentAnnotations = {box("a")},
                                .agentResultId = "r2",
                                .indexAnnotations = {box("i"), box("c")},
                                .cadAnnotationIds = {"c"}};
  const PdfPageOverlayData copy = page.copyWith({}, {});
  EXPECT_TRUE(copy.annotations.empty());
  EXPECT_TRUE(copy.agentAnnotations.empty());
  EXPECT_TRUE(copy.hasAnnotations()) << "the index annotations stay";
  EXPECT_EQ(copy.pdfPageId, "p1");
  EXPECT_EQ(copy.scaleDenominator, 100);
  EXPECT_EQ(copy.paperFormat, "A1");
  EXPECT_EQ(copy.resultId, "r1");
  EXPECT_EQ(copy.agentResultId, "r2");
  // The lists hold shared pointers, which compare by address, so this passes only if the copy
  // shares the annotation objects instead of cloning them.
  EXPECT_EQ(copy.indexAnnotations, page.indexAnnotations);
  EXPECT_EQ(copy.cadAnnotationIds, page.cadAnnotationIds);
  EXPECT_EQ(page.annotations.size(), 1U) << "the record itself is unchanged";

  const std::shared_ptr<Annotation> drawn = box("n");
  // The agent's list is the first argument and the drawn list the second. Swapped arguments would
  // still compile, and the two checks below tell them apart.
  const PdfPageOverlayData saved = page.copyWith({}, {drawn});
  EXPECT_EQ(saved.annotations, PdfPageOverlayData::AnnotationList{drawn});
  EXPECT_TRUE(saved.agentAnnotations.empty());
}

}  // namespace
}  // namespace tessarel::pdf_page_overlay_data_test
