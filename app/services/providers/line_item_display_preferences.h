#pragma once

#include <string>
#include <string_view>

#include "platform/state/state_provider.h"

namespace tessarel {

// How the line-item views of the whole application show line items. Held in memory for the run, never persisted.

enum class LineItemDisplayMode { cards, table };

// "LineItemDisplayMode.cards".
[[nodiscard]] std::string toString(LineItemDisplayMode mode);

extern const platform::StateProvider<LineItemDisplayMode> lineItemDisplayModeProvider;
// Shows the markup m ÷ (1 − m) in place of the margin m.
extern const platform::StateProvider<bool> lineItemShowMarkupProvider;
extern const platform::StateProvider<bool> lineItemShowPreMarginCostProvider;
// The outline rail of the hierarchical list.
extern const platform::StateProvider<bool> lineItemShowOutlineProvider;

// The labels of the toggles, which follow the markup flag.
[[nodiscard]] std::string_view lineItemMarginToggleLabel(bool showMarkup);
[[nodiscard]] std::string_view lineItemPreMarginToggleLabel(bool showMarkup);

}  // namespace tessarel
