/*
 * Checks the list's figures: the item count, the total and the total before margin. They are
 * summed from the items unless the owner passes overrides and these are enabled. A sum that leaves
 * the range of a double is flagged as unavailable, and the count still stands.
 */
#include "app/services/line_items/line_item_list_totals.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_list_totals_test {
namespace {

using test::itemsFrom;

TEST(LineItemListTotalsTest, CountsEveryChildAndDependencyEachTimeItIsReached) {
  auto items = itemsFrom(R"([{"id": "P", "childLineItems": [{"id": "c1"}, {"id": "c2"}],
      "dependencyLineItems": [{"id": "d"}]}])");
  EXPECT_EQ(countAllLineItems(items), 4);
  // "c1" is now both a child and a dependency and counts twice, giving 5.
  items[0]->dependencyLineItems.push_back(items[0]->childLineItems[0]);
  EXPECT_EQ(countAllLineItems(items), 5);
  // "P" now lies under its own child. The walk stops there and adds nothing, so the count stays 5.
  test::CycleLink loop(items[0]->childLineItems[1]->childLineItems, items[0]);
  EXPECT_EQ(countAllLineItems(items), 5);
}

TEST(LineItemListTotalsTest, ItemsWithoutCostsTotalZero) {
  auto items = itemsFrom(R"([{"id": "a"}, {"id": "b"}])");
  // Overrides are enabled but empty, so the sums are used. No item has an amount before margin, so
  // none is given even though it is asked for.
  LineItemListTotals totals = lineItemListTotals(items, true, {}, true);
  EXPECT_EQ(totals.total, 0);
  EXPECT_EQ(totals.itemCount, 2);
  EXPECT_EQ(totals.beforeMarginTotal, std::nullopt);
}

struct TotalsCase {
  const char* label;
  // False stands for review mode, where the overrides are ignored even when set.
  bool useOverrides;
  LineItemTotalOverrides overrides;
  bool showPreMargin;
  double total;
  std::optional<double> beforeMargin;
};

TEST(LineItemListTotalsTest, OverridesCountOnlyOutsideReviewModeAndThePreMarginLineFollowsItsPreference) {
  auto items = itemsFrom(R"([{"id": "a", "cost": 100, "costBeforeMargin": 80},
      {"id": "b", "cost": 50, "costBeforeMargin": 40}])");
  const TotalsCase cases[] = {
      {"the sums", false, {}, true, 150, 120},
      {"overrides outside review mode", true, {.totalCost = 999, .totalCostBeforeMargin = 700}, true, 999, 700},
      {"review mode sums the step despite the overrides",
       false,
       {.totalCost = 999, .totalCostBeforeMargin = 700},
       true,
       150,
       120},
      {"the pre-margin preference off hides a given amount",
       true,
       {.totalCost = 999, .totalCostBeforeMargin = 700},
       false,
       999,
       std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    LineItemListTotals totals = lineItemListTotals(items, row.useOverrides, row.overrides, row.showPreMargin);
    EXPECT_EQ(totals.total, row.total);
    EXPECT_EQ(totals.beforeMarginTotal, row.beforeMargin);
  }
}

TEST(LineItemListTotalsTest, AnItemWhoseCostIsNotFiniteKeepsTheTreeAndTheTotalSaysItIsUnavailable) {
  // A price of 1e308 times 10, and two finite children whose sum overflows: the tree decodes whole.
  auto items = itemsFrom(R"([{"id": "fine", "cost": 40},
      {"id": "huge", "unitPrice": 1e308, "quantity": 10},
      {"id": "g", "childLineItems": [{"id": "c1", "cost": 1e308}, {"id": "c2", "cost": 1e308}]}])");
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(items[0]->cost(), 40.0);
  // The largest double is about 1.8e308, so both 1e309 and the 2e308 of the two children become
  // infinite.
  EXPECT_TRUE(items[1]->costUnavailable());
  EXPECT_TRUE(items[2]->costUnavailable());
  EXPECT_FALSE(items[2]->childLineItems[0]->costUnavailable());
  const LineItemListTotals sums = lineItemListTotals(items, false, {}, false);
  EXPECT_TRUE(sums.totalUnavailable);
  // The children count too: "fine", "huge", "g", "c1" and "c2".
  EXPECT_EQ(sums.itemCount, 5);
  // The owner's figure is the backend's: it stands.
  const LineItemListTotals given = lineItemListTotals(items, true, {.totalCost = 77}, false);
  EXPECT_FALSE(given.totalUnavailable);
  EXPECT_EQ(given.total, 77);
  // The flag follows the items passed in; "fine" alone has a usable total of 40.
  EXPECT_FALSE(lineItemListTotals({items[0]}, false, {}, false).totalUnavailable);
}

}  // namespace
}  // namespace tessarel::line_item_list_totals_test
