/*
 * Decodes small item trees, edits or recomputes them, and compares single fields as JSON text.
 * applyLineItemEdit changes the item and, for a group, the leaves below it; recomputeLineItemTree
 * then rebuilds the group totals from the leaves, so a group's numbers are read only after both
 * steps. Cost exists as two figures: the one before margin, and the final one, which is the first
 * divided by (1 - margin). Items of type PRODUCT are purchase lines, which stay out of their
 * parent's total and out of group scaling.
 */
#include "app/services/providers/line_item_tree_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/line_items_grouped_data.h"
#include "platform/http/argument_error.h"
#include "shared/src/models/line_item.h"

namespace tessarel::line_item_tree_arithmetic_test {
namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;

Items decode(const char* allItems) {
  // The rows hold only the item array; the wrapper supplies the allItems key that the tree
  // response decoder reads.
  return LineItemsGroupedData::fromTreeApiResponse(Json{{"allItems", Json::parse(allItems)}}).allItems;
}

// A missing value prints as null, numbers print as doubles such as 4.0, and strings keep their
// quotes.
std::string text(const LineItemFieldValue& value) { return fieldValueJson(value).dump(); }

struct Expected {
  const char* id;
  TrackedField field;
  const char* value;  // as JSON
};

struct EditCase {
  const char* label;
  const char* items;
  const char* edited;
  const char* edit;
  std::vector<Expected> expected;
};

// A leaf and groups above it, edited through the arithmetic, then recomputed as the tree does after every edit.
void runEditCase(const EditCase& row) {
  SCOPED_TRACE(row.label);
  const Items items = decode(row.items);
  LineItem* edited = findLineItem(items, row.edited);
  ASSERT_NE(edited, nullptr);
  applyLineItemEdit(*edited, Json::parse(row.edit));
  (void)recomputeLineItemTree(items);
  for (const Expected& expected : row.expected) {
    LineItem* item = findLineItem(items, expected.id);
    ASSERT_NE(item, nullptr) << expected.id;
    EXPECT_EQ(text(readTrackedField(*item, expected.field)), expected.value)
        << expected.id << "." << trackedFieldName(expected.field);
  }
}

using F = TrackedField;

TEST(LineItemTreeArithmeticTest, ALeafEditKeepsTheTotalWhereThePriceOrQuantityWasZeroAndElseRepricesTheLeaf) {
  // With a price or quantity of zero, the existing total is kept and the other factor solved from
  // it: 500 / 4 = 125 for the price; 300 * (1 - 0.25) = 225, then 225 / 60 = 3.75 for the
  // quantity. Otherwise the leaf is repriced: 10 * 5 * (1 - 0.2) = 40 before margin and 40 / (1 -
  // 0.5) = 80 after. A cost alone works backwards: 100 * 0.8 = 80, and 80 / 20 gives 4. A margin
  // of 1 would divide by zero, so the cost becomes 0.
  const std::vector<EditCase> cases = {
      {"quantity given to a leaf priced 0 with a cost",
       R"([{"id":"l","unitPrice":0,"cost":500}])",
       "l",
       R"({"quantity":4})",
       {{"l", F::unitPrice, "125.0"}, {"l", F::cost, "500.0"}, {"l", F::costBeforeMargin, "500.0"}}},
      {"unit price given to a leaf of quantity 0 with a cost and a margin",
       R"([{"id":"l","quantity":0,"cost":300,"margin":0.25}])",
       "l",
       R"({"unitPrice":60})",
       {{"l", F::quantity, "3.75"}, {"l", F::cost, "300.0"}, {"l", F::costBeforeMargin, "225.0"}}},
      {"a margin of 1",
       R"([{"id":"l","unitPrice":10,"quantity":2,"discount":0.1}])",
       "l",
       R"({"margin":1})",
       {{"l", F::costBeforeMargin, "18.0"}, {"l", F::cost, "0.0"}}},
      {"a quantity with a margin and a discount",
       R"([{"id":"l","unitPrice":10,"quantity":2,"margin":0.5,"discount":0.2}])",
       "l",
       R"({"quantity":5})",
       {{"l", F::costBeforeMargin, "40.0"}, {"l", F::cost, "80.0"}, {"l", F::unitPrice, "10.0"}}},
      {"a cost alone sets the quantity",
       R"([{"id":"l","unitPrice":20,"quantity":1,"margin":0.2}])",
       "l",
       R"({"cost":100})",
       {{"l", F::quantity, "4.0"}, {"l", F::cost, "100.0"}, {"l", F::costBeforeMargin, "80.0"}}},
      {"a leaf's new price goes up into every total",
       R"([{"id":"g","childLineItems":[{"id":"l","unitPrice":10,"quantity":3},
           {"id":"m","unitPrice":5,"quantity":2}]}])",
       "l",
       R"({"unitPrice":20})",
       {{"l", F::cost, "60.0"}, {"g", F::cost, "70.0"}, {"g", F::costBeforeMargin, "70.0"}, {"g", F::margin, "0.0"}}},
  };
  for (const EditCase& row : cases) runEditCase(row);
}

TEST(LineItemTreeArithmeticTest, AGroupEditScalesItsCountedLeavesOrOnlySwitchesItsPricingMode) {
  // The leaf a totals 40 * 5 = 200 and b 100 * 8 = 800, so the group's total is 1000; p is a
  // purchase line and adds nothing to it.
  const char* rateGroup = R"([{"id":"g","quantity":10,"unit":"m2","pricingMode":"rateBased","childLineItems":[
      {"id":"a","unitPrice":40,"quantity":5,"costBeforeMargin":200},
      {"id":"b","unitPrice":100,"quantity":8,"costBeforeMargin":800},
      {"id":"p","lineItemType":"PRODUCT","unitPrice":7,"quantity":2}]}])";
  const char* aggregateGroup = R"([{"id":"g","unit":"m","pricingMode":"aggregate","childLineItems":[
      {"id":"a","unitPrice":50,"quantity":4}]}])";
  // Raising the quantity from 10 to 15 multiplies leaf prices, not leaf quantities, by 1.5: 300 +
  // 1200 = 1500, and the group price is 1500 / 15 = 100. A total of 2000 over 1000 doubles the
  // prices. The aggregate group with a unit keeps its 200 and solves the missing factor: 200 / 20
  // = 10 or 200 / 25 = 8. With a blank unit, a first quantity of 2 is a plain factor on the leaf,
  // so 50 becomes 100.
  const std::vector<EditCase> cases = {
      {"a rate group from 10 to 15 scales its leaves by 1.5",
       rateGroup,
       "g",
       R"({"quantity":15})",
       {{"a", F::unitPrice, "60.0"},
        {"a", F::cost, "300.0"},
        {"a", F::costBeforeMargin, "300.0"},
        {"a", F::quantity, "5.0"},
        {"b", F::unitPrice, "150.0"},
        {"b", F::quantity, "8.0"},
        {"g", F::cost, "1500.0"},
        {"g", F::unitPrice, "100.0"},
        {"g", F::pricingMode, R"("rateBased")"},
        {"p", F::unitPrice, "7.0"},
        {"p", F::cost, "14.0"}}},
      {"a new group total scales the leaves",
       rateGroup,
       "g",
       R"({"cost":2000})",
       {{"a", F::unitPrice, "80.0"}, {"b", F::cost, "1600.0"}, {"g", F::cost, "2000.0"}, {"p", F::unitPrice, "7.0"}}},
      {"an aggregate group with a unit given a quantity only becomes rate-based",
       aggregateGroup,
       "g",
       R"({"quantity":20})",
       {{"g", F::pricingMode, R"("rateBased")"},
        {"g", F::unitPrice, "10.0"},
        {"g", F::cost, "200.0"},
        {"a", F::unitPrice, "50.0"},
        {"a", F::quantity, "4.0"},
        {"a", F::cost, "200.0"}}},
      {"an aggregate group with a unit given a unit price keeps its total",
       aggregateGroup,
       "g",
       R"({"unitPrice":25})",
       {{"g", F::quantity, "8.0"}, {"g", F::pricingMode, R"("rateBased")"}, {"a", F::unitPrice, "50.0"}}},
      {"an aggregate group without a unit given its first quantity scales by it",
       R"([{"id":"g","unit":"  ","childLineItems":[{"id":"a","unitPrice":50,"quantity":4}]}])",
       "g",
       R"({"quantity":2})",
       {{"a", F::unitPrice, "100.0"},
        {"a", F::cost, "400.0"},
        {"g", F::cost, "400.0"},
        {"g", F::pricingMode, R"("aggregate")"},
        {"g", F::unitPrice, "null"}}},
      {"a cleared group unit price scales nothing",
       rateGroup,
       "g",
       R"({"unitPrice":null})",
       {{"a", F::unitPrice, "40.0"}, {"g", F::cost, "1000.0"}}},
  };
  for (const EditCase& row : cases) runEditCase(row);
}

TEST(LineItemTreeArithmeticTest, AGroupMarginReachesOnlyPricedCountedLeavesAndIsThenRecomputedFromThem) {
  const char* group = R"([{"id":"g","childLineItems":[
      {"id":"a","unitPrice":100,"quantity":1},
      {"id":"b","cost":50},
      {"id":"c","name":"unpriced"},
      {"id":"p","lineItemType":"PRODUCT","unitPrice":10,"quantity":3}]}])";
  // For a the price fixes the amount before margin, so the cost rises to 100 / 0.8 = 125. For b
  // only the cost is known, so it stays 50 and the amount before margin becomes 40. The group
  // margin is then worked out as 1 - 140 / 175, which in doubles is 0.19999999999999996 and not
  // the 0.2 entered. A margin of 1 is not handed down, so the total stays 100 + 50.
  const std::vector<EditCase> cases = {
      {"margin 0.2",
       group,
       "g",
       R"({"margin":0.2})",
       {{"a", F::margin, "0.2"},
        {"a", F::cost, "125.0"},
        {"a", F::costBeforeMargin, "100.0"},
        {"b", F::margin, "0.2"},
        {"b", F::cost, "50.0"},
        {"b", F::costBeforeMargin, "40.0"},
        {"c", F::margin, "null"},
        {"p", F::margin, "null"},
        {"g", F::cost, "175.0"},
        {"g", F::costBeforeMargin, "140.0"},
        {"g", F::margin, "0.19999999999999996"}}},
      {"margin 1 changes nothing below",
       group,
       "g",
       R"({"margin":1})",
       {{"a", F::margin, "null"}, {"g", F::cost, "150.0"}}},
  };
  for (const EditCase& row : cases) runEditCase(row);
}

TEST(LineItemTreeArithmeticTest, TheRecomputeCountsEveryItemButLeavesPurchaseLinesOutOfTheirParentsTotals) {
  const Items items = decode(R"([
      {"id":"g","childLineItems":[{"id":"a","unitPrice":10,"quantity":2},
        {"id":"p","lineItemType":"PRODUCT","unitPrice":3,"quantity":3,"childLineItems":[{"id":"q","cost":1}]}]},
      {"id":"r","lineItemType":"PRODUCT","unitPrice":4,"quantity":1},
      {"id":"s","lineItemType":"product ","unitPrice":5,"quantity":1}])");
  const LineItemTreeTotals totals = recomputeLineItemTree(items);
  EXPECT_EQ(totals.count, 6);
  // The root purchase line counts in the tree's total; the one under g does not count in g's. A type that is not
  // exactly "PRODUCT" is an ordinary line here.
  EXPECT_EQ(totals.cost, 20.0 + 4.0 + 5.0);
  EXPECT_EQ(findLineItem(items, "g")->storedCost, 20.0);
  // A purchase line with a counted child is recomputed as a group of its own.
  EXPECT_EQ(findLineItem(items, "p")->storedCost, 1.0);
  EXPECT_EQ(findLineItem(items, "p")->pricingMode, "aggregate");
}

TEST(LineItemTreeArithmeticTest, TheFieldWriterTakesEveryPresentKeyAndNullClears) {
  // Cost type text is trimmed, and an unknown name clears the field just as blank text does.
  // Clearing the cost drops the stored 99, after which it reads as 10 * 2 = 20. The last row has
  // no name key, so the name stays.
  const struct {
    const char* edit;
    TrackedField field;
    const char* value;
  } cases[] = {
      {R"({"name":null})", F::name, "null"},
      {R"({"costType":"MATERIALS"})", F::costType, R"("MATERIALS")"},
      {R"({"costType":" PLANT "})", F::costType, R"("PLANT")"},
      {R"({"costType":"bogus"})", F::costType, "null"},
      {R"({"costType":"  "})", F::costType, "null"},
      {R"({"quantity":3})", F::quantity, "3.0"},
      {R"({"cost":null})", F::cost, "20.0"},
      {R"({"tags":"roof, wall"})", F::tags, R"("roof, wall")"},
      {R"({"codeCompliances":[{"code":"B1","id":"1"}]})", F::codeCompliances, R"("[{\"id\":\"1\",\"code\":\"B1\"}]")"},
      {R"({"codeCompliances":null})", F::codeCompliances, "null"},
      {R"({"isChecked":false,"brand":"x"})", F::name, R"("Board")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    const Items items =
        decode(R"([{"id":"l","name":"Board","costType":"LABOUR","unitPrice":10,"quantity":2,"cost":99}])");
    writeTrackedFields(*items[0], readTrackedFieldValues(Json::parse(c.edit)));
    EXPECT_EQ(text(readTrackedField(*items[0], c.field)), c.value);
  }
}

TEST(LineItemTreeArithmeticTest, AMistypedValueIsRefusedBeforeAnyFieldIsWritten) {
  // Two rows pair a valid name with a bad value: writing key by key would leave the name changed
  // when the later key throws. An edit that is not an object, such as [1], is refused too.
  const char* cases[] = {R"({"name":"New","quantity":"3"})",
                         R"({"name":5})",
                         R"({"costType":1})",
                         R"({"unitPrice":true})",
                         R"([1])",
                         R"({"name":"New","codeCompliances":"B1"})",
                         R"({"codeCompliances":[1]})"};
  for (const char* edit : cases) {
    SCOPED_TRACE(edit);
    const Items items = decode(R"([{"id":"l","name":"Board","quantity":2}])");
    EXPECT_THROW(applyLineItemEdit(*items[0], Json::parse(edit)), JsonTypeError);
    EXPECT_EQ(items[0]->name, "Board");
    EXPECT_EQ(items[0]->quantity, 2.0);
  }
}

// A margin or discount outside its bounds would be priced silently: a discount of 3 gives a cost of -20, a margin of
// 0.9999999999999999 one of 9.0e16.
TEST(LineItemTreeArithmeticTest, AUsersMarginOrDiscountOutsideItsBoundsIsRefusedBeforeAnyFieldIsWritten) {
  // The upper margin limit lies between 0.9999, accepted further down, and 0.99995, refused here;
  // exactly 1 is accepted as a case of its own. Discounts of 0 and 1 are both accepted.
  const struct {
    const char* edit;
    const char* field;
  } refused[] = {
      {R"({"name":"New","discount":3})", "discount"},
      {R"({"discount":-0.1})", "discount"},
      {R"({"margin":0.9999999999999999})", "margin"},
      {R"({"margin":-0.1})", "margin"},
      {R"({"margin":1.5})", "margin"},
      {R"({"name":"New","margin":0.99995})", "margin"},
  };
  for (const auto& each : refused) {
    SCOPED_TRACE(each.edit);
    const Items items = decode(R"([{"id":"l","name":"Board","unitPrice":10,"quantity":1}])");
    // EXPECT_THROW would not give access to the error, and the name of the refused field has to be
    // read from it.
    try {
      applyLineItemEdit(*items[0], Json::parse(each.edit));
      ADD_FAILURE() << "applied";
    } catch (const platform::ArgumentError& error) {
      EXPECT_EQ(error.name(), each.field);
    }
    EXPECT_EQ(items[0]->name, "Board");
    EXPECT_EQ(items[0]->cost(), 10.0);
  }
  const char* accepted[] = {R"({"margin":0.9999})", R"({"margin":1})", R"({"margin":0})", R"({"discount":1})",
                            R"({"discount":0,"margin":null})"};
  for (const char* edit : accepted) {
    SCOPED_TRACE(edit);
    const Items items = decode(R"([{"id":"l","unitPrice":10,"quantity":1}])");
    EXPECT_NO_THROW(applyLineItemEdit(*items[0], Json::parse(edit)));
    // An absent cost passes as 0; what must not appear is an infinity or NaN from dividing by (1 -
    // margin).
    EXPECT_TRUE(std::isfinite(items[0]->cost().value_or(0)));
  }
}

TEST(LineItemTreeArithmeticTest, TheFindIsDepthFirstWithTheParentBeforeItsChildren) {
  const Items items = decode(R"([{"id":"a","name":"first","childLineItems":[{"id":"x","name":"deep"}]},
                                 {"id":"x","name":"root"}])");
  // Two items share the id x, and the one under a is met before the later root.
  EXPECT_EQ(findLineItem(items, "x")->name, "deep");
  EXPECT_EQ(findLineItem(items, "missing"), nullptr);
}

TEST(LineItemTreeArithmeticTest, AChildThatLeadsBackToItsAncestorIsSkipped) {
  const Items items = decode(R"([{"id":"g","childLineItems":[{"id":"a","unitPrice":10,"quantity":2}]}])");
  // Makes g a child of its own child a, so a walk that did not look out for ancestors would never
  // end.
  items[0]->childLineItems[0]->childLineItems.push_back(items[0]);
  const LineItemTreeTotals totals = recomputeLineItemTree(items);
  EXPECT_EQ(totals.count, 2);
  EXPECT_EQ(totals.cost, 20.0);
  int visited = 0;
  forEachLineItemWithCost(items, [&visited](const LineItem&, const std::optional<double>&) { ++visited; });
  EXPECT_EQ(visited, 2);
  // After the push, g and a own each other through shared_ptr; unless the cycle is cut, neither is
  // freed.
  items[0]->childLineItems[0]->childLineItems.clear();
}

}  // namespace
}  // namespace tessarel::line_item_tree_arithmetic_test
