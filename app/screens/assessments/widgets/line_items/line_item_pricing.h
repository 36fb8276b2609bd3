#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel {

// The pricing values of one row: quantity, unit price, margin and discount (fractions; none counts as 0), the
// stored cost and before-margin cost, and whether quantity, price or margin was edited since they were taken
// from the item (then the stored amounts no longer hold). The grid passes its row drafts; by default they are
// the item's own values.
struct LineItemPricingValues {
  std::optional<double> quantity;
  std::optional<double> unitPrice;
  std::optional<double> margin;
  std::optional<double> discount;
  std::optional<double> cost;
  std::optional<double> costBeforeMargin;
  bool recalculate = false;

  // The item's stored values, not marked for recalculation.
  [[nodiscard]] static LineItemPricingValues of(const LineItem& item);
};

using LineItemPricingValuesOf = std::function<LineItemPricingValues(const LineItem&)>;

struct LineItemAmounts {
  double cost = 0;
  double costBeforeMargin = 0;
};

// A leaf's cost: the stored cost unless recalculating; else quantity × price × (1 − discount) ÷ (1 − margin),
// the stored cost (or 0) without quantity or price, 0 for a margin of 1 or more.
[[nodiscard]] double leafLineItemCost(const LineItemPricingValues& values);
// A leaf's cost before margin: the stored one unless recalculating; else price × quantity × (1 − discount), the
// stored one without quantity or price, else the cost (or 0) × (1 − margin).
[[nodiscard]] double leafLineItemCostBeforeMargin(const LineItemPricingValues& values);

// A pricing group sums its costable children, recursively; any other item is a leaf. A child that leads back to
// an item being summed is left out.
[[nodiscard]] LineItemAmounts lineItemAmounts(const LineItem& item,
                                              const LineItemPricingValuesOf& valuesOf = LineItemPricingValues::of);

// The unit price a row shows: its own, else its before-margin amount ÷ (quantity, 1 when none, × (1 − discount)),
// 0 when that divisor is not above 0.
[[nodiscard]] double lineItemDisplayUnitPrice(const LineItem& item,
                                              const LineItemPricingValuesOf& valuesOf = LineItemPricingValues::of);

// The sums over the roots; at the root level every type counts, "PRODUCT" too.
[[nodiscard]] LineItemAmounts lineItemTotals(const std::vector<std::shared_ptr<LineItem>>& roots,
                                             const LineItemPricingValuesOf& valuesOf = LineItemPricingValues::of);

// An amount that a user typed ("$1,234.50", "12.5"), read to whole cents by the money parser and never through
// binary floating point, then given as the record's number; none for text that is no amount.
[[nodiscard]] std::optional<double> parseTypedMoneyAmount(std::string_view text);

}  // namespace tessarel
