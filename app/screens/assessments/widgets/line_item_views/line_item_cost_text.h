#pragma once

#include <string>
#include <string_view>

#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace tessarel::LineItemsComponents {

// The cost text as Pango markup in `style` and `color`: `label`, the currency symbol and the whole part of
// formatCost(amount), then its decimal part (with the point) at 0.75 of the size. 99.5 reads "$99.50" with a
// smaller ".50"; with the label "inc GST " it reads "inc GST $99.50".
[[nodiscard]] std::string costTextMarkup(std::string_view currencySymbol, double amount, const TextStyle& style,
                                         Color color, std::string_view label = {});

// What a cost that came out not finite reads as (LineItem::costUnavailable), and a total that includes one.
inline constexpr std::string_view kUnavailableCostText = "Unavailable";
// kUnavailableCostText as Pango markup in `style` and `color`.
[[nodiscard]] std::string unavailableCostMarkup(const TextStyle& style, Color color);

}  // namespace tessarel::LineItemsComponents
