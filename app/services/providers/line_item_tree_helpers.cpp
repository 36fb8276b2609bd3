/*
 * Gives line items their ids and display names, gathers warnings and sets up the expand levels.
 * Both warning functions run on one walk through children and then dependencies, with a visitor
 * whose result decides whether the walk stops. That walk remembers the ids it has met, so shared
 * or circular dependencies are not followed twice.
 */
#include "app/services/providers/line_item_tree_helpers.h"

#include <unordered_set>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

bool isNotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Depth first through children, then dependencies, each id once; stops when `visit` returns true.
template <class Visit>
bool walkChildrenThenDependencies(const LineItem& item, std::unordered_set<std::string_view>& visited, Visit& visit) {
  // The set holds views into the items' own id strings, so the items must stay alive and unchanged
  // during the walk. False means go on searching.
  if (!visited.insert(lineItemIdOf(item)).second) return false;
  if (visit(item)) return true;
  for (const auto* list : {&item.childLineItems, &item.dependencyLineItems}) {
    for (const auto& next : *list) {
      if (next && walkChildrenThenDependencies(*next, visited, visit)) return true;
    }
  }
  return false;
}

}  // namespace

std::string_view lineItemIdOf(const LineItem& item) {
  return item.id ? std::string_view(*item.id) : std::string_view();
}

std::string lineItemDisplayName(const LineItem& item) {
  if (isNotEmpty(item.name)) return *item.name;
  if (isNotEmpty(item.description)) return *item.description;
  return std::string(lineItemIdOf(item));
}

bool lineItemHasWarningRecursive(const LineItem& item) {
  // Most items are plain rows; they need no walk.
  if (item.childLineItems.empty() && item.dependencyLineItems.empty()) return !isBlankText(item.warningMessage);
  std::unordered_set<std::string_view> visited;
  auto hasWarning = [](const LineItem& visitedItem) { return !isBlankText(visitedItem.warningMessage); };
  // The visitor returns true at the first warning, which ends the whole walk early.
  return walkChildrenThenDependencies(item, visited, hasWarning);
}

std::vector<std::string> lineItemWarningMessagesRecursive(const LineItem& item) {
  std::vector<std::string> messages;
  std::unordered_set<std::string_view> visited;
  auto collect = [&messages](const LineItem& visitedItem) {
    if (!isBlankText(visitedItem.warningMessage)) {
      // An item named "Wall" with the warning " too thin " gives "Wall: too thin".
      messages.push_back(lineItemDisplayName(visitedItem) + ": " + std::string(trimText(*visitedItem.warningMessage)));
    }
    // Never stops the walk, so every reachable id gets its turn.
    return false;
  };
  (void)walkChildrenThenDependencies(item, visited, collect);
  return messages;
}

TreeExpandLevels<std::shared_ptr<LineItem>> lineItemExpandLevels(const std::vector<std::shared_ptr<LineItem>>& roots) {
  return TreeExpandLevels<std::shared_ptr<LineItem>>(
      roots,
      [](const std::shared_ptr<LineItem>& item) -> const std::vector<std::shared_ptr<LineItem>>& {
        // The function returns a reference, so the empty list for a null item has to outlive the
        // call.
        static const std::vector<std::shared_ptr<LineItem>> kNone;
        return item ? item->childLineItems : kNone;
      },
      [](const std::shared_ptr<LineItem>& item) { return item ? std::string(lineItemIdOf(*item)) : std::string(); });
}

}  // namespace tessarel
