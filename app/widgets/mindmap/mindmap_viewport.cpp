/*
 * Pure arithmetic on sizes and offsets, with no widget involved. One function sizes the viewport,
 * another gives the transform that fits the canvas into it, and panning and zooming then change
 * that transform in place.
 */
#include "app/widgets/mindmap/mindmap_viewport.h"

#include <algorithm>
#include <cmath>

namespace tessarel {

namespace {
constexpr double kUnboundedHeight = 340;
}  // namespace

void MindmapTransform::panBy(double x, double y) {
  dx += x;
  dy += y;
}

void MindmapTransform::zoomAbout(double x, double y, double factor) {
  // Clamped before the offsets are worked out, so the point stays put at a limit too: scale 2 with
  // factor 2 gives 3, not 4.
  const double next = std::clamp(scale * factor, kMinScale, kMaxScale);
  // The canvas point under (x, y) before the zoom is under it after.
  const double canvasX = (x - dx) / scale, canvasY = (y - dy) / scale;
  scale = next;
  dx = x - canvasX * scale;
  dy = y - canvasY * scale;
}

MindmapSize mindmapViewportSize(MindmapSize canvas, std::optional<double> availableWidth,
                                std::optional<double> availableHeight, std::optional<double> height) {
  const double width = availableWidth.value_or(canvas.width);
  if (!height) {
    // A canvas of 800 by 400 at width 400 gives 0.5, so a height of 200; the test avoids dividing
    // by zero.
    const double fraction = canvas.width > 0 ? std::min(1.0, width / canvas.width) : 1.0;
    return {width, canvas.height * fraction};
  }
  if (std::isinf(*height)) return {width, availableHeight.value_or(kUnboundedHeight)};
  return {width, *height};
}

MindmapTransform fitMindmapToViewport(MindmapSize canvas, MindmapSize viewport) {
  if (canvas.width <= 0 || canvas.height <= 0) return {};
  const double scale = std::clamp(std::min(viewport.width / canvas.width, viewport.height / canvas.height),
                                  MindmapTransform::kMinScale, 1.0);
  return {scale, std::max(0.0, (viewport.width - canvas.width * scale) / 2),
          std::max(0.0, (viewport.height - canvas.height * scale) / 2)};
}

}  // namespace tessarel
