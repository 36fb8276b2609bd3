/*
 * Checks the arithmetic behind line item costs. A single line goes from unit price, quantity and
 * discount to an amount before margin, then to a price by dividing by one minus the margin; a
 * group sums its children instead, leaving out purchase lines. Stored amounts win until values are
 * edited. Bounds throw for a user's input but are only logged for decoded records, and a line item
 * cost that overflows becomes unavailable.
 */
#include "shared/src/models/line_item_pricing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/http/argument_error.h"
#include "platform/json/format_error.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::line_item_pricing_test {
namespace {

using test::itemFrom;
using test::itemsFrom;

// The arguments are positional, and empty braces in a call mean a missing value, which is not the
// same as 0.
LineItemPricingValues values(std::optional<double> quantity, std::optional<double> unitPrice,
                             std::optional<double> margin, std::optional<double> discount, std::optional<double> cost,
                             std::optional<double> costBeforeMargin, bool recalculate) {
  return {quantity, unitPrice, margin, discount, cost, costBeforeMargin, recalculate};
}

// The type must match to the letter, so lower case, a leading space or no type makes an ordinary,
// costable line. That keeps b in the list below, and a group whose children are all purchase lines
// is not a priced one.
TEST(LineItemPricingTest, APurchaseLineIsExactlyTheTypeProduct) {
  EXPECT_TRUE(isPurchaseLineType("PRODUCT"));
  for (const auto& other : {std::optional<std::string_view>("product"), std::optional<std::string_view>(" PRODUCT"),
                            std::optional<std::string_view>("PRODUCTS"), std::optional<std::string_view>()}) {
    EXPECT_FALSE(isPurchaseLineType(other)) << other.value_or("<none>");
  }
  const auto group = itemFrom(R"({"id": "g", "childLineItems": [{"id": "a"}, {"id": "p", "lineItemType": "PRODUCT"},
      {"id": "b", "lineItemType": "product"}, {"id": "c", "lineItemType": "LABOUR"}]})");
  EXPECT_EQ(test::idsOf(costableChildren(*group)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(isPricedGroup(*group));
  EXPECT_FALSE(isPricedGroup(*itemFrom(R"({"id": "g", "childLineItems": [{"id": "p", "lineItemType": "PRODUCT"}]})")));
}

// The price is unit price x quantity x (1 - discount) / (1 - margin): 100 x 2 x 0.9 = 180, and 180
// / 0.8 = 225. A margin of 1 or more gives 0, which also avoids dividing by zero.
TEST(LineItemPricingTest, TheLeafPriceTakesTheMarginAsAShareOfTheSellingPrice) {
  const struct {
    double unitPrice, quantity, discount, margin, price;
  } cases[] = {
      {100, 2, 0.1, 0.2, 225}, {50, 3, 0, 0, 150}, {50, 3, 0, 1, 0}, {50, 3, 0, 1.5, 0}, {50, 3, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unitPrice << " x " << c.quantity << ", d " << c.discount << ", m "
                                    << c.margin);
    EXPECT_DOUBLE_EQ(leafPrice(c.unitPrice, c.quantity, c.discount, c.margin), c.price);
  }
  EXPECT_EQ(marginOf(0, 5), std::nullopt);
  // The share is taken of the first argument: (200 - 150) / 200 = 0.25.
  EXPECT_DOUBLE_EQ(*marginOf(200, 150), 0.25);
}

// Markup is margin / (1 - margin) and margin is markup / (1 + markup), so 0.2 and 0.25 turn into
// each other. From a margin of 1 upwards the divisor is 0 or negative and no value is given, nor
// is one for a negative markup or NaN.
TEST(LineItemPricingTest, MarginAndMarkupConvertBothWaysAndLeaveNothingToMarkUpFromAWholeMargin) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using Convert = std::optional<double> (*)(double);
  const Convert markup = markupOfMargin;
  const Convert margin = marginOfMarkup;
  const struct {
    const char* label;
    Convert convert;
    double from;
    std::optional<double> to;
  } cases[] = {
      {"no margin", markup, 0, 0},
      {"a fifth margin", markup, 0.2, 0.25},
      {"half margin", markup, 0.5, 1},
      {"whole margin", markup, 1, std::nullopt},
      {"margin above whole", markup, 1.5, std::nullopt},
      {"margin not a number", markup, nan, std::nullopt},
      {"no markup", margin, 0, 0},
      {"a quarter markup", margin, 0.25, 0.2},
      {"double markup", margin, 1, 0.5},
      {"negative markup", margin, -0.1, std::nullopt},
      {"markup not a number", margin, nan, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<double> converted = c.convert(c.from);
    ASSERT_EQ(converted.has_value(), c.to.has_value());
    if (converted) EXPECT_DOUBLE_EQ(*converted, *c.to);
  }
}

// An overflowing product or sum must not fail the decoding of a line item: the item stays, its
// cost reads as missing and the key is left out of its JSON.
TEST(LineItemPricingTest, ACostThatComesOutNotFiniteKeepsTheRecordWithItsCostUnavailableLoggedOnce) {
  test::useTelemetryInThisTest();
  const struct {
    const char* json;
    const char* flagged;  // the item whose own cost is not finite
  } cases[] = {
      {R"({"id": "huge-price", "unitPrice": 1e308, "quantity": 10})", "huge-price"},
      {R"({"id": "overflowing-sum", "childLineItems": [{"id": "a", "cost": 1e308}, {"id": "b", "cost": 1e308}]})",
       "overflowing-sum"},
      {R"({"id": "g", "childLineItems": [{"id": "deep", "childLineItems": [{"id": "deeper", "unitPrice": -1e308,
          "quantity": 5}]}, {"id": "fine", "cost": 12}]})",
       "deeper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The same text is decoded twice, yet the count below allows one log record.
    const LineItem item = LineItem::fromJson(Json::parse(c.json));
    (void)LineItem::fromJson(Json::parse(c.json));
    EXPECT_TRUE(item.costUnavailable());
    EXPECT_EQ(item.cost(), std::nullopt);
    EXPECT_FALSE(item.toJson().contains("cost"));
    const auto& records = AppLoggingService::instance().bufferedRecords();
    const auto flagged = std::count_if(records.begin(), records.end(), [&c](const Json& record) {
      return record.dump().find("reads as unavailable") != std::string::npos &&
             record.dump().find(std::string("\"") + c.flagged + "\"") != std::string::npos;
    });
    EXPECT_EQ(flagged, 1);
  }
  // Only where the figure breaks: the items above it have theirs from it.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  // Three cases decoded twice leave three records: deep and g have no cost either, but only
  // deeper, where -1e308 x 5 overflows, is logged.
  EXPECT_EQ(
      std::count_if(records.begin(), records.end(),
                    [](const Json& record) { return record.dump().find("reads as unavailable") != std::string::npos; }),
      3);
  // The children that have a figure keep it.
  const LineItem parent = LineItem::fromJson(Json::parse(cases[2].json));
  EXPECT_EQ(parent.childLineItems[1]->cost(), 12.0);
  EXPECT_FALSE(parent.childLineItems[1]->costUnavailable());
  // Large but finite costs stay, and the record can be written back.
  const LineItem large = LineItem::fromJson(Json::parse(R"({"id": "l", "unitPrice": 1e300, "quantity": 10})"));
  EXPECT_NO_THROW((void)large.toJson());

  // Each cost is finite but their sum of 3e308 is not. Unlike a line item, the assessment then
  // fails to decode, with an error that names damageValue.
  const Json assessment =
      Json::parse(R"({"id": "a", "images": [{"lineItems": [{"cost": 1.5e308}, {"cost": 1.5e308}]}]})");
  try {
    (void)Assessment::fromJson(assessment);
    ADD_FAILURE() << "decoded";
  } catch (const FormatError& error) {
    EXPECT_NE(std::string(error.what()).find(R"(JSON field "damageValue")"), std::string::npos) << error.what();
  }
}

TEST(LineItemPricingTest, AMarginOrDiscountTheBackendSendsOutsideItsBoundsIsKeptAndLoggedOnce) {
  test::useTelemetryInThisTest();
  const Json sent =
      Json::parse(R"({"id": "flagged-once", "unitPrice": 10, "quantity": 1, "discount": 3, "margin": 0.2})");
  const LineItem first = LineItem::fromJson(sent);
  const LineItem again = LineItem::fromJson(sent);
  EXPECT_EQ(first.discount, 3.0);
  // The discount of 3 is used as sent: 10 x 1 x (1 - 3) / (1 - 0.2) = -25.
  EXPECT_DOUBLE_EQ(again.cost().value_or(0), -25);
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const auto flagged = std::count_if(records.begin(), records.end(), [](const Json& record) {
    return record.dump().find("discount outside 0 to 1") != std::string::npos &&
           record.dump().find("flagged-once") != std::string::npos;
  });
  EXPECT_EQ(flagged, 1);
}

// A margin of exactly 1 passes, and leafPrice gives 0 for it, but one just below is refused:
// dividing by a remainder of about 1e-16 would swell the price enormously. Missing values pass.
TEST(LineItemPricingTest, AUsersMarginAndDiscountAreCheckedAgainstTheirBounds) {
  const struct {
    std::optional<double> margin;
    std::optional<double> discount;
  } accepted[] = {{0, 0}, {0.9999, 1}, {1, 0.5}, {std::nullopt, std::nullopt}},
    refused[] = {{-0.01, 0},
                 {0.9999999999999999, 0},
                 {1.0000001, 0},
                 {0.2, 3},
                 {0.2, -1},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {0, std::numeric_limits<double>::infinity()}};
  for (const auto& c : accepted) EXPECT_NO_THROW(checkUserPricing(c.margin, c.discount));
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::Message() << c.margin.value_or(-99) << " / " << c.discount.value_or(-99));
    EXPECT_THROW(checkUserPricing(c.margin, c.discount), platform::ArgumentError);
  }
}

// Without recalculation the stored amounts win, even with price and quantity present. With it they
// are worked out anew: 10 x 2 x 0.9 = 18 before margin, then 18 / 0.8 = 22.5, and the stored 99s
// are ignored. With no quantity the stored cost of 7 stays, and the missing amount before margin
// is derived backwards from it, 7 x (1 - 0.2) = 5.6.
TEST(LineItemPricingTest, ALeafKeepsItsStoredAmountsUntilItsValuesAreEdited) {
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

// The group's own cost of 1000 is ignored and so is the product's 99. b brings in the sum of its
// own child, so the cost is 10 + 5 = 15, and 8 + 4 = 12 before margin.
TEST(LineItemPricingTest, PricingGroupsSumTheirCostableChildrenAndOtherItemsPriceThemselves) {
  const auto group = itemFrom(R"({"id": "g", "cost": 1000, "childLineItems": [
      {"id": "a", "cost": 10, "costBeforeMargin": 8},
      {"id": "p", "lineItemType": "PRODUCT", "cost": 99},
      {"id": "b", "childLineItems": [{"id": "b1", "cost": 5, "costBeforeMargin": 4}]}]})");
  const LineItemAmounts amounts = lineItemAmounts(*group);
  EXPECT_DOUBLE_EQ(amounts.cost, 15);
  EXPECT_DOUBLE_EQ(amounts.costBeforeMargin, 12);

  const auto onlyProducts = itemFrom(
      R"({"id": "g", "quantity": 2, "unitPrice": 3, "childLineItems": [{"id": "p", "lineItemType": "PRODUCT", "cost": 99}]})");
  // A group of products only has nothing to sum, so it is priced from its own values, 2 x 3 = 6.
  EXPECT_DOUBLE_EQ(lineItemAmounts(*onlyProducts).cost, 6);
}

TEST(LineItemPricingTest, TheGridsDraftsReplaceTheStoredValues) {
  const auto group = itemFrom(R"({"id": "g", "childLineItems": [{"id": "a", "cost": 10}, {"id": "b", "cost": 5}]})");
  const auto drafts = [](const LineItem& item) {
    // Starting from the stored values lets b, which has no draft, pass through unchanged.
    LineItemPricingValues values = LineItemPricingValues::of(item);
    if (item.id == "a") {
      values.quantity = 3;
      values.unitPrice = 4;
      // Without this flag the stored cost of 10 would win over the draft. With it a costs 3 x 4 =
      // 12, and b adds its stored 5.
      values.recalculate = true;
    }
    return values;
  };
  EXPECT_DOUBLE_EQ(lineItemAmounts(*group, drafts).cost, 17);
}

// The amount is spread over quantity x (1 - discount): 100 / (2 x 0.5) = 100. A stored unit price
// is shown as it is, a full discount gives 0 instead of a division by zero, and a group divides
// its children's sum, (30 + 10) / 4 = 10.
TEST(LineItemPricingTest, ARowWithoutUnitPriceShowsItsBeforeMarginAmountPerDiscountedUnit) {
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "r", "quantity": 2, "discount": 0.5,
      "costBeforeMargin": 100})")),
                   100);
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "r", "unitPrice": 7, "costBeforeMargin": 100})")), 7);
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "r", "discount": 1, "costBeforeMargin": 100})")), 0);
  EXPECT_DOUBLE_EQ(lineItemDisplayUnitPrice(*itemFrom(R"({"id": "g", "quantity": 4, "childLineItems": [
      {"id": "a", "costBeforeMargin": 30}, {"id": "b", "costBeforeMargin": 10}]})")),
                   10);
}

// A product is left out when a group sums its children, but as a root it counts, hence 10 + 5 and
// 9 + 4.
TEST(LineItemPricingTest, TotalsCountEveryRootProductsToo) {
  const auto roots = itemsFrom(R"([{"id": "a", "cost": 10, "costBeforeMargin": 9},
      {"id": "p", "lineItemType": "PRODUCT", "cost": 5, "costBeforeMargin": 4}])");
  const LineItemAmounts totals = lineItemTotals(roots);
  EXPECT_DOUBLE_EQ(totals.cost, 15);
  EXPECT_DOUBLE_EQ(totals.costBeforeMargin, 13);
}

TEST(LineItemPricingTest, AChildThatLeadsBackToItsParentIsLeftOut) {
  const auto group =
      itemFrom(R"({"id": "g", "childLineItems": [{"id": "a", "childLineItems": [{"id": "b", "cost": 4}]}]})");
  // Puts g below its own child a. The walk must end there and skip it, so that b's 4 is counted
  // once.
  const test::CycleLink back(group->childLineItems[0]->childLineItems, group);
  EXPECT_DOUBLE_EQ(lineItemAmounts(*group).cost, 4);
}

// 12.345 gives 12.34, not 12.35, and 1.2.3 gives no amount instead of the number it starts with.
// The comparison is exact, so a result must equal the literal to the last bit.
TEST(LineItemPricingTest, TypedAmountsAreReadToWholeCents) {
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
}  // namespace tessarel::line_item_pricing_test
