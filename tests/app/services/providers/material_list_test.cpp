/*
 * Checks how a tree of line items is flattened into purchases and merged into rows, one per
 * product key, with summed quantities and costs. The row tests go through build, which decodes a
 * JSON array as a tree response and hands the items straight to buildMaterialListData, so neither
 * container nor backend takes part. The last test reads the same data through the list's provider,
 * which follows the tree's provider while a fake backend answers. It completes the first load
 * before publishing a change, since that change names an item already in the tree.
 */
#include "app/services/providers/material_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_grouped_data.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::material_list_test {
namespace {

// The text holds only the array of top-level items; the allItems wrapper is added here. Going
// through fromTreeApiResponse means the items are decoded just as a tree reply is, so odd types,
// blanks and missing fields take the real path.
MaterialListData build(const char* allItems) {
  return buildMaterialListData(
      LineItemsGroupedData::fromTreeApiResponse(Json{{"allItems", Json::parse(allItems)}}).allItems);
}

// Gives the object as text, because customFieldValues is a string that itself holds JSON. Callers
// wrap the result in Json(...).dump() once more, which adds the outer quotes and escapes the inner
// ones so it can be spliced into an item. Without a supplier argument the key is still present,
// with an empty value.
std::string customFields(const char* productId, const char* supplier = "") {
  return Json{{"product_id", productId}, {"supplier", supplier}}.dump();
}

// The tree puts p2 below p1, which is itself a purchase, so the search for a group name has to
// pass over p1 and reach g. The result is "Roof", trimmed from " Roof ". The item x has no name
// and is listed all the same.
TEST(MaterialListTest, PurchasesAreFoundAtAnyDepthWithTheNameOfTheirNearestOrdinaryAncestor) {
  const MaterialListData data = build(R"([
      {"id":"root-p","lineItemType":"PRODUCT","name":"Nails"},
      {"id":"g","name":" Roof ","childLineItems":[
        {"id":"p1","lineItemType":"PRODUCT","name":"Sheet","childLineItems":[
          {"id":"p2","lineItemType":"PRODUCT","name":"Screw"}]},
        {"id":"p3","lineItemType":"product ","name":"Flashing"},
        {"id":"x","lineItemType":"Product"}]}])");
  std::vector<std::string> seen;
  // Joining id and group lets one comparison check order and grouping together; a purchase at the
  // top level has no group and reads "root-p@". The id is dereferenced unchecked, so each purchase
  // in the tree needs one.
  for (const MaterialListEntry& entry : data.purchases) seen.push_back(*entry.lineItem->id + "@" + entry.groupName);
  // A type in lower case with a trailing blank, or capitalised, is a purchase line here.
  EXPECT_EQ(seen, (std::vector<std::string>{"root-p@", "p1@Roof", "p2@Roof", "p3@Roof", "x@Roof"}));
  for (const MaterialListAggregate& row : data.rows) {
    // This purchase has an empty group name, which must not become an entry in the row's
    // groupNames.
    if (row.name == "Nails") {
      EXPECT_TRUE(row.groupNames.empty());
    }
  }
}

// A product id, once trimmed, is the whole key: " prod-1 " joins "prod-1" although the names
// differ. Without one the key is name and brand joined by a bar, and a missing brand leaves the
// bar at the end, as in "batten|". The key is folded, while the displayed name keeps the first
// purchase's spelling.
TEST(MaterialListTest, PurchasesOfOneProductKeyShareARowNamedAfterTheFirst) {
  // The key and name are those expected of row 0 after sorting, so the case with two rows names
  // "batten|b", which sorts before "batten|c".
  const struct {
    const char* label;
    std::string items;
    std::size_t rows;
    const char* key;
    const char* name;
  } cases[] = {
      {"same product id, different names",
       R"([{"id":"a","lineItemType":"PRODUCT","name":"Gib 10mm","customFieldValues":)" +
           Json(customFields("prod-1")).dump() +
           R"(},{"id":"b","lineItemType":"PRODUCT","name":"Plasterboard","customFieldValues":)" +
           Json(customFields(" prod-1 ")).dump() + "}]",
       1, "prod-1", "Gib 10mm"},
      {"no product id: name and brand, trimmed and lower-cased",
       R"([{"id":"a","lineItemType":"PRODUCT","name":"Gib Board","brand":"GIB"},
           {"id":"b","lineItemType":"PRODUCT","name":" gib board","brand":"gib "}])",
       1, "gib board|gib", "Gib Board"},
      {"a versioned custom field text holds no top-level product id",
       R"([{"id":"a","lineItemType":"PRODUCT","name":"Batten","customFieldValues":"{\"v\":1,\"fields\":{\"product_id\":\"p9\"}}"}])",
       1, "batten|", "Batten"},
      {"undecodable custom fields count as empty",
       R"([{"id":"a","lineItemType":"PRODUCT","name":"Batten","brand":"B","customFieldValues":"{not json"},
           {"id":"b","lineItemType":"PRODUCT","name":"Batten","brand":"B","customFieldValues":"[1]"}])",
       1, "batten|b", "Batten"},
      {"different brands are different products",
       R"([{"id":"a","lineItemType":"PRODUCT","name":"Batten","brand":"B"},
           {"id":"b","lineItemType":"PRODUCT","name":"Batten","brand":"C"}])",
       2, "batten|b", "Batten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const MaterialListData data = build(c.items.c_str());
    // Row 0 is read below, so a wrong count has to stop here. ASSERT leaves the whole test, so the
    // cases after a failing one are not run.
    ASSERT_EQ(data.rows.size(), c.rows);
    EXPECT_EQ(data.productCount(), c.rows);
    EXPECT_EQ(data.rows[0].key, c.key);
    EXPECT_EQ(data.rows[0].name, c.name);
  }
}

// Quantities give 4 + 2 = 6 and costs 50 + 26 = 76; the third stud has neither price nor quantity
// and adds nothing, yet still counts among the row's purchases. The prices 12.5 and 13 disagree,
// so the row has no unit price.
TEST(MaterialListTest, ARowAddsQuantitiesAndCostsAndKeepsAUnitPriceOnlyWhenAllAgree) {
  const MaterialListData mixed = build(R"([
      {"id":"g1","name":"Walls","childLineItems":[
        {"id":"a","lineItemType":"PRODUCT","name":"Stud","unit":" m ","unitPrice":12.5,"quantity":4}]},
      {"id":"g2","name":"Floor","childLineItems":[
        {"id":"b","lineItemType":"PRODUCT","name":"Stud","unit":"lm","unitPrice":13,"quantity":2}]},
      {"id":"g3","name":"Floor","childLineItems":[
        {"id":"c","lineItemType":"PRODUCT","name":"Stud"}]}])");
  ASSERT_EQ(mixed.rows.size(), 1U);
  const MaterialListAggregate& row = mixed.rows[0];
  EXPECT_EQ(row.totalQuantity, 6.0) << "m and lm added as they are";
  // The first purchase's unit is kept, trimmed from " m ", and the later "lm" does not replace it.
  EXPECT_EQ(row.unit, "m");
  EXPECT_EQ(row.unitPrice, std::nullopt);
  // Exact comparison of doubles works because 12.5, 50, 26 and 76 all have exact binary forms.
  // Prices such as 0.1 would need a tolerance.
  EXPECT_EQ(row.totalCost, 12.5 * 4 + 13 * 2);
  // Walls comes first in the tree and Floor occurs twice, so this shows that group names are
  // sorted and held once each.
  EXPECT_EQ(row.groupNames, (std::vector<std::string>{"Floor", "Walls"}));
  EXPECT_EQ(row.purchases.size(), 3U);

  const MaterialListData same = build(R"([
      {"id":"a","lineItemType":"PRODUCT","name":"Stud","unitPrice":12.5,"quantity":1},
      {"id":"b","lineItemType":"PRODUCT","name":"Stud","unitPrice":12.5,"quantity":3}])");
  EXPECT_EQ(same.rows[0].unitPrice, 12.5);
}

// In the first case the supplier's blanks are trimmed and it beats the brand of the same purchase.
// In the second an empty supplier counts as none and the brand steps in. In the third the first
// purchase has neither, so the second one's supplier is taken; they share a row through product id
// "p" despite different names.
TEST(MaterialListTest, TheSupplierIsTheFirstPurchasesElseItsBrandElseALaterPurchases) {
  const struct {
    std::string items;
    const char* supplier;
  } cases[] = {
      {R"([{"id":"a","lineItemType":"PRODUCT","name":"X","brand":"Acme","customFieldValues":)" +
           Json(customFields("p", " Bunnings ")).dump() + "}]",
       "Bunnings"},
      {R"([{"id":"a","lineItemType":"PRODUCT","name":"X","brand":"Acme","customFieldValues":)" +
           Json(customFields("p")).dump() + "}]",
       "Acme"},
      {R"([{"id":"a","lineItemType":"PRODUCT","name":"X","customFieldValues":)" + Json(customFields("p")).dump() +
           R"(},{"id":"b","lineItemType":"PRODUCT","name":"Y","customFieldValues":)" +
           Json(customFields("p", "Mitre 10")).dump() + "}]",
       "Mitre 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(build(c.items.c_str()).rows[0].supplier, c.supplier);
  }
}

// Citation ids are compared trimmed but kept as written: "c1 " repeats "c1" and is dropped, while
// " c2" keeps its blank. Citations with an empty id are never treated as repeats, so both stay.
// Measurement references differ, as one with an empty annotationId is left out.
TEST(MaterialListTest, CitationsAndMeasurementsAreGatheredInOrderWithoutRepeats) {
  const MaterialListData data = build(R"([
      {"id":"a","lineItemType":"PRODUCT","name":"Stud",
       "citations":[{"id":"c1","label":"first"},{"id":""},{"id":" c2"}],
       "measurementRefs":[{"annotationId":"m1"},{"annotationId":""}]},
      {"id":"b","lineItemType":"PRODUCT","name":"Stud",
       "citations":[{"id":"c1 ","label":"again"},{"id":""},{"id":"c3"}],
       "measurementRefs":[{"annotationId":"m1"},{"annotationId":"m2"}]}])");
  std::vector<std::string> citations;
  for (const LineItemCitation& citation : data.rows[0].citations) citations.push_back(citation.id);
  EXPECT_EQ(citations, (std::vector<std::string>{"c1", "", " c2", "", "c3"}));
  // The citation met first is the one kept, so the label "again" goes away with its repeat.
  EXPECT_EQ(data.rows[0].citations[0].label, "first");
  std::vector<std::string> refs;
  for (const MeasurementRef& ref : data.rows[0].measurementRefs) refs.push_back(ref.annotationId);
  EXPECT_EQ(refs, (std::vector<std::string>{"m1", "m2"}));
}

// The two screws differ only in brand and stand in the tree as Zed, then acme, so the expected
// order can only come from sorting on the folded brand.
TEST(MaterialListTest, RowsAreSortedByNameThenBrandIgnoringCaseAndATreeWithoutPurchasesIsTheEmptyList) {
  const MaterialListData data = build(R"([
      {"id":"a","lineItemType":"PRODUCT","name":"screw","brand":"Zed"},
      {"id":"b","lineItemType":"PRODUCT","name":"Batten"},
      {"id":"c","lineItemType":"PRODUCT","name":"Screw","brand":"acme"}])");
  std::vector<std::string> order;
  for (const MaterialListAggregate& row : data.rows) order.push_back(row.key);
  EXPECT_EQ(order, (std::vector<std::string>{"batten|", "screw|acme", "screw|zed"}));

  // This tree has items, but none is a purchase, which must give the same emptiness as the list
  // built without a tree.
  const MaterialListData none = build(R"([{"id":"g","childLineItems":[{"id":"l","name":"Labour"}]}])");
  EXPECT_TRUE(none.isEmpty());
  EXPECT_TRUE(none.rows.empty());
  EXPECT_TRUE(MaterialListData::empty().isEmpty());
}

TEST(MaterialListTest, NamesAndBrandsAreKeyedAndSortedCaseFoldedAndTrimmedOfUnicodeSpace) {
  const MaterialListData data = build(R"([
      {"id":"a","lineItemType":"PRODUCT","name":"Gib Board","brand":"GIB","quantity":1},
      {"id":"b","lineItemType":"PRODUCT","name":"GIB BOARD","brand":"gib","quantity":2},
      {"id":"c","lineItemType":"PRODUCT","name":"\u00a0Ōtaki Stone\u00a0","brand":"Ōtaki","quantity":1},
      {"id":"d","lineItemType":"PRODUCT","name":"ŌTAKI STONE","brand":"ŌTAKI","quantity":4},
      {"id":"e","lineItemType":"\u00a0product\u2003","name":"Étagère"},
      {"id":"f","lineItemType":"PRODUCT","name":"eave"}])");
  std::vector<std::string> keys;
  for (const MaterialListAggregate& row : data.rows) keys.push_back(row.key);
  // Folded texts compare byte by byte: "é" (C3 A9) sorts before "ō" (C5 8D).
  EXPECT_EQ(keys, (std::vector<std::string>{"eave|", "gib board|gib", "étagère|", "ōtaki stone|ōtaki"}));
  // Row indexes follow the sorted keys above: row 1 is the board with 1 + 2 = 3, and row 3 the
  // stone with 1 + 4 = 5. The stone's name loses its no-break spaces but keeps its capitals.
  EXPECT_EQ(data.rows[1].totalQuantity, 3);
  EXPECT_EQ(data.rows[3].name, "Ōtaki Stone");
  EXPECT_EQ(data.rows[3].totalQuantity, 5);
}

// A separate fixture name is needed because GoogleTest does not let TEST and TEST_F share one
// suite.
class MaterialListProviderTest : public test::ProvidersTest {};

TEST_F(MaterialListProviderTest, TheListLoadsAndFailsWithTheTreeAndFollowsEveryPublication) {
  backend_.respond("GET", "/go-api/assessments/a1/line-items-tree", 200,
                   R"({"allItems":[{"id":"g","name":"Roof","childLineItems":[
                       {"id":"p","lineItemType":"PRODUCT","name":"Sheet","unitPrice":10,"quantity":2}]}]})");
  const auto materials = assessmentMaterialListProvider("a1");
  EXPECT_EQ(materials.name(), "assessmentMaterialListProvider(a1)");
  auto watching = watch(materials);
  // The event loop has not yet run, so the reply cannot have arrived and the state must still be
  // loading.
  EXPECT_TRUE(container_.read(materials).isLoading());
  MaterialListData data = test::runUntilComplete(container_.future(materials));
  ASSERT_EQ(data.rows.size(), 1U);
  EXPECT_EQ(data.rows[0].totalQuantity, 2.0);

  // A server value published by the tree reaches the list.
  container_.notifier(assessmentLineItemsProvider("a1")).applyUpdatedItems({Json{{"id", "p"}, {"quantity", 5}}});
  // The change reaches the list by way of the loop, so the test polls for it. A state may carry a
  // value while loading, so the condition asks for a settled value whose quantity has gone from 2
  // to 5.
  ASSERT_TRUE(test::runLoopUntil([&] {
    const auto& state = container_.read(materials);
    return state.value() && !state.isLoading() && state.value()->rows[0].totalQuantity == 5.0;
  }));

  // A second assessment id gives a separate provider, so this failure starts from a fresh load and
  // not from the loaded list of a1.
  backend_.respond("GET", "/go-api/assessments/a2/line-items-tree", 404, "");
  const auto failing = assessmentMaterialListProvider("a2");
  auto watchingFailure = watch(failing);
  (void)test::apiFailureOf(container_.future(failing), std::chrono::minutes(1));
  EXPECT_TRUE(container_.read(assessmentLineItemsProvider("a2")).hasError()) << "the list failed with its tree";
}

}  // namespace
}  // namespace tessarel::material_list_test
