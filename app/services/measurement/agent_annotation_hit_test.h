#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// Which of the agent's annotations lies under a point of the image area. Annotations are normalised to the image
// and mapped into its fitted rectangle in the area. A line is hit within the measurements' hit tolerance of its
// segment, a rectangle or a freeform's bounding box as a measurement's box is; ovals are never hit. The first hit
// in list order wins; none before both sizes are known. Pure.
[[nodiscard]] std::optional<std::size_t> hitTestAgentAnnotation(
    const std::vector<std::shared_ptr<Annotation>>& annotations, std::optional<Size2D> imageSize,
    std::optional<Size2D> viewSize, Point2D position);

}  // namespace tessarel
