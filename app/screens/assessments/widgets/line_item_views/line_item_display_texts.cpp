/*
 * Turns line-item values into the strings, levels, colours and chips that the item views show. The
 * functions keep no state and build no widgets, so each result depends on the arguments alone,
 * apart from the shared formatters. Confidence goes through two steps: a raw number becomes a
 * reading with a level, and that level then picks the colour.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"

#include <algorithm>
#include <cmath>

#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "app/services/line_items/line_items_components.h"
#include "shared/src/models/line_item_pricing.h"

namespace tessarel::LineItemsComponents {

std::string marginChipText(bool showMarkup, double margin) {
  if (!showMarkup) return "Margin " + formatRatePercentage(margin);
  const std::optional<double> markup = markupOfMargin(margin);
  return markup ? "Markup " + formatRatePercentage(*markup) : "Markup N/A";
}

ConfidenceReading readConfidence(double confidence) {
  ConfidenceReading reading;
  // Not-a-number is caught first because clamp would pass it through, and converting it to int is
  // undefined.
  reading.fraction = std::isnan(confidence) ? 0 : std::clamp(confidence, 0.0, 1.0);
  reading.percent = static_cast<int>(std::round(reading.fraction * 100));
  // The level follows the rounded percent, so text and level agree: 0.796 gives 80 and "80% High",
  // while the bar still fills to 0.796.
  reading.level = reading.percent < 50   ? ConfidenceLevel::low
                  : reading.percent < 80 ? ConfidenceLevel::medium
                                         : ConfidenceLevel::high;
  // Indexed by ConfidenceLevel, so the order must match the enum; the fixed colours below rely on
  // it too.
  static constexpr std::string_view kLevels[] = {"Low", "Medium", "High"};
  reading.text = std::to_string(reading.percent) + "% " + std::string(kLevels[static_cast<int>(reading.level)]);
  return reading;
}

Color confidenceColor(const ThemeData* theme, ConfidenceLevel level) {
  if (!theme) {
    static constexpr Color kFixed[] = {Color{0xFFF44336}, Color{0xFFFF9800}, Color{0xFF4CAF50}};
    return kFixed[static_cast<int>(level)];
  }
  switch (level) {
    case ConfidenceLevel::low:
      return theme->colorScheme.error;
    case ConfidenceLevel::medium:
      return semanticColors(*theme).amber;
    case ConfidenceLevel::high:
      break;
  }
  return semanticColors(*theme).emerald;
}

std::string warningTagTitle(int warningCount) {
  return warningCount < 2 ? "Warning" : "Warnings " + std::to_string(warningCount);
}

std::string beforeMarginText(bool showMarkup, std::string_view currencySymbol, double amount) {
  return std::string(showMarkup ? "Before markup" : "Before margin") + ": " + formatMoney(currencySymbol, amount);
}

std::string uidLabelText(std::string_view id) { return "UID: " + (id.empty() ? std::string("-") : std::string(id)); }

std::vector<DetailChip> detailChips(const LineItem& item, const DetailChipFlags& flags) {
  std::vector<DetailChip> chips;
  if (flags.quantity) {
    chips.push_back({"tag", "Qty", item.quantity ? formatQuantityWithUnit(item.unit, *item.quantity) : "0"});
  }
  // A quantity chip with a value already carries the unit. With both flags set and no quantity,
  // the chips read "Qty 0" and then the unit by itself.
  if (flags.unit && (!flags.quantity || !item.quantity)) {
    chips.push_back({"straighten", "Unit", item.unit.value_or("N/A")});
  }
  if (flags.type) chips.push_back({"category", "Type", std::string(typeLabelOf(item.lineItemType))});
  if (flags.margin) {
    const double margin = item.margin.value_or(0);
    chips.push_back({"percent", "Margin", formatRatePercentage(margin)});
    // A missing margin counts as 0 and gives both chips; a margin of 1 has no markup, so only
    // "Margin" appears.
    if (const std::optional<double> markup = markupOfMargin(margin)) {
      chips.push_back({"trending_up", "Markup", formatRatePercentage(*markup)});
    }
  }
  return chips;
}

CostBreakdown visibleCostBreakdown(const CostBreakdown& breakdown) {
  CostBreakdown shown;
  std::copy_if(breakdown.begin(), breakdown.end(), std::back_inserter(shown),
               [](const auto& entry) { return entry.second > 0; });
  return shown;
}

std::string exTaxTitle(std::string_view taxName) { return "Total (ex " + std::string(taxName) + ")"; }

// The trailing space separates the label from the amount shown after it.
std::string incTaxLabel(std::string_view taxName) { return "inc " + std::string(taxName) + " "; }

}  // namespace tessarel::LineItemsComponents
