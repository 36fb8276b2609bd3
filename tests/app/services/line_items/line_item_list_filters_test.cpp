/*
 * Checks which tags the list offers, how the tag and warning filters cut the roots, and how the
 * tag picker is worded and sized. The tests of tags and filters share one small tree, used first
 * through the free functions and then through the list state, which chains them. The tag filter
 * prunes branches inside a root, while the warning filter keeps or drops a root as a whole.
 */
#include "app/services/line_items/line_item_list_filters.h"

#include <gtest/gtest.h>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_list_filters_test {
namespace {

using test::idsOf;
using test::itemsFrom;
using Texts = std::vector<std::string>;

// R1 holds a roofing leaf two levels down; R2 warns below; R3 carries "soq" and "zebra" itself.
constexpr const char* kTagged = R"([
  {"id": "R1", "orderKey": 1, "childLineItems": [{"id": "M", "childLineItems": [{"id": "L", "tags": "roof, zebra"}]},
                                                 {"id": "N", "tags": "rebar"}]},
  {"id": "R2", "orderKey": 2, "childLineItems": [{"id": "W", "warningMessage": "Check the span", "tags": "zebra"}]},
  {"id": "R3", "orderKey": 3, "tags": "soq zebra", "dependencyLineItems": [{"id": "DEP", "tags": "plumbing"}]}])";

Texts keysOf(const std::vector<LineItemTag>& tags) {
  Texts keys;
  for (const auto& tag : tags) keys.push_back(tag.key);
  return keys;
}

TEST(LineItemListFiltersTest, PresentTagsPutCategoriesFirstByGroupThenTheRestByLabelAndSkipDependencies) {
  auto roots = itemsFrom(kTagged);
  // Raw tags are filed under category keys, "rebar" as reinforcement and "roof" as roofing;
  // "zebra" has no category and is kept as it is.
  EXPECT_EQ(keysOf(presentLineItemTags(roots)), (Texts{"reinforcement", "roofing", "soq", "zebra"}));
  auto counts = lineItemTagCounts(roots);
  // From "L", "W" and "R3", whether the tags are split by a comma or a space.
  EXPECT_EQ(counts["zebra"], 3);
  EXPECT_EQ(counts["roofing"], 1);
  EXPECT_FALSE(counts.contains("plumbing"));
}

TEST(LineItemListFiltersTest, TheTagFilterKeepsThePathsToMatchingItemsAndAnyKeySuffices) {
  const struct {
    Texts keys;
    Texts roots;
    Texts firstRootChildren;
  } cases[] = {
      {{}, {"R1", "R2", "R3"}, {"M", "N"}},
      {{"roofing"}, {"R1"}, {"M"}},
      {{"reinforcement", "soq"}, {"R1", "R3"}, {"N"}},
      {{"gone"}, {}, {}},
  };
  // Built once for all rows, so the filter must not touch its input: the third row still needs
  // "N", which the second has pruned from its result.
  auto roots = itemsFrom(kTagged);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    auto kept = applyLineItemTagFilter(roots, c.keys);
    EXPECT_EQ(idsOf(kept), c.roots);
    if (!kept.empty()) {
      EXPECT_EQ(idsOf(kept[0]->childLineItems), c.firstRootChildren);
    }
  }
}

TEST(LineItemListFiltersTest, TheWarningFilterKeepsWholeRootsThatWarnBelow) {
  auto roots = itemsFrom(kTagged);
  EXPECT_TRUE(anyLineItemHasWarning(roots));
  EXPECT_EQ(idsOf(applyLineItemWarningFilter(roots, false)), (Texts{"R1", "R2", "R3"}));
  auto kept = applyLineItemWarningFilter(roots, true);
  EXPECT_EQ(idsOf(kept), Texts{"R2"});
  EXPECT_EQ(kept[0], roots[1]) << "the same object, children and all";
  EXPECT_FALSE(anyLineItemHasWarning(itemsFrom(R"([{"id": "a"}])")));
}

TEST(LineItemListFiltersTest, TheStateRunsSortThenWarningsThenTags) {
  auto roots = itemsFrom(kTagged);
  // Reversed, so that sorting by orderKey has something to put right.
  std::reverse(roots.begin(), roots.end());
  HierarchicalLineItemsListState state;
  int rebuilds = 0;
  state.setOnRebuild([&] { ++rebuilds; });
  state.setLineItems(roots);
  EXPECT_EQ(idsOf(state.displayRoots(roots)), (Texts{"R1", "R2", "R3"}));
  state.setSelectedTagKeys({"zebra", "zebra"});
  EXPECT_EQ(state.selectedTagKeys(), Texts{"zebra"});
  state.setShowWarningsOnly(true);
  EXPECT_EQ(idsOf(state.displayRoots(roots)), Texts{"R2"});
  state.setSelectedTagKeys({"roofing"});
  // "R2" is the only root that warns and has no roofing below it, so both filters together leave
  // nothing.
  EXPECT_TRUE(state.displayRoots(roots).empty());
  EXPECT_TRUE(state.filterActive());
  // One for each of the three filter calls; setLineItems and displayRoots add none.
  EXPECT_EQ(rebuilds, 3);
}

TEST(LineItemListFiltersTest, TheControlTextsCountWhatIsSelected) {
  EXPECT_EQ(lineItemTagFilterLabel(0), "Tags");
  EXPECT_EQ(lineItemTagFilterLabel(2), "Tags (2)");
  EXPECT_EQ(lineItemTagPickerApplyLabel(0), "Apply");
  EXPECT_EQ(lineItemTagPickerApplyLabel(2), "Apply (2)");
  EXPECT_EQ(lineItemTagChipLabel({"zebra", "Zebra", nullptr}, 3), "Zebra  3");
}

TEST(LineItemListFiltersTest, ThePickerKeepsItsInsetsAndWidthOnNarrowAndWideScreens) {
  // Below a width of 600 the inset is 12 on each side, so 599 leaves 575. From 600 on it is 32, so
  // 600 leaves 536, and the width stops at 680. The wide layout gives up 80 of the height: 800
  // leaves 720.
  const struct {
    int width, height;
    int inset, maxWidth, maxHeight;
  } cases[] = {
      {500, 800, 12, 476, 776},
      {599, 800, 12, 575, 776},
      {600, 800, 32, 536, 720},
      {1200, 900, 32, 680, 820},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width));
    const LineItemTagPickerBounds bounds = lineItemTagPickerBounds(c.width, c.height);
    EXPECT_EQ(bounds.inset, c.inset);
    EXPECT_EQ(bounds.maxWidth, c.maxWidth);
    EXPECT_EQ(bounds.maxHeight, c.maxHeight);
  }
}

TEST(LineItemListFiltersTest, TagWalksEndOnACyclicTree) {
  auto roots = itemsFrom(kTagged);
  // "R1" now lies under its own child "M". Counts stay as before, so an item met again adds
  // nothing.
  test::CycleLink loop(roots[0]->childLineItems[0]->childLineItems, roots[0]);
  EXPECT_EQ(lineItemTagCounts(roots)["zebra"], 3);
  EXPECT_EQ(presentLineItemTags(roots).size(), 4u);
  EXPECT_EQ(idsOf(applyLineItemTagFilter(roots, {"roofing"})), Texts{"R1"});
}

}  // namespace
}  // namespace tessarel::line_item_list_filters_test
