/*
 * Finds the handle or annotation under a point by turning annotations into absolute coordinates
 * for the given size, so the point must be in those same coordinates. handleAt looks at the points
 * of the selected annotation alone, while annotationAt tests whole shapes with a rule for each
 * type. Both allow the same reach, kHitDistance.
 */
#include "app/services/measurement/pdf_edit_hit_test.h"

#include <cmath>

#include "app/services/measurement/measurement_overlay_state.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel {

namespace {

// Tests the outline first, then the inside of a closed path, so a closed path can also be hit
// slightly outside its edge. A path of one point has no segment and is never hit.
bool pathHit(const std::vector<Point2D>& points, bool closed, Point2D point) {
  const double reach = PdfEditHitTest::kHitDistance;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (MeasurementOverlayState::distToSegment(point, points[i], points[i + 1]) <= reach) return true;
  }
  if (closed && points.size() > 1 &&
      MeasurementOverlayState::distToSegment(point, points.back(), points.front()) <= reach) {
    return true;
  }
  return closed && points.size() > 2 && PdfEditHitTest::pointInPolygon(point, points);
}

// Relies on the point order: index 0 is the top left corner and index 3 the bottom right. The left
// and top limits belong to the box, the right and bottom ones don't.
bool boxHit(const std::vector<Point2D>& points, Point2D point) {
  if (points.size() < 4) return false;
  const double reach = PdfEditHitTest::kHitDistance;
  const Point2D topLeft = points[0];
  const Point2D bottomRight = points[3];
  return point.x >= topLeft.x - reach && point.x < bottomRight.x + reach && point.y >= topLeft.y - reach &&
         point.y < bottomRight.y + reach;
}

}  // namespace

std::optional<int> PdfEditHitTest::handleAt(const Annotation* selected, Size2D size, Point2D point) {
  if (!selected) return std::nullopt;
  std::vector<Point2D> handles = selected->toAbsoluteCoordinates(size);
  // Only an oval's first four points serve as handles; further ones can't be grabbed.
  if (dynamic_cast<const OvalAnnotation*>(selected) && handles.size() > 4) handles.resize(4);
  for (std::size_t i = 0; i < handles.size(); ++i) {
    // The lowest index within reach wins, not the nearest handle, which matters when a small
    // shape's handles lie close together.
    if (distanceBetween(handles[i], point) <= kHitDistance) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<std::size_t> PdfEditHitTest::annotationAt(const std::vector<std::shared_ptr<Annotation>>& list,
                                                        Size2D size, Point2D point) {
  // Goes from last to first, so the later of two overlapping annotations wins. The test comes
  // before the decrement, so the unsigned index ends at 0 without wrapping, also for an empty
  // list.
  for (std::size_t i = list.size(); i-- > 0;) {
    const Annotation* annotation = list[i].get();
    if (!annotation) continue;
    const std::vector<Point2D> points = annotation->toAbsoluteCoordinates(size);
    if (points.empty()) continue;
    bool hit = false;
    if (const auto* path = dynamic_cast<const FreeformAnnotation*>(annotation)) {
      hit = pathHit(points, path->isClosed, point);
    } else if (dynamic_cast<const RectangleAnnotation*>(annotation) ||
               dynamic_cast<const OvalAnnotation*>(annotation)) {
      // An oval is hit anywhere in its box, also in the corners outside its curve.
      hit = boxHit(points, point);
    } else if (dynamic_cast<const LinearAnnotation*>(annotation) && points.size() >= 2) {
      hit = MeasurementOverlayState::distToSegment(point, points[0], points[1]) <= kHitDistance;
    }
    if (hit) return i;
  }
  return std::nullopt;
}

bool PdfEditHitTest::pointInPolygon(Point2D point, const std::vector<Point2D>& vertices) {
  bool inside = false;
  for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
    const Point2D a = vertices[i];
    const Point2D b = vertices[j];
    // Counts the edges crossed to the right of the point; an odd number means inside. In the
    // square (0,0), (4,0), (4,4), (0,4) the point (1,2) crosses only the edge at x = 4. The first
    // condition also drops horizontal edges, which would divide by zero in the second.
    if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace tessarel
