#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel {

// The sums under a list, over the given items only (a parent's cost already rolls up its children); a missing
// amount counts 0.
[[nodiscard]] double calculateLineItemsTotalCost(const std::vector<std::shared_ptr<LineItem>>& items);
[[nodiscard]] double calculateLineItemsTotalCostBeforeMargin(const std::vector<std::shared_ptr<LineItem>>& items);
// Each item, its children and its dependencies, recursively; an item reached twice counts twice, but a walk that
// leads back to an item on its own path ends there.
[[nodiscard]] int countAllLineItems(const std::vector<std::shared_ptr<LineItem>>& items);

// The amounts an owner may give in place of the sums, used only outside review mode.
struct LineItemTotalOverrides {
  std::optional<double> totalCost;
  std::optional<double> totalCostBeforeMargin;
};

struct LineItemListTotals {
  int itemCount = 0;
  double total = 0;
  // A summed item's cost is unavailable (LineItem::costUnavailable): `total` leaves it out and shows no figure.
  bool totalUnavailable = false;
  std::optional<double> beforeMarginTotal;  // none hides the pre-margin line
};

// The total line of `current` (the review step's items in review mode, else all items, before any filter).
[[nodiscard]] LineItemListTotals lineItemListTotals(const std::vector<std::shared_ptr<LineItem>>& current,
                                                    bool useOverrides, const LineItemTotalOverrides& overrides,
                                                    bool showPreMarginCost);

}  // namespace tessarel
