/*
 * Checks how the ids of nodes with children are grouped by depth, and which of them one step of
 * expanding or collapsing returns for a given expanded set. A small forest supplies the expected
 * values, and a line item tree with a cycle covers repeated nodes.
 */
#include "app/services/providers/tree_expand_levels.h"

#include <gtest/gtest.h>

#include "app/services/providers/line_item_tree_helpers.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::tree_expand_levels_test {
namespace {

using Ids = std::vector<std::string>;
using IdSet = std::unordered_set<std::string>;

struct Node {
  std::string id;
  std::vector<Node> children;
};

TreeExpandLevels<Node> levelsOf(const std::vector<Node>& roots) {
  // The return type is spelled out because a plain lambda would return the children by value and
  // copy each vector.
  return TreeExpandLevels<Node>(
      roots, [](const Node& node) -> const std::vector<Node>& { return node.children; },
      [](const Node& node) { return node.id; });
}

// Parents r1 and r3 at depth 0, a at depth 1, a1 at depth 2.
const std::vector<Node> kForest = {
    {"r1", {{"a", {{"a1", {{"a1x", {}}}}}}, {"b", {}}}},
    {"r2", {}},
    {"r3", {{"c", {}}}},
};

TEST(TreeExpandLevelsTest, ParentsAreListedByDepthInPreOrder) {
  const auto levels = levelsOf(kForest);
  // Counts the depths that hold parents, here 0, 1 and 2, so asking for depth 3 gives an empty
  // list.
  EXPECT_EQ(levels.maxLevel(), 3);
  EXPECT_EQ(levels.parentIdsAtDepth(0), (Ids{"r1", "r3"}));
  EXPECT_EQ(levels.parentIdsAtDepth(2), (Ids{"a1"}));
  EXPECT_EQ(levels.parentIdsAtDepth(3), Ids{});
  EXPECT_EQ(levels.allParentIds(), (Ids{"r1", "r3", "a", "a1"}));
}

// With just "a" open the level is 0, since r1 and r3 are closed, yet the deepest open depth is 1.
// Unknown ids are ignored, and a step returns the whole depth: with r1 open, expanding still lists
// r1 and r3.
TEST(TreeExpandLevelsTest, OneLevelStepsFollowTheExpandedSet) {
  const struct {
    IdSet expanded;
    int current;
    int deepest;
    Ids expand;
    Ids collapse;
  } cases[] = {
      {{}, 0, -1, {"r1", "r3"}, {}},
      {{"r1", "r3"}, 1, 0, {"a"}, {"r1", "r3"}},
      {{"r1", "r3", "a"}, 2, 1, {"a1"}, {"a"}},
      {{"a"}, 0, 1, {"r1", "r3"}, {"a"}},
      {{"r1", "r3", "a", "a1"}, 3, 2, {}, {"a1"}},
      {{"r1", "unknown"}, 0, 0, {"r1", "r3"}, {"r1", "r3"}},
  };
  const auto levels = levelsOf(kForest);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Ids(c.expanded.begin(), c.expanded.end())));
    EXPECT_EQ(levels.currentLevel(c.expanded), c.current);
    EXPECT_EQ(levels.deepestExpandedDepth(c.expanded), c.deepest);
    EXPECT_EQ(levels.idsToExpandOneLevel(c.expanded), c.expand);
    EXPECT_EQ(levels.idsToCollapseOneLevel(c.expanded), c.collapse);
  }
}

TEST(TreeExpandLevelsTest, ATreeWithoutChildrenHasNoLevels) {
  const std::vector<Node> flat = {{"x", {}}, {"y", {}}};
  const auto levels = levelsOf(flat);
  EXPECT_EQ(levels.maxLevel(), 0);
  EXPECT_EQ(levels.currentLevel({}), 0);
  // A leaf in the expanded set does not count, so the result is the same -1 as for an empty set.
  EXPECT_EQ(levels.deepestExpandedDepth({"x"}), -1);
  EXPECT_EQ(levels.idsToExpandOneLevel({}), Ids{});
  EXPECT_EQ(levels.idsToCollapseOneLevel({"x"}), Ids{});
  EXPECT_EQ(levels.allParentIds(), Ids{});
}

TEST(TreeExpandLevelsTest, AnItemThatIsItsOwnAncestorIsEnteredOnce) {
  const auto roots =
      test::itemsFrom(R"([{"id": "a", "childLineItems": [{"id": "b", "childLineItems": [{"id": "c"}]}]}])");
  // Puts a among the children of b. Entering a again would add a parent at depth 2 and raise the
  // maximum from 2 to 3.
  const test::CycleLink backToA(roots[0]->childLineItems[0]->childLineItems, roots[0]);
  const auto levels = lineItemExpandLevels(roots);
  EXPECT_EQ(levels.maxLevel(), 2);
  EXPECT_EQ(levels.allParentIds(), (Ids{"a", "b"}));
  EXPECT_EQ(levels.currentLevel({"a", "b"}), 2);
}

}  // namespace
}  // namespace tessarel::tree_expand_levels_test
