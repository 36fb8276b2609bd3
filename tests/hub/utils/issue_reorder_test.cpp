/*
 * Checks the order keys written when an issue is dropped above or below another. The plan finds
 * the target's siblings and gives the moved issue a key between its new neighbours, so that one
 * write is normally enough; when no whole number fits or a sibling has no key, the siblings are
 * renumbered in steps of 1000. The plan also names the parent that the issue ends up under.
 */
#include "hub/utils/issue_reorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

using tessarel::LineItem;
using Issues = std::vector<std::shared_ptr<LineItem>>;

std::shared_ptr<LineItem> issue(const std::string& id, std::optional<std::int64_t> key,
                                std::optional<std::string> parent = std::nullopt) {
  auto item = std::make_shared<LineItem>(id);
  item->orderKey = key;
  if (parent) item->parentLineItem = std::make_shared<LineItem>(*parent);
  return item;
}

// The writes keep the plan's order, so the comparisons below also fix the sequence in which keys
// are written.
std::vector<std::string> writesOf(const IssueReorderPlan& plan) {
  std::vector<std::string> writes;
  for (const auto& write : plan.keyWrites) writes.push_back(*write.issue->id + "=" + std::to_string(write.orderKey));
  return writes;
}

TEST(IssueReorderTest, TheMovedIssueTakesAKeyBetweenItsNeighboursOrTheSiblingsAreRenumbered) {
  const auto a = issue("a", 1000);
  const auto b = issue("b", 2000);
  const auto c = issue("c", 3000);
  const auto moved = issue("m", 9000);
  const Issues keyed = {c, a, moved, b};
  const Issues tight = {issue("x", 1000), issue("y", 1001), moved};
  const Issues unkeyed = {a, issue("u", std::nullopt), b, moved};
  // At either end the key is 1000 away from the neighbour: 3000 + 1000 = 4000, or 5 - 1000 = -995,
  // as keys may be negative. The moved issue's old key of 9000 plays no part. Between 1000 and
  // 1001 nothing fits, so x, m, y become 1000, 2000, 3000, and x needs no write because it already
  // has its key. An unkeyed sibling sorts after the keyed ones, which gives a, b, m, u and leaves
  // a and b unchanged.
  const struct {
    const char* label;
    Issues issues;
    std::string target;
    IssueDropPosition position;
    std::vector<std::string> writes;
  } cases[] = {
      {"below the last", keyed, "c", IssueDropPosition::below, {"m=4000"}},
      {"above the first", keyed, "a", IssueDropPosition::above, {"m=0"}},
      {"between 1000 and 2000", keyed, "a", IssueDropPosition::below, {"m=1500"}},
      {"between 1000 and 1001", tight, "x", IssueDropPosition::below, {"m=2000", "y=3000"}},
      {"an unkeyed sibling anywhere", unkeyed, "b", IssueDropPosition::below, {"m=3000", "u=4000"}},
      {"alone under a parent", {issue("p", 1), issue("k", 5, "p"), moved}, "k", IssueDropPosition::above, {"m=-995"}},
  };
  for (const auto& c : cases) {
    // A pointer to the list entry lets a mistyped target id fail the assertion before anything is
    // dereferenced.
    const std::shared_ptr<LineItem>* target = nullptr;
    for (const auto& entry : c.issues) {
      if (entry->id == c.target) target = &entry;
    }
    ASSERT_NE(target, nullptr) << c.label;
    const IssueReorderPlan plan = planIssueReorder(c.issues, moved, **target, c.position);
    EXPECT_FALSE(plan.nothing) << c.label;
    auto writes = writesOf(plan);
    EXPECT_EQ(writes, c.writes) << c.label;
  }
}

TEST(IssueReorderTest, NothingIsPlannedOnItselfOrOnATargetOutsideItsParentsChildren) {
  const auto a = issue("a", 1000);
  EXPECT_TRUE(planIssueReorder({a}, a, *a, IssueDropPosition::below).nothing);
  // The target names a parent that is not loaded: it is a top-level sibling, not a child of that parent.
  const auto stray = issue("s", 1000, "elsewhere");
  const auto moved = issue("m", 2000);
  EXPECT_TRUE(planIssueReorder({stray, moved}, moved, *stray, IssueDropPosition::below).nothing);
  EXPECT_EQ(effectiveParentId(*stray, {stray, moved}), std::nullopt);
  EXPECT_EQ(siblingsForParent({stray, moved}, std::nullopt).size(), 2u);
}

TEST(IssueReorderTest, ATargetUnderAnotherParentGivesThatParent) {
  const auto parent = issue("P2", 1000);
  const auto child = issue("c", 1000, "P2");
  const auto moved = issue("m", 2000);
  const IssueReorderPlan plan = planIssueReorder({parent, child, moved}, moved, *child, IssueDropPosition::below);
  // 1000 + 1000 equals the key that m already has, yet the write is still planned along with the
  // new parent.
  EXPECT_EQ(writesOf(plan), std::vector<std::string>{"m=2000"});
  EXPECT_EQ(plan.parentId, "P2");
}

}  // namespace
}  // namespace cadix
