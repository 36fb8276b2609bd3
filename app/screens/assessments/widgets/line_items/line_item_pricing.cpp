/*
 * Prices line items by walking the tree depth first and adding up the leaves. Each leaf's numbers
 * come from the `valuesOf` callback, so the same arithmetic serves stored items and edited drafts.
 * A group's own stored amounts never enter its sum.
 */
#include "app/screens/assessments/widgets/line_items/line_item_pricing.h"

#include <unordered_set>

#include "app/screens/assessments/widgets/line_items/line_item_tree_helpers.h"
#include "shared/src/models/money.h"

namespace tessarel {

namespace {

// `path` holds just the items between the starting item and the current one. Since each is erased
// on the way back, a child reached through two different parents counts twice, while a child that
// is its own ancestor is skipped.
LineItemAmounts amountsAlong(const LineItem& item, const LineItemPricingValuesOf& valuesOf,
                             std::unordered_set<const LineItem*>& path) {
  const auto costable = lineItemCostableChildren(item);
  if (costable.empty()) {
    const LineItemPricingValues values = valuesOf(item);
    return {leafLineItemCost(values), leafLineItemCostBeforeMargin(values)};
  }
  LineItemAmounts sum;
  path.insert(&item);
  for (const auto& child : costable) {
    if (path.contains(child.get())) continue;
    const LineItemAmounts amounts = amountsAlong(*child, valuesOf, path);
    sum.cost += amounts.cost;
    sum.costBeforeMargin += amounts.costBeforeMargin;
  }
  path.erase(&item);
  return sum;
}

}  // namespace

LineItemPricingValues LineItemPricingValues::of(const LineItem& item) {
  return {item.quantity, item.unitPrice, item.margin, item.discount, item.storedCost, item.costBeforeMargin, false};
}

double leafLineItemCost(const LineItemPricingValues& values) {
  if (!values.recalculate && values.cost) return *values.cost;
  if (!values.quantity || !values.unitPrice) return values.cost.value_or(0);
  // Margin is a share of the selling price, hence the division: 10 × 5 with discount 0.1 is 45,
  // and with margin 0.25 the cost is 45 / 0.75 = 60.
  const double keep = 1 - values.margin.value_or(0);
  if (keep <= 0) return 0;
  return *values.quantity * *values.unitPrice * (1 - values.discount.value_or(0)) / keep;
}

double leafLineItemCostBeforeMargin(const LineItemPricingValues& values) {
  if (!values.recalculate && values.costBeforeMargin) return *values.costBeforeMargin;
  if (values.quantity && values.unitPrice) {
    return *values.unitPrice * *values.quantity * (1 - values.discount.value_or(0));
  }
  // Reached only when recalculating without a quantity or unit price: the old amount is then the
  // best one available.
  if (values.costBeforeMargin) return *values.costBeforeMargin;
  // Undoes the margin division: a cost of 60 at margin 0.25 gives 45 again.
  return values.cost.value_or(0) * (1 - values.margin.value_or(0));
}

LineItemAmounts lineItemAmounts(const LineItem& item, const LineItemPricingValuesOf& valuesOf) {
  std::unordered_set<const LineItem*> path;
  return amountsAlong(item, valuesOf, path);
}

double lineItemDisplayUnitPrice(const LineItem& item, const LineItemPricingValuesOf& valuesOf) {
  const LineItemPricingValues values = valuesOf(item);
  if (values.unitPrice) return *values.unitPrice;
  // A before-margin amount of 90 with quantity 2 and discount 0.1 gives 90 / 1.8 = 50. A quantity
  // of 0 or a full discount makes the divisor 0, which the next line catches.
  const double divisor = values.quantity.value_or(1) * (1 - values.discount.value_or(0));
  return divisor > 0 ? lineItemAmounts(item, valuesOf).costBeforeMargin / divisor : 0;
}

LineItemAmounts lineItemTotals(const std::vector<std::shared_ptr<LineItem>>& roots,
                               const LineItemPricingValuesOf& valuesOf) {
  LineItemAmounts total;
  for (const auto& root : roots) {
    if (!root) continue;
    const LineItemAmounts amounts = lineItemAmounts(*root, valuesOf);
    total.cost += amounts.cost;
    total.costBeforeMargin += amounts.costBeforeMargin;
  }
  return total;
}

std::optional<double> parseTypedMoneyAmount(std::string_view text) {
  const auto cents = Money::parseToCents(text);
  if (!cents) return std::nullopt;
  // One correctly rounded division: the double nearest the typed decimal.
  return static_cast<double>(*cents) / 100;
}

}  // namespace tessarel
