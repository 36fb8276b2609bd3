#include "app/services/line_items/line_item_drop_row_look.h"

namespace tessarel {

namespace {

Color withAlpha(Color color, int alpha) {
  return Color{(color.argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24)};
}

}  // namespace

LineItemDropRowLook lineItemDropRowLook(const LineItemDropRowInputs& inputs, const ColorScheme& scheme) {
  LineItemDropRowLook look;
  const bool activeTarget = inputs.intent.has_value();
  const bool makesChildren = inputs.intent == LineItemDropIntent::makeChild;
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

}  // namespace tessarel
