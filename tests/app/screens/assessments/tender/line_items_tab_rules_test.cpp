#include "app/screens/assessments/tender/line_items_tab_rules.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"

namespace tessarel {
namespace {

std::shared_ptr<LineItem> item(std::string id, std::string name, std::optional<std::string> tags = std::nullopt,
                               std::vector<std::shared_ptr<LineItem>> children = {}) {
  auto made = std::make_shared<LineItem>(std::move(id));
  made->name = std::move(name);
  made->tags = std::move(tags);
  made->childLineItems = std::move(children);
  return made;
}

std::string describe(const std::vector<std::shared_ptr<LineItem>>& items) {
  std::string text;
  for (const auto& each : items) {
    text += each->id.value_or("?");
    if (!each->childLineItems.empty()) text += "(" + describe(each->childLineItems) + ")";
    text += " ";
  }
  return text;
}

TEST(LineItemsTabRules, TheHeaderCountsWhatTheBackendCounts) {
  EXPECT_EQ(lineItemCountText(12), "12 items");
  EXPECT_EQ(lineItemCountText(1), "1 items");
  EXPECT_EQ(lineItemCountText(0), "0 items");
}

TEST(LineItemsTabRules, RoofFindsANameAndATagWithTheirParentsAsCopies) {
  const auto roofing = item("roofing", "Roofing");
  const auto tagged = item("gutter", "Box gutter", "roofing, plumbing");
  const auto other = item("paint", "Paint walls");
  const auto group = item("g", "External", std::nullopt, {tagged, other});
  const std::vector<std::shared_ptr<LineItem>> roots = {roofing, group, item("floor", "Floor tiles")};

  const std::string query = lineItemSearchQuery("Roof");
  EXPECT_EQ(query, "roof");
  const auto found = lineItemsForSearch(roots, query);
  EXPECT_EQ(describe(found), "roofing g(gutter ) ");
  EXPECT_EQ(found[0], roofing) << "a match stays the same object";
  EXPECT_NE(found[1], group) << "the parent is a copy";
  EXPECT_EQ(group->childLineItems.size(), 2u) << "the tree is not changed";

  EXPECT_EQ(lineItemsForSearch(roots, ""), roots);
  EXPECT_TRUE(lineItemsForSearch(roots, "nothing like it").empty());
  EXPECT_EQ(lineItemSearchQuery(" Roof "), " roof ") << "not trimmed";
}

TEST(LineItemsTabRules, TheBodyFollowsTheCountAndTheSelection) {
  EXPECT_EQ(lineItemsTabBody(0, true), LineItemsTabBody::empty) << "even when the tree holds items";
  EXPECT_EQ(lineItemsTabBody(3, false), LineItemsTabBody::list);
  EXPECT_EQ(lineItemsTabBody(3, true), LineItemsTabBody::split);
  EXPECT_TRUE(lineItemsTabIsWide(768));
  EXPECT_FALSE(lineItemsTabIsWide(767));
}

TEST(LineItemsTabRules, ASecondTapOnTheSelectedItemClosesItsDetails) {
  EXPECT_EQ(lineItemSelectionAfterTap(std::nullopt, "a"), "a");
  EXPECT_EQ(lineItemSelectionAfterTap("a", "a"), std::nullopt);
  EXPECT_EQ(lineItemSelectionAfterTap("a", "b"), "b");
}

TEST(LineItemsTabRules, TheNarrowBarCountsEveryItemOnce) {
  const auto shared = item("s", "Shared");
  const auto parent = item("p", "Parent", std::nullopt, {item("c1", "Child"), shared});
  parent->dependencyLineItems = {shared};
  EXPECT_EQ(countLineItemsInTree({parent, item("r", "Root")}), 4);
  EXPECT_EQ(countLineItemsInTree({}), 0);
}

}  // namespace
}  // namespace tessarel
