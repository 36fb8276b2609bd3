#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/src/controllers/drawables/drawable.h"
#include "shared/src/models/annotation.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// Between the canvas's drawables, in view coordinates, and annotations normalised to the image (0 to 1 across
// its width and height; shapes drawn beyond the image go beyond that range). Stateless. A zero or negative image
// side gives empty lists; an item that fails to convert is skipped and the others are converted; nothing throws.
class MeasurementAnnotationConverter {
 public:
  // Lines, arrows, rectangles, ovals, free-hand strokes and texts; eraser strokes and groups are left out. Points
  // are taken relative to `fittedImageRect`, or as image pixels without one. Ids are "annotation_" + the
  // drawable's index in the list (skipped ones counting) + "_" + epoch milliseconds. A text keeps its colour in
  // the otherwise transparent paint, so that it survives a save and a load.
  [[nodiscard]] static std::vector<std::shared_ptr<Annotation>> drawablesToAnnotations(
      const DrawableList& drawables, Size2D imageSize, std::optional<Rect2D> fittedImageRect = {});

  // Closed freeform annotations of the polygons with three vertices or more, drawn in `color` 3 wide, with ids
  // "annotation_polygon_" + (startIndex + the polygon's index) + "_" + epoch milliseconds.
  [[nodiscard]] static std::vector<std::shared_ptr<Annotation>> polygonsToAnnotations(
      const std::vector<std::vector<Point2D>>& polygons, Size2D imageSize, Color color, Rect2D fittedImageRect,
      std::int64_t startIndex);

  // Drawables in absolute image coordinates, the image filling (0, 0) to `size`; MeasurementScalingHelper moves
  // them into a view. Arrows stay arrows, every other line is a plain line; labels, metadata and ids stay behind
  // except a text anchor's label, which becomes the text.
  [[nodiscard]] static DrawableList annotationsToDrawables(const std::vector<std::shared_ptr<Annotation>>& annotations,
                                                           Size2D size);
};

}  // namespace tessarel
