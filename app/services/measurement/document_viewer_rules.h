#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessarel {

class LineItem;

// The document viewer's decisions that need no window: zoom steps and their label, the scale chip, and which index
// annotations line items use.
struct DocumentViewerRules {
  static constexpr double kMinZoom = 0.5;
  static constexpr double kMaxZoom = 4.0;
  static constexpr double kZoomStep = 0.25;
  // Zoom changes of the view up to this are not redrawn.
  static constexpr double kZoomRedrawThreshold = 0.01;

  // The zoom as a whole percentage, truncated: 1.2549 reads "125%".
  [[nodiscard]] static std::string zoomLabel(double zoom);
  [[nodiscard]] static double zoomInTarget(double zoom);
  [[nodiscard]] static double zoomOutTarget(double zoom);
  // Whether the view's zoom `next` replaces the shown `shown`.
  [[nodiscard]] static bool zoomChangeIsShown(double shown, double next);
  // "1:" + the denominator without decimals + " · " + the paper format.
  [[nodiscard]] static std::string scaleChipText(double scaleDenominator, const std::string& paperFormat);
  // The trimmed, non-empty annotation ids of the measurement references of `lineItems` and, depth first, of their
  // children; a child that leads back to one of its ancestors is skipped.
  [[nodiscard]] static std::set<std::string> usedAnnotationIds(const std::vector<std::shared_ptr<LineItem>>& lineItems);
};

}  // namespace tessarel
