/*
 * Checks the arithmetic of sibling order keys and the JSON entries that carry keys and parents,
 * without a backend. Keys lie 1000 apart after a renumbering, which leaves room to place an item
 * between two others by changing one key. Where no such key exists, lineItemOrderKeyAt returns
 * nullopt, and renumberLineItemOrderKeys can rekey the whole list.
 */
#include "app/services/providers/line_item_order_keys.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_order_keys_test {
namespace {

using test::itemsFrom;

struct KeyCase {
  const char* label;
  const char* order;  // the new sibling order, the moved item "M" among them
  std::size_t index;  // where "M" stands
  std::optional<std::int64_t> key;
};

TEST(LineItemOrderKeysTest, AMovedItemTakesAKeyBetweenItsNeighboursOrAsksForARenumbering) {
  // The midpoint is rounded down: (1000 + 1003) / 2 gives 1001. At the ends the key is 1000 below
  // the first sibling or 1000 above the last, and a lone item gets 1000. A sibling without a key
  // rules out an answer even when it is not a neighbour, as c shows in the row with 1000 and 2000
  // around M.
  const KeyCase cases[] = {
      {"halfway between 1000 and 2000", R"([{"id":"a","orderKey":1000},{"id":"M","orderKey":7},
          {"id":"b","orderKey":2000}])",
       1, 1500},
      {"1000 and 1003 leave 1001", R"([{"id":"a","orderKey":1000},{"id":"M"},{"id":"b","orderKey":1003}])", 1, 1001},
      {"above a first sibling at 1000", R"([{"id":"M"},{"id":"a","orderKey":1000}])", 0, 0},
      {"below a last sibling at 5000", R"([{"id":"a","orderKey":5000},{"id":"M"}])", 1, 6000},
      {"alone under its parent", R"([{"id":"M","orderKey":9}])", 0, 1000},
      {"the moved item's own missing key counts for nothing", R"([{"id":"a","orderKey":1000},{"id":"M"}])", 1, 2000},
      {"no room between 1000 and 1001", R"([{"id":"a","orderKey":1000},{"id":"M"},{"id":"b","orderKey":1001}])", 1,
       std::nullopt},
      {"equal neighbours", R"([{"id":"a","orderKey":2000},{"id":"M"},{"id":"b","orderKey":2000}])", 1, std::nullopt},
      {"neighbours out of order", R"([{"id":"a","orderKey":3000},{"id":"M"},{"id":"b","orderKey":1000}])", 1,
       std::nullopt},
      {"a sibling without a key", R"([{"id":"a","orderKey":1000},{"id":"M"},{"id":"b","orderKey":2000},{"id":"c"}])", 1,
       std::nullopt},
      {"an index past the end", R"([{"id":"a","orderKey":1000}])", 3, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(lineItemOrderKeyAt(itemsFrom(row.order), row.index), row.key);
  }
}

TEST(LineItemOrderKeysTest, RenumberingKeysEveryItemInStepsOf1000InListOrder) {
  auto order = itemsFrom(R"([{"id":"b","orderKey":1000},{"id":"a"},{"id":"c","orderKey":1001}])");
  std::vector<Json> edits = renumberLineItemOrderKeys(order);
  // The edits are indexed below, so a wrong size must end the test here.
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].dump(), R"({"uid":"b","orderKey":1000})");
  EXPECT_EQ(edits[1].dump(), R"({"uid":"a","orderKey":2000})");
  EXPECT_EQ(edits[2].dump(), R"({"uid":"c","orderKey":3000})");
  // The items themselves are rekeyed too, so the local list agrees with the edits.
  EXPECT_EQ(order[1]->orderKey, 2000);
  EXPECT_TRUE(renumberLineItemOrderKeys({}).empty());
}

TEST(LineItemOrderKeysTest, ParentEntriesNameTheNewParentOrNullForTheTopLevel) {
  EXPECT_EQ(lineItemParentEdit("C", std::string("P")).dump(), R"({"uid":"C","parentLineItem":{"id":"P"}})");
  EXPECT_EQ(lineItemParentEdit("C", std::nullopt).dump(), R"({"uid":"C","parentLineItem":null})");
  // An empty id is written as null, not as a parent whose id is the empty string.
  EXPECT_EQ(lineItemParentEdit("C", std::string()).dump(), R"({"uid":"C","parentLineItem":null})");
}

TEST(LineItemOrderKeysTest, AnEmptyParentIdCountsAsTheTopLevel) {
  EXPECT_EQ(lineItemParentIdOf(*test::itemFrom(R"({"id":"C","parentLineItem":{"id":"P"}})")), "P");
  EXPECT_EQ(lineItemParentIdOf(*test::itemFrom(R"({"id":"C","parentLineItem":{"id":""}})")), std::nullopt);
  EXPECT_EQ(lineItemParentIdOf(*test::itemFrom(R"({"id":"C"})")), std::nullopt);
  // One unkeyed item among keyed ones is enough.
  EXPECT_TRUE(hasNullOrderKeys(itemsFrom(R"([{"id":"a","orderKey":1},{"id":"b"}])")));
  EXPECT_FALSE(hasNullOrderKeys(itemsFrom(R"([{"id":"a","orderKey":1}])")));
}

}  // namespace
}  // namespace tessarel::line_item_order_keys_test
