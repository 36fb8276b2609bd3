/*
 * Pins the compact-width limit from both sides: 899.5 still counts as compact, while 900 and 1440
 * do not.
 */
#include "hub/shared/cadix/cadix_metrics.h"

#include <gtest/gtest.h>

namespace cadix {
namespace {

TEST(CadixMetricsTest, CompactIsBelow900AndNotAtIt) {
  const std::pair<double, bool> cases[] = {{0, true}, {375, true}, {899.5, true}, {900, false}, {1440, false}};
  for (const auto& [width, compact] : cases) EXPECT_EQ(CadixMetrics::isCompactWidth(width), compact) << width;
}

}  // namespace
}  // namespace cadix
