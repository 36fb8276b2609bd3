#include "app/services/line_items/line_item_tree_filter.h"

#include "shared/src/models/line_item_walk.h"

namespace tessarel {

namespace {

std::shared_ptr<LineItem> prune(const std::shared_ptr<LineItem>& item, const LineItemTest& test, LineItemPath& path) {
  if (test(*item)) return item;
  if (item->childLineItems.empty() || path.contains(*item)) return nullptr;
  std::vector<std::shared_ptr<LineItem>> kept;
  {
    const LineItemPath::Step step(path, *item);
    for (const auto& child : item->childLineItems) {
      if (!child) continue;
      if (auto pruned = prune(child, test, path)) kept.push_back(std::move(pruned));
    }
  }
  if (kept.empty()) return nullptr;
  // A member-wise copy: it keeps every field the item holds (a trip through its JSON form would drop the
  // fields that are read but never written) and shares the nested records, which nobody changes.
  auto copy = std::make_shared<LineItem>(*item);
  copy->childLineItems = std::move(kept);
  return copy;
}

}  // namespace

std::vector<std::shared_ptr<LineItem>> filterLineItemTree(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                          const LineItemTest& test) {
  std::vector<std::shared_ptr<LineItem>> filtered;
  LineItemPath path;
  for (const auto& root : roots) {
    if (!root) continue;
    if (auto pruned = prune(root, test, path)) filtered.push_back(std::move(pruned));
  }
  return filtered;
}

}  // namespace tessarel
