#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/line_items/line_item_drop_intent.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {
class LineItem;
}

namespace tessarel {

// What a draggable row shows while pointers and drags pass over it.
struct LineItemDropRowInputs {
  bool hovered = false;
  // The intent of an acceptable drag over the row; none while nothing, or a refused drag, is over it.
  std::optional<LineItemDropIntent> intent;
  bool refusedDragOver = false;
  bool touch = false;  // the touch layout: the handle sits inside the row, so lines start at the row's edge
};

struct LineItemDropRowLook {
  Color border = kTransparent;
  Color fill = kTransparent;
  // The insertion line's edge, and its left inset past the handle lane.
  std::optional<LineItemDropPosition> line;
  double lineInset = 0;
  bool badge = false;  // "make subitem"
  bool handleActive = false;
};

inline constexpr const char* kLineItemDropBadgeLabel = "make subitem";

// What the feedback of a drag reads: "3 line items" for a group of more than one, else the item's name, its
// description (each when not empty) or "Line item".
[[nodiscard]] std::string lineItemDragFeedbackLabel(const std::vector<std::shared_ptr<LineItem>>& group);

// The refusal border in the error colour while a refused drag is over a row that is no drop target; the primary
// border while the drag would make children or the pointer is over the row. Alphas of 255: borders 170, the
// children fill 42 (on the secondary container), the hover fill 28.
[[nodiscard]] LineItemDropRowLook lineItemDropRowLook(const LineItemDropRowInputs& inputs, const ColorScheme& scheme);

}  // namespace tessarel
