/*
 * Checks the strings an order pool card shows for a group, a line and a supplier total, from
 * inputs parsed out of small JSON objects.
 */
#include "hub/features/project_hub/materials/order_pool_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_reader.h"

namespace cadix::order_pool_texts_test {
namespace {

using tessarel::Json;

// The project count appears from two projects on: one id gives "3 LINES", two give "3 LINES · 2
// PROJECTS". Without a materialName the title falls back to a fixed phrase.
TEST(OrderPoolTextsTest, AGroupNamesItsMaterialAndCountsLinesAndProjectsFromTwo) {
  const struct {
    const char* group;
    const char* title;
    const char* meta;
  } cases[] = {
      {R"({"materialName": "Gib", "projectIds": ["p1"], "lines": [{}, {}, {}]})", "Gib", "3 LINES"},
      {R"({"materialName": "Gib", "projectIds": ["p1", "p2"], "lines": [{}, {}, {}]})", "Gib",
       "3 LINES \u00b7 2 PROJECTS"},
      {R"({"projectIds": [], "lines": []})", "Consolidated order", "0 LINES"},
  };
  for (const auto& c : cases) {
    const CadixOrderPoolGroup group = CadixOrderPoolGroup::fromJson(Json::parse(c.group));
    EXPECT_EQ(poolGroupTitle(group), c.title) << c.group;
    EXPECT_EQ(poolGroupMeta(group), c.meta) << c.group;
  }
}

// A whole quantity prints bare and a fractional one with two decimals, so 2.5 with unit m and 1250
// cents reads "2.50 m @ A$12.50".
TEST(OrderPoolTextsTest, ALineShowsItsQuantityUnitAndPriceOrItsIdWithoutAName) {
  const struct {
    const char* line;
    const char* name;
    const char* amount;
  } cases[] = {
      {R"({"lineItemId": "li-1", "name": "Ridge", "quantity": 3, "unitPriceCents": 38600})", "Ridge", "3 @ A$386.00"},
      {R"({"lineItemId": "li-2", "quantity": 2.5, "unit": "m", "unitPriceCents": 1250})", "li-2", "2.50 m @ A$12.50"},
  };
  for (const auto& c : cases) {
    const CadixOrderPoolLine line = CadixOrderPoolLine::fromJson(Json::parse(c.line));
    EXPECT_EQ(poolCardLineName(line), c.name) << c.line;
    EXPECT_EQ(poolLineAmount(line, "AUD"), c.amount) << c.line;
  }
  // The total is in cents too: 100000 / 100 gives 1,000.00.
  EXPECT_EQ(poolSupplierTotal("Metro", 100000, "AUD"), "Metro \u00b7 A$1,000.00");
}

}  // namespace
}  // namespace cadix::order_pool_texts_test
