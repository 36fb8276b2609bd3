/*
 * Checks the decisions behind the line items tab on plain values: header text, search, which body
 * to show, selection, and the figures of the narrow bar. Small trees are built with item and
 * handed to free functions. Search results are flattened by describe, so that one string shows
 * both order and nesting.
 */
#include "app/screens/assessments/tender/line_items_tab_rules.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"

namespace tessarel::line_items_tab_rules_test {
namespace {

// Tags are a single comma-separated string, as in "roofing, plumbing", not a list.
std::shared_ptr<LineItem> item(std::string id, std::string name, std::optional<std::string> tags = std::nullopt,
                               std::vector<std::shared_ptr<LineItem>> children = {}) {
  auto made = std::make_shared<LineItem>(std::move(id));
  made->name = std::move(name);
  made->tags = std::move(tags);
  made->childLineItems = std::move(children);
  return made;
}

// Writes ids depth first, children in brackets, with a space after each item. A group g holding
// gutter therefore reads "g(gutter ) ", inner space included.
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
  // The noun stays plural for a count of 1.
  EXPECT_EQ(lineItemCountText(1), "1 items");
  EXPECT_EQ(lineItemCountText(0), "0 items");
}

// Roofing matches by name and the gutter by its tag. The group matches in neither way and is kept
// for its child, while paint and floor drop out.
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
  // Pruning paint from the result must leave the original group with both children, hence the
  // copy.
  EXPECT_EQ(group->childLineItems.size(), 2u) << "the tree is not changed";

  // An empty query returns the same item pointers, uncopied.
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

// The selection is a toggle: tapping the selected id clears it, and another id replaces it.
TEST(LineItemsTabRules, ASecondTapOnTheSelectedItemClosesItsDetails) {
  EXPECT_EQ(lineItemSelectionAfterTap(std::nullopt, "a"), "a");
  EXPECT_EQ(lineItemSelectionAfterTap("a", "a"), std::nullopt);
  EXPECT_EQ(lineItemSelectionAfterTap("a", "b"), "b");
}

// The item s is both a child and a dependency of p but counts once: p, c1, s and r make 4.
TEST(LineItemsTabRules, TheNarrowBarCountsEveryItemOnce) {
  const auto shared = item("s", "Shared");
  const auto parent = item("p", "Parent", std::nullopt, {item("c1", "Child"), shared});
  parent->dependencyLineItems = {shared};
  EXPECT_EQ(countLineItemsInTree({parent, item("r", "Root")}), 4);
  EXPECT_EQ(countLineItemsInTree({}), 0);
}

TEST(LineItemsTabRules, TheNarrowBeforeMarginFigureFallsBackToTheShownRootsThenToNone) {
  const auto costed = [](double cost) {
    auto made = item("x", "X");
    made->costBeforeMargin = cost;
    return made;
  };
  struct Case {
    const char* label;
    bool shown;
    double tree;
    std::vector<std::shared_ptr<LineItem>> roots;
    std::optional<double> expected;
  };
  // A tree figure above 0 wins, so 900 is used and not the root's 100. At 0 the roots are summed,
  // 100 + 50 with the uncosted one adding nothing. If that also gives 0 there is no figure, and
  // with the preference off there is none in any case.
  const std::vector<Case> cases = {
      {"the tree's figure", true, 900, {costed(100)}, 900.0},
      {"the shown roots' sum", true, 0, {costed(100), costed(50), item("n", "No cost")}, 150.0},
      {"nothing above 0", true, 0, {item("n", "No cost")}, std::nullopt},
      {"the preference off", false, 900, {costed(100)}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineItemCompactBeforeMargin(c.shown, c.tree, c.roots), c.expected) << c.label;
  }
}

// The first argument is read-only and the second the preference for a table; being read-only
// overrides the preference.
TEST(LineItemsTabRules, TheNarrowListIsATableOnlyWhenWritableAndPreferred) {
  EXPECT_TRUE(lineItemsNarrowTableMode(false, true));
  EXPECT_FALSE(lineItemsNarrowTableMode(true, true));
  EXPECT_FALSE(lineItemsNarrowTableMode(false, false));
}

}  // namespace
}  // namespace tessarel::line_items_tab_rules_test
