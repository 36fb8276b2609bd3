/*
 * Turns a canvas's drawables and finished polygons into one annotation list: it filters the
 * drawables, converts the rest and appends the polygons. Both conversions get the same fitted
 * image rectangle, so strokes and polygons are placed alike on the image.
 */
#include "app/services/measurement/user_measurement_annotations.h"

#include <cmath>

#include "app/services/measurement/measurement_annotation_converter.h"
#include "app/services/measurement/measurement_scale.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"

namespace tessarel {

namespace {

// True for a free-style stroke of at least three points whose ends lie less than 0.001 apart: ends
// at (0, 0) and (0.0006, 0) count as closed. Any other kind of drawable is never a closed loop.
bool isClosedLoop(const Drawable& drawable) {
  const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(&drawable);
  if (!stroke || stroke->path().size() <= 2) return false;
  const Point2D first = stroke->path().front();
  const Point2D last = stroke->path().back();
  return std::hypot(first.x - last.x, first.y - last.y) < 0.001;
}

}  // namespace

std::optional<std::vector<std::shared_ptr<Annotation>>> userMeasurementAnnotations(
    const DrawableList& drawables, const std::set<int>& polygonEdgeIndices,
    const std::vector<std::vector<Point2D>>& completedPolygons, Color polygonColor, std::optional<Size2D> imageSize,
    std::optional<Size2D> viewSize) {
  if (!imageSize || !viewSize) return std::nullopt;
  const Rect2D fitted = computeFittedImageRect(*imageSize, *viewSize);
  DrawableList measured;
  for (std::size_t index = 0; index < drawables.size(); ++index) {
    // The edge indices are positions in the full `drawables`, so they are tested here, before
    // dropped entries shift the positions in `measured`.
    if (polygonEdgeIndices.contains(static_cast<int>(index)) || isClosedLoop(*drawables[index])) continue;
    measured.push_back(drawables[index]);
  }
  std::vector<std::shared_ptr<Annotation>> annotations =
      MeasurementAnnotationConverter::drawablesToAnnotations(measured, *imageSize, fitted);
  // The last argument counts the kept drawables, not all of them: with five drawn and two skipped,
  // it is 3.
  std::vector<std::shared_ptr<Annotation>> polygons = MeasurementAnnotationConverter::polygonsToAnnotations(
      completedPolygons, *imageSize, polygonColor, fitted, static_cast<std::int64_t>(measured.size()));
  annotations.insert(annotations.end(), polygons.begin(), polygons.end());
  if (annotations.empty()) return std::nullopt;
  return annotations;
}

}  // namespace tessarel
