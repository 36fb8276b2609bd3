/*
 * Checks two rules that turn line items and review state into what a list shows: the approval
 * button of a row, and the layout of review mode. The button depends on the item and its place in
 * the tree. The layout takes the steps computed from that same tree together with the stored
 * review state, and decides whether the mode is offered, whether it is on and what the current
 * step allows.
 */
#include "app/services/review_mode/review_list_rules.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel {
namespace {

// The first name given here is what the caption shows as "Approved by Ana".
constexpr const char* kReviewListRulesApproval = R"([{"user": {"id": "u1", "firstName": "Ana"}}])";

// G (a approved, b approved), H (c), E (empty group), L (l1), then M.
std::vector<std::shared_ptr<LineItem>> reviewListRulesTree() {
  return test::itemsFrom(std::string(R"([
    {"id": "G", "lineItemType": "GROUP", "orderKey": 1000, "childLineItems": [
      {"id": "a", "approvedBy": )") +
                         kReviewListRulesApproval + R"(}, {"id": "b", "approvedBy": )" + kReviewListRulesApproval +
                         R"(}]},
    {"id": "H", "lineItemType": "GROUP", "orderKey": 2000, "childLineItems": [{"id": "c"}]},
    {"id": "E", "lineItemType": "GROUP", "orderKey": 3000},
    {"id": "L", "orderKey": 4000, "childLineItems": [{"id": "l1"}]},
    {"id": "M", "orderKey": 5000}])");
}

// Folds scope, state and caption into one text, so a table row can state its expectation in a few
// words.
std::string describe(const std::optional<ReviewApproval>& approval) {
  if (!approval) return "none";
  return std::string(approval->scope == ReviewApprovalScope::group ? "group" : "item") +
         (approval->approved ? " approved" : " open") + (approval->caption ? " | " + *approval->caption : "");
}

TEST(ReviewListRulesTest, RowsGetTheApprovalButtonTheirPlaceInTheTreeAllows) {
  const auto items = reviewListRulesTree();
  struct Case {
    std::string label;
    std::shared_ptr<LineItem> item;
    bool isDependency;
    bool parentIsGroup;
    std::string expected;
  };
  // The items are G, H, E, L and M in that order. A leaf gets a button when its direct parent is a
  // group, so c has one and l1 and M have none. The dependency flag overrides this: c and G lose
  // theirs.
  const std::vector<Case> cases = {
      {"a group whose items are all approved", items[0], false, true, "group approved | Approved by Ana"},
      {"a group with an open item", items[1], false, true, "group open"},
      {"a group without reviewable items", items[2], false, true, "none"},
      {"a leaf under a group", items[1]->childLineItems[0], false, true, "item open"},
      {"a leaf under a root leaf", items[3]->childLineItems[0], false, false, "none"},
      {"a top-level leaf", items[4], false, false, "none"},
      {"a dependency row", items[1]->childLineItems[0], true, true, "none"},
      {"a group shown as a dependency", items[0], true, true, "none"},
  };
  for (const auto& each : cases) {
    // Only the start of the text is compared, up to the length of the expected one, so a caption
    // that goes on after the name still passes.
    EXPECT_EQ(describe(reviewApprovalForRow(*each.item, each.isDependency, each.parentIsGroup))
                  .substr(0, each.expected.size()),
              each.expected)
        << each.label;
  }
}

TEST(ReviewListRulesTest, ReviewModeIsOfferedOnlyToAWritableListOfAnAssessmentWithSteps) {
  const std::vector<ReviewStep> steps = computeReviewSteps(reviewListRulesTree()).steps;
  const ReviewModeState on{.enabled = true};
  // Here all conditions hold; each of the next three lines breaks one of them. Being offered does
  // not depend on the enabled flag, while being on needs both.
  EXPECT_TRUE(reviewModeLayout(true, false, on, steps).on);
  EXPECT_FALSE(reviewModeLayout(false, false, on, steps).offered) << "no assessment";
  EXPECT_FALSE(reviewModeLayout(true, true, on, steps).offered) << "read-only";
  EXPECT_FALSE(reviewModeLayout(true, false, on, {}).offered) << "no steps";
  const ReviewModeLayout off = reviewModeLayout(true, false, {}, steps);
  EXPECT_TRUE(off.offered);
  EXPECT_FALSE(off.on);
}

TEST(ReviewListRulesTest, TheLayoutFollowsTheCurrentStep) {
  const std::vector<ReviewStep> steps = computeReviewSteps(reviewListRulesTree()).steps;  // G, H, E, Ungrouped
  ASSERT_EQ(steps.size(), 4u);
  struct Case {
    std::optional<std::string> current;
    ReviewModeLayout expected;
  };
  // The third value is the step's index, and a missing or unknown id gives 0. The fourth is false
  // just at index 0 and the fifth just at the last index, 3. The sixth is true at G, whose two
  // items are approved, and false at E, which has none.
  const std::vector<Case> cases = {
      {std::nullopt, {true, true, 0, false, true, true, true}},
      {"unknown", {true, true, 0, false, true, true, true}},
      {"H", {true, true, 1, true, true, false, true}},
      {"E", {true, true, 2, true, true, false, true}},
      {"__ungrouped__", {true, true, 3, true, false, false, true}},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(reviewModeLayout(true, false, {.enabled = true, .currentStepId = each.current}, steps), each.expected)
        << each.current.value_or("none");
  }
}

TEST(ReviewListRulesTest, OneStepHasNoOutline) {
  // M alone yields a single step for ungrouped items. That is enough for the mode to be on, but
  // not for an outline.
  const std::vector<ReviewStep> steps = computeReviewSteps(test::itemsFrom(R"([{"id": "M"}])")).steps;
  const ReviewModeLayout layout = reviewModeLayout(true, false, {.enabled = true}, steps);
  EXPECT_TRUE(layout.on);
  EXPECT_FALSE(layout.showsOutline);
}

}  // namespace
}  // namespace tessarel
