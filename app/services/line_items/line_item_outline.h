#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/services/providers/tree_expand_levels.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// One group of the outline, made by buildLineItemOutline and not changed afterwards.
struct LineItemOutlineNode {
  std::string id;                                // the group item's id
  std::string title;                             // lineItemDisplayName of the group item
  std::shared_ptr<LineItem> item;                // the group item itself
  std::vector<std::shared_ptr<LineItem>> items;  // the leaves counted under this node, in walk order
  double cost = 0;                               // the group item's cost(), 0 when it has none
  int warningCount = 0;                          // how many of `items` have a warning (lineItemHasWarningRecursive)
  std::vector<LineItemOutlineNode> children;     // nested groups, in display order

  [[nodiscard]] bool hasChildren() const { return !children.empty(); }
  [[nodiscard]] std::size_t itemCount() const { return items.size(); }
};

// Only groups become nodes, each exactly once: under its nearest group ancestor, or at the top level when it has
// none. Every level is visited in display order. Leaves are counted, never shown: a group counts its leaf
// children and everything its nested groups count; groups inside a leaf are hoisted into the leaf's place, while
// the leaf's other descendants are not counted. An item met again below itself is not entered again.
[[nodiscard]] std::vector<LineItemOutlineNode> buildLineItemOutline(
    const std::vector<std::shared_ptr<LineItem>>& roots);

// Every node of the forest, depth first, each before its children; the pointers point into `nodes`.
[[nodiscard]] std::vector<const LineItemOutlineNode*> flattenLineItemOutline(
    const std::vector<LineItemOutlineNode>& nodes);
std::vector<const LineItemOutlineNode*> flattenLineItemOutline(const std::vector<LineItemOutlineNode>&& nodes) = delete;

// The ids on the way from a root down to the target, the target excluded (empty for a root), together with the
// ids of `path` that the caller starts from; none when no node carries the id.
[[nodiscard]] std::optional<std::unordered_set<std::string>> outlineAncestorIds(
    const std::vector<LineItemOutlineNode>& nodes, std::string_view targetId,
    const std::vector<std::string>& path = {});

// The expand levels of an outline, over each node's child nodes.
[[nodiscard]] TreeExpandLevels<LineItemOutlineNode> outlineExpandLevels(const std::vector<LineItemOutlineNode>& nodes);
TreeExpandLevels<LineItemOutlineNode> outlineExpandLevels(const std::vector<LineItemOutlineNode>&& nodes) = delete;

// A node's second line: "3 items · $1,250.00", "1 item · $5.00", or the money alone when it counts no items.
[[nodiscard]] std::string outlineNodeDefaultSubtitle(const LineItemOutlineNode& node, std::string_view currencySymbol);

// A rail's expanded set when its owner hands it a new outline (`previousNodes` the one it showed before, null when
// the node list is the same). The active node's path opens when the active id changed or the nodes were replaced;
// with `expandAllByDefault`, parents that were not in the previous outline open too. Nothing is ever closed, so a
// parent the user shut stays shut. True when the active id changed, so the rail brings it into view.
bool updateOutlineExpandedIds(std::unordered_set<std::string>& expanded,
                              const std::vector<LineItemOutlineNode>* previousNodes,
                              const std::vector<LineItemOutlineNode>& nodes,
                              const std::optional<std::string>& previousActiveId,
                              const std::optional<std::string>& activeId, bool expandAllByDefault);

}  // namespace tessarel
