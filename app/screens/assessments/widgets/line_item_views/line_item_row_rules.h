#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/processing_status.h"

// What the two row views of the line-item list (the card and the group header) decide from their item and inputs,
// kept apart from the views so that tables check every case without a window.
namespace tessarel {

// The card's title: name, description, material name (each when not empty), the head of the cost explanation
// before its first "@", "×", ":", " - " or line break (a separator at the very start does not count), the type's
// label, or "Line Item" for an item without a type.
[[nodiscard]] std::string lineItemCardDisplayName(const LineItem& item);

// The tooltip of the progress indicator for the override, else the item's status: "Queued", "Pre-Processing",
// "Processing", "Indexing", "Summarizing"; none for every other status (no indicator then).
[[nodiscard]] std::optional<std::string> lineItemProgressLabel(const std::optional<ProcessingStatus>& statusOverride,
                                                               const std::optional<ProcessingStatus>& status);

// The item's unit when not empty, else "ea".
[[nodiscard]] std::string lineItemRowUnit(const LineItem& item);

// One entry of a row's overflow menu or action row.
struct LineItemRowAction {
  std::string label;
  std::string value;  // "copy_uid", "edit", "create_child", "details", "delete"

  bool operator==(const LineItemRowAction&) const = default;
};

// The overflow menu: "UID: <id>" (only with an id), "Edit", "Add subline", "Details" (always), "Delete", each
// action when the row may offer it.
[[nodiscard]] std::vector<LineItemRowAction> lineItemRowMenu(std::string_view id, bool edit, bool createChild,
                                                             bool remove);
// The wide rows' buttons: "Edit", the add-child label (the card's "Add child lineitem", the header's "Add subline"),
// "Details" (always), "Delete".
[[nodiscard]] std::vector<LineItemRowAction> lineItemRowActions(bool edit, bool createChild, bool remove,
                                                                std::string_view createChildLabel);

// The value a selection checkbox raises when the user changes it: a three-state box raises false when its state is
// true and true otherwise (so a partly ticked parent becomes ticked); a two-state box raises the new value.
[[nodiscard]] bool lineItemSelectionToRaise(bool tristate, const std::optional<bool>& state, bool toggledTo);

// Every direct child is a leaf: not of type exactly "GROUP" and without children; true without children.
[[nodiscard]] bool groupHasOnlyLeaves(const LineItem& group);
// groupHasOnlyLeaves and a quantity above 0.
[[nodiscard]] bool groupHasVisibleQuantity(const LineItem& group);
// Per type label of the direct children, in order of first appearance, the sum of their costs (none counts 0);
// product children count too.
[[nodiscard]] LineItemsComponents::CostBreakdown groupCostBreakdown(const LineItem& group);

}  // namespace tessarel
