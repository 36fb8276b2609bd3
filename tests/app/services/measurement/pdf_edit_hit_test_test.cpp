/*
 * Checks which annotation, or which handle of one, a point on a page touches. Annotations hold
 * fractions of the page while the point is in page pixels, so the expected places come from
 * multiplying by 1000 across and 500 down. Paths and lines are tested by their distance to a
 * segment, closed paths also by their inside, and ovals and rectangles by their box; the last test
 * covers the inside rule by itself.
 */
#include "app/services/measurement/pdf_edit_hit_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::pdf_edit_hit_test_test {
namespace {

// The sides differ so that swapping width and height would move the expected places.
constexpr Size2D kPage{1000, 500};
const AnnotationPaint kPaint{0xFFFF0000, 3, PaintStyle::stroke};

std::shared_ptr<Annotation> rectangle(std::string id, Rect2D rect) {
  return std::make_shared<RectangleAnnotation>(std::move(id), kPaint, rect);
}

TEST(PdfEditHitTestTest, ThePointsThatTakeAnAnnotationAndThoseThatDoNot) {
  // A triangle path from (100, 100) to (300, 100) to (300, 300) in pixels, open and closed.
  const std::vector<Point2D> triangle{{0.1, 0.2}, {0.3, 0.2}, {0.3, 0.6}};
  const auto open = std::make_shared<FreeformAnnotation>("open", kPaint, triangle, false);
  const auto closed = std::make_shared<FreeformAnnotation>("closed", kPaint, triangle, true);
  const auto line =
      std::make_shared<LinearAnnotation>("line", kPaint, AnnotationType::line, Point2D{0.5, 0.5}, Point2D{0.9, 0.5});
  const auto oval = std::make_shared<OvalAnnotation>("oval", kPaint, Rect2D{0.5, 0.1, 0.6, 0.2});
  const auto box = rectangle("box", {0.7, 0.7, 0.8, 0.8});
  const struct {
    const char* label;
    std::shared_ptr<Annotation> annotation;
    Point2D point;
    bool hit;
  } cases[] = {
      {"an open path's edge", open, {200, 110}, true},
      {"an open path's gap", open, {200, 200}, false},
      {"inside an open path", open, {260, 150}, false},
      {"a closed path's closing edge", closed, {200, 200}, true},
      {"inside a closed path", closed, {260, 150}, true},
      {"a line within 12", line, {700, 262}, true},
      {"a line beyond 12", line, {700, 262.5}, false},
      {"beyond a line's end", line, {913, 250}, false},
      {"an oval's box corner", oval, {501, 51}, true},
      {"a rectangle's inside", box, {750, 375}, true},
      {"12 left of a rectangle", box, {688, 375}, true},
      {"12 right of a rectangle is outside", box, {812, 375}, false},
      {"just inside right", box, {811.9, 375}, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // Each annotation is tested alone on the page, so no other one can take the point.
    const std::optional<std::size_t> hit = PdfEditHitTest::annotationAt({row.annotation}, kPage, row.point);
    EXPECT_EQ(hit.has_value(), row.hit);
  }
}

TEST(PdfEditHitTestTest, TheTopmostAnnotationAndTheSelectedOnesHandleWin) {
  const auto below = rectangle("below", {0.1, 0.1, 0.3, 0.3});
  const auto above = rectangle("above", {0.2, 0.2, 0.4, 0.4});
  // Later in the list means on top: (250, 125) lies in both boxes and the higher index wins, while
  // (150, 75) lies in the lower box alone.
  EXPECT_EQ(PdfEditHitTest::annotationAt({below, above}, kPage, {250, 125}), 1u);
  EXPECT_EQ(PdfEditHitTest::annotationAt({below, above}, kPage, {150, 75}), 0u);
  // The lower one's bottom-right corner lies inside the upper one.
  EXPECT_EQ(PdfEditHitTest::handleAt(below.get(), kPage, {305, 155}), 3);
  // This point is 20 pixels from the corner, too far for a handle, whereas the one before is about
  // 7 away.
  EXPECT_EQ(PdfEditHitTest::handleAt(below.get(), kPage, {320, 150}), std::nullopt);
  EXPECT_EQ(PdfEditHitTest::handleAt(nullptr, kPage, {300, 150}), std::nullopt);
  const auto oval = std::make_shared<OvalAnnotation>("oval", kPaint, Rect2D{0.1, 0.1, 0.3, 0.3});
  // Five points come back for an oval, the centre among them. This makes sure the next check does
  // test a point that exists.
  ASSERT_EQ(oval->toAbsoluteCoordinates(kPage).size(), 5u);
  EXPECT_EQ(PdfEditHitTest::handleAt(oval.get(), kPage, {200, 100}), std::nullopt) << "its centre is no handle";
  EXPECT_EQ(PdfEditHitTest::handleAt(oval.get(), kPage, {100, 50}), 0);
}

TEST(PdfEditHitTestTest, TheEvenOddRuleTellsInsideFromOutside) {
  const std::vector<Point2D> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PdfEditHitTest::pointInPolygon({5, 5}, square));
  EXPECT_FALSE(PdfEditHitTest::pointInPolygon({15, 5}, square));
  // A bow tie: its two side triangles are inside, the gaps above and below its crossing outside.
  const std::vector<Point2D> bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  // To the right of (1, 5) lie three edges, the two diagonals and the right side, an odd number,
  // so it is inside. To the right of (5, 1) there are two, so it is outside.
  EXPECT_TRUE(PdfEditHitTest::pointInPolygon({1, 5}, bowTie));
  EXPECT_FALSE(PdfEditHitTest::pointInPolygon({5, 1}, bowTie));
}

}  // namespace
}  // namespace tessarel::pdf_edit_hit_test_test
