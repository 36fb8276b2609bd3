/*
 * Checks how a tree of line items becomes an outline of its groups, and what is then read from
 * that outline. Four tests parse one shared JSON tree with itemsFrom, pass the roots to
 * buildLineItemOutline and look at the result directly or through flattening, ancestor lookup or
 * expand levels. The tests for a cycle and for a refresh bring trees of their own, and the
 * subtitle test fills a node by hand.
 */
#include "app/services/line_items/line_item_outline.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_outline_test {
namespace {

using test::idsOf;
using test::itemsFrom;
using IdSet = std::unordered_set<std::string>;

// A root leaf holding a group, and a group holding a leaf that holds a group and a plain leaf.
const char* const kLineItemOutlineTree = R"([
  {"id": "leafRoot", "orderKey": 1000, "childLineItems": [
    {"id": "hoisted", "lineItemType": "GROUP", "name": "Hoisted", "childLineItems": [{"id": "l1"}]}]},
  {"id": "outer", "lineItemType": "GROUP", "orderKey": 2000, "description": "Outer works", "childLineItems": [
    {"id": "l4", "orderKey": 2000, "cost": 30},
    {"id": "mid", "orderKey": 1000, "childLineItems": [
      {"id": "inner", "lineItemType": "GROUP", "childLineItems": [
        {"id": "l3", "orderKey": 2, "cost": 20}, {"id": "l2", "orderKey": 1, "warningMessage": "check", "cost": 10}]},
      {"id": "deepLeaf"}]}]}
])";

TEST(LineItemOutlineTest, OnlyGroupsBecomeNodesAndGroupsInsideLeavesAreHoisted) {
  // The roots stay in a variable because later checks compare the outline with roots[1] itself.
  const auto roots = itemsFrom(kLineItemOutlineTree);
  const auto outline = buildLineItemOutline(roots);

  ASSERT_EQ(outline.size(), 2u);
  EXPECT_EQ(outline[0].id, "hoisted");
  EXPECT_EQ(idsOf(outline[0].items), (std::vector<std::string>{"l1"})) << "the root leaf counts nowhere";
  EXPECT_FALSE(outline[0].hasChildren());

  const LineItemOutlineNode& outer = outline[1];
  EXPECT_EQ(outer.title, "Outer works");
  // The node's item equals the root's pointer, so it is the parsed object and not a copy.
  EXPECT_EQ(outer.item, roots[1]);
  ASSERT_EQ(outer.children.size(), 1u);
  EXPECT_EQ(outer.children[0].id, "inner");
  // The JSON lists l3 before l2; their order keys 2 and 1 turn them round.
  EXPECT_EQ(idsOf(outer.children[0].items), (std::vector<std::string>{"l2", "l3"}));
  // The middle leaf counts, the inner group's leaves count in both nodes, the leaf beside the inner group does not.
  EXPECT_EQ(idsOf(outer.items), (std::vector<std::string>{"mid", "l2", "l3", "l4"}));
  EXPECT_EQ(outer.itemCount(), 4u);
  EXPECT_EQ(outer.warningCount, 2) << "the middle leaf counts too: its warning search reaches l2";
  EXPECT_EQ(outer.children[0].warningCount, 1);
  // The group's own cost() is the expected figure, with 0 when it has none.
  EXPECT_EQ(outer.cost, roots[1]->cost().value_or(0));
  // 10 for l2 plus 20 for l3.
  EXPECT_EQ(outer.children[0].cost, 30);
}

TEST(LineItemOutlineTest, FlatteningListsEachNodeBeforeItsChildren) {
  const auto outline = buildLineItemOutline(itemsFrom(kLineItemOutlineTree));
  std::vector<std::string> ids;
  for (const auto* node : flattenLineItemOutline(outline)) ids.push_back(node->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"hoisted", "outer", "inner"}));
}

TEST(LineItemOutlineTest, AncestorsAreThePathFromTheRootWithoutTheTarget) {
  const auto outline = buildLineItemOutline(itemsFrom(kLineItemOutlineTree));
  EXPECT_EQ(outlineAncestorIds(outline, "inner"), IdSet{"outer"});
  // A root has an empty path, which is not the same as the nullopt for an id that is no node.
  EXPECT_EQ(outlineAncestorIds(outline, "outer"), IdSet{});
  // The third argument seeds the result, so the ids given there are kept in it.
  EXPECT_EQ(outlineAncestorIds(outline, "outer", {"start"}), IdSet{"start"});
  EXPECT_EQ(outlineAncestorIds(outline, "l2"), std::nullopt) << "leaves are no nodes";
  EXPECT_EQ(outlineAncestorIds(outline, "unknown"), std::nullopt);
}

TEST(LineItemOutlineTest, AGroupThatContainsItselfIsOneNodeAndTheBuildEnds) {
  const auto roots = itemsFrom(R"([{"id": "a", "lineItemType": "GROUP", "childLineItems": [
      {"id": "b", "lineItemType": "GROUP", "childLineItems": [{"id": "leaf"}]}]}])");
  // Puts a back among b's children, so a holds b and b holds a. The link is a named object that
  // lasts through the build and the checks.
  const test::CycleLink backToA(roots[0]->childLineItems[0]->childLineItems, roots[0]);

  const auto outline = buildLineItemOutline(roots);
  ASSERT_EQ(outline.size(), 1u);
  ASSERT_EQ(outline[0].children.size(), 1u);
  // b gets no child node for a, which is already above it on the path.
  EXPECT_TRUE(outline[0].children[0].children.empty());
  EXPECT_EQ(idsOf(outline[0].items), (std::vector<std::string>{"leaf"}));
}

TEST(LineItemOutlineTest, OutlineLevelsRunOverTheChildNodes) {
  const auto outline = buildLineItemOutline(itemsFrom(kLineItemOutlineTree));
  const auto levels = outlineExpandLevels(outline);
  // outer is the one node with a child node, inner; hoisted and inner hold just leaves, which add
  // no level.
  EXPECT_EQ(levels.maxLevel(), 1);
  EXPECT_EQ(levels.allParentIds(), (std::vector<std::string>{"outer"}));
}

TEST(LineItemOutlineTest, TheDefaultSubtitleCountsItemsBeforeTheMoney) {
  // One item takes the singular. With no items the count and its dot both go, leaving the money
  // alone.
  const struct {
    int items;
    double cost;
    const char* subtitle;
  } cases[] = {
      {3, 1250, "3 items · $1,250.00"},
      {1, 5, "1 item · $5.00"},
      {0, 7.5, "$7.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtitle);
    LineItemOutlineNode node;
    node.cost = c.cost;
    // The count comes from how many items the node holds and the money from node.cost, so these
    // items need no cost.
    for (int i = 0; i < c.items; ++i) node.items.push_back(std::make_shared<LineItem>("i" + std::to_string(i)));
    EXPECT_EQ(outlineNodeDefaultSubtitle(node, "$"), c.subtitle);
  }
}

TEST(LineItemOutlineTest, ARefreshOpensNewGroupsAndTheActivePathButKeepsWhatTheUserShut) {
  const auto before = buildLineItemOutline(itemsFrom(R"([
    {"id": "g1", "lineItemType": "GROUP", "childLineItems": [{"id": "g1a", "lineItemType": "GROUP"}]}])"));
  const auto after = buildLineItemOutline(itemsFrom(R"([
    {"id": "g1", "lineItemType": "GROUP", "childLineItems": [{"id": "g1a", "lineItemType": "GROUP"}]},
    {"id": "g2", "lineItemType": "GROUP", "childLineItems": [{"id": "g2a", "lineItemType": "GROUP",
      "childLineItems": [{"id": "g2b", "lineItemType": "GROUP"}]}]}])"));
  IdSet expanded;  // the user shut g1
  // g1 is in both outlines, so it counts as known and stays shut, while g2 and g2a are new and
  // open. g2b is new too but has no child groups, so it is left out. The result is false although
  // the set grew: it does not report a change of the set.
  EXPECT_FALSE(updateOutlineExpandedIds(expanded, &before, after, std::nullopt, std::nullopt, true));
  EXPECT_EQ(expanded, (IdSet{"g2", "g2a"}));

  IdSet following;
  // The null previous outline says that the nodes are the same as before. The active id goes from
  // none to g2b, so its ancestors open and the result is true; g1 is not on that path and stays
  // shut.
  EXPECT_TRUE(updateOutlineExpandedIds(following, nullptr, after, std::nullopt, "g2b", false));
  EXPECT_EQ(following, (IdSet{"g2", "g2a"})) << "the active node's path opens";
  // Stands for the user shutting a group on the active path.
  following.erase("g2");
  EXPECT_FALSE(updateOutlineExpandedIds(following, nullptr, after, "g2b", "g2b", false));
  EXPECT_FALSE(following.contains("g2")) << "the same nodes and active id change nothing";
  // The same outline as old and new still counts as a new list, because the previous pointer is
  // not null. g2 opens again, yet the result stays false since the active id has not moved.
  EXPECT_FALSE(updateOutlineExpandedIds(following, &after, after, "g2b", "g2b", false));
  EXPECT_TRUE(following.contains("g2")) << "a new node list opens the active path again";
}

}  // namespace
}  // namespace tessarel::line_item_outline_test
