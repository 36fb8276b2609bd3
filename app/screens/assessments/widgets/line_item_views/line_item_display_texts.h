#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/theme_data.h"

// The texts and colours the line-item builders show, decided without a view so that tables check them headless.
namespace tessarel::LineItemsComponents {

// "Margin 20.0%"; with the markup flag "Markup 25.0%" (m ÷ (1 − m)), or "Markup N/A" for a margin of 1 or more.
[[nodiscard]] std::string marginChipText(bool showMarkup, double margin);

enum class ConfidenceLevel { low, medium, high };

struct ConfidenceReading {
  double fraction = 0;  // clamped to 0..1, what the bar fills
  int percent = 0;      // rounded, halves away from zero
  ConfidenceLevel level = ConfidenceLevel::low;
  std::string text;  // "85% High"
};

// Below 50 % low, below 80 % medium, else high; not-a-number reads as 0.
[[nodiscard]] ConfidenceReading readConfidence(double confidence);
// With the theme: its error colour, the palette's amber and emerald; without: fixed red, orange and green.
[[nodiscard]] Color confidenceColor(const ThemeData* theme, ConfidenceLevel level);

// "Warning" below 2, else "Warnings " and the count.
[[nodiscard]] std::string warningTagTitle(int warningCount);

// "Before margin: $80.00", or "Before markup: " with the markup flag.
[[nodiscard]] std::string beforeMarginText(bool showMarkup, std::string_view currencySymbol, double amount);

// "UID: " and the id, "-" for an empty one.
[[nodiscard]] std::string uidLabelText(std::string_view id);

struct DetailChipFlags {
  bool margin = false;
  bool quantity = false;
  bool type = false;
  bool unit = false;
};

struct DetailChip {
  std::string icon;  // icon-font name
  std::string label;
  std::string value;

  bool operator==(const DetailChip&) const = default;
};

// The classic card's info chips in order: "Qty", "Unit", "Type", "Margin", "Markup", each as its flag and the item
// allow.
[[nodiscard]] std::vector<DetailChip> detailChips(const LineItem& item, const DetailChipFlags& flags);

// Label and amount pairs in insertion order.
using CostBreakdown = std::vector<std::pair<std::string, double>>;

// The entries whose amount is above 0, in order.
[[nodiscard]] CostBreakdown visibleCostBreakdown(const CostBreakdown& breakdown);

// "Total (ex GST)", then the gross figure's label "inc GST ".
[[nodiscard]] std::string exTaxTitle(std::string_view taxName);
[[nodiscard]] std::string incTaxLabel(std::string_view taxName);

}  // namespace tessarel::LineItemsComponents
