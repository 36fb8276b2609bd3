#pragma once

#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// What the backend works out for line items, on their wire objects, by the client's own pricing rule
// (shared/src/models/line_item_pricing.h).

// A line item (no "GROUP") with a unit price and a quantity gets "costBeforeMargin" = price x quantity x (1 - discount)
// and "cost" = that / (1 - margin), or 0 for a margin of 1 or more; in cents. Anything else is left as it is.
void priceLeaf(Json& item);

// The items of one assessment (flat, each child naming its parent under "parentLineItem") as the tree reply:
// {"allItems": the roots with their children nested under "childLineItems", "totalCount": items at all depths,
// "totalCost", "totalCostBeforeMargin": sums over the roots}. Leaves are priced; an item with children sums the
// cost and cost before margin of those that are no "PRODUCT", derives its margin, and is rate-based (a unit price
// per unit) when it has a positive quantity and a unit. Children are ordered by "orderKey", then as given. An item
// whose parent is missing, or that sits in a cycle of parents, is a root.
[[nodiscard]] Json lineItemTree(std::vector<Json> items);

}  // namespace tessarel::devbackend
