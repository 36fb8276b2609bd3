/*
 * Checks the slots wrapBoxLayout computes from widths, heights and a total width, without creating
 * a widget.
 */
#include "shared/src/widgets/wrap_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessarel::wrap_box_test {
namespace {

TEST(WrapBoxLayoutTest, ChildrenKeepTheirWidthsAndWrapWhereTheNextWouldPassTheWidth) {
  const struct {
    const char* name;
    std::vector<int> widths;
    std::vector<int> heights;
    int width;
    std::vector<WrapBoxSlot> slots;
  } cases[] = {
      {"all on one row, packed to the start", {50, 30}, {20, 20}, 200, {{0, 0, 50, 20}, {56, 0, 30, 20}}},
      {"exactly filling the row", {50, 44}, {20, 20}, 100, {{0, 0, 50, 20}, {56, 0, 44, 20}}},
      {"one pixel over wraps", {50, 45}, {20, 20}, 100, {{0, 0, 50, 20}, {0, 24, 45, 20}}},
      {"a short child is centred in its row",
       {40, 40, 40},
       {30, 10, 20},
       90,
       {{0, 0, 40, 30}, {46, 10, 40, 10}, {0, 34, 40, 20}}},
      {"a child wider than the box is cut to it", {150}, {20}, 100, {{0, 0, 100, 20}}},
      {"nothing", {}, {}, 100, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The gaps are 6 between children and 4 between rows. 50 + 6 + 44 = 100 just fits; with 45 the
    // child wraps to y = 20 + 4 = 24. A child 10 high in a row of 30 starts at (30 - 10) / 2 = 10.
    EXPECT_EQ(wrapBoxLayout(c.widths, c.heights, c.width, 6, 4), c.slots);
  }
}

}  // namespace
}  // namespace tessarel::wrap_box_test
