/*
 * Derives a row's appearance during hover and drag from plain inputs, and the text a drag carries,
 * without keeping state. Border, fill and insertion line are decided separately, so one input can
 * affect several of them.
 */
#include "app/services/line_items/line_item_drop_row_look.h"

#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

// Replaces the colour's own alpha rather than scaling it. The value must lie within 0 to 255, as
// higher bits would be lost in the shift.
Color withAlpha(Color color, int alpha) {
  return Color{(color.argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24)};
}

}  // namespace

LineItemDropRowLook lineItemDropRowLook(const LineItemDropRowInputs& inputs, const ColorScheme& scheme) {
  LineItemDropRowLook look;
  const bool activeTarget = inputs.intent.has_value();
  const bool makesChildren = inputs.intent == LineItemDropIntent::makeChild;
  // Refusal is tested before hover, so a hovered row under a refused drag gets the error border
  // while still taking the hover fill below.
  if (inputs.refusedDragOver && !activeTarget) {
    look.border = withAlpha(scheme.error, 170);
  } else if (makesChildren || inputs.hovered) {
    look.border = withAlpha(scheme.primary, 170);
  }
  if (makesChildren) {
    look.fill = withAlpha(scheme.secondaryContainer, 42);
  } else if (inputs.hovered) {
    look.fill = withAlpha(scheme.primary, 28);
  }
  if (inputs.intent == LineItemDropIntent::above) look.line = LineItemDropPosition::above;
  if (inputs.intent == LineItemDropIntent::below) look.line = LineItemDropPosition::below;
  look.lineInset = inputs.touch ? 0 : 24;
  look.badge = makesChildren;
  look.handleActive = inputs.hovered || activeTarget;
  return look;
}

std::string lineItemDragFeedbackLabel(const std::vector<std::shared_ptr<LineItem>>& group) {
  if (group.size() > 1) return std::to_string(group.size()) + " line items";
  if (group.empty() || !group.front()) return "Line item";
  const LineItem& item = *group.front();
  if (item.name && !item.name->empty()) return *item.name;
  if (item.description && !item.description->empty()) return *item.description;
  return "Line item";
}

}  // namespace tessarel
