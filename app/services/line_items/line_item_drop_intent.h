#pragma once

#include <optional>
#include <string>

namespace tessarel {

enum class DropBand;

// Where a dragged group goes among the target's siblings: just before it or just after it.
enum class LineItemDropPosition { above, below };
// What a drop on a row would do, in this order: place before it, make children of it, place after it.
enum class LineItemDropIntent { above, makeChild, below };

// "_LineItemDropPosition.above", "_LineItemDropIntent.makeChild".
[[nodiscard]] std::string toString(LineItemDropPosition position);
[[nodiscard]] std::string toString(LineItemDropIntent intent);

// Rows narrower than this take the wider touch drop zones and the in-row handle; on this desktop a drag still starts
// at once, never by long press.
inline constexpr int kLineItemTouchDropZoneWidth = 600;
[[nodiscard]] bool lineItemUsesTouchDropZones(int rowWidth);

// The height of the upper and of the lower drop band of a row `height` high: a quarter of it within [24, 44], or in
// the touch zones 40 % within [44, 96]; never so wide that the middle band is thinner than 24.
[[nodiscard]] double lineItemDropEdge(double height, bool touch);

// The band and the intent of a pointer `y` px below the row's top; a row not laid out yet (no height) takes children.
[[nodiscard]] DropBand lineItemDropBandAt(std::optional<double> height, double y, bool touch);
[[nodiscard]] LineItemDropIntent lineItemDropIntentAt(std::optional<double> height, double y, bool touch);
[[nodiscard]] LineItemDropIntent lineItemDropIntentOf(DropBand band);

}  // namespace tessarel
