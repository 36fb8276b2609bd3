/*
 * Adds up costs over the given items alone, but counts items down through children and
 * dependencies. lineItemListTotals joins the two; an override can replace a sum, never the count.
 */
#include "app/services/line_items/line_item_list_totals.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

namespace {

int countOnPath(const std::vector<std::shared_ptr<LineItem>>& items, std::unordered_set<std::string>& path) {
  int count = 0;
  for (const auto& item : items) {
    if (!item) continue;
    std::string id(lineItemIdOf(*item));
    if (!path.insert(id).second) continue;
    count += 1 + countOnPath(item->childLineItems, path) + countOnPath(item->dependencyLineItems, path);
    // Taking the id off again limits the check to the current path: an item whose child is also
    // its dependency gives 1 + 1 + 1 = 3, while an item that is its own child gives 1.
    path.erase(id);
  }
  return count;
}

}  // namespace

double calculateLineItemsTotalCost(const std::vector<std::shared_ptr<LineItem>>& items) {
  double total = 0;
  for (const auto& item : items) {
    if (item) total += item->cost().value_or(0);
  }
  return total;
}

double calculateLineItemsTotalCostBeforeMargin(const std::vector<std::shared_ptr<LineItem>>& items) {
  double total = 0;
  for (const auto& item : items) {
    if (item) total += item->costBeforeMargin.value_or(0);
  }
  return total;
}

int countAllLineItems(const std::vector<std::shared_ptr<LineItem>>& items) {
  std::unordered_set<std::string> path;
  return countOnPath(items, path);
}

LineItemListTotals lineItemListTotals(const std::vector<std::shared_ptr<LineItem>>& current, bool useOverrides,
                                      const LineItemTotalOverrides& overrides, bool showPreMarginCost) {
  LineItemListTotals totals;
  totals.itemCount = countAllLineItems(current);
  if (useOverrides && overrides.totalCost) {
    totals.total = *overrides.totalCost;
  } else {
    totals.total = calculateLineItemsTotalCost(current);
    // Checked only when the total is summed, so an override leaves the flag false whatever the
    // items say.
    totals.totalUnavailable =
        std::any_of(current.begin(), current.end(), [](const auto& item) { return item && item->costUnavailable(); });
  }
  if (showPreMarginCost) {
    const double sum = calculateLineItemsTotalCostBeforeMargin(current);
    // An override is taken as given, even at 0, whereas a sum must be above 0; an empty list
    // without one therefore has no pre-margin total.
    if (useOverrides && overrides.totalCostBeforeMargin) {
      totals.beforeMarginTotal = overrides.totalCostBeforeMargin;
    } else if (sum > 0) {
      totals.beforeMarginTotal = sum;
    }
  }
  return totals;
}

}  // namespace tessarel
