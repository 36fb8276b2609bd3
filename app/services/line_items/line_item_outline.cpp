/*
 * Turns a forest of line items into a forest of its groups and answers what a rail needs from it:
 * flat order, ancestors, expand levels and subtitles. The builder descends through two methods
 * that call each other, one for groups and one for groups inside leaves, and each merges what
 * comes up from below through an OutlinePart. Nodes hold their children by value, so flattened
 * pointers last only while the node vectors stay unchanged. updateOutlineExpandedIds combines the
 * ancestor search with the expand levels when the selection or the outline changes.
 */
#include "app/services/line_items/line_item_outline.h"

#include <utility>

#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_display_order.h"
#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

namespace {

// The groups and the counted leaves that one walk gives, with the leaves' warning count beside them.
struct OutlinePart {
  std::vector<LineItemOutlineNode> nodes;
  std::vector<std::shared_ptr<LineItem>> leaves;
  int warningCount = 0;

  void addNode(LineItemOutlineNode node) {
    // The leaves are copied before the node is moved away, so a nested group keeps its own list
    // while each group above it counts the same leaves.
    leaves.insert(leaves.end(), node.items.begin(), node.items.end());
    warningCount += node.warningCount;
    nodes.push_back(std::move(node));
  }
  void addPart(OutlinePart part) {
    std::move(part.nodes.begin(), part.nodes.end(), std::back_inserter(nodes));
    std::move(part.leaves.begin(), part.leaves.end(), std::back_inserter(leaves));
    warningCount += part.warningCount;
  }
};

// Holds the ids of the items now being walked, groups and leaves alike. Every successful enter
// needs its leave, or the item would be missing wherever it comes up later; a failed enter must
// not be followed by one, as the id belongs to a walk further up.
class OutlineBuilder {
 public:
  // A group's node; none when the group is already on the path above it.
  std::optional<LineItemOutlineNode> groupNode(const std::shared_ptr<LineItem>& group) {
    // The group must not be null; both callers of this method that start from a list test that
    // first.
    if (!enter(*group)) return std::nullopt;
    OutlinePart part;
    for (const auto& child : sortLineItemsForDisplay(group->childLineItems)) {
      if (!child) continue;
      if (child->isGroupItem()) {
        if (auto node = groupNode(child)) part.addNode(std::move(*node));
      } else {
        // The leaf goes in ahead of whatever is hoisted out of it. With leaf L holding group H,
        // and H holding leaf M, this group counts L and M and gets H as a child node.
        part.leaves.push_back(child);
        if (lineItemHasWarningRecursive(*child)) ++part.warningCount;
        part.addPart(hoistGroupsInsideLeaf(child));
      }
    }
    leave(*group);
    LineItemOutlineNode node;
    node.id = std::string(lineItemIdOf(*group));
    node.title = lineItemDisplayName(*group);
    node.item = group;
    node.items = std::move(part.leaves);
    // The group's own cost, not a sum over the leaves collected above.
    node.cost = group->cost().value_or(0);
    node.warningCount = part.warningCount;
    node.children = std::move(part.nodes);
    return node;
  }

  // The groups inside a leaf, with what they count; the leaf's other descendants are not counted.
  OutlinePart hoistGroupsInsideLeaf(const std::shared_ptr<LineItem>& leaf) {
    OutlinePart part;
    // The test for no children must come first: entering and then returning here would leave the
    // id on the path.
    if (leaf->childLineItems.empty() || !enter(*leaf)) return part;
    for (const auto& child : sortLineItemsForDisplay(leaf->childLineItems)) {
      if (!child) continue;
      if (child->isGroupItem()) {
        if (auto node = groupNode(child)) part.addNode(std::move(*node));
      } else {
        // The child itself is not added to the leaves; only groups further down contribute.
        part.addPart(hoistGroupsInsideLeaf(child));
      }
    }
    leave(*leaf);
    return part;
  }

 private:
  bool enter(const LineItem& item) { return path_.insert(std::string(lineItemIdOf(item))).second; }
  void leave(const LineItem& item) { path_.erase(std::string(lineItemIdOf(item))); }

  std::unordered_set<std::string> path_;
};

// `path` is one buffer shared by the whole search, pushed before a descent and popped before the
// result is looked at, so it comes back as it was given. The first match in depth-first order
// wins.
std::optional<std::unordered_set<std::string>> ancestorsBelow(const std::vector<LineItemOutlineNode>& nodes,
                                                              std::string_view targetId,
                                                              std::vector<std::string>& path) {
  for (const LineItemOutlineNode& node : nodes) {
    if (node.id == targetId) return std::unordered_set<std::string>(path.begin(), path.end());
    path.push_back(node.id);
    auto found = ancestorsBelow(node.children, targetId, path);
    path.pop_back();
    if (found) return found;
  }
  return std::nullopt;
}

void flattenInto(const std::vector<LineItemOutlineNode>& nodes, std::vector<const LineItemOutlineNode*>& flat) {
  for (const LineItemOutlineNode& node : nodes) {
    flat.push_back(&node);
    flattenInto(node.children, flat);
  }
}

}  // namespace

std::vector<LineItemOutlineNode> buildLineItemOutline(const std::vector<std::shared_ptr<LineItem>>& roots) {
  OutlineBuilder builder;
  std::vector<LineItemOutlineNode> top;
  for (const auto& root : sortLineItemsForDisplay(roots)) {
    if (!root) continue;
    if (root->isGroupItem()) {
      if (auto node = builder.groupNode(root)) top.push_back(std::move(*node));
    } else {
      // Only the nodes are used here, since at the top level there is no group to count the
      // hoisted leaves.
      OutlinePart hoisted = builder.hoistGroupsInsideLeaf(root);
      std::move(hoisted.nodes.begin(), hoisted.nodes.end(), std::back_inserter(top));
    }
  }
  return top;
}

std::vector<const LineItemOutlineNode*> flattenLineItemOutline(const std::vector<LineItemOutlineNode>& nodes) {
  std::vector<const LineItemOutlineNode*> flat;
  flattenInto(nodes, flat);
  return flat;
}

std::optional<std::unordered_set<std::string>> outlineAncestorIds(const std::vector<LineItemOutlineNode>& nodes,
                                                                  std::string_view targetId,
                                                                  const std::vector<std::string>& path) {
  // A copy, because the search pushes and pops on the vector it is given.
  std::vector<std::string> walked = path;
  return ancestorsBelow(nodes, targetId, walked);
}

TreeExpandLevels<LineItemOutlineNode> outlineExpandLevels(const std::vector<LineItemOutlineNode>& nodes) {
  return TreeExpandLevels<LineItemOutlineNode>(
      nodes, [](const LineItemOutlineNode& node) -> const std::vector<LineItemOutlineNode>& { return node.children; },
      [](const LineItemOutlineNode& node) { return node.id; });
}

std::string outlineNodeDefaultSubtitle(const LineItemOutlineNode& node, std::string_view currencySymbol) {
  std::string money = LineItemsComponents::formatMoney(currencySymbol, node.cost);
  const std::size_t count = node.itemCount();
  if (count == 0) return money;
  return std::to_string(count) + (count == 1 ? " item" : " items") + " · " + money;
}

bool updateOutlineExpandedIds(std::unordered_set<std::string>& expanded,
                              const std::vector<LineItemOutlineNode>* previousNodes,
                              const std::vector<LineItemOutlineNode>& nodes,
                              const std::optional<std::string>& previousActiveId,
                              const std::optional<std::string>& activeId, bool expandAllByDefault) {
  const bool activeChanged = previousActiveId != activeId;
  // Opens the ancestors but not the active node itself. An active id that the new outline lacks
  // opens nothing.
  if ((activeChanged || previousNodes) && activeId) {
    if (auto path = outlineAncestorIds(nodes, *activeId)) expanded.insert(path->begin(), path->end());
  }
  if (expandAllByDefault && previousNodes) {
    // If the old parents were A and B with B shut, and the new ones are A, B and C, only C is
    // added here and B stays shut.
    std::vector<std::string> before = outlineExpandLevels(*previousNodes).allParentIds();
    std::unordered_set<std::string> known(before.begin(), before.end());
    for (auto& id : outlineExpandLevels(nodes).allParentIds()) {
      if (!known.contains(id)) expanded.insert(std::move(id));
    }
  }
  return activeChanged;
}

}  // namespace tessarel
