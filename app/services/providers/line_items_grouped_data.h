#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

class LineItem;

// One assessment's priced line items as a tree, with its totals. The tree's notifier owns the items: it changes them
// in place and publishes a new value holding the same list, so a reader that kept an older value sees the changes.
struct LineItemsGroupedData {
  // The root items in the backend's order, each with its children to any depth.
  std::vector<std::shared_ptr<LineItem>> allItems;
  std::int64_t totalCount = 0;
  double totalCost = 0;
  double totalCostBeforeMargin = 0;

  // The answer of the tree fetch: "allItems" (absent or null: none) decoded as line items, "totalCount" (absent or
  // null: the number of root items) and the two totals (absent or null: 0) as the backend sent them. A mistyped
  // value throws JsonTypeError.
  [[nodiscard]] static LineItemsGroupedData fromTreeApiResponse(const Json& object);
};

}  // namespace tessarel
