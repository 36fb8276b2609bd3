/*
 * Checks how quantities are written: whole ones bare, others with two decimals, and the exact tie
 * 0.125 going up to 0.13.
 */
#include "hub/utils/quantity_text.h"

#include <gtest/gtest.h>

namespace cadix {
namespace {

TEST(QuantityTextTest, WritesAWholeQuantityBareAndAnyOtherWithTwoDecimals) {
  const struct {
    double quantity;
    const char* text;
  } cases[] = {{3.0, "3"}, {-2.0, "-2"}, {0.125, "0.13"}, {2.5, "2.50"}, {12, "12"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(formatQuantity(c.quantity), c.text) << c.quantity;
}

}  // namespace
}  // namespace cadix
