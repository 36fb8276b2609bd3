/*
 * Finds order keys for line items among their siblings and builds the JSON entries that carry a
 * move. lineItemOrderKeyAt looks for one key that fits the gap at an index and changes nothing.
 * Where it gives none, renumberLineItemOrderKeys can key the whole list afresh, which writes to
 * the items and returns an entry for each.
 */
#include "app/services/providers/line_item_order_keys.h"

#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

Json lineItemOrderKeyEdit(const std::string& id, std::int64_t orderKey) {
  Json edit = Json::object();
  edit["uid"] = id;
  edit["orderKey"] = orderKey;
  return edit;
}

Json lineItemParentEdit(const std::string& id, const std::optional<std::string>& parentId) {
  Json edit = Json::object();
  edit["uid"] = id;
  if (parentId && !parentId->empty()) {
    Json parent = Json::object();
    parent["id"] = *parentId;
    edit["parentLineItem"] = std::move(parent);
  } else {
    edit["parentLineItem"] = nullptr;
  }
  return edit;
}

bool hasNullOrderKeys(const std::vector<std::shared_ptr<LineItem>>& items) {
  for (const auto& item : items) {
    if (item && !item->orderKey) return true;
  }
  return false;
}

std::optional<std::int64_t> lineItemOrderKeyAt(const std::vector<std::shared_ptr<LineItem>>& order, std::size_t index) {
  if (index >= order.size()) return std::nullopt;
  // Looks at the whole list, not just the two neighbours, and so also guarantees that the
  // neighbour keys dereferenced below are set.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i != index && order[i] && !order[i]->orderKey) return std::nullopt;
  }
  const bool hasPrevious = index > 0 && order[index - 1];
  const bool hasNext = index + 1 < order.size() && order[index + 1];
  if (!hasPrevious && !hasNext) return kLineItemOrderKeyStep;
  if (!hasPrevious) return *order[index + 1]->orderKey - kLineItemOrderKeyStep;
  if (!hasNext) return *order[index - 1]->orderKey + kLineItemOrderKeyStep;
  const std::int64_t previous = *order[index - 1]->orderKey;
  const std::int64_t next = *order[index + 1]->orderKey;
  // Equal or descending neighbours end here too. Keys 1000 and 1001 leave no room, while 1000 and
  // 2000 give 1500.
  if (next - previous <= 1) return std::nullopt;
  return previous + (next - previous) / 2;
}

std::vector<Json> renumberLineItemOrderKeys(const std::vector<std::shared_ptr<LineItem>>& order) {
  std::vector<Json> edits;
  std::int64_t key = 0;
  for (const auto& item : order) {
    // An empty slot uses up no key, so the keys stay evenly spaced.
    if (!item) continue;
    key += kLineItemOrderKeyStep;
    item->orderKey = key;
    edits.push_back(lineItemOrderKeyEdit(std::string(lineItemIdOf(*item)), key));
  }
  return edits;
}

std::optional<std::string> lineItemParentIdOf(const LineItem& item) {
  if (!item.parentLineItem || !item.parentLineItem->id || item.parentLineItem->id->empty()) return std::nullopt;
  return item.parentLineItem->id;
}

}  // namespace tessarel
