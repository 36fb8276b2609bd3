/*
 * Checks the amounts computed for line items, from a single leaf up to nested groups and whole
 * lists of roots. The leaf cases fill the pricing values directly from a table, while the tree
 * tests parse small JSON items with itemFrom or itemsFrom. A group takes its amounts from its
 * children, so the leaf rules checked first carry over to the trees. The last test covers reading
 * money text typed by a user.
 */
#include "app/screens/assessments/widgets/line_items/line_item_pricing.h"

#include <gtest/gtest.h>

#include "tests/app/screens/assessments/widgets/line_items/line_item_test_trees.h"

namespace tessarel {
namespace {

using test::itemFrom;
using test::itemsFrom;

// Margin comes before discount in the argument order, and {} leaves a value unset.
LineItemPricingValues values(std::optional<double> quantity, std::optional<double> unitPrice,
                             std::optional<double> margin, std::optional<double> discount, std::optional<double> cost,
                             std::optional<double> costBeforeMargin, bool recalculate) {
  return {quantity, unitPrice, margin, discount, cost, costBeforeMargin, recalculate};
}

TEST(LineItemPricingTest, ALeafKeepsItsStoredAmountsUntilItsValuesAreEdited) {
  // An edited leaf costs quantity times unit price less the discount, divided by one minus the
  // margin: 2 * 10 * (1 - 0.1) = 18 before margin and 18 / (1 - 0.2) = 22.5 after. A margin of 1
  // or more leaves no usable divisor and gives a cost of 0. Without a quantity or price the stored
  // cost stays even when recalculating, and a missing before-margin amount is worked back from it:
  // 7 * (1 - 0.2) = 5.6.
  const struct {
    const char* what;
    LineItemPricingValues values;
    double cost;
    double costBeforeMargin;
  } cases[] = {
      {"stored", values(2, 10, 1, {}, 250, 40, false), 250, 40},
      {"margin of 1, edited", values(2, 10, 1, {}, 250, {}, true), 0, 20},
      {"margin above 1, edited", values(2, 10, 1.5, {}, {}, {}, true), 0, 20},
      {"edited", values(2, 10, 0.2, 0.1, 99, 99, true), 22.5, 18},
      {"no quantity", values({}, 10, 0.2, {}, 7, {}, true), 7, 5.6},
      {"no price, nothing stored", values(2, {}, {}, {}, {}, {}, false), 0, 0},
      {"no price, before-margin stored", values(2, {}, 0.5, {}, 100, 30, true), 100, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(leafLineItemCost(c.values), c.cost);
    EXPECT_DOUBLE_EQ(leafLineItemCostBeforeMargin(c.values), c.costBeforeMargin);
  }
}

TEST(LineItemPricingTest, PricingGroupsSumTheirCostableChildrenAndOtherItemsPriceThemselves) {
  // The group's own 1000 and the PRODUCT child are left out: 10 + 5 = 15 for cost and 8 + 4 = 12
  // before margin, where b gets its share from b1.
  const auto group = itemFrom(R"({"id": "g", "cost": 1000, "childLineItems": [
      {"id": "a", "cost": 10, "costBeforeMargin": 8},
      {"id": "p", "lineItemType": "PRODUCT", "cost": 99},
      {"id": "b", "childLineItems": [{"id": "b1", "cost": 5, "costBeforeMargin": 4}]}]})");
  const LineItemAmounts amounts = lineItemAmounts(*group);
  EXPECT_DOUBLE_EQ(amounts.cost, 15);
  EXPECT_DOUBLE_EQ(amounts.costBeforeMargin, 12);

  // With no costable child to sum, the group is priced from its own values, 2 * 3 = 6.
  const auto onlyProducts = itemFrom(
      R"({"id": "g", "quantity": 2, "unitPrice": 3, "childLineItems": [{"id": "p", "lineItemType": "PRODUCT", "cost": 99}]})");
  EXPECT_DOUBLE_EQ(lineItemAmounts(*onlyProducts).cost, 6);
}

TEST(LineItemPricingTest, TheGridsDraftsReplaceTheStoredValues) {
  const auto group = itemFrom(R"({"id": "g", "childLineItems": [{"id": "a", "cost": 10}, {"id": "b", "cost": 5}]})");
  const auto drafts = [](const LineItem& item) {
    LineItemPricingValues values = LineItemPricingValues::of(item);
    if (item.id == "a") {
      values.quantity = 3;
      values.unitPrice = 4;
      // Without this flag a's stored 10 would still count. With it the sum is 3 * 4 = 12 plus b's
      // stored 5.
      values.recalculate = true;
    }
    return values;
  };
  EXPECT_DOUBLE_EQ(lineItemAmounts(*group, drafts).cost, 17);
}

TEST(LineItemPricingTest, ARowWithoutUnitPriceShowsItsBeforeMarginAmountPerDiscountedUnit) {
  // 100 / (2 * (1 - 0.5)) = 100, so the discount shrinks the divisor, not the amount.
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "r", "quantity": 2, "discount": 0.5,
      "costBeforeMargin": 100})")),
                   100);
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "r", "unitPrice": 7, "costBeforeMargin": 100})")), 7);
  // A full discount would make the divisor zero, so 0 is shown.
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "r", "discount": 1, "costBeforeMargin": 100})")), 0);
  // The group's before-margin amount is the sum of its children: (30 + 10) / 4 = 10.
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "g", "quantity": 4, "childLineItems": [
      {"id": "a", "costBeforeMargin": 30}, {"id": "b", "costBeforeMargin": 10}]})")),
                   10);
}

TEST(LineItemPricingTest, TotalsCountEveryRootProductsToo) {
  // A PRODUCT is skipped as a child of a group but counted as a root, hence 10 + 5 and 9 + 4.
  const auto roots = itemsFrom(R"([{"id": "a", "cost": 10, "costBeforeMargin": 9},
      {"id": "p", "lineItemType": "PRODUCT", "cost": 5, "costBeforeMargin": 4}])");
  const LineItemAmounts totals = lineItemTotals(roots);
  EXPECT_DOUBLE_EQ(totals.cost, 15);
  EXPECT_DOUBLE_EQ(totals.costBeforeMargin, 13);
}

TEST(LineItemPricingTest, AChildThatLeadsBackToItsParentIsLeftOut) {
  const auto group =
      itemFrom(R"({"id": "g", "childLineItems": [{"id": "a", "childLineItems": [{"id": "b", "cost": 4}]}]})");
  // Puts the group among the children of its own child a, so a walk without a cycle check would
  // not end. Only b's 4 is left to count.
  const test::CycleLink back(group->childLineItems[0]->childLineItems, group);
  EXPECT_DOUBLE_EQ(lineItemAmounts(*group).cost, 4);
}

TEST(LineItemPricingTest, TypedAmountsAreReadToWholeCents) {
  // The currency sign, thousands comma and outer spaces are dropped and a minus is kept. A third
  // decimal does not round up here, so 12.345 gives 12.34, and text that is not one whole number
  // gives no amount at all.
  const struct {
    const char* text;
    std::optional<double> amount;
  } cases[] = {
      {"$1,234.50", 1234.5}, {"12.345", 12.34},       {"0.1", 0.1}, {" -3 ", -3.0}, {"abc", std::nullopt},
      {"", std::nullopt},    {"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseTypedMoneyAmount(c.text), c.amount);
  }
}

}  // namespace
}  // namespace tessarel
