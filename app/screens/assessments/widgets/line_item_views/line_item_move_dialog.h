#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "platform/async/future.h"
#include "shared/src/models/line_item.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The dialog's content size on a screen (window) of that size: 420 wide from 520 px on, else 90 % of the width;
// 320 high from 520 px on, else 55 % of the height.
struct LineItemMoveDialogSize {
  int width = 0;
  int height = 0;
};
[[nodiscard]] LineItemMoveDialogSize lineItemMoveDialogContentSize(int screenWidth, int screenHeight);

// A target row's text: name, description (each when not empty) or "Line Item".
[[nodiscard]] std::string lineItemMoveTargetLabel(const LineItem& item);

// "Move line items": "Select a parent for <n> selected line item(s).", the targets in the order given, each indented
// 12 + 14 × depth px (rows named "line_item_move_target_<index>"), and "Cancel". Completes with the tapped target's
// item, or none on "Cancel" or a barrier tap. An overlay dialog (showOverlayDialog) in the window of `context`; fails
// as it does without an overlay. Main loop only.
[[nodiscard]] platform::Future<std::optional<std::shared_ptr<LineItem>>> showLineItemMoveDialog(
    Gtk::Widget& context, std::vector<LineItemMoveTarget> targets, int selectedCount);

}  // namespace tessarel
