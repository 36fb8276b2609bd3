/*
 * Maps the pointer's height within a row to what a drop there would do. The touch flag picks one
 * of two band rules, the shared band helpers place the pointer in the upper, middle or lower band,
 * and that band becomes the intent. No state is kept, so the same inputs give the same answer.
 */
#include "app/services/line_items/line_item_drop_intent.h"

#include "shared/src/models/model_text.h"
#include "shared/src/utils/drop_band.h"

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

// The limit itself is excluded: at 599 px a row uses the touch zones, at 600 px the desktop ones.
bool lineItemUsesTouchDropZones(int rowWidth) { return rowWidth < kLineItemTouchDropZoneWidth; }

namespace {

// The touch zones are wider; both keep a middle of at least 24 px.
constexpr DropBandRule kDesktopBands{.fraction = 0.25, .minimum = 24, .maximum = 44, .minimumMiddle = 24};
// For a row 120 px high the fraction gives 48 px, inside both limits, and two such bands leave
// exactly 24 px in the middle.
constexpr DropBandRule kTouchBands{.fraction = 0.4, .minimum = 44, .maximum = 96, .minimumMiddle = 24};

}  // namespace

double lineItemDropEdge(double height, bool touch) {
  return dropBandHeight(height, touch ? kTouchBands : kDesktopBands);
}

DropBand lineItemDropBandAt(std::optional<double> height, double y, bool touch) {
  return dropBandAt(height, y, touch ? kTouchBands : kDesktopBands);
}

LineItemDropIntent lineItemDropIntentAt(std::optional<double> height, double y, bool touch) {
  return lineItemDropIntentOf(lineItemDropBandAt(height, y, touch));
}

LineItemDropIntent lineItemDropIntentOf(DropBand band) {
  switch (band) {
    case DropBand::upper:
      return LineItemDropIntent::above;
    case DropBand::lower:
      return LineItemDropIntent::below;
    case DropBand::middle:
      break;
  }
  return LineItemDropIntent::makeChild;
}

}  // namespace tessarel
