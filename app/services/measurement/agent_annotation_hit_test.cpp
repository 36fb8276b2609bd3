/*
 * Finds the annotation under a position by moving each shape from image fractions into the fitted
 * rectangle and testing it there. Shape and position are then in the same units, so the hit
 * tolerance does not grow or shrink with the image's scale. The type of the shape picks the test,
 * and an entry that matches no type stays unhit but still counts in the index returned.
 */
#include "app/services/measurement/agent_annotation_hit_test.h"

#include "app/services/measurement/measurement_overlay_state.h"
#include "app/services/measurement/measurement_scale.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel {

std::optional<std::size_t> hitTestAgentAnnotation(const std::vector<std::shared_ptr<Annotation>>& annotations,
                                                  std::optional<Size2D> imageSize, std::optional<Size2D> viewSize,
                                                  Point2D position) {
  if (annotations.empty() || !imageSize || !viewSize) return std::nullopt;
  const Rect2D fitted = computeFittedImageRect(*imageSize, *viewSize);
  const double width = fitted.right - fitted.left;
  const double height = fitted.bottom - fitted.top;
  // With a fitted left edge of 100 and a width of 400, x = 0.25 lands at 200.
  const auto map = [&](Point2D point) { return Point2D{fitted.left + point.x * width, fitted.top + point.y * height}; };
  const auto mapBox = [&](Rect2D box) {
    const Point2D topLeft = map({box.left, box.top});
    const Point2D bottomRight = map({box.right, box.bottom});
    return Rect2D{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  };
  for (std::size_t index = 0; index < annotations.size(); ++index) {
    // A null entry is passed over, since dynamic_cast of a null pointer gives null.
    const Annotation* annotation = annotations[index].get();
    bool hit = false;
    if (const auto* line = dynamic_cast<const LinearAnnotation*>(annotation)) {
      hit = MeasurementOverlayState::distToSegment(position, map(line->startPoint), map(line->endPoint)) <=
            MeasurementOverlayState::kHitTolerance;
    } else if (const auto* rectangle = dynamic_cast<const RectangleAnnotation*>(annotation)) {
      // The box is mapped before it is tested, so the growth is applied in view units, not in
      // fractions of the image.
      hit = MeasurementOverlayState::insideGrownBox(position, mapBox(rectangle->rectangle));
    } else if (const auto* freeform = dynamic_cast<const FreeformAnnotation*>(annotation)) {
      hit = MeasurementOverlayState::insideGrownBox(position, mapBox(freeform->getBoundingBox()));
    }
    if (hit) return index;
  }
  return std::nullopt;
}

}  // namespace tessarel
