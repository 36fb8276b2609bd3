#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel {

// The one pricing rule of line items, toolkit-free: the records' cost, the tree's arithmetic, the material list, the
// views' row amounts and the development backend all price through it. All arithmetic is in doubles, unrounded.

// ---- Purchase lines.

// The type of a purchase line: a product attached to a line for the material lists.
inline constexpr std::string_view kPurchaseLineType = "PRODUCT";

// The type is exactly "PRODUCT" (case and blanks count). A purchase line never adds to a parent's amounts, at any
// depth. The material list, which forgives case and blanks around the type, passes the type it has normalised.
[[nodiscard]] bool isPurchaseLineType(std::optional<std::string_view> type);
[[nodiscard]] bool isPurchaseLine(const LineItem& item);
// The children that count towards the item's amounts, in stored order: every child that is no purchase line.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> costableChildren(const LineItem& item);
// Has a costable child, so that its amounts are its children's.
[[nodiscard]] bool isPricedGroup(const LineItem& item);

// ---- A leaf's price.

// unitPrice × quantity × (1 − discount).
[[nodiscard]] double costBeforeMarginOf(double unitPrice, double quantity, double discount);
// costBeforeMargin ÷ (1 − margin): the margin is a share of the selling price, not a mark-up on cost. 0 for a margin
// of 1 or more, never a division by zero or a negative price.
[[nodiscard]] double withMargin(double costBeforeMargin, double margin);
// cost × (1 − margin): the cost before margin of a cost.
[[nodiscard]] double withoutMargin(double cost, double margin);
// withMargin(costBeforeMarginOf(unitPrice, quantity, discount), margin): unit price 100, quantity 2, discount 0.1
// and margin 0.2 give 225.
[[nodiscard]] double leafPrice(double unitPrice, double quantity, double discount, double margin);
// The mark-up on cost that a margin gives, margin ÷ (1 − margin): 0.2 gives 0.25. None for a margin of 1 or more
// (or not a number), which leaves nothing to mark up.
[[nodiscard]] std::optional<double> markupOfMargin(double margin);
// The margin that a mark-up on cost gives, markup ÷ (1 + markup): 0.25 gives 0.2. None for a negative mark-up (or not
// a number).
[[nodiscard]] std::optional<double> marginOfMarkup(double markup);
// The margin that makes `costBeforeMargin` into `cost`, 1 − costBeforeMargin ÷ cost; none for a cost not above 0.
[[nodiscard]] std::optional<double> marginOf(double cost, double costBeforeMargin);
// The item's stored cost, else leafPrice of its unit price and quantity (a missing discount or margin counts as 0);
// none without a unit price or a quantity. Its children are not asked.
[[nodiscard]] std::optional<double> ownLineItemCost(const LineItem& item);

// ---- Bounds.

// The largest margin short of 1 that a user may give, 99.99 %: closer to 1 the selling price runs away (a margin of
// 0.9999999999999999 prices one unit at 10 as 9.0e16).
inline constexpr double kMaxUserMargin = 0.9999;

// A margin and a discount a user gives: a margin from 0 to kMaxUserMargin, or 1, which the cost rule prices at 0; a
// discount from 0 to 1 (a discount of 3 would price a line at minus twice its cost); none clears them. Anything else,
// NaN included, is refused with platform::ArgumentError naming "margin" or "discount" before anything is priced.
void checkUserPricing(std::optional<double> margin, std::optional<double> discount);

// Values the backend sends are kept as sent: a margin or discount outside 0 to 1 is logged once per item, as a
// warning naming the item and the field, and so is a cost that comes out not finite (LineItem::costUnavailable).
// Never throws.
void flagPricingOutsideBounds(const LineItem& item);

// ---- Row amounts, as the line-item views show them.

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

// A leaf's cost: the stored cost unless recalculating; else leafPrice, the stored cost (or 0) without quantity or
// price.
[[nodiscard]] double leafLineItemCost(const LineItemPricingValues& values);
// A leaf's cost before margin: the stored one unless recalculating; else costBeforeMarginOf, the stored one without
// quantity or price, else withoutMargin of the cost (or 0).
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
