/*
 * Exercises a walk over line items through children and dependencies that hands each item to a
 * callback once, even when the graph loops. The callback's result steers it: one returning true
 * stops the walk.
 */
#include "shared/src/models/line_item_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tessarel::line_item_walk_test {
namespace {

std::shared_ptr<LineItem> lineItemWalkItem(const std::string& id, std::vector<std::shared_ptr<LineItem>> children = {},
                                           std::vector<std::shared_ptr<LineItem>> dependencies = {}) {
  auto made = std::make_shared<LineItem>(id);
  made->childLineItems = std::move(children);
  made->dependencyLineItems = std::move(dependencies);
  return made;
}

// g holds a, b and itself; a depends on b, which is also g's child; c hangs off b as a dependency.
TEST(LineItemWalkTest, EachItemOnceVisitsChildrenThenDependenciesInPreOrderAndEndsACircle) {
  const auto c = lineItemWalkItem("c");
  const auto b = lineItemWalkItem("b", {}, {c});
  const auto a = lineItemWalkItem("a", {}, {b});
  // The null child must be skipped, and b is met first through a, so it comes right after a.
  const auto g = lineItemWalkItem("g", {a, nullptr, b});
  g->childLineItems.push_back(g);
  std::vector<std::string> seen;
  // A callback without a result can't stop the walk, hence false. The second start, a, was already
  // visited.
  const bool ended =
      walkEachLineItemOnce(std::vector<std::shared_ptr<LineItem>>{g, a},
                           [&seen](const std::shared_ptr<LineItem>& item) { seen.push_back(item->id.value_or("")); });
  EXPECT_FALSE(ended);
  EXPECT_EQ(seen, (std::vector<std::string>{"g", "a", "b", "c"}));

  seen.clear();
  // Stopping at b leaves its dependency c unvisited.
  EXPECT_TRUE(walkEachLineItemOnce(std::vector<std::shared_ptr<LineItem>>{g}, [&seen](const auto& item) {
    seen.push_back(item->id.value_or(""));
    return item->id == "b";
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"g", "a", "b"}));
  // Breaks the self-reference, which would otherwise keep g alive.
  g->childLineItems.clear();
}

}  // namespace
}  // namespace tessarel::line_item_walk_test
