/*
 * Works out from plain values what a line items list shows: count text, search matches, wide or
 * narrow layout, the selection after a tap and the compact bar's figures. The functions keep no
 * state between calls. Searching takes two steps: lineItemSearchQuery lowers the typed text once,
 * and lineItemMatchesSearch lowers only the item's texts, so it needs a query that is already
 * lowered.
 */
#include "app/screens/assessments/tender/line_items_tab_rules.h"

#include <algorithm>

#include "app/services/line_items/line_item_tree_filter.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_walk.h"

namespace tessarel {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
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
  // An empty optional never equals a string, so a tap with nothing selected always selects.
  if (selected == tapped) return std::nullopt;
  return tapped;
}

std::int64_t countLineItemsInTree(const std::vector<std::shared_ptr<LineItem>>& roots) {
  std::int64_t count = 0;
  walkEachLineItemOnce(roots, [&count](const std::shared_ptr<LineItem>&) { ++count; });
  return count;
}

std::optional<double> lineItemCompactBeforeMargin(bool shown, double treeBeforeMargin,
                                                  const std::vector<std::shared_ptr<LineItem>>& shownRoots) {
  if (!shown) return std::nullopt;
  // A tree figure of 0 falls through to the roots: costs of 100, absent and 50 give 150. Children
  // are not added, and null roots are skipped.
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
