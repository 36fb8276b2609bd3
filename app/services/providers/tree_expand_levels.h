#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tessarel {

// Level-by-level expansion over any tree: roots at depth 0, a child one deeper than its parent; a *parent* is a
// node with children. Every answer is computed from the tree when asked, walking it in pre-order into every
// parent whatever is expanded; the caller owns the set of expanded ids and applies the returned ids to it.
// The roots are held by reference and must outlive the object. A node whose id is already on the path from its
// root is not entered again, so a cyclic tree ends.
template <class Node>
class TreeExpandLevels {
 public:
  using ChildrenOf = std::function<const std::vector<Node>&(const Node&)>;
  using IdOf = std::function<std::string(const Node&)>;
  using IdSet = std::unordered_set<std::string>;

  TreeExpandLevels(const std::vector<Node>& roots, ChildrenOf childrenOf, IdOf idOf)
      : roots_(&roots), childrenOf_(std::move(childrenOf)), idOf_(std::move(idOf)) {}
  TreeExpandLevels(const std::vector<Node>&& roots, ChildrenOf childrenOf, IdOf idOf) = delete;

  // 1 + the greatest depth of a parent; 0 when no node has children.
  [[nodiscard]] int maxLevel() const {
    int deepest = -1;
    walkParents([&](const std::string&, int depth) { deepest = std::max(deepest, depth); });
    return deepest + 1;
  }

  // The parents at that depth, in pre-order.
  [[nodiscard]] std::vector<std::string> parentIdsAtDepth(int depth) const {
    std::vector<std::string> ids;
    walkParents([&](const std::string& id, int at) {
      if (at == depth) ids.push_back(id);
    });
    return ids;
  }

  // The parents at depth 0, then at depth 1, and so on.
  [[nodiscard]] std::vector<std::string> allParentIds() const {
    std::vector<std::vector<std::string>> byDepth;
    walkParents([&](const std::string& id, int depth) {
      if (static_cast<int>(byDepth.size()) <= depth) byDepth.resize(depth + 1);
      byDepth[depth].push_back(id);
    });
    std::vector<std::string> ids;
    for (auto& level : byDepth) std::move(level.begin(), level.end(), std::back_inserter(ids));
    return ids;
  }

  // The smallest depth with a parent that is not expanded; maxLevel when every parent is. Level k means that
  // every parent above depth k is open.
  [[nodiscard]] int currentLevel(const IdSet& expanded) const {
    int deepest = -1;
    int firstClosed = -1;
    walkParents([&](const std::string& id, int depth) {
      deepest = std::max(deepest, depth);
      if (!expanded.contains(id) && (firstClosed < 0 || depth < firstClosed)) firstClosed = depth;
    });
    return firstClosed >= 0 ? firstClosed : deepest + 1;
  }

  // The greatest depth of an expanded parent; -1 when none is.
  [[nodiscard]] int deepestExpandedDepth(const IdSet& expanded) const {
    int deepest = -1;
    walkParents([&](const std::string& id, int depth) {
      if (expanded.contains(id)) deepest = std::max(deepest, depth);
    });
    return deepest;
  }

  // The parents at currentLevel, while that is below maxLevel.
  [[nodiscard]] std::vector<std::string> idsToExpandOneLevel(const IdSet& expanded) const {
    const int level = currentLevel(expanded);
    return level < maxLevel() ? parentIdsAtDepth(level) : std::vector<std::string>();
  }

  // The parents at deepestExpandedDepth, when some parent is expanded.
  [[nodiscard]] std::vector<std::string> idsToCollapseOneLevel(const IdSet& expanded) const {
    const int depth = deepestExpandedDepth(expanded);
    return depth >= 0 ? parentIdsAtDepth(depth) : std::vector<std::string>();
  }

 private:
  // Calls visit(id, depth) for every parent, in pre-order.
  template <class Visit>
  void walkParents(Visit&& visit) const {
    IdSet path;
    for (const Node& root : *roots_) walk(root, 0, path, visit);
  }

  template <class Visit>
  void walk(const Node& node, int depth, IdSet& path, Visit& visit) const {
    const std::vector<Node>& children = childrenOf_(node);
    if (children.empty()) return;
    std::string id = idOf_(node);
    if (!path.insert(id).second) return;
    visit(id, depth);
    for (const Node& child : children) walk(child, depth + 1, path, visit);
    path.erase(id);
  }

  const std::vector<Node>* roots_;
  ChildrenOf childrenOf_;
  IdOf idOf_;
};

}  // namespace tessarel
