/*
 * Decodes the tree answer into shared items and totals, failing as a whole when one value is
 * mistyped.
 */
#include "app/services/providers/line_items_grouped_data.h"

#include "shared/src/models/line_item.h"

namespace tessarel {

LineItemsGroupedData LineItemsGroupedData::fromTreeApiResponse(const Json& object) {
  expectObject(object, "line items tree");
  LineItemsGroupedData data;
  if (const Json* items = readArray(object, "allItems")) {
    data.allItems.reserve(items->size());
    for (const Json& item : *items) data.allItems.push_back(std::make_shared<LineItem>(LineItem::fromJson(item)));
  }
  // Children are not counted by the fallback: two roots with three children each give 2, unless
  // the backend sent its own count.
  data.totalCount = readTruncatedInt(object, "totalCount").value_or(static_cast<std::int64_t>(data.allItems.size()));
  data.totalCost = readDouble(object, "totalCost").value_or(0);
  data.totalCostBeforeMargin = readDouble(object, "totalCostBeforeMargin").value_or(0);
  return data;
}

}  // namespace tessarel
