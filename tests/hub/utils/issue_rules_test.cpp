/*
 * Checks three sets of issue rules that do not depend on each other: counting finished work below
 * an issue, the child types and headings for a type, and the difference between two assignee
 * lists. The rollup walks child pointers that may repeat or form a loop, while the assignee diff
 * compares users by id and yields JSON for what to add and what to remove.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/utils/assignee_diff.h"
#include "hub/utils/issue_rollup.h"
#include "hub/utils/line_item_type_rules.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

using tessarel::LineItem;
using tessarel::LineItemType;
using tessarel::ProcessingStatus;

// The children are held by shared pointers, so a test can place one object under a parent twice or
// make an issue its own descendant.
std::shared_ptr<LineItem> issue(const std::string& id, std::optional<std::string> type,
                                std::optional<ProcessingStatus> status,
                                std::vector<std::shared_ptr<LineItem>> children = {}) {
  auto item = std::make_shared<LineItem>(id);
  item->lineItemType = std::move(type);
  item->status = status;
  item->childLineItems = std::move(children);
  return item;
}

std::shared_ptr<tessarel::User> user(const std::string& id) { return std::make_shared<tessarel::User>(id); }

TEST(IssueRollupTest, CountsTaskAndBugLeavesOnceAndSkipsCycles) {
  const auto done = issue("t1", "TASK", ProcessingStatus::succeeded);
  const auto story = issue("s1", "STORY", ProcessingStatus::inProgress,
                           {issue("t2", "TASK", ProcessingStatus::inProgress),
                            issue("b1", "BUG", ProcessingStatus::approved), issue("m1", "MILESTONE", std::nullopt)});
  const auto repeated = issue("s2", "STORY", std::nullopt, {done, done});
  auto cyclic = issue("s3", "STORY", std::nullopt, {issue("t3", "task", ProcessingStatus::succeeded)});
  // s3 now holds e1, which holds s3 again, so a walk that did not remember visited issues would
  // never end.
  cyclic->childLineItems.push_back(issue("e1", "EPIC", std::nullopt, {cyclic}));
  // A rollup is the number of leaves followed by the number done. In the story, the task in
  // progress and the approved bug make two, of which the bug counts as done, and the milestone is
  // not counted. The lower-case "task" under s3 is counted like the others. The untyped leaf adds
  // nothing even though it succeeded.
  const struct {
    const char* label;
    std::shared_ptr<LineItem> issue;
    IssueRollup rollup;
  } cases[] = {
      {"a done leaf task", done, {1, 1}},
      {"a story of a task, a bug and a milestone", story, {2, 1}},
      {"the same leaf twice", repeated, {1, 1}},
      {"an issue below itself", cyclic, {1, 1}},
      {"an untyped leaf reads as material", issue("x", std::nullopt, ProcessingStatus::succeeded), {0, 0}},
  };
  // EXPECT lets the test run on after a mismatch, so the clean-up below is reached; an ASSERT
  // would return before it.
  for (const auto& c : cases) EXPECT_EQ(IssueRollup::of(*c.issue), c.rollup) << c.label;
  // The cycle holds itself: undone, it would outlive the test.
  cyclic->childLineItems.clear();
}

TEST(LineItemTypeRulesTest, ChildTypesAndHeadingsFollowTheTable) {
  using Types = std::vector<LineItemType>;
  // The order is part of the rule: without a parent FEATURE comes before STORY, while under
  // SPRINT, below, STORY comes first.
  EXPECT_EQ(LineItemTypeRules::childrenFor(std::nullopt),
            (Types{LineItemType::SPRINT, LineItemType::EPIC, LineItemType::FEATURE, LineItemType::STORY,
                   LineItemType::TASK, LineItemType::BUG}));
  EXPECT_EQ(
      LineItemTypeRules::childrenFor(LineItemType::SPRINT),
      (Types{LineItemType::EPIC, LineItemType::STORY, LineItemType::FEATURE, LineItemType::TASK, LineItemType::BUG}));
  EXPECT_EQ(LineItemTypeRules::childrenFor(LineItemType::BUG), Types{LineItemType::TASK});
  EXPECT_EQ(LineItemTypeRules::childrenFor(LineItemType::TASK), (Types{LineItemType::TASK, LineItemType::BUG}));
  EXPECT_TRUE(LineItemTypeRules::childrenFor(LineItemType::MILESTONE).empty());
  EXPECT_FALSE(LineItemTypeRules::canHaveChildren(LineItemType::MILESTONE));
  EXPECT_FALSE(LineItemTypeRules::canHaveChildren(LineItemType::LABOUR));
  EXPECT_TRUE(LineItemTypeRules::canHaveChildren(LineItemType::FEATURE));
  // MILESTONE has a heading even though it takes no children, so childrenLabel can be asked
  // without checking canHaveChildren first.
  const std::pair<LineItemType, const char*> headings[] = {{LineItemType::SPRINT, "Items"},
                                                           {LineItemType::EPIC, "Stories & features"},
                                                           {LineItemType::FEATURE, "Stories & tasks"},
                                                           {LineItemType::STORY, "Tasks"},
                                                           {LineItemType::TASK, "Sub-tasks"},
                                                           {LineItemType::BUG, "Investigation tasks"},
                                                           {LineItemType::MILESTONE, "Items"}};
  for (const auto& [type, heading] : headings) EXPECT_EQ(LineItemTypeRules::childrenLabel(type), heading);
}

TEST(AssigneeDiffTest, ComparesByIdAndKeepsEachListsOrder) {
  const auto a = user("A");
  const auto b = user("B");
  const auto c = user("C");
  // The second A is a different object with the same id, and the two lists differ in order;
  // neither counts as a change.
  EXPECT_TRUE(computeAssigneeDiff({a, b}, {b, user("A")}).isEmpty());
  const AssigneeDiff added = computeAssigneeDiff({}, {a});
  EXPECT_EQ(added.set, (tessarel::Json{{"assignedUser", {{{"id", "A"}}}}}));
  // With nothing to take away, remove is left unset rather than holding an empty list.
  EXPECT_FALSE(added.remove);
  // B is in both lists and so appears on neither side; C is added and A removed.
  const AssigneeDiff swapped = computeAssigneeDiff({a, b}, {b, c});
  EXPECT_EQ(swapped.set, (tessarel::Json{{"assignedUser", {{{"id", "C"}}}}}));
  EXPECT_EQ(swapped.remove, (tessarel::Json{{"assignedUser", {{{"id", "A"}}}}}));
  // The removals follow the old list, C, A, B, and are not sorted by id.
  const AssigneeDiff many = computeAssigneeDiff({c, a, b}, {});
  EXPECT_EQ(many.remove, (tessarel::Json{{"assignedUser", {{{"id", "C"}}, {{"id", "A"}}, {{"id", "B"}}}}}));
}

}  // namespace
}  // namespace cadix
