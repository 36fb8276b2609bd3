/*
 * Holds the starting values of the line-item display settings and turns them into text. The toggle
 * labels take the markup flag as an argument instead of reading the provider, so a caller passes
 * in the value it watches.
 */
#include "app/services/providers/line_item_display_preferences.h"

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(LineItemDisplayMode mode) {
  // Every mode other than cards reads as "table", so a new enumerator needs its own case here.
  return memberText("LineItemDisplayMode", mode == LineItemDisplayMode::cards ? "cards" : "table");
}

// The returned view points at a string literal and stays valid for the whole run.
std::string_view lineItemMarginToggleLabel(bool showMarkup) { return showMarkup ? "Markup" : "Margin"; }

std::string_view lineItemPreMarginToggleLabel(bool showMarkup) {
  return showMarkup ? "Pre-markup cost" : "Pre-margin cost";
}

const platform::StateProvider<LineItemDisplayMode> lineItemDisplayModeProvider =
    platform::StateProvider<LineItemDisplayMode>("lineItemDisplayModeProvider",
                                                 [](platform::Ref&) { return LineItemDisplayMode::cards; });

// Starting at false, the toggles first read "Margin" and "Pre-margin cost".
const platform::StateProvider<bool> lineItemShowMarkupProvider =
    platform::StateProvider<bool>("lineItemShowMarkupProvider", [](platform::Ref&) { return false; });

const platform::StateProvider<bool> lineItemShowPreMarginCostProvider =
    platform::StateProvider<bool>("lineItemShowPreMarginCostProvider", [](platform::Ref&) { return true; });

const platform::StateProvider<bool> lineItemShowOutlineProvider =
    platform::StateProvider<bool>("lineItemShowOutlineProvider", [](platform::Ref&) { return true; });

}  // namespace tessarel
