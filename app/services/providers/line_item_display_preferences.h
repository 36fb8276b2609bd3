#pragma once

#include <string>
#include <string_view>

#include "platform/state/state_provider.h"

namespace tessarel {

// How the line-item views of the whole application show line items. Held in memory for the run, never persisted.

enum class LineItemDisplayMode { cards, table };

// "LineItemDisplayMode.cards".
[[nodiscard]] std::string toString(LineItemDisplayMode mode);

inline const auto lineItemDisplayModeProvider = platform::StateProvider<LineItemDisplayMode>(
    "lineItemDisplayModeProvider", [](platform::Ref&) { return LineItemDisplayMode::cards; });
// Shows the markup m ÷ (1 − m) in place of the margin m.
inline const auto lineItemShowMarkupProvider =
    platform::StateProvider<bool>("lineItemShowMarkupProvider", [](platform::Ref&) { return false; });
inline const auto lineItemShowPreMarginCostProvider =
    platform::StateProvider<bool>("lineItemShowPreMarginCostProvider", [](platform::Ref&) { return true; });
// The outline rail of the hierarchical list.
inline const auto lineItemShowOutlineProvider =
    platform::StateProvider<bool>("lineItemShowOutlineProvider", [](platform::Ref&) { return true; });

// The labels of the toggles, which follow the markup flag.
[[nodiscard]] std::string_view lineItemMarginToggleLabel(bool showMarkup);
[[nodiscard]] std::string_view lineItemPreMarginToggleLabel(bool showMarkup);

}  // namespace tessarel
