#include "app/services/line_items/hierarchical_line_items_list_state.h"

#include <gtest/gtest.h>

#include "app/services/providers/line_item_display_order.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::hierarchical_line_items_list_state_test {
namespace {

using test::itemsFrom;
using Texts = std::vector<std::string>;

// A (B (D), C), with order keys so the display order is the written one.
constexpr const char* kNested = R"([{"id": "A", "orderKey": 1, "childLineItems": [
    {"id": "B", "orderKey": 1, "childLineItems": [{"id": "D", "orderKey": 1}]},
    {"id": "C", "orderKey": 2}]}])";

// P has two children and two dependency items; the second dependency has a child of its own.
constexpr const char* kWithDependencies = R"([{"id": "P", "lineItemType": "GROUP", "childLineItems": [
    {"id": "K1", "orderKey": 1}, {"id": "K2", "orderKey": 2}],
  "dependencyLineItems": [{"id": "X", "orderKey": 1},
    {"id": "Y", "orderKey": 2, "childLineItems": [{"id": "Y1"}]}]},
  {"id": "Q", "dependencyLineItems": [{"id": "Z"}]}])";

// One text per row: the id, "banner:" before a banner's item, then the level and the flags that are set.
Texts describe(const std::vector<LineItemVisibleRow>& rows) {
  Texts texts;
  for (const auto& row : rows) {
    std::string text =
        (row.isDependencyBanner ? "banner:" : "") + row.lineItem->id.value_or("") + "@" + std::to_string(row.level);
    if (row.isDependency) text += " dep";
    if (!row.parentIsGroup) text += " plain-parent";
    if (row.isLastInRoot) text += " last";
    texts.push_back(text);
  }
  return texts;
}

struct HierarchicalLineItemsListStateFixture {
  explicit HierarchicalLineItemsListStateFixture(const char* json, HierarchicalLineItemsListState::Options options = {})
      : items(itemsFrom(json)), state(options) {
    state.setOnRebuild([this] { ++rebuilds; });
    state.setOnSelectionPublished([this](std::vector<std::string> ids) { published.push_back(std::move(ids)); });
    state.setLineItems(items);
  }
  Texts rows() const { return describe(state.visibleRows(sortLineItemsForDisplay(items))); }

  std::vector<std::shared_ptr<LineItem>> items;
  HierarchicalLineItemsListState state;
  int rebuilds = 0;
  std::vector<Texts> published;
};

TEST(HierarchicalLineItemsListStateTest, TheFirstItemsOpenTheirGroupLayersAndLeaveInnermostParentsShut) {
  HierarchicalLineItemsListStateFixture f(kNested);
  EXPECT_TRUE(f.state.isExpanded("A"));
  EXPECT_FALSE(f.state.isExpanded("B"));
  EXPECT_EQ(f.rows(), (Texts{"A@0", "B@1 plain-parent", "C@1 plain-parent last"}));
  EXPECT_EQ(f.rebuilds, 0);
}

TEST(HierarchicalLineItemsListStateTest, AListThatStartsEmptyExpandsOnceWhenItsItemsArrive) {
  HierarchicalLineItemsListState state;
  state.setLineItems({});
  EXPECT_FALSE(state.initialExpansionDone());
  auto items = itemsFrom(kNested);
  state.setLineItems(items);
  EXPECT_TRUE(state.isExpanded("A"));
  state.collapseAll();
  state.setLineItems(itemsFrom(kNested));
  EXPECT_FALSE(state.isExpanded("A")) << "later items keep the user's expansion";
}

TEST(HierarchicalLineItemsListStateTest, ChildrenComeBeforeTheDependencyBannerAndDependenciesSitOneLevelDeeper) {
  HierarchicalLineItemsListStateFixture f(kWithDependencies);
  f.state.expandAll();
  EXPECT_EQ(f.rows(), (Texts{"P@0", "K1@1", "K2@1", "banner:P@0", "X@1 dep", "Y@1 dep", "Y1@2 plain-parent last", "Q@0",
                             "banner:Q@0", "Z@1 dep last"}));
}

TEST(HierarchicalLineItemsListStateTest, TogglingFollowsTheOpenAndShutCases) {
  const struct {
    const char* label;
    std::function<void(HierarchicalLineItemsListState&)> before;
    const char* id;
    bool expanded;
    bool dependenciesExpanded;
  } cases[] = {
      {"a shut item opens children and dependencies together", [](auto& s) { s.collapseAll(); }, "P", true, true},
      {"dependencies shown, children hidden: both shut",
       [](auto& s) {
         s.expandAll();
         s.collapseOneLevel();
       },
       "P", false, false},
      {"an item with only dependencies opens only them", [](auto& s) { s.collapseAll(); }, "Q", false, true},
      {"an open item shuts both", [](auto& s) { s.expandAll(); }, "P", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HierarchicalLineItemsListStateFixture f(kWithDependencies);
    c.before(f.state);
    const int before = f.rebuilds;
    f.state.toggleParentExpansion(c.id);
    EXPECT_EQ(f.state.isExpanded(c.id), c.expanded);
    EXPECT_EQ(f.state.isDependencyExpanded(c.id), c.dependenciesExpanded);
    EXPECT_EQ(f.rebuilds, before + 1);
  }
}

TEST(HierarchicalLineItemsListStateTest, UnknownIdsAndEmptyLevelsChangeNothingAndDoNotRebuild) {
  HierarchicalLineItemsListStateFixture f(kNested);
  f.state.toggleParentExpansion("nope");
  f.state.onCheckboxChanged("nope", true);
  f.state.expandAll();
  const int afterExpandAll = f.rebuilds;
  f.state.expandOneLevel();
  f.state.collapseAll();
  const int afterCollapseAll = f.rebuilds;
  f.state.collapseOneLevel();
  EXPECT_EQ(afterExpandAll, 1);
  EXPECT_EQ(afterCollapseAll, 2);
  EXPECT_EQ(f.rebuilds, 2);
  EXPECT_TRUE(f.published.empty());
}

TEST(HierarchicalLineItemsListStateTest, LevelsOpenAndShutOneDepthAtATime) {
  HierarchicalLineItemsListStateFixture f(kNested);
  f.state.collapseAll();
  EXPECT_EQ(f.state.maxExpandLevel(), 2);
  EXPECT_EQ(f.state.currentExpandLevel(), 0);
  f.state.expandOneLevel();
  EXPECT_EQ(f.state.currentExpandLevel(), 1);
  f.state.expandOneLevel();
  EXPECT_EQ(f.state.currentExpandLevel(), 2);
  EXPECT_EQ(f.rows(), (Texts{"A@0", "B@1 plain-parent", "D@2 plain-parent", "C@1 plain-parent last"}));
  f.state.collapseOneLevel();
  EXPECT_FALSE(f.state.isExpanded("B"));
  EXPECT_TRUE(f.state.isExpanded("A"));
}

TEST(HierarchicalLineItemsListStateTest, ExpandAllOpensDependencyItemsToo) {
  HierarchicalLineItemsListStateFixture f(kWithDependencies);
  f.state.expandAll();
  EXPECT_TRUE(f.state.isExpanded("Y")) << "a dependency item's own children";
  EXPECT_TRUE(f.state.isDependencyExpanded("P"));
}

TEST(HierarchicalLineItemsListStateTest, TheAncestorsOfAnItemOpenButNotTheItemItself) {
  HierarchicalLineItemsListStateFixture f(kNested);
  f.state.collapseAll();
  EXPECT_TRUE(f.state.expandAncestorsOf("D", f.items));
  EXPECT_TRUE(f.state.isExpanded("A"));
  EXPECT_TRUE(f.state.isExpanded("B"));
  EXPECT_FALSE(f.state.isExpanded("D"));
  EXPECT_FALSE(f.state.expandAncestorsOf("nope", f.items));
}

TEST(HierarchicalLineItemsListStateTest, TickingAParentTicksItsDescendantsButNotItsDependencyItems) {
  HierarchicalLineItemsListStateFixture f(kWithDependencies);
  f.state.onCheckboxChanged("P", true);
  EXPECT_EQ(f.state.selectedIds(), (Texts{"P", "K1", "K2"}));
  EXPECT_EQ(f.state.selectionStateFor(*f.items[0]), LineItemCheckState(true));
  EXPECT_EQ(f.published, (std::vector<Texts>{{"P", "K1", "K2"}}));
  EXPECT_EQ(f.rebuilds, 1);
}

TEST(HierarchicalLineItemsListStateTest, ParentsReadPartlyTickedWhenTheirBranchIsMixed) {
  const struct {
    const char* label;
    std::vector<std::pair<const char*, bool>> ticks;
    LineItemCheckState a;
    LineItemCheckState b;
  } cases[] = {
      {"nothing ticked", {}, false, false},
      {"one child unticked", {{"A", true}, {"C", false}}, std::nullopt, true},
      {"every descendant but not the parent", {{"B", true}, {"C", true}}, std::nullopt, true},
      {"a grandchild alone", {{"D", true}}, std::nullopt, std::nullopt},
      {"ticked then unticked", {{"A", true}, {"A", false}}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HierarchicalLineItemsListStateFixture f(kNested);
    for (const auto& [id, value] : c.ticks) f.state.onCheckboxChanged(id, value);
    const LineItem& a = *f.items[0];
    EXPECT_EQ(f.state.selectionStateFor(a), c.a);
    EXPECT_EQ(f.state.selectionStateFor(*a.childLineItems[0]), c.b);
  }
}

TEST(HierarchicalLineItemsListStateTest, AnIdRemovedInTheChatUnticksAndOneAddedTicksNothing) {
  HierarchicalLineItemsListStateFixture f(kNested);
  f.state.onCheckboxChanged("B", true);  // B, D
  const int before = f.rebuilds;
  f.state.pruneSelectionTo({"B", "D", "C"});
  EXPECT_EQ(f.rebuilds, before) << "nothing removed, no rebuild";
  EXPECT_FALSE(f.state.isSelected("C"));
  f.state.pruneSelectionTo({"B"});
  EXPECT_EQ(f.state.selectedIds(), (Texts{"B"}));
  EXPECT_EQ(f.rebuilds, before + 1);
  EXPECT_EQ(f.state.selectionStateFor(*f.items[0]->childLineItems[0]), LineItemCheckState(std::nullopt));
}

TEST(HierarchicalLineItemsListStateTest, TappingALeafReplacesTheSelectionAndPublishesIt) {
  HierarchicalLineItemsListStateFixture f(kNested);
  f.state.onCheckboxChanged("B", true);  // B, D
  f.state.replaceSelectionWith("C");
  EXPECT_EQ(f.state.selectedIds(), (Texts{"C"}));
  EXPECT_FALSE(f.state.isSelected("D"));
  EXPECT_EQ(f.published.back(), (Texts{"C"}));
  const std::size_t publishes = f.published.size();
  f.state.replaceSelectionWith("nope");
  EXPECT_EQ(f.published.size(), publishes) << "an unknown id changes nothing";
  EXPECT_EQ(f.state.selectedIds(), (Texts{"C"}));
}

TEST(HierarchicalLineItemsListStateTest, SelectedRootsLeaveOutItemsWhoseAncestorIsTicked) {
  HierarchicalLineItemsListStateFixture f(kNested);
  auto roots = f.state.rootSelectedItems({"B", "D", "C"});
  EXPECT_EQ(test::idsOf(roots), (Texts{"B", "C"}));
  EXPECT_EQ(test::idsOf(f.state.rootSelectedItems({"A", "D"})), (Texts{"A"}));
}

TEST(HierarchicalLineItemsListStateTest, SelectionNeedsAWritableListUnlessAllowedWhenReadOnly) {
  EXPECT_TRUE(HierarchicalLineItemsListState().selectionEnabled());
  EXPECT_FALSE(HierarchicalLineItemsListState({.readOnly = true}).selectionEnabled());
  EXPECT_TRUE(
      HierarchicalLineItemsListState({.readOnly = true, .allowSelectionWhenReadOnly = true}).selectionEnabled());
}

TEST(HierarchicalLineItemsListStateTest, EveryWalkEndsOnACyclicTree) {
  HierarchicalLineItemsListStateFixture f(kWithDependencies);
  auto& p = f.items[0];
  auto& y = p->dependencyLineItems[1];
  test::CycleLink throughDependencies(y->dependencyLineItems, p);
  test::CycleLink throughChildren(y->childLineItems[0]->childLineItems, y);
  test::CycleLink childToRoot(p->childLineItems[0]->childLineItems, p);

  f.state.expandAll();
  Texts rows = f.rows();
  EXPECT_EQ(rows.front(), "P@0");
  EXPECT_LT(rows.size(), 20u);
  f.state.onCheckboxChanged("P", true);
  EXPECT_EQ(f.state.selectionStateFor(*p), LineItemCheckState(true));
  EXPECT_EQ(test::idsOf(f.state.rootSelectedItems({"K1", "P"})), (Texts{"P"}));
  EXPECT_FALSE(f.state.expandAncestorsOf("Y1", f.items)) << "dependency items are not searched";
  f.state.collapseAll();
  f.state.expandOneLevel();
  EXPECT_GE(f.state.maxExpandLevel(), 1);
}

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_state_test
