#include "app/screens/assessments/tender/line_items_tab_rules.h"

#include <algorithm>
#include <set>

#include "app/services/line_items/line_item_tree_filter.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void countOnce(const std::vector<std::shared_ptr<LineItem>>& items, std::set<const LineItem*>& seen) {
  for (const std::shared_ptr<LineItem>& item : items) {
    if (!item || !seen.insert(item.get()).second) continue;
    countOnce(item->childLineItems, seen);
    countOnce(item->dependencyLineItems, seen);
  }
}

}  // namespace

std::string lineItemCountText(std::int64_t totalCount) { return std::to_string(totalCount) + " items"; }

std::string lineItemSearchQuery(const std::string& typed) { return lowered(typed); }

bool lineItemMatchesSearch(const LineItem& item, const std::string& query) {
  return lowered(item.name.value_or("")).find(query) != std::string::npos ||
         lowered(item.tags.value_or("")).find(query) != std::string::npos;
}

std::vector<std::shared_ptr<LineItem>> lineItemsForSearch(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                          const std::string& query) {
  if (query.empty()) return roots;
  return filterLineItemTree(roots, [&query](const LineItem& item) { return lineItemMatchesSearch(item, query); });
}

LineItemsTabBody lineItemsTabBody(std::int64_t totalCount, bool hasSelection) {
  if (totalCount == 0) return LineItemsTabBody::empty;
  return hasSelection ? LineItemsTabBody::split : LineItemsTabBody::list;
}

bool lineItemsTabIsWide(int width) { return width >= 768; }

std::optional<std::string> lineItemSelectionAfterTap(const std::optional<std::string>& selected,
                                                     const std::string& tapped) {
  if (selected == tapped) return std::nullopt;
  return tapped;
}

std::int64_t countLineItemsInTree(const std::vector<std::shared_ptr<LineItem>>& roots) {
  std::set<const LineItem*> seen;
  countOnce(roots, seen);
  return static_cast<std::int64_t>(seen.size());
}

std::optional<double> lineItemCompactBeforeMargin(bool shown, double treeBeforeMargin,
                                                  const std::vector<std::shared_ptr<LineItem>>& shownRoots) {
  if (!shown) return std::nullopt;
  if (treeBeforeMargin > 0) return treeBeforeMargin;
  double sum = 0;
  for (const std::shared_ptr<LineItem>& root : shownRoots) {
    if (root) sum += root->costBeforeMargin.value_or(0.0);
  }
  if (sum > 0) return sum;
  return std::nullopt;
}

bool lineItemsNarrowTableMode(bool readOnly, bool tablePreferred) { return !readOnly && tablePreferred; }

}  // namespace tessarel
