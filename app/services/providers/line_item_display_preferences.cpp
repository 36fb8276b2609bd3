#include "app/services/providers/line_item_display_preferences.h"

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(LineItemDisplayMode mode) {
  return memberText("LineItemDisplayMode", mode == LineItemDisplayMode::cards ? "cards" : "table");
}

std::string_view lineItemMarginToggleLabel(bool showMarkup) { return showMarkup ? "Markup" : "Margin"; }

std::string_view lineItemPreMarginToggleLabel(bool showMarkup) {
  return showMarkup ? "Pre-markup cost" : "Pre-margin cost";
}

}  // namespace tessarel
