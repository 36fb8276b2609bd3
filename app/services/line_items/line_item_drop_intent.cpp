#include "app/services/line_items/line_item_drop_intent.h"

#include <algorithm>

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(LineItemDropPosition position) {
  return memberText("_LineItemDropPosition", position == LineItemDropPosition::above ? "above" : "below");
}

std::string toString(LineItemDropIntent intent) {
  switch (intent) {
    case LineItemDropIntent::above:
      return memberText("_LineItemDropIntent", "above");
    case LineItemDropIntent::makeChild:
      return memberText("_LineItemDropIntent", "makeChild");
    case LineItemDropIntent::below:
      break;
  }
  return memberText("_LineItemDropIntent", "below");
}

bool lineItemUsesTouchDropZones(int rowWidth) { return rowWidth < kLineItemTouchDropZoneWidth; }

double lineItemDropEdge(double height, bool touch) {
  double edge = touch ? std::clamp(0.4 * height, 44.0, 96.0) : std::clamp(0.25 * height, 24.0, 44.0);
  double middleKept = std::clamp((height - 24) / 2, 0.0, std::max(0.0, height / 2));
  return std::min(edge, middleKept);
}

LineItemDropIntent lineItemDropIntentAt(std::optional<double> height, double y, bool touch) {
  if (!height) return LineItemDropIntent::makeChild;
  double edge = lineItemDropEdge(*height, touch);
  if (y <= edge) return LineItemDropIntent::above;
  if (y >= *height - edge) return LineItemDropIntent::below;
  return LineItemDropIntent::makeChild;
}

}  // namespace tessarel
