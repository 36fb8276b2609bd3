#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel {

// The one guarded walk over line-item trees. Data from outside can link children into a circle (a child that is
// also its own ancestor); every walk that descends through `childLineItems` keeps the ancestors of the item it is
// at on a path, so that a child leading back to one of them is skipped and the walk ends.
class LineItemPath {
 public:
  [[nodiscard]] bool contains(const LineItem& item) const {
    return std::find(items_.begin(), items_.end(), &item) != items_.end();
  }

  // `item` is on the path for the step's life.
  class Step {
   public:
    Step(LineItemPath& path, const LineItem& item) : path_(path) { path_.items_.push_back(&item); }
    ~Step() { path_.items_.pop_back(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    LineItemPath& path_;
  };

 private:
  std::vector<const LineItem*> items_;
};

// Calls `visit` with each of `items` that is set and not on `path`, in order. A visit that returns true ends the
// walk (one returning nothing never does); true when one did.
template <class Visit>
bool walkLineItems(const std::vector<std::shared_ptr<LineItem>>& items, const LineItemPath& path, Visit&& visit) {
  for (const auto& item : items) {
    if (!item || path.contains(*item)) continue;
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const std::shared_ptr<LineItem>&>, bool>) {
      if (visit(item)) return true;
    } else {
      visit(item);
    }
  }
  return false;
}

// walkLineItems over `item`'s children, with `item` on the path meanwhile.
template <class Visit>
bool walkChildLineItems(const LineItem& item, LineItemPath& path, Visit&& visit) {
  const LineItemPath::Step step(path, item);
  return walkLineItems(item.childLineItems, path, visit);
}

namespace line_item_walk_detail {

template <class Visit>
bool walkEachOnce(const std::vector<std::shared_ptr<LineItem>>& items, std::unordered_set<const LineItem*>& seen,
                  Visit& visit) {
  for (const auto& item : items) {
    if (!item || !seen.insert(item.get()).second) continue;
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const std::shared_ptr<LineItem>&>, bool>) {
      if (visit(item)) return true;
    } else {
      visit(item);
    }
    if (walkEachOnce(item->childLineItems, seen, visit)) return true;
    if (walkEachOnce(item->dependencyLineItems, seen, visit)) return true;
  }
  return false;
}

}  // namespace line_item_walk_detail

// The other guarded walk, for questions about the set of items rather than their nesting: calls `visit` with every
// item reachable from `items` through children, then dependencies, in pre-order, each once however often it is
// linked, so that a circle or a shared item ends there. A visit that returns true ends the walk (one returning nothing
// never does); true when one did.
template <class Visit>
bool walkEachLineItemOnce(const std::vector<std::shared_ptr<LineItem>>& items, Visit&& visit) {
  std::unordered_set<const LineItem*> seen;
  return line_item_walk_detail::walkEachOnce(items, seen, visit);
}

}  // namespace tessarel
