/*
 * Checks how the outline and the scrolling list stay in step: which node is active, to which
 * offset a row scrolls, and when the state allows either to happen. The free functions take
 * positions as plain numbers. The state tests open and close a chain of nested groups and call the
 * state directly in place of frame and scroll events.
 */
#include "app/services/line_items/line_item_outline_navigation.h"

#include <gtest/gtest.h>

#include <map>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_outline_navigation_test {
namespace {

using Texts = std::vector<std::string>;

TEST(LineItemOutlineNavigationTest, TheFirstNodeIsActiveUntilAGroupRowPassesTheLineBelowTheTop) {
  // The top is 100 and the line lies 24 below it, at 124. A row at 124 has passed, one at 125 has
  // not, and the last node to pass is active.
  const Texts nodes = {"g1", "g2", "g3"};
  const struct {
    const char* label;
    std::map<std::string, double> tops;  // rows that are bound, by their top
    std::optional<std::string> active;
  } cases[] = {
      {"nothing bound", {}, "g1"},
      {"every row below the line", {{"g1", 125}, {"g2", 400}}, "g1"},
      {"g2 exactly on the line", {{"g1", -300}, {"g2", 124}, {"g3", 700}}, "g2"},
      {"g3 passed too, g1 scrolled away", {{"g2", -50}, {"g3", 90}}, "g3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A row that is not bound has no top, so it gives nullopt and not 0, which would count as
    // passed.
    auto top = [&](const std::string& id) -> std::optional<double> {
      auto found = c.tops.find(id);
      return found != c.tops.end() ? std::optional<double>(found->second) : std::nullopt;
    };
    EXPECT_EQ(resolveOutlineActiveId(nodes, top, 100), c.active);
  }
  EXPECT_EQ(resolveOutlineActiveId(
                {}, [](const std::string&) { return 0.0; }, 0),
            std::nullopt);
}

TEST(LineItemOutlineNavigationTest, ARowScrollsToItsAlignmentWithinTheExtent) {
  // The offset is pixels plus the row's distance from the top at 100, less the alignment's share
  // of the height 800, kept within 0 to 5000. The first row gives 1000 + 600 - 40 = 1560; the
  // third gives 0 + 50 - 400 = -350 and so 0.
  const struct {
    const char* label;
    double pixels, rowTop, alignment;
    double offset;
  } cases[] = {
      {"a jump puts the row 5 % below the top", 1000, 700, 0.05, 1000 + 600 - 40},
      {"a request centres it", 1000, 700, 0.5, 1000 + 600 - 400},
      {"not above the start", 0, 150, 0.5, 0},
      {"not past the end", 4900, 900, 0.05, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_DOUBLE_EQ(rowScrollOffset(c.pixels, c.rowTop, 100, 800, c.alignment, 0, 5000), c.offset);
  }
}

TEST(LineItemOutlineNavigationTest, TheEstimateSharesTheRangeByIndexAndSkipsTinyMoves) {
  // Row 50 of 100 lies halfway through 0 to 9000. With one header, 49 + 1 of 99 + 1 gives the same
  // 4500; from 4500.3 the move would be 0.3 and is skipped.
  EXPECT_EQ(estimatedRowOffset(0, 0, 9000, 50, 0, 100), 4500.0);
  EXPECT_EQ(estimatedRowOffset(0, 0, 9000, 49, 1, 99), 4500.0) << "an inline header counts as a row";
  EXPECT_EQ(estimatedRowOffset(4500.3, 0, 9000, 50, 0, 100), std::nullopt);
  EXPECT_EQ(estimatedRowOffset(0, 0, 0, 50, 0, 100), std::nullopt) << "no range";
  EXPECT_EQ(estimatedRowOffset(0, 0, 9000, -1, 0, 100), std::nullopt) << "a row that is not listed";
}

constexpr const char* kGroups = R"([{"id": "G", "lineItemType": "GROUP", "childLineItems": [
    {"id": "H", "lineItemType": "GROUP", "childLineItems": [{"id": "H1", "lineItemType": "GROUP",
      "childLineItems": [{"id": "leaf"}]}]}]}])";

TEST(LineItemOutlineNavigationTest, TheSpyResolvesOncePerFrameAndStaysSilentDuringAJump) {
  HierarchicalLineItemsListState state;
  int rebuilds = 0;
  state.setOnRebuild([&] { ++rebuilds; });
  state.setLineItems(test::itemsFrom(kGroups));
  EXPECT_TRUE(state.scheduleOutlineSpy());
  EXPECT_FALSE(state.scheduleOutlineSpy()) << "a second notification in the same frame";
  state.finishOutlineSpy("G");
  state.finishOutlineSpy("G");
  EXPECT_EQ(rebuilds, 1) << "only a change rebuilds";

  state.collapseAll();
  state.beginOutlineJump("H1");
  EXPECT_TRUE(state.isExpanded("G"));
  EXPECT_TRUE(state.isExpanded("H"));
  EXPECT_TRUE(state.isExpanded("H1")) << "its children show";
  EXPECT_EQ(state.activeOutlineId(), "H1");
  // Rows passing by during the jump must not take the active mark from "H1"; settling lets the spy
  // run again.
  EXPECT_FALSE(state.scheduleOutlineSpy());
  state.settleOutlineJump();
  EXPECT_TRUE(state.scheduleOutlineSpy());
}

TEST(LineItemOutlineNavigationTest, AScrollTokenIsServedOnceAndOnlyWithHighlights) {
  HierarchicalLineItemsListState state;
  state.setLineItems(test::itemsFrom(kGroups));
  state.collapseAll();
  EXPECT_EQ(state.takeScrollRequest(1, {}), std::nullopt);
  // "zzz" is not in the tree. "leaf" is, and its groups are opened, since a row in a closed group
  // cannot be scrolled to.
  EXPECT_EQ(state.takeScrollRequest(1, {"leaf", "zzz"}), "leaf") << "the token was not used up while empty";
  EXPECT_TRUE(state.isExpanded("H1"));
  EXPECT_EQ(state.takeScrollRequest(1, {"leaf"}), std::nullopt);
  EXPECT_EQ(state.takeScrollRequest(2, {"H"}), "H");
}

}  // namespace
}  // namespace tessarel::line_item_outline_navigation_test
