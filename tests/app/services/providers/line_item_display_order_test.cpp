/*
 * Checks the display order of line items, both through the sort and through the comparison
 * function. The order key decides first; where it settles nothing, the creation date does, and
 * then the id. Small JSON lists serve as input, and only the resulting ids are compared.
 */
#include "app/services/providers/line_item_display_order.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_display_order_test {
namespace {

using test::idsOf;
using test::itemsFrom;

TEST(LineItemDisplayOrderTest, KeyedItemsComeFirstInKeyOrderAndUnkeyedOnesLast) {
  const auto items = itemsFrom(R"([{"id": "b", "orderKey": 2000}, {"id": "a"}, {"id": "c", "orderKey": 1000}])");
  EXPECT_EQ(idsOf(sortLineItemsForDisplay(items)), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(idsOf(items), (std::vector<std::string>{"b", "a", "c"})) << "the input keeps its order";
}

TEST(LineItemDisplayOrderTest, TiesGoToTheDatedItemThenTheEarlierDateThenTheId) {
  // In the second row both keys are 5, so the dated b goes before a. In the fourth, 12:00 at
  // +02:00 is the same instant as 10:00 UTC, so the id decides. In the last, key -1 beats 2
  // although its item is dated later and the other has no date.
  const struct {
    const char* items;
    std::vector<std::string> order;
  } cases[] = {
      {R"([{"id": "b"}, {"id": "a"}])", {"a", "b"}},
      {R"([{"id": "a", "orderKey": 5}, {"id": "b", "orderKey": 5, "createdAt": "2024-05-01T10:00:00Z"}])", {"b", "a"}},
      {R"([{"id": "a", "createdAt": "2024-05-02T10:00:00Z"}, {"id": "b", "createdAt": "2024-05-01T10:00:00Z"}])",
       {"b", "a"}},
      {R"([{"id": "b", "createdAt": "2024-05-01T10:00:00Z"}, {"id": "a", "createdAt": "2024-05-01T12:00:00+02:00"}])",
       {"a", "b"}},
      {R"([{"id": "a", "orderKey": 2}, {"id": "b", "orderKey": -1, "createdAt": "2030-01-01T00:00:00Z"}])", {"b", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(idsOf(sortLineItemsForDisplay(itemsFrom(c.items))), c.order);
  }
}

TEST(LineItemDisplayOrderTest, TheComparisonIsAntisymmetric) {
  const auto items = itemsFrom(R"([{"id": "a", "orderKey": 1}, {"id": "b"}])");
  // Only the sign of the result matters. Swapping the arguments must flip it, and an item compared
  // with itself must give zero, as a sort needs.
  EXPECT_LT(compareLineItemsForDisplay(*items[0], *items[1]), 0);
  EXPECT_GT(compareLineItemsForDisplay(*items[1], *items[0]), 0);
  EXPECT_EQ(compareLineItemsForDisplay(*items[0], *items[0]), 0);
}

}  // namespace
}  // namespace tessarel::line_item_display_order_test
