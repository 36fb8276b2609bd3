/*
 * Builds the Pango markup for cost texts, shrinking the decimals by nesting a smaller span inside
 * the span that styles the whole text.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"

#include <glibmm/markup.h>

#include "app/services/line_items/line_items_components.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel::LineItemsComponents {

std::string costTextMarkup(std::string_view currencySymbol, double amount, const TextStyle& style, Color color,
                           std::string_view label) {
  const std::string cost = formatCost(amount);
  // Splits at the last point: "99.50" gives "99" and ".50", and with a 16 px style the decimals
  // come out at 12 px. A text without a point gets no small span.
  const std::size_t point = cost.rfind('.');
  const std::string whole = point == std::string::npos ? cost : cost.substr(0, point);
  const std::string decimals = point == std::string::npos ? std::string() : cost.substr(point);
  TextStyle small = style;
  small.fontSize = style.fontSize * 0.75;
  std::string markup = Glib::Markup::escape_text(std::string(label) + std::string(currencySymbol) + whole);
  if (!decimals.empty()) markup += styledText(decimals, small, color);
  return styledSpan(markup, style, color);
}

std::string unavailableCostMarkup(const TextStyle& style, Color color) {
  return styledText(std::string(kUnavailableCostText), style, color);
}

}  // namespace tessarel::LineItemsComponents
