/*
 * Covers the name shown for an item and the search for warnings in the items reachable from it.
 * The walks go through the item, its children and its dependencies, and must not enter an item
 * twice, since a dependency can lead back to an ancestor. The yes-or-no check and the message list
 * share one rule: blank text is no warning.
 */
#include "app/services/providers/line_item_tree_helpers.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_tree_helpers_test {
namespace {

using test::idsOf;
using test::itemFrom;
using Texts = std::vector<std::string>;

TEST(LineItemTreeHelpersTest, TheDisplayNameIsTheFirstNonEmptyOfNameDescriptionAndId) {
  // Only an empty string is passed over; a name of a single space is kept as it is, unlike a blank
  // warning message.
  const struct {
    const char* item;
    const char* name;
  } cases[] = {
      {R"({"id": "i", "name": "Name", "description": "Text"})", "Name"},
      {R"({"id": "i", "name": "", "description": "Text"})", "Text"},
      {R"({"id": "i", "name": " ", "description": "Text"})", " "},
      {R"({"id": "i", "description": ""})", "i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(lineItemDisplayName(*itemFrom(c.item)), c.name);
  }
}

TEST(LineItemTreeHelpersTest, AWarningCountsWhereverItSitsBelowTheItem) {
  const struct {
    const char* item;
    bool hasWarning;
  } cases[] = {
      {R"({"id": "i", "warningMessage": "Check"})", true},
      {R"({"id": "i", "warningMessage": "  \t "})", false},
      {R"({"id": "i", "childLineItems": [{"id": "c", "childLineItems": [{"id": "d", "warningMessage": "x"}]}]})", true},
      {R"({"id": "i", "dependencyLineItems": [{"id": "d", "warningMessage": "x"}]})", true},
      {R"({"id": "i", "childLineItems": [{"id": "c"}]})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(lineItemHasWarningRecursive(*itemFrom(c.item)), c.hasWarning);
  }
}

TEST(LineItemTreeHelpersTest, WarningMessagesComeFromTheItemThenItsChildrenThenItsDependenciesEachOnce) {
  // The second c carries a different text from the first, so its absence from the result shows
  // that items are told apart by id, not by message.
  const auto group = itemFrom(R"({"id": "g", "name": "Group", "warningMessage": " own ",
      "childLineItems": [{"id": "c", "name": "Child", "warningMessage": "child"}, {"id": "blank", "warningMessage": "  "}],
      "dependencyLineItems": [{"id": "d", "description": "Dependency", "warningMessage": "  needs   review "},
                              {"id": "c", "warningMessage": "again"}]})");
  // Outer spaces are trimmed and inner ones kept. The dependency has no name, so its description
  // labels it.
  EXPECT_EQ(lineItemWarningMessagesRecursive(*group),
            (Texts{"Group: own", "Child: child", "Dependency: needs   review"}));
}

TEST(LineItemTreeHelpersTest, AnItemThatDependsOnItselfEndsTheWalks) {
  const auto item = itemFrom(R"({"id": "a", "childLineItems": [{"id": "b"}]})");
  // The links put a among its own dependencies and among those of its child b, giving two ways
  // back to a.
  const test::CycleLink self(item->dependencyLineItems, item);
  const test::CycleLink childBack(item->childLineItems[0]->dependencyLineItems, item);
  EXPECT_FALSE(lineItemHasWarningRecursive(*item));
  EXPECT_EQ(lineItemWarningMessagesRecursive(*item), Texts{});

  // Set with the cycles in place: stopping repeats must not hide b, which is labelled by its id
  // for want of a name or description.
  item->childLineItems[0]->warningMessage = "late";
  EXPECT_TRUE(lineItemHasWarningRecursive(*item));
  EXPECT_EQ(lineItemWarningMessagesRecursive(*item), (Texts{"b: late"}));
}

}  // namespace
}  // namespace tessarel::line_item_tree_helpers_test
