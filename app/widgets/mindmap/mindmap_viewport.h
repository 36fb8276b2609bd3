#pragma once

#include <optional>

#include "app/widgets/mindmap/mindmap_layout.h"

namespace tessarel {

// The pan-and-zoom transform of the map: a canvas point p lands at p * scale + (dx, dy).
struct MindmapTransform {
  static constexpr double kMinScale = 0.3;
  static constexpr double kMaxScale = 3;

  double scale = 1;
  double dx = 0;
  double dy = 0;

  // Moves the map; panning has no bounds.
  void panBy(double x, double y);
  // Scales by `factor` about the viewport point (x, y), which stays where it is; the scale stays within 0.3 and 3.
  void zoomAbout(double x, double y, double factor);

  friend bool operator==(const MindmapTransform&, const MindmapTransform&) = default;
};

// The viewport's size for a canvas. `availableWidth` or `availableHeight` none: unbounded. `height` none: as tall as
// the map needs at the width (never taller than the canvas); finite: that height; infinite: the height available,
// or 340 when that is unbounded too.
[[nodiscard]] MindmapSize mindmapViewportSize(MindmapSize canvas, std::optional<double> availableWidth,
                                              std::optional<double> availableHeight, std::optional<double> height);

// The transform that fits the canvas into the viewport: the scale that shows all of it, at most 1 and at least 0.3,
// centred where it is smaller than the viewport, else at the top left.
[[nodiscard]] MindmapTransform fitMindmapToViewport(MindmapSize canvas, MindmapSize viewport);

}  // namespace tessarel
