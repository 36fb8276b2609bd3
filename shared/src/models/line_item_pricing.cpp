/*
 * Prices line items before and after margin, for one leaf, a subtree or a list of roots, and
 * checks margins and discounts. Amounts flow up from the leaves: the tree walk asks the caller's
 * function for each leaf's values, prices them, and adds the results into the parents. Values from
 * a user are refused by an exception before pricing, while values already in a record are only
 * logged. The state kept between calls is the set of warnings already given, guarded by a lock.
 */
#include "shared/src/models/line_item_pricing.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/http/argument_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Comparisons with NaN are false, so a value is inside only when both hold.
bool isWithin(double value, double low, double high) { return value >= low && value <= high; }

[[noreturn]] void refuseUserValue(double value, std::string_view name, std::string_view message) {
  throw platform::ArgumentError(formatDouble(value), std::string(name), std::string(message));
}

LineItemAmounts amountsAlong(const LineItem& item, const LineItemPricingValuesOf& valuesOf, LineItemPath& path) {
  // Only leaves are asked for values, so a group's own stored cost is ignored: children costing
  // 100 and 50 give 150 whatever the group stores.
  if (!isPricedGroup(item)) {
    const LineItemPricingValues values = valuesOf(item);
    return {leafLineItemCost(values), leafLineItemCostBeforeMargin(values)};
  }
  LineItemAmounts sum;
  // One path is shared by the whole descent, because a child that leads back to an ancestor can be
  // recognised only while the ancestors are still on it.
  walkChildLineItems(item, path, [&](const std::shared_ptr<LineItem>& child) {
    if (isPurchaseLine(*child)) return;
    const LineItemAmounts amounts = amountsAlong(*child, valuesOf, path);
    sum.cost += amounts.cost;
    sum.costBeforeMargin += amounts.costBeforeMargin;
  });
  return sum;
}

// The items already flagged, so that a tree fetched again is not flagged again. Decoding may run off the main loop.
class FlaggedItems {
 public:
  // True the first time for `key`. Past its bound the set starts again, so a long session stays small.
  bool firstTime(const std::string& key) {
    const std::lock_guard lock(mutex_);
    // Clearing comes before the insert, so the key of this call is remembered in the new set.
    // Items flagged earlier may then be logged once more.
    if (keys_.size() >= kBound) keys_.clear();
    return keys_.insert(key).second;
  }

 private:
  static constexpr std::size_t kBound = 4096;
  std::mutex mutex_;
  std::unordered_set<std::string> keys_;
};

FlaggedItems& flaggedItems() {
  // Built on first use, and the language makes that initialisation happen once even when several
  // threads arrive together.
  static FlaggedItems flagged;
  return flagged;
}

void flagIfOutside(const LineItem& item, std::string_view field, std::optional<double> value) {
  // NaN fails the range test and is therefore flagged as well.
  if (!value || isWithin(*value, 0, 1)) return;
  const std::string id = item.id.value_or("");
  // The field is part of the key, so a bad margin does not silence a later warning about the same
  // item's discount.
  if (!flaggedItems().firstTime(id + "\n" + std::string(field))) return;
  logWarning("Line item " + std::string(field) + " outside 0 to 1 kept as sent",
             {{"lineItemId", id}, {"field", std::string(field)}, {"value", formatDouble(*value)}});
}

}  // namespace

bool isPurchaseLineType(std::optional<std::string_view> type) { return type == kPurchaseLineType; }

bool isPurchaseLine(const LineItem& item) { return isPurchaseLineType(item.lineItemType); }

std::vector<std::shared_ptr<LineItem>> costableChildren(const LineItem& item) {
  std::vector<std::shared_ptr<LineItem>> costable;
  for (const auto& child : item.childLineItems) {
    if (child && !isPurchaseLine(*child)) costable.push_back(child);
  }
  return costable;
}

// Null children and purchase lines do not make a group: an item with nothing but products attached
// is still priced from its own values.
bool isPricedGroup(const LineItem& item) {
  return std::any_of(item.childLineItems.begin(), item.childLineItems.end(),
                     [](const auto& child) { return child && !isPurchaseLine(*child); });
}

double costBeforeMarginOf(double unitPrice, double quantity, double discount) {
  return unitPrice * quantity * (1 - discount);
}

double withMargin(double costBeforeMargin, double margin) {
  const double keep = 1 - margin;
  // Testing for "above 0" also sends a NaN margin to 0, which a test for "0 or below" would let
  // through to the division.
  return keep > 0 ? costBeforeMargin / keep : 0.0;
}

double withoutMargin(double cost, double margin) { return cost * (1 - margin); }

std::optional<double> markupOfMargin(double margin) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(1 - margin > 0)) return std::nullopt;
  return margin / (1 - margin);
}

std::optional<double> marginOfMarkup(double markup) {
  if (!(markup >= 0)) return std::nullopt;
  return markup / (1 + markup);
}

double leafPrice(double unitPrice, double quantity, double discount, double margin) {
  return withMargin(costBeforeMarginOf(unitPrice, quantity, discount), margin);
}

// A cost of 225 with 180 before margin gives 0.2. The result is negative when the item sells below
// its cost before margin: 100 against 120 gives -0.2.
std::optional<double> marginOf(double cost, double costBeforeMargin) {
  if (!(cost > 0)) return std::nullopt;
  return 1 - costBeforeMargin / cost;
}

std::optional<double> ownLineItemCost(const LineItem& item) {
  if (item.storedCost) return item.storedCost;
  if (!item.unitPrice || !item.quantity) return std::nullopt;
  return leafPrice(*item.unitPrice, *item.quantity, item.discount.value_or(0), item.margin.value_or(0));
}

void checkUserPricing(std::optional<double> margin, std::optional<double> discount) {
  // Exactly 1 is let through apart from the range, so 0.9999 and 1 pass while 0.99995 is refused.
  // The margin is checked first and is the one named when both values are bad.
  if (margin && !isWithin(*margin, 0, kMaxUserMargin) && *margin != 1) {
    refuseUserValue(*margin, "margin", "must be from 0 to 0.9999 (99.99%), or 1");
  }
  if (discount && !isWithin(*discount, 0, 1)) refuseUserValue(*discount, "discount", "must be from 0 to 1 (100%)");
}

void flagPricingOutsideBounds(const LineItem& item) {
  flagIfOutside(item, "margin", item.margin);
  flagIfOutside(item, "discount", item.discount);
  if (!item.costUnavailable()) return;
  // An item that has it from a child is not worth a line of its own: the child has one.
  for (const std::shared_ptr<LineItem>& child : costableChildren(item)) {
    if (child->costUnavailable()) return;
  }
  const std::string id = item.id.value_or("");
  if (!flaggedItems().firstTime(id + "\ncost")) return;
  logWarning("Line item cost is not a finite number and reads as unavailable", {{"lineItemId", id}});
}

LineItemPricingValues LineItemPricingValues::of(const LineItem& item) {
  return {item.quantity, item.unitPrice, item.margin, item.discount, item.storedCost, item.costBeforeMargin, false};
}

double leafLineItemCost(const LineItemPricingValues& values) {
  // An edited row must skip the stored cost: with quantity 2, unit price 100 and margin 0.2 it
  // gives 250, even if 200 is stored.
  if (!values.recalculate && values.cost) return *values.cost;
  if (!values.quantity || !values.unitPrice) return values.cost.value_or(0);
  return leafPrice(*values.unitPrice, *values.quantity, values.discount.value_or(0), values.margin.value_or(0));
}

double leafLineItemCostBeforeMargin(const LineItemPricingValues& values) {
  if (!values.recalculate && values.costBeforeMargin) return *values.costBeforeMargin;
  if (values.quantity && values.unitPrice) {
    return costBeforeMarginOf(*values.unitPrice, *values.quantity, values.discount.value_or(0));
  }
  // Reached with a stored amount only when recalculating, since the first line has otherwise
  // returned it. Without a quantity or price there is nothing to recalculate from, so the old
  // amount stands.
  if (values.costBeforeMargin) return *values.costBeforeMargin;
  // Works back from the cost: 250 at margin 0.2 gives 200.
  return withoutMargin(values.cost.value_or(0), values.margin.value_or(0));
}

LineItemAmounts lineItemAmounts(const LineItem& item, const LineItemPricingValuesOf& valuesOf) {
  LineItemPath path;
  return amountsAlong(item, valuesOf, path);
}

double lineItemDisplayUnitPrice(const LineItem& item, const LineItemPricingValuesOf& valuesOf) {
  const LineItemPricingValues values = valuesOf(item);
  if (values.unitPrice) return *values.unitPrice;
  const double divisor = values.quantity.value_or(1) * (1 - values.discount.value_or(0));
  // Undoes quantity and discount: 180 before margin, quantity 2 and discount 0.1 give 180 / 1.8 =
  // 100. For a group the amount is its children's sum, but quantity and discount are the group's
  // own.
  return divisor > 0 ? lineItemAmounts(item, valuesOf).costBeforeMargin / divisor : 0;
}

LineItemAmounts lineItemTotals(const std::vector<std::shared_ptr<LineItem>>& roots,
                               const LineItemPricingValuesOf& valuesOf) {
  LineItemAmounts total;
  for (const auto& root : roots) {
    if (!root) continue;
    // Each root starts with an empty path, so an item reachable from two roots counts under both.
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
