#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// Which annotation or handle of the page being edited lies under a point. Every point here is in the edit
// overlay's pixels, the page being `size` large.
class PdfEditHitTest {
 public:
  // How near a line, an edge, a rectangle's border or a handle a press still takes it.
  static constexpr double kHitDistance = 12;

  // The first handle of `selected` (its toAbsoluteCoordinates order; an oval's four corners only) within
  // kHitDistance of `point`; none without a selection.
  [[nodiscard]] static std::optional<int> handleAt(const Annotation* selected, Size2D size, Point2D point);
  // The index of the topmost annotation under `point`: lines and path edges near it (an open path's gap is none),
  // closed paths of three or more vertices anywhere inside, rectangles and ovals anywhere in their bounding box
  // grown by kHitDistance. Annotations without points are skipped.
  [[nodiscard]] static std::optional<std::size_t> annotationAt(const std::vector<std::shared_ptr<Annotation>>& list,
                                                               Size2D size, Point2D point);
  // The even-odd rule.
  [[nodiscard]] static bool pointInPolygon(Point2D point, const std::vector<Point2D>& vertices);
};

}  // namespace tessarel
