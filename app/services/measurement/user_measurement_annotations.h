#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "canvas/src/controllers/drawables/drawable.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// The user's measurements on one image as annotations normalised to it, as they are saved and given to the
// agent: the canvas's drawables without the polygon edge lines and without the closed loops that fill restored
// polygons, then the finished polygons in `polygonColor`, numbered after the drawables. The agent's own
// annotations are never among them. None before both sizes are known, and none rather than an empty list when
// nothing is drawn.
[[nodiscard]] std::optional<std::vector<std::shared_ptr<Annotation>>> userMeasurementAnnotations(
    const DrawableList& drawables, const std::set<int>& polygonEdgeIndices,
    const std::vector<std::vector<Point2D>>& completedPolygons, Color polygonColor, std::optional<Size2D> imageSize,
    std::optional<Size2D> viewSize);

}  // namespace tessarel
