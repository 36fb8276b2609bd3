/*
 * Checks which annotation on a photo a pointer position picks. Annotations are stored in
 * normalised image coordinates, the position is in pixels of the view area, and the photo is
 * fitted into that area, so a hit needs both sizes. The result is the index of the first
 * annotation in list order that lies within reach, or nothing.
 */
#include "app/services/measurement/agent_annotation_hit_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::agent_annotation_hit_test_test {
namespace {

// A 1000 by 1000 photo filling a 1000 by 1000 area, so that a normalised 0.001 is one pixel.
constexpr Size2D kSquare{1000, 1000};

std::shared_ptr<Annotation> line(Point2D from, Point2D to) {
  return std::make_shared<LinearAnnotation>("l", AnnotationPaint{}, AnnotationType::line, from, to);
}

std::shared_ptr<Annotation> rectangle(Rect2D box) {
  return std::make_shared<RectangleAnnotation>("r", AnnotationPaint{}, box);
}

std::shared_ptr<Annotation> freeform(std::vector<Point2D> points) {
  return std::make_shared<FreeformAnnotation>("f", AnnotationPaint{}, std::move(points), true);
}

std::shared_ptr<Annotation> oval(Rect2D box) { return std::make_shared<OvalAnnotation>("o", AnnotationPaint{}, box); }

struct HitCase {
  const char* name;
  std::vector<std::shared_ptr<Annotation>> annotations;
  Point2D position;
  // The index into this case's own list, empty when nothing is hit.
  std::optional<std::size_t> hit;
};

TEST(AgentAnnotationHitTest, FindsTheFirstAnnotationWithinTwelvePixels) {
  // The line runs along y 500 from x 100 to 900, and the box covers 200 to 400 both ways.
  const auto horizontal = line({0.1, 0.5}, {0.9, 0.5});
  const auto box = rectangle({0.2, 0.2, 0.4, 0.4});
  // A distance of exactly 12 still counts for a line, so y 488 hits and 487.99 misses. A rectangle
  // is widened by 12 on each side, to 188 and 412, with the left and top edges included and the
  // right and bottom ones not. The freeform point (620, 780) lies in the bounding box but over 60
  // pixels outside the triangle, so the box decides. An oval is skipped even at its centre, which
  // lets the box behind it win with index 1.
  const std::vector<HitCase> cases{
      {"12 px above a line", {horizontal}, {500, 488}, 0},
      {"12.01 px above a line", {horizontal}, {500, 487.99}, std::nullopt},
      {"past a line's end, within 12 of it", {horizontal}, {908, 500}, 0},
      {"12 left of a rectangle", {box}, {188, 300}, 0},
      {"12 above a rectangle", {box}, {300, 188}, 0},
      {"12 right of a rectangle", {box}, {412, 300}, std::nullopt},
      {"12 below a rectangle", {box}, {300, 412}, std::nullopt},
      {"just inside 12 right of a rectangle", {box}, {411.99, 300}, 0},
      {"inside a freeform's bounding box", {freeform({{0.6, 0.6}, {0.8, 0.6}, {0.7, 0.8}})}, {620, 780}, 0},
      {"an oval never", {oval({0.2, 0.2, 0.4, 0.4})}, {300, 300}, std::nullopt},
      {"the earlier of two overlapping", {rectangle({0.1, 0.1, 0.9, 0.9}), box}, {300, 300}, 0},
      {"the later when the earlier misses", {oval({0.2, 0.2, 0.4, 0.4}), box}, {300, 300}, 1},
      {"nothing near", {horizontal, box}, {50, 950}, std::nullopt},
  };
  for (const HitCase& hitCase : cases) {
    EXPECT_EQ(hitTestAgentAnnotation(hitCase.annotations, kSquare, kSquare, hitCase.position), hitCase.hit)
        << hitCase.name;
  }
}

TEST(AgentAnnotationHitTest, MapsIntoTheFittedImageAndNeedsBothSizes) {
  // The line crosses the full width at half height, so the vertical mapping alone decides these
  // hits.
  const std::vector<std::shared_ptr<Annotation>> annotations{line({0, 0.5}, {1, 0.5})};
  // A 2000 by 1000 photo in a 1000 by 1000 area lies from y 250 to 750; its middle line is at 500.
  EXPECT_EQ(hitTestAgentAnnotation(annotations, Size2D{2000, 1000}, kSquare, {500, 500}), 0u);
  // Here y 260 lies inside the fitted photo, but 240 pixels from the line.
  EXPECT_EQ(hitTestAgentAnnotation(annotations, Size2D{2000, 1000}, kSquare, {500, 260}), std::nullopt);
  // Without either size the fit cannot be worked out, so a position right on the line hits
  // nothing.
  EXPECT_EQ(hitTestAgentAnnotation(annotations, std::nullopt, kSquare, {500, 500}), std::nullopt);
  EXPECT_EQ(hitTestAgentAnnotation(annotations, kSquare, std::nullopt, {500, 500}), std::nullopt);
  EXPECT_EQ(hitTestAgentAnnotation({}, kSquare, kSquare, {500, 500}), std::nullopt);
}

}  // namespace
}  // namespace tessarel::agent_annotation_hit_test_test
