/*
 * Computes the viewer's zoom values, labels and set of used annotations from the arguments alone,
 * with no stored state. The zoom targets stay within the limits, and zoomChangeIsShown filters out
 * small changes.
 */
#include "app/services/measurement/document_viewer_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string DocumentViewerRules::zoomLabel(double zoom) {
  // The small nudge keeps 0.29 × 100 (28.999...) reading "29%".
  return std::to_string(static_cast<long long>(std::trunc(zoom * 100 + 1e-9))) + "%";
}

// The clamp shortens the last step: 3.9 goes to 4.0, not 4.15.
double DocumentViewerRules::zoomInTarget(double zoom) { return std::clamp(zoom + kZoomStep, kMinZoom, kMaxZoom); }

double DocumentViewerRules::zoomOutTarget(double zoom) { return std::clamp(zoom - kZoomStep, kMinZoom, kMaxZoom); }

bool DocumentViewerRules::zoomChangeIsShown(double shown, double next) {
  // Works in both directions: from 1.0, a move to 1.005 is ignored and one to 0.95 is shown.
  return std::abs(next - shown) > kZoomRedrawThreshold;
}

std::string DocumentViewerRules::scaleChipText(double scaleDenominator, const std::string& paperFormat) {
  return "1:" + formatFixed(scaleDenominator, 0) + " · " + paperFormat;
}

std::set<std::string> DocumentViewerRules::usedAnnotationIds(const std::vector<std::shared_ptr<LineItem>>& lineItems) {
  std::set<std::string> ids;
  LineItemPath path;
  // A std::function, so that the lambda can pass itself on to the children.
  std::function<void(const std::shared_ptr<LineItem>&)> visit = [&](const std::shared_ptr<LineItem>& item) {
    for (const MeasurementRef& ref : item->measurementRefs) {
      const std::string_view id = trimText(ref.annotationId);
      // Copies the trimmed text, so " a1 " and "a1" become one entry.
      if (!id.empty()) ids.emplace(id);
    }
    // Sharing `path` with the outer walk lets the ancestor check span all levels.
    walkChildLineItems(*item, path, visit);
  };
  walkLineItems(lineItems, path, visit);
  return ids;
}

}  // namespace tessarel
