#include <gtest/gtest.h>

#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "app/services/line_items/line_items_components.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::hierarchical_line_items_list_state_drop_test {
namespace {

using test::idsOf;
using test::itemsFrom;
using Texts = std::vector<std::string>;

// Roots X (X1, X2), A (A1), B, C, keyed in the written order.
constexpr const char* kTree = R"([
  {"id": "X", "orderKey": 1000, "childLineItems": [
    {"id": "X1", "orderKey": 1000, "parentLineItem": {"id": "X"}},
    {"id": "X2", "orderKey": 2000, "parentLineItem": {"id": "X"}}]},
  {"id": "A", "orderKey": 2000, "childLineItems": [{"id": "A1", "orderKey": 1000, "parentLineItem": {"id": "A"}}]},
  {"id": "B", "orderKey": 3000},
  {"id": "C", "orderKey": 4000}])";

struct Fixture {
  explicit Fixture(HierarchicalLineItemsListState::Options options = {}) : items(itemsFrom(kTree)), state(options) {
    state.setOnRebuild([this] { ++rebuilds; });
    state.setOnSelectionPublished([this](std::vector<std::string> ids) { published.push_back(std::move(ids)); });
    state.setLineItems(items);
  }
  std::shared_ptr<LineItem> item(const char* id) const { return LineItemsComponents::findLineItemByUid(items, id); }
  Texts dropOrder(const char* dragged, const char* target, LineItemDropPosition position) const {
    auto drop = state.siblingDropFor(item(dragged), *item(target), position);
    if (!drop) return {"none"};
    Texts texts{drop->parentId.value_or("top")};
    for (const auto& each : drop->newOrder) texts.push_back(*each->id);
    return texts;
  }

  std::vector<std::shared_ptr<LineItem>> items;
  HierarchicalLineItemsListState state;
  int rebuilds = 0;
  std::vector<Texts> published;
};

TEST(HierarchicalLineItemsListStateDropTest, ATickedItemDragsEveryIndependentTickedSubtree) {
  Fixture f;
  EXPECT_EQ(idsOf(f.state.dragGroupFor(f.item("A"))), (Texts{"A"}));
  f.state.onCheckboxChanged("C", true);
  f.state.onCheckboxChanged("A", true);
  EXPECT_EQ(idsOf(f.state.dragGroupFor(f.item("A"))), (Texts{"A", "C"}));
  EXPECT_EQ(idsOf(f.state.dragGroupFor(f.item("A1"))), (Texts{"A", "C"}));
  EXPECT_EQ(idsOf(f.state.dragGroupFor(f.item("B"))), (Texts{"B"}));
}

TEST(HierarchicalLineItemsListStateDropTest, ATickedParentAndItsChildDragTheParentAlone) {
  Fixture f;
  f.state.onCheckboxChanged("A", true);
  EXPECT_EQ(f.state.selectedIds(), (Texts{"A", "A1"}));
  EXPECT_EQ(idsOf(f.state.dragGroupFor(f.item("A"))), (Texts{"A"}));
}

TEST(HierarchicalLineItemsListStateDropTest, DropsThatWouldMakeACycleOrChangeNothingAreRefused) {
  struct Case {
    const char* dragged;
    const char* target;
    bool relative;
    bool onParent;
  };
  const Case cases[] = {
      {"A", "A", false, false}, {"A", "A1", false, false}, {"A1", "A", true, false},
      {"A1", "B", true, true},  {"B", "C", true, true},    {"X1", "X2", true, true},
  };
  Fixture f;
  Fixture readOnly({.readOnly = true});
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.dragged) + " on " + row.target);
    EXPECT_EQ(f.state.canDropRelativeTo(f.item(row.dragged), *f.item(row.target)), row.relative);
    EXPECT_EQ(f.state.canDropOnParent(f.item(row.dragged), *f.item(row.target)), row.onParent);
    EXPECT_EQ(f.state.canAcceptForIntent(f.item(row.dragged), *f.item(row.target), LineItemDropIntent::makeChild),
              row.onParent);
    EXPECT_FALSE(readOnly.state.canDropRelativeTo(readOnly.item(row.dragged), *readOnly.item(row.target)));
    EXPECT_FALSE(readOnly.state.canDropOnParent(readOnly.item(row.dragged), *readOnly.item(row.target)));
  }
}

TEST(HierarchicalLineItemsListStateDropTest, ADropBeforeOrAfterARowPlacesTheGroupAmongItsSiblings) {
  Fixture f;
  EXPECT_EQ(f.dropOrder("B", "A", LineItemDropPosition::above), (Texts{"top", "X", "B", "A", "C"}));
  EXPECT_EQ(f.dropOrder("X", "C", LineItemDropPosition::below), (Texts{"top", "A", "B", "C", "X"}));
  EXPECT_EQ(f.dropOrder("B", "X1", LineItemDropPosition::below), (Texts{"X", "X1", "B", "X2"}));
  EXPECT_EQ(f.dropOrder("A", "A1", LineItemDropPosition::below), (Texts{"none"}));
  f.state.onCheckboxChanged("A", true);
  f.state.onCheckboxChanged("C", true);
  EXPECT_EQ(f.dropOrder("A", "X1", LineItemDropPosition::below), (Texts{"X", "X1", "A", "C", "X2"}));
}

TEST(HierarchicalLineItemsListStateDropTest, ATargetNoLongerAmongItsParentsChildrenEndsTheDrop) {
  Fixture f;
  f.item("X1")->parentLineItem = std::make_shared<LineItem>("gone");
  EXPECT_EQ(f.dropOrder("B", "X1", LineItemDropPosition::above), (Texts{"none"}));
  EXPECT_TRUE(f.state.siblingsForParent(std::string("gone")).empty());
}

TEST(HierarchicalLineItemsListStateDropTest, MoveTargetsLeaveOutTheSelectedSubtrees) {
  Fixture f;
  f.state.onCheckboxChanged("A", true);
  Texts targets;
  for (const auto& target : f.state.availableMoveTargets(f.state.selectedIdSet()))
    targets.push_back(*target.item->id + "@" + std::to_string(target.depth));
  EXPECT_EQ(targets, (Texts{"X@0", "X1@1", "X2@1", "B@0", "C@0"}));
  for (const char* id : {"X", "B", "C"}) f.state.onCheckboxChanged(id, true);
  EXPECT_TRUE(f.state.availableMoveTargets(f.state.selectedIdSet()).empty());
}

TEST(HierarchicalLineItemsListStateDropTest, CyclicChildLinksEndTheBlockedSetAndTheMoveTargets) {
  Fixture f;
  test::CycleLink loop(f.item("A1")->childLineItems, f.item("A"));
  EXPECT_EQ(f.state.blockedTargetIdsForGroup({f.item("A")}).size(), 2u);
  f.state.onCheckboxChanged("B", true);
  EXPECT_EQ(f.state.availableMoveTargets(f.state.selectedIdSet()).size(), 6u);
  EXPECT_FALSE(f.state.canDropOnParent(f.item("A1"), *f.item("A")));
}

TEST(HierarchicalLineItemsListStateDropTest, ItemsMovedUnderATargetLeaveTheSelectionAndOpenIt) {
  Fixture f;
  f.state.onCheckboxChanged("B", true);
  f.state.onCheckboxChanged("C", true);
  const int before = f.rebuilds;
  f.state.showMovedUnder({f.item("B")}, "A1", false);
  EXPECT_EQ(f.state.selectedIds(), (Texts{"C"}));
  EXPECT_TRUE(f.state.isExpanded("A1"));
  EXPECT_EQ(f.rebuilds, before + 1);
  EXPECT_EQ(f.published.back(), (Texts{"C"}));
  f.state.deselect({"C"});
  EXPECT_FALSE(f.state.hasSelection());
  f.state.onCheckboxChanged("X", true);
  f.state.clearSelection();
  EXPECT_FALSE(f.state.hasSelection());
  EXPECT_TRUE(f.published.back().empty());
}

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_state_drop_test
