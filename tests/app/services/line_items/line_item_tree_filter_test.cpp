/*
 * Checks pruning a line-item tree to the branches that lead to items matching a predicate. A
 * matching item is handed back as the same object with its whole subtree, while an ancestor kept
 * for a match below is copied so that its child list can be shortened without altering the source.
 * The tests compare pointers as well as ids, since ids alone cannot tell a copy from the original.
 */
#include "app/services/line_items/line_item_tree_filter.h"

#include <gtest/gtest.h>

#include "shared/src/models/user.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_tree_filter_test {
namespace {

using test::idsOf;
using test::itemsFrom;
using Ids = std::vector<std::string>;

LineItemTest named(std::string name) {
  // The predicate owns its copy of the name, so it can outlive the argument it was made from.
  return [name = std::move(name)](const LineItem& item) { return item.name == name; };
}

TEST(LineItemTreeFilterTest, ARootAboveAMatchIsACopyHoldingOnlyThatBranch) {
  const auto roots = itemsFrom(R"([{"id": "r", "name": "Root", "childLineItems": [
      {"id": "a", "childLineItems": [{"id": "hit", "name": "Hit", "childLineItems": [{"id": "below"}]}, {"id": "a2"}]},
      {"id": "b"}]}])");
  roots[0]->createdBy = std::make_shared<User>("creator");

  const auto filtered = filterLineItemTree(roots, named("Hit"));
  ASSERT_EQ(filtered.size(), 1u);
  // r does not match itself, so it must be a new object; shortening the original's child list
  // would lose b and a2 for other holders of the tree.
  EXPECT_NE(filtered[0], roots[0]);
  EXPECT_EQ(filtered[0]->name, "Root");
  EXPECT_EQ(filtered[0]->createdBy, roots[0]->createdBy) << "the copy keeps what it was read with";
  EXPECT_EQ(idsOf(filtered[0]->childLineItems), Ids{"a"});
  EXPECT_EQ(idsOf(filtered[0]->childLineItems[0]->childLineItems), Ids{"hit"});
  // The match is shared rather than copied, so its child "below" stays although it does not match.
  EXPECT_EQ(filtered[0]->childLineItems[0]->childLineItems[0], roots[0]->childLineItems[0]->childLineItems[0]);

  EXPECT_EQ(idsOf(roots[0]->childLineItems), (Ids{"a", "b"})) << "the full tree is untouched";
  EXPECT_EQ(idsOf(roots[0]->childLineItems[0]->childLineItems), (Ids{"hit", "a2"}));
}

TEST(LineItemTreeFilterTest, AMatchingRootIsTheVeryObjectAndMissesAreLeftOut) {
  const auto roots = itemsFrom(R"([{"id": "r", "name": "Hit", "childLineItems": [{"id": "c"}]},
      {"id": "s", "dependencyLineItems": [{"id": "d", "name": "Hit"}]}, {"id": "t"}])");
  const auto filtered = filterLineItemTree(roots, named("Hit"));
  ASSERT_EQ(filtered.size(), 1u) << "dependencies are not searched";
  EXPECT_EQ(filtered[0], roots[0]);
  EXPECT_EQ(filterLineItemTree(roots, named("nothing")).size(), 0u);
}

TEST(LineItemTreeFilterTest, AChildThatLeadsBackIntoTheBranchEndsThePrune) {
  const auto roots = itemsFrom(R"([{"id": "r", "childLineItems": [{"id": "a", "childLineItems": [{"id": "x"}]}]}])");
  // The walk goes from r to a, then x, then r again, and must stop there instead of descending
  // without end. The link is declared after the roots, so it is undone while a's child list still
  // exists.
  const test::CycleLink back(roots[0]->childLineItems[0]->childLineItems, roots[0]);
  EXPECT_TRUE(filterLineItemTree(roots, named("Hit")).empty());
}

}  // namespace
}  // namespace tessarel::line_item_tree_filter_test
